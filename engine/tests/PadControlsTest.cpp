/*
 * Checks a pad's controls from outside: which ids it lists, how commands reach its setters, and
 * what it posts back. Tests that need media or recorded posts build an OutputRig, whose hook
 * stores the posted ids and values, and call load() before anything that depends on media. The
 * table, address and mirroring tests build bare pads on a session double instead. Timers, carried
 * commands and deliveries need the message thread to run, so assertions stand before or after
 * drainMessages or waitUntil, depending on whether an effect is meant to be immediate.
 */
#include "engine/pads/Pad.h"

#include "engine/graph/PadAudioProcessor.h"
#include "engine/tests/support/DeliveredStates.h"
#include "engine/tests/support/PadSessionDouble.h"
#include "engine/tests/support/PadTestRig.h"
#include "foundation/tests/support/TestSupport.h"

#include "control/ControlCenter.h"
#include "control/ControlCommand.h"
#include "control/ControlInfo.h"
#include "control/ControlState.h"
#include "control/StateChangeListener.h"
#include "program/AliasRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace pad_controls_test
{

using torvane_engine::PadControlId;

using testing_support::waitUntil;
using torvane_engine::Pad;
using torvane_engine::PadAudioProcessor;

using DeliveredStates = pad_test::DeliveredStates;

/** The ids, hidden flags and labels of a pad's controls. */
struct Catalogue
{
    // Walks the indexes from 0 until getControlInfo returns false, so the pad's controls must
    // already have been added.
    explicit Catalogue (const Pad& pad)
    {
        control::ControlInfo info;
        for (int i = 0; pad.getControlInfo (i, info); ++i)
        {
            const auto id = info.address.getControlId();
            // A set, so a repeated id collapses into one entry; comparing its size with
            // getNumControls() exposes duplicates.
            ids.insert (id);
            if (info.hidden)
                hidden.insert (id);
            labels[id] = info.label;
        }
    }

    std::set<uint32_t> ids, hidden;
    std::map<uint32_t, juce::String> labels;
};

/** A pad on a prepared processor in a session double, loaded with a second of tone. */
struct OutputRig
{
    // Members are built in declaration order: the folder exists before the session that uses it,
    // and the session before the processor and pad.
    OutputRig() : session (folder.getFolder())
    {
        processor.prepareToPlay (44100.0, 256);
        pad.setAudioProcessor (&processor);
        // The hook captures this, so the rig has to stay where it was built for as long as the pad
        // can post.
        pad.setOutputHook (
            [this] (juce::uint16 id, const juce::var& v)
            {
                const std::lock_guard<std::mutex> hold (outputsLock); // a press posts on its own thread
                outputs.push_back ({id, v});
            });
    }

    // Returns true once the processor holds a media source, with the outputs cleared so that a
    // test counts from zero.
    bool load()
    {
        const auto file = folder.file ("tone.wav");
        pad_test::writePadWav (file, 44100, pad_test::padSine());
        pad.loadMedia (file.getFullPathName());
        // The media source may appear after loadMedia returns, hence the wait rather than a direct
        // check.
        const bool loaded = waitUntil ([this] { return processor.getMediaSource() != nullptr; });
        // Draining comes before clearing: a message still queued from the load could otherwise
        // post into the test's own counts.
        testing_support::drainMessages();
        outputs.clear();
        return loaded;
    }

    // Counts posts, not distinct values: the same text posted twice counts as 2. Takes the hook's
    // lock, so a caller must not already hold it.
    int count (torvane_engine::PadControlId id)
    {
        const std::lock_guard<std::mutex> hold (outputsLock);
        int n = 0;
        for (const auto& [outputId, value] : outputs)
            n += outputId == toNumber (id) ? 1 : 0;
        return n;
    }

    // Declared first and so destroyed last: the session, processor and pad are gone before the
    // directory is.
    testing_support::TempDirectory folder;
    pad_test::PadSessionDouble session;
    std::mutex outputsLock;
    std::vector<std::pair<juce::uint16, juce::var>> outputs; // outlives the pad
    // Declared before the pad because the pad is handed its raw address; the pad is then destroyed
    // first.
    PadAudioProcessor processor{"Pad", false, session.context};
    Pad pad{session, nullptr, 0, Pad::loopGrid, 0};
};

// Builds a pad for each mix of kind and features and compares its whole table with the expected
// ids and hidden flags.
TEST (PadControls, OneTableServesEveryKindAndFeatureSet)
{
    struct Case
    {
        const char* name;
        int kind;
        bool speedFactor, videoEdition;
        size_t count;
    };
    // The counts are related: the speed factor adds two controls (111 to 113, 109 to 111), a drum
    // pad has two fewer than a loop pad (ids 74 and 81), and leaving out the video edition removes
    // none, since it merely hides controls.
    const Case cases[]{
        {"loop", Pad::loopGrid, false, true, 111},
        {"loop, speed factor", Pad::loopGrid, true, true, 113},
        {"drum", Pad::drumGrid, false, true, 109},
        {"drum, speed factor", Pad::drumGrid, true, true, 111},
        {"loop, no video edition", Pad::loopGrid, false, false, 111},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        testing_support::TempDirectory folder;
        pad_test::PadSessionDouble session (folder.getFolder());
        // Empties whatever the double starts with, so that the case alone decides the features.
        // They are settled before the pad is built.
        session.features.clear();
        if (c.speedFactor)
            session.features.add ("SpeedFactor");
        if (c.videoEdition)
            session.features.add ("Selkirt");
        // Drum columns are numbered on from the loop grid, so gridSize() is the first drum column.
        Pad pad (session, nullptr, c.kind == Pad::drumGrid ? session.gridSize() : 0, c.kind, 0);
        pad.addControls();
        const Catalogue catalogue (pad);

        EXPECT_EQ (catalogue.ids.size(), c.count);
        // Together with the line above, this fails if two controls share an id: the set would then
        // be smaller than the table.
        EXPECT_EQ ((size_t)pad.getNumControls(), c.count);
        EXPECT_EQ (catalogue.ids.count (32), 0u);
        EXPECT_EQ (catalogue.ids.count (51), c.speedFactor ? 1u : 0u);
        EXPECT_EQ (catalogue.ids.count (74), c.kind == Pad::drumGrid ? 0u : 1u);
        EXPECT_EQ (catalogue.ids.count (81), c.kind == Pad::drumGrid ? 0u : 1u);

        // Hidden in all five cases, whatever the kind or features.
        std::set<uint32_t> hidden{18, 19, 23, 25, 53};
        if (!c.videoEdition)
        {
            // Without the video edition 23 more ids are hidden: 12, and the 22 left of 92 to 114
            // once 106 is skipped. With the five above that makes 28, and they still count towards
            // the 111.
            hidden.insert (12);
            for (uint32_t id = 92; id <= 114; ++id)
                if (id != 106)
                    hidden.insert (id);
        }
        // Comparing whole sets catches a control hidden by mistake as well as one left visible.
        EXPECT_EQ (catalogue.hidden, hidden);
        // at() throws on a missing id, so these lines also require the control to be listed; an
        // empty label is different from no control.
        EXPECT_EQ (catalogue.labels.at (45), "");
        EXPECT_EQ (catalogue.labels.at (47), "");
        EXPECT_EQ (catalogue.labels.at (27), "State");
    }
}

TEST (PadControls, PadsAreAddressedByColumnAndRowAndReachedByTheirAlias)
{
    // Declared before the pads so that it outlives them.
    control::ControlCenter centre;
    testing_support::TempDirectory folder;
    pad_test::PadSessionDouble session (folder.getFolder());
    Pad loop (session, nullptr, 0, Pad::loopGrid, 0);
    loop.registerControls();
    EXPECT_EQ (loop.getContainerName(), "PadColumn1");

    control::ControlInfo info;
    // Family 6 is the loop pads' and 27 is State. The 1 is the first column, which the pad is
    // built with as 0 and which its container name also counts from one.
    const control::ControlAddress state (control::ControlAddress::controlTag, 6, 1, 0, 27);
    ASSERT_TRUE (loop.getControlInfo (state, info));
    EXPECT_EQ (info.name, "State");

    torvane_program::AliasRegistry aliases;
    aliases.registerControllable (loop);
    control::ControlAddress found;
    // The alias text must resolve to the same address as the numeric form above, so both routes
    // reach one control.
    ASSERT_TRUE (aliases.findAddress ("fam(PadColumn1)[0x1].State", found));
    EXPECT_EQ (found, state);

    for (const bool videoEdition : {false, true})
    {
        SCOPED_TRACE (videoEdition);
        session.features.clear();
        if (videoEdition)
            session.features.add ("Selkirt");
        Pad drum (session, nullptr, session.gridSize(), Pad::drumGrid, 0);
        // The drum family depends on the edition, 14 with video and 16 without, while the
        // container name stays the same. A new pad is built for each setting.
        EXPECT_EQ (drum.getFamilyByte(), videoEdition ? 14 : 16);
        EXPECT_EQ (drum.getContainerName(), "DrummingPadColumn1");
    }
}

TEST (PadControls, VideoSlotsAndDefaultDrumChannelsFollowThePosition)
{
    testing_support::TempDirectory folder;
    pad_test::PadSessionDouble session (folder.getFolder());
    Pad loop (session, nullptr, 2, Pad::loopGrid, 3);
    // Column 2, row 3 gives slot 19, which is 2 * 8 + 3.
    EXPECT_EQ (loop.getVideoSlotIndex(), 19);
    EXPECT_FALSE (loop.getTimelineFlag()) << "the video edition edits no envelope in the timeline";
    // Two neighbouring drum columns with the same row 5: the video slot stays 5 for both, while
    // the default channel goes from 0 to 7, so the channel depends on the column and this slot
    // does not.
    for (const auto& [drumColumn, channel] : {std::pair{3, 0}, std::pair{4, 7}})
    {
        Pad drum (session, nullptr, session.gridSize() + drumColumn, Pad::drumGrid, 5);
        EXPECT_EQ (drum.getVideoSlotIndex(), 5);
        EXPECT_EQ (drum.getDefaultDrumChannel(), channel);
    }
}

// Sets volumes while the focus moves and counts where each one is delivered: at the pad's own
// address, and at a family 5 address for a pad that has the focus.
TEST (PadControls, TheFocusedPadsOutputsAreMirroredToFamilyFive)
{
    control::ControlCenter centre;
    DeliveredStates delivered;
    centre.addStateChangeListener (&delivered);
    {
        testing_support::TempDirectory folder;
        pad_test::PadSessionDouble session (folder.getFolder());
        Pad loop (session, nullptr, 0, Pad::loopGrid, 0);
        Pad drum (session, nullptr, session.gridSize(), Pad::drumGrid, 0);
        loop.registerControls();
        drum.registerControls();
        // The focused pads' own controls, as the focused pads register them.
        Pad focusedLoop (session, nullptr, 0, Pad::loopGrid, 0),
            focusedDrum (session, nullptr, 0, Pad::loopGrid, 0);
        // Both focused pads are built alike, as column 0 loop pads; setAddress moves them to
        // family 5, where 1 stands for the loop pad and 2 for the drum pad.
        focusedLoop.setAddress (5, 1, "FocusedPad");
        focusedLoop.addControls();
        focusedDrum.setAddress (5, 2, "FocusedPad");
        focusedDrum.addControls();
        centre.registerControllable (focusedLoop);
        centre.registerControllable (focusedDrum);
        // Links the four into one chain that starts at the root: loop, drum, focusedLoop,
        // focusedDrum.
        loop.setNextControllable (&drum);
        drum.setNextControllable (&focusedLoop);
        focusedLoop.setNextControllable (&focusedDrum);
        centre.setRootControllable (&loop);

        // Sent before the test sets a focus, so 0.25 reaches family 6 alone. The 0.5 then goes to
        // 6 and 5/1, and the drum's 0.75 to 14 and 5/2.
        loop.setVolume (0.25);
        // The first number selects the grid: 0 for the loop pad, 1 for the drum pad below.
        session.focused = std::make_tuple (0, 0, 0);
        loop.setVolume (0.5);
        session.focused = std::make_tuple (1, 0, 0);
        drum.setVolume (0.75);
        // Delivery is not immediate, so the test waits for the mirror of the last volume set
        // before counting the earlier ones.
        ASSERT_TRUE (
            waitUntil ([&] { return delivered.at (5, 2, toNumber (PadControlId::volume)).size() == 1; }));

        EXPECT_EQ (delivered.at (6, 1, toNumber (PadControlId::volume)).size(), 2u);
        ASSERT_EQ (delivered.at (5, 1, toNumber (PadControlId::volume)).size(), 1u);
        EXPECT_DOUBLE_EQ (delivered.at (5, 1, toNumber (PadControlId::volume))[0].getNormal(), 0.5);
        EXPECT_EQ (delivered.at (14, 1, toNumber (PadControlId::volume)).size(), 1u);
        // The listener is declared after the centre and so destroyed before it; it has to be taken
        // off while it still exists.
        centre.removeStateChangeListener (&delivered);
    }
}

TEST (PadControls, StringOutputsPostChangesAndTheEmptyTextEveryTime)
{
    OutputRig rig;
    rig.pad.setStringOutput (PadControlId::playPosition, "0:01");
    rig.pad.setStringOutput (PadControlId::playPosition, "0:01");
    // The second, equal text is not posted.
    EXPECT_EQ (rig.count (PadControlId::playPosition), 1);
    rig.pad.setStringOutput (PadControlId::playPosition, "");
    rig.pad.setStringOutput (PadControlId::playPosition, "");
    // The empty text is posted both times although the second changes nothing: 1 + 2 = 3.
    EXPECT_EQ (rig.count (PadControlId::playPosition), 3);
    EXPECT_EQ (rig.pad.getStringOutput (PadControlId::playPosition), "");
}

TEST (PadControls, PadStateAndColourFollowMediaPlayAndTheChannelColour)
{
    OutputRig rig;
    // The flag forces a post: with false an unchanged state stays silent, with true both outputs
    // are posted regardless.
    rig.pad.refreshPadStateOutputs (false);
    EXPECT_EQ (rig.count (PadControlId::padState), 0) << "unchanged: nothing";
    rig.pad.refreshPadStateOutputs (true);
    EXPECT_EQ (rig.count (PadControlId::padState), 1);
    EXPECT_EQ (rig.count (PadControlId::padColorState), 1);
    EXPECT_EQ (rig.pad.getPadColorState(), 0);

    ASSERT_TRUE (rig.load());
    EXPECT_EQ (rig.pad.getPadState(), 1);
    EXPECT_EQ (rig.pad.getPadColorState(), 1) << "no mixer channel";
    rig.session.colours[0] = 3;
    // Channel colour 3 is shown as 5, two higher, as 0 was the empty pad and 1 the loaded pad
    // without a channel. getColorId() below gives the plain 3.
    EXPECT_EQ (rig.pad.getPadColorState(), 5);
    // Changing the session's colour posts nothing by itself here; the refresh sends it, and the
    // newest post is then the last entry.
    rig.pad.refreshColorOutputs();
    EXPECT_EQ ((int)rig.outputs.back().second, 5);
    EXPECT_EQ (rig.pad.getColorId(), 3);

    // A forced State on a stopped pad is shown (posted, with the PadState it gives); an unforced one keeps
    // the flag off. The pad's own State stays.
    rig.outputs.clear();
    rig.pad.updateStateOutput (true, false);
    EXPECT_EQ (rig.count (PadControlId::state), 0);
    rig.pad.updateStateOutput (true, true);
    ASSERT_EQ (rig.count (PadControlId::state), 1);
    ASSERT_EQ (rig.count (PadControlId::padState), 1);
    // The index relies on the clear above and on the order of posting: State first, then PadState.
    // The posted 2 is for display, as getPadState() still gives 1.
    EXPECT_EQ ((int)rig.outputs[1].second, 2);
    EXPECT_FALSE (rig.pad.getState());
    EXPECT_EQ (rig.pad.getPadState(), 1);
}

TEST (PadControls, AClickOnAPadLitByTheStartAnimationStartsIt)
{
    // The skin's pad button toggles State; the animation after the start lights every pad's State for a
    // while. The click must start the pad, not toggle the lit State off.
    control::ControlCenter centre;
    OutputRig rig;
    rig.pad.registerControls();
    ASSERT_TRUE (rig.load());

    rig.pad.updateStateOutput (true, true);
    const control::ControlAddress state (control::ControlAddress::controlTag, 6, 1, 0, 27);
    // The toggle has to work from the pad's own State, still off, and not from the lit output;
    // otherwise it would ask for a stop.
    ASSERT_TRUE (
        rig.pad.performCommand (control::ControlCommand (state, control::ControlAction::toggle), {}));

    ASSERT_EQ (rig.session.steps.size(), 1u) << "the click asked for no start";
    // The true is the request to start, for the pad at column 0, row 0.
    EXPECT_EQ (rig.session.steps[0], std::make_tuple (0, 0, true));
}

// Sends a burst of positions and expects a single seek, to the last of them, after the burst has
// ended.
TEST (PadControls, MediaProgressCommandsSeekOnceAHundredMillisecondsAfterTheLast)
{
    OutputRig rig;
    ASSERT_TRUE (rig.load());

    // Each seek the processor is asked for, with the time it was first seen.
    std::vector<std::pair<double, std::chrono::steady_clock::time_point>> seeks;
    double lastAsked = 0.0;
    // Sees a seek as a change of the requested position, so two seeks to the same place would look
    // like one. That is why the positions shift from round to round.
    const auto watch = [&]
    {
        const double asked = rig.processor.getLocalParameter (PadAudioProcessor::kSeekRequest);
        if (std::abs (asked - lastAsked) > 1e-6)
            seeks.push_back ({asked, std::chrono::steady_clock::now()});
        lastAsked = asked;
    };
    // The result of waitUntil is ignored: it serves to keep messages and timers running while the
    // parameter is sampled for the given span.
    const auto watchFor = [&] (std::chrono::milliseconds span)
    {
        const auto until = std::chrono::steady_clock::now() + span;
        waitUntil (
            [&]
            {
                watch();
                return std::chrono::steady_clock::now() >= until;
            });
    };

    // Six commands 25 ms apart span longer than the timer's 100 ms: only a timer that each command restarts
    // waits past the last one. The toolkit's timers may count a restarted timer from their last tick, one
    // gap before, so only a gap well short of 100 ms shows it; a round whose gaps a busy machine stretched
    // past 60 ms shows nothing and is made again, at other positions.
    constexpr int kCommands = 6;
    // Five gaps put the last command about 125 ms after the first, so a timer that was not
    // restarted would fire at 100 ms, before the sixth command.
    constexpr auto kGap = std::chrono::milliseconds (25);
    constexpr auto kLongestGap = std::chrono::milliseconds (60);
    for (int round = 0;; ++round)
    {
        ASSERT_LT (round, 10) << "the message thread never ran six commands with gaps under 60 ms";
        SCOPED_TRACE ("round " + std::to_string (round));
        // Takes the previous round's seek as the starting point, so it is not recorded again as a
        // new one.
        lastAsked = rig.processor.getLocalParameter (PadAudioProcessor::kSeekRequest);
        seeks.clear();

        std::vector<std::chrono::steady_clock::time_point> commands;
        double position = 0.0;
        bool stretched = false;
        for (int i = 0; i < kCommands; ++i)
        {
            // Round 0 runs from 0.10 to 0.60, round 1 from 0.11 to 0.61, so the final position
            // differs from the one the last round left behind.
            position = 0.1 * (i + 1) + 0.01 * round;
            rig.pad.setMediaProgress (position);
            commands.push_back (std::chrono::steady_clock::now());
            stretched = stretched || (i > 0 && commands[(size_t)i] - commands[(size_t)i - 1] > kLongestGap);
            watchFor (kGap);
        }
        ASSERT_TRUE (waitUntil (
            [&]
            {
                watch();
                return !seeks.empty();
            }))
            << "no seek after the last command";
        watchFor (std::chrono::milliseconds (150)); // a second seek would come meanwhile
        // Tested after the waits, so a discarded round has already had its seek before the next
        // one begins.
        if (stretched)
            continue;

        ASSERT_EQ (seeks.size(), 1u);
        EXPECT_NEAR (seeks[0].first, position, 1e-6);
        EXPECT_GT (seeks[0].second, commands.back());
        // Measured from the first command and not the last, because a restarted timer may fire a
        // little less than 100 ms after the last one.
        EXPECT_GE (seeks[0].second - commands.front(), std::chrono::milliseconds (100));
        break;
    }
}

TEST (PadControls, PlayPositionsReadAsMinutesAndHours)
{
    // Below an hour the minutes are not padded (75 = 60 + 15 gives 1:15); from 3600 the hours lead
    // and the minutes take two digits (3725 = 3600 + 120 + 5 gives 1:02:05).
    const std::pair<int, const char*> cases[]{
        {0, "0:00"}, {59, "0:59"}, {75, "1:15"}, {3600, "1:00:00"}, {3725, "1:02:05"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ (Pad::formatPlayPosition (seconds), text);
}

TEST (PadControls, ASettingFromAControllersThreadActsOnTheMessageThreadAndAPlayAtOnce)
{
    // A setting's setter reads and writes the pad's rows, which the message thread replaces at a load and a
    // pack switch: from a controller's thread the command is carried there, whole, so that an encoder's
    // steps each count. A press plays at once on the controller's thread.
    control::ControlCenter centre;
    OutputRig rig;
    rig.pad.registerControls();
    ASSERT_TRUE (rig.load());
    const auto at = [] (PadControlId id)
    { return control::ControlAddress (control::ControlAddress::controlTag, 6, 1, 0, toNumber (id)); };
    // Joins before returning, without running messages in between, so whatever the test sees next
    // was done on the controller's thread itself.
    const auto fromController = [&] (const control::ControlCommand& command)
    {
        bool accepted = false;
        std::thread controller ([&] { accepted = rig.pad.performCommand (command, {}); });
        controller.join();
        return accepted;
    };

    const control::ControlCommand step (at (PadControlId::transpose), control::ControlAction::increment);
    EXPECT_TRUE (fromController (step));
    EXPECT_TRUE (fromController (step));
    // Both commands were accepted but are still waiting. After the drain the value is 2; keeping
    // just the latest command would give 1.
    EXPECT_EQ (rig.pad.getTranspose(), 0);
    testing_support::drainMessages();
    EXPECT_EQ (rig.pad.getTranspose(), 2);

    EXPECT_TRUE (
        fromController (control::ControlCommand (at (PadControlId::state), control::ControlAction::toggle)));
    // Checked without draining first: the start must already have been asked for when the press
    // returned.
    ASSERT_EQ (rig.session.steps.size(), 1u);
    EXPECT_EQ (rig.session.steps[0], std::make_tuple (0, 0, true));
}

TEST (PadControls, AFloodOfSettingsFromAnotherThreadStaysBoundedAndEndsOnItsLastValue)
{
    // A thread that sends settings faster than the message thread applies them (a flooding device or
    // remote) must not grow the carried commands without end: the oldest go, the last value arrives.
    OutputRig rig;
    rig.pad.registerControls();
    ASSERT_TRUE (rig.load());
    const control::ControlAddress transpose (control::ControlAddress::controlTag, 6, 1, 0,
                                             toNumber (PadControlId::transpose));
    const auto setTo = [&transpose] (int semitones)
    {
        return control::ControlCommand (
            transpose, control::ControlAction (control::ControlAction::Types::setInteger,
                                               {control::ControlValue::integerTag, semitones}));
    };
    // The message thread is blocked in join() while these are sent, so nothing is applied
    // meanwhile and the whole flood meets the queue's limit.
    constexpr int sent = 200000;
    const int postsBefore = rig.count (PadControlId::transpose);
    std::thread controller (
        [&]
        {
            // Alternating 3 and -3 makes neighbouring commands differ, so applying them shows up
            // as posts. The closing 5 matches neither, so the final value can come from the last
            // command alone.
            for (int i = 0; i < sent; ++i)
                rig.pad.performCommand (setTo (i % 2 == 0 ? 3 : -3), {});
            rig.pad.performCommand (setTo (5), {});
        });
    controller.join();
    testing_support::drainMessages();
    EXPECT_EQ (rig.pad.getTranspose(), 5);
    const int applied = rig.count (PadControlId::transpose) - postsBefore;
    EXPECT_GT (applied, 0);
    // A loose ceiling of 20000 posts, not the queue's real size.
    EXPECT_LT (applied, sent / 10) << "every command was kept";
}

TEST (PadControls, AFloodOfSettingsFromAnotherThreadLetsTheMessageThreadGoOn)
{
    // While a thread floods a pad's settings without pause, the message thread still runs its other
    // messages: each of the pad's callbacks applies the commands queued when it began.
    OutputRig rig;
    rig.pad.registerControls();
    ASSERT_TRUE (rig.load());
    const auto transposeBy = [] (const control::ControlAction& action)
    {
        return control::ControlCommand (
            {control::ControlAddress::controlTag, 6, 1, 0, toNumber (PadControlId::transpose)}, action);
    };
    // Steps up and down take turns, so a long flood does not push the transpose steadily in one
    // direction.
    const control::ControlCommand steps[]{transposeBy (control::ControlAction::increment),
                                          transposeBy (control::ControlAction::decrement)};
    std::atomic<bool> heard{false}, gaveUp{false};
    std::thread controller (
        [&]
        {
            // The flood has its own deadline: if the message thread were stuck applying commands,
            // waitUntil could not return to stop it, and the test would hang.
            const auto until = std::chrono::steady_clock::now() +
                               testing_support::scaledDeadline (std::chrono::milliseconds (10000));
            for (int i = 0; !heard; ++i)
            {
                rig.pad.performCommand (steps[i % 2], {});
                if (std::chrono::steady_clock::now() > until)
                    gaveUp = true;
                if (gaveUp)
                    break;
            }
        });
    std::this_thread::sleep_for (std::chrono::milliseconds (20)); // the flood under way
    // Queued once the flood is running; it gets its turn only if the pad's callback returns
    // although new commands keep arriving.
    juce::MessageManager::callAsync ([&] { heard = true; });
    EXPECT_TRUE (testing_support::waitUntil ([&] { return heard.load(); }));
    // Releases the controller even when the wait above failed, so join() need not last until the
    // flood's deadline.
    heard = true;
    controller.join();
    EXPECT_FALSE (gaveUp) << "the message thread stayed in the pad's commands while the flood lasted";
    // Lets the commands still queued run while the rig exists.
    testing_support::drainMessages();
}

TEST (PadControls, PressesFromAControllersThreadReadTheSwitchesTheSessionPushes)
{
    // The session pushes the velocity and focus-on-play switches on the message thread when their settings
    // change; a controller's thread presses meanwhile (checked under ThreadSanitizer).
    OutputRig rig;
    rig.pad.registerControls();
    ASSERT_TRUE (rig.load());
    std::atomic<bool> done{false};
    std::thread controller (
        [&]
        {
            // Even steps press at 0.8 and odd ones release with 0.0. The last, 399, is odd, so the
            // pad must end up released.
            for (int i = 0; i < 400; ++i)
                rig.pad.setPlayAndVolume (i % 2 == 0 ? 0.8 : 0.0);
            done = true;
        });
    // Flips both switches for as long as the presses last, so that the two threads overlap
    // throughout.
    for (int i = 0; !done; ++i)
    {
        rig.pad.setVelocityEnabled (i % 2 == 0);
        rig.pad.setFocusOnPlay (i % 2 != 0);
    }
    controller.join();
    testing_support::drainMessages();
    EXPECT_FALSE (rig.pad.isPressed());
}

TEST (PadControls, UnusableValuesChangeNothing)
{
    OutputRig rig;
    // Without a track the key colour outputs are re-posted unchanged.
    for (const char* text : {"ff00", "zzzzzzzz", "ff00ff00"})
        rig.pad.setVideoKeyColor (text);
    EXPECT_EQ (rig.pad.getVideoKeyColor(), "");
    EXPECT_EQ (rig.count (PadControlId::videoKeyColorR), 3);

    // Sending to a drum pad that does not exist, or from a pad without media, does nothing.
    ASSERT_TRUE (rig.load());
    // The target packs two numbers into one integer, 3 in the high half and 2 in the low 16 bits:
    // 3 * 65536 + 2 = 196610.
    rig.pad.sendToDrumPad ((3 << 16) + 2);
    rig.pad.setRepeatFrequency (12);
    EXPECT_EQ (rig.count (PadControlId::repeatFrequency), 0);
    // load() emptied the list, so this covers the two calls above and not the colour posts before
    // them.
    EXPECT_TRUE (rig.outputs.empty());
}

} // namespace pad_controls_test
