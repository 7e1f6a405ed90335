/*
 * Tests the limiter effect around the core: its tweaks and their texts, the limiting itself,
 * notifications, bad input, tweaks set from another thread, and resting at silence. Three tweaks
 * feed the core, while the fourth can only be read and follows the limit amount, the lowest gain
 * of the latest block. Sound leaves 64 frames after it enters, so expected samples are compared
 * with input from 64 frames before. With polling on, listeners hear of a new limit amount later on
 * the message thread, not from within process. A limiter at rest skips silent blocks but must end
 * up in the same state as one that limits them all.
 */
#include "effects/W1LimiterFx.h"
#include "effects/tests/support/TestUnits.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <limits>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace w1_limiter_fx_test
{

// Goes through setEffectTweak with a normalised value of 0 to 1, which the limiter maps to its own
// range.
void set (fx::W1LimiterFx& limiter, int index, double x)
{
    limiter.setEffectTweak (index, fx::MultiTweak<1u> (x));
}

TEST (W1LimiterFx, TweaksMapTheirRangesAndPrintDecibelsAndMilliseconds)
{
    core::Ref<fx::W1LimiterFx> limiter (new fx::W1LimiterFx (false));
    EXPECT_EQ (limiter->getName(), "W1Limiter");
    EXPECT_EQ (limiter->getNumTweaks(), 4);
    EXPECT_FALSE (limiter->hasTimeTweaks());
    EXPECT_EQ (limiter->getTweakInfo (3).access, 1);

    // The release runs linearly from 0.001 s to 5 s, so the initial 0.2 s sits at 0.199 / 4.999,
    // about 0.04.
    EXPECT_NEAR (limiter->getEffectTweak (2).getValue(), (0.2 - 0.001) / 4.999, 1e-12);
    EXPECT_EQ (limiter->getEffectTweakText (2, 0), "200ms");
    set (*limiter, 0, 1.0);
    EXPECT_EQ (limiter->getEffectTweakText (0, 0), "0.0dB");
    set (*limiter, 0, 0.0);
    // The lower end is a factor of 0.0316, which is 20 * log10 (0.0316) = -30 dB; the upper end of
    // tweak 1 is 2.0, or 6.02 dB, printed with one decimal.
    EXPECT_EQ (limiter->getEffectTweakText (0, 0), "-30.0dB");
    set (*limiter, 1, 1.0);
    EXPECT_EQ (limiter->getEffectTweakText (1, 0), "6.0dB");
    // Undoes the linear mapping to land on 0.9995, which is -0.004 dB. Rounded to one decimal this
    // is zero, and the minus sign stays in the text.
    set (*limiter, 1, (0.9995 - 0.03162277660168379) / (2.0 - 0.03162277660168379));
    EXPECT_EQ (limiter->getEffectTweakText (1, 0), "-0.0dB");
    EXPECT_EQ (limiter->getEffectTweakText (4, 0), "");

    // Writing to the fourth tweak must have no effect: neither the input gain changes nor the
    // value read back, which stays 0 and not 0.3.
    const double before = limiter->getLimiterState().core->inputGainTarget.load();
    set (*limiter, 3, 0.3);
    EXPECT_EQ (limiter->getLimiterState().core->inputGainTarget.load(), before);
    EXPECT_EQ (limiter->getEffectTweak (3).getValue(), 0.0);
    EXPECT_EQ (limiter->getEffectTweakText (3, 0), "0");

    audio::PortsDescription ports;
    limiter->declarePorts (ports);
    EXPECT_EQ (ports.getInput (0).name, "w1In_0");
    EXPECT_EQ (ports.getInput (1).name, "w1In_1");
    EXPECT_EQ (ports.getOutput (0).name, "w1Out_0");
    EXPECT_EQ (ports.getOutput (1).name, "w1Out_1");
    EXPECT_EQ (ports.getTailMs(), 10);
}

TEST (W1LimiterFx, AnUnpreparedEffectLimitsAt44100HzSettings)
{
    core::Ref<fx::W1LimiterFx> limiter (new fx::W1LimiterFx (false));
    // Without prepare the coefficient equals the core's own for 0.2 s at 44100 Hz, so process has
    // usable settings from the start.
    EXPECT_DOUBLE_EQ (limiter->getLimiterState().core->releaseCoefficient.load(), 0.9997389700047585);
    juce::AudioBuffer<float> block (2, 512);
    block.clear();
    // In a fresh core the gain still climbs from near zero. If the peak came in this block, the
    // minimum reported would be that start value and not the 0.5 of the peak.
    limiter->process (block); // the moving sums fill
    block.clear();
    block.setSample (0, 100, 2.0f);
    limiter->process (block);
    // The peak of 2.0 at frame 100 leaves at 164, halved to the ceiling.
    EXPECT_FLOAT_EQ (block.getSample (0, 164), 1.0f);
    EXPECT_FLOAT_EQ (limiter->getLimitAmount(), 0.5f);
    // The tweak shows the reduction, one minus the limit amount, and here both happen to be 0.5.
    // Before any limiting the amount is 1 and the tweak 0.
    EXPECT_EQ (limiter->getEffectTweak (3).getValue(), 0.5);
    EXPECT_EQ (limiter->getEffectTweakText (3, 0), "0.5");
}

TEST (W1LimiterFx, AHotSineComesOutLimitedNotClipped)
{
    core::Ref<fx::W1LimiterFx> limiter (new fx::W1LimiterFx (false));
    limiter->prepare ({44100.0, 512});
    const int total = 3 * 44100;
    std::vector<float> input (static_cast<size_t> (total));
    for (int i = 0; i < total; ++i)
        input[static_cast<size_t> (i)] =
            2.0f * static_cast<float> (std::sin (2.0 * M_PI * 440.0 * i / 44100.0));

    juce::AudioBuffer<float> block (2, 512);
    double worst = 0.0;
    for (int start = 0; start < total; start += 512)
    {
        // 132300 frames are 258 blocks of 512 and a last one of 204, so a shorter block than
        // prepared is covered too.
        const int n = std::min (512, total - start);
        // Built on the block's own channel pointers, the piece holds no samples itself: writing
        // and limiting it work on `block`.
        juce::AudioBuffer<float> piece (block.getArrayOfWritePointers(), 2, n);
        for (int c = 0; c < 2; ++c)
            std::copy_n (input.begin() + start, n, piece.getWritePointer (c));
        {
            testing_support::ScopedRealtimeCheck realtime;
            limiter->process (piece);
        }
        for (int i = 0; i < n; ++i)
        {
            const int t = start + i;
            // Leaves out the start, where t - 64 would reach back before the first input frame and
            // the gain has not settled yet.
            if (t < 128)
                continue;
            // A sine peaking at 2 under a ceiling of 1 needs a steady gain of 0.5. Clipping would
            // flatten the tops, and the error would then be far above the 1e-3 allowed.
            const double expected = 0.5 * input[static_cast<size_t> (t - 64)];
            worst = std::max (worst, std::fabs (piece.getSample (0, i) - expected));
            ASSERT_EQ (piece.getSample (1, i), piece.getSample (0, i));
        }
    }
    EXPECT_LT (worst, 1e-3);
    EXPECT_NEAR (limiter->getLimitAmount(), 0.5f, 1e-4); // the sampled peaks stay just below 2
}

TEST (W1LimiterFx, AClickPeakingAtOnePointFiveComesOutAtTheCeilingWithItsReductionSpreadOverTheLookAhead)
{
    // A bed at 0.2 with a four-frame click at 1.5 (as four pads summed on a beat): the gain falls smoothly
    // over the 64 frames of look-ahead, the click leaves at the ceiling (full scale), and the block reports
    // the reduction.
    core::Ref<fx::W1LimiterFx> limiter (new fx::W1LimiterFx (false));
    limiter->prepare ({48000.0, 256});
    constexpr int kClick = 1000, kDelay = 64;
    // Gives the level of any frame, so the same function feeds the blocks and later serves as the
    // reference. It is nowhere zero, which gainAt relies on when it divides by it.
    const auto input = [] (int frame) { return frame >= kClick && frame < kClick + 4 ? 1.5f : 0.2f; };
    juce::AudioBuffer<float> block (2, 256);
    std::vector<float> output;
    std::vector<float> amounts; // of each block
    for (int start = 0; start < 2048; start += 256)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
                block.setSample (c, i, input (start + i));
        limiter->process (block);
        amounts.push_back (limiter->getLimitAmount());
        output.insert (output.end(), block.getReadPointer (0), block.getReadPointer (0) + 256);
    }
    // Takes an output frame and divides it by the input that entered 64 frames earlier. The result
    // is the gain at that moment, with the delay taken out.
    const auto gainAt = [&] (int frame) { return output[(size_t)frame] / input (frame - kDelay); };

    // Frame 999 is the last output before the click enters at 1000, so nothing can have lowered
    // the gain yet.
    EXPECT_NEAR (gainAt (kClick - 1), 1.0f, 1e-4f) << "the bed before the look-ahead passes unchanged";
    for (int frame = kClick; frame < kClick + 4; ++frame)
    {
        EXPECT_LE (std::abs (output[(size_t)(frame + kDelay)]), 1.0f);
        EXPECT_NEAR (output[(size_t)(frame + kDelay)], 1.0f, 1e-3f) << "the click at the ceiling";
    }
    // Covers output frames 1000 to 1064, from the click's entry until it leaves, while the bed is
    // still what is heard.
    for (int frame = kClick; frame < kClick + kDelay; ++frame)
    {
        EXPECT_LE (gainAt (frame + 1), gainAt (frame) + 1e-6f) << "the gain only falls before the click";
        // The gain has to fall by 1 - 1/1.5 = 0.333 in 64 frames, about 0.005 a frame if spread
        // evenly. The bound of 0.021 allows four times that but not a sudden drop.
        EXPECT_LT (gainAt (frame) - gainAt (frame + 1), (1.0f - 1.0f / 1.5f) / 16.0f)
            << "no step in the reduction at " << frame;
    }
    // Block 2 holds frames 512 to 767: late enough for the start to be over, and before the click
    // enters.
    EXPECT_EQ (amounts[2], 1.0f) << "the bed alone is not reduced";
    // The click leaves at 1064, and 1064 / 256 = 4, so the lowest gain falls in the block of
    // frames 1024 to 1279.
    EXPECT_NEAR (amounts[(kClick + kDelay) / 256], 1.0f / 1.5f, 1e-3f) << "the click's block";
}

