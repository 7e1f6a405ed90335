/*
 * Renders a PadAudioProcessor block by block against a test clock and checks its parameters,
 * playback states, fades, tempo following, phase lock, sequencer replay and behaviour across
 * threads. Most tests use a PadRig: they install media, optionally run the clock, issue commands
 * and then call render, after which the state, the peak and the samples describe the block just
 * made. Commands take effect at block boundaries or at a clock grid point, so the tests count
 * blocks to measure time. Parameter listeners and the sequencer's owner show what the processor
 * reports to others and on which thread.
 */
#include "engine/graph/PadAudioProcessor.h"

#include "engine/pads/Sequencer.h"
#include "engine/tests/support/PadTestRig.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <map>
#include <thread>

namespace pad_processor_test
{

using torvane_engine::PadAudioProcessor;
using Pad = torvane_engine::PadAudioProcessor;

constexpr double kRate = 44100.0;
constexpr int kBlock = 256;
// 256 frames at 44,100 Hz last about 5.8 ms, the unit behind the block counts in the tests below.
constexpr double kBlockMs = kBlock * 1000.0 / kRate;

/** A WAV loop of 4 beats at 100 BPM (2.4 s): a 440 Hz sine of amplitude 0.5. */
struct LoopFile
{
    LoopFile()
    {
        file = folder.file ("loop.wav");
        // A constructor cannot use a fatal gtest assertion, so the result is kept here and each
        // test asserts it before using the file.
        ok = pad_test::writePadWav (file, 105840, pad_test::padSine());
    }

    testing_support::TempDirectory folder;
    juce::File file;
    bool ok = false;
};

/** Starts the pad when its quantised action comes due. */
struct StartingTarget : brio::QuantizedActionTarget
{
    // Called from within the block that reaches the due time, so the start it makes is heard in
    // that same block.
    bool quantizedActionDue() override
    {
        ++fired;
        pad->startPlayback (true);
        return true;
    }

    // Has to be set before an action is scheduled, because the callback uses it unchecked.
    Pad* pad = nullptr;
    int fired = 0;
};

/** Hears the processor's parameter changes. */
struct ParameterLog : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        last[index] = value;
        ++count[index];
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    // Keyed by parameter index and not by id. The two differ for some parameters, so lookups go
    // through indexOf.
    std::map<int, float> last;
    std::map<int, int> count;
};

// Searches the processor's own index-to-id mapping, so the tests don't depend on the parameter
// order. An id that is not listed gives -1.
int indexOf (Pad& pad, int id)
{
    for (int i = 0; i < pad.getNumParameters(); ++i)
        if (pad.getLocalId (i) == id)
            return i;
    return -1;
}

} // namespace pad_processor_test

using namespace pad_processor_test;

TEST (PadAudioProcessor, ANewProcessorHasItsParametersInOrderWithTempoFollowBeforeSpeedFactor)
{
    pad_test::TestEngineContext context;
    Pad pad ("Pad", true, context);

    EXPECT_EQ (pad.getNumParameters(), 25);
    // The playback state is stored as a number of sevenths: a new pad holds 6/7, and a later test
    // sees 1/7 reported on a start.
    EXPECT_FLOAT_EQ ((float)pad.getLocalParameter (Pad::kPlaybackState), 6.0f / 7.0f);
    EXPECT_EQ (pad.getLocalParameter (Pad::kGain), 0.5);
    EXPECT_EQ (pad.getLocalParameter (Pad::kPan), 0.5);
    EXPECT_EQ (pad.getLocalParameter (Pad::kSpeedFactor), 0.5);
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    EXPECT_EQ (pad.getParameterName (22), "TempoFollow");
    EXPECT_EQ (pad.getParameterName (23), "SpeedFactor");
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    EXPECT_EQ (pad.getLocalId (22), 23);
    // Indices 22 and 23 carry each other's ids, so an index must not be used as an id. An index
    // past the end gives -1.
    EXPECT_EQ (pad.getLocalId (23), 22);
    EXPECT_EQ (pad.getLocalId (25), -1);
    EXPECT_FALSE (pad.isPlaying());

    // Ids outside 0..24 read 0 and write nothing.
    EXPECT_EQ (pad.getLocalParameter (25), 0.0);
    EXPECT_EQ (pad.getLocalParameter (-1), 0.0);
    pad.setLocalParameter (-1, true, 0.9);
    pad.setLocalParameter (25, true, 0.9);
    // Looking through all the parameters also catches a write that landed on a neighbouring index.
    for (int i = 0; i < pad.getNumParameters(); ++i)
        EXPECT_NE (pad.getParameterValue (i), 0.9f);
}

TEST (PadAudioProcessor, ConvertsRepeatSpeedAndTransposeValues)
{
    // The value is cut down to whole tenths, not rounded: 0.39 is 3.9 tenths and gives index 3.
    EXPECT_EQ (Pad::valueToRepeatFrequency (0.39f), 3);
    EXPECT_DOUBLE_EQ (Pad::repeatFrequencyToValue (3), 0.3);
    // Index 0 means no repeat and answers -1 beats. In the other direction, a length that matches
    // no step, such as 0.01 beats, gives index 0.
    EXPECT_EQ (Pad::repeatBeatsForIndex (0), -1.0);
    EXPECT_EQ (Pad::repeatBeatsForIndex (3), 0.25);
    EXPECT_EQ (Pad::repeatIndexForBeats (2.0f), 6);
    EXPECT_EQ (Pad::repeatIndexForBeats (0.01f), 0);

    // The factor doubles with each quarter of the range and runs in a straight line between those
    // points: 0.375 lies midway between 0.25 (factor 0.5) and 0.5 (factor 1.0), and so gives 0.75.
    // Likewise 0.875 lies midway between factors 2 and 4 and gives 3.
    const struct
    {
        double value, factor;
    } speeds[] = {{0.0, 0.25}, {0.25, 0.5}, {0.375, 0.75}, {0.5, 1.0}, {0.875, 3.0}, {1.0, 4.0}};
    for (const auto& s : speeds)
    {
        SCOPED_TRACE (s.value);
        EXPECT_DOUBLE_EQ (Pad::speedFactorForValue (s.value), s.factor);
        EXPECT_DOUBLE_EQ (Pad::valueForSpeedFactor (s.factor), s.value);
    }
    // Input outside the range is clamped: 7.0 acts as 1.0, and a factor below 0.25 gives the value
    // 0.
    EXPECT_DOUBLE_EQ (Pad::speedFactorForValue (7.0), 4.0);
    EXPECT_DOUBLE_EQ (Pad::valueForSpeedFactor (0.1), 0.0);

    pad_test::TestEngineContext context;
    Pad pad ("Pad", true, context);
    // The parameter holds a normalised position and not the ratio: 0.75 is stored as 0.25, and 2.0
    // is the top of the range at 1.0. Both must come back unchanged.
    pad.setTransposeRatio (0.75);
    EXPECT_DOUBLE_EQ (pad.getLocalParameter (Pad::kTransposeKey), 0.25);
    EXPECT_DOUBLE_EQ (pad.getTransposeRatio(), 0.75);
    pad.setTransposeRatio (2.0);
    EXPECT_DOUBLE_EQ (pad.getLocalParameter (Pad::kTransposeKey), 1.0);
    EXPECT_DOUBLE_EQ (pad.getTransposeRatio(), 2.0);
    pad.setSpeedFactor (3.0);
    EXPECT_DOUBLE_EQ (pad.getSpeedFactor(), 3.0);
    EXPECT_TRUE (pad.isSpeedChanged());
}

