#pragma once

namespace brio
{

/** Counts down, block by block, the time left to a grid point, and reports the block in which it falls
    with the offset of the grid point into that block. A plain fixed-size value kept inside its owner:
    one thread at a time (the owner's audio thread once armed). */
class QuantizeCountdown
{
public:
    /** Stopped, with no sample rate. Any thread. */
    QuantizeCountdown() noexcept = default;

    /** Stores the rate and stops the countdown; one sample's length becomes the tolerance of advance.
        Owner's thread. */
    void setSampleRate (double rate) noexcept;

    /** Starts counting down the milliseconds, measured at a tempo followTempo names next. Owner's thread. */
    void setRemainingMs (double ms) noexcept;

    /** The clock's tempo (BPM; 0 or less for none). The first tempo named after setRemainingMs is the one
        the time left was measured at; a later, different one rescales the time left to it, so that a
        grid point waited for keeps its place on the clock's grid when the tempo changes. Owners name the
        tempo before each block they count down. Owner's thread. */
    void followTempo (double bpm) noexcept;

    /** Starts counting down the samples. Owner's thread. */
    void setRemainingSamples (int numSamples) noexcept;

    /** Stops the countdown. Owner's thread. */
    void reset() noexcept;

    /** True while time or samples remain. Owner's thread. */
    bool isRunning() const noexcept { return remainingMs > 0.0 || remainingSamples > 0; }

    /** Counts one block of blockMs down; true when the grid point falls in it, and then blockMs becomes
        the grid point's offset into the block. A grid point on the block's end (within half a sample)
        belongs to the next block, where it is due at offset 0. Audio thread. */
    bool advance (double& blockMs) noexcept;

    /** The same for a block of numFrames frames that moved the clock by stepMs: true when the grid point's
        frame lies inside the block, and then offsetFrames is that frame (0 .. numFrames - 1). Audio
        thread. */
    bool advanceFrames (double stepMs, int numFrames, int& offsetFrames) noexcept;

    /** The same in samples: blockSamples becomes the offset when due. Audio thread. */
    bool advanceSamples (int& blockSamples) noexcept;

    /** The time left, in milliseconds. Owner's thread. */
    double getRemainingMs() const noexcept { return remainingMs; }

    /** The samples left. Owner's thread. */
    int getRemainingSamples() const noexcept { return remainingSamples; }

    /** True when the countdown was last set in samples. Owner's thread. */
    bool countsSamples() const noexcept { return countingSamples; }

    /** One sample's length in milliseconds, 0 while the rate is 0. Owner's thread. */
    double getToleranceMs() const noexcept { return toleranceMs; }

private:
    int remainingSamples = 0;
    double remainingMs = 0.0;
    double sampleRate = 0.0;
    double tempo = 0.0; // what the time left is measured at; 0 until named
    bool countingSamples = false;
    double toleranceMs = 0.0;
};

} // namespace brio