TEST (W1LimiterFx, OneChannelIsLimitedAsMonoAndChannelsPastTheSecondPass)
{
    core::Ref<fx::W1LimiterFx> limiter (new fx::W1LimiterFx (false));
    limiter->prepare ({44100.0, 512});
    juce::AudioBuffer<float> mono (1, 256);
    juce::FloatVectorOperations::fill (mono.getWritePointer (0), 0.5f, 256);
    limiter->process (mono);
    // One channel is delayed like two: frame 63 is the last of the empty delay line and frame 64
    // carries the first input.
    EXPECT_EQ (mono.getSample (0, 63), 0.0f);
    EXPECT_EQ (mono.getSample (0, 64), 0.5f);

    juce::AudioBuffer<float> three (3, 256);
    for (int c = 0; c < 3; ++c)
        juce::FloatVectorOperations::fill (three.getWritePointer (c), 0.25f, 256);
    limiter->process (three);
    // At frame 0 a limited channel would give delayed sound, so finding this block's 0.25 shows
    // the third channel was left alone, without delay. Channel 1 is read at 200, past its 64
    // frames.
    EXPECT_EQ (three.getSample (2, 0), 0.25f);
    EXPECT_EQ (three.getSample (1, 200), 0.25f);

    juce::AudioBuffer<float> none (0, 256);
    // There is no channel to read or write here; the call merely has to return.
    limiter->process (none);
}