TEST (PadAudioProcessor, WithTheClockStoppedAStartedPadPlaysFromTheNextBlock)
{
    LoopFile loop;
    ASSERT_TRUE (loop.ok);
    pad_test::PadRig rig (true);
    rig.pad.setMediaSource (pad_test::makeWavMedia (loop.file), 4, 100.0);
    ParameterLog log;
    rig.pad.addListener (&log);

    rig.render();
    EXPECT_EQ (rig.peak(), 0.0f);
    rig.pad.startPlayback (false);
    // The state change is reported from within startPlayback, before any block has been rendered.
    EXPECT_EQ (log.last[indexOf (rig.pad, Pad::kPlaybackState)], 1.0f / 7.0f);
    rig.render();
    // The first block only has to be audible; the level of the 0.5 sine is checked 20 blocks
    // later.
    EXPECT_GT (rig.peak(), 0.01f);
    for (int i = 0; i < 20; ++i)
        rig.render();
    EXPECT_GT (rig.peak(), 0.3f);
    EXPECT_EQ (rig.pad.getPlaybackState(), Pad::kPlaying);
    EXPECT_GT (rig.pad.getProgress(), 0.0);
    // The log is declared after the rig and so is destroyed first; the pad must not keep a pointer
    // to it.
    rig.pad.removeListener (&log);
}

TEST (PadAudioProcessor, AQuantisedStartFiresInTheBlockHoldingTheGridPointOrAtOnceWhenJustPast)
{
    LoopFile loop;
    ASSERT_TRUE (loop.ok);

    // The grid point of one beat at 120 BPM lies at 500 ms.
    pad_test::PadRig rig (true);
    rig.pad.setMediaSource (pad_test::makeWavMedia (loop.file), 4, 100.0);
    StartingTarget target;
    target.pad = &rig.pad;
    rig.pad.createQuantizedAction (&target);
    rig.runClock (120.0);
    for (int i = 0; i < 10; ++i)
        rig.render();
    rig.pad.scheduleQuantizedAction (3, 0.0);

    int firstLoud = -1;
    double clockAtFirst = 0.0;
    // 100 blocks are about 580 ms, longer than one beat at 120 BPM, so the loop passes a grid
    // point before it gives up.
    for (int i = 0; i < 100 && firstLoud < 0; ++i)
    {
        rig.render();
        if (rig.peak() > 0.0f)
        {
            firstLoud = i;
            // Read after the render, so this is the clock at the end of the block; taking one
            // block away gives its start. The two checks below place 500 ms between them.
            clockAtFirst = rig.context.clock.getPositionMs();
        }
    }
    ASSERT_GE (firstLoud, 0);
    EXPECT_EQ (target.fired, 1);
    // The block that sounds first is the one whose step crossed the grid point.
    EXPECT_GE (clockAtFirst, 500.0);
    EXPECT_LT (clockAtFirst - kBlockMs, 500.0);

    // 5 ms after a grid point the start fires in the very next block.
    pad_test::PadRig late (true);
    late.pad.setMediaSource (pad_test::makeWavMedia (loop.file), 4, 100.0);
    StartingTarget lateTarget;
    lateTarget.pad = &late.pad;
    late.pad.createQuantizedAction (&lateTarget);
    late.runClock (120.0);
    // One block carries the clock from 497 ms to about 502.8 ms. The grid point has then just been
    // passed when the action is scheduled, and waiting for the next one would delay the start by
    // almost a whole beat.
    late.context.clock.start (497.0);
    late.render();
    ASSERT_GT (late.context.clock.getPositionMs(), 500.0);
    late.pad.scheduleQuantizedAction (3, 0.0);
    late.render();
    EXPECT_EQ (lateTarget.fired, 1);
    EXPECT_GT (late.peak(), 0.0f);
}

TEST (PadAudioProcessor, RequestsWhileMediaIsPendingTakeEffectOnInstallation)
{
    LoopFile loop;
    ASSERT_TRUE (loop.ok);
    {
        pad_test::PadRig rig (true);
        rig.pad.setMediaPending (true);
        // With media pending the start is only remembered, so the pad does not count as playing
        // until setMediaSource installs the media and carries the start out.
        rig.pad.startPlayback (false);
        EXPECT_FALSE (rig.pad.isPlaying());
        rig.pad.setMediaSource (pad_test::makeWavMedia (loop.file), 4, 100.0);
        EXPECT_TRUE (rig.pad.isPlaying());
    }
    {
        pad_test::PadRig rig (true);
        rig.pad.setMediaPending (true);
        rig.pad.startPlayback (false);
        // A stop while the media is pending withdraws the remembered start, so installing the
        // media leaves the pad stopped.
        rig.pad.requestStop (true);
        rig.pad.setMediaSource (pad_test::makeWavMedia (loop.file), 4, 100.0);
        EXPECT_FALSE (rig.pad.isPlaying());
    }
    {
        // The media never came (its file could not be read): the start goes with it, and the media of a
        // later load does not start by itself.
        pad_test::PadRig rig (true);
        rig.pad.setMediaPending (true);
        rig.pad.startPlayback (false);
        rig.pad.setMediaPending (false);
        EXPECT_FALSE (rig.pad.isStartAwaitingMedia());
        // Pending again for a new load: the start dropped with the first load must not come back.
        rig.pad.setMediaPending (true);
        EXPECT_FALSE (rig.pad.isStartAwaitingMedia());
        rig.pad.setMediaSource (pad_test::makeWavMedia (loop.file), 4, 100.0);
        EXPECT_FALSE (rig.pad.isPlaying());
    }
}

