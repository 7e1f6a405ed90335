/*
 * Exercises what a Video exchanges with its surroundings: positions, levels and the beat clock
 * read from the session, shader inputs passed on to pads, and the effect's on, X and Y values
 * shared with a plug-in host. The session is a double inside VideoRig, and a test fills its pads,
 * meters, processor or clock before asking the video. The host tests follow one cycle: one side
 * changes a value, syncHostParameters() plays the part of an audio block, and the other side is
 * checked once messages have been delivered. Parameters bound to a video are unbound with a null
 * pointer before they go out of scope.
 */
#include "videobridge/tests/support/HostParameterDouble.h"
#include "videobridge/tests/support/VideoTestRig.h"

#include "engine/graph/BeatClock.h"
#include "engine/graph/SessionAudioProcessor.h"
#include "engine/pads/Pad.h"
#include "engine/tests/support/PadSessionDouble.h"
#include "engine/tests/support/PadTestRig.h"
#include "foundation/task/MessageThreadFlag.h"

#include <gtest/gtest.h>

#include <thread>

#include <limits>

namespace video_sync_test
{

using testing_support::waitUntil;
using torvane_engine::Pad;
using video_engine_testing::Video;
using video_engine_testing::VideoRig;

// Slots count down a column first, so the row count decides the address. With the feature a column
// has 8 rows and slot 13 is 1 * 8 + 5, column 1 row 5; without it there are 10 rows and 13 is 1 *
// 10 + 3, column 1 row 3.
TEST (VideoSync, ASlotAddressesThePadByTheGridsRowCount)
{
    struct Case
    {
        bool selkirt;
        int slot;
        std::pair<int, int> columnRow;
    };
    for (const auto& c :
         {Case{true, 13, {1, 5}}, Case{false, 13, {1, 3}}, Case{true, 63, {7, 7}}, Case{false, 0, {0, 0}}})
    {
        VideoRig rig;
        // The rig's session starts with the feature, so the other case takes it away, before
        // make() builds the video.
        if (!c.selkirt)
            rig.session.features.removeString ("Selkirt");
        auto& video = rig.make();
        EXPECT_EQ (video.getCore()->getRenderTree().getSlotCount(),
                   c.selkirt ? 64 : 80); // 100 asked, 80 kept

        // Drops any lookups made during construction, so that the two position calls below account
        // for exactly two entries. No pad is registered, hence both answer 0.0.
        rig.session.asked.clear();
        EXPECT_EQ (video.getPadMediaPosition (c.slot), 0.0);
        EXPECT_EQ (video.getPadMediaSecondPosition (c.slot), 0.0);
        ASSERT_EQ (rig.session.asked.size(), 2u);
        EXPECT_EQ (rig.session.asked[0], c.columnRow) << c.slot;
    }
}

TEST (VideoSync, PositionsComeFromThePadsProcessorAndAreZeroWithoutOne)
{
    testing_support::TempDirectory data;
    pad_test::PadSessionDouble padSession (data.getFolder());
    padSession.features.add ("Selkirt");
    // Keeps a null processor throughout: the pad exists at slot 13 (1 * 8 + 5) but has no position
    // to give.
    Pad bare (padSession, nullptr, 1, Pad::loopGrid, 5);
    Pad playing (padSession, nullptr, 2, Pad::loopGrid, 0);

    pad_test::PadRig processor (false);
    processor.pad.setMediaSource (pad_test::makeFunctionMedia (pad_test::padSine(), 44100 * 8), 16, 120.0);
    processor.runClock (120.0);
    processor.pad.startPlayback (true);
    // Twenty rendered blocks move the play position away from zero.
    for (int i = 0; i < 20; ++i)
        processor.render();
    playing.setAudioProcessor (&processor.pad);

    VideoRig rig;
    rig.session.pads[{1, 5}] = &bare;
    rig.session.pads[{2, 0}] = &playing;
    auto& video = rig.make();

    EXPECT_EQ (video.getPadMediaPosition (13), 0.0);
    EXPECT_EQ (video.getPadMediaSecondPosition (13), 0.0);
    // Guards the comparison below, which two zeros would satisfy just as well.
    ASSERT_GT (processor.pad.getPlayPositionMs(), 0.0);
    // Slot 16 is 2 * 8 + 0, the playing pad. The two queries read different sources: this one the
    // play position, the second one the played time.
    EXPECT_EQ (video.getPadMediaPosition (16), processor.pad.getPlayPositionMs());
    EXPECT_GT (video.getPadMediaSecondPosition (16), 0.0);
    EXPECT_EQ (video.getPadMediaSecondPosition (16), processor.pad.getPlayedMs());
    // A negative slot is answered with zero like an empty one.
    EXPECT_EQ (video.getPadMediaPosition (-1), 0.0);

    // Locals are destroyed in reverse order, so the processor goes before this pad; the pad must
    // let go of it first.
    playing.setAudioProcessor (nullptr);
}

TEST (VideoSync, LevelsSpectrumAndWaveformComeFromTheSessionsAnalysis)
{
    pad_test::TestEngineContext context;
    torvane_engine::SessionAudioProcessor processor (2, 2, context);
    processor.prepareToPlay (44100.0, 256);

    VideoRig rig;
    rig.session.processor = &processor;
    rig.session.meters = {{0, 0.1f}, {1, 0.0f}};
    auto& video = rig.make();

    // The level is a scaled reading, not the raw meter: 0.1 comes out as 0.425, while 0 stays 0.
    EXPECT_NEAR (video.getAudioLevel (0), 0.425, 1e-6);
    EXPECT_EQ (video.getAudioLevel (1), 0.0);
    EXPECT_EQ (video.getAudioLevel (9), 0.0); // eight channels

    // The 7s mark elements that nobody wrote. Of the 2048 offered, 1024 are filled: no 7 is left
    // in the first half and the second half is untouched.
    std::vector<float> out (2048, 7.0f);
    EXPECT_EQ (video.getAudioSpectrum (-1, out.data(), 2048, 0.0f), 1024);
    EXPECT_EQ (std::count (out.begin(), out.begin() + 1024, 7.0f), 0);
    EXPECT_EQ (std::count (out.begin() + 1024, out.end(), 7.0f), 1024);
    // Group 20 does not exist and yields no values, whereas -1 above is a valid choice.
    EXPECT_EQ (video.getAudioSpectrum (20, out.data(), 512, 0.9f), 0);

    std::vector<float> wave (512, 7.0f);
    EXPECT_EQ (video.getAudioWaveform (20, wave.data(), 512), 0);
    video.setAudioSpectrumEnabled (20, true); // no such group: nothing
    video.setAudioWaveformEnabled (-1, true);
    video.setAudioWaveformEnabled (-1, false);

    EXPECT_EQ (video.getDefaultFactor(), 1.0f);
    EXPECT_TRUE (video.isAvailable());

    // Without a session processor there is nothing to analyse, and the count is zero even for the
    // group that worked before.
    rig.session.processor = nullptr;
    EXPECT_EQ (video.getAudioSpectrum (-1, out.data(), 512, 0.0f), 0);
}

TEST (VideoSync, TheBeatClockIsTheSessionsWithItsFifthValue)
{
    VideoRig rig;
    auto& video = rig.make();
    EXPECT_EQ (video.getBeatClock().first, nullptr);

    torvane_engine::BeatClock clock;
    clock.setTempo (false, 120.0);
    clock.start (1000.0);
    rig.session.clock = &clock;
    const auto [answered, value] = video.getBeatClock();
    EXPECT_EQ (answered, &clock);
    // Both reads see the same value because nothing advances the clock between them.
    EXPECT_EQ (value, clock.getValue (5));
}

TEST (VideoSync, AShadersInputsBecomeThePadsControlsInOrder)
{
    testing_support::TempDirectory data;
    pad_test::PadSessionDouble padSession (data.getFolder());
    padSession.features.add ("Selkirt");
    Pad pad (padSession, nullptr, 0, Pad::loopGrid, 2);

    VideoRig rig;
    // Column 0, row 2 is slot 2, the slot used in the declarations below.
    rig.session.pads[{0, 2}] = &pad;
    auto& video = rig.make();

    video::ShaderDescription::Input speed ("speed", "float", 0.5, 0.0, 2.0);
    video::ShaderDescription::Input invert ("invert", "bool", false, 0, 1);
    video.declareShaderInputs (2, {speed, invert});
    EXPECT_EQ (pad.getShaderInputName (0), "speed");
    EXPECT_EQ (pad.getShaderInputName (1), "invert");
    EXPECT_TRUE (pad.getDeclaredShaderInputs().contains ("float"));

    // The pad's controls run 0..1: an input's default is its place in its range, whatever kind of number
    // the header wrote.
    video::ShaderDescription::Input steps ("steps", "float", 6, 4, 12);
    // An empty range: (3 - 3) / (3 - 3) has no value, so the place in the range is taken as 0.
    video::ShaderDescription::Input flat ("flat", "float", 3.0, 3.0, 3.0);
    video.declareShaderInputs (2, {speed, invert, steps, flat});
    const auto declared = juce::JSON::parse (pad.getDeclaredShaderInputs());
    ASSERT_EQ (declared.size(), 4);
    // Speed is 0.5 in 0..2, giving 0.25; steps is 6 in 4..12, (6 - 4) / (12 - 4), also 0.25
    // although written in whole numbers.
    EXPECT_DOUBLE_EQ (static_cast<double> (declared[0]["normalValue"]), 0.25);
    // A bool keeps its type and is not turned into a place in a range.
    EXPECT_TRUE (declared[1]["normalValue"].isBool());
    EXPECT_DOUBLE_EQ (static_cast<double> (declared[2]["normalValue"]), 0.25);
    EXPECT_DOUBLE_EQ (static_cast<double> (declared[3]["normalValue"]), 0.0);

    video.declareShaderInputs (9, {speed}); // no pad: nothing
    EXPECT_EQ (pad.getShaderInputName (1), "invert");

    // Read on the render thread, the inputs change the pad on the message thread only.
    video::ShaderDescription::Input level ("level", "float", 0.25, 0.0, 1.0);
    // Joined at once, so the call has returned before the next check; only the undelivered message
    // can explain the old name.
    std::thread ([&] { video.declareShaderInputs (2, {level}); }).join();
    EXPECT_EQ (pad.getShaderInputName (0), "speed") << "not yet: the message thread has not run";
    testing_support::drainMessages();
    EXPECT_EQ (pad.getShaderInputName (0), "level");
}

/** The plug-in host's three parameters of the video effect. */
struct HostRig
{
    HostRig()
    {
        parameters = {&on, &x, &y};
        rig.make().setHostParameters (&parameters);
    }
    // Unbinds while the video and the parameters are both still alive.
    ~HostRig() { rig.video->setHostParameters (nullptr); }

