#pragma once

#include "foundation/vice/MessageMemoryFactory.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <memory>

namespace brio
{

/** A request the mini-effect slot defers to the message thread while an effect switch is in progress:
    0 select a preset (argument the index), 1 value x, 2 value y, 3 beat duration (argument 1 for the
    continuous one), 4 beat length. Its memory comes from the program's message pool. */
class MiniFxRequest final : public juce::Message
{
public:
    enum Type : int32_t
    {
        selectPreset = 0,
        valueX = 1,
        valueY = 2,
        beatDuration = 3,
        beatLength = 4
    };

    /** A request of `requestType` with an argument and, except for a selection, a value. Any thread. */
    MiniFxRequest (int32_t requestType, int32_t requestArgument, double requestValue)
        : type (requestType), argument (requestArgument),
          value (requestType == selectPreset ? nullptr : std::make_unique<double> (requestValue))
    {
    }

    /** A copy that takes over the other's value. Message thread. */
    explicit MiniFxRequest (MiniFxRequest& other)
        : type (other.type), argument (other.argument), value (std::move (other.value))
    {
    }

    static void* operator new (std::size_t size)
    {
        return juce::MessageMemoryFactory::allocateMessage (size);
    }
    static void operator delete (void* block) noexcept { juce::MessageMemoryFactory::releaseMessage (block); }

    const int32_t type;
    const int32_t argument;
    /** The value (freed with the request), null for a selection. */
    std::unique_ptr<double> value;

    /** The value, 0 when there is none. Message thread. */
    double getValue() const noexcept { return value != nullptr ? *value : 0.0; }
};

} // namespace brio
