/*
 * Drives a PadLine, the control that presses a whole row of pads at once, against a pad rig whose
 * session records the focus and clock-hold calls it gets. LineRig builds the pads, hands them to
 * the line and enters the line in the session's table, which is how a pad's modified press finds
 * its row. The tests then press the line or a pad, render blocks so that requests take effect, and
 * compare pad states, press posts and recorded calls.
 */
#include "engine/pads/PadLine.h"

#include "engine/tests/support/PadPlayRig.h"
#include "foundation/tests/support/TestSupport.h"

#include "control/ControlCenter.h"
#include "control/ControlInfo.h"
#include "program/AliasRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pad_line_test
{

using torvane_engine::PadControlId;

using torvane_engine::Pad;
using torvane_engine::PadLine;

/** Row 2 of a four-column pack: loaded loop pads in the play modes given, and its line. */
struct LineRig
{
    explicit LineRig (std::vector<int> modes)
    {
        rig.session.columns = (int)modes.size();
        line = std::make_unique<PadLine> (rig.session, nullptr, 2);
        // The line's place in the table is its row: entry 2 for row 2, with rows 0 and 1 left
        // without a line.
        rig.session.lines = {nullptr, nullptr, line.get()};
        for (size_t c = 0; c < modes.size(); ++c)
            line->addPad (rig.add ((int)c, Pad::loopGrid, 2, modes[c], rig.loop).pad.get());
        line->addPad (nullptr);
    }

    // JUCE keeps the current modifiers in a static, so a key left held would carry over into later
    // tests, even after a failed ASSERT returns early.
    ~LineRig() { juce::ModifierKeys::currentModifiers = {}; }

    // The cell index equals the column only because the constructor adds the pads in column order;
    // pads added later follow them.
    Pad& pad (int c) { return *rig.cells[(size_t)c]->pad; }

    int presses (int c) const { return (int)rig.cells[(size_t)c]->posted (PadControlId::pressed).size(); }

    /** Quantised requests: the clock runs and every pad follows the pack's 4 beats. */
    void quantize()
    {
        // A clock left idle would apply presses at once and leave nothing pending.
        for (auto& cell : rig.cells)
            cell->pad->setQuantizeValue (-1.0);
        rig.runClock();
        rig.render (10);
    }

    // Declared before the line so that it is destroyed after it: the line is built on this rig's
    // session and pads.
    pad_test::PlayRig rig;
    std::unique_ptr<PadLine> line;
};

TEST (PadLine, IsControlTwoOfFamilyFourAtItsRowAndOwnerLine)
{
    control::ControlCenter centre;
    LineRig lr ({0});
    uint32_t family = 0, device = 0;
    juce::String owner;
    lr.line->getAddress (family, device, owner);
    EXPECT_EQ (family, 4u);
    // Device numbers count from one, so row 2 gives 3; the address and the alias below use the
    // same 3.
    EXPECT_EQ (device, 3u);
    EXPECT_EQ (owner, "Line");
    EXPECT_EQ (lr.line->getPads().size(), 1u) << "a null pad is never stored";

    control::ControlInfo info;
    ASSERT_TRUE (lr.line->getControlInfo ({control::ControlAddress::controlTag, 4, 3, 0, 2}, info));
    EXPECT_EQ (info.name, "LineState");
    EXPECT_FALSE (info.hidden);
    torvane_program::AliasRegistry aliases;
    aliases.registerControllable (*lr.line);
    control::ControlAddress found;
    EXPECT_TRUE (aliases.findAddress ("fam(Line)[0x3].LineState", found));
}

TEST (PadLine, APressStartsTheIdlePadsAndWhenAllPlayStopsThemAll)
{
    LineRig lr ({0, 0, 2, 0});
    lr.pad (0).setPlay (true);
    lr.pad (0).setPlay (false);
    lr.rig.render (2);
    ASSERT_TRUE (lr.pad (0).isPlaying());
    EXPECT_FALSE (lr.line->getLineState());
    const int pressesOfFirst = lr.presses (0);

    // A press returns what the line read before it: false here while pads 1 and 3 are idle, true
    // below once pads 0, 1 and 3 play.
    EXPECT_FALSE (lr.line->setLineState (true));
    lr.rig.render (2);
    EXPECT_TRUE (lr.pad (0).isPlaying());
    EXPECT_EQ (lr.presses (0), pressesOfFirst) << "a playing pad is left alone";
    EXPECT_TRUE (lr.pad (1).isPlaying());
    EXPECT_TRUE (lr.pad (3).isPlaying());
    EXPECT_FALSE (lr.pad (2).isPlaying()) << "a gate pad is never pressed";
    EXPECT_EQ (lr.presses (2), 0);
    EXPECT_TRUE (lr.line->getLineState()) << "nor does it count";
    ASSERT_FALSE (lr.rig.session.focusCalls.empty());
    EXPECT_EQ (lr.rig.session.focusCalls.back(), std::make_pair (1, 3));

    EXPECT_TRUE (lr.line->setLineState (true));
    lr.rig.render (4);
    for (const int c : {0, 1, 3})
        EXPECT_FALSE (lr.pad (c).isPlaying()) << c;
}

TEST (PadLine, PendingRequestsCountByWhatThePadWillDo)
{
    LineRig lr ({0, 0, 1, 0});
    lr.pad (2).setOneShotRetrigger (true);
    lr.quantize();
    // Pads 1 and 2 play, pad 3 stays idle.
    for (const int c : {1, 2})
    {
        // Acts at once despite the 4-beat quantise, so both pads already play when the waiting
        // requests are made.
        lr.pad (c).setDirectPlayState (true);
    }
    lr.rig.render (2);
    ASSERT_TRUE (lr.pad (1).isPlaying() && lr.pad (2).isPlaying());

    lr.pad (0).setPlay (true); // a waiting start: lit
    lr.pad (0).setPlay (false);
    lr.pad (1).setPlay (true); // a playing pad waiting to stop: not lit
    lr.pad (1).setPlay (false);
    lr.pad (2).setPlay (true); // a playing one-shot waiting to restart: lit, but the line reads false
    lr.pad (2).setPlay (false);
    ASSERT_TRUE (lr.pad (0).isStartPending());
    ASSERT_TRUE (lr.pad (1).isQuantizePending() && !lr.pad (1).isStartPending());
    ASSERT_TRUE (lr.pad (2).isStartPending());
    // Takes idle pad 3 out of the count, leaving columns 0 to 2.
    lr.rig.session.columns = 3;
    EXPECT_FALSE (lr.line->getLineState());

    std::vector<int> before;
    for (int c = 0; c < 4; ++c)
        before.push_back (lr.presses (c));
    // Pads 0 and 2 must be skipped: a second press on pad 0 before the grid point would cancel its
    // waiting start.
    EXPECT_FALSE (lr.line->setLineState (true));
    EXPECT_EQ (lr.presses (0), before[0]);
    EXPECT_GT (lr.presses (1), before[1]) << "the pad about to stop is cancelled and pressed again";
    EXPECT_EQ (lr.presses (2), before[2]);
    EXPECT_EQ (lr.presses (3), before[3]) << "pads beyond the pack's columns are not considered";
    EXPECT_TRUE (lr.pad (0).isStartPending());
    EXPECT_TRUE (lr.pad (2).isStartPending());
}

TEST (PadLine, AReleaseARefusalAndAnEmptyPackDoLittle)
{
    LineRig lr ({0, 0});
    // True although both pads are idle, so a release's result does not report the line's state.
    EXPECT_TRUE (lr.line->setLineState (false));
    EXPECT_TRUE (lr.rig.session.holdCalls.empty()) << "a release does nothing";

    lr.rig.session.autopilot = true;
    EXPECT_FALSE (lr.line->setLineState (true));
    EXPECT_FALSE (lr.line->setLineState (false));
    EXPECT_TRUE (lr.rig.session.focusCalls.empty());
    EXPECT_EQ (lr.presses (0), 0);
    lr.rig.session.autopilot = false;

    lr.rig.session.columns = 0;
    // With no columns there is no idle pad to find, so the line reads as playing and a press takes
    // the stopping side, with nothing to press.
    EXPECT_TRUE (lr.line->getLineState());
    EXPECT_TRUE (lr.line->setLineState (true));
    EXPECT_EQ (lr.presses (0), 0);
    EXPECT_EQ (lr.rig.session.focusCalls, (std::vector<std::pair<int, int>>{{1, 3}}));
    // The second number is the count of starts asked by then; the hold is still taken and released
    // when it stays 0.
    EXPECT_EQ (lr.rig.session.holdCalls, (std::vector<std::pair<bool, int>>{{true, 0}, {false, 0}}));
    EXPECT_FALSE (PadLine::isToggleRunning());
}

TEST (PadLine, TheClockIsHeldWhileTheRowIsPressedAndTheFocusLocked)
{
    LineRig lr ({0, 0, 0});
    EXPECT_FALSE (lr.line->setLineState (true));
    // Three starts on the idle clock: the hold is taken before the first and released after the last.
    EXPECT_EQ (lr.rig.session.holdCalls, (std::vector<std::pair<bool, int>>{{true, 0}, {false, 3}}));
    EXPECT_FALSE (lr.rig.session.focusLocked) << "the focus is unlocked again";
    lr.rig.render (1);
    EXPECT_TRUE (lr.rig.session.context.clock.isRunning());
}

TEST (PadLine, APadsStateWithAModifierHeldTogglesItsRowAndTheLinesOwnPressesActOnThePads)
{
    LineRig lr ({0, 0, 0});
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    lr.pad (1).setState (true);
    lr.pad (1).setState (false);
    lr.rig.render (2);
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE (lr.pad (c).isPlaying()) << c;
    // The modifier is still held while the line presses its pads; just one take and one release
    // show that those presses did not toggle the row again.
    EXPECT_EQ (lr.rig.session.holdCalls.size(), 2u) << "one toggle: the release does nothing";
    EXPECT_FALSE (PadLine::isToggleRunning());

    // A row without a line: the pad acts on itself.
    Pad& lone = *lr.rig.add (5, Pad::loopGrid, 5, 0, lr.rig.loop).pad;
    // Row 5 lies beyond the three entries of the session's table, so even with the modifier held
    // no line is found and the hold count stays at 2.
    lone.setState (true);
    lr.rig.render (2);
    EXPECT_TRUE (lone.isPlaying());
    EXPECT_EQ (lr.rig.session.holdCalls.size(), 2u);

    juce::ModifierKeys::currentModifiers = {};
    lr.pad (1).setState (true);
    lr.rig.render (2);
    EXPECT_FALSE (lr.pad (1).isPlaying()) << "without a modifier the pad toggles alone";
    EXPECT_TRUE (lr.pad (0).isPlaying());
}

} // namespace pad_line_test
