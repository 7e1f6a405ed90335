#pragma once

#include "mapping/circuit/Chip.h"
#include "mapping/circuit/ControlCommandPin.h"
#include "mapping/circuit/LogicPin.h"
#include "mapping/circuit/TriggerPin.h"
#include "mapping/circuit/ValuePin.h"

namespace mapping
{

/** Passes "incoming" (a pin of class T) to "outgoing" while "forward" is on, and re-sends it on "clone"
    whatever "forward" holds. Turning "forward" on re-sends at once; "forwardNoTraverse" sets "forward"
    silently. Values pass unchanged: the output receives the input. Threads as for Chip. */
template <typename T> class Gate : public Chip
{
public:
    /** A closed gate. Building thread. */
    Gate()
        : clone (new TriggerPin (this)), forward (new LogicPin (this)),
          forwardNoTraverse (new LogicPin (this)), incoming (new T (this)), outgoing (new T (this))
    {
        addInputPin ("clone", clone, "");
        addInputPin ("forward", forward, "off");
        addInputPin ("forwardNoTraverse", forwardNoTraverse, "off");
        addInputPin ("incoming", incoming, incoming->getDefaultValueText());
        addOutputPin ("outgoing", outgoing);
    }

    void process (ChipPin* pin) override
    {
        if (pin == forwardNoTraverse)
            forward->storeValue (forwardNoTraverse->getValue());
        else if (pin == clone || forward->getValue())
            outgoing->receive (incoming);
    }

private:
    TriggerPin* const clone;
    LogicPin* const forward;
    LogicPin* const forwardNoTraverse;
    T* const incoming;
    T* const outgoing;
};

/** A chip that picks between "inputOn" and "inputOff" (pins of class T) by "on", sending on "output".
    Threads as for Chip. */
template <typename T> class SelectorChip : public Chip
{
protected:
    /** Registers "on" (on), "inputOn", "inputOff" and "output". Building thread. */
    SelectorChip()
        : on (new LogicPin (this)), inputOn (new T (this)), inputOff (new T (this)), output (new T (this))
    {
        addInputPin ("on", on, "on");
        addInputPin ("inputOn", inputOn, inputOn->getDefaultValueText());
        addInputPin ("inputOff", inputOff, inputOff->getDefaultValueText());
        addOutputPin ("output", output);
    }

    LogicPin* const on;
    T* const inputOn;
    T* const inputOff;
    T* const output;
};

/** Sends "inputOn" while "on" is on and "inputOff" while it is off, each when it is pushed; a change of
    "on" sends nothing. Threads as for Chip. */
template <typename T> class Switch : public SelectorChip<T>
{
public:
    /** A switch set on. Building thread. */
    Switch() = default;

    void process (ChipPin* pin) override
    {
        if (pin == this->inputOn && this->on->getValue())
            this->output->receive (this->inputOn);
        else if (pin == this->inputOff && !this->on->getValue())
            this->output->receive (this->inputOff);
    }
};

/** Sends "input" to "outputOn" while "on" is on, else to "outputOff"; a change of "on" sends nothing.
    Threads as for Chip. */
template <typename T> class SwitchInv : public Chip
{
public:
    /** A switch set on. Building thread. */
    SwitchInv()
        : on (new LogicPin (this)), input (new T (this)), outputOn (new T (this)), outputOff (new T (this))
    {
        addInputPin ("on", on, "on");
        addInputPin ("input", input, input->getDefaultValueText());
        addOutputPin ("outputOn", outputOn);
        addOutputPin ("outputOff", outputOff);
    }

    void process (ChipPin* pin) override
    {
        if (pin != input)
            return;

        if (on->getValue())
            outputOn->receive (input);
        else
            outputOff->receive (input);
    }

private:
    LogicPin* const on;
    T* const input;
    T* const outputOn;
    T* const outputOff;
};

/** A switch that sends only once both a selector value ("on") and an input have arrived since its last
    send: then "inputOn" when "on" is on, else "inputOff". Threads as for Chip. */
template <typename T> class SyncedInputsSwitch : public SelectorChip<T>
{
public:
    /** A switch set on, waiting for both. Building thread. */
    SyncedInputsSwitch() = default;

    void process (ChipPin* pin) override
    {
        if (pin == this->on ? !inputPending : !selectorPending)
        {
            (pin == this->on ? selectorPending : inputPending) = true;
            return;
        }

        inputPending = false;
        selectorPending = false;
        this->output->receive (this->on->getValue() ? this->inputOn : this->inputOff);
    }

private:
    bool inputPending = false;
    bool selectorPending = false;
};

extern template class Gate<control::ControlCommandPin>;
extern template class Gate<DoublePin>;
extern template class Gate<LogicPin>;
extern template class Gate<IntPin>;
extern template class Switch<LogicPin>;
extern template class Switch<TriggerPin>;
extern template class Switch<control::ControlCommandPin>;
extern template class Switch<IntPin>;
extern template class SwitchInv<LogicPin>;
extern template class SwitchInv<TriggerPin>;
extern template class SyncedInputsSwitch<control::ControlCommandPin>;

} // namespace mapping
