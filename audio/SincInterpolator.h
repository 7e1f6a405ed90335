#pragma once

namespace brio
{

/** A band-limited interpolator: reads an interleaved history at a fractional position and steps through it
    at a ratio of input frames per output frame, with a Kaiser-windowed sinc kernel that widens above
    ratio 1 so that nothing aliases. One or two channels. A value class; the kernel table is shared. */
class SincInterpolator
{
public:
    /** Sinc zeros on each side of the centre. */
    static constexpr int kZeroCrossings = 5;
    /** Table steps between neighbouring zeros (one input frame at ratio 1 or below). */
    static constexpr int kStepsPerZero = 640;
    /** Kernel entries: five zeros of 640 steps, and four zeros after the last. */
    static constexpr int kTableSize = kZeroCrossings * kStepsPerZero + 4;
    /** The Kaiser window's beta. */
    static constexpr double kBeta = 8.0;

    /** An interpolator for numChannels interleaved channels (1 or 2). */
    explicit SincInterpolator (int numChannels = 2) noexcept;

    /** Input frames per output frame; 0 holds the last output. */
    void setRatio (double newRatio) noexcept { ratio = newRatio; }

    /** Input frames per output frame. */
    double getRatio() const noexcept { return ratio; }

    /** Forgets the last output samples. */
    void reset() noexcept;

    /** Writes frames interleaved output frames read from history starting at frame position, stepping by
        the ratio. The history must hold the frames the kernel reaches: 5 × max (ratio, 1) behind the first
        position (at most 101) and ⌈5 × ratio⌉ ahead of the last. Any thread. */
    void process (const float* history, double position, float* output, int frames) noexcept;

    /** The last output sample of a channel. */
    float getLastOutput (int channel) const noexcept { return lastOutput[channel]; }

    /** The kernel at a fractional table position in [0, kTableSize - 1): linear between entries. */
    static float kernelAt (double tablePosition) noexcept;

    /** The kernel table entry i, 0 <= i < kTableSize. */
    static float tableEntry (int i) noexcept;

    /** The difference of table entry i to the next, 0 <= i < kTableSize. */
    static float differenceEntry (int i) noexcept;

private:
    void processNarrow (const float* history, double position, float* output, int frames) noexcept;
    void processWide (const float* history, double position, float* output, int frames) noexcept;

    double ratio = 1.0;
    int numChannels;
    float lastOutput[2] = {0.0f, 0.0f};
};

} // namespace brio