TEST (PadAudioProcessor, ACancelledStopFadesBackInAndAGateStopLastsTheRelease)
{
    LoopFile loop;
    ASSERT_TRUE (loop.ok);
    pad_test::PadRig rig (true);
    rig.pad.setMediaSource (pad_test::makeWavMedia (loop.file), 4, 100.0);
    rig.pad.setPlayMode (2);
    // Release 0.1 of 105,840 frames: a fade of 10,584 frames, 42 blocks.
    rig.pad.setLocalParameter (Pad::kRelease, false, 0.1);
    rig.pad.setLocalParameter (Pad::kTimeStretch, false, 0.0);
    rig.pad.startPlayback (false);
    for (int i = 0; i < 20; ++i)
        rig.render();
    const float full = rig.peak();
    EXPECT_GT (full, 0.3f);

    rig.pad.requestStop (true);
    // 21 blocks are 5,376 of the 10,584 fade frames, about half, so the peak has to be well under
    // the level before the stop while the pad is still stopping.
    for (int i = 0; i < 21; ++i)
        rig.render();
    EXPECT_LT (rig.peak(), full * 0.6f);
    EXPECT_EQ (rig.pad.getPlaybackState(), Pad::kStopping);
    rig.pad.cancelStop();
    // The pad returns to full level within two blocks; it does not take the length of the release
    // to come back.
    rig.render();
    rig.render();
    EXPECT_EQ (rig.pad.getPlaybackState(), Pad::kPlaying);
    EXPECT_GT (rig.peak(), full * 0.9f);

    rig.pad.requestStop (true);
    // The second stop begins a full fade again, whatever the cancelled one had used: 10,584 / 256
    // is 41.3, so the pad ends in block 42. The limit of 200 keeps a pad that never stops from
    // hanging the test.
    int blocks = 0;
    while (rig.pad.isPlaying() && blocks < 200)
    {
        rig.render();
        ++blocks;
    }
    EXPECT_EQ (blocks, 42);
}

// Blocks half the prepared size (the pieces of a longer device block): a stop asked of a stopped pad leaves
// it stopped, a second stop during the fade lengthens nothing, and a start armed while the pad fades out
// waits past the fade's end for its grid point.
TEST (PadAudioProcessor, StopsInBlocksShorterThanTheFadeEndAndLeaveAnArmedStartWaiting)
{
    LoopFile loop;
    ASSERT_TRUE (loop.ok);
    pad_test::PadRig rig (true);
    // The rig has already prepared the pad, so it is released and prepared again for 512 frames,
    // while render still delivers 256. The short stop fade lasts one prepared block, that is, two
    // rendered ones.
    rig.pad.releaseResources();
    rig.pad.prepareToPlay (kRate, 2 * kBlock);
    rig.pad.setMediaSource (pad_test::makeWavMedia (loop.file), 4, 100.0);
    StartingTarget target;
    target.pad = &rig.pad;
    rig.pad.createQuantizedAction (&target);
    rig.runClock (120.0);
    rig.render();

    // The pad has not been started yet. Entering the stopping state here would show it as playing
    // while it has nothing to fade.
    rig.pad.requestStop (true);
    for (int i = 0; i < 8; ++i)
        rig.render();
    EXPECT_EQ (rig.pad.getPlaybackState(), Pad::kStopped) << "the stopped pad stays stopped";

    rig.pad.startPlayback (true);
    for (int i = 0; i < 10; ++i)
        rig.render();
    ASSERT_EQ (rig.pad.getPlaybackState(), Pad::kPlaying);
    rig.pad.requestStop (true);
    rig.render();
    ASSERT_EQ (rig.pad.getPlaybackState(), Pad::kStopping) << "the fade is two blocks long";
    // Asked halfway through the fade. If this restarted it, the pad would still be stopping after
    // the next block.
    rig.pad.requestStop (true);
    rig.pad.scheduleQuantizedAction (3, 0.0); // the next beat, at 500 ms
    rig.render();
    EXPECT_EQ (rig.pad.getPlaybackState(), Pad::kStopped) << "the fade ends after its two blocks";
    ASSERT_NE (rig.pad.getQuantizedAction(), nullptr);
    // The end of the fade moves the pad to stopped but must leave the scheduled action alone, or
    // the new start would be lost.
    EXPECT_TRUE (rig.pad.getQuantizedAction()->hasPendingCall()) << "the start still waits";

    // About 21 blocks, or 122 ms, have gone by, so 100 more are enough to reach the beat at 500
    // ms.
    for (int i = 0; i < 100 && target.fired == 0; ++i)
        rig.render();
    EXPECT_EQ (target.fired, 1);
    EXPECT_TRUE (rig.pad.isPlaying());
    EXPECT_GE (rig.context.clock.getPositionMs(), 500.0);
}

