#pragma once

namespace brio
{

/** Counts audio time from block lengths and reports a tick whenever at least one interval has passed
    since the last tick; a meter uses it to publish its levels every few milliseconds. A plain value: used
    by one thread at a time, the audio thread while it runs. */
class SampleClockTicker
{
public:
    /** A stopped ticker with the given interval in milliseconds. Any thread. */
    explicit SampleClockTicker (double intervalMs) noexcept : interval (intervalMs) {}

    /** Sets the interval in milliseconds. The owner's thread. */
    void setIntervalMs (double intervalMs) noexcept { interval = intervalMs; }

    /** Sets the sample rate and so starts the ticker; 0 stops it. The owner's thread. */
    void setSampleRate (double newSampleRate) noexcept { sampleRate = newSampleRate; }

    /** Stops the ticker, keeping the time counted so far. The owner's thread. */
    void stop() noexcept { sampleRate = 0.0; }

    /** True while a sample rate is set. The owner's thread. */
    bool isRunning() const noexcept { return sampleRate != 0.0; }

    /** Counts a block of numSamples and returns true when an interval has passed since the last tick; one
        call reports at most one tick. False and no change while stopped. The owner's thread; audio safe. */
    bool advance (int numSamples) noexcept;

private:
    double sampleRate = 0.0;
    double interval;
    double elapsed = 0.0;
    double lastTick = 0.0;
};

} // namespace brio
