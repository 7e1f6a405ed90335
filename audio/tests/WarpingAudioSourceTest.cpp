#include "audio/WarpingAudioSource.h"
#include "audio/BidirectionalBufferingAudioSource.h"
#include "audio/SharedBidirectionalBufferingAudioSourceThread.h"

#include "audio/tests/support/StretchTestSignals.h"
#include "audio/tests/support/WarpTestChain.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{

constexpr double kWarpTestRate = 44100.0;
constexpr juce::int64 kWarpTestLength = 441000; // 10 s

/** Frame f of the media holds f / 2^20: the output tells which media frame it came from. */
float warpFrameIndexSample (juce::int64 frame)
{
    return (float)frame / 1048576.0f;
}

std::unique_ptr<warp_test::PadChain> makeIndexChain (bool withTimeStretch, int blockSize = 512)
{
    auto chain = std::make_unique<warp_test::PadChain> (
        new warp_test::FunctionReader (warpFrameIndexSample, kWarpTestLength), withTimeStretch, blockSize,
        kWarpTestRate);
    chain->start();
    return chain;
}

std::unique_ptr<warp_test::PadChain> makeSineChain (bool withTimeStretch, int blockSize = 512)
{
    auto chain = std::make_unique<warp_test::PadChain> (
        new warp_test::FunctionReader (warp_test::sineAt (441.0, kWarpTestRate), kWarpTestLength),
        withTimeStretch, blockSize, kWarpTestRate);
    chain->start();
    return chain;
}

/** The speed of a glide from w to u over the whole of it, at the fraction tau. */
double glideCurve (double w, double u, double tau)
{
    return w + (u - w) * (4.0 * tau - 3.0 * tau * tau);
}

} // namespace

TEST (WarpingAudioSource, PlaysTheMediaForwardsAndBackwardsByTheSignOfTheSpeed)
{
    auto chain = makeIndexChain (false);
    chain->warping.setPositionMs (1000.0);
    chain->render (512 * 20, 1.0);
    EXPECT_FALSE (chain->warping.isReversed());
    const auto forward = chain->renderBlock (1.0);
    const float step = forward.getSample (0, 511) - forward.getSample (0, 510);
    EXPECT_NEAR (step * 1048576.0f, 1.0f, 1e-3f);
    const juce::int64 before = chain->warping.getNextReadPosition();
    EXPECT_NEAR ((double)before, 44100.0 + 21 * 512, 16.0) << "the position follows what was fetched";

    const auto backward = chain->render (512 * 20, -1.0);
    EXPECT_TRUE (chain->warping.isReversed());
    EXPECT_FLOAT_EQ (chain->warping.getScratch().getSpeed(), 1.0f);
    EXPECT_FLOAT_EQ (chain->warping.getCurrentSpeed(), -1.0f);
    EXPECT_NEAR ((backward[backward.size() - 1] - backward[backward.size() - 2]) * 1048576.0f, -1.0f, 1e-3f);
    EXPECT_NEAR ((double)chain->warping.getNextReadPosition(), (double)before - 20 * 512, 32.0);
}

TEST (WarpingAudioSource, TargetSpeedZeroFreezesThePositionAndFadesToSilence)
{
    for (const bool stretch : {false, true})
    {
        SCOPED_TRACE (stretch ? "stretch mode" : "resample mode");
        auto chain = makeSineChain (stretch);
        chain->render (512 * 40, 1.0);
        chain->render (512 * 20, 0.0);
        EXPECT_EQ (chain->warping.getRatios().resampleRatio, 0.0f);
        EXPECT_FLOAT_EQ (chain->warping.getRatios().stretchRatio, stretch ? 0.1f : 1.0f);

        const juce::int64 frozen = chain->warping.getNextReadPosition();
        const auto still = chain->render (512 * 20, 0.0);
        EXPECT_EQ (chain->warping.getNextReadPosition(), frozen);
        EXPECT_LT (stretch_test::peak (still, 0, still.size()), 1e-4f);
    }
}