TEST (PadAudioProcessor, ANonLoopingPadStopsWithAOneBlockFadeAtTheRegionEnd)
{
    testing_support::TempDirectory folder;
    const auto file = folder.file ("shot.wav");
    ASSERT_TRUE (pad_test::writePadWav (file, 4410, [] (juce::int64) { return 0.5f; }));
    pad_test::PadRig rig (false);
    rig.pad.setMediaSource (pad_test::makeWavMedia (file), 0, 0.0);
    rig.pad.setLooping (false);
    rig.pad.setPlayMode (1);
    rig.pad.startPlayback (false);

    int stoppingBlocks = 0;
    int blocks = 0;
    // The starting values are chosen to fail the comparison below if no fading block is ever seen.
    float fadeStart = 0.0f, fadeEnd = 1.0f;
    while (rig.pad.isPlaying() && blocks < 100)
    {
        // Read before rendering: a block counts as a fade block only if the pad was already
        // stopping when the block began.
        const bool wasStopping = rig.pad.getPlaybackState() == Pad::kStopping;
        rig.render();
        ++blocks;
        if (wasStopping)
        {
            ++stoppingBlocks;
            fadeStart = std::abs (rig.block.getSample (0, 0));
            fadeEnd = std::abs (rig.block.getSample (0, kBlock - 1));
        }
    }
    EXPECT_FALSE (rig.pad.isPlaying());
    EXPECT_EQ (stoppingBlocks, 1);
    EXPECT_LE (fadeEnd, fadeStart);
    // 100 ms of media: about 17 blocks, plus the fade.
    EXPECT_NEAR (blocks, 19, 2);
}

TEST (PadAudioProcessor, MovingTheStartOffsetFadesOutStaysSilentThenFadesIn)
{
    LoopFile loop;
    ASSERT_TRUE (loop.ok);
    pad_test::PadRig rig (false);
    rig.pad.setMediaSource (pad_test::makeWavMedia (loop.file), 4, 100.0);
    rig.pad.setLocalParameter (Pad::kTimeStretch, false, 0.0);
    rig.pad.startPlayback (false);
    for (int i = 0; i < 10; ++i)
        rig.render();
    ASSERT_GT (rig.peak(), 0.3f);

    // The change takes several blocks: one fades out at the old place, one is silent, one fades in
    // at the new place, and then the pad is playing again. A jump without this sequence would cut
    // the waveform and click.
    rig.pad.setLocalParameter (Pad::kStartOffset, false, 0.25);
    rig.render();
    EXPECT_EQ (rig.pad.getPlaybackState(), Pad::kRegionChanging);
    EXPECT_LT (std::abs (rig.block.getSample (0, kBlock - 1)), 0.01f);
    rig.render();
    EXPECT_EQ (rig.pad.getPlaybackState(), Pad::kRegionStillChanging);
    EXPECT_EQ (rig.peak(), 0.0f);
    rig.render();
    EXPECT_EQ (rig.pad.getPlaybackState(), Pad::kRegionRestored);
    EXPECT_GT (rig.peak(), 0.1f);
    rig.render();
    EXPECT_EQ (rig.pad.getPlaybackState(), Pad::kPlaying);

    // Muted, the pad keeps playing and reporting progress.
    rig.pad.setLocalParameter (Pad::kMute, false, 1.0);
    rig.render();
    rig.render();
    // Two blocks have passed since muting, so any fade is over before the peak and the progress
    // are compared.
    const double before = rig.pad.getProgress();
    rig.render();
    EXPECT_EQ (rig.peak(), 0.0f);
    EXPECT_GT (rig.pad.getProgress(), before);
    EXPECT_TRUE (rig.pad.isPlaying());
}

TEST (PadAudioProcessor, ALongAttackRisesFromThePreviousBlocksGainAndAReleaseEndsInSilence)
{
    testing_support::TempDirectory folder;
    const auto file = folder.file ("dc.wav");
    // A constant signal makes the output follow the gain directly, so single samples show the
    // shape of the fades.
    ASSERT_TRUE (pad_test::writePadWav (file, 44100, [] (juce::int64) { return 0.5f; }));
    pad_test::PadRig rig (false);
    rig.pad.setMediaSource (pad_test::makeWavMedia (file), 0, 0.0);
    // Attack over 0.1 of 44,100 frames: 4,410 frames, about 17 blocks.
    rig.pad.setLocalParameter (Pad::kAttack, false, 0.1);
    rig.pad.setLocalParameter (Pad::kRelease, false, 0.2);
    rig.pad.setLooping (false);
    rig.pad.setPlayMode (1);
    rig.pad.startPlayback (false);
    for (int i = 0; i < 4; ++i)
        rig.render();
    // The last sample of one block is compared with the first of the next. If a ramp started from
    // the wrong gain, the two would differ by a step.
    float last = std::abs (rig.block.getSample (0, kBlock - 1));
    for (int i = 0; i < 8; ++i)
    {
        rig.render();
        const float first = std::abs (rig.block.getSample (0, 0));
        EXPECT_NEAR (first, last, 0.01f);
        last = std::abs (rig.block.getSample (0, kBlock - 1));
        EXPECT_GT (last, first);
    }
    // After 12 blocks 3,072 of the 4,410 attack frames have passed, so the level must still be
    // short of the full 0.5.
    EXPECT_LT (last, 0.45f);

    // The release ends in silence before the media's end.
    std::vector<float> tail;
    // The media has 44,100 frames, so the limit of 60,000 is reached only if the pad fails to
    // stop.
    while (rig.pad.isPlaying() && tail.size() < 60000)
    {
        rig.render();
        tail.insert (tail.end(), rig.block.getReadPointer (0), rig.block.getReadPointer (0) + kBlock);
    }
    ASSERT_GT (tail.size(), 1000u);
    int lastLoud = -1;
    for (int i = 0; i < (int)tail.size(); ++i)
        if (std::abs (tail[(size_t)i]) > 0.0f)
            lastLoud = i;
    // No sample in the last 256 may differ from 0, so the final block is wholly silent and the pad
    // does not stop on an audible sample.
    EXPECT_LT (lastLoud, (int)tail.size() - kBlock);
}

