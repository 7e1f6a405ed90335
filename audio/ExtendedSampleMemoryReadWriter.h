#pragma once

#include "audio/ExtendedAudioFormatReader.h"
#include "audio/SampleMemoryReadWriter.h"

namespace brio
{

/** A sample memory reader offered as a shared media reader. Once its samples are written to a file it is
    registered in the media registry under that file's full path. */
class ExtendedSampleMemoryReadWriter : public ExtendedAudioFormatReader
{
public:
    /** Wraps the sample memory reader, which is deleted with this one. Message thread. */
    explicit ExtendedSampleMemoryReadWriter (SampleMemoryReadWriter* sampleMemory);

    /** Stops a running write first. Message thread. */
    ~ExtendedSampleMemoryReadWriter() override;

    /** The wrapped reader's loading progress. Any thread. */
    core::Interval getLoadedFraction (bool& complete) const override;

    /** The wrapped reader's range. Any thread. */
    vice::Int64Interval getLoadedSampleRange() const override;

    /** The wrapped reader's samples in memory. Any thread. */
    juce::int64 getCachedFrames() const override;

    /** Writes the wrapped reader's samples as SampleMemoryReadWriter::writeTo does; when the write is over
        and went to a file, this reader is registered under the file's full path, then the callback gets
        (user data, the wrapped reader, error text). Any thread but the audio thread. */
    bool writeTo (juce::OutputStream* stream, const juce::String& formatText, int channels,
                  int bitsPerSampleToWrite, SampleMemoryReadWriter::CompletionCallback callback, double rate,
                  void* userData);

    /** The wrapped sample memory reader. Any thread. */
    SampleMemoryReadWriter& getSampleMemory() const noexcept { return *sampleMemory; }

private:
    static void writeFinished (void* self, SampleMemoryReadWriter* reader, const juce::String& error);

    SampleMemoryReadWriter* sampleMemory;
    SampleMemoryReadWriter::CompletionCallback callerCallback = nullptr;
    void* callerUserData = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ExtendedSampleMemoryReadWriter)
};

} // namespace brio
