#pragma once

#include "sharing/VideoFormat.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace transcode
{

/** Converts one audio file into another audio format, or, with a video format, into that format's audio
    and then a video made around it. One job per object, on the calling thread. */
class Transcoder
{
public:
    /** Hears (user data, samples done, total samples) between blocks; false stops the job. */
    using ProgressCallback = bool (*) (void* userData, juce::int64 samplesDone, juce::int64 totalSamples);

    /** The samples copied per block. */
    static constexpr int kBlockSamples = 8192;

    /** A job from the source (which must outlive it) to the destination: the sound is written to a
        temporary sibling of the destination and renamed over it once whole; with a video format (the job's
        own) it goes to a new temporary file instead and the video is made at the destination. */
    Transcoder (const juce::File& source, juce::AudioFormat& inputFormat, const juce::File& destination,
                juce::AudioFormat& outputFormat, std::unique_ptr<VideoFormat> videoFormat);
    ~Transcoder();

    /** Opens, copies every block, closes and, for a video, makes it (the callback asked between its frames
        too); true when every sample was copied and the destination, or the video, made. A job that
        stops or fails, a source cut short or unreadable included, makes no video and leaves the destination
        as it was. */
    bool run (ProgressCallback callback, void* userData);

    /** Makes the reader and the writer, at a rate the output format takes (the sound resampled to it when
        the source's is not one); false (nothing open) when either cannot be made. */
    bool open();
    /** Copies one block; false when the write failed or the source held less than its header says, else
        whether samples remain. */
    bool processNextBlock();
    /** Whether the reader and the writer exist. */
    bool isOpen() const noexcept { return reader != nullptr && writer != nullptr; }
    /** Deletes the reader and the writer (which completes the destination). */
    void close();

    /** Where the sound is written: a temporary file, beside the destination or, for a video, in the
        system's temporary folder. */
    const juce::File& getDestination() const noexcept { return destination; }
    /** The job's video format; null for a job without video. */
    const VideoFormat* getVideoFormat() const noexcept { return videoFormat.get(); }

private:
    class ShortReadWatch;
    bool copyBlock();

    ProgressCallback progressCallback = nullptr;
    void* userData = nullptr;
    const juce::File& source;
    juce::File destination, finalDestination;
    std::unique_ptr<juce::AudioFormatReader> reader;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    juce::int64 samplesDone = 0;
    juce::AudioFormat& inputFormat;
    juce::AudioFormat& outputFormat;
    std::unique_ptr<VideoFormat> videoFormat;
    // Set only when the sound is resampled to the writer's rate.
    std::unique_ptr<juce::AudioFormatReaderSource> readerSource;
    std::unique_ptr<juce::ResamplingAudioSource> resampler;
    double rateRatio = 1.0;
    juce::int64 samplesWritten = 0;
    /** The source's stream while a reader of plain samples reads it, else null. */
    ShortReadWatch* sourceWatch = nullptr;
    /** Whether the source held fewer samples than its header says. */
    bool sourceCutShort = false;

    JUCE_DECLARE_NON_COPYABLE (Transcoder)
};

} // namespace transcode
