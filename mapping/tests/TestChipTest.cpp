/*
 * Checks how the two test chips pass input values to their outputs. The first test logs what each
 * output sends after one pushed input, with a probe connected to the list output; the second reads
 * the mapped chip's pins, their default texts and their indexes.
 */
#include "mapping/circuit/TestChip.h"
#include "mapping/circuit/ValueArrayPin.h"
#include "mapping/tests/support/CircuitProbes.h"
#include "mapping/tests/support/SentLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// The text is empty for a pin that writes none, as the trigger input shows below.
juce::String textOf (const mapping::ChipPin* pin)
{
    juce::String text;
    pin->getValueText (text);
    return text;
}

} // namespace

TEST (TestChip, APushReSendsEveryOutputButTheListWhichOnlyTakesItsValues)
{
    core::Ref<mapping::TestChip> chip (new mapping::TestChip());
    auto probe = mapping_testing::makeProbe();
    auto* heardDoubles = probe->input<mapping::DoubleArrayPin> ("heard");
    auto* doublesOut = chip->findOutputPin ("doublesOut");
    ASSERT_TRUE (doublesOut->connect (heardDoubles));

    std::vector<std::unique_ptr<mapping_testing::SentLog>> logs;
    for (const auto& [name, pin] : chip->getOutputPins())
        logs.push_back (std::make_unique<mapping_testing::SentLog> (pin));

    ASSERT_TRUE (chip->findInputPin ("logicIn")->setValueText ("on", true));

    juce::StringArray sent;
    // Each pass adds exactly one entry, so the size of sent is also the index of the current pin's
    // log. This relies on the logs having been made in the same pin order.
    for (const auto& [name, pin] : chip->getOutputPins())
        if (!logs[size_t (sent.size())]->sent.empty())
            sent.add (name);
        else
            sent.add ("(silent) " + name);

    EXPECT_EQ (sent.joinIntoString (", "),
               "(silent) doublesOut, logicOut, normalOut, polarOut, spartanOut, triggerOut");
    // The connected probe heard nothing from the list output, although the values checked below
    // did reach that pin.
    EXPECT_TRUE (probe->processed.empty());
    EXPECT_EQ (textOf (chip->findOutputPin ("logicOut")), "on");
    EXPECT_EQ (textOf (chip->findOutputPin ("spartanOut")), "Right on");
    EXPECT_EQ (static_cast<mapping::DoubleArrayPin*> (doublesOut)->values,
               juce::Array<double> ({.25, 0.0, .55, .30}));
    doublesOut->disconnect (heardDoubles);
}

TEST (TestChip, TheMappedTestChipAddsTheActionKindPairsWithTheirDefaults)
{
    core::Ref<mapping::Chip> chip (new mapped::TestChip());

    juce::StringArray inputs;
    for (const auto& [name, pin] : chip->getInputPins())
        inputs.add (name + "=" + textOf (pin));

    EXPECT_EQ (inputs.joinIntoString (" "),
               "actionIn=Trigger doublesIn=[0.25, 0, 0.55, 0.3] logicActionIn=SetLogic logicIn=off "
               "normalActionIn=SetNormal normalIn=0 polarActionIn=SetPolar polarIn=0 realActionIn=SetReal "
               "spartanIn=Right on triggerIn=");
    EXPECT_EQ (chip->getOutputPins().size(), 11u);
    // The five pairs take the indexes 13 to 22, ten numbers for five inputs and five outputs.
    EXPECT_EQ (chip->getPinIndex (chip->findInputPin ("actionIn")), 13);
    EXPECT_EQ (chip->getPinIndex (chip->findOutputPin ("realActionOut")), 22);

    // One push of the trigger input is enough to carry the default of realActionIn to its output.
    chip->findInputPin ("triggerIn")->traverse();
    EXPECT_EQ (textOf (chip->findOutputPin ("realActionOut")), "SetReal");
}
