/*
 * Five two-input switches share one base constructor that makes and registers their pins and
 * differ only in process. Each process ignores which pin changed and works from both stored
 * inputs, so a change of either input runs the whole rule. Sending goes through output->setValue,
 * which passes the result on even when it equals the last one.
 */
#include "mapping/circuit/LogicChips.h"

namespace mapping
{

LogicCombiner::LogicCombiner (const char* firstName, const char* firstDefault, const char* secondName,
                              const char* secondDefault)
    : first (new LogicPin (this)), second (new LogicPin (this)), output (new LogicPin (this))
{
    addInputPin (firstName, first, firstDefault);
    addInputPin (secondName, second, secondDefault);
    addOutputPin ("output", output);
}

LogicInvert::LogicInvert() : LogicCombiner ("on", "on", "input", "off") {}

void LogicInvert::process (ChipPin*)
{
    output->setValue (second->getValue() != first->getValue());
}

LogicFilter::LogicFilter() : LogicCombiner ("on", "on", "input", "off") {}

void LogicFilter::process (ChipPin*)
{
    // When the inputs differ nothing is sent, and "output" keeps the value it last passed.
    if (second->getValue() == first->getValue())
        output->setValue (second->getValue());
}

LogicAnd::LogicAnd() : LogicCombiner ("input1", "off", "input2", "off") {}

void LogicAnd::process (ChipPin*)
{
    output->setValue (first->getValue() && second->getValue());
}

LogicOr::LogicOr() : LogicCombiner ("input1", "off", "input2", "off") {}

void LogicOr::process (ChipPin*)
{
    output->setValue (first->getValue() || second->getValue());
}

LogicXor::LogicXor() : LogicCombiner ("input1", "off", "input2", "off") {}

void LogicXor::process (ChipPin*)
{
    output->setValue (first->getValue() != second->getValue());
}

} // namespace mapping
