#pragma once

#include "audio/AudioFormatReaderDecorator.h"

namespace brio
{

/** Wraps another reader for the shared media readers. Synchronous reads pass straight through to the
    wrapped reader, serialised by a lock unless the wrapped reader is a cached reader, whose reads need
    none (so such a read never waits). */
class AsynchronousAudioFormatReader : public AudioFormatReaderDecorator<juce::AudioFormatReader>
{
public:
    /** Wraps a reader, deleting it on destruction when `deleteWhenDone` is set. Any thread but audio. */
    AsynchronousAudioFormatReader (juce::AudioFormatReader* reader, bool deleteWhenDone);
    ~AsynchronousAudioFormatReader() override;

    /** Reads through the wrapped reader (under the read lock unless it is a cached reader). Any thread;
        takes no lock over a cached reader. */
    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

    /** Whether the wrapped reader is a CachedAudioReader. Any thread. */
    bool isCachedReader() const noexcept { return isCached; }

    /** True unless the wrapped reader is a cached reader that has not loaded the region yet. Any thread. */
    bool isRegionAvailable (juce::int64 start, juce::int64 numSamples) const noexcept;

private:
    juce::CriticalSection readLock;
    bool isCached = false;
    bool lockReads = true;

    JUCE_DECLARE_NON_COPYABLE (AsynchronousAudioFormatReader)
};

} // namespace brio
