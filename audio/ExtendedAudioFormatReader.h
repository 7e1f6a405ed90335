#pragma once

#include "audio/AsynchronousAudioFormatReader.h"
#include "audio/AudioFormatReaderDecorator.h"

#include "foundation/core/Interval.h"
#include "foundation/vice/Interval.h"

namespace brio
{

/** The shared media reader: the one reader kind the media registry holds and the media source plays. It
    reads through an asynchronous reader over its source (over a sparse block cache for streamed media)
    and carries the use count that the registry keeps. */
class ExtendedAudioFormatReader : public AudioFormatReaderDecorator<AsynchronousAudioFormatReader>
{
public:
    /** Builds the stack over `source`: an asynchronous reader over the source, or, when `sparse` is set,
        over a new sparse reader over it. The source is deleted with this reader when `deleteSource` is
        set. `inMemory` says whether the media is wholly in memory. The use count starts at 1. Any thread
        but the audio thread. */
    ExtendedAudioFormatReader (juce::AudioFormatReader* source, bool deleteSource, bool inMemory = true,
                               bool sparse = false);
    ~ExtendedAudioFormatReader() override;

    /** Forwards to the asynchronous reader. Any thread. */
    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

    /** Loading progress as a fraction range of 0..1; `complete` tells whether loading is over. This
        reader: the empty range, complete. Any thread. */
    virtual core::Interval getLoadedFraction (bool& complete) const;

    /** The range of samples loaded. This reader: the empty range. Any thread. */
    virtual vice::Int64Interval getLoadedSampleRange() const;

    /** Samples held in memory. This reader: 0. Any thread. */
    virtual juce::int64 getCachedFrames() const;

    /** Whether the media is wholly in memory (false for streamed readers). Any thread. */
    bool isInMemory() const noexcept { return inMemory; }

    /** The asynchronous reader the reads go through. Any thread. */
    AsynchronousAudioFormatReader* getAsynchronousReader() const noexcept { return wrapped; }

    /** The reader this one was built over. Any thread. */
    juce::AudioFormatReader* getSourceReader() const noexcept { return sourceReader; }

    /** Users counted by the media registry. Any thread, under the registry's lock for a stable answer. */
    int getUseCount() const noexcept { return useCount; }

private:
    friend class MediaFormatTrasher;

    static AsynchronousAudioFormatReader* buildAsynchronousReader (juce::AudioFormatReader* source,
                                                                   bool deleteSource, bool sparse);

    bool inMemory;
    juce::AudioFormatReader* sourceReader;
    int useCount = 1;

    JUCE_DECLARE_NON_COPYABLE (ExtendedAudioFormatReader)
};

} // namespace brio