TEST (WarpingAudioSource, TheLastPendingSeekWins)
{
    auto chain = makeIndexChain (false);
    chain->render (512 * 4, 1.0);
    chain->warping.setNextReadPosition (1000);
    chain->warping.setPositionMs (5000.0 * 1000.0 / kWarpTestRate);
    EXPECT_EQ (chain->warping.getNextReadPosition(), 5000);

    const auto& out = chain->renderBlock (1.0);
    // The scratch still holds a few frames from before the seek; the end of the block is at 5000 on.
    EXPECT_NEAR (out.getSample (0, 511) * 1048576.0f, 5000.0f + 511.0f, 8.0f);
    EXPECT_NEAR ((double)chain->warping.getNextReadPosition(), 5000.0 + 512.0, 16.0);

    // A seek to where the source already is records nothing.
    chain->warping.setNextReadPosition (chain->warping.getNextReadPosition());
    const juce::int64 before = chain->warping.getNextReadPosition();
    chain->renderBlock (1.0);
    EXPECT_NEAR ((double)chain->warping.getNextReadPosition(), (double)before + 512.0, 16.0);
}

TEST (WarpingAudioSource, TakesSeeksRecordedOnAnotherThreadWholeAndTheLastOneWins)
{
    auto chain = makeIndexChain (false);
    chain->render (512 * 4, 1.0);
    std::atomic<bool> seeking{true};
    std::jthread seeker (
        [&]
        {
            for (int i = 0; i < 2000; ++i)
                chain->warping.setNextReadPosition (100000 + 64 * (i % 1000));
            chain->warping.setNextReadPosition (300000);
            seeking = false;
        });
    int blocks = 0;
    while (seeking)
    {
        chain->renderBlock (1.0);
        const juce::int64 reached = chain->warping.getNextReadPosition();
        // Every position is where play went on from, or a recorded seek, never a mix of two. The last seek
        // may be played on for a few blocks before the seeker says it is done.
        const auto fromLast = reached >= 300000 && reached < 300000 + 512 * (blocks + 5);
        ASSERT_TRUE (fromLast || (reached >= 0 && reached < 100000 + 64 * 1000 + 512 * (blocks + 5)))
            << reached;
        ++blocks;
    }
    seeker.join();
    // The last seek wins: play goes on from 300000, for as many blocks as ran between the seek and the
    // seeker's flag (none, or a few), and never from an earlier seek.
    const juce::int64 afterSeeks = chain->warping.getNextReadPosition();
    ASSERT_GE (afterSeeks, 300000);
    ASSERT_LT (afterSeeks, 300000 + 512 * (blocks + 1));
    const auto intoBlock = (afterSeeks - 300000) % 512;
    EXPECT_TRUE (intoBlock <= 16 || intoBlock >= 512 - 16) << afterSeeks;
    chain->renderBlock (1.0);
    EXPECT_NEAR ((double)(chain->warping.getNextReadPosition() - afterSeeks), 512.0, 16.0);
}

TEST (WarpingAudioSource, FollowsTheConsumedMediaThroughTheTimeStretchSource)
{
    auto chain = makeIndexChain (true);
    chain->warping.setWarpMode (brio::WarpingAudioSource::kHybridMode);
    chain->render (512 * 100, 1.2);
    ASSERT_TRUE (chain->warping.runsStretcher());
    const juce::int64 before = chain->warping.getNextReadPosition();
    chain->render (512 * 100, 1.2);
    // In stretch modes the position is what was heard of the media the time-stretch engine consumed.
    EXPECT_NEAR ((double)(chain->warping.getNextReadPosition() - before), 512.0 * 100 * 1.2, 2048.0);
    EXPECT_FLOAT_EQ (chain->warping.getCurrentSpeed(), 1.2f);

    // Without a cursor the stretch modes cannot tell the position and report 0.
    chain->warping.setTargetSpeed (1.2);
    juce::AudioBuffer<float> block (2, 512);
    chain->transport.getNextAudioBlock (juce::AudioSourceChannelInfo (block));
    EXPECT_EQ (chain->warping.getNextReadPosition(), 0);
}