    video_engine_testing::HostParameterDouble on{0.0f}, x{0.5f}, y{0.5f};
    Video::HostParameters parameters{};
    // Declared last and therefore destroyed first, ahead of the parameters its video was bound to.
    VideoRig rig;
};

TEST (VideoSync, TheHostSwitchesTheEffectAndAControlChangeReachesTheHostAtTheNextBlock)
{
    HostRig host;
    auto& video = *host.rig.video;

    // Anything above 0.5 counts as on, so 0.7 switches the effect on.
    host.on.setValue (0.7f);
    video.syncHostParameters();
    EXPECT_TRUE (waitUntil ([&] { return video.isVideoFxOn(); }));

    host.x.setValue (0.25f);
    video.syncHostParameters();
    EXPECT_TRUE (waitUntil ([&] { return video.getVideoFxParamX() == 0.25; }));

    // The host hears of the controls' changes once the message thread has run after the block.
    video.setVideoFxParamY (0.75);
    video.setVideoFxOn (false);
    video.syncHostParameters();
    task::MessageThreadFlag::deliverAllNow();
    EXPECT_FLOAT_EQ (host.y.getValue(), 0.75f);
    // The host gets a clean 0 or 1 for the switch: its own 0.7 is replaced, not kept.
    EXPECT_EQ (host.on.getValue(), 0.0f);
    EXPECT_FALSE (video.isVideoFxOn());

    // Locking pushes the effect's on state to the host as well.
    video.setVideoFxLock (true);
    video.syncHostParameters();
    task::MessageThreadFlag::deliverAllNow();
    EXPECT_EQ (host.on.getValue(), 1.0f);
}

// A new plug-in instance: the host's values (saved, or its defaults) are where the effect starts, whatever
// the effect held before, and the first blocks hand none of the effect's own to the host.
TEST (VideoSync, BoundHostParametersGiveTheEffectTheirValuesAndTheBlocksMoveNoneOfThem)
{
    // The first two cases start with both sides at odds, on against off and the reverse; in the
    // third they already agree.
    struct Case
    {
        bool effectOn;
        double effectX, effectY;
        float hostOn, hostX, hostY;
    };
    for (const auto& c : {Case{true, 0.8, 0.1, 0.0f, 0.5f, 0.5f}, Case{false, 0.5, 0.5, 1.0f, 0.3f, 0.9f},
                          Case{true, 0.2, 0.5, 1.0f, 0.2f, 0.5f}})
    {
        VideoRig rig;
        auto& video = rig.make();
        // Set before binding, so that there is something for the host's values to overwrite.
        video.setVideoFxOn (c.effectOn);
        video.setVideoFxParamX (c.effectX);
        video.setVideoFxParamY (c.effectY);
        video_engine_testing::HostParameterDouble on{c.hostOn}, x{c.hostX}, y{c.hostY};
        Video::HostParameters parameters{&on, &x, &y};
        video.setHostParameters (&parameters);
        EXPECT_EQ (video.isVideoFxOn(), c.hostOn > 0.5f);
        // Compared as float because the host stores floats: 0.3f widened to double is not equal to
        // 0.3.
        EXPECT_EQ ((float)video.getVideoFxParamX(), c.hostX);
        EXPECT_EQ ((float)video.getVideoFxParamY(), c.hostY);
        for (int block = 0; block < 3; ++block)
        {
            video.syncHostParameters();
            // Delivering after each block lets a wrongly queued change reach the host within the
            // loop, where the checks below would show it.
            task::MessageThreadFlag::deliverAllNow();
        }
        EXPECT_EQ (on.getValue(), c.hostOn);
        EXPECT_EQ (x.getValue(), c.hostX);
        EXPECT_EQ (y.getValue(), c.hostY);
        EXPECT_EQ ((float)video.getVideoFxParamX(), c.hostX);
        // The parameters were declared after the rig and are destroyed before it, so the video
        // must be unbound here.
        video.setHostParameters (nullptr);
    }
}

TEST (VideoSync, AnUnchangedExchangeNeitherAllocatesNorPostsAndANanFromTheHostIsRepaired)
{
    HostRig host;
    auto& video = *host.rig.video;
    // A first exchange and its messages are settled and the recorded states cleared, so the
    // hundred blocks below start with nothing outstanding.
    video.syncHostParameters();
    testing_support::drainMessages();
    host.rig.states.clear();
    {
        testing_support::ScopedRealtimeCheck check;
        for (int i = 0; i < 100; ++i)
            video.syncHostParameters();
    }
    testing_support::drainMessages();
    EXPECT_TRUE (host.rig.states.states.empty());

    // NaN compares unequal even to itself, so a plain test for a difference would report a change
    // at every block. Here both sides end at 0.5, the value X had when bound.
    host.x.setValue (std::numeric_limits<float>::quiet_NaN());
    video.syncHostParameters();
    task::MessageThreadFlag::deliverAllNow();
    EXPECT_FLOAT_EQ (host.x.getValue(), 0.5f);
    testing_support::drainMessages();
    EXPECT_DOUBLE_EQ (video.getVideoFxParamX(), 0.5);
}

namespace
{
    /** What one block's exchange did on a thread of its own: allocations and waiting locks. */
    struct AudioThreadExchange
    {
        // Starts at -1 so that a measurement that was not taken cannot pass for a count of zero.
        long allocations = -1;
        long waitingLocks = -1;
    };

