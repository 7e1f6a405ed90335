#include "engine/pads/Pad.h"

#include "engine/graph/PadAudioProcessor.h"
#include "engine/tests/support/PadPlayRig.h"
#include "engine/tests/support/PadSessionDouble.h"
#include "engine/tests/support/PadTestRig.h"
#include "foundation/tests/support/TestSupport.h"

#include "control/ControlAction.h"
#include "control/ControlCenter.h"
#include "control/ControlCommand.h"
#include "control/Modifiers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace pad_play_test
{

using torvane_engine::PadControlId;

using testing_support::waitUntil;
using torvane_engine::Pad;
using torvane_engine::PadAudioProcessor;

constexpr int kBlock = 256;

using PlayRig = pad_test::PlayRig;

/** Renders the blocks on a thread of their own, as a device's would, and expects each to take no more
    allocations and waiting locks than the least of them (the rig's own block, its output buffer and step
    list, takes a few of each every time). */
void expectBlocksTakeNoLockAndNoAllocation (PlayRig& rig, PadAudioProcessor& processor, int blocks)
{
    std::vector<long> allocations, locks;
    allocations.reserve ((size_t)blocks);
    locks.reserve ((size_t)blocks);
    std::thread audio (
        [&]
        {
            std::vector<PadAudioProcessor*> processors{&processor};
            for (int b = 0; b < blocks; ++b)
            {
                const auto allocationsBefore = testing_support::allocationsOnThisThread();
                const auto locksBefore = testing_support::mutexLocksOnThisThread();
                rig.session.render (processors, rig.block);
                allocations.push_back (testing_support::allocationsOnThisThread() - allocationsBefore);
                locks.push_back (testing_support::mutexLocksOnThisThread() - locksBefore);
            }
        });
    audio.join();
    rig.blocksRendered += blocks;
    const auto leastAllocations = *std::min_element (allocations.begin(), allocations.end());
    const auto leastLocks = *std::min_element (locks.begin(), locks.end());
    for (int b = 0; b < blocks; ++b)
    {
        EXPECT_EQ (allocations[(size_t)b], leastAllocations) << "block " << b;
        EXPECT_EQ (locks[(size_t)b], leastLocks) << "block " << b;
    }
}

TEST (PadPlay, PlayModesTurnPressesIntoStartsAndStopsAndReleasesOutsideGateDoNothing)
{
    struct Case
    {
        const char* name;
        int kind, mode;
        bool retrigger, playingAfterSecondPress;
    };
    const Case cases[]{
        {"loop toggle", Pad::loopGrid, 0, false, false},
        {"loop toggle, retrigger", Pad::loopGrid, 0, true, false},
        {"loop one-shot", Pad::loopGrid, 1, false, false},
        {"loop one-shot, retrigger", Pad::loopGrid, 1, true, true},
        {"loop gate", Pad::loopGrid, 2, false, true},
        {"drum one-shot", Pad::drumGrid, 1, false, false},
        {"drum retrigger", Pad::drumGrid, 3, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PlayRig rig;
        rig.session.packDrumQuantize = 0.0; // drum pads unquantised here
        auto& cell = rig.add (2, c.kind, 1, c.mode, rig.loop);
        cell.pad->setOneShotRetrigger (c.retrigger);
        rig.runClock();
        rig.render (4);

        cell.pad->setPlay (true);
        rig.render (4);
        EXPECT_TRUE (cell.pad->isPlaying());

        const int stopsBefore = rig.session.exclusiveStops;
        cell.pad->setPlay (false);
        rig.render (4);
        if (c.mode != 2)
        {
            EXPECT_EQ (rig.session.exclusiveStops, stopsBefore) << "a release does nothing at all";
            EXPECT_TRUE (cell.pad->isPlaying());
            cell.pad->setPlay (true);
            cell.pad->setPlay (false);
            rig.render (8);
            EXPECT_EQ (cell.pad->isPlaying(), c.playingAfterSecondPress);
        }
        else
        {
            EXPECT_FALSE (cell.pad->isPlaying()) << "a gate pad stops on release";
        }
        EXPECT_FALSE (cell.posted (PadControlId::pressed).empty());
    }
}

TEST (PadPlay, AClickOnAPadItsColumnStoppedStartsItOnTheNextBarLine)
{
    PlayRig rig;
    auto& cell = rig.add (0, Pad::loopGrid, 0, 0, rig.loop);
    cell.pad->setQuantizeValue (-1.0); // follows the pack: 4 beats
    rig.runClock();
    rig.render (4);
    const auto click = [&cell]
    {
        cell.pad->setState (true);
        cell.pad->setState (false);
    };

    click();
    EXPECT_EQ (rig.render (400, &cell), 88200 / kBlock) << "the first bar line";

    // The column's stop, as its STOP button sends it: the pad stops on the next bar line.
    cell.pad->requestStop (clocks::quantizeTypeFromBeats (4.0));
    rig.renderUntilFrame (176400 + 2 * kBlock);
    ASSERT_FALSE (cell.processor->isPlaying());
    ASSERT_FALSE (cell.pad->isPlaying());

    click();
    EXPECT_TRUE (cell.pad->isStartPending());
    EXPECT_EQ (rig.render (400, &cell), 264600 / kBlock) << "the bar line after the click";
}

TEST (PadPlay, ClicksAndStateSequencesOnAPlayingPadFollowThePressRulesOfItsMode)
{
    struct Case
    {
        const char* name;
        int mode;
        bool playingAfterClick;             // press then release on the playing pad
        bool playingAfterPressReleasePress; // State 1, State 0, State 1 on the playing pad
    };
    // Toggle and one-shot modes stop on a press and ignore the release (a quantised stop is cancelled by
    // a second press before its bar line; an unquantised one-shot stops at once and its next press, while
    // it fades, stops it again); a gate plays while held.
    const Case cases[] = {
        {"loop toggle", 0, false, true}, {"loop one-shot", 1, false, false}, {"loop gate", 2, false, true}};

    for (const auto& c : cases)
        for (const bool sequence : {false, true})
        {
            SCOPED_TRACE (juce::String (c.name) + (sequence ? ", press release press" : ", click"));
            PlayRig rig;
            auto& cell = rig.add (0, Pad::loopGrid, 0, c.mode, rig.loop);
            cell.pad->setQuantizeValue (-1.0);
            rig.runClock();
            rig.render (4);
            cell.pad->setState (true);
            if (c.mode != 2)
                cell.pad->setState (false);
            ASSERT_GE (rig.render (400, &cell), 0); // a gate pad is still held here
            rig.render (4);
            ASSERT_TRUE (cell.pad->isPlaying());

            cell.pad->setState (true);
            cell.pad->setState (false);
            if (sequence)
                cell.pad->setState (true);
            rig.render (400); // past the next bar line
            EXPECT_EQ (cell.pad->isPlaying(),
                       sequence ? c.playingAfterPressReleasePress : c.playingAfterClick);
            if (!cell.pad->isPlaying())
            {
                const auto played = cell.posted (PadControlId::play);
                ASSERT_FALSE (played.empty());
                EXPECT_FALSE ((bool)played.back()) << "the subscribers are told";
            }
        }
}

TEST (PadPlay, APackQuantizedPressThroughTheControlCentreStartsInTheBlockOfTheNextGridPoint)
{
    control::ControlCenter centre;
    PlayRig rig;
    auto& cell = rig.add (0, Pad::loopGrid, 0, 0, rig.loop);
    cell.pad->registerControls();
    centre.setRootControllable (cell.pad.get());
    cell.pad->setQuantizeValue (-1.0); // follows the pack: 4 beats
    rig.runClock();
    rig.renderUntilFrame (57330); // 1.3 s

    const control::ControlAddress play (control::ControlAddress::controlTag, 6, 1, 0,
                                        toNumber (PadControlId::play));
    ASSERT_TRUE (centre.performCommand (
        control::ControlCommand (play, control::ControlAction (control::ControlAction::Types::setLogic,
                                                               {control::ControlValue::logicTag, true})),
        control::Modifiers()));
    EXPECT_TRUE (cell.pad->isQuantizePending());
    ASSERT_FALSE (cell.posted (PadControlId::quantizePending).empty());
    EXPECT_TRUE ((bool)cell.posted (PadControlId::quantizePending).back());

    const int first = rig.render (200, &cell);
    EXPECT_EQ (first, 88200 / kBlock) << "the sub-block holding frame 88,200";
    EXPECT_FALSE (cell.pad->isQuantizePending());

    // A quantised stop is armed three blocks (3 x 5 ms) early: the processor leaves playing before the
    // block of the grid point at 4 s.
    EXPECT_EQ (cell.processor->getBlockDurationMs(), 5);
    cell.pad->setPlay (false); // release: ignored in mode 0
    cell.pad->setPlay (true);
    EXPECT_TRUE (cell.pad->isQuantizePending());
    rig.renderUntilFrame (176400 - 3 * 5 * 441 / 10 - kBlock);
    EXPECT_EQ (cell.processor->getPlaybackState(), PadAudioProcessor::kPlaying);
    rig.render (2);
    EXPECT_NE (cell.processor->getPlaybackState(), PadAudioProcessor::kPlaying);
}

TEST (PadPlay, ASecondPressBeforeTheGridPointCancelsAndHostSyncArmsStopsOnTheGrid)
{
    PlayRig rig;
    auto& cell = rig.add (0, Pad::loopGrid, 0, 0, rig.loop);
    cell.pad->setQuantizeValue (-1.0);
    rig.runClock();
    rig.render (10);

    cell.pad->setPlay (true);
    cell.pad->setPlay (false);
    cell.pad->setPlay (true);
    EXPECT_FALSE (cell.pad->isQuantizePending());
    EXPECT_FALSE ((bool)cell.posted (PadControlId::quantizePending).back());
    EXPECT_EQ (rig.render (400, &cell), -1) << "nothing plays";

    // Under the host's sync a stop fires on the grid point itself.
    rig.session.context.hostSync = true;
    cell.pad->setPlay (false);
    cell.pad->setPlay (true);
    rig.render (500);
    ASSERT_TRUE (cell.pad->isPlaying());
    cell.pad->setPlay (false);
    cell.pad->setPlay (true);
    const auto gridFrame =
        static_cast<juce::int64> (std::ceil (rig.blocksRendered * kBlock / 88200.0)) * 88200;
    rig.renderUntilFrame (gridFrame - kBlock);
    EXPECT_EQ (cell.processor->getPlaybackState(), PadAudioProcessor::kPlaying);
}

// A press after a quantised stop took effect starts the pad again at the next grid point, whether the pad
// still fades out (its fade longer than the block) or has stopped and its report has not reached the
// message thread yet: the press follows the stop given, not the state reported, and the start armed
// outlives the fade's end.
TEST (PadPlay, APressAfterAQuantisedStopTookEffectStartsThePadAgainBeforeTheStopIsReported)
{
    struct Case
    {
        const char* name;
        int preparedBlock;
        int pressedInState;
    };
    const Case cases[] = {
        {"while the stop fades out", 2 * kBlock, PadAudioProcessor::kStopping},
        {"once stopped, its report on its way", kBlock, PadAudioProcessor::kStopped},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PlayRig rig;
        auto& cell = rig.add (0, Pad::loopGrid, 0, 0, rig.loop);
        cell.processor->releaseResources();
        cell.processor->prepareToPlay (44100.0, c.preparedBlock);
        cell.pad->setQuantizeValue (-1.0); // follows the pack: 4 beats
        rig.runClock();
        rig.render (10);
        const auto press = [&cell]
        {
            cell.pad->setPlay (true);
            cell.pad->setPlay (false);
        };
        press();
        ASSERT_GE (rig.render (400, &cell), 0);
        ASSERT_TRUE (cell.pad->isPlaying());

        // The stop: the blocks run until the processor took it, its reports kept from the message thread.
        press();
        std::vector<PadAudioProcessor*> processors{cell.processor.get()};
        for (int i = 0; i < 400 && cell.processor->getPlaybackState() != c.pressedInState; ++i)
        {
            rig.session.render (processors, rig.block);
            ++rig.blocksRendered;
        }
        ASSERT_EQ (cell.processor->getPlaybackState(), c.pressedInState);
        ASSERT_TRUE (cell.pad->isPlaying()) << "the stop is not reported yet";

        press();
        EXPECT_TRUE (cell.pad->isQuantizePending()) << "a start waits for the grid point";
        rig.render (400);
        EXPECT_TRUE (cell.pad->isPlaying());
        EXPECT_TRUE (cell.pad->getState());
        EXPECT_FALSE (cell.pad->isQuantizePending());
    }
}

TEST (PadPlay, AnIdleClockAppliesAtOnceAndTheSessionStartsPadAndClockTogether)
{
    PlayRig rig;
    auto& cell = rig.add (3, Pad::loopGrid, 2, 0, rig.loop);
    cell.pad->setQuantizeValue (-1.0);
    ASSERT_TRUE (rig.session.context.clock.isIdle());

    cell.pad->setPlay (true);
    EXPECT_FALSE (cell.pad->isQuantizePending());
    ASSERT_EQ (rig.session.steps.size(), 1u);
    EXPECT_EQ (rig.session.steps[0], std::make_tuple (3, 2, true));
    EXPECT_EQ (rig.render (1, &cell), 0);
    EXPECT_TRUE (rig.session.context.clock.isRunning());
}

// With the clock standing a press asks the session for the start, which its audio thread takes at its next
// block: a second press before that is one after a start, and cancels it as a second press before a grid
// point does; once the start is taken a press stops the pad on the next grid point, as ever.
TEST (PadPlay, ASecondPressBeforeTheSessionTookAStandingClocksStartCancelsIt)
{
    PlayRig rig;
    rig.session.realtimeSteps = true; // the session's table of requests, where the last one asked counts
    auto& cell = rig.add (3, Pad::loopGrid, 2, 0, rig.loop);
    cell.pad->setQuantizeValue (-1.0);
    ASSERT_TRUE (rig.session.context.clock.isIdle());
    const auto press = [&cell]
    {
        cell.pad->setState (true);
        cell.pad->setState (false);
    };

    press();
    press();
    EXPECT_EQ (rig.render (8, &cell), -1) << "the pad played";
    EXPECT_FALSE (cell.pad->isPlaying());

    press();
    EXPECT_EQ (rig.render (1, &cell), 8);
    ASSERT_TRUE (cell.pad->isPlaying());
    press();
    EXPECT_TRUE (cell.pad->isQuantizePending());
    rig.render (8);
    EXPECT_TRUE (cell.pad->isPlaying()) << "it plays on to the grid point";
    rig.render (400);
    EXPECT_FALSE (cell.pad->isPlaying());
}

// A start asked while the pad's media is on its way waits in the processor and plays once the media is
// installed: a second press meanwhile is one after a start, and cancels it.
TEST (PadPlay, ASecondPressWhileTheMediaIsOnItsWayCancelsTheStartThatWaitsForIt)
{
    for (const int presses : {1, 2, 3})
    {
        SCOPED_TRACE (testing::Message() << presses << " presses");
        PlayRig rig;
        auto& cell = rig.add (1, Pad::loopGrid, 0, 0, rig.loop);
        rig.runClock();
        rig.render (4);
        // As the pad asks its processor when it loads new media, and installs it once read.
        cell.processor->setMediaPending (true);
        for (int p = 0; p < presses; ++p)
        {
            cell.pad->setState (true);
            cell.pad->setState (false);
        }
        rig.render (4);
        ASSERT_FALSE (cell.processor->isPlaying());
        cell.processor->setMediaSource (pad_test::makeWavMedia (rig.loop), 4, 120.0);
        rig.render (4);
        EXPECT_EQ (cell.pad->isPlaying(), presses % 2 == 1);
    }
}

// A pad unloaded while its media is on its way drops the start that waited for the media: the pad neither
// plays nor says it does, and the media of its next load does not start by itself.
TEST (PadPlay, APadUnloadedWhileItsMediaIsOnItsWayDropsTheStartThatWaitedForIt)
{
    for (const bool oldMediaCleared : {false, true})
    {
        SCOPED_TRACE (oldMediaCleared ? "the old media cleared, as a load does"
                                      : "the old media kept meanwhile");
        PlayRig rig;
        auto& cell = rig.add (1, Pad::loopGrid, 0, 0, rig.loop);
        rig.runClock();
        rig.render (4);
        // As the pad asks its processor when it loads new media.
        if (oldMediaCleared)
            cell.processor->clearMediaSource();
        cell.processor->setMediaPending (true);
        cell.pad->setState (true);
        cell.pad->setState (false);
        rig.render (4);
        ASSERT_TRUE (cell.processor->isStartAwaitingMedia());

        cell.pad->unload (false);
        rig.render (4);
        testing_support::drainMessages();
        EXPECT_FALSE (cell.processor->isPlaying());
        EXPECT_FALSE (cell.pad->isPlaying());
        EXPECT_FALSE (cell.processor->isStartAwaitingMedia());

        // The next load, its reader returned at once.
        cell.processor->setMediaPending (true);
        cell.processor->setMediaSource (pad_test::makeWavMedia (rig.loop), 4, 120.0);
        rig.render (4);
        EXPECT_FALSE (cell.processor->isPlaying()) << "the next media started by itself";
    }
}

TEST (PadPlay, DrumPadsUseTheDrumQuantizeWhateverTheirOwn)
{
    PlayRig rig;
    auto& drum = rig.add (0, Pad::drumGrid, 0, 3, rig.loop);
    drum.pad->setQuantizeValue (16.0);
    rig.runClock();
    rig.render (10);

    drum.pad->setPlay (true);
    EXPECT_TRUE (drum.pad->isQuantizePending());
    const int first = rig.render (40, &drum);
    // The next eighth of a beat (2756.25 frames) after frame 2560.
    EXPECT_EQ (first, 2756 / kBlock);
    ASSERT_FALSE (rig.session.hits.empty());
    EXPECT_EQ (rig.session.hits[0], std::make_tuple (8, 0, true));
}

TEST (PadPlay, ExclusiveStopsTheColumnOnTheSameGridPointOnlyWhenThePressedPadHasMedia)
{
    PlayRig rig;
    auto& playing = rig.add (2, Pad::loopGrid, 0, 0, rig.loop);
    auto& pressed = rig.add (2, Pad::loopGrid, 1, 0, rig.loop);
    auto& empty = rig.add (2, Pad::loopGrid, 2, 0, {});
    for (auto* cell : {&playing, &pressed, &empty})
        cell->pad->setQuantizeValue (-1.0);
    rig.runClock();
    playing.pad->setDirectPlayState (true);
    rig.render (10);
    ASSERT_TRUE (playing.pad->isPlaying());

    empty.pad->setPlay (true);
    EXPECT_FALSE (playing.pad->isQuantizePending()) << "a pad without media stops nobody";

    pressed.pad->setPlay (true);
    EXPECT_TRUE (playing.pad->isQuantizePending());
    EXPECT_TRUE (pressed.pad->isQuantizePending());
    rig.render (400);
    EXPECT_FALSE (playing.pad->isPlaying());
    EXPECT_TRUE (pressed.pad->isPlaying());
}

TEST (PadPlay, DirectPlayStateActsAtOnceAndStartsAStoppedClockWhilePlayPauseIgnoresThePlayMode)
{
    PlayRig rig;
    auto& other = rig.add (1, Pad::loopGrid, 0, 0, rig.loop);
    auto& direct = rig.add (1, Pad::loopGrid, 1, 1, rig.loop);
    direct.pad->setQuantizeValue (-1.0);
    other.pad->setQuantizeValue (-1.0);
    rig.session.context.clock.setPositionMs (1000.0); // stopped, not idle
    other.pad->setDirectPlayState (true);
    EXPECT_TRUE (rig.session.context.clock.isRunning()) << "a stopped clock starts";
    rig.render (2);
    ASSERT_TRUE (other.pad->isPlaying());

    direct.pad->setDirectPlayState (true);
    rig.render (3);
    EXPECT_TRUE (direct.pad->isPlaying()) << "at once, though the pad follows a 4-beat quantize";
    EXPECT_FALSE (other.pad->isPlaying()) << "the excluded pad stops at once";

    // PlayPause on a one-shot pad: on plays, off stops (quantised here).
    direct.pad->setPlayPause (false);
    EXPECT_TRUE (direct.pad->isQuantizePending());
    rig.render (400);
    EXPECT_FALSE (direct.pad->isPlaying());
    EXPECT_EQ (direct.pad->getStringOutput (PadControlId::playingTrackId), "");
    direct.pad->setPlayPauseBlocked (true);
    direct.pad->setDirectPlayState (true);
    rig.render (2);
    EXPECT_FALSE (direct.pad->getPlayPauseState()) << "reads false while the preview pad free-plays";
}

TEST (PadPlay, VelocityRaisesTheVolumeOfAHeldPadOnlyUpwardsOutsideGateMode)
{
    for (const int mode : {0, 2})
    {
        SCOPED_TRACE (mode);
        PlayRig rig;
        auto& cell = rig.add (0, Pad::loopGrid, 0, mode, rig.loop);
        cell.pad->setPlayAndVolume (0.6);
        EXPECT_DOUBLE_EQ (cell.pad->getVolume(), 0.6);
        cell.pad->setPlayAndVolume (0.4);
        EXPECT_DOUBLE_EQ (cell.pad->getVolume(), mode == 2 ? 0.4 : 0.6);
        cell.pad->setVelocityEnabled (false);
        EXPECT_DOUBLE_EQ (cell.pad->getVolume(), 1.0);
    }
}

TEST (PadPlay, TheAutopilotDeniesLoopPadsButNotDrumPads)
{
    PlayRig rig;
    rig.session.autopilot = true;
    rig.session.packDrumQuantize = 0.0;
    auto& loop = rig.add (0, Pad::loopGrid, 0, 0, rig.loop);
    auto& drum = rig.add (0, Pad::drumGrid, 0, 1, rig.loop);
    rig.runClock();

    loop.pad->setPlay (true);
    EXPECT_EQ (loop.posted (PadControlId::playDenied).size(), 1u);
    EXPECT_TRUE (rig.session.steps.empty());
    rig.render (4);
    EXPECT_FALSE (loop.pad->isPlaying());

    drum.pad->setPlay (true);
    rig.render (4);
    EXPECT_TRUE (drum.pad->isPlaying());
    EXPECT_TRUE (drum.posted (PadControlId::playDenied).empty());
}

TEST (PadPlay, AQuantizedRecordingCountsDownByBeatAndASecondRecordCancelsIt)
{
    PlayRig rig;
    auto& cell = rig.add (0, Pad::loopGrid, 0, 0, rig.loop);
    cell.pad->setQuantizeValue (-1.0);
    rig.runClock();
    rig.render (10);

    cell.pad->setRecordControl (true);
    EXPECT_TRUE (cell.pad->isRecordWait());
    EXPECT_TRUE ((bool)cell.posted (PadControlId::recordWait).back());
    EXPECT_TRUE (rig.session.focusLocked);
    ASSERT_NE (rig.session.recordingStream, nullptr);
    EXPECT_EQ (cell.pad->getRecordBeatCountDown(), 4);

    rig.renderUntilFrame (88200);
    rig.render (2);
    std::vector<int> countDown;
    for (const auto& v : cell.posted (PadControlId::recordBeatCountDown))
        countDown.push_back ((int)v);
    EXPECT_EQ (countDown, (std::vector<int>{4, 3, 2, 1, -1}));
    EXPECT_TRUE (cell.pad->isRecordOn());
    EXPECT_TRUE (rig.session.sampleRecording);
    EXPECT_FALSE (cell.pad->isRecordWait());

    PlayRig again;
    auto& second = again.add (0, Pad::loopGrid, 0, 0, again.loop);
    second.pad->setQuantizeValue (-1.0);
    again.runClock();
    again.render (10);
    second.pad->setRecordControl (true);
    second.pad->setRecordControl (true);
    EXPECT_FALSE (second.pad->isRecordWait());
    EXPECT_FALSE ((bool)second.posted (PadControlId::recordWait).back());
    again.render (400);
    EXPECT_FALSE (second.pad->isRecordOn());
    EXPECT_FALSE (again.session.sampleRecording);
}

TEST (PadPlay, AQuantizedRecordingStartTakesNoLockAndNoAllocationOnTheAudioThread)
{
    // A pattern (drum-pad recording mode 0), the drum pads' sound (1) and a loop pad's sample (2): the
    // blocks up to and past the bar's grid point render on a thread of their own, as a device's would.
    // The block that starts the recording takes no more locks and allocations than any other block (the
    // rig's own block, its output buffer and step list, takes a few of each every time).
    struct Case
    {
        int mode;
        bool drumPads;
    };
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}})
    {
        SCOPED_TRACE ("recording mode " + juce::String (c.mode));
        PlayRig rig;
        rig.session.features.add ("Drumming");
        auto& cell = rig.add (0, Pad::loopGrid, 0, 0, rig.loop);
        cell.pad->setQuantizeValue (-1.0);
        rig.runClock();
        rig.render (10);
        if (c.drumPads)
        {
            rig.session.settings[Pad::kDrumPadRecordingModeSettingId] = c.mode;
            cell.pad->setRecordDrumPadsControl (true);
        }
        else
        {
            cell.pad->setRecordControl (true);
        }
        ASSERT_EQ (rig.session.recordingMode, c.mode);
        ASSERT_TRUE (cell.pad->isRecordWait());
        cell.pad->setOutputHook (nullptr); // the rig's hook keeps what is posted under a lock of its own

        expectBlocksTakeNoLockAndNoAllocation (rig, *cell.processor,
                                               88200 / pad_test::kPlayRigBlock - 10 + 4);
        testing_support::drainMessages();

        EXPECT_FALSE (cell.pad->isRecordWait());
        if (c.mode == 0)
            EXPECT_TRUE (cell.pad->getSequencer()->isRecording());
        else
            EXPECT_TRUE (rig.session.sampleRecording);
        if (c.drumPads)
            cell.pad->setRecordDrumPadsControl (false);
        else
            cell.pad->setRecordControl (false);
        if (c.mode == 0)
        {
            // A pattern's stop runs on to the end of its quantum, a bar here: the audio thread ends it there.
            expectBlocksTakeNoLockAndNoAllocation (rig, *cell.processor, 88200 / pad_test::kPlayRigBlock + 4);
            testing_support::drainMessages();
            EXPECT_FALSE (cell.pad->getSequencer()->isRecording());
        }
    }
}

