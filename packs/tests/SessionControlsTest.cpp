/*
 * Drives a session through its setters, its control addresses and its audio blocks, and checks
 * what it stores, posts, starts and stops. Apart from the test of the static exclusive rule, every
 * test builds its own SessionWorld, and what the session must find at construction (settings, the
 * collection factory) is registered before build(). Posted values are collected per control id,
 * and take() also empties that id, so each check sees just what was posted since the last take.
 * Calls made from another thread are followed by a wait, because their effect arrives once the
 * main thread runs its messages. Hooks and factories set through a class name are not tied to one
 * session, so tests that leave local variables inside them have to mind their lifetime.
 */
#include "engine/session/Session.h"

#include "engine/session/StoreWindowHook.h"

#include "engine/graph/Autopilot.h"
#include "engine/graph/SessionAudioProcessor.h"
#include "engine/import/CollectionInterface.h"
#include "engine/import/ImportRequest.h"
#include "engine/pads/FocusedPad.h"
#include "engine/pads/Pad.h"
#include "engine/tests/support/PadTestRig.h"
#include "engine/tests/support/SessionPostsRecorder.h"
#include "packs/tests/support/SessionTestRig.h"

#include "control/ControlInfo.h"
#include "control/ControlState.h"
#include "control/ControllableHost.h"
#include "control/NormalValueControl.h"
#include "control/Modifiers.h"
#include "foundation/tests/support/TestSupport.h"
#include "library/SamplePack.h"
#include "program/ProgramAccessors.h"
#include "settings/DummyTracker.h"
#include "settings/PropertyValue.h"
#include "settings/SettingsProvider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <mutex>
#include <thread>

namespace session_controls_test
{

using torvane_engine::PadControlId;

using control::ControlValue;
using session_test::SessionWorld;
using Ids = torvane_engine::Session::Ids;

using session_test::SessionPosts;

/** The setting the react flag writes. */
struct ReactSetting : settings::SettingsProvider
{
    int getNumSettings() const override { return 1; }
    void getSettingIds (juce::Array<int>& ids) const override
    {
        ids.add (torvane_engine::Session::kReactToAudioInputSettingId);
    }
    // The index is ignored because getNumSettings() reports a single setting. The default of false
    // matters to the flag test: its first write of false must count as no change.
    void declareSetting (int, settings::Setting& setting) const override
    {
        setting.declare ("Generators React to Audio Input Features", settings::PropertyValue (false));
    }
};

/** Message boxes, recorded instead of shown. */
struct RecordedBoxes
{
    RecordedBoxes()
    {
        // The hook captures this and is set on the class, not on one session. The destructor has
        // to clear it, and since its body runs before the members are destroyed, the hook is gone
        // before the lists it writes to.
        torvane_engine::Session::setMessageBoxHook (
            [this] (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text)
            {
                icons.push_back (icon);
                titles.add (title);
                texts.add (text);
            });
    }
    ~RecordedBoxes() { torvane_engine::Session::setMessageBoxHook ({}); }

    // The three lists grow together, so index i in each of them describes the same box.
    std::vector<juce::MessageBoxIconType> icons;
    juce::StringArray titles, texts;
};

/** A store window that only counts how it is shown. */
struct CountedStoreWindow : torvane_engine::StoreWindowHook::Window
{
    explicit CountedStoreWindow (int& shownCount) : shown (shownCount) {}
    void showInFront() override { ++shown; }
    void setPage (int) override {}
    // Refers to the test's own counter, because the window is handed away as a unique_ptr and
    // can't be asked afterwards. The counter has to live for as long as the window may be shown.
    int& shown;
};

/** A pack row of the open library, quantize and drum quantize given, made current. */
samples::SamplePack& makePackCurrent (torvane_engine::Session& session, double quantize, double drumQuantize,
                                      double bpm = 0.0)
{
    // Inserts the row into the database first and reads it back by its id, so the pack has a real
    // id for tests that compare it. Ownership goes to the session; use the returned reference only
    // while this pack stays the current one.
    auto& db = *samples::Collection::getInstance()->getDatabase();
    const auto id = library_testing::insertRow (
        db, "samplePacks",
        {{"name", "pack"}, {"quantize", quantize}, {"drumQuantize", drumQuantize}, {"bpm", bpm}});
    session.setCurrentPack (std::make_unique<samples::SamplePack> (db.getSamplePackItem (id)));
    return *session.getCurrentPack();
}

/** Loads the media onto the pad and waits until its processor holds it; false when it never does. */
bool loadOnto (torvane_engine::Pad& pad, const juce::File& media)
{
    pad.loadMedia (media.getFullPathName());
    // The load may still be under way when loadMedia() returns, so the state is polled. The
    // processor is tested first because the media source is read through it. Callers assert on the
    // result, as a pad without media would make their later checks meaningless.
    return testing_support::waitUntil (
        [&pad] {
            return pad.getAudioProcessor() != nullptr && pad.getAudioProcessor()->getMediaSource() != nullptr;
        });
}

// A missing value comes back as NaN, which compares unequal to every number. A check such as
// EXPECT_EQ (realOf (posts.take (id)), 4.0) therefore fails cleanly when nothing was posted,
// instead of reading past the end or passing on a default zero.
double realOf (const std::vector<ControlValue>& values, std::size_t i = 0)
{
    return i < values.size() ? values[i].getReal() : std::numeric_limits<double>::quiet_NaN();
}

} // namespace session_controls_test

using namespace session_controls_test;

