/*
 * Checks the block wrappers through their common base: the mapping from visible to real parameter
 * indexes, the instance kept for each sample rate, the declared tail and the value texts. Visible
 * indexes skip hidden parameters, while an instance's own values are read by real index, so the
 * tests use both numberings. Each test builds its own wrappers, so no state passes between them.
 */
#include "effects/DelayDsp.h"
#include "effects/Dsp.h"
#include "effects/FlangerDsp.h"
#include "effects/HiPassDsp.h"
#include "effects/LadderLowPass.h"
#include "effects/LowPassDsp.h"

#include <gtest/gtest.h>

#include <memory>

namespace dsp_test
{

TEST (Dsp, EachWrapperHidesItsSecondParameter)
{
    std::unique_ptr<xfx::Dsp> blocks[] = {
        std::make_unique<xfx::DelayDsp>(), std::make_unique<xfx::FlangerDsp>(),
        std::make_unique<xfx::HiPassDsp>(), std::make_unique<xfx::LowPassDsp>()};
    // These are the row counts of the full tables. One row is hidden, so Delay with 10 rows
    // exposes 9, and visible index 1 must map to real index 2.
    const int tableSizes[] = {10, 8, 6, 6};
    const char* names[] = {"Delay", "Flanger", "HighPass", "LowPass"};
    for (int b = 0; b < 4; ++b)
    {
        SCOPED_TRACE (names[b]);
        auto& dsp = *blocks[b];
        EXPECT_EQ (dsp.getInfo().name, names[b]);
        EXPECT_EQ (dsp.getInfo().maker, "Tamberl");
        EXPECT_EQ (dsp.getParameterCount(), tableSizes[b] - 1);
        int index = 1;
        dsp.toRealIndex (index);
        EXPECT_EQ (index, 2);
    }
    EXPECT_EQ (blocks[0]->getParameterInfo (1).name, "Time");
    EXPECT_EQ (blocks[0]->getParameterInfo (1).kind, 6);
    EXPECT_EQ (blocks[0]->getParameter (0), 0.5f);
    EXPECT_EQ (blocks[2]->getParameterInfo (0).maximum, 1.0f); // the 0/0 row
    EXPECT_EQ (blocks[2]->getParameter (0), 1.0f);
    // An index far past the table reads as 0 instead of failing.
    EXPECT_EQ (blocks[0]->getParameter (100), 0.0f);
}

TEST (Dsp, HiddenParametersLeaveTheOthersInRealOrder)
{
    xfx::Dsp dsp (xfx::LadderLowPass::descriptor(), {});
    // Hiding takes real indexes, in any order. Of the six rows 0 to 5, hiding 0, 4 and 3 leaves 1,
    // 2 and 5. If the calls took visible indexes, the 4 would already mean real row 5 once row 0
    // was hidden.
    dsp.hideParameter (0);
    dsp.hideParameter (4);
    dsp.hideParameter (3);
    ASSERT_EQ (dsp.getParameterCount(), 3);
    const int expected[] = {1, 2, 5};
    for (int v = 0; v < 3; ++v)
    {
        int index = v;
        dsp.toRealIndex (index);
        EXPECT_EQ (index, expected[v]);
    }
}

TEST (Dsp, EachRateHasOneInstanceAndAnInstanceMadeCurrentHearsEveryValue)
{
    xfx::LowPassDsp dsp;
    dsp.setParameter (1, 2500.0f); // "Freq", before any processing
    dsp.setSampleRate (44100);
    EXPECT_EQ (dsp.getNumInstances(), 1);

    dsp.setSampleRate (48000);
    EXPECT_EQ (dsp.getNumInstances(), 2);
    EXPECT_EQ (dsp.getInstance().sampleRate, 48000);
    // An instance is asked by real index, so the visible 1 set above is read here as 2.
    EXPECT_EQ (dsp.getInstance().getValue (2), 2500.0f); // heard at the new rate
    EXPECT_EQ (dsp.getInstance().getValue (0), 0.5f);
    EXPECT_EQ (dsp.getParameter (1), 2500.0f);

    // Only the 48000 instance is current now, and the 44100 one last heard 2500. Going back must
    // hand it 900 without creating a third instance.
    dsp.setParameter (1, 900.0f);
    dsp.setSampleRate (44100);
    EXPECT_EQ (dsp.getNumInstances(), 2);
    EXPECT_EQ (dsp.getInstance().sampleRate, 44100);
    EXPECT_EQ (dsp.getInstance().getValue (2), 900.0f);
    EXPECT_EQ (dsp.getParameter (1), 900.0f);
}

TEST (Dsp, TheDeclaredTailIsKeptForTheOwner)
{
    xfx::FlangerDsp dsp;
    EXPECT_EQ (dsp.getDeclaredTail(), 0);
    dsp.setDeclaredTail (50);
    EXPECT_EQ (dsp.getDeclaredTail(), 50);
}

TEST (Dsp, ValueTextsFollowEachBlock)
{
    struct Case
    {
        const char* name;
        std::unique_ptr<xfx::Dsp> dsp;
        int index;
        float value;
        const char* text;
    };
    // Texts are compared exactly, so leading spaces count. Flanger speed is stored as a period in
    // milliseconds but shown as a rate: 1000 / 5000 gives 0.20Hz, and a period of 0 shows 0.00Hz
    // instead of dividing by zero. The stage count is cut, not rounded, so 4.9 shows 4.
    Case cases[] = {
        {"delay mix", std::make_unique<xfx::DelayDsp>(), 0, 0.5f, "50.00%"},
        {"delay time", std::make_unique<xfx::DelayDsp>(), 1, 500.0f, "  500ms"},
        {"delay band-pass q", std::make_unique<xfx::DelayDsp>(), 8, 0.4f, "0.40"},
        {"flanger time", std::make_unique<xfx::FlangerDsp>(), 1, 5.0f, " 5.00ms"},
        {"flanger lfo", std::make_unique<xfx::FlangerDsp>(), 4, 2.0f, "TRIANGLE"},
        {"flanger lfo outside", std::make_unique<xfx::FlangerDsp>(), 4, 9.0f, "UNKOWN"},
        {"flanger speed", std::make_unique<xfx::FlangerDsp>(), 6, 5000.0f, " 0.20Hz"},
        {"flanger speed 0", std::make_unique<xfx::FlangerDsp>(), 6, 0.0f, "0.00Hz"},
        {"high-pass stages", std::make_unique<xfx::HiPassDsp>(), 3, 4.9f, "4"},
        {"low-pass freq", std::make_unique<xfx::LowPassDsp>(), 1, 400.0f, "400.00000Hz"},
        {"low-pass sat colour", std::make_unique<xfx::LowPassDsp>(), 3, 0.2f, "20.00%"},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        char text[56] = {};
        c.dsp->formatValue (c.index, text, sizeof (text), c.value);
        EXPECT_STREQ (text, c.text);
    }
}

} // namespace dsp_test