TEST (PadPlay, AQuantizedStartAndStopTakeNoLockAndNoAllocationOnTheAudioThreadAndListenersHearBoth)
{
    // The blocks through a quantised start and, a bar later, a quantised stop render on a thread of their
    // own: the blocks that start and stop the pad take no more locks and allocations than any other, and
    // the message thread tells the listeners and subscribers of both afterwards.
    // What the listeners and the Play subscribers hear: each change once.
    struct Heard : Pad::Listener
    {
        explicit Heard (Pad& padHeard) : pad (padHeard) { pad.addListener (this); }
        ~Heard()
        {
            pad.setOutputHook (nullptr);
            pad.removeListener (this);
        }
        void playStateChanged (Pad*, bool playing) override { add (listened, playing); }
        static void add (std::vector<bool>& changes, bool playing) { changes.push_back (playing); }
        // After the audio thread's blocks: the hook is called on the message thread only.
        void hearPlayPosts()
        {
            pad.setOutputHook (
                [this] (juce::uint16 id, const juce::var& v)
                {
                    if (id == toNumber (PadControlId::play))
                        add (posted, (bool)v);
                });
        }
        Pad& pad;
        std::vector<bool> listened, posted;
    };
    PlayRig rig;
    rig.session.realtimeSteps = true; // the session marks a pad's step in atomics, as the real one does
    auto& cell = rig.add (0, Pad::loopGrid, 0, 0, rig.loop);
    cell.pad->setQuantizeValue (-1.0);
    Heard heard (*cell.pad);
    rig.runClock();
    rig.render (10);
    cell.pad->setPlay (true);
    ASSERT_TRUE (cell.pad->isQuantizePending());

    cell.pad->setOutputHook (nullptr); // the rig's hook keeps what is posted under a lock of its own
    expectBlocksTakeNoLockAndNoAllocation (rig, *cell.processor, 88200 / kBlock - 10 + 4);
    heard.hearPlayPosts();
    EXPECT_TRUE (
        waitUntil ([&] { return cell.pad->isPlaying() && heard.posted == std::vector<bool>{true}; }));
    EXPECT_EQ (heard.listened, (std::vector<bool>{true}));

    // The presses' own replies on Play are not heard: only the play state's changes are.
    cell.pad->setOutputHook (nullptr);
    cell.pad->setPlay (false); // a release does nothing; the next press stops it on the next bar line
    cell.pad->setPlay (true);
    ASSERT_TRUE (cell.pad->isQuantizePending());
    expectBlocksTakeNoLockAndNoAllocation (rig, *cell.processor, 88200 / kBlock + 4);
    heard.hearPlayPosts();
    EXPECT_TRUE (waitUntil (
        [&] {
            return !cell.pad->isPlaying() && heard.posted == std::vector<bool>{true, false};
        }));
    EXPECT_EQ (heard.listened, (std::vector<bool>{true, false}));
    EXPECT_FALSE (cell.pad->isQuantizePending());
}

