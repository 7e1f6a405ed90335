#include "effects/W1LimiterFx.h"
#include "effects/tests/support/TestUnits.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <limits>
#include <cmath>
#include <thread>

namespace w1_limiter_fx_test
{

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

    EXPECT_NEAR (limiter->getEffectTweak (2).getValue(), (0.2 - 0.001) / 4.999, 1e-12);
    EXPECT_EQ (limiter->getEffectTweakText (2, 0), "200ms");
    set (*limiter, 0, 1.0);
    EXPECT_EQ (limiter->getEffectTweakText (0, 0), "0.0dB");
    set (*limiter, 0, 0.0);
    EXPECT_EQ (limiter->getEffectTweakText (0, 0), "-30.0dB");
    set (*limiter, 1, 1.0);
    EXPECT_EQ (limiter->getEffectTweakText (1, 0), "6.0dB");
    set (*limiter, 1, (0.9995 - 0.03162277660168379) / (2.0 - 0.03162277660168379));
    EXPECT_EQ (limiter->getEffectTweakText (1, 0), "-0.0dB");
    EXPECT_EQ (limiter->getEffectTweakText (4, 0), "");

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
    EXPECT_DOUBLE_EQ (limiter->getLimiterState().core->releaseCoefficient.load(), 0.9997389700047585);
    juce::AudioBuffer<float> block (2, 512);
    block.clear();
    limiter->process (block); // the moving sums fill
    block.clear();
    block.setSample (0, 100, 2.0f);
    limiter->process (block);
    EXPECT_FLOAT_EQ (block.getSample (0, 164), 1.0f);
    EXPECT_FLOAT_EQ (limiter->getLimitAmount(), 0.5f);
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
        const int n = std::min (512, total - start);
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
            if (t < 128)
                continue;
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
    const auto gainAt = [&] (int frame) { return output[(size_t)frame] / input (frame - kDelay); };

    EXPECT_NEAR (gainAt (kClick - 1), 1.0f, 1e-4f) << "the bed before the look-ahead passes unchanged";
    for (int frame = kClick; frame < kClick + 4; ++frame)
    {
        EXPECT_LE (std::abs (output[(size_t)(frame + kDelay)]), 1.0f);
        EXPECT_NEAR (output[(size_t)(frame + kDelay)], 1.0f, 1e-3f) << "the click at the ceiling";
    }
    for (int frame = kClick; frame < kClick + kDelay; ++frame)
    {
        EXPECT_LE (gainAt (frame + 1), gainAt (frame) + 1e-6f) << "the gain only falls before the click";
        EXPECT_LT (gainAt (frame) - gainAt (frame + 1), (1.0f - 1.0f / 1.5f) / 16.0f)
            << "no step in the reduction at " << frame;
    }
    EXPECT_EQ (amounts[2], 1.0f) << "the bed alone is not reduced";
    EXPECT_NEAR (amounts[(kClick + kDelay) / 256], 1.0f / 1.5f, 1e-3f) << "the click's block";
}

TEST (W1LimiterFx, OneChannelIsLimitedAsMonoAndChannelsPastTheSecondPass)
{
    core::Ref<fx::W1LimiterFx> limiter (new fx::W1LimiterFx (false));
    limiter->prepare ({44100.0, 512});
    juce::AudioBuffer<float> mono (1, 256);
    juce::FloatVectorOperations::fill (mono.getWritePointer (0), 0.5f, 256);
    limiter->process (mono);
    EXPECT_EQ (mono.getSample (0, 63), 0.0f);
    EXPECT_EQ (mono.getSample (0, 64), 0.5f);

    juce::AudioBuffer<float> three (3, 256);
    for (int c = 0; c < 3; ++c)
        juce::FloatVectorOperations::fill (three.getWritePointer (c), 0.25f, 256);
    limiter->process (three);
    EXPECT_EQ (three.getSample (2, 0), 0.25f);
    EXPECT_EQ (three.getSample (1, 200), 0.25f);

    juce::AudioBuffer<float> none (0, 256);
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
        limiter->process (block); // 11.6 ms: one period
        EXPECT_EQ (listener.changes, 0);
        if (poll)
            EXPECT_TRUE (testing_support::waitUntil ([&] { return listener.changes == 1; }));
        else
            testing_support::drainMessages (std::chrono::milliseconds (30));
        EXPECT_EQ (listener.changes, poll ? 1 : 0);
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
        for (int b = 0; b < 100; ++b)
        {
            block.clear();
            limiter->process (block);
        }
        EXPECT_EQ (realtime.getAllocationCount(), 0);
    }
    EXPECT_EQ (listener.changes, 0);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return listener.changes > 0; }));
    testing_support::drainMessages (std::chrono::milliseconds (30));
    EXPECT_EQ (listener.changes, 1);
    limiter->removeListener (&listener);
    limiter->release();
}

TEST (W1LimiterFx, NonFiniteAndDenormalInputLeavesFiniteWithinFullScaleAndKeepsTheLimitAmount)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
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
            EXPECT_GT (limiter->getLimitAmount(), 0.0f) << "block " << b;
        }
    }
}

TEST (W1LimiterFx, TweaksSetOnAnotherThreadReachTheAudioThreadWithoutARace)
{
    core::Ref<fx::W1LimiterFx> limiter (new fx::W1LimiterFx (false));
    limiter->prepare ({44100.0, 512});
    std::atomic<bool> done{false};
    std::thread control (
        [&]
        {
            for (int i = 0; !done.load(); ++i)
            {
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
        for (int i = 0; i < 512; ++i)
            ASSERT_LE (std::fabs (block.getSample (0, i)), 1.0f);
    }
    done = true;
    control.join();
}

} // namespace w1_limiter_fx_test