TEST (SessionControls, TheTableOfControlsAndTheShiftModifier)
{
    for (const bool plugin : {false, true})
    {
        SCOPED_TRACE (plugin ? "plug-in" : "standalone");
        SessionWorld world (plugin ? juce::StringArray{"AudioPluginSpec"} : juce::StringArray{});
        auto& session = world.build();

        struct Row
        {
            uint32_t id;
            const char* name;
            const char* label;
        };
        // The position in this table is the index given to getControlInfo(), so the order is part
        // of what is checked. It is not the order of the ids: 3 comes before 2, 6 before 5, and 30
        // before 29 further down. The two artwork paths are expected to have an empty label.
        std::vector<Row> rows = {
            {3, "SamplePackId", "Sample Pack Id"},
            {2, "SamplePackInappId", "Sample Pack InappId"},
            {4, "SamplePackName", "Sample Pack Name"},
            {6, "SamplePackArtworkThumbPath", ""},
            {5, "SamplePackArtworkPath", ""},
            {7, "SamplePackResetBPM", "SamplePack Reset BPM"},
            {8, "NewSamplePack", "New Sample Pack"},
            {9, "ShowPackDetails", "Show Pack Details"},
            {10, "ColumnCount", "Column Count"},
            {11, "RowCount", "Row Count"},
            {12, "GridSize", "Grid Size"},
            {13, "MasterVolume", "Master Volume"},
            {14, "MasterMute", "Master Mute"},
            {15, "QuantizeValue", "Quantize Value"},
            {16, "QuantizeIndex", "Quantize Index"},
            {17, "DrumQuantizeValue", "Drum Quantize Value"},
            {19, "InputVuMeter", "Input VuMeter"},
            {20, "MasterVuMeterLeft", "Master VuMeter Left"},
            {21, "MasterVuMeterRight", "Master VuMeter Right"},
            {22, "ExclusiveMode", "Exclusive Columns Mode"},
            {23, "ShowPrefs", "Show Preference Window"},
            {24, "ShowStore", "Show Store"},
        };
        // The two builds differ in this one row, at the same index. Either way the table has 22 +
        // 1 + 7 = 30 rows.
        if (plugin)
            rows.push_back ({25, "PluginHostSync", "Plugin/Host Clock Sync"});
        else
            rows.push_back ({26, "AbletonLink", "Ableton Link"});
        for (const Row row :
             std::initializer_list<Row>{{27, "StartStopAutopilot", "Start/Stop Autopilot"},
                                        {28, "NumAbletonLinkPeer", "Number of Ableton Link Peers"},
                                        {30, "AllStop", "Stop All Pads (unquantized)"},
                                        {29, "AllStop", "Stop All Pads (quantized)"},
                                        {31, "Metronome", "Start/Stop Metronome"},
                                        {32, "GridViewIndex", "Grid View Index"},
                                        {33, "ReactToAudioInput", "React to Audio Input Features"}})
            rows.push_back (row);

        // This has to stop the test on a mismatch, since the loop below uses the table's size as
        // the range of valid control indices.
        ASSERT_EQ (session.getNumControls(), (int)rows.size());
        for (int i = 0; i < (int)rows.size(); ++i)
        {
            control::ControlInfo info;
            ASSERT_TRUE (session.getControlInfo (i, info));
            EXPECT_EQ (info.address.getControlId(), rows[(size_t)i].id) << rows[(size_t)i].name;
            EXPECT_EQ (info.address.getFamily(), 1u);
            EXPECT_EQ (info.address.getDevice(), 1u);
            EXPECT_EQ (info.name, rows[(size_t)i].name);
            EXPECT_EQ (info.label, rows[(size_t)i].label);
        }

        control::ControlInfo shift;
        // The modifier is not in the session's indexed table, so it is looked up in the control
        // centre by its address. The space at the end of the label is part of the expected text.
        ASSERT_TRUE (world.centre.getControlInfo (
            control::ControlAddress (control::ControlAddress::modifierTag,
                                     torvane_engine::Session::kShiftLogicModifier),
            shift));
        EXPECT_EQ (shift.name, "ShiftLogic");
        EXPECT_EQ (shift.label, "Shift Logic ");
    }
}