TEST (WarpingAudioSource, AStretchedPadAtItsOwnSpeedAndPitchSkipsTheEngineAndLeavesTheBypassSeamlessly)
{
    auto chain = makeIndexChain (true);
    auto* stretch = chain->warping.getTimeStretchSource();
    const auto bypassed = chain->render (512 * 20, 1.0);
    EXPECT_FALSE (chain->warping.runsStretcher());
    EXPECT_TRUE (chain->warping.getScratch().isUsingAlternativeSource());
    EXPECT_EQ (stretch->takeConsumedInputFrames(), 0) << "the engine does not run";
    // Past the transport's fade-in at the start, the media bit for bit.
    for (size_t i = 256; i < bypassed.size(); ++i)
        ASSERT_EQ (bypassed[i], warpFrameIndexSample ((juce::int64)i)) << "at " << i;
    EXPECT_NEAR ((double)chain->warping.getNextReadPosition(), (double)bypassed.size(), 16.0);

    // Back at speed 1, one block fades from the engine's output to the media under it; then the media plays
    // bit for bit from the position reached, the engine stopped. Neither switch allocates or locks.
    chain->render (512 * 8, 1.25);
    {
        const testing_support::ScopedRealtimeCheck check;
        chain->renderBlock (1.0);
    }
    EXPECT_FALSE (chain->warping.runsStretcher());
    const juce::int64 reached = chain->warping.getNextReadPosition();
    const auto& direct = chain->renderBlock (1.0);
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (direct.getSample (0, i), warpFrameIndexSample (reached + i)) << i;
    {
        const testing_support::ScopedRealtimeCheck check;
        chain->renderBlock (1.25);
    }
    EXPECT_TRUE (chain->warping.runsStretcher());
    chain->warping.setNextReadPosition (100000);
    chain->renderBlock (1.0);
    EXPECT_FALSE (chain->warping.runsStretcher()) << "a seek restarts the chain in the bypass";

    // Another pitch needs the engine at any speed.
    chain->warping.setPitchRatio (1.5);
    chain->renderBlock (1.0);
    EXPECT_TRUE (chain->warping.runsStretcher());
}

TEST (WarpingAudioSource, LeavingTheStretchBypassGoesOnFromTheNextFrameWithoutAJump)
{
    auto chain = makeSineChain (true);
    const auto sine = warp_test::sineAt (441.0, kWarpTestRate);
    const auto bypassed = chain->render (512 * 20, 1.0);
    ASSERT_FALSE (chain->warping.runsStretcher());
    const auto stretched = chain->render (512 * 8, 1.25);
    ASSERT_TRUE (chain->warping.runsStretcher());
    // The engine's first frame is the one after the last frame played directly, and it keeps the phase:
    // the 441 Hz sine (100 frames a period) crosses zero where the media's next frames would. A repeated
    // or skipped frame would be 0.03 off there; a jump would step further than the sine does.
    const auto next = (juce::int64)bypassed.size();
    for (int i = 0; i < 512; ++i)
    {
        const float expected = sine (next + i);
        ASSERT_NEAR (stretched[(size_t)i], expected, 0.04f) << i;
        if ((next + i) % 50 == 0)
        {
            EXPECT_NEAR (stretched[(size_t)i], 0.0f, 0.005f) << "zero crossing at " << i;
        }
    }
    float largestStep = std::abs (stretched[0] - bypassed.back());
    for (size_t i = 1; i < stretched.size(); ++i)
        largestStep = std::max (largestStep, std::abs (stretched[i] - stretched[i - 1]));
    EXPECT_LT (largestStep, 0.036f) << "the sine itself steps up to 0.031";

    // Back into the bypass: the fading block and the media after it step no further than the sine.
    const auto entering = chain->render (512 * 4, 1.0);
    EXPECT_FALSE (chain->warping.runsStretcher());
    largestStep = std::abs (entering[0] - stretched.back());
    float quietest = 1.0f;
    for (size_t i = 1; i < entering.size(); ++i)
        largestStep = std::max (largestStep, std::abs (entering[i] - entering[i - 1]));
    for (size_t period = 0; period + 100 <= entering.size(); period += 100)
        quietest = std::min (quietest, stretch_test::peak (entering, period, period + 100));
    EXPECT_LT (largestStep, 0.036f);
    EXPECT_GT (quietest, 0.45f) << "the fade lines the media up with the engine: it does not cancel the sine";
}

