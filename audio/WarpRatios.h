#pragma once

namespace brio
{

/** How a speed of play is obtained: the part that time-stretching provides and the part that resampling
    provides, whose product is the speed, and whether the media plays backwards. */
struct WarpRatios
{
    bool reversed = false;
    /** The part of the speed obtained by time-stretching (pitch kept). */
    float stretchRatio = 1.0f;
    /** The transposition asked of the time-stretch engine; 1 from every warping function. */
    float pitchRatio = 1.0f;
    /** The part of the speed obtained by resampling (pitch follows speed). */
    float resampleRatio = 1.0f;
    /** The magnitude of the speed asked for. */
    float speed = 1.0f;

    /** The speed with its direction: negative while reversed. Any thread. */
    float getSignedSpeed() const noexcept { return reversed ? -speed : speed; }
};

} // namespace brio