    AudioThreadExchange exchangeOnAudioThread (Video& video)
    {
        AudioThreadExchange exchange;
        std::thread audio (
            [&]
            {
                // The lock counter belongs to the thread and keeps running, so the result is the
                // difference across the exchange.
                const long locksBefore = testing_support::mutexLocksOnThisThread();
                {
                    const testing_support::ScopedRealtimeCheck check;
                    video.syncHostParameters();
                    exchange.allocations = check.getAllocationCount();
                }
                exchange.waitingLocks = testing_support::mutexLocksOnThisThread() - locksBefore;
            });
        // The thread writes into a local of this function, so it must have ended before the result
        // is read or returned.
        audio.join();
        return exchange;
    }
} // namespace

// A block in which the host moves a video parameter, and one in which the controls move one: the block only
// stores (no allocation, no waiting lock, no message posted from it); the other side hears of it once the
// message thread has run.
TEST (VideoSync,
      ABlockWhereEitherSideMovesAParameterNeitherAllocatesNorLocksAndTheOtherHearsOnTheMessageThread)
{
    HostRig host;
    auto& video = *host.rig.video;
    // Settles the binding first, leaving the single move below as the only change in the measured
    // block.
    video.syncHostParameters();
    testing_support::drainMessages();

    host.x.setValue (0.25f);
    const auto hostMoved = exchangeOnAudioThread (video);
    EXPECT_EQ (hostMoved.allocations, 0);
    EXPECT_EQ (hostMoved.waitingLocks, 0);
    EXPECT_TRUE (waitUntil ([&] { return video.getVideoFxParamX() == 0.25; }));

    video.setVideoFxParamY (0.75);
    const auto controlsMoved = exchangeOnAudioThread (video);
    EXPECT_EQ (controlsMoved.allocations, 0);
    EXPECT_EQ (controlsMoved.waitingLocks, 0);
    EXPECT_TRUE (waitUntil ([&] { return host.y.getValue() == 0.75f; }));
    // The effect had already taken 0.25 for X, so the block that carries Y to the host does not
    // bring back the earlier 0.5.
    EXPECT_FLOAT_EQ (host.x.getValue(), 0.25f) << "the host's move is not undone";
}

} // namespace video_sync_test
