#pragma once

#include <cstdint>

namespace xfx
{

/** A float value that glides linearly to a new target over a fixed number of steps (samples). Lives
    inside one block or unit: ticked on the audio thread; targets set where the owner says. */
struct Ramp
{
    int32_t remaining = 0;
    int32_t steps = 1;
    float rate = 1.0f;
    float current = 0.0f;
    float target = 0.0f;
    float increment = 0.0f;

    /** At v, not gliding. */
    explicit Ramp (float v = 0.0f) noexcept : current (v), target (v) {}

    /** The sample rate that turns milliseconds into steps. */
    void setRate (float sampleRate) noexcept { rate = sampleRate; }

    /** Glides of rate × ms / 1000 steps (at least 1) from the next rampTo. */
    void setDurationMs (float ms) noexcept;

    /** Glides of n steps (0 means 1) from the next rampTo. */
    void setDurationSteps (int32_t n) noexcept { steps = n == 0 ? 1 : n; }

    /** Jumps to v. */
    void jumpTo (float v) noexcept;

    /** Starts a glide to v unless v is already the target. */
    void rampTo (float v) noexcept;

    /** One step of the glide; the value after it. A glide reaches its target exactly on its last step. */
    float tick() noexcept;
};

} // namespace xfx
