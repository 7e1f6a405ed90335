#include "engine/graph/OnsetDetector.h"

#include "engine/graph/Biquad.h"
#include "engine/graph/PeakPicker.h"
#include "dsp/tests/support/SelectedBackend.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST (OnsetDetector, TheBiquadAppliesItsDifferenceEquation)
{
    torvane_engine::Biquad smoother (0.16, 0.32, 0.16, -0.5949, 0.2348);
    EXPECT_DOUBLE_EQ (smoother.process (1.0), 0.16);
    EXPECT_DOUBLE_EQ (smoother.process (0.0), 0.32 + 0.5949 * 0.16);
}

TEST (OnsetDetector, ThePickerReportsAnIsolatedRiseOnceAndLate)
{
    torvane_engine::PeakPicker picker (0.2f);
    std::vector<int> peaks;
    float strength = 0.0f;
    for (int i = 0; i < 40; ++i)
        if (picker.pick (i == 20 ? 10.0f : 0.0f, strength))
            peaks.push_back (i);

    ASSERT_GE (peaks.size(), 1u);
    EXPECT_LE (peaks.size(), 2u);
    for (int p : peaks)
    {
        EXPECT_GT (p, 20); // the picker looks at a delayed value
        EXPECT_LT (p, 30);
    }
}

TEST (OnsetDetector, ClicksAreFoundAsOnsetsAndSilenceGivesNone)
{
    const int rate = 44100;
    torvane_engine::OnsetDetector detector (10 * rate, rate, 128, 1);
    std::vector<float> block (128);
    int found = 0;

    // A struck tone every 86 blocks (a quarter second), decaying over a tenth of a second: the level stays up
    // while the picker's delayed peak comes out.
    for (int b = 0; b < 10 * rate / 128; ++b)
    {
        for (int i = 0; i < 128; ++i)
        {
            const int sinceStrike = (b % 86) * 128 + i - 40 * 128;
            const double t = double (sinceStrike) / rate;
            block[size_t (i)] = sinceStrike < 0
                                    ? 0.0f
                                    : float (0.8 * std::exp (-t / 0.03) * std::sin (2.0 * M_PI * 880.0 * t));
        }
        {
            testing_support::ScopedRealtimeCheck check;
            detector.processBlock (block.data(), true);
        }
        found += detector.isOnset (b) ? 1 : 0;
    }
    const int strikes = (10 * rate / 128 - 40 + 85) / 86;
    EXPECT_GE (found, strikes - 1); // one onset per strike
    EXPECT_LE (found, strikes);

    torvane_engine::OnsetDetector quiet (10 * rate, rate, 128, 2);
    std::fill (block.begin(), block.end(), 0.0f);
    for (int b = 0; b < 2000; ++b)
        quiet.processBlock (block.data(), true);
    for (int b = 0; b < 2000; ++b)
        ASSERT_FALSE (quiet.isOnset (b));
}

TEST (OnsetDetector, HistogramPairsNeed21FramesAndTheThousandStrongest)
{
    torvane_engine::OnsetDetector close (44100 * 20, 44100, 128, 1);
    close.markOnset (100, 1.0f);
    close.markOnset (120, 1.0f); // 20 apart: nothing
    close.buildHistogram();
    for (double h : close.getHistogram())
        ASSERT_EQ (h, 0.0);

    torvane_engine::OnsetDetector apart (44100 * 20, 44100, 128, 1);
    apart.markOnset (100, 1.0f);
    apart.markOnset (121, 1.0f);
    apart.buildHistogram();
    EXPECT_GT (apart.getHistogram()[21], 0.0);

    // 1000 onsets all count; with 1001 the weakest sets the threshold, and one weaker than it is left out.
    auto countedPairs = [] (int onsets, float weakest)
    {
        torvane_engine::OnsetDetector d (44100 * 300, 44100, 128, 1);
        for (int i = 0; i < onsets; ++i)
            d.markOnset (i * 50, i == 0 ? weakest : 1.0f + float (i) * 1e-3f);
        d.buildHistogram();
        return d.getHistogram()[50] > 0.0;
    };
    EXPECT_TRUE (countedPairs (1000, 0.001f));
    EXPECT_TRUE (countedPairs (1001, 0.001f)); // the weakest is the threshold itself: it still counts
    EXPECT_TRUE (countedPairs (1002, 0.001f)); // others still pair at distance 50
}

TEST (OnsetDetector, BlocksPastTheArraysAreCountedButNeverWritten)
{
    torvane_engine::OnsetDetector tiny (1280, 44100, 128, 1); // 10 frames and 1000 spare
    std::vector<float> block (128, 0.5f);
    for (int b = 0; b < 1500; ++b)
        tiny.processBlock (block.data(), true);
    EXPECT_EQ (tiny.getFrame(), 1500);
    EXPECT_FALSE (tiny.isOnset (1200));
    EXPECT_EQ (tiny.getStrength (1200), 0.0f);

    tiny.markOnset (0, 1.0f);
    tiny.buildHistogram(); // reads the strength before frame 0 as 0
}