TEST (W1LimiterFx, WithPollingTheLimitAmountsListenersHearOfItOnTheMessageThread)
{
    for (const bool poll : {true, false})
    {
        SCOPED_TRACE (poll);
        core::Ref<fx::W1LimiterFx> limiter (new fx::W1LimiterFx (poll));
        fx_test::CountingListener listener;
        limiter->addListener (&listener);
        limiter->prepare ({44100.0, 512});
        juce::AudioBuffer<float> block (2, 512);
        block.clear();
        // The amount moves in this block, as the gain starts near zero, so there is something to
        // tell.
        limiter->process (block); // 11.6 ms: one period
        // The count is read before the message loop has run: process itself must not call
        // listeners, since it belongs to the audio thread.
        EXPECT_EQ (listener.changes, 0);
        // With polling the wait ends as soon as the call arrives. Without it there is no event to
        // wait for, so messages get 30 ms in which a stray call would turn up.
        if (poll)
            EXPECT_TRUE (testing_support::waitUntil ([&] { return listener.changes == 1; }));
        else
            testing_support::drainMessages (std::chrono::milliseconds (30));
        EXPECT_EQ (listener.changes, poll ? 1 : 0);
        // The listener is destroyed before the limiter's reference, so it must be taken off first.
        limiter->removeListener (&listener);
        limiter->release();
    }
}

