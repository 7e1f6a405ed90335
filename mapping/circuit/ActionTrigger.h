#pragma once

#include "mapping/circuit/CommandSource.h"
#include "mapping/circuit/ControlActionKindPin.h"
#include "mapping/circuit/TriggerPin.h"

#include "control/ControlAction.h"

#include <cstdint>
#include <type_traits>

namespace control
{

/** Turns the values of a circuit into a control command: the prototype's address and flag, the type
    chosen on "action" and an argument built from the value pins, sent on "output" every time an input
    arrives. A trigger whose "action" has no selection sends nothing. Threads as for mapping::ChipPin. */
class ActionTrigger : public ActionOutput
{
public:
    /** Selects the type on "action"; the traversal that follows makes the trigger emit. The propagating
        thread. */
    void setActionType (int32_t type) { kindPin->setActionType (type); }

    /** The type selected on "action", or -1 without selection. The propagating thread. */
    int32_t getActionType() const noexcept { return kindPin->getActionType(); }

    /** Emits: a copy of the prototype whose action makeAction builds, set on "output" with propagation. */
    void process (mapping::ChipPin* pin) override;

    /** Replaces the action with a new one of the type whose argument comes from the value pins. */
    virtual void makeAction (int32_t type, ControlAction& action) = 0;

protected:
    /** Registers "input" (index 3) and the kind pin of the class as "action" (index 4) after the
        source's "prototype" and "output"; the subclass registers its value pins next. Building thread. */
    template <typename KindPin>
    explicit ActionTrigger (std::type_identity<KindPin>)
        : triggerPin (new mapping::TriggerPin (this)), kindPin (new KindPin (this))
    {
        registerTriggerAndKind();
    }

    /** The source id of the prototype's action, which every argument-taking trigger keeps. */
    int32_t getPrototypeSource() const noexcept { return prototype->getCommand().getAction().getSource(); }

    mapping::TriggerPin* const triggerPin;
    ControlActionKindPin* const kindPin;

private:
    void registerTriggerAndKind();

    JUCE_LEAK_DETECTOR (ActionTrigger)
};

} // namespace control
