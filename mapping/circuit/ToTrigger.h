#pragma once

#include "mapping/circuit/Chip.h"
#include "mapping/circuit/LogicPin.h"
#include "mapping/circuit/NormalPin.h"
#include "mapping/circuit/TriggerPin.h"

namespace mapping
{

/** Fires "output" for every value that reaches "input", a pin of class T given T's default text. Threads
    as for Chip. */
template <typename T> class ToTrigger : public Chip
{
public:
    /** Registers "input", then "output". Building thread. */
    ToTrigger() : input (new T (this)), output (new TriggerPin (this))
    {
        addInputPin ("input", input, input->getDefaultValueText());
        addOutputPin ("output", output);
    }

    void process (ChipPin*) override { output->trigger(); }

protected:
    T* const input;
    TriggerPin* const output;
};

extern template class ToTrigger<LogicPin>;
extern template class ToTrigger<NormalPin>;

/** Fires on every logic value, on or off. */
class LogicToTrigger : public ToTrigger<LogicPin>
{
public:
    LogicToTrigger() = default;
};

/** Fires when "input" turns from off to on (off at construction). */
class LogicOn : public LogicToTrigger
{
public:
    LogicOn() = default;
    void process (ChipPin* pin) override;

private:
    bool lastValue = false;
};

/** Fires when "input" turns from on to off (off at construction, so a first off fires nothing). */
class LogicOff : public LogicToTrigger
{
public:
    LogicOff() = default;
    void process (ChipPin* pin) override;

private:
    bool lastValue = false;
};

} // namespace mapping
