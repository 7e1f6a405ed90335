/*
 * Checks the ports that a bus unit declares and the limits of the port list itself, which has 32
 * places in each direction and takes one port or one pair at a time.
 */
#include "effects/BusUnit.h"
#include "effects/tests/support/TestUnits.h"

#include <gtest/gtest.h>

namespace
{

TEST (BusUnit, DeclaresOneUnpairedInputAndOutputPerChannelAndKeepsTheTail)
{
    fx_test::GainTestUnit unit (2);
    audio::PortsDescription ports;
    unit.declarePorts (ports);

    ASSERT_EQ (ports.getNumInputs(), 2);
    ASSERT_EQ (ports.getNumOutputs(), 2);
    EXPECT_EQ (ports.getInput (0).name, "Input0");
    EXPECT_EQ (ports.getInput (1).name, "Input1");
    EXPECT_EQ (ports.getOutput (0).name, "Output0");
    EXPECT_EQ (ports.getOutput (1).name, "Output1");
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_FALSE (ports.getInput (i).pairedWithNext);
        EXPECT_FALSE (ports.getOutput (i).pairedWithNext);
    }
    EXPECT_EQ (ports.getTailMs(), 10);
}

TEST (PortsDescription, PairsMarkTheFirstPortAndAThirtyThirdPortIsRefused)
{
    audio::PortsDescription ports;
    EXPECT_TRUE (ports.addInputPair ("L", "R"));
    EXPECT_TRUE (ports.getInput (0).pairedWithNext);
    EXPECT_FALSE (ports.getInput (1).pairedWithNext);

    // The pair already took places 0 and 1, so 30 more inputs fill the list.
    for (int i = 2; i < 32; ++i)
        EXPECT_TRUE (ports.addInput ("In" + juce::String (i)));
    EXPECT_FALSE (ports.addInput ("Extra"));
    EXPECT_EQ (ports.getNumInputs(), 32);

    for (int i = 0; i < 31; ++i)
        EXPECT_TRUE (ports.addOutput ("Out" + juce::String (i)));
    EXPECT_FALSE (ports.addOutputPair ("L", "R")); // one place left: the pair does not fit
    // A pair goes in whole or not at all: the count stays at 31 instead of taking the left port
    // alone.
    EXPECT_EQ (ports.getNumOutputs(), 31);
}

} // namespace