TEST (W1LimiterFx, APolledLimiterRunsWithoutAllocatingAndItsListenersHearOnceAfterTheBurst)
{
    core::Ref<fx::W1LimiterFx> limiter (new fx::W1LimiterFx (true));
    fx_test::CountingListener listener;
    limiter->addListener (&listener);
    limiter->prepare ({44100.0, 512});
    juce::AudioBuffer<float> block (2, 512);
    {
        testing_support::ScopedRealtimeCheck realtime;
        // 100 blocks make 1.16 s of audio, many polling periods, run here without letting the
        // message loop in between.
        for (int b = 0; b < 100; ++b)
        {
            block.clear();
            limiter->process (block);
        }
        EXPECT_EQ (realtime.getAllocationCount(), 0);
    }
    EXPECT_EQ (listener.changes, 0);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return listener.changes > 0; }));
    // Waiting stops at the first call, so the messages are drained further to catch a second one.
    // The whole burst has to merge into a single notification.
    testing_support::drainMessages (std::chrono::milliseconds (30));
    EXPECT_EQ (listener.changes, 1);
    limiter->removeListener (&listener);
    limiter->release();
}

TEST (W1LimiterFx, NonFiniteAndDenormalInputLeavesFiniteWithinFullScaleAndKeepsTheLimitAmount)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    // One kind of bad input. The function gets the frame within the block and the sine's value
    // there, so it can spoil single samples and let the others through.
    struct Case
    {
        const char* name;
        std::function<float (int frame, float sine)> sample;
    };
    const Case cases[] = {
        {"a NaN and a +Inf in a sine", [] (int f, float x) { return f == 100   ? nan
                                                                    : f == 300 ? inf
                                                                               : x; }},
        {"all NaN", [] (int, float) { return nan; }},
        {"all +Inf", [] (int, float) { return inf; }},
        {"all -Inf", [] (int, float) { return -inf; }},
        {"denormals", [] (int f, float) { return (f % 2 == 0 ? 1.0f : -1.0f) * 1.0e-41f; }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new limiter for each case, so that state spoiled by one input can't affect the next.
        core::Ref<fx::W1LimiterFx> limiter (new fx::W1LimiterFx (false));
        limiter->prepare ({44100.0, 512});
        juce::AudioBuffer<float> block (2, 512);

        // A 0.8 sine, the bad block, then the sine again: the bad samples leave 64 frames later.
        for (int b = 0; b < 4; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                {
                    const auto sine =
                        0.8f * static_cast<float> (std::sin (2.0 * M_PI * 440.0 * (b * 512 + i) / 44100.0));
                    // Only the second block is spoiled. The core keeps running sums, gain and a
                    // delay line, so the two good blocks after it show whether a NaN or infinity
                    // has stuck in that state.
                    block.setSample (ch, i, b == 1 ? c.sample (i, sine) : sine);
                }
            limiter->process (block);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                {
                    const float out = block.getSample (ch, i);
                    ASSERT_TRUE (std::isfinite (out) && std::fabs (out) <= 1.0f)
                        << "block " << b << " channel " << ch << " frame " << i << ": " << out;
                }
            // A NaN compares false, so this also catches a limit amount that is no number.
            EXPECT_GT (limiter->getLimitAmount(), 0.0f) << "block " << b;
        }
    }
}

TEST (W1LimiterFx, TweaksSetOnAnotherThreadReachTheAudioThreadWithoutARace)
{
    core::Ref<fx::W1LimiterFx> limiter (new fx::W1LimiterFx (false));
    limiter->prepare ({44100.0, 512});
    // A jthread asks its thread to stop and joins it when destroyed. That matters because a failed
    // ASSERT leaves the test early, and the limiter must outlive the thread using it.
    std::jthread control (
        [&] (std::stop_token stop)
        {
            for (int i = 0; !stop.stop_requested(); ++i)
            {
                // i % 3 goes round the three tweaks that can be set, with values from 0 to 0.99,
                // while blocks are being processed.
                set (*limiter, i % 3, (i % 100) / 100.0);
                (void)limiter->getEffectTweak (3);
            }
        });
    juce::AudioBuffer<float> block (2, 512);
    for (int b = 0; b < 400; ++b)
    {
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (block.getWritePointer (c), 0.7f, 512);
        limiter->process (block);
        // The bound is full scale, not the current setting: tweak 1 at 0.99 maps to about 1.98,
        // and the output must still stay within 1.0 whichever settings a block meets.
        for (int i = 0; i < 512; ++i)
            ASSERT_LE (std::fabs (block.getSample (0, i)), 1.0f);
    }
    control.request_stop();
    control.join();
}

} // namespace w1_limiter_fx_test

