#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace brio
{

/** The level of a scratch as a function of its speed, so that a slow scratch sounds quieter and a stopped
    one is silent: one of five speed-to-gain curves, reached through a per-block linear gain ramp. Used by
    one thread at a time. */
class ScratchGain
{
public:
    /** A speed-to-gain curve; each gives 0 at standstill and 1 at normal speed. */
    class SpeedGainFunction
    {
    public:
        /** The gain for a speed of 0 or more. Any thread. */
        virtual float gainFor (double speed) const noexcept = 0;

    protected:
        ~SpeedGainFunction() = default;
    };

    /** The number of curves: indexes 0 (phono) to 4 (square root of a log above 1.5, linear below). */
    static constexpr int kNumFunctions = 5;
    /** Gains closer to 0 than this become 0. */
    static constexpr float kGainFloor = 1e-24f;

    /** Curve 0, speed and gain 1. */
    ScratchGain() noexcept;

    /** Picks curve 0 to 4; other indexes are ignored. */
    void setFunction (int index) noexcept;

    /** The curve with this index (0 to 4), for callers that evaluate one directly. */
    static const SpeedGainFunction& getFunction (int index) noexcept;

    /** Ramps the gain of frames interleaved stereo frames from the current gain to the curve at speed. */
    void apply (float* interleavedStereo, int frames, double speed) noexcept;

    /** Ramps the gain of frames mono samples. */
    void applyMono (float* samples, int frames, double speed) noexcept;

    /** Ramps the gain of a region of every channel of a buffer. */
    void apply (const juce::AudioSourceChannelInfo& region, double speed) noexcept;

    /** The gain reached after the last ramp. */
    float getGain() const noexcept { return gain; }

    /** The speed of the last ramp. */
    double getSpeed() const noexcept { return speed; }

private:
    /** Moves to the curve's gain for newSpeed; returns false when the gain stays at 1 throughout. */
    bool beginRamp (double newSpeed, float& start, float& step, int frames) noexcept;
    void endRamp() noexcept;
    void applyInterleaved (float* samples, int frames, int channels, double newSpeed) noexcept;

    const SpeedGainFunction* function;
    double previousSpeed = 1.0;
    double speed = 1.0;
    float gain = 1.0f;
    float target = 1.0f;
};

} // namespace brio
