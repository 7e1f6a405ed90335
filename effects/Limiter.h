#pragma once

namespace xfx
{

/** The delay block's fixed output limiter with a hard knee: an envelope gain that falls by the excess
    over the threshold (times the attack) and recovers towards 1 (times the release). One thread. */
struct Limiter
{
    float thresholdSetting = 1.0f;
    float outputSetting = 0.5f;
    float releaseSetting = 0.1f;
    float attackSetting = 0.15f;
    float kneeSetting = 0.4f;
    float threshold = 1.0f;
    float trim = 1.0f;
    float attack = 0.5011872f;
    float release = 0.0050118723f;
    float gain = 1.0f;

    /** Derives the working values from the five settings. */
    void update() noexcept;

    /** Limits one stereo frame in place. */
    void step (float& left, float& right) noexcept;
};

} // namespace xfx