TEST (SessionControls, QuantizeWritesFollowTheirRulesAndAlwaysPostTheResult)
{
    SessionWorld world ({});
    auto& session = world.build();
    SessionPosts posts;

    // Without a pack nothing changes and the defaults are posted.
    session.setQuantizeValue (1.0);
    EXPECT_EQ (realOf (posts.take (Ids::quantizeValue)), 4.0);
    session.setDrumQuantizeValue (1.0);
    EXPECT_EQ (realOf (posts.take (Ids::drumQuantizeValue)), 0.125);

    auto& pack = makePackCurrent (session, 2.0, 0.5);
    struct Case
    {
        const char* name;
        // Here kept is the pack's quantize after the write and posted is the number sent out. A
        // negative posted is a marker for "no post at all", used by the NaN row.
        double written, kept, posted;
    };
    // The rows share one pack and run in order. The first three expect the 2.0 the pack was
    // created with, so they must stay ahead of the accepted writes. A finite number out of range
    // is refused but still answered: after writing 64 the post says 2, which tells the writer what
    // is really in force.
    const Case cases[] = {
        {"too small", 0.1, 2.0, 2.0},
        {"too large", 64.0, 2.0, 2.0},
        {"not a number", std::nan (""), 2.0, -1.0},
        {"no quantization", 0.0, 0.0, 0.0},
        {"one beat", 1.0, 1.0, 1.0},
        {"the largest", 32.0, 32.0, 32.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        session.setQuantizeValue (c.written);
        EXPECT_EQ (pack.getQuantize(), c.kept);
        const auto posted = posts.take (Ids::quantizeValue);
        if (c.posted < 0.0)
            EXPECT_TRUE (posted.empty());
        else
            EXPECT_EQ (realOf (posted), c.posted);
    }

    // The index: 12 acts as 8, -3 as 0, two beats read as 0 and writing 0 keeps them.
    session.setQuantizeIndex (12);
    // Index 8 stands for 32 beats, index 4 for one beat and index 0 for no quantization.
    EXPECT_EQ (pack.getQuantize(), 32.0);
    session.setQuantizeIndex (4);
    EXPECT_EQ (pack.getQuantize(), 1.0);
    EXPECT_EQ (session.getQuantizeIndex(), 4);
    session.setQuantizeIndex (-3);
    EXPECT_EQ (pack.getQuantize(), 0.0);
    session.setQuantizeValue (2.0);
    EXPECT_EQ (session.getQuantizeIndex(), 0);
    // Drops the posts of the writes since the loop of cases, so the emptiness check after the next
    // write speaks of that write alone.
    posts.take (Ids::quantizeValue);
    session.setQuantizeIndex (0);
    EXPECT_EQ (pack.getQuantize(), 2.0);
    EXPECT_TRUE (posts.take (Ids::quantizeValue).empty());
    // This id has not been taken before in this test, so the check reaches back over all the index
    // writes above: none of them posted under quantizeIndex.
    EXPECT_TRUE (posts.take (Ids::quantizeIndex).empty());

    session.setDrumQuantizeValue (0.25);
    EXPECT_EQ (pack.getDrumQuantize(), 0.25);
    EXPECT_EQ (realOf (posts.take (Ids::drumQuantizeValue)), 0.25);
    // Infinity is treated like NaN, not like a number that is too large: the stored 0.25 stays and
    // nothing is posted.
    session.setDrumQuantizeValue (std::numeric_limits<double>::infinity());
    EXPECT_EQ (pack.getDrumQuantize(), 0.25);
    EXPECT_TRUE (posts.take (Ids::drumQuantizeValue).empty());
}

// The meters stop their timer at silence, so an idle program is not woken for zeros; sound still moves
// them at once, and they rest again once it has faded out.
TEST (SessionControls, TheMetersRestAtSilenceAndMoveAgainWhenSoundComes)
{
    SessionWorld world ({});
    auto& session = world.build();
    SessionPosts posts;
    auto* processor = session.getAudioProcessor();
    processor->prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    const auto meterRuns = [&session]
    { return session.isTimerRunning (torvane_engine::Session::kMeterTimer); };
    // Renders one block of a constant level. The buffer is refilled each time because
    // processBlock() works in place and leaves its output there. Delivering the pending flags
    // afterwards makes whatever the block asked of the message thread happen before the next
    // check.
    const auto play = [&] (float input)
    {
        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            juce::FloatVectorOperations::fill (block.getWritePointer (channel), input, block.getNumSamples());
        processor->processBlock (block, midi);
        task::MessageThreadFlag::deliverAllNow();
    };

    play (0.0f);
    // The tick is called by hand, so the test depends neither on real time nor on a running
    // message loop.
    session.timerCallback (torvane_engine::Session::kMeterTimer);
    EXPECT_FALSE (meterRuns()) << "silence at the first tick";
    play (0.0f);
    EXPECT_FALSE (meterRuns()) << "a silent block wakes nothing";
    EXPECT_TRUE (posts.take (Ids::inputVuMeter).empty());

    play (0.5f);
    ASSERT_TRUE (meterRuns()) << "the first block with sound starts the meter again";
    // The silent part above left this id empty, so the single post expected here belongs to the
    // block with sound. No tick has been called since, which shows that the post did not wait for
    // the timer.
    const auto heard = posts.take (Ids::inputVuMeter);
    ASSERT_EQ (heard.size(), 1u) << "and it is posted at once";
    EXPECT_GT (heard[0].getNormal(), 0.0);

    // Silence: the meter falls back to zero, posts it, and rests again.
    for (int ticks = 0; meterRuns() && ticks < 10000; ++ticks)
    {
        // Each round renders silence and then ticks, so the meter falls a little at a time. The
        // limit of 10000 ticks turns a meter that never comes to rest into a failed check below
        // instead of an endless loop.
        play (0.0f);
        session.timerCallback (torvane_engine::Session::kMeterTimer);
    }
    EXPECT_FALSE (meterRuns());
    const auto fallen = posts.take (Ids::inputVuMeter);
    ASSERT_FALSE (fallen.empty());
    EXPECT_EQ (fallen.back().getNormal(), 0.0);

    play (0.5f);
    EXPECT_TRUE (meterRuns()) << "and sound wakes it a second time";
    processor->releaseResources();
}

TEST (SessionControls, MasterModesAndFlagsPostOnlyWhatChanged)
{
    SessionWorld world ({});
    ReactSetting react;
    // Registered before build(), so that the setting already exists when the session is made.
    world.settings.addProvider (react);
    auto& session = world.build();
    SessionPosts posts;

    const double volume = session.getMasterVolume();
    // Writing the value already held posts nothing, and neither does NaN, which must be caught
    // separately because it is unequal to the stored volume and would look like a change.
    session.setMasterVolume (volume);
    EXPECT_TRUE (posts.take (Ids::masterVolume).empty());
    session.setMasterVolume (std::nan (""));
    EXPECT_TRUE (posts.take (Ids::masterVolume).empty());
    session.setMasterVolume (0.25);
    const auto posted = posts.take (Ids::masterVolume);
    ASSERT_EQ (posted.size(), 1u);
    // Compared as floats with the usual small tolerance, so rounding inside the volume's
    // conversion does not fail the test.
    EXPECT_FLOAT_EQ ((float)posted[0].getNormal(), 0.25f);

    // The grid on view, negative values included.
    struct ViewCase
    {
        int written, posted;
    };
    // The results follow the parity of the number: 3 gives 1, -2 gives 0 and -1 gives 1. A plain
    // -1 % 2 is -1 in C++, so negative numbers need care. The results alternate 1, 0, 1, 0, which
    // makes each write a change with exactly one post.
    for (const auto c : {ViewCase{3, 1}, ViewCase{-2, 0}, ViewCase{-1, 1}, ViewCase{0, 0}})
    {
        session.setGridViewIndex (c.written);
        const auto views = posts.take (Ids::gridViewIndex);
        ASSERT_EQ (views.size(), 1u);
        EXPECT_EQ (views[0].getInteger(), c.posted) << c.written;
        EXPECT_EQ (session.getGridViewIndex(), c.posted);
    }

    // The react flag: its own value does nothing, a change writes the setting once.
    session.setReactToAudioInput (false);
    EXPECT_TRUE (posts.take (Ids::reactToAudioInput).empty());
    session.setReactToAudioInput (true);
    EXPECT_EQ (posts.take (Ids::reactToAudioInput).size(), 1u);
    EXPECT_TRUE (world.settings.getValue (torvane_engine::Session::kReactToAudioInputSettingId).getBool());

    // The metronome clears the clock's stop request.
    session.setClockStopRequested (true);
    // The stop request was raised just before, so the zero read from the clock's bypass parameter
    // is the metronome's doing and not merely a starting value.
    session.setMetronome (true);
    EXPECT_EQ (session.getAudioProcessor()->getLocalParameter (
                   torvane_engine::SessionAudioProcessor::bypassClockParam),
               0.0f);
    EXPECT_TRUE (session.isMetronomeOn());

    session.setGridSize (7, 5);
    // Both sizes travel in one integer, the first in the upper 16 bits and the second in the
    // lower: 7 * 65536 + 5 = 458757.
    EXPECT_EQ (session.getGridSizeValue(), 7 * 65536 + 5);

    // Before any pack the reset applies 20 BPM.
    session.getBeatDeviceController()->setBpm (130.0);
    // The 130 set just before makes the reset visible. With a current pack the same call applies
    // the pack's own tempo, which the test of the pack details checks with 128.
    session.resetPackTempo();
    EXPECT_EQ (session.getBeatDeviceController()->getBpm(), 20.0);
}

TEST (SessionControls, StringControlsPostChangesAndAlwaysReplaceAnEmptyText)
{
    SessionWorld world ({});
    auto& session = world.build();
    SessionPosts posts;

    session.setStringControl (Ids::samplePackName, "");
    session.setStringControl (Ids::samplePackName, "");
    // Both writes post although the second repeats the first: an empty stored text never counts as
    // already equal. For "Deep" below, the first write replaces the empty text and the second
    // finds it equal, so there is one post.
    EXPECT_EQ (posts.take (Ids::samplePackName).size(), 2u);
    session.setStringControl (Ids::samplePackName, "Deep");
    session.setStringControl (Ids::samplePackName, "Deep");
    EXPECT_EQ (posts.take (Ids::samplePackName).size(), 1u);
    EXPECT_EQ (session.getPackNameText(), "Deep");
    session.setStringControl (Ids::samplePackName, "Other");
    EXPECT_EQ (posts.take (Ids::samplePackName).size(), 1u);
    EXPECT_EQ (session.getPackArtworkText(), "");
}

TEST (SessionControls, WindowControlsWrittenElsewhereActOnTheMainThreadLater)
{
    SessionWorld world ({});
    auto& session = world.build();
    int shown = 0;
    // The factory captures the local counter by reference and is set on the class, so the test
    // puts an empty one back at its end.
    torvane_engine::StoreWindowHook::setWindowFactory (
        [&] { return std::make_unique<CountedStoreWindow> (shown); });

    std::thread midi (
        [&]
        {
            session.showPreferences (true);
            session.showStore (true);
        });
    midi.join();
    // The join proves that both calls have returned, yet nothing has happened so far, because this
    // thread has not run its messages since. The wait below is what lets the two requests through.
    EXPECT_EQ (session.getPreferencesRequestCount(), 0);
    EXPECT_EQ (shown, 0);

    EXPECT_TRUE (testing_support::waitUntil ([&] { return shown == 1; }));
    // The preferences were asked for before the store, so once the store has been shown their
    // request is expected to have run as well. That is why there is a wait for the store alone.
    EXPECT_EQ (session.getPreferencesRequestCount(), 1);
    EXPECT_TRUE (session.isShowingStore());

    // The window's close button writes "ShowStore" false.
    torvane_engine::StoreWindowHook::requestHide();
    EXPECT_FALSE (session.isShowingStore());
    torvane_engine::StoreWindowHook::setWindowFactory ({});
}

TEST (SessionControls, ThePluginBuildsStoreIsABoxNamingTheApplication)
{
    SessionWorld world ({"AudioPluginSpec"});
    auto& session = world.build();
    RecordedBoxes boxes;
    session.showStore (true);
    // Hiding must not bring up a second box, hence the single title expected for the two calls.
    // The plug-in never counts as showing the store, not even after the write of true.
    session.showStore (false);
    ASSERT_EQ (boxes.titles.size(), 1);
    const auto name = torvane_program::getApplicationName();
    EXPECT_EQ (boxes.titles[0], "Launch " + name + " application to access the Store");
    EXPECT_EQ (boxes.texts[0], "The In-App Store is only accessible from the main " + name + " application.");
    EXPECT_EQ (boxes.icons[0], juce::MessageBoxIconType::InfoIcon);
    EXPECT_FALSE (session.isShowingStore());
}

TEST (SessionControls, NonExclusiveModeWarnsInTheVideoProductOncePerWriteOnTheMainThread)
{
    for (const bool video : {true, false})
    {
        SCOPED_TRACE (video ? "video" : "audio");
        SessionWorld world (video ? juce::StringArray{"Selkirt"} : juce::StringArray{});
        auto& session = world.build();
        RecordedBoxes boxes;

        std::thread osc (
            [&]
            {
                // Two equal writes of mode 3 are expected to give two warnings, so the warning
                // goes with the write and not with a change of mode. The write of mode 1 gives
                // none.
                session.setExclusiveMode (3);
                session.setExclusiveMode (3);
                session.setExclusiveMode (1);
            });
        osc.join();
        EXPECT_TRUE (boxes.titles.isEmpty()); // nothing until the main thread runs
        // For video this waits up to five seconds for both boxes. For audio no box is expected, so
        // the wait normally runs its full 300 ms to give a stray one time to appear. The result is
        // not used here, because the assertion on the count decides.
        testing_support::waitUntil ([&] { return boxes.titles.size() >= (video ? 2 : 1); },
                                    std::chrono::milliseconds (video ? 5000 : 300));
        ASSERT_EQ (boxes.titles.size(), video ? 2 : 0);
        if (video)
        {
            EXPECT_EQ (boxes.titles[0], "Warning");
            EXPECT_EQ (boxes.texts[0], "Video is not compatible with non-exclusive column mode.");
            EXPECT_EQ (boxes.icons[0], juce::MessageBoxIconType::WarningIcon);
        }
        EXPECT_EQ (session.getExclusiveMode(), 1);
    }
}

TEST (SessionControls, TheClockStartsOncePerPlayOrHoldAndAReleaseIsAlwaysStored)
{
    SessionWorld world ({});
    auto& session = world.build();
    auto* clock = session.getBeatClock();
    ASSERT_NE (clock, nullptr);
    ASSERT_FALSE (clock->isRunning());
    session.setClockStopRequested (false); // the graph does not hold the clock back

    session.startClockOnPlay();
    EXPECT_TRUE (clock->isRunning());
    // The clock is stopped again after this, since the part on the hold has to begin with a clock
    // at rest.
    session.startClockOnPlay(); // running: nothing more
    clock->stop();

    // Under the hold a whole row starts the clock once, on the release.
    session.setClockStartHold (true);
    session.startClockOnPlay();
    session.startClockOnPlay();
    EXPECT_FALSE (clock->isRunning());
    // Two starts were asked for under the hold, and the release turns them into one running clock.
    // Asking once or for a whole row of pads comes to the same.
    session.setClockStartHold (false);
    EXPECT_TRUE (clock->isRunning());
    clock->stop();

    // A release with nothing pending leaves the clock stopped.
    session.setClockStartHold (true);
    session.setClockStartHold (false);
    EXPECT_FALSE (clock->isRunning());

    // Something else starts the clock while the hold stands: the release still ends the hold, so a later
    // start is not held back for ever.
    session.setClockStartHold (true);
    clock->start (-1.0);
    session.setClockStartHold (false);
    clock->stop();
    // Had the release returned early on finding the clock already running, the hold would still
    // stand and this start would merely be noted.
    session.startClockOnPlay();
    EXPECT_TRUE (clock->isRunning());
    clock->stop();

    // The stopped clock goes back to zero when no loop pad plays or waits.
    EXPECT_GT (clock->getPositionMs(), -1.0);
    // This is the idle half of the rule. The other half, a stopped clock that keeps its position
    // of 1000 ms while loop pads play, is checked in the test of exclusive play.
    session.resetClockWhenIdle();
    EXPECT_EQ (clock->getPositionMs(), 0.0);
}

// While the host's transport plays, the host's clock alone moves the plug-in's; a stopped host (or one
// without a play head) drives nothing, and a pad's play starts the plug-in's own clock as in the application.
TEST (SessionControls, APlayingHostsClockAloneMovesThePluginsAndAStoppedHostLeavesItsOwnToThePads)
{
    for (const bool hostPlays : {true, false})
    {
        SCOPED_TRACE (hostPlays ? "the host plays" : "the host is stopped");
        SessionWorld world ({"AudioPluginSpec"});
        auto& session = world.build();
        session.setPluginHostSync (true);
        session_test::SessionBlocks blocks (session);
        juce::AudioPlayHead::PositionInfo host;
        host.setIsPlaying (hostPlays);
        host.setBpm (120.0);
        host.setTimeInSeconds (0.0);
        session.getAudioProcessor()->setHostPosition (host);
        // One block has to pass through before the host's position has any effect on the session,
        // so the checks on the sync come after it.
        blocks.render (1);
        ASSERT_TRUE (session.isPluginHostSyncOn());
        // "On" is the chosen setting, "active" says whether a host is really driving the clock. A
        // stopped host leaves the first true and the second false.
        EXPECT_EQ (session.isPluginHostSyncActive(), hostPlays);
        if (hostPlays)
        {
            // The host started the clock at its position; stop it to see that pads do not start it.
            session.getBeatClock()->stop();
            ASSERT_FALSE (session.getBeatClock()->isRunning());
        }

        // Tries both ways a pad can start the clock, directly and through a hold with its release.
        // While the host plays neither may succeed; otherwise the clock must be running at the
        // end.
        session.startClockOnPlay();
        session.setClockStartHold (true);
        session.startClockOnPlay();
        session.setClockStartHold (false);
        EXPECT_EQ (session.getBeatClock()->isRunning(), !hostPlays);
    }
}

TEST (SessionControls, GridPositionsFocusedPadsRowsAndLevels)
{
    for (const bool drums : {true, false})
    {
        SCOPED_TRACE (drums ? "drums" : "no drums");
        SessionWorld world (drums ? juce::StringArray{"Drumming"} : juce::StringArray{});
        auto& session = world.build();
        const int n = 10;

        // Drum columns N..2N-1 count r + (c - N) * N; a negative column takes the index itself.
        auto* grid = session.getDrummingGrid();
        // Column 12 and row 3 give 3 + (12 - 10) * 10 = 23. The conditional also keeps the grid
        // from being used when there are no drums, where the expected pad is null.
        EXPECT_EQ (session.getPad (n + 2, 3), drums ? grid->getPad (3 + 2 * n) : nullptr);
        EXPECT_EQ (session.getPad (-1, 37), drums ? grid->getPad (37) : nullptr);
        EXPECT_EQ (session.getGridPad (1, 2, 3), session.getPad (n + 2, 3));
        // Rows run from 0 to 9, so row 10 yields null with and without drums, rather than running
        // on into the next column's pads.
        EXPECT_EQ (session.getPad (n + 2, n), nullptr);
        EXPECT_EQ (session.getFocusedPad (1) != nullptr, drums);

        // The playing row is asked for only in mode 1.
        for (const int mode : {0, 2, 3, 1})
        {
            // Mode 1 comes last on purpose: it is still in force for the check of the drum column
            // after the loop. Since -1 means both "not asked" and "nothing plays", this loop
            // cannot tell the modes apart; the test of exclusive play does so with pads that are
            // playing.
            session.setExclusiveMode (mode);
            EXPECT_EQ (session.getPlayingRow (0), -1) << mode; // nothing plays
        }
        EXPECT_EQ (session.getPlayingRow (n), -1);

        // Columns outside the loop grid, beyond it or negative, read as exactly 0. Column 0 is a
        // real one, so its level is merely required not to be negative.
        EXPECT_EQ (session.getLevel (n + 1), 0.0);
        EXPECT_EQ (session.getLevel (-1), 0.0);
        EXPECT_GE (session.getLevel (0), 0.0);

        // The drum pad's channel index comes from its route.
        if (drums)
        {
            // Stays behind the check for drums, because without them the pad at column 10 is null
            // and must not be dereferenced.
            EXPECT_GE (session.getPadMixerChannelIndex (*session.getPad (n, 0)), 0);
        }
        // For a loop pad the expected channel index is its column: the pad at column 4, row 1
        // gives 4.
        EXPECT_EQ (session.getPadMixerChannelIndex (*session.getPad (4, 1)), 4);
    }
}

TEST (SessionControls, TheGridSizeReachesTheListenersAndTheUsageEvent)
{
    struct GridEvents : google_analytics::DummyTracker
    {
        void sendEvent (const juce::String& category, const juce::String& action, const juce::String& label,
                        int value, bool) override
        {
            // Joins the event into one string so that a single comparison covers category, action,
            // label and value. The last flag is not recorded.
            events.add (category + "/" + action + "/" + label + "/" + juce::String (value));
        }
        juce::StringArray events;
    };

    SessionWorld world ({});
    auto& session = world.build();
    GridEvents events;
    session.setTracker (&events);
    session.notifyGridSizeChanged (8, 8);
    EXPECT_EQ (events.events, juce::StringArray ({"SESSION/Grid Size/8x8/0"}));
}

TEST (SessionControls, TheCurrentFocusedPadFollowsTheGridOnView)
{
    SessionWorld world ({"Drumming"});
    auto& session = world.build();
    auto& mapper = session.getDeviceMapper();
    // The device part is the placeholder for the current device, which the mapper must replace
    // with a real one when it is asked. Devices count from 1, so grid 0 resolves to device 1 and
    // grid 1 to device 2.
    const control::ControlAddress current (control::ControlAddress::controlTag, 5,
                                           torvane_engine::DeviceMapper::kCurrentDevice,
                                           toNumber (torvane_engine::PadControlId::focus));
    control::ControlInfo info;
    session.setGridViewIndex (0);
    ASSERT_TRUE (mapper.getControlInfo (current, info));
    EXPECT_EQ (info.address.getDevice(), 1u);
    session.setGridViewIndex (1);
    ASSERT_TRUE (mapper.getControlInfo (current, info));
    EXPECT_EQ (info.address.getDevice(), 2u);
}

TEST (SessionControls, TheExclusiveRuleNamesThePadsAStartStops)
{
    // Which pads a start at (2, 3) stops, by mode, over a 10 x 10 grid.
    struct Case
    {
        int mode, c, r;
        bool stopped;
    };
    // Mode 1 stops the other rows of the same column, mode 2 the other columns of the same row,
    // mode 0 every other pad, and modes 3 and 7 stop nothing. The starting pad itself, (2, 3), is
    // never named.
    const Case cases[] = {
        {1, 2, 0, true},  {1, 2, 3, false}, {1, 3, 3, false}, {2, 5, 3, true},
        {2, 2, 4, false}, {0, 7, 7, true},  {0, 2, 9, true},  {0, 9, 3, true},
        {0, 2, 3, false}, {3, 2, 0, false}, {3, 5, 3, false}, {7, 2, 0, false},
    };
    // The starting pad goes in first and the pad in question second; swapping them would describe
    // the opposite start.
    for (const auto& c : cases)
        EXPECT_EQ (torvane_engine::Session::isExcludedBy (c.mode, 2, 3, c.c, c.r), c.stopped)
            << "mode " << c.mode << " at " << c.c << ", " << c.r;
}

TEST (SessionControls, AStartRacingAReleaseIsNeverLost)
{
    SessionWorld world ({});
    auto& session = world.build();
    session.setClockStopRequested (false);
    auto* clock = session.getBeatClock();
    for (int round = 0; round < 100; ++round)
    {
        clock->stop();
        session.setClockStartHold (true);
        std::atomic<bool> go{false};
        // The thread spins on the flag before it asks for the start, so that thread creation does
        // not decide the order and the start falls as close to the release as possible. If the
        // start comes first, the release must carry it out; if it comes second, it must act at
        // once. The clock has to run in both cases.
        std::thread pad (
            [&]
            {
                while (!go.load())
                    std::this_thread::yield();
                session.startClockOnPlay();
            });
        go = true;
        session.setClockStartHold (false);
        pad.join();
        ASSERT_TRUE (clock->isRunning()) << "round " << round;
    }
}

namespace session_controls_test
{

/** The pack collection as the torvane_engine::Session sees it: records the pack details asked for. */
struct DetailsCollection : torvane_engine::CollectionInterface
{
    // Keeps a reference to the test's list, because the object itself is handed over through the
    // factory. The other overrides return fixed answers that these tests do not look at.
    explicit DetailsCollection (juce::StringArray& asked) : shown (asked) {}
    bool importPath (const juce::String&, const torvane_engine::ImportRequest&) override { return true; }
    bool importSingleFile (const juce::File&, torvane_engine::ImportRequest&) override { return false; }
    bool analyseTrack (juce::int64) override { return true; }
    void setImportState (bool, const juce::String&) override {}
    double getMaximumSampleLength() const override { return -1.0; }
    void showPackDetails (const juce::String& packIdText) override { shown.add (packIdText); }
    juce::StringArray& shown;
};

} // namespace session_controls_test

TEST (SessionControls, PackDetailsAndTheTempoResetFollowTheCurrentPack)
{
    SessionWorld world ({});
    juce::StringArray asked;
    // Set before build(), so that the session works with this recording collection from the start.
    torvane_engine::CollectionInterface::setFactory ([&] (torvane_engine::DeviceMapper&)
                                                     { return std::make_unique<DetailsCollection> (asked); });
    auto& session = world.build();

    session.showPackDetails(); // no pack: nothing
    EXPECT_TRUE (asked.isEmpty());

    auto& pack = makePackCurrent (session, 4.0, 0.125, 128.0);
    EXPECT_EQ (session.getSamplePackIdValue(), (int)pack.getId());
    // The call comes from another thread and must not reach the collection from there. The list is
    // therefore still empty after the join and gets its entry once the wait lets the main thread
    // run.
    std::thread osc ([&] { session.showPackDetails(); });
    osc.join();
    EXPECT_TRUE (asked.isEmpty()); // on the main thread only
    ASSERT_TRUE (testing_support::waitUntil ([&] { return asked.size() == 1; }));
    EXPECT_EQ (asked[0], juce::String (pack.getId()));

    // The reset has two effects to show: it leaves the mode in which the audio input gives the
    // tempo, and it applies the 128 BPM stored with the pack.
    session.getBeatDeviceController()->setAudioInputBpm (true);
    session.resetPackTempo();
    EXPECT_FALSE (session.getBeatDeviceController()->isAudioInputBpm());
    EXPECT_EQ (session.getBeatDeviceController()->getBpm(), 128.0);
}

TEST (SessionControls, ExclusivePlayAndAllStopActOnPlayingPads)
{
    SessionWorld world ({"Drumming"});
    auto& session = world.build();
    session_test::SessionBlocks blocks (session);
    const auto media = world.library.folder.getFolder().getChildFile ("loop.wav");
    ASSERT_TRUE (pad_test::writePadWav (media, 88200,
                                        [] (juce::int64 i) { return 0.1f * std::sin (0.05f * (float)i); }));

    struct Spot
    {
        int c, r;
    };
    // Chosen around a start at (2, 3): the first shares its column, the second its row, the third
    // neither. Column 10 is the first one of the drum grid.
    const Spot spots[] = {{2, 0}, {5, 3}, {7, 7}, {10, 4}}; // the last is a drum pad
    for (const auto s : spots)
    {
        auto* pad = session.getPad (s.c, s.r);
        ASSERT_NE (pad, nullptr);
        ASSERT_TRUE (loadOnto (*pad, media));
    }
    testing_support::drainMessages();

    blocks.openWholeGrid();
    const auto render = [&] { blocks.render(); };
    // Mode 3 is set first so that starting one pad does not stop another. This also brings back
    // the pads a previous case has stopped. The play state is read after a rendered block, which
    // is when the starts have taken effect.
    const auto startAll = [&]
    {
        session.setExclusiveMode (3);
        for (const auto s : spots)
            session.getPad (s.c, s.r)->applyPlayState (true);
        render();
    };
    const auto playing = [&] (int i) { return session.getPad (spots[i].c, spots[i].r)->isPlaying(); };

    struct Case
    {
        int mode;
        // Entry i belongs to spots[i] and tells whether that pad is still playing afterwards.
        bool stays[4];
    };
    const Case cases[] = {
        {1, {false, true, true, true}},   // the rest of column 2
        {2, {true, false, true, true}},   // the rest of row 3
        {0, {false, false, false, true}}, // every other loop pad; drum pads are not loop pads
        {3, {true, true, true, true}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        startAll();
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE (playing (i)) << i;
        session.setExclusiveMode (c.mode);
        // Applies the rule directly, as if the pad at (2, 3) had started. That pad is not one of
        // the spots, so all four of them are judged as others.
        session.stopOthersExclusive (2, 3, 9);
        render();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (playing (i), c.stays[i]) << i;
    }

    // A drum pad's start stops nobody; "AllStop" stops every pad at once, drum pads included.
    startAll();
    session.setExclusiveMode (1);
    EXPECT_EQ (session.getPlayingRow (2), 0);
    EXPECT_EQ (session.getPlayingRow (5), 3);
    session.setExclusiveMode (2);
    // The pad at row 0 of column 2 is still playing; the answer is -1 because the playing row is
    // not looked for in mode 2.
    EXPECT_EQ (session.getPlayingRow (2), -1);

    // A stopped clock is not reset while loop pads play.
    auto* clock = session.getBeatClock();
    // The clock is stopped and moved to 1000 ms by hand, so the playing loop pads are the one
    // reason left for the reset to do nothing.
    clock->stop();
    clock->setPositionMs (1000.0);
    session.resetClockWhenIdle();
    EXPECT_EQ (clock->getPositionMs(), 1000.0);

    // Mode 0 is the widest rule, stopping every other loop pad, so it is the strictest setting in
    // which to show that a drum pad's start stops nobody.
    session.setExclusiveMode (0);
    session.stopOthersExclusive (10, 4, 9);
    render();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE (playing (i)) << i;
    session.stopAllPadsAtOnce();
    render();
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE (playing (i)) << i;
}

TEST (SessionControls, TheAutopilotRunsFromItsControlAndIsSteppedByTheBlocks)
{
    SessionWorld world ({});
    const auto declare = [&] (int id, const char* name, int value)
    {
        settings::Setting setting (id);
        setting.declare (name, settings::PropertyValue (value));
        world.settings.addSetting (setting);
    };
    // These three settings are declared before build(), so the autopilot can find them when the
    // session creates it.
    declare (torvane_engine::Autopilot::kPatternSettingId, "Autopilot Pattern", 0);
    declare (torvane_engine::Autopilot::kAdvanceSpeedSettingId, "Autopilot Advance Speed", 1);
    declare (torvane_engine::Autopilot::kMaxPadsSettingId, "Autopilot Max Number of Playing Pads", 1);
    auto& session = world.build();
    SessionPosts posts;

    auto* pilot = session.getAutopilot();
    ASSERT_NE (pilot, nullptr);
    // The session and its audio processor must hold the same autopilot: the control switches it on
    // one side while the blocks step it on the other.
    EXPECT_EQ (session.getAudioProcessor()->getAutopilot(), pilot);
    EXPECT_FALSE (session.isAutopilotRunning());
    EXPECT_TRUE (session.canPlayFromUser());

    session.setAutopilotRunning (true);
    EXPECT_TRUE (session.isAutopilotRunning());
    EXPECT_FALSE (session.canPlayFromUser());
    auto posted = posts.take (Ids::startStopAutopilot);
    ASSERT_EQ (posted.size(), 1u);
    EXPECT_TRUE (posted[0].getLogic());

    // While it runs the exclusive rule is the column's, whatever the mode.
    session.setExclusiveMode (0);
    EXPECT_EQ (session.getPlayingRow (0), -1); // asked (mode 1), nothing plays

    auto* graph = session.getAudioProcessor();
    graph->prepareToPlay (44100.0, 256);
    juce::AudioBuffer<float> block (4, 256);
    juce::MidiBuffer midi;
    // Twenty blocks of 256 frames are 5120 frames, about 116 ms at 44100 Hz. They are rendered
    // with the autopilot running over pads that were given no media.
    for (int i = 0; i < 20; ++i)
        graph->processBlock (block, midi);

    session.setAutopilotRunning (false);
    EXPECT_FALSE (session.isAutopilotRunning());
    posted = posts.take (Ids::startStopAutopilot);
    ASSERT_EQ (posted.size(), 1u);
    EXPECT_FALSE (posted[0].getLogic());
}

TEST (SessionControls, ANumberThatIsNoneFromARemoteLeavesEveryControlAsItWas)
{
    SessionWorld world ({"TorvaneAudioFx", "Drumming"});
    auto& session = world.build();
    // Makes the session the root of the control centre, so the commands performed below are routed
    // by address to the session and its mapper, as a remote's would be.
    world.centre.setRootControllable (&session);
    session_test::SessionBlocks blocks (session);
    const auto media = world.library.folder.getFolder().getChildFile ("tone.wav");
    ASSERT_TRUE (pad_test::writePadWav (media, 88200,
                                        [] (juce::int64 i) { return 0.1f * std::sin (0.05f * (float)i); }));
    auto* pad = session.getPad (1, 1);
    ASSERT_NE (pad, nullptr);
    ASSERT_TRUE (loadOnto (*pad, media));
    blocks.openWholeGrid();
    // The pad has to be playing while the controls are written, so that a NaN which got through to
    // its volume would show up in the rendered sound at the end.
    pad->applyPlayState (true);
    blocks.render();

    // What the remote sends as a float is a Normal; scripts and circuits may hand any number kind. An
    // infinite Normal or Polar is clamped to its end as it is made, so only NaN reaches those controls.
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    int tried = 0;
    auto& mapper = session.getDeviceMapper();
    for (control::Controllable* owner : {(control::Controllable*)&session, (control::Controllable*)&mapper})
        for (int i = 0; i < owner->getNumControls(); ++i)
        {
            control::ControlInfo info;
            ControlValue before;
            // Skips controls that take no input and those whose value can't be read, as there
            // would be nothing to write or to compare with.
            if (!owner->getControlInfo (i, info) || !info.isInput() ||
                !owner->getValue (info.address, before))
                continue;
            std::vector<ControlValue> arguments;
            // The arguments match the kind of value the control holds now. Logic values, integers
            // and strings match none of the branches, so their list stays empty and the control is
            // passed over.
            if (before.isNormal())
                arguments = {ControlValue (ControlValue::normalTag, nan)};
            else if (before.isPolar())
                arguments = {ControlValue (ControlValue::polarTag, nan)};
            else if (before.isReal())
                arguments = {ControlValue (ControlValue::realTag, nan),
                             ControlValue (ControlValue::realTag, inf),
                             ControlValue (ControlValue::realTag, -inf)};
            SCOPED_TRACE (info.address.toString() + " " + info.name);
            for (const auto& argument : arguments)
            {
                const auto type = before.isNormal()  ? control::ControlAction::Types::setNormal
                                  : before.isPolar() ? control::ControlAction::Types::setPolar
                                                     : control::ControlAction::Types::setReal;
                world.centre.performCommand (
                    control::ControlCommand (info.address, control::ControlAction (type, argument, 0)),
                    control::Modifiers());
                ControlValue after;
                ASSERT_TRUE (owner->getValue (info.address, after));
                // The kind is checked as well, because a control could keep its number and still
                // change from, say, a Normal to a Real.
                EXPECT_EQ (after.getKind(), before.getKind());
                EXPECT_EQ (after.getReal(), before.getReal()); // a value's own comparison finds NaN equal
                ++tried;
            }
        }
    // Guards against an empty pass: if the filters above skipped nearly everything, the loop would
    // succeed without having tested much.
    EXPECT_GT (tried, 1000);

    // The playing pad's volume took NaN before: it still plays at its own level.
    blocks.render (8);
    EXPECT_TRUE (pad->isPlaying());
    EXPECT_EQ (pad->getVolume(), 1.0);
    // A level above zero shows that the pad is still heard. It is not enough alone, since
    // comparisons with NaN are false and a peak search can pass over it, so each sample of the
    // first two channels is also checked to be finite.
    EXPECT_GT (blocks.block.getMagnitude (0, 0, 256), 0.0f);
    for (int channel = 0; channel < 2; ++channel)
        for (int frame = 0; frame < 256; ++frame)
            ASSERT_TRUE (std::isfinite (blocks.block.getSample (channel, frame)));
}
