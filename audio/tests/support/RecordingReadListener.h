/*
 * Logs the callbacks of read jobs and copies the delivered audio into one buffer laid out by job
 * offset, so slices land in place whatever their order. Data and finish calls share one counter.
 */
#pragma once

// A read-job listener for the tests: records every call and keeps a copy of the frames it was given.

#include "audio/AsynchronousAudioFormatReader.h"

#include <atomic>
#include <functional>
#include <vector>

namespace audio_test
{

class RecordingReadListener : public brio::AsynchronousAudioFormatReader::ReadListener
{
public:
    struct Slice
    {
        int bufferStart, jobOffset, numFrames;
        juce::int64 jobStart;
        int jobLength;
    };

    explicit RecordingReadListener (int framesToKeep = 0) : frames (2, std::max (framesToKeep, 1))
    {
        frames.clear();
    }

    void readJobDataAvailable (juce::AudioBuffer<float>* buffer, int bufferStart, int jobOffset,
                               int numFrames, juce::int64 jobStart, int jobLength) override
    {
        slices.push_back ({bufferStart, jobOffset, numFrames, jobStart, jobLength});

        // Frames past the kept capacity are dropped: with 4 kept, 5 frames at jobOffset 3 store
        // only one. The source buffer needs two channels.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < numFrames && jobOffset + i < frames.getNumSamples(); ++i)
                frames.setSample (c, jobOffset + i, buffer->getSample (c, bufferStart + i));

        // Raised after the stores, so a thread that sees the new count also sees this slice.
        ++calls;

        if (onData)
            onData();
    }

    void readJobFinished (juce::int64 jobStart, int jobLength) override
    {
        finished.push_back ({jobStart, jobLength});
        ++calls;
    }

    std::vector<Slice> slices;
    std::vector<std::pair<juce::int64, int>> finished;
    juce::AudioBuffer<float> frames;
    std::atomic<int> calls{0};
    std::function<void()> onData;
};

} // namespace audio_test
