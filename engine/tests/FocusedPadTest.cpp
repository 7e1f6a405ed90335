/*
 * Checks how a focused pad passes controls, list selections and recordings on to the grid pad it
 * targets, and what it feeds its timeline. FocusRig joins the parts: its constructor installs the
 * timeline hooks before make builds the focused pad, and the tests add their pads before make,
 * which links them behind the focused pad. Cells are added at 0-based positions, while a focus is
 * 1-based and packed as (column << 16) | row. A call to setFocus moves the target at once on the
 * calling thread, but timeline feeds and delivered states come later, so the tests pump messages
 * or wait for them.
 */
#include "engine/pads/FocusedPad.h"

#include "engine/pads/PadTimelineView.h"
#include "engine/tests/support/DeliveredStates.h"
#include "engine/tests/support/PadPackRows.h"
#include "engine/tests/support/PadPlayRig.h"
#include "foundation/tests/support/TestSupport.h"

#include "control/ControlAction.h"
#include "control/ControlCenter.h"
#include "control/ControlCommand.h"
#include "control/ControlInfo.h"
#include "control/Modifiers.h"
#include "library/SampleTrack.h"
#include "library/tests/support/LibraryTestSupport.h"
#include "program/AliasRegistry.h"
#include "datasources/DataSource.h"
#include "datasources/DataSourceRegistry.h"
#include "datasources/tests/support/RecordingListener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace focused_pad_test
{

using torvane_engine::PadControlId;

using testing_support::waitUntil;
using torvane_engine::FocusedPad;
using torvane_engine::Pad;
using torvane_engine::PadTimelineView;

/** The timeline as a recording: every call, and whether each came on the message thread. */
struct TimelineRecord : PadTimelineView
{
    // Appends under the lock because a call may come from another thread. A call also counts as
    // off the message thread when no message manager exists; asking without creating one keeps the
    // recording from bringing a manager into being.
    void note (const juce::String& call)
    {
        const std::lock_guard<std::mutex> locked (mutex);
        calls.add (call);
        auto* mm = juce::MessageManager::getInstanceWithoutCreating();
        offMessageThread += mm == nullptr || !mm->isThisTheMessageThread() ? 1 : 0;
    }

    // Matches by prefix, so "region" counts the region calls whatever start and length follow the
    // word.
    int count (const juce::String& prefix)
    {
        const std::lock_guard<std::mutex> locked (mutex);
        int n = 0;
        for (const auto& c : calls)
            n += c.startsWith (prefix) ? 1 : 0;
        return n;
    }

    // Searches from the newest call backwards and returns an empty string when no call has the
    // prefix.
    juce::String last (const juce::String& prefix)
    {
        const std::lock_guard<std::mutex> locked (mutex);
        // The index is lowered before it is tested, so the loop starts at the last entry and does
        // not run for an empty list.
        for (int i = calls.size(); --i >= 0;)
            if (calls[i].startsWith (prefix))
                return calls[i];
        return {};
    }

    // Records whether a pad was given as 1 or 0 and never touches the pad itself.
    void setPad (FocusedPad* pad) override { note ("pad " + juce::String (pad != nullptr ? 1 : 0)); }
    void setRegion (double start, double length) override
    {
        note ("region " + juce::String (start) + " " + juce::String (length));
    }
    // Keeps the file name without its folder, then the three flags as digits in the order video,
    // silent, sequence. A plain audio loop reads "source loop.wav 000"; an empty path leaves two
    // spaces, "source  000".
    void setSource (const juce::String& path, bool video, bool silent, bool sequence) override
    {
        note ("source " + juce::File (path).getFileName() + " " + juce::String ((int)video) +
              juce::String ((int)silent) + juce::String ((int)sequence));
    }
    void setReversed (bool reversed) override { note ("reversed " + juce::String ((int)reversed)); }
    // The decay stands for the whole envelope in the recording; changes to its other fields do not
    // show in the text.
    void setEnvelope (const torvane_engine::AdsrSettings& envelope) override
    {
        note ("envelope " + juce::String (envelope.decay));
    }
    void setEnvelopeEditingEnabled (bool enabled) override
    {
        note ("editing " + juce::String ((int)enabled));
    }
    void setSelectedProperty (int property) override { note ("property " + juce::String (property)); }
    void setEditLoopBpmMode (bool on) override { note ("editLoop " + juce::String ((int)on)); }
    void setPlayPosition (double position) override { note ("position " + juce::String (position)); }

    std::mutex mutex;
    juce::StringArray calls;
    // Stays 0 as long as the recorded calls come on the message thread.
    int offMessageThread = 0;
};

/** A control centre, a grid of real pads and the focused pad of a kind over them, with a recording
    timeline. */
struct FocusRig
{
    // The hooks are reached through one shared object and both lambdas capture this rig, so they
    // must not outlive it; the destructor clears them.
    FocusRig()
    {
        auto& hooks = PadTimelineView::Hooks::get();
        hooks.makeTimeline = [this] (FocusedPad&)
        {
            auto made = std::make_unique<TimelineRecord>();
            // Ownership leaves with the return value. The rig keeps a plain pointer to read the
            // recording, valid only as long as the timeline's owner keeps it.
            timeline = made.get();
            return std::unique_ptr<PadTimelineView> (std::move (made));
        };
        hooks.registerComponentType = [this] (PadTimelineView&, const juce::String& name)
        { componentTypes.add (name); };
        centre.addStateChangeListener (&delivered);
    }

    // The session and the centre hold plain pointers to the focused pad, so both let go before it
    // is destroyed. The hooks go after that, and the listener is removed while the centre and the
    // recording still exist.
    ~FocusRig()
    {
        rig.session.focusedPads = {};
        centre.setRootControllable (nullptr);
        focused.reset();
        PadTimelineView::Hooks::get() = {};
        centre.removeStateChangeListener (&delivered);
    }

    // Builds the focused pad of a kind, 0 for loops and 1 for drums, and enters it in the session
    // under that kind. The registry may be null, as in the tests that need no lists. Pads added
    // after this call are not in the chain.
    FocusedPad& make (int kind, maquillage::DataSourceRegistry* registry = nullptr)
    {
        focused = std::make_unique<FocusedPad> (rig.session, nullptr, kind, registry);
        rig.session.focusedPads[(size_t)kind] = focused.get();
        // The chain the device mapper would make: the focused pad, then the grid's pads.
        control::Controlled* last = focused.get();
        for (auto& cell : rig.cells)
        {
            last->setNextControllable (cell->pad.get());
            last = cell->pad.get();
        }
        // The centre is given the head of the chain; it gets to the grid's pads through the links
        // set in the loop above.
        centre.setRootControllable (focused.get());
        return *focused;
    }

    /** A loaded loop pad at the 0-based column and row with its controls registered. */
    pad_test::PlayRig::Cell& addLoop (int column, int row)
    {
        auto& cell = rig.add (column, Pad::loopGrid, row, 0, rig.loop);
        cell.pad->registerControls();
        return cell;
    }

    // Sends an action to the focused pad's family 5 through the centre. Device 1 is the loop kind
    // and device 2 the drum kind. The result is false when nothing in the chain handles the
    // command.
    bool perform (uint32_t device, uint32_t id, const control::ControlAction& action)
    {
        const control::ControlAddress address (control::ControlAddress::controlTag, 5, device, 0, id);
        return centre.performCommand (control::ControlCommand (address, action), control::Modifiers());
    }

    static control::ControlAction setInteger (int v)
    {
        return {control::ControlAction::Types::setInteger, {control::ControlValue::integerTag, v}};
    }

    control::ControlCenter centre;
    pad_test::DeliveredStates delivered;
    pad_test::PlayRig rig;
    TimelineRecord* timeline = nullptr;
    juce::StringArray componentTypes;
    // Built over the rig's session, so it is declared after the rig, and the destructor resets it
    // by hand between the other steps.
    std::unique_ptr<FocusedPad> focused;
};

TEST (FocusedPad, SitsAtFamilyFiveWithThePadTableAndSixControlsOfItsOwn)
{
    for (const int kind : {0, 1})
    {
        SCOPED_TRACE (kind);
        FocusRig fr;
        auto& focused = fr.make (kind);
        uint32_t family = 0, device = 0;
        juce::String owner;
        focused.getAddress (family, device, owner);
        EXPECT_EQ (family, 5u);
        EXPECT_EQ (device, (uint32_t)kind + 1);
        EXPECT_EQ (owner, "FocusedPad");

        // A plain pad of the same kind gives the base number of controls, so the test holds when
        // the pad table grows: the focused pad must have six more, ids 115 to 120.
        Pad plain (fr.rig.session, nullptr, kind == 0 ? 0 : 8, kind, 0);
        plain.addControls();
        EXPECT_EQ (focused.getNumControls(), plain.getNumControls() + 6);
        control::ControlInfo info;
        for (uint32_t id = 115; id <= 120; ++id)
        {
            ASSERT_TRUE (
                focused.getControlInfo ({control::ControlAddress::controlTag, 5, device, 0, id}, info));
            EXPECT_FALSE (info.hidden) << id;
        }
        EXPECT_EQ (fr.componentTypes,
                   juce::StringArray (kind == 0 ? "focusedloopPadTimeline" : "focuseddrumPadTimeline"));

        // The index in the alias is the device, which is kind + 1: for loops
        // "fam(FocusedPad)[0x1].Focus" must resolve to control 115.
        torvane_program::AliasRegistry aliases;
        aliases.registerControllable (focused);
        control::ControlAddress found;
        ASSERT_TRUE (aliases.findAddress ("fam(FocusedPad)[0x" + juce::String (kind + 1) + "].Focus", found));
        EXPECT_EQ (found.getControlId(), 115u);
    }
}

TEST (FocusedPad, FocusControlsPickTheShownPadAndWrapIntoThePack)
{
    FocusRig fr;
    // The variable names use the 1-based form: the cell at column 1, row 2 is c2r3, the pad a
    // focus of (2, 3) shows.
    auto& c2r3 = fr.addLoop (1, 2);
    auto& c8r3 = fr.addLoop (7, 2);
    auto& c1r3 = fr.addLoop (0, 2);
    auto& focused = fr.make (0);
    EXPECT_EQ (focused.getTarget(), nullptr) << "no pad at (1, 1): the focus stays without one";
    EXPECT_EQ (focused.getFocusValue(), (1 << 16) | 1);

    // Control 115 takes column and row in one integer: (2 << 16) | 3 is 131072 + 3 = 131075.
    ASSERT_TRUE (fr.perform (1, 115, FocusRig::setInteger ((2 << 16) | 3)));
    EXPECT_EQ (focused.getTarget(), c2r3.pad.get());
    EXPECT_TRUE (focused.isShowing (2, 3));
    ASSERT_TRUE (waitUntil ([&] { return !fr.delivered.at (5, 1, 115).empty(); }));
    EXPECT_EQ (fr.delivered.at (5, 1, 115).back().getInteger(), (2 << 16) | 3);

    // Control 117 sets the column and 116 the row, each wrapped by the pack's size. With 8
    // columns, 0 becomes 8 and 9 becomes 1; the row in focus stays at 3.
    fr.rig.session.columns = 8;
    ASSERT_TRUE (fr.perform (1, 117, FocusRig::setInteger (0)));
    EXPECT_EQ (focused.getTarget(), c8r3.pad.get()) << "column 0 wraps to the last column";
    ASSERT_TRUE (fr.perform (1, 117, FocusRig::setInteger (9)));
    EXPECT_EQ (focused.getTarget(), c1r3.pad.get()) << "column 9 wraps to the first";
    fr.rig.session.rows = 3;
    // With 3 rows the value -2 wraps to -2 + 3 = 1. There is no pad in that row, but the focus
    // still moves there.
    ASSERT_TRUE (fr.perform (1, 116, FocusRig::setInteger (-2)));
    EXPECT_EQ (focused.getFocusRow(), 1);
    ASSERT_TRUE (fr.perform (1, 116, FocusRig::setInteger (3)));
    // A size of 0 leaves nothing to wrap by, so the row set just before must survive the next
    // command.
    fr.rig.session.rows = 0;
    fr.perform (1, 116, FocusRig::setInteger (1));
    EXPECT_EQ (focused.getFocusRow(), 3) << "without a pack the wrapped controls do nothing";

    // Bad positions: negative columns and rows of 0 or less are ignored; outside the grid is kept.
    focused.setFocus (-1, 2);
    focused.setFocus (2, 0);
    focused.setFocus (2, -4);
    EXPECT_EQ (focused.getTarget(), c1r3.pad.get());
    // Column 12 lies outside the grid but is stored, which drops the target. isShowing is then
    // false even for the stored position, because it takes a pad to show.
    focused.setFocus (12, 3);
    EXPECT_EQ (focused.getFocusColumn(), 12);
    EXPECT_EQ (focused.getTarget(), nullptr);
    EXPECT_FALSE (focused.isShowing (12, 3));
    const control::ControlAction press (control::ControlAction::Types::setLogic,
                                        {control::ControlValue::logicTag, true});
    EXPECT_FALSE (fr.perform (1, toNumber (PadControlId::play), press)) << "no pad in focus handles nothing";
}

TEST (FocusedPad, PlaySentToItPlaysThePadInFocusAndShowsAtBothAddresses)
{
    FocusRig fr;
    auto& cell = fr.addLoop (2, 1);
    auto& focused = fr.make (0);
    focused.setFocus (3, 2);
    ASSERT_EQ (focused.getTarget(), cell.pad.get());
    // Earlier deliveries are dropped so that a play value found later must come from the press
    // below.
    fr.delivered.clear();

    const control::ControlAction press (control::ControlAction::Types::setLogic,
                                        {control::ControlValue::logicTag, true});
    ASSERT_TRUE (fr.perform (1, toNumber (PadControlId::play), press));
    fr.rig.render (4);
    EXPECT_TRUE (cell.pad->isPlaying());
    // Looks for any true value at the address instead of the latest one, so a false delivered
    // afterwards cannot hide that the pad played.
    const auto playedAt = [&] (uint32_t family, uint32_t device)
    {
        for (const auto& v : fr.delivered.at (family, device, toNumber (PadControlId::play)))
            if (v.isLogic() && v.getLogic())
                return true;
        return false;
    };
    // The cell at column 2, row 1 posts at family 6 + 2 = 8 and device 1 + 1 = 2; the loop focused
    // pad shows the same state at (5, 1).
    EXPECT_TRUE (waitUntil ([&] { return playedAt (8, 2) && playedAt (5, 1); }));

    control::ControlValue value;
    ASSERT_TRUE (focused.getValue (
        {control::ControlAddress::controlTag, 5, 1, 0, toNumber (PadControlId::play)}, value));
    EXPECT_TRUE (value.getLogic());
}

TEST (FocusedPad, SelectAdsrChoosesTheEnvelopeControlThatActiveAdsrPropertyDrives)
{
    // The properties run from 0 to 5. The expected values are those of a single wrap by 6, with 0
    // for what is still out of range: 7 - 6 = 1 and -1 + 6 = 5, but -7 + 6 = -1 gives 0, and so
    // does 12 - 6 = 6.
    const std::pair<int, int> cases[]{{3, 3}, {-1, 5}, {7, 1}, {-6, 0}, {-7, 0}, {12, 0}, {5, 5}};
    for (const auto& [given, selected] : cases)
    {
        FocusRig fr;
        fr.addLoop (0, 0);
        auto& focused = fr.make (0);
        // Starts from 2, which no case expects, so a call that was ignored would make the check
        // fail.
        focused.selectAdsrProperty (2);
        focused.selectAdsrProperty (given);
        EXPECT_EQ (focused.getSelectedAdsrProperty(), selected) << given;
    }

    FocusRig fr;
    auto& cell = fr.addLoop (0, 0);
    auto& focused = fr.make (0);
    // Control 118 picks the property and 119 writes to whichever is picked, so the order matters:
    // with 3 chosen first, the 0.8 lands on the pad's decay.
    ASSERT_TRUE (fr.perform (1, 118, FocusRig::setInteger (3)));
    const double before = cell.pad->getDecayControl();
    ASSERT_TRUE (fr.perform (
        1, 119, {control::ControlAction::Types::setNormal, {control::ControlValue::normalTag, 0.8}}));
    EXPECT_NE (cell.pad->getDecayControl(), before) << "the target's DecayControl (60) moved";
    EXPECT_NEAR (focused.getActiveAdsrPropertyValue(), cell.pad->getDecayControl(), 1e-6);
    EXPECT_TRUE (waitUntil ([&] { return !fr.delivered.at (6, 1, 60).empty(); }))
        << "the change shows on the pad in focus too";
    // The timeline hears of the chosen property through a message, so the queue is emptied before
    // its recording is read.
    testing_support::drainMessages();
    EXPECT_EQ (fr.timeline->last ("property"), "property 3");
}

TEST (FocusedPad, WhileThePadInFocusWaitsToRecordAnotherPadIsRefused)
{
    FocusRig fr;
    auto& recording = fr.addLoop (0, 0);
    auto& other = fr.addLoop (1, 0);
    auto& focused = fr.make (0);
    ASSERT_EQ (focused.getTarget(), recording.pad.get());
    // With this quantize value and the clock running, the record press below arms the pad and
    // leaves it waiting, which is the state under test.
    recording.pad->setQuantizeValue (-1.0);
    fr.rig.runClock();
    fr.rig.render (10);

    recording.pad->setRecordControl (true);
    ASSERT_TRUE (recording.pad->isRecordWait());
    EXPECT_TRUE (focused.isFocusLocked()) << "a recording locks the focus";
    focused.setFocus (2, 1);
    EXPECT_EQ (focused.getTarget(), recording.pad.get());
    EXPECT_TRUE (other.posted (PadControlId::focusChangeDenied).empty()) << "a locked focus refuses silently";

    // Lifting the lock by hand leaves the waiting recording as a second bar. This one is not
    // silent: the pad that was refused posts focusChangeDenied once.
    focused.setFocusLocked (false);
    focused.setFocus (2, 1);
    EXPECT_EQ (focused.getTarget(), recording.pad.get());
    EXPECT_EQ (other.posted (PadControlId::focusChangeDenied).size(), 1u);
    focused.setFocus (1, 1);
    EXPECT_EQ (other.posted (PadControlId::focusChangeDenied).size(), 1u) << "the same focus is not a change";

    recording.pad->setRecordControl (true); // a second press cancels the armed recording
    ASSERT_FALSE (recording.pad->isRecordWait());
    // The same call was refused while the recording waited, so its success now shows that the wait
    // itself held the focus.
    focused.setFocus (2, 1);
    EXPECT_EQ (focused.getTarget(), other.pad.get());
}

TEST (FocusedPad, PadsStartedWithin200MsFocusOnlyTheLastOne200MsLater)
{
    FocusRig fr;
    auto& first = fr.addLoop (1, 0);
    // The later pad is at 0-based column 2, row 3, so its focus would be (3, 4); until the delay
    // is over the value must stay at the initial (1, 1).
    auto& second = fr.addLoop (2, 3);
    auto& focused = fr.make (0);
    // Taken before either pad starts, so the time measured cannot be shorter than the real delay.
    const auto start = std::chrono::steady_clock::now();
    first.pad->setPlay (true);
    second.pad->setPlay (true);
    EXPECT_EQ (focused.getFocusValue(), (1 << 16) | 1) << "the focus waits";
    ASSERT_TRUE (waitUntil ([&] { return focused.getTarget() == second.pad.get(); }));
    // The limit is 190 ms and not 200 ms, which leaves 10 ms for timer and clock differences.
    EXPECT_GE (std::chrono::steady_clock::now() - start, std::chrono::milliseconds (190));
    // Pumps messages for longer than the 200 ms delay, so a late focus change for the first pad
    // would have arrived before the last check.
    testing_support::drainMessages (std::chrono::milliseconds (250));
    EXPECT_EQ (focused.getTarget(), second.pad.get()) << "the first pad never got the focus";
}

TEST (FocusedPad, FocusFromAnotherThreadFeedsTheTimelineOnceOnTheMessageThread)
{
    FocusRig fr;
    auto& a = fr.addLoop (0, 1);
    fr.addLoop (0, 2);
    auto& focused = fr.make (0);
    // Feeds left over from building the focused pad are delivered first, so they fall into
    // regionsBefore and not into the count under test.
    testing_support::drainMessages();
    const int regionsBefore = fr.timeline->count ("region");

    std::thread midi (
        [&]
        {
            // Even passes focus row 2 and odd passes row 3. The loop ends on row 3, so the extra
            // call after it is a real change back to pad a.
            for (int i = 0; i < 20; ++i)
                focused.setFocus (1, 2 + i % 2);
            focused.setFocus (1, 2);
        });
    // This thread waits in join and delivers no messages until all 21 focus calls are made, which
    // is why they must merge into a single feed.
    midi.join();
    EXPECT_EQ (focused.getTarget(), a.pad.get()) << "the focus itself moved on the calling thread";
    ASSERT_TRUE (waitUntil ([&] { return fr.timeline->count ("region") > regionsBefore; }));
    testing_support::drainMessages();
    EXPECT_EQ (fr.timeline->count ("region"), regionsBefore + 1) << "one coalesced feed";
    EXPECT_EQ (fr.timeline->offMessageThread, 0);
    EXPECT_EQ (fr.timeline->last ("source"), "source loop.wav 000");
    // Pad a came into focus eleven times, ten in the loop and once after it, and lost it ten
    // times, yet one listener remains.
    EXPECT_EQ (a.pad->getNumListeners(), 1) << "the focused pad follows the shown pad's progress";

    const int feeds = fr.timeline->count ("region");
    // The positions are 1-based: (1, 2) is pad a, which is shown, and (1, 3) is the pad below it.
    fr.rig.session.notifyPadChanged (a.pad.get(), 1, 2);
    fr.rig.session.notifyPadChanged (a.pad.get(), 1, 3); // not the pad in focus
    testing_support::drainMessages();
    EXPECT_EQ (fr.timeline->count ("region"), feeds + 1)
        << "a change of the shown pad feeds the timeline again";
    EXPECT_EQ (focused.getTarget(), a.pad.get());

    // Unloading the shown pad (the editor's unload button) leaves the timeline nothing to show: it no
    // longer draws the media that went.
    a.pad->unload (false);
    testing_support::drainMessages();
    EXPECT_EQ (fr.timeline->last ("source"), "source  000") << "the timeline follows the shown pad's unload";
    // The load does not have to be finished when the call returns, so the source text is waited
    // for.
    a.pad->loadMedia (fr.rig.loop.getFullPathName());
    EXPECT_TRUE (waitUntil ([&] { return fr.timeline->last ("source") == "source loop.wav 000"; }));

    // Sets the pad's mode to off first, so that a later true must come from the call on the
    // focused pad.
    a.pad->setEditLoopMode (false);
    std::thread osc ([&] { focused.setEditLoopBpmMode (true); });
    osc.join();
    EXPECT_TRUE (focused.isEditLoopBpmMode());
    EXPECT_FALSE (a.pad->isEditLoopMode()) << "the pad's switch (a new reader) waits for the message thread";
    EXPECT_TRUE (waitUntil ([&] { return a.pad->isEditLoopMode(); }));
    // This call comes from the test's own thread, so pad a's mode is checked at once, without
    // pumping messages as the other thread's call needed.
    focused.setFocus (1, 3);
    EXPECT_FALSE (focused.isEditLoopBpmMode()) << "a new pad in focus leaves edit-loop mode";
    EXPECT_FALSE (a.pad->isEditLoopMode());
    testing_support::drainMessages();
    EXPECT_EQ (a.pad->getNumListeners(), 0);
    EXPECT_EQ (fr.timeline->last ("editLoop"), "editLoop 0");

    // Detaching drops the target and leaves a packed value of 0. setFocus cannot produce that
    // value, since it ignores rows of 0 or less.
    focused.detach();
    EXPECT_EQ (focused.getTarget(), nullptr);
    EXPECT_EQ (focused.getFocusValue(), 0);
}

/** A library in a temporary folder through the collection singleton. */
struct LibraryRig
{
    // The folder member is built before this body runs, so the temporary library is in place when
    // the database opens. The pack and its grids go in last because they need the open database.
    LibraryRig()
    {
        samples::Collection::getInstance()->openDatabase();
        db = samples::Collection::getInstance()->getDatabase();
        pad_test::insertPackWithGrids (*db);
    }

    // Runs before the folder member is destroyed, so the collection is gone before its temporary
    // folder.
    ~LibraryRig() { samples::Collection::deleteInstance(); }

    library_testing::LibraryFolder folder;
    // Belongs to the collection and is not deleted here; it must not be used once the collection
    // instance is gone.
    samples::Database* db = nullptr;
};

TEST (FocusedPad, TheDrumListsFollowTheFocusAndSetThePadInFocus)
{
    // Declared before the rig so that it is destroyed after the pads that use its rows.
    LibraryRig library;
    auto* collection = samples::Collection::getInstance();
    const auto keyD = collection->getKeyId ("D");
    collection->getKeyId ("E");
    // A row is inserted only if its id is missing, so rows that the library already holds do not
    // clash.
    for (const auto& [table, id] :
         {std::pair{"sampleInstrument", 2}, {"sampleInstrument", 3}, {"sampleType", 1}, {"sampleType", 3}})
        if (library.db->getItem (table, id) == nullptr)
            library_testing::insertRow (*library.db, table, {{"id", id}, {"name", juce::String (id)}});
    FocusRig fr;
    const auto file = fr.rig.folder.file ("hit.wav");
    pad_test::writePadWav (file, 4410, pad_test::padSine());
    // The row's instrument 2, type 3 and key D are what the three drum lists must show once the
    // pad is in focus.
    const auto track = library_testing::insertRow (*library.db, "sampleTracks",
                                                   {{"name", "hit"},
                                                    {"filePath", file.getFullPathName()},
                                                    {"duration", 0.1},
                                                    {"mediaTypeId", 1},
                                                    {"instrumentId", 2},
                                                    {"typeId", 3},
                                                    {"keyId", keyD}});
    fr.rig.session.drumGridId = pad_test::kPackDrumGridId;
    // Added without a file: the media comes from the track row through the media id, and the test
    // waits until it is loaded.
    auto& drum = fr.rig.add (1, Pad::drumGrid, 0, 1, {});
    drum.pad->setMediaId ("sampleTracks:" + juce::String (track));
    ASSERT_TRUE (waitUntil ([&] { return drum.processor->getMediaSource() != nullptr; }));

    maquillage::DataSourceRegistry registry;
    // Registers a list with the given entries and returns a plain pointer to it, so the test can
    // select entries after the registry has taken the source.
    const auto list = [&registry] (const juce::String& name, juce::StringArray items)
    {
        auto* source = new maquillage::DataSource (name, 0, 0);
        for (const auto& item : items)
            source->addItem (skin_data_testing::entryOf (item), false);
        registry.registerDataSource (source, true);
        return source;
    };
    // The end of each name, "drum" or "loop", ties the list to a kind. The loop key list is there
    // to show that a drum focus leaves it alone.
    auto* instruments = list ("data://focusedSampleInstrumentsdrum", {"none", "bass", "drums", "keys"});
    auto* types = list ("data://focusedSampleTypesdrum", {"loop", "one-shot", "hit"});
    auto* loopKeys = list ("data://focusedSampleKeysloop", {"C", "D"});
    auto* keys = list ("data://focusedSampleKeysdrum", {"C", "D", "E"});
    // No video category list: a missing list is skipped.

    auto& focused = fr.make (1, &registry);
    focused.setFocus (2, 1);
    ASSERT_EQ (focused.getTarget(), drum.pad.get());
    testing_support::drainMessages();
    // The entries map differently: instrument id 2 is entry 2, because "none" takes entry 0; type
    // id 3 is entry 3 - 1 = 2; key D is found at entry 1.
    EXPECT_EQ (instruments->getFirstSelected(), 2);
    EXPECT_EQ (types->getFirstSelected(), 2) << "sample type ids count from 1";
    EXPECT_EQ (keys->getFirstSelected(), 1);
    EXPECT_EQ (loopKeys->getFirstSelected(), -1) << "the drum focused pad uses the drum lists";

    // The way back uses the same mapping: entry 3 stores instrument 3, type entry 0 stores id 0 +
    // 1 = 1, and key entry 2 stores "E". Each selection is delivered before the pad is read.
    instruments->select (3, true, true);
    ASSERT_TRUE (skin_data_testing::deliverPosted());
    EXPECT_EQ (drum.pad->getMediaInstrumentId(), 3);
    types->select (0, true, true);
    ASSERT_TRUE (skin_data_testing::deliverPosted());
    EXPECT_EQ (drum.pad->getMediaSampleTypeId(), 1);
    keys->select (2, true, true);
    ASSERT_TRUE (skin_data_testing::deliverPosted());
    EXPECT_EQ (drum.pad->getMediaKey(), "E");
    EXPECT_EQ (drum.pad->getTrackRow()->getInstrumentId(), 3) << "stored in the pad's track row";
}

TEST (FocusedPad, ARecordedTrackIsInsertedLoadedAndTheRecordingEndsWhateverHappens)
{
    {
        // No library: the row cannot be inserted, yet the pad in focus stops recording.
        FocusRig fr;
        auto& cell = fr.addLoop (0, 0);
        auto& focused = fr.make (0);
        cell.pad->setRecordDrumPadsControl (true);
        ASSERT_TRUE (cell.pad->isRecordWait());
        // The result -1 means that no row was inserted. The checks that follow show that the wait,
        // the drum pad recording, the focus lock and the bar on playing by the user have all ended
        // even so.
        EXPECT_EQ (focused.insertRecordedTrack(), -1);
        EXPECT_FALSE (cell.pad->isRecordWait());
        EXPECT_FALSE (cell.pad->isRecordDrumPadsOn());
        EXPECT_FALSE (focused.isFocusLocked());
        EXPECT_TRUE (fr.rig.session.canPlayFromUser());
    }

    LibraryRig library;
    FocusRig fr;
    fr.rig.session.loopGridId = pad_test::kPackLoopGridId;
    auto& cell = fr.rig.add (0, Pad::loopGrid, 0, 0, {});
    auto& focused = fr.make (0);
    EXPECT_EQ (torvane_engine::FocusedPad (fr.rig.session, nullptr, 0).insertRecordedTrack(), -1)
        << "a focused pad without a target inserts nothing";
    // The temporary above was of kind 0 as well, so the session's entry is set again to the
    // focused pad that the rest of the test uses.
    fr.rig.session.focusedPads[0] = &focused;
    fr.rig.session.context.clock.setTempo (false, 120.0);
    cell.pad->setRecordControl (true);
    ASSERT_NE (fr.rig.session.recordingStream, nullptr);
    // Closes the stream that the record press opened, so the test can write its own audio to the
    // file meant for the recording.
    fr.rig.session.recordingStream.reset();
    // The path is read from the values pending for the new track, so the audio is written just
    // where the insert expects to find it.
    const auto path = cell.pad->getPendingTrackValues()["filePath"].toString();
    ASSERT_TRUE (pad_test::writePadWav (juce::File (path), 88200, pad_test::padSine()));

    const auto id = focused.insertRecordedTrack();
    ASSERT_GT (id, 0);
    EXPECT_FALSE (cell.pad->isRecordOn());
    EXPECT_FALSE (cell.pad->isRecordWait());
    ASSERT_NE (cell.pad->getTrackRow(), nullptr);
    // The pad must hold the very row that was inserted, not merely some row.
    EXPECT_EQ (cell.pad->getTrackRow()->getId(), id);
    // The row is set when the call returns, but the media source may follow later, so it is waited
    // for.
    EXPECT_TRUE (waitUntil ([&] { return cell.processor->getMediaSource() != nullptr; }));
}

} // namespace focused_pad_test