TEST (PadPlay, EachPlayStateChangeIsHeardOnceInOrderByListenersAndSubscribers)
{
    // What a controller's feedback or a remote sends is what they hear: a change heard twice is sent
    // twice. Each step asks a start (true) or a stop (false); a block is rendered after the steps marked,
    // and its reports delivered on the message thread or, where a case says so, on another thread.
    struct Step
    {
        bool play, renderAfter;
    };
    struct Case
    {
        const char* name;
        bool reportsElsewhere;
        std::vector<Step> steps;
        std::vector<bool> heard;
    };
    const std::vector<Step> startStopStart{{true, true}, {false, true}, {true, true}};
    const std::vector<Case> cases{
        {"a start, then a stop in a later turn", false, {{true, true}}, {true}},
        {"a start, a stop and a start, one block each, in one message-thread turn",
         false,
         startStopStart,
         {true, false, true}},
        {"a start, a stop and a start within one block",
         false,
         {{true, false}, {false, false}, {true, true}},
         {true}},
        {"a start, a stop and a start reported on another thread", true, startStopStart, {true, false, true}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        struct Heard : Pad::Listener
        {
            explicit Heard (Pad& padHeard) : pad (padHeard) { pad.addListener (this); }
            ~Heard() { pad.removeListener (this); }
            void playStateChanged (Pad*, bool playing) override { listened.push_back (playing); }
            Pad& pad;
            std::vector<bool> listened;
        };
        PlayRig rig;
        auto& cell = rig.add (0, Pad::loopGrid, 0, 0, rig.loop);
        rig.runClock();
        rig.render (2);
        testing_support::drainMessages();
        Heard heard (*cell.pad);
        {
            const std::lock_guard<std::mutex> locked (cell.outputMutex);
            cell.outputs.clear();
        }

        const auto renderBlock = [&]
        {
            if (!c.reportsElsewhere)
            {
                rig.render (1);
                return;
            }
            rig.session.render ({cell.processor.get()}, rig.block);
            std::thread ([&] { cell.processor->deliverPendingReports(); }).join();
            rig.session.context.clock.deliverPositionChange();
        };
        for (const auto& step : c.steps)
        {
            cell.pad->setDirectPlayState (step.play);
            if (step.renderAfter)
                renderBlock();
        }
        ASSERT_TRUE (waitUntil ([&] { return heard.listened.size() >= c.heard.size(); }));
        testing_support::drainMessages();
        const auto asBools = [&] (PadControlId id)
        {
            std::vector<bool> values;
            for (const auto& v : cell.posted (id))
                values.push_back ((bool)v);
            return values;
        };
        EXPECT_EQ (heard.listened, c.heard) << "listeners";
        EXPECT_EQ (asBools (PadControlId::directPlayState), c.heard) << "DirectPlayState";
        EXPECT_EQ (asBools (PadControlId::play), c.heard) << "Play";

        // The stop that follows, in a turn of its own, is heard once more.
        cell.pad->setDirectPlayState (false);
        renderBlock();
        ASSERT_TRUE (waitUntil ([&] { return heard.listened.size() > c.heard.size(); }));
        testing_support::drainMessages();
        auto withStop = c.heard;
        withStop.push_back (false);
        EXPECT_EQ (heard.listened, withStop) << "listeners";
        EXPECT_EQ (asBools (PadControlId::directPlayState), withStop) << "DirectPlayState";
        EXPECT_EQ (asBools (PadControlId::play), withStop) << "Play";
    }
}

TEST (PadPlay, AQuantizedSampleRecordingStartsItsCaptureInTheBlockOfTheBar)
{
    // Recording modes 1 and 2 capture samples from the moment the recorder starts: it starts in the block
    // that holds the bar's frame, never the 200 ms early that a pattern recording may start.
    for (const int mode : {1, 2})
    {
        SCOPED_TRACE ("recording mode " + juce::String (mode));
        PlayRig rig;
        rig.session.recordingMode = mode;
        auto& cell = rig.add (0, Pad::loopGrid, 0, 0, rig.loop);
        cell.pad->setQuantizeValue (-1.0);
        rig.runClock();
        rig.render (10);
        cell.pad->setRecordControl (true);
        ASSERT_TRUE (cell.pad->isRecordWait());

        rig.renderUntilFrame (88200);
        EXPECT_FALSE (rig.session.sampleRecording) << "the blocks before the bar's block capture nothing";
        rig.render (1);
        EXPECT_TRUE (rig.session.sampleRecording) << "the bar's block starts the capture";
    }
}

TEST (PadPlay, ARecordPressFromAControllersThreadArmsOnTheMessageThread)
{
    // Both record controls make the take's file and prepare or arm the recorder, which the message thread
    // alone may do: a press from a MIDI or remote thread is carried there, and its release after it.
    for (const bool drumPads : {false, true})
    {
        SCOPED_TRACE (drumPads ? "RecordDrumPads" : "Record");
        PlayRig rig;
        rig.session.features.add ("Drumming");
        rig.session.settings[Pad::kDrumPadRecordingModeSettingId] = 1; // the drum pads' sound, a sample
        auto& cell = rig.add (0, Pad::loopGrid, 0, 0, rig.loop);
        const auto press = [&] (bool on)
        {
            std::thread controller (
                [&]
                {
                    if (drumPads)
                        cell.pad->setRecordDrumPadsControl (on);
                    else
                        cell.pad->setRecordControl (on);
                });
            controller.join();
        };

        press (true);
        EXPECT_EQ (rig.session.recordingStream, nullptr);
        EXPECT_FALSE (rig.session.focusLocked);
        testing_support::drainMessages();
        EXPECT_NE (rig.session.recordingStream, nullptr);
        EXPECT_TRUE (rig.session.focusLocked);
        EXPECT_TRUE (drumPads ? cell.pad->isRecordDrumPadsOn() : cell.pad->isRecordOn());

        press (false);
        EXPECT_TRUE (rig.session.focusLocked);
        testing_support::drainMessages();
        EXPECT_FALSE (rig.session.focusLocked);
        EXPECT_FALSE (drumPads ? cell.pad->isRecordDrumPadsOn() : cell.pad->isRecordOn());
    }
}

TEST (PadPlay, ARecordingFileThatCannotBeMadeArmsNothing)
{
    PlayRig rig;
    auto& cell = rig.add (0, Pad::loopGrid, 0, 0, rig.loop);
    rig.session.dataFolder = rig.folder.file ("not-a-folder");
    rig.session.dataFolder.replaceWithText ("x");
    cell.pad->setRecordControl (true);
    EXPECT_FALSE (cell.pad->isRecordWait());
    EXPECT_FALSE (cell.pad->isRecordOn());
    EXPECT_FALSE ((bool)cell.posted (PadControlId::record).back());
    EXPECT_FALSE (rig.session.focusLocked);
}

TEST (PadPlay, AFailedPatternRecordingEndsSoTheSessionNoLongerRefusesPads)
{
    PlayRig rig;
    rig.session.features.add ("Drumming");
    auto& cell = rig.add (0, Pad::loopGrid, 0, 0, rig.loop);
    ASSERT_NE (cell.pad->getSequencer(), nullptr);
    cell.pad->setRecordDrumPadsControl (true); // the setting gives mode 0, a pattern; the clock is idle
    EXPECT_EQ (rig.session.recordingMode, 0);
    EXPECT_TRUE (cell.pad->isRecordDrumPadsOn());
    EXPECT_TRUE (cell.pad->isRecordWait()) << "an unquantised start waits for its end";

    cell.pad->sequenceRecordingFailed();
    EXPECT_FALSE (cell.pad->isRecordDrumPadsOn());
    EXPECT_FALSE (cell.pad->isRecordWait());
    EXPECT_FALSE (rig.session.focusLocked);

    // A written pattern whose row cannot be loaded back ends the recording as well.
    cell.pad->setRecordDrumPadsControl (true);
    cell.pad->sequenceRecorded (rig.folder.file ("missing.mid").getFullPathName());
    EXPECT_FALSE (cell.pad->isRecordWait());
    EXPECT_FALSE (cell.pad->isRecordDrumPadsOn());
}

TEST (PadPlay, ReplayedEventsPlayDrumPadsByTheirModeAndNoteOffsReachOnlyGatePads)
{
    PlayRig rig;
    rig.session.features.add ("Drumming");
    auto& owner = rig.add (0, Pad::loopGrid, 0, 0, rig.loop);
    auto& toggle = rig.add (0, Pad::drumGrid, 1, 1, rig.loop); // index 1
    auto& gate = rig.add (1, Pad::drumGrid, 0, 2, rig.loop);   // index 8
    rig.runClock();

    owner.pad->sequenceEvent (true, 1);
    owner.pad->sequenceEvent (true, 8);
    rig.render (3);
    EXPECT_TRUE (toggle.pad->isPlaying());
    EXPECT_TRUE (gate.pad->isPlaying());
    EXPECT_EQ (rig.session.exclusiveStops, 0) << "no exclusive stop";

    owner.pad->sequenceEvent (false, 1);
    owner.pad->sequenceEvent (false, 8);
    owner.pad->sequenceEvent (true, 30); // no such pad
    rig.render (8);
    EXPECT_TRUE (toggle.pad->isPlaying());
    EXPECT_FALSE (gate.pad->isPlaying());
}

TEST (PadPlay, AOneShotThatEndsTurnsItsOutputsOffAndAsksForTheIdleClockReset)
{
    PlayRig rig;
    auto& cell = rig.add (0, Pad::loopGrid, 0, 1, rig.shortShot);
    rig.runClock();
    cell.pad->setState (true);
    rig.render (2);
    testing_support::drainMessages();
    ASSERT_TRUE (cell.pad->isPlaying());
    EXPECT_EQ (cell.pad->getPadState(), 3);

    rig.render (30);
    ASSERT_TRUE (waitUntil ([&] { return rig.session.clockResets > 0; }));
    EXPECT_FALSE (cell.pad->isPlaying());
    EXPECT_FALSE (cell.pad->getState());
    EXPECT_FALSE ((bool)cell.posted (PadControlId::play).back());
    EXPECT_FALSE ((bool)cell.posted (PadControlId::state).back());
    EXPECT_EQ ((int)cell.posted (PadControlId::padState).back(), 1);
}

TEST (PadPlay, CommandsFromTwoThreadsRunAgainstTheAudioThread)
{
    PlayRig rig;
    auto& a = rig.add (0, Pad::loopGrid, 0, 0, rig.loop);
    auto& b = rig.add (0, Pad::loopGrid, 1, 2, rig.loop);
    for (auto* cell : {&a, &b})
        cell->pad->setQuantizeValue (1.0);
    rig.runClock();

    std::atomic<bool> done{false};
    const auto press = [&] (Pad& pad, int seed)
    {
        juce::Random random (seed);
        for (int i = 0; i < 300; ++i)
        {
            switch (random.nextInt (5))
            {
            case 0:
                pad.setPlayAndVolume (random.nextDouble());
                break;
            case 1:
                pad.setPlay (false);
                break;
            case 2:
                pad.requestStop (3);
                break;
            case 3:
                pad.setPlayPause (random.nextBool());
                break;
            default:
                pad.cancelQuantizedRequest();
                break;
            }
        }
    };
    std::thread midi ([&] { press (*a.pad, 1); });
    std::thread osc (
        [&]
        {
            press (*b.pad, 2);
            press (*a.pad, 3);
        });
    std::thread audio (
        [&]
        {
            while (!done.load())
                rig.render (1);
        });
    midi.join();
    osc.join();
    done = true;
    audio.join();
    testing_support::drainMessages();
    SUCCEED();
}

} // namespace pad_play_test

