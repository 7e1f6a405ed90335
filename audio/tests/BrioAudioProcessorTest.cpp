/*
 * Checks the processor base class through a small concrete subclass: declared parameters and their
 * defaults, change messages on parameter writes, and channel naming. ChangeCounter counts the
 * messages that the processor broadcasts. JUCE delivers these asynchronously, so a test has to run
 * the message loop before it reads the count.
 */
#include "audio/BrioAudioProcessor.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{

/** A processor with three parameters and a getParameter override for index 2. */
class ThreeParameters : public brio::BrioAudioProcessor
{
public:
    ThreeParameters() : BrioAudioProcessor ("Three", 2, 2)
    {
        addParameter (0.25f, "a");
        // 1.5 lies outside the usual 0 to 1 range, so a default clamped on the way in would be
        // noticed.
        addParameter (1.5f, "b");
        addParameter (0.0f, "c");
    }

    // JUCE marks the index-based parameter calls as deprecated, so the override and its call to
    // the base would otherwise warn.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    float getParameter (int index) override
    {
        return index == 2 ? 42.0f : BrioAudioProcessor::getParameter (index);
    }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
};

/** Counts change messages. */
struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

} // namespace

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

TEST (BrioAudioProcessor, DeclaredParametersStartAtTheirDefaults)
{
    ThreeParameters p;
    EXPECT_EQ (p.getName(), "Three");
    ASSERT_EQ (p.getNumParameters(), 3);
    EXPECT_EQ (p.getParameter (0), 0.25f);
    EXPECT_EQ (p.getParameter (1), 1.5f);
    EXPECT_EQ (p.getParameterName (1), "b");
    EXPECT_EQ (p.getParameterText (1), juce::String (1.5f));
    // Index 2 was declared with 0.0, so 42 shows that the value comes through the virtual
    // getParameter.
    EXPECT_EQ (p.getParameterValue (2), 42.0f); // the override answers
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE (p.isParameterAutomatable (i));
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getProgramName (0), "");
}

TEST (BrioAudioProcessor, OnlyADifferentValueSendsAChangeMessage)
{
    ThreeParameters p;
    ChangeCounter counter;
    p.addChangeListener (&counter);

    p.setParameter (0, 0.25f);
    // An unwanted message would arrive late, so the loop runs for a while before zero means
    // anything.
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_EQ (counter.count, 0);

    p.setParameter (0, 0.5f);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return counter.count == 1; }));
    // Runs on after the first message so that a duplicate would be counted too.
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_EQ (counter.count, 1);
    EXPECT_EQ (p.getParameter (0), 0.5f);
    // The counter is destroyed before p, being declared later, so it has to leave the listener
    // list first.
    p.removeChangeListener (&counter);
}

TEST (BrioAudioProcessor, ChannelNamesFollowPairFlagsOrIndexes)
{
    ThreeParameters p;
    EXPECT_EQ (p.getOutputChannelName (0), "OUT0");
    EXPECT_EQ (p.getOutputChannelName (1), "OUT1");
    EXPECT_FALSE (p.isOutputChannelStereoPair (1));

    // Marking output 0 renames outputs 0 and 1 alike. Pair names count from one, single names from
    // zero, and the inputs keep their own flags.
    p.setStereoPair (false, 0, true);
    EXPECT_EQ (p.getOutputChannelName (0), "OUT1/2");
    EXPECT_EQ (p.getOutputChannelName (1), "OUT1/2");
    EXPECT_TRUE (p.isOutputChannelStereoPair (1));
    EXPECT_EQ (p.getInputChannelName (1), "IN1");

    p.setChannelName (true, 1, "Right");
    EXPECT_EQ (p.getInputChannelName (1), "Right");
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
