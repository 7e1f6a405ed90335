#pragma once

#include <cstdint>

namespace brio
{

/** The speed of a scratch and its linear ramp: a new speed is reached over a ramp time, in steps taken once
    per chunk of output. Speeds are held within [0, 20]. Used by one thread at a time (the audio thread, or
    its owner under the owner's lock). */
class Scratch
{
public:
    static constexpr float kMaxSpeed = 20.0f;
    /** Speeds and ramp times of at most this magnitude count as 0. */
    static constexpr float kStandstill = 1.1920929e-7f;

    Scratch() = default;
    virtual ~Scratch() = default;

    /** Ramps to target over the default ramp time. */
    void setSpeed (float target) noexcept { setSpeed (target, defaultRampTime); }

    /** Ramps from the current speed to target over rampTimeMs; a ramp time of 0 jumps at once. */
    void setSpeed (float target, float rampTimeMs) noexcept;

    /** The current speed. */
    float getSpeed() const noexcept { return currentSpeed; }

    /** The speed before the last ramp step. */
    float getPreviousSpeed() const noexcept { return previousSpeed; }

    /** The speed being ramped to. */
    float getTargetSpeed() const noexcept { return targetSpeed; }

    /** The ramp time of setSpeed without one. */
    void setDefaultRampTime (float ms) noexcept { defaultRampTime = ms; }

    /** The ramp time of setSpeed without one. */
    float getDefaultRampTime() const noexcept { return defaultRampTime; }

    /** The sample rate that ramp times are measured at. */
    void setSampleRate (uint64_t rate) noexcept { sampleRate = rate; }

    /** The sample rate that ramp times are measured at. */
    uint64_t getSampleRate() const noexcept { return sampleRate; }

protected:
    /** Advances the ramp by one chunk of frames frames; call before rendering the chunk. */
    void stepRamp (int frames) noexcept;

private:
    static double linearRampShape (double progress) noexcept;

    float startSpeed = 1.0f;
    float targetSpeed = 1.0f;
    float currentSpeed = 1.0f;
    float previousSpeed = 1.0f;
    uint64_t sampleRate = 44100;
    int64_t rampPosition = 0;
    double (*rampShape) (double) noexcept = &Scratch::linearRampShape;
    float rampTime = 0.0f;
    float defaultRampTime = 0.0f;
};

} // namespace brio
