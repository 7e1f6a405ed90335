#pragma once

#include "mapping/circuit/Chip.h"
#include "mapping/circuit/LogicPin.h"

namespace mapping
{

/** A chip of two logic inputs and a logic "output" whose process runs on any input. Threads as for
    Chip. */
class LogicCombiner : public Chip
{
protected:
    /** Registers the two inputs under their names with their default texts, then "output". */
    LogicCombiner (const char* firstName, const char* firstDefault, const char* secondName,
                   const char* secondDefault);

    LogicPin* const first;
    LogicPin* const second;
    LogicPin* const output;
};

/** "output" = "input" XOR "on": "on" on inverts, off passes; a change of "on" re-sends. */
class LogicInvert : public LogicCombiner
{
public:
    LogicInvert();
    void process (ChipPin* pin) override;
};

/** Sends "input" only when it equals "on"; a change of "on" runs the same rule. */
class LogicFilter : public LogicCombiner
{
public:
    LogicFilter();
    void process (ChipPin* pin) override;
};

/** "output" = "input1" AND "input2". */
class LogicAnd : public LogicCombiner
{
public:
    LogicAnd();
    void process (ChipPin* pin) override;
};

/** "output" = "input1" OR "input2". */
class LogicOr : public LogicCombiner
{
public:
    LogicOr();
    void process (ChipPin* pin) override;
};

/** "output" = "input1" XOR "input2". */
class LogicXor : public LogicCombiner
{
public:
    LogicXor();
    void process (ChipPin* pin) override;
};

} // namespace mapping
