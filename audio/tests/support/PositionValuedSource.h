#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace brio_test
{

/** A positionable source whose every sample equals its position (in every channel), so that any error
    of position shows in the values; positions outside [0, length) are silent. Reads can be held at a
    gate: with a budget set, each read uses one unit and a read with none left sleeps until more is
    given, which makes a source as slow as a test needs. */
class PositionValuedSource : public juce::PositionableAudioSource
{
public:
    explicit PositionValuedSource (juce::int64 lengthInSamples, bool loops = false)
        : length (lengthInSamples), looping (loops)
    {
    }

    ~PositionValuedSource() override { openGate(); }

    void prepareToPlay (int, double) override { ++prepareCount; }
    void releaseResources() override { ++releaseCount; }

    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
    {
        waitAtGate();
        ++readCount;
        const auto start = position.load();

        for (int channel = 0; channel < info.buffer->getNumChannels(); ++channel)
        {
            auto* samples = info.buffer->getWritePointer (channel, info.startSample);

            for (int i = 0; i < info.numSamples; ++i)
            {
                const auto at = start + i;
                samples[i] = at >= 0 && at < length ? (float)at : 0.0f;
            }
        }

        position = start + info.numSamples;
        lastReadEnd = start + info.numSamples;
    }

    void setNextReadPosition (juce::int64 newPosition) override { position = newPosition; }
    juce::int64 getNextReadPosition() const override { return position; }
    juce::int64 getTotalLength() const override { return length; }
    bool isLooping() const override { return looping; }
    void setLooping (bool shouldLoop) override { looping = shouldLoop; }

    /** From now on only `reads` more reads pass; later ones sleep until allowReads or openGate. */
    void limitReads (int reads)
    {
        const std::lock_guard<std::mutex> lock (gateMutex);
        budget = reads;
    }

    /** Lets `reads` more reads pass. */
    void allowReads (int reads)
    {
        {
            const std::lock_guard<std::mutex> lock (gateMutex);
            budget += reads;
        }
        gateChanged.notify_all();
    }

    /** Lets every read pass from now on. */
    void openGate()
    {
        {
            const std::lock_guard<std::mutex> lock (gateMutex);
            budget = -1;
        }
        gateChanged.notify_all();
    }

    /** True while a read sleeps at the gate. */
    bool isWaitingAtGate() const { return waiting.load(); }

    std::atomic<int> readCount{0};
    std::atomic<int> prepareCount{0};
    std::atomic<int> releaseCount{0};
    std::atomic<juce::int64> lastReadEnd{0};

private:
    void waitAtGate()
    {
        std::unique_lock<std::mutex> lock (gateMutex);

        if (budget == 0)
        {
            waiting = true;
            gateChanged.wait (lock, [this] { return budget != 0; });
            waiting = false;
        }

        if (budget > 0)
            --budget;
    }

    juce::int64 length;
    std::atomic<bool> looping;
    std::atomic<juce::int64> position{0};
    std::mutex gateMutex;
    std::condition_variable gateChanged;
    int budget = -1;
    std::atomic<bool> waiting{false};
};

} // namespace brio_test