TEST (PadAudioProcessor, FollowsTheClockTempoOrTheSpeedFactorAndStopsWithAStoppedClock)
{
    LoopFile loop;
    ASSERT_TRUE (loop.ok);
    pad_test::PadRig rig (true);
    rig.pad.setMediaSource (pad_test::makeWavMedia (loop.file), 4, 100.0);
    rig.runClock (120.0);
    rig.pad.startPlayback (true);
    rig.render();
    // The clock runs at 120 BPM and the media is at 100 BPM, so it has to play at 120 / 100 = 1.2.
    EXPECT_NEAR (rig.pad.getTargetSpeed(), 1.2, 1e-6);

    // Without tempo following, the speed factor alone.
    rig.pad.setTempoFollow (false);
    const struct
    {
        double value, speed;
    } factors[] = {{0.0, 0.25}, {0.75, 2.0}, {1.0, 4.0}};
    for (const auto& f : factors)
    {
        SCOPED_TRACE (f.value);
        rig.pad.setSpeedFactorValue (f.value);
        rig.render();
        EXPECT_NEAR (rig.pad.getTargetSpeed(), f.speed, 1e-9);
    }

    // Following a clock that stops: speed 0, one fading block, then silence.
    rig.pad.setSpeedFactorValue (0.5);
    rig.pad.setTempoFollow (true);
    for (int i = 0; i < 20; ++i)
        rig.render();
    ASSERT_GT (rig.peak(), 0.1f);
    rig.context.clock.stop();
    rig.render();
    EXPECT_EQ (rig.pad.getTargetSpeed(), 0.0);
    // The block made after the clock stops is still audible at its beginning but has faded out by
    // its last sample.
    EXPECT_LT (std::abs (rig.block.getSample (0, kBlock - 1)), 0.01f);
    EXPECT_GT (rig.peak(), 0.05f);
    rig.render();
    EXPECT_EQ (rig.peak(), 0.0f);
    // Only the sound stops with the clock; the pad keeps its playing state.
    EXPECT_TRUE (rig.pad.isPlaying());
}

TEST (PadAudioProcessor, LocksThePhaseBySmallCorrectionsAndJumpsOnLargeErrors)
{
    // Media at the clock's tempo, resampled at speed 1: what plays is exactly where the clock is.
    pad_test::PadRig rig (false);
    // 88,200 frames are 2 s, exactly 4 beats at 120 BPM, so one pass of the media matches the
    // clock without any speed change.
    rig.pad.setMediaSource (pad_test::makeFunctionMedia (pad_test::padSine(), 88200), 4, 120.0);
    rig.runClock (120.0);
    rig.pad.startPlayback (true);
    for (int i = 0; i < 40; ++i)
        rig.render();
    EXPECT_EQ (rig.pad.getCorrectionMs(), 0.0);
    EXPECT_NEAR (rig.pad.getTargetSpeed(), 1.0, 1e-6);

    const auto seekBy = [&rig] (double ms)
    {
        // The transport also belongs to processBlock, so moving it from outside needs the audio
        // lock. The seek is relative, so the error added is the same wherever the pad is.
        const juce::ScopedLock audio (rig.context.lock);
        auto& transport = rig.pad.getTransport();
        transport.setPositionMs (transport.getPositionMs() + ms);
    };

    // One sample (0.023 ms) off: nothing to correct.
    seekBy (-1000.0 / kRate);
    rig.render();
    rig.render();
    EXPECT_EQ (rig.pad.getCorrectionMs(), 0.0);
    EXPECT_NEAR (rig.pad.getTargetSpeed(), 1.0, 1e-6);
    // Undoes the first seek, so that the next case starts from a phase without error.
    seekBy (1000.0 / kRate);
    rig.render();
    rig.render();

    // 10 ms behind: sped up by ln(11) / 50 for that block.
    seekBy (-10.0);
    rig.render();
    rig.render();
    // The seek lands on whole samples: 10.02 ms.
    EXPECT_NEAR (rig.pad.getCorrectionMs(), std::log (11.0), 5e-3);
    // The correction grows with the logarithm of the error, ln (1 + ms), and is positive when the
    // pad is behind. Here ln (11) is about 2.40, and 2.40 / 50 raises the speed to about 1.048.
    EXPECT_NEAR (rig.pad.getTargetSpeed(), 1.0 + std::log (11.0) / 50.0, 1e-4);

    // 200 ms off against a bound of 50: a jump to the target phase.
    for (int i = 0; i < 40; ++i)
        rig.render();
    seekBy (200.0);
    rig.render();
    rig.render();
    // A jump replaces the speed correction, so it reads 0 while the counter goes up by one.
    EXPECT_EQ (rig.pad.getCorrectionMs(), 0.0);
    EXPECT_EQ (rig.pad.getPhaseJumpCount(), 1);
    rig.render();
    // ln (2) corresponds to an error of 1 ms, so the jump has to land closer to the clock than
    // that.
    EXPECT_LT (std::abs (rig.pad.getCorrectionMs()), std::log (2.0));
}

TEST (PadAudioProcessor, AFreshFollowingStartFromStartOffsetPlaysFromItWithoutASeekOrJump)
{
    // As the pad asks for a new start: a seek to "Start Offset" (a fraction of the media), then the start.
    pad_test::PadRig rig (false);
    // 176,400 frames are 4 s, so the offset of 0.25 lies at 1,000 ms.
    rig.pad.setMediaSource (pad_test::makeFunctionMedia (pad_test::padSine(), 176400), 8, 120.0);
    rig.pad.setLocalParameter (PadAudioProcessor::kStartOffset, false, 0.25);
    rig.runClock (120.0);
    rig.pad.requestSeek (0.25);
    rig.pad.startPlayback (true);
    rig.render();
    // After one block the transport stands about 5.8 ms past the offset, so playback began at the
    // offset in the first block.
    EXPECT_NEAR (rig.pad.getTransport().getPositionMs(), 1000.0 + kBlockMs, 1.0);
    // The seek request has been used up; left in place, it could move the pad again later.
    EXPECT_EQ (rig.pad.getLocalParameter (PadAudioProcessor::kSeekRequest), 0.0);
    for (int i = 0; i < 100; ++i)
        rig.render();
    // The phase lock must count the start offset as the pad's correct place. If it compared with
    // the loop's beginning, it would see an error of 1,000 ms and jump.
    EXPECT_EQ (rig.pad.getPhaseJumpCount(), 0);
}

TEST (PadAudioProcessor, AStretchedLoopStaysLockedWithoutJumps)
{
    // The time-stretch engine reads ahead of what it plays; the lock follows what is heard.
    pad_test::PadRig rig (true, kBlock, 48000.0);
    rig.pad.setMediaSource (pad_test::makeFunctionMedia (pad_test::padSine(), 105840), 4, 100.0);
    rig.runClock (120.0);
    rig.pad.startPlayback (true);
    // 600 blocks at 48,000 Hz are 3.2 s, which at speed 1.2 use 3.84 s of media, so the 2.4 s loop
    // wraps along the way and the lock has to hold across the wrap.
    for (int i = 0; i < 600; ++i)
    {
        rig.render();
        ASSERT_LT (std::abs (rig.pad.getCorrectionMs()), std::log (2.0)) << i;
    }
    EXPECT_EQ (rig.pad.getPhaseJumpCount(), 0);
    EXPECT_NEAR (rig.pad.getTargetSpeed(), 1.2, 1e-6);
}

