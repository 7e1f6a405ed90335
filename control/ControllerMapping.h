#pragma once

#include "control/EventMappingSet.h"
#include "foundation/core/RefCounted.h"

#include <cstdint>

namespace control
{

/** A controller's mapping of its input events to commands: the computer keyboard's or a MIDI
    controller's. Shared through core::Ref; the control centre's table holds the active ones by kind. */
class ControllerMapping : public core::RefCounted
{
public:
    /** The kind numbers. */
    struct Kinds
    {
        static constexpr int32_t keyboard = 0;
        static constexpr int32_t midi = 1;
    };

    /** The mapping's kind, one of Kinds. Any thread. */
    virtual int32_t getKind() const = 0;

    /** The mapping's event mappings. The thread that changes the mapping, or the message thread. */
    EventMappingSet& getInputMappings() noexcept { return inputMappings; }
    const EventMappingSet& getInputMappings() const noexcept { return inputMappings; }

private:
    EventMappingSet inputMappings;
};

} // namespace control