TEST (WarpingAudioSource, SwitchingModesRestartsAtThePositionAndChangesTheSpeedAtOnce)
{
    auto chain = makeIndexChain (true);
    chain->warping.setWarpMode (brio::WarpingAudioSource::kResampleMode);
    chain->warping.setRampTimeMs (50.0);
    chain->render (512 * 10, 1.0);
    chain->renderBlock (1.5);
    EXPECT_LT (chain->warping.getScratch().getSpeed(), 1.2f) << "speed changes ramp within a mode";
    const juce::int64 before = chain->warping.getNextReadPosition();

    chain->warping.setWarpMode (brio::WarpingAudioSource::kStretchMode);
    chain->renderBlock (1.5);
    EXPECT_FALSE (chain->warping.getScratch().isUsingAlternativeSource());
    EXPECT_EQ (chain->warping.getScratch().getSpeed(), 1.0f);
    EXPECT_FLOAT_EQ (chain->warping.getTimeStretchSource()->getAppliedSpeedRatio(), 1.5f);
    EXPECT_FLOAT_EQ (chain->warping.getCurrentSpeed(), 1.5f);
    EXPECT_GE (chain->warping.getNextReadPosition(), before);
    EXPECT_LT (chain->warping.getNextReadPosition(), before + 16384) << "not rewound, not lost";

    chain->warping.setWarpMode (brio::WarpingAudioSource::kResampleMode);
    chain->renderBlock (1.5);
    EXPECT_TRUE (chain->warping.getScratch().isUsingAlternativeSource());
    EXPECT_FLOAT_EQ (chain->warping.getScratch().getSpeed(), 1.5f);
    const juce::int64 resampled = chain->warping.getNextReadPosition();
    chain->renderBlock (1.5);
    EXPECT_EQ (chain->warping.getNextReadPosition() - resampled, 768) << "512 frames at 1.5 times";
}

TEST (WarpingAudioSource, IsSilentWithoutMediaAndKeepsItsRatiosCurrent)
{
    brio::WarpingAudioSource warping (true);
    warping.prepareToPlay (512, kWarpTestRate);
    warping.setWarpMode (brio::WarpingAudioSource::kStretchMode);
    warping.setTargetSpeed (-3.0);
    juce::AudioBuffer<float> block (2, 512);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (block.getWritePointer (c), 0.7f, 512);
    warping.getNextAudioBlock (juce::AudioSourceChannelInfo (block));
    EXPECT_EQ (block.getMagnitude (0, 512), 0.0f);
    EXPECT_TRUE (warping.getRatios().reversed);
    EXPECT_FLOAT_EQ (warping.getRatios().stretchRatio, 2.0f);
    EXPECT_FLOAT_EQ (warping.getRatios().resampleRatio, 1.5f);
}

TEST (WarpingAudioSource, RescalesPositionsToANewRateAndRoundsTheRampToWholeSamples)
{
    brio::WarpingAudioSource warping (false);
    EXPECT_EQ (warping.getPositionMs(), 0.0) << "no rate yet";
    warping.prepareToPlay (512, 44100.0);
    EXPECT_NEAR (warping.getSpeedRampTimeMs(), 50.0, 1e-9) << "the initial setting, once the rate is known";
    warping.setRampTimeMs (10.01);
    EXPECT_DOUBLE_EQ (warping.getRampTimeMs(), 10.01);
    EXPECT_NEAR (warping.getSpeedRampTimeMs(), 10.0, 1e-9); // 441.441 samples: 441
    EXPECT_NEAR (warping.getScratch().getDefaultRampTime(), 10.0f, 1e-5f);

    warping.setNextReadPosition (44100);
    warping.prepareToPlay (512, 48000.0);
    EXPECT_EQ (warping.getNextReadPosition(), 48000);
    EXPECT_NEAR (warping.getPositionMs(), 1000.0, 1e-9);
    EXPECT_NEAR (warping.getSpeedRampTimeMs(), 10.0, 1e-9); // 480.48 samples: 480
}