TEST (PadAudioProcessor, LongMediaFollowTheTempoButNeverLockThePhase)
{
    // 46 s, just over the limit of 45,176 ms, at 100 BPM.
    pad_test::PadRig rig (false);
    rig.pad.setMediaSource (pad_test::makeFunctionMedia (pad_test::padSine(), (juce::int64) (46.0 * kRate)),
                            76, 100.0);
    rig.runClock (120.0);
    rig.pad.startPlayback (true);
    for (int i = 0; i < 10; ++i)
        rig.render();
    EXPECT_NEAR (rig.pad.getTargetSpeed(), 1.2, 1e-6);
    {
        const juce::ScopedLock audio (rig.context.lock);
        // An offset of 100 ms would have to be corrected in a phase-locked pad; here the
        // correction stays exactly 0 in each of the next blocks.
        rig.pad.getTransport().setPositionMs (rig.pad.getTransport().getPositionMs() - 100.0);
    }
    for (int i = 0; i < 5; ++i)
    {
        rig.render();
        EXPECT_EQ (rig.pad.getCorrectionMs(), 0.0);
    }
    // Beat progress over the whole length.
    const double expected = rig.pad.getPlayPositionMs() / rig.pad.getLengthMs();
    EXPECT_NEAR (rig.pad.getBeatProgress(), expected, 1e-3);
}

TEST (PadAudioProcessor, ARepeatOfTwoBeatsOnASixteenBeatLoopRealignsTheLoopGrid)
{
    pad_test::PadRig rig (false);
    rig.pad.setMediaSource (pad_test::makeFunctionMedia (pad_test::padSine(), (juce::int64) (8.0 * kRate)),
                            16, 120.0);
    rig.runClock (120.0);
    rig.pad.startPlayback (true);
    for (int i = 0; i < 5; ++i)
        rig.render();
    EXPECT_EQ (rig.pad.getLoopQuantizeType(), 7);
    EXPECT_LT (rig.pad.getPhaseReference(), 1.0);
    // The value 0.6 selects repeat index 6, a repeat of 2 beats. The next block moves the loop
    // grid from type 7 to type 4 and sets the phase reference to exactly 0.
    rig.pad.setLocalParameter (Pad::kRepeatFreq, false, 0.6);
    rig.render();
    EXPECT_EQ (rig.pad.getLoopQuantizeType(), 4);
    EXPECT_EQ (rig.pad.getPhaseReference(), 0.0);
}

TEST (PadAudioProcessor, BadInputRendersSafely)
{
    // Before prepareToPlay: silence.
    {
        pad_test::TestEngineContext context;
        Pad pad ("Pad", true, context);
        juce::AudioBuffer<float> buffer (2, kBlock);
        // Filled with 1 so that a processor that returned without touching the buffer would be
        // noticed; unprepared, it has to clear it.
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 1.0f, kBlock);
        juce::MidiBuffer midi;
        pad.processBlock (buffer, midi);
        EXPECT_EQ (buffer.getMagnitude (0, kBlock), 0.0f);
    }
    // A mono buffer gets the first channel only.
    {
        LoopFile loop;
        ASSERT_TRUE (loop.ok);
        pad_test::PadRig rig (true);
        rig.pad.setMediaSource (pad_test::makeWavMedia (loop.file), 4, 100.0);
        rig.pad.startPlayback (false);
        juce::AudioBuffer<float> mono (1, kBlock);
        for (int i = 0; i < 20; ++i)
        {
            mono.clear();
            // The buffer goes to the pad directly instead of through render, so the test takes the
            // audio lock itself.
            const juce::ScopedLock audio (rig.context.lock);
            rig.pad.processBlock (mono, rig.midi);
        }
        EXPECT_GT (mono.getMagnitude (0, kBlock), 0.1f);
    }
    // Zero-length media locked to a running clock: no seek into a range of length 0.
    {
        pad_test::PadRig rig (false);
        rig.pad.setMediaSource (pad_test::makeFunctionMedia (pad_test::padSine(), 0), 4, 120.0);
        rig.runClock (120.0);
        rig.pad.startPlayback (true);
        rig.pad.skipNextCorrection (true);
        for (int i = 0; i < 10; ++i)
            rig.render();
        // Progress relates a position to the length, and a length of 0 could make it NaN or
        // infinite, which would then spread through the phase arithmetic.
        EXPECT_TRUE (std::isfinite (rig.pad.getPlayPositionMs()));
        EXPECT_TRUE (std::isfinite (rig.pad.getProgress()));
    }
}

TEST (PadAudioProcessor, ReleasingAndPreparingAtAnotherRatePreparesAgain)
{
    pad_test::PadRig rig (true);
    EXPECT_TRUE (rig.pad.isPrepared());
    // The duration is cut down to whole milliseconds: 256 frames at 44,100 Hz are 5.8 ms and give
    // 5, and 1,024 frames at 48,000 Hz are 21.3 ms and give 21.
    EXPECT_EQ (rig.pad.getBlockDurationMs(), 5);
    rig.pad.releaseResources();
    EXPECT_FALSE (rig.pad.isPrepared());
    rig.pad.prepareToPlay (48000.0, 1024);
    EXPECT_TRUE (rig.pad.isPrepared());
    EXPECT_EQ (rig.pad.getBlockDurationMs(), 21);
    // The inner source has to take over the new rate as well, or the pad would play at the wrong
    // speed.
    EXPECT_EQ (rig.pad.getWarpingSource().getSampleRate(), 48000.0);
}

