/*
 * The concrete triggers each pair a kind pin with the value pins their argument needs. The shared
 * base constructor registers its pins first, then the member initialisers create and register the
 * value pins, so pin indexes follow the declaration order in the header. On emission the base's
 * process calls makeAction, which reads the pins' current values, wraps them in a tagged
 * ControlValue and adds the prototype's source id; the nullary trigger has no value pin and passes
 * the type alone. The scratch trigger also narrows which pin may cause an emission.
 */
#include "mapping/circuit/ActionTriggers.h"

namespace control
{

namespace
{

    // Creates a value pin of the trigger and registers it as an input with its default text.
    template <typename Pin> Pin* addValuePin (mapping::Chip& chip, const char* name, const char* defaultText)
    {
        // The chip's pin table takes the new pin over, so the returned pointer is a plain alias,
        // valid while the chip lives.
        auto* pin = new Pin (&chip);
        chip.addInputPin (name, pin, defaultText);
        return pin;
    }

} // namespace

NullaryActionTrigger::NullaryActionTrigger() : ActionTrigger (std::type_identity<NullaryActionKindPin>())
{
    // The base's process returns early while the type is none, so selecting a type here lets the
    // first arriving input emit.
    setActionType (ControlAction::Types::trigger);
}

void NullaryActionTrigger::makeAction (int32_t type, ControlAction& action)
{
    action = ControlAction (type);
}

LogicActionTrigger::LogicActionTrigger()
    : ActionTrigger (std::type_identity<LogicActionKindPin>()),
      logic (addValuePin<mapping::LogicPin> (*this, "logic", "off"))
{
}

void LogicActionTrigger::makeAction (int32_t type, ControlAction& action)
{
    action =
        ControlAction (type, ControlValue (ControlValue::logicTag, logic->getValue()), getPrototypeSource());
}

IntegerActionTrigger::IntegerActionTrigger()
    : ActionTrigger (std::type_identity<IntegerActionKindPin>()),
      integer (addValuePin<mapping::IntPin> (*this, "integer", "0"))
{
}

void IntegerActionTrigger::makeAction (int32_t type, ControlAction& action)
{
    action =
        ControlAction (type, ControlValue (ControlValue::integerTag, integer->value), getPrototypeSource());
}

ModifierActionTrigger::ModifierActionTrigger()
    : ActionTrigger (std::type_identity<ModifierActionKindPin>()),
      modifier (addValuePin<mapping::ModPin> (*this, "modifier", "0"))
{
}

void ModifierActionTrigger::makeAction (int32_t type, ControlAction& action)
{
    action =
        ControlAction (type, ControlValue (ControlValue::modifierTag, modifier->value), getPrototypeSource());
}

NormalActionTrigger::NormalActionTrigger()
    : ActionTrigger (std::type_identity<NormalActionKindPin>()),
      normal (addValuePin<mapping::NormalPin> (*this, "normal", "0"))
{
}

void NormalActionTrigger::makeAction (int32_t type, ControlAction& action)
{
    action = ControlAction (type, ControlValue (ControlValue::normalTag, normal->getValue()),
                            getPrototypeSource());
}

PolarActionTrigger::PolarActionTrigger()
    : ActionTrigger (std::type_identity<PolarActionKindPin>()),
      polar (addValuePin<mapping::PolarPin> (*this, "polar", "0"))
{
}

void PolarActionTrigger::makeAction (int32_t type, ControlAction& action)
{
    action =
        ControlAction (type, ControlValue (ControlValue::polarTag, polar->getValue()), getPrototypeSource());
}

RealActionTrigger::RealActionTrigger()
    : ActionTrigger (std::type_identity<RealActionKindPin>()),
      real (addValuePin<mapping::DoublePin> (*this, "real", "0"))
{
}

void RealActionTrigger::makeAction (int32_t type, ControlAction& action)
{
    action = ControlAction (type, ControlValue (ControlValue::realTag, real->value), getPrototypeSource());
}

// Initialisers run in the header's declaration order, so the value pins take indexes 5 (touch) to
// 11 (shouldPitchBend), after the four registered before them; reordering the members would
// renumber the pins.
ScratchActionTrigger::ScratchActionTrigger()
    : ActionTrigger (std::type_identity<ScratchActionKindPin>()),
      touch (addValuePin<mapping::LogicPin> (*this, "touch", "off")),
      move (addValuePin<mapping::LogicPin> (*this, "move", "off")),
      usePosition (addValuePin<mapping::LogicPin> (*this, "usePosition", "off")),
      speed (addValuePin<mapping::DoublePin> (*this, "speed", "1")),
      position (addValuePin<mapping::DoublePin> (*this, "position", "0")),
      timeStamp (addValuePin<mapping::DoublePin> (*this, "timeStamp", "0")),
      shouldPitchBend (addValuePin<mapping::LogicPin> (*this, "should Pitch Bend", "off"))
{
}

void ScratchActionTrigger::process (mapping::ChipPin* pin)
{
    // A new speed or position is only stored: pushing speed 2, then position 0.5, sends nothing,
    // and the next "input" sends one gesture holding both. A change on "action" waits in the same
    // way.
    if (pin == triggerPin)
        ActionTrigger::process (pin);
}

void ScratchActionTrigger::makeAction (int32_t type, ControlAction& action)
{
    ScratchGesture gesture;
    gesture.touch = touch->getValue();
    gesture.move = move->getValue();
    gesture.usePosition = usePosition->getValue();
    gesture.position = position->value;
    gesture.timeStamp = timeStamp->value;
    gesture.shouldPitchBend = shouldPitchBend->getValue();
    gesture.speed = speed->value;
    action = ControlAction (type, ControlValue (ControlValue::scratchTag, gesture), getPrototypeSource());
}

} // namespace control
