#pragma once

#include "effects/Unit.h"

#include <cstdint>

namespace audio
{

/** Base of every concrete unit: one input and one output port per channel. */
class BusUnit : public Unit
{
public:
    /** A unit of the given channel count. Main thread. */
    explicit BusUnit (int32_t channels) noexcept : numChannels (channels) {}

    /** Declares "Input<i>" then "Output<i>" for each channel, unpaired; the tail is left as it is.
        Main thread. */
    void declarePorts (PortsDescription& ports) override;

    /** The channel count given at construction. Any thread. */
    int32_t getNumChannels() const noexcept { return numChannels; }

protected:
    int32_t numChannels;
};

} // namespace audio