TEST (PadAudioProcessor, ProcessBlockAllocatesNothingOncePrepared)
{
    LoopFile loop;
    ASSERT_TRUE (loop.ok);
    for (const bool stretch : {true, false})
    {
        SCOPED_TRACE (stretch);
        pad_test::PadRig rig (stretch);
        rig.pad.setMediaSource (pad_test::makeWavMedia (loop.file), 4, 100.0);
        rig.runClock (120.0);
        rig.pad.startPlayback (true);
        for (int i = 0; i < 40; ++i)
            rig.render();
        // Both changes are made before the check begins, so the region change and the repeat they
        // cause run within the measured blocks, while the calls themselves are not measured.
        rig.pad.setLocalParameter (Pad::kStartOffset, false, 0.125);
        rig.pad.setLocalParameter (Pad::kRepeatFreq, false, 0.5);
        testing_support::ScopedRealtimeCheck check;
        for (int i = 0; i < 200; ++i)
            rig.render();
        EXPECT_EQ (check.getAllocationCount(), 0);
    }
}

TEST (PadAudioProcessor, CommandThreadsAndTheAudioThreadShareThePadSafely)
{
    LoopFile loop;
    ASSERT_TRUE (loop.ok);
    pad_test::PadRig rig (false);
    rig.pad.setMediaSource (pad_test::makeWavMedia (loop.file), 4, 100.0);
    rig.runClock (120.0);

    std::atomic<bool> done{false};
    std::atomic<int> commands{0};
    const auto commandThread = [&] (int seed)
    {
        // Each thread has its own generator, as juce::Random is not made for sharing. The fixed
        // seeds repeat the order of commands in a thread, though not how the threads interleave.
        juce::Random random (seed);
        while (!done)
        {
            switch (random.nextInt (8))
            {
            case 0:
                rig.pad.startPlayback (random.nextBool());
                break;
            case 1:
                rig.pad.stopPlayback();
                break;
            case 2:
                rig.pad.requestStop (random.nextBool());
                break;
            case 3:
                rig.pad.cancelStop();
                break;
            case 4:
                rig.pad.requestRetrigger();
                break;
            case 5:
                rig.pad.requestSeek (random.nextDouble());
                break;
            case 6:
                rig.pad.setPlayMode (random.nextInt (4));
                break;
            default:
                (void)rig.pad.isPlaying();
                (void)rig.pad.getPlayPositionMs();
                (void)rig.pad.getPlayedMs();
                break;
            }
            ++commands;
        }
    };
    std::thread a (commandThread, 1);
    std::thread b (commandThread, 2);
    std::thread audio (
        [&]
        {
            // Runs for at least 400 blocks and then on until 2,000 commands have been given, so
            // the two sides overlap even if the command threads start late.
            for (int i = 0; i < 400 || commands < 2000; ++i)
                rig.render();
            done = true;
        });
    // The audio thread sets the flag that ends the other two, so it is joined first. All three use
    // locals by reference and must finish before the test returns.
    audio.join();
    a.join();
    b.join();
    EXPECT_GE (commands.load(), 2000);
    EXPECT_TRUE (std::isfinite (rig.pad.getPlayPositionMs()));
}

namespace pad_sequencer_test
{

/** Hears the sequencer's events together with the pad's loop phase at that moment. */
struct PhaseOwner : torvane_engine::Sequencer::SequenceOwner
{
    struct Heard
    {
        bool pressed;
        int pad;
        double phase;
    };

    void sequenceEvent (bool pressed, int padIndex) override
    {
        // The progress is read inside the callback, because after the block the pad would already
        // have moved on.
        heard.push_back ({pressed, padIndex, pad->getProgress()});
    }
    void sequencePlaybackEnded() override { ++ended; }
    void sequenceRecorded (const juce::String&) override {}
    void sequenceRecordingFailed() override {}

    Pad* pad = nullptr;
    std::vector<Heard> heard;
    std::atomic<int> ended{0};
};

} // namespace pad_sequencer_test

TEST (PadAudioProcessor, ReplaysItsSequencerPatternInStepWithTheLoop)
{
    using torvane_engine::Sequencer;

    // A 4-beat pattern: pad 3 pressed on beat 1 and let go on beat 2 (a release that ends a press is not
    // played), pad 7 pressed on beat 3; both are held when the loop wraps.
    testing_support::TempDirectory folder;
    Sequencer::Sequence pattern;
    pattern.length = 2000;
    // Times are in milliseconds of a 2,000 ms pattern, so the presses at 500 and 1,500 lie at
    // phases 0.25 and 0.75. The leading 0 marks a press and the 1 a release.
    pattern.events = {{0, true, false, 3, 500}, {1, true, false, 3, 1000}, {0, true, false, 7, 1500}};
    const auto file = folder.file ("pattern.mid");
    ASSERT_TRUE (Sequencer::writeMidiFile (file, pattern));

    pad_test::PadRig rig (false);
    pad_sequencer_test::PhaseOwner owner;
    owner.pad = &rig.pad;
    Sequencer sequencer (owner);
    ASSERT_TRUE (sequencer.loadSequence (file));
    // Attaching also gives the sequencer the pad's sample rate, which the next line checks.
    rig.pad.setSequencer (&sequencer);
    EXPECT_EQ (sequencer.getSampleRate(), kRate);

    // A 4-beat loop at the clock's 120 BPM: 88,200 frames a pass.
    rig.pad.setMediaSource (pad_test::makeFunctionMedia (pad_test::padSine(), 88200), 4, 120.0);
    rig.runClock (120.0);
    rig.pad.startPlayback (true);
    sequencer.startPlayback();

    const int blocksPerPass = 88200 / kBlock + 1;
    // 345 blocks cover a pass, so 650 blocks are about 1.89 passes: past the second press of pad 7
    // at 1.75 but before the second wrap, which would add more releases.
    for (int i = 0; i < blocksPerPass * 2 - 40; ++i)
        rig.render();
    EXPECT_GT (rig.peak(), 0.1f);

    // Each event in the block the pad's phase passes its time; the wrap releases the held pads in order.
    const double blockPhase = kBlock / 88200.0;
    // The release of pad 3 at 1,000 ms is missing on purpose: its release is heard at the wrap
    // instead, followed by that of pad 7, and then the second pass repeats both presses.
    const struct
    {
        bool pressed;
        int pad;
        double phase;
    } expected[] = {{true, 3, 0.25}, {true, 7, 0.75}, {false, 3, 0.0},
                    {false, 7, 0.0}, {true, 3, 0.25}, {true, 7, 0.75}};
    ASSERT_EQ (owner.heard.size(), std::size (expected));
    for (size_t i = 0; i < owner.heard.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (owner.heard[i].pressed, expected[i].pressed);
        EXPECT_EQ (owner.heard[i].pad, expected[i].pad);
        EXPECT_GE (owner.heard[i].phase, expected[i].phase - 1e-9);
        // The block containing the event may be up to two block lengths on when its phase is read.
        EXPECT_LT (owner.heard[i].phase, expected[i].phase + 2 * blockPhase);
    }

    // Stopping releases the held pads in the next block and tells the owner on the message thread.
    sequencer.stopPlayback();
    rig.render();
    ASSERT_EQ (owner.heard.size(), std::size (expected) + 2);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_FALSE (owner.heard[std::size (expected) + i].pressed);
        EXPECT_EQ (owner.heard[std::size (expected) + i].pad, i == 0 ? 3 : 7);
    }
    rig.render();
    EXPECT_TRUE (testing_support::waitUntil ([&] { return owner.ended.load() == 1; }));
    // The sequencer's end leaves the pad running; only the pattern stops.
    EXPECT_TRUE (rig.pad.isPlaying());
    // The sequencer is destroyed before the rig, so the pad has to let go of its pointer first.
    rig.pad.setSequencer (nullptr);
}

