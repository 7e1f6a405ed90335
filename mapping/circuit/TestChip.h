#pragma once

#include "mapping/circuit/Chip.h"

#include <vector>

namespace mapping
{

/** A debugging chip with an input ("kindIn") and an output ("kindOut") of every kind of pin, trigger,
    logic, normal, polar, enumeration ("spartan") and list of doubles: any push copies every input to its
    output, so one push re-sends them all (the list only takes its values, as lists do). Threads as for
    Chip. */
class TestChip : public Chip
{
public:
    /** The six pairs. Building thread. */
    TestChip();

    void process (ChipPin* pin) override;

protected:
    /** Registers a pair of the pin class: the input "<kind>In" with its default text, then the output
        "<kind>Out". Building thread. */
    template <typename Pin> void addTestPair (const char* kind, const char* defaultText)
    {
        auto* input = new Pin (this);
        testInputs.push_back (input);
        addInputPin (juce::String (kind) + "In", input, defaultText);

        auto* output = new Pin (this);
        testOutputs.push_back (output);
        addOutputPin (juce::String (kind) + "Out", output);
    }

private:
    // Plain pointers: the pin tables own the pins. The output at an index belongs to the input there.
    std::vector<ChipPin*> testInputs;
    std::vector<ChipPin*> testOutputs;
};

} // namespace mapping

namespace mapped
{

/** The debugging chip with pairs of the control action-kind pins besides: "action", "logicAction",
    "normalAction", "polarAction" and "realAction". */
class TestChip : public mapping::TestChip
{
public:
    /** The base's pairs, then the five action-kind pairs. Building thread. */
    TestChip();
};

} // namespace mapped
