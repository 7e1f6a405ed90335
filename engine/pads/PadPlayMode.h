#pragma once

namespace torvane_engine
{

/** A pad's play mode, numbered as the library's "samplePlayMode" rows and the control "PlayModeId" store
    it. Loop pads take loop to holdLoop, drum pads oneShot to oneShotRetrigger. */
enum class PadPlayMode : int
{
    invalid = -1,
    loop = 0,
    oneShot = 1,
    holdLoop = 2, // plays while held
    oneShotRetrigger = 3
};

/** What the output "PadState" shows, by its number. */
enum class PadState : int
{
    empty = 0,
    loaded = 1,
    quantize = 2,
    playing = 3
};

/** The mode's number, as stored. Any thread. */
constexpr int toNumber (PadPlayMode mode) noexcept
{
    return static_cast<int> (mode);
}

/** The state's number, as posted. Any thread. */
constexpr int toNumber (PadState state) noexcept
{
    return static_cast<int> (state);
}

} // namespace torvane_engine