namespace pad_report_test
{

/** Hears the processor's parameter changes: on which thread, and whether another thread could take the
    audio lock meanwhile. */
struct LockProbe : juce::AudioProcessorListener
{
    explicit LockProbe (juce::CriticalSection& lockToTry) : lock (lockToTry) {}

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
    {
        ++calls;
        onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        bool taken = false;
        // juce::CriticalSection can be entered again by the thread that holds it, so trying from
        // this thread would succeed even with the lock held. A second thread gives the true
        // answer, and the join makes its result readable here.
        std::thread other (
            [&]
            {
                taken = lock.tryEnter();
                if (taken)
                    lock.exit();
            });
        other.join();
        // Once a call has found the lock taken, the flag stays false, so a later good call cannot
        // hide it.
        lockFree = lockFree && taken;
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::CriticalSection& lock;
    std::atomic<int> calls{0};
    bool onMessageThread = false;
    bool lockFree = true;
};

struct StartTarget : brio::QuantizedActionTarget
{
    bool quantizedActionDue() override
    {
        processor->startPlayback (true);
        return true;
    }
    torvane_engine::PadAudioProcessor* processor = nullptr;
};

TEST (PadAudioProcessorReports, ListenersHearStartsAndStopsOutsideTheAudioLockAndNeverOnTheAudioThread)
{
    pad_test::PadRig rig (false);
    rig.pad.setMediaSource (pad_test::makeFunctionMedia (pad_test::padSine(), 44100), 4, 120.0);
    LockProbe probe (rig.context.lock);
    rig.pad.addListener (&probe);

    // A command thread's start and stop: told once the lock is released.
    rig.pad.startPlayback (false);
    rig.pad.stopPlayback();
    // No block has been rendered since, so both reports came from within the two calls, on the
    // calling thread.
    EXPECT_EQ (probe.calls.load(), 2);
    EXPECT_TRUE (probe.lockFree);

    // A start made inside the block by the quantised action: told later, on the message thread.
    StartTarget target;
    target.processor = &rig.pad;
    rig.pad.createQuantizedAction (&target);
    rig.runClock (120.0);
    rig.render();
    rig.pad.scheduleQuantizedAction (3, 0.0);
    const int before = probe.calls.load();
    for (int b = 0; b < 200 && !rig.pad.isPlaying(); ++b)
        rig.render();
    ASSERT_TRUE (rig.pad.isPlaying());
    // The pad is already playing but the listener has heard nothing: the block must not call
    // listeners, which may be slow or take locks. The report arrives once the message loop runs in
    // the wait below.
    EXPECT_EQ (probe.calls.load(), before);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return probe.calls.load() > before; }));
    EXPECT_TRUE (probe.onMessageThread);
    EXPECT_TRUE (probe.lockFree);
    rig.pad.removeListener (&probe);
}

/** A slow listener: while it is told of a change, it waits for the render thread to render three more
    blocks, which it can only do when the audio lock is free. */
struct SlowListener : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
    {
        const int from = blocks.load();
        // If a wait times out, the flag stays false and later calls skip waiting, so a failure
        // costs one timeout and not one per call.
        ranOn =
            ranOn && testing_support::waitUntilWithoutMessageLoop ([&] { return blocks.load() >= from + 3; });
        ++calls;
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::atomic<int> blocks{0};
    std::atomic<int> calls{0};
    bool ranOn = true;
};

TEST (PadAudioProcessorReports, BlocksRunOnWhileASlowListenerIsToldOfACommandThreadsStartAndStop)
{
    pad_test::PadRig rig (false);
    rig.pad.setMediaSource (pad_test::makeFunctionMedia (pad_test::padSine(), 44100), 4, 120.0);
    SlowListener listener;
    rig.pad.addListener (&listener);
    std::atomic<bool> done{false};
    std::thread render (
        [&]
        {
            juce::AudioBuffer<float> block (2, 256);
            juce::MidiBuffer midi;
            while (!done.load())
            {
                // Only tries the lock, as an audio callback would. If the pad held it while
                // telling the listener, no blocks would be counted and the listener's wait would
                // time out.
                const juce::ScopedTryLock audio (rig.context.lock);
                if (audio.isLocked())
                {
                    block.clear();
                    rig.pad.processBlock (block, midi);
                    // Counted only after a block is complete, so the listener's three blocks are
                    // blocks that were really rendered.
                    ++listener.blocks;
                }
                std::this_thread::yield();
            }
        });
    rig.pad.startPlayback (false);
    rig.pad.stopPlayback();
    // Set only after both commands have returned, since the listener called within them depends on
    // the render thread still running.
    done = true;
    render.join();
    rig.pad.removeListener (&listener);
    EXPECT_GE (listener.calls.load(), 2);
    EXPECT_TRUE (listener.ranOn);
}

} // namespace pad_report_test