namespace w1_limiter_fx_test
{

/** A limiter at 48 kHz, resting at silence or limiting every block, fed blocks of `blockSize` frames. */
struct RestingOrNot
{
    RestingOrNot (bool rest, int size)
        : limiter (new fx::W1LimiterFx (false)), blockSize (size), block (2, size)
    {
        limiter->setRestsAtSilence (rest);
        limiter->prepare ({48000.0, size});
    }

    /** One block of `sample (frame)` on both channels (exact silence flagged clear when `cleared`). */
    const juce::AudioBuffer<float>& render (const std::function<float (juce::int64)>& sample, bool cleared)
    {
        // clear() sets JUCE's clear flag and setSample drops it again, so written zeros reach the
        // limiter as an unflagged block. When `cleared` is true, `sample` isn't called and may be
        // empty.
        block.clear();
        if (!cleared)
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    block.setSample (c, i, sample (frame + i));
        // Counts on through cleared blocks as well, so two instances given the same calls stay on
        // the same frames.
        frame += blockSize;
        limiter->process (block);
        // The reference is to this object's own block and holds its contents until the next
        // render.
        return block;
    }

    core::Ref<fx::W1LimiterFx> limiter;
    int blockSize;
    juce::AudioBuffer<float> block;
    juce::int64 frame = 0;
};

/** Whether two cores are in the same limiting state, bit for bit (what they know of their rest aside). */
bool sameState (const fx::W1LimiterCore& a, const fx::W1LimiterCore& b)
{
    // Comparing bytes tells 0.0 from -0.0, which == would not. `sizeof x` covers a whole array
    // because the buffers are arrays inside the core; for a pointer or vector it would compare the
    // handle alone.
    const auto same = [] (const auto& x, const auto& y) { return std::memcmp (&x, &y, sizeof x) == 0; };
    return same (a.peakHold, b.peakHold) && same (a.gainRing1, b.gainRing1) &&
           same (a.gainRing2, b.gainRing2) && same (a.delayLeft, b.delayLeft) &&
           same (a.delayRight, b.delayRight) && same (a.sum1, b.sum1) && same (a.sum2, b.sum2) &&
           same (a.gain, b.gain) && same (a.partial1, b.partial1) && same (a.partial2, b.partial2) &&
           a.position == b.position && same (a.inputGain, b.inputGain) && same (a.outputGain, b.outputGain);
}

// Runs two limiters side by side, one allowed to rest and one not, through sound, six seconds of
// silence, the same again, and a last stretch of sound. After every block it compares output,
// limit amount and core state, so that a rest shows in nothing but the work saved.
TEST (W1LimiterFx,
      ALimiterAtRestLeavesOutSilenceYetLimitsBitForBitAsEveryBlockWouldThroughSoundSilenceAndSound)
{
    using Sample = std::function<float (juce::int64)>;
    // Switches between 3.0 and -2.5 every 37 frames, both beyond full scale. As 37 divides none of
    // the block sizes, the edges fall on different places in successive blocks.
    const Sample hot = [] (juce::int64 f) { return (f / 37) % 2 == 0 ? 3.0f : -2.5f; };
    const Sample sine = [] (juce::int64 f) { return 0.4f * (float)std::sin (0.05 * (double)f); };
    // Equals 0.0 in a comparison but has its sign bit set. Its case expects no rest, so silence
    // has to be recognised by bits and not by value.
    const Sample negativeZero = [] (juce::int64) { return -0.0f; };
    struct Case
    {
        const char* name;
        int blockSize;
        Sample before;                                        // what plays before the silence
        Sample silence;                                       // the silence (null: blocks flagged clear)
        std::function<void (fx::W1LimiterFx&)> duringSilence; // a tweak halfway through it (may be null)
        // Whether at least one block is expected to be rested. Blocks of 48 frames, shorter than
        // the 64 of look-ahead, are expected to have none.
        bool rests;
    };
    const std::vector<Case> cases{
        {"a hard-working limiter, 256 frames", 256, hot, nullptr, nullptr, true},
        {"a hard-working limiter, 480 frames", 480, hot, nullptr, nullptr, true},
        {"a hard-working limiter, 64 frames", 64, hot, nullptr, nullptr, true},
        {"a hard-working limiter, 1000 frames", 1000, hot, nullptr, nullptr, true},
        {"blocks shorter than the look-ahead", 48, hot, nullptr, nullptr, false},
        {"a quiet sine never limited", 256, sine, nullptr, nullptr, true},
        {"silence of written +0.0", 256, hot, [] (juce::int64) { return 0.0f; }, nullptr, true},
        {"silence of -0.0", 256, hot, negativeZero, nullptr, false},
        {"the threshold moved in the silence", 256, hot, nullptr,
         [] (fx::W1LimiterFx& l) { set (l, 0, 0.3); }, true},
        {"the release moved in the silence", 256, hot, nullptr, [] (fx::W1LimiterFx& l) { set (l, 2, 0.01); },
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each object has its own block, so the second render in `both` leaves the first one's
        // result in place for comparing.
        RestingOrNot resting (true, c.blockSize), full (false, c.blockSize);
        // Differences are counted instead of asserted block by block, which gives one total per
        // case rather than thousands of messages.
        int differing = 0, amountsDiffering = 0, statesDiffering = 0, restedBlocks = 0,
            restedInFirstSecond = 0;
        float deepest = 1.0f; // after the first block, which a fresh limiter leaves silent
        long allocations = 0;
        // Feeds one block to both limiters, adds up their differences and answers whether the
        // resting one skipped it.
        const auto both = [&] (const Sample& sample, bool cleared)
        {
            const auto& a = resting.render (sample, cleared);
            const auto& b = full.render (sample, cleared);
            for (int ch = 0; ch < 2; ++ch)
                differing += std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch),
                                          sizeof (float) * (size_t)c.blockSize) != 0
                                 ? 1
                                 : 0;
            amountsDiffering += resting.limiter->getLimitAmount() != full.limiter->getLimitAmount() ? 1 : 0;
            statesDiffering +=
                sameState (*resting.limiter->getLimiterState().core, *full.limiter->getLimiterState().core)
                    ? 0
                    : 1;
            return resting.limiter->restedLastBlock();
        };
        // Rounds down to whole blocks: 6 s are 1125 blocks of 256 frames, and 0.5 s are 24 of
        // 1000.
        const auto blocksOf = [&] (double seconds) { return (int)(seconds * 48000.0 / c.blockSize); };

        // The second round brings sound to a limiter that has been resting, and repeats the
        // silence with any tweak changed in the first round still in force.
        for (int round = 0; round < 2; ++round)
        {
            for (int b = 0; b < blocksOf (0.5); ++b)
            {
                both (c.before, false);
                // The hot signal brings this down to about 1/3, while the sine leaves it at 1.
                // Only a case below 0.5 is held to having no rest in its first second.
                if (b > 0)
                    deepest = std::min (deepest, full.limiter->getLimitAmount());
            }
            const int silence = blocksOf (6.0);
            // Watches the whole silence, including the tweak change halfway, since resting and
            // waking must not allocate either.
            const testing_support::ScopedRealtimeCheck realtime;
            for (int b = 0; b < silence; ++b)
            {
                // Both limiters get the change before the same block. Any later difference then
                // comes from the resting one not having taken it over correctly.
                if (b == silence / 2 && c.duringSilence)
                {
                    c.duringSilence (*resting.limiter);
                    c.duringSilence (*full.limiter);
                }
                // A case without a silence function uses flagged blocks; calling the empty
                // function would throw, and `cleared` prevents that.
                const bool rested = c.silence ? both (c.silence, false) : both ({}, true);
                restedBlocks += rested ? 1 : 0;
                // The first round releases over 0.2 s: a hard limit's gain comes back in over a second.
                restedInFirstSecond += rested && round == 0 && b < blocksOf (1.0) && deepest < 0.5f ? 1 : 0;
            }
            allocations += realtime.getAllocationCount();
        }
        // Ends with sound once more, so that the state left by the second silence is also heard in
        // the output.
        for (int b = 0; b < blocksOf (0.5); ++b)
            both (c.before, false);

        EXPECT_EQ (differing, 0);
        EXPECT_EQ (amountsDiffering, 0);
        EXPECT_EQ (statesDiffering, 0) << "what the next sound meets differs";
        EXPECT_EQ (allocations, 0);
        // Guards both ways: a limiter that doesn't rest at all would pass every comparison above,
        // and one that rests where it shouldn't fails here.
        EXPECT_EQ (restedBlocks > 0, c.rests);
        EXPECT_EQ (restedInFirstSecond, 0) << "the release of a hard limit lasts longer than a second";
        // Confirms that the reference really limited its last block, without which the comparison
        // would prove little.
        EXPECT_FALSE (full.limiter->restedLastBlock());
    }
}

} // namespace w1_limiter_fx_test
