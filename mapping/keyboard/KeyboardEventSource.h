#pragma once

#include "mapping/keyboard/KeyboardEventPin.h"

#include "mapping/circuit/Chip.h"
#include "mapping/circuit/LogicPin.h"

namespace control
{

/** The entry of every keyboard preset circuit: "output" is on while the combination that reached "input"
    is held and off once it is released. "prototype" keeps the combination the mapping is bound to. Message
    thread only. */
class KeyboardEventSource : public mapping::Chip
{
public:
    /** Registers "input" and "prototype" (empty) and "output". Building thread. */
    KeyboardEventSource();

    /** Sets "output" to whether the combination of "input" is held now. */
    void process (mapping::ChipPin* pin) override;

    /** Copies the event into "prototype" without traversing. */
    void setPrototype (const KeyboardEvent& event) { prototype->storeEvent (event); }
    const KeyboardEvent& getPrototype() const noexcept { return prototype->getEvent(); }

    /** Copies the event into "input" and traverses, which runs process at once. */
    void pushEvent (const KeyboardEvent& event);

private:
    KeyboardEventPin* const input;
    KeyboardEventPin* const prototype;
    mapping::LogicPin* const output;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardEventSource)
};

} // namespace control
