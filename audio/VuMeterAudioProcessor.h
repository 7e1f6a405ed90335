#pragma once

#include "audio/BlockTimer.h"
#include "audio/BrioAudioProcessor.h"
#include "audio/VuMeterDisplay.h"

#include <atomic>
#include <vector>

namespace brio
{

/** Measures the level of its input for display ("VuMeter"): per channel a level with instant attack and
    exponential release, a held peak, and a clip flag held after a sample reaches full scale. Reads its input
    only. Levels and flags are read from other threads without a lock (relaxed atomics). */
class VuMeterAudioProcessor : public BrioAudioProcessor
{
public:
    /** numMeters meters with the release half-life and the hold times in seconds. Message thread. */
    VuMeterAudioProcessor (int numMeters, float releaseHalfLife, float peakHoldTime, float clipHoldTime);

    /** Derives the release factor and hold lengths from the rate; a running peak hold is rescaled to it.
        Message thread, while not processing. */
    void prepareToPlay (double sampleRate, int blockSize) override;

    /** Stops the display clock and zeroes every meter (and shows the zeros). Message thread. */
    void releaseResources() override;

    /** Updates meter i from channel i (channels the buffer lacks count as silence) and tells the display at
       most once per 10 ms of audio. Audio thread: no locks or allocation. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** The meter's level; −1 gives the mean of all meters. Any thread. */
    float getLevel (int channel) const noexcept;

    /** The meter's clip flag; −1 gives whether any meter clips. Any thread. */
    bool isClipping (int channel) const noexcept;

    /** The mean of all levels and the levels of meters 0 and 1. Any thread. */
    void getLevels (float& mean, float& level0, float& level1) const noexcept;

    /** The display to tell, or null; the audio thread picks it up at its next notification. Message thread.
     */
    void setDisplay (VuMeterDisplay* display) noexcept;

    /** Samples the peak is held at the prepared rate. Any thread. */
    int getPeakHoldSamples() const noexcept { return peakHoldSamples; }

    /** The meter's held peak. Any thread. */
    float getPeak (int channel) const noexcept;

    /** Samples left of the meter's peak hold. Any thread. */
    int getPeakHoldCounter (int channel) const noexcept;

private:
    struct Meter
    {
        std::atomic<float> level{0.0f};
        std::atomic<float> peak{0.0f};
        std::atomic<int> peakHoldCounter{0};
        std::atomic<bool> clip{false};
        std::atomic<int> clipHoldCounter{0};
    };

    void update (Meter& meter, const float* samples, int n) noexcept;
    void show (VuMeterDisplay* target, int index) const noexcept;
    const Meter* meterAt (int channel) const noexcept;

    VuMeterDisplay* display = nullptr;
    std::atomic<VuMeterDisplay*> pendingDisplay{nullptr};
    float peakHoldTime;
    int peakHoldSamples = 0;
    float clipHoldTime;
    int clipHoldSamples = 0;
    float releaseHalfLife;
    float releaseFactor = 0.0f;
    double sampleRate = 0.0;
    std::vector<Meter> meters;
    BlockTimer updateClock{10.0};
};

} // namespace brio