TEST (WarpingAudioSource, ReversingTurnsTheTargetSpeedAround)
{
    brio::WarpingAudioSource warping (false);
    warping.setTargetSpeed (1.25);
    warping.setReversed (true);
    EXPECT_EQ (warping.getTargetSpeed(), -1.25);
    warping.setReversed (true);
    EXPECT_EQ (warping.getTargetSpeed(), -1.25);
    warping.setTargetSpeedDirected (2.0);
    EXPECT_EQ (warping.getTargetSpeed(), -2.0);
    warping.setReversed (false);
    EXPECT_EQ (warping.getTargetSpeed(), 2.0);
    warping.setTargetSpeedDirected (0.5);
    EXPECT_EQ (warping.getTargetSpeed(), 0.5);
}

TEST (WarpingAudioSource, TellsWhichSpeedsAModeTimeStretchesAlone)
{
    struct Case
    {
        int mode;
        float speed;
        bool pure;
    };
    const Case cases[] = {{0, 1.0f, false}, {1, 1.5f, true},  {1, 3.0f, false}, {1, -1.2f, true},
                          {2, 1.0f, true},  {2, 0.5f, false}, {2, 2.0f, false}};
    for (const auto& c : cases)
        EXPECT_EQ (brio::WarpingAudioSource::isPureStretch (c.mode, c.speed), c.pure)
            << c.mode << " " << c.speed;
}

TEST (WarpingAudioSource, GlidesThroughZeroIntoReverseAndBackToTheTarget)
{
    // A glide from 1 to 0 over 100 ms: it crosses 0 at a third, turns back at -1/3 at two thirds, ends at 0.
    auto chain = makeSineChain (false, 64);
    chain->warping.setRampTimeMs (100.0);
    chain->render (64 * 20, 1.0);
    ASSERT_FLOAT_EQ (chain->warping.getCurrentSpeed(), 1.0f);

    chain->warping.setTargetSpeed (0.0);
    chain->warping.startGlide (true, false);
    // 4410 frames in 552 steps of 7 frames; a 64-frame block takes 8 steps.
    constexpr int kSteps = 552;
    double lowest = 1.0;
    int lowestBlock = -1;
    int firstReversedBlock = -1;
    for (int b = 1; b <= kSteps / 8; ++b)
    {
        chain->renderBlock (0.0);
        const double speed = chain->warping.getCurrentSpeed();
        EXPECT_NEAR (speed, glideCurve (1.0, 0.0, 8.0 * b / kSteps), 0.02) << b;
        if (firstReversedBlock < 0 && chain->warping.isReversed())
            firstReversedBlock = b;
        if (speed < lowest)
        {
            lowest = speed;
            lowestBlock = b;
        }
    }
    EXPECT_NEAR (firstReversedBlock * 8.0 / kSteps, 1.0 / 3.0, 0.02);
    EXPECT_NEAR (lowest, -1.0 / 3.0, 0.01);
    EXPECT_NEAR (lowestBlock * 8.0 / kSteps, 2.0 / 3.0, 0.03);
    EXPECT_NEAR (chain->warping.getCurrentSpeed(), 0.0, 1e-3);

    // Once there it stays at the target.
    chain->render (64 * 10, 0.0);
    EXPECT_NEAR (chain->warping.getCurrentSpeed(), 0.0, 1e-6);

    chain->warping.stopGlide (false);
    EXPECT_DOUBLE_EQ (chain->warping.getRampTimeMs(), brio::WarpingAudioSource::kDefaultRampTimeMs);
}