namespace pad_realtime_test
{

using torvane_engine::Pad;

/** Renders the rig's processors block by block on a thread of its own, the way the device's callback
    does: the block only tries the audio lock, and what its thread allocates or locks meanwhile is
    counted. The message thread asks for each block and hears what changed between blocks. */
class AudioThread
{
public:
    explicit AudioThread (pad_test::PlayRig& rigToRender)
        : rig (rigToRender), block (2, pad_test::kPlayRigBlock), own (2, pad_test::kPlayRigBlock)
    {
        for (auto& cell : rig.cells)
            processors.push_back (cell->processor.get());
        thread = std::thread ([this] { run(); });
    }

    ~AudioThread()
    {
        quit = true;
        thread.join();
    }

    AudioThread (const AudioThread&) = delete;
    AudioThread& operator= (const AudioThread&) = delete;

    /** Renders up to n blocks, delivering between them what the message thread would; stops after the
        block in which until() holds. Message thread. */
    bool render (int n, const std::function<bool()>& until = {})
    {
        for (int i = 0; i < n; ++i)
        {
            const int asked = ++requested;
            if (!testing_support::waitUntilWithoutMessageLoop ([&] { return rendered.load() == asked; }))
                return false;
            for (auto* processor : processors)
                processor->deliverPendingReports();
            rig.session.context.clock.deliverPositionChange();
            testing_support::drainMessages();
            if (until && until())
                return true;
        }
        return !until;
    }