TEST (WarpingAudioSource, AGlideRendersTheWholeBlockWithoutStaleDataOrGaps)
{
    // At 44.1 kHz a 50 ms ramp makes 276 steps of 7 frames: 64 chunks fill 448 of 512 frames.
    auto chain = makeSineChain (false);
    chain->warping.setRampTimeMs (50.0);
    chain->render (512 * 10, 1.0);
    chain->warping.setTargetSpeed (1.8);
    chain->warping.startGlide (true, false);

    for (int b = 0; b < 12; ++b)
    {
        SCOPED_TRACE (b);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (chain->block.getWritePointer (c), 3.0f, 512);
        chain->warping.setTargetSpeed (1.8);
        chain->warping.setCursor (&chain->cursor);
        chain->warping.getNextAudioBlock (juce::AudioSourceChannelInfo (chain->block));
        chain->warping.setCursor (nullptr);

        // A 441 Hz sine of amplitude 0.5, at up to 2.4 times its speed and under the gain curve's boost
        // of at most 1.7 there, moves less than 0.15 per frame: a gap or stale frame would jump further.
        const float* out = chain->block.getReadPointer (0);
        float largestStep = 0.0f;
        int longestSilence = 0;
        for (int i = 1, silence = 0; i < 512; ++i)
        {
            largestStep = std::max (largestStep, std::abs (out[i] - out[i - 1]));
            silence = out[i] == 0.0f ? silence + 1 : 0;
            longestSilence = std::max (longestSilence, silence);
        }
        EXPECT_LT (largestStep, 0.15f);
        EXPECT_LT (longestSilence, 2);
        EXPECT_LT (chain->block.getMagnitude (0, 512), 1.0f) << "none of the 3.0 filled in before is left";
        EXPECT_GT (chain->block.getMagnitude (448, 64), 0.05f) << "the remainder is rendered";
    }
    EXPECT_NEAR (chain->warping.getCurrentSpeed(), 1.8f, 1e-3f);
}

TEST (WarpingAudioSource, RendersWithoutAllocatingOnceRunning)
{
    for (const bool stretch : {false, true})
    {
        SCOPED_TRACE (stretch ? "stretch mode" : "resample mode");
        auto chain = makeSineChain (stretch);
        chain->render (512 * 20, 1.0);
        const testing_support::ScopedRealtimeCheck check;
        for (int b = 0; b < 200; ++b)
            chain->renderBlock (b < 100 ? 1.25 : 0.8);
        chain->warping.setNextReadPosition (12345);
        for (int b = 0; b < 20; ++b)
            chain->renderBlock (-1.1);
    }
}

TEST (WarpingAudioSource, AStreamedPadReachesItsBufferOnceOrTwicePerBlockNotOncePerChunk)
{
    warp_test::PadChain pad (new warp_test::FunctionReader (warp_test::sineAt (440.0, 44100.0), 200000),
                             false, 512, 48000.0, true, true);
    auto* buffering = pad.media->getBufferingSource();
    ASSERT_NE (buffering, nullptr);
    pad.media->startLooping();
    pad.start();
    ASSERT_TRUE (testing_support::waitUntil ([buffering]
                                             { return buffering->getBufferedRange().getLength() > 4096; }));

    for (int b = 0; b < 10; ++b)
        pad.renderBlock (1.25);

    // The scratch steps through the block's input in chunks of 8 frames, but pulls it from the chain once.
    auto& thread = brio::SharedBidirectionalBufferingAudioSourceThread::getInstance();
    const auto locksBefore = buffering->getBlockLockCount();
    const auto signalsBefore = thread.getSignalCount();
    constexpr int kBlocks = 50;
    for (int b = 0; b < kBlocks; ++b)
        pad.renderBlock (1.25);

    // The media's resampler reads its input in two pieces when its circular buffer wraps.
    const auto locks = buffering->getBlockLockCount() - locksBefore;
    const auto signals = thread.getSignalCount() - signalsBefore;
    RecordProperty ("locks_per_block", juce::String ((double)locks / kBlocks).toStdString());
    RecordProperty ("signals_per_block", juce::String ((double)signals / kBlocks).toStdString());
    EXPECT_GE (locks, kBlocks);
    EXPECT_LE (locks, 2 * kBlocks);
    EXPECT_LE (signals, locks);
}