    std::atomic<long> allocations{0}, locks{0}, missed{0};

private:
    void run()
    {
        juce::MidiBuffer midi;
        while (!quit.load())
        {
            if (rendered.load() == requested.load())
            {
                std::this_thread::yield();
                continue;
            }
            const long locksBefore = testing_support::mutexLocksOnThisThread();
            {
                const testing_support::ScopedRealtimeCheck check;
                renderBlock (midi);
                allocations += check.getAllocationCount();
            }
            locks += testing_support::mutexLocksOnThisThread() - locksBefore;
            ++rendered;
        }
    }

    void renderBlock (juce::MidiBuffer& midi)
    {
        const juce::ScopedTryLock audio (rig.session.context.lock);
        if (!audio.isLocked())
        {
            ++missed;
            return;
        }
        rig.session.context.clock.advance (block);
        pad_test::PadSessionDouble::playInto (processors, block, own, midi);
    }

    pad_test::PlayRig& rig;
    std::vector<torvane_engine::PadAudioProcessor*> processors;
    juce::AudioBuffer<float> block, own;
    std::atomic<int> requested{0}, rendered{0};
    std::atomic<bool> quit{false};
    std::thread thread;
};

TEST (PadPlayRealtime, QuantisedStartsAndStopsLoopEndsAndOneShotEndsNeitherAllocateNorLockOnTheAudioThread)
{
    pad_test::PlayRig rig;
    auto& loop = rig.add (0, Pad::loopGrid, 0, 0, rig.loop);
    auto& shot = rig.add (1, Pad::loopGrid, 0, 1, rig.shortShot);
    for (auto* cell : {&loop, &shot})
        cell->pad->setQuantizeValue (1.0);
    rig.session.realtimeSteps = true;
    rig.runClock();
    AudioThread audio (rig);
    ASSERT_TRUE (audio.render (4));

    // A quantised start of the loop, then of the one-shot, which plays to its end.
    loop.pad->setPlay (true);
    ASSERT_TRUE (audio.render (200, [&] { return loop.pad->isPlaying(); }));
    shot.pad->setPlay (true);
    ASSERT_TRUE (audio.render (200, [&] { return shot.pad->isPlaying(); }));
    ASSERT_TRUE (audio.render (200, [&] { return !shot.pad->isPlaying(); }));

    // The loop wraps at its end (2 s), then stops on the grid.
    ASSERT_TRUE (audio.render (400));
    EXPECT_TRUE (loop.pad->isPlaying());
    loop.pad->setPlay (false); // a release: ignored in this mode
    loop.pad->setPlay (true);
    ASSERT_TRUE (audio.render (200, [&] { return !loop.pad->isPlaying(); }));

    EXPECT_EQ (audio.allocations.load(), 0);
    if (testing_support::countsMutexLocks())
    {
        EXPECT_EQ (audio.locks.load(), 0);
    }
    EXPECT_EQ (audio.missed.load(), 0);
}

} // namespace pad_realtime_test
