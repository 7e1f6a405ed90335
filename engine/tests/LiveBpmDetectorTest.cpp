#include "engine/graph/LiveBpmDetector.h"

#include "dsp/tests/support/SelectedBackend.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

std::atomic<bool> liveActive{true};

bool isLiveActive()
{
    return liveActive.load();
}

struct Tempos : torvane_engine::LiveBpmDetectorListener
{
    void liveBpmDetected (double bpm) override { received.push_back (bpm); }
    std::vector<double> received;
};

/** Feeds `seconds` of a click track (or silence for bpm 0) in 256-frame blocks. */
void play (torvane_engine::LiveBpmDetector& detector, double bpm, double seconds, double rate = 44100.0)
{
    juce::AudioBuffer<float> block (2, 256);
    juce::MidiBuffer midi;
    const double beat = bpm > 0.0 ? 60.0 / bpm * rate : 0.0;
    const auto total = static_cast<long long> (seconds * rate);

    for (long long start = 0; start < total; start += 256)
    {
        for (int i = 0; i < 256; ++i)
        {
            float v = 0.0f;
            if (beat > 0.0)
            {
                const double since = std::fmod (double (start + i), beat) / rate;
                v = since < 0.1
                        ? float (0.7 * std::exp (-since / 0.02) * std::sin (2.0 * M_PI * 1000.0 * since))
                        : 0.0f;
            }
            block.setSample (0, i, v);
            block.setSample (1, i, v);
        }
        detector.processBlock (block, midi);
    }
}

} // namespace

TEST (LiveBpmDetector, ChunksFollowTheRate)
{
    EXPECT_EQ (torvane_engine::LiveBpmDetector::chunkLengthFor (44100.0), 221184);
    EXPECT_EQ (torvane_engine::LiveBpmDetector::chunkLengthFor (48000.0), 241664);
    EXPECT_EQ (torvane_engine::LiveBpmDetector::chunkLengthFor (88200.0), 442368);
    EXPECT_EQ (torvane_engine::LiveBpmDetector::chunkLengthFor (96000.0), 483328);
}

TEST (LiveBpmDetector, ABlockEndingOnTheChunksEndHandsOverAndALongerOneIsSplit)
{
    torvane_engine::LiveBpmDetector detector (nullptr);
    detector.prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> block (2, 221184 - 100);
    block.clear();
    juce::MidiBuffer midi;
    detector.processBlock (block, midi);
    EXPECT_EQ (detector.getWritePosition(), 221184 - 100);

    juce::AudioBuffer<float> exact (2, 100);
    exact.clear();
    {
        testing_support::ScopedRealtimeCheck check;
        detector.processBlock (exact, midi);
    }
    EXPECT_EQ (detector.getWritePosition(), 0);
    EXPECT_EQ (detector.getHandOverCount(), 1);

    juce::AudioBuffer<float> longer (2, 221184 + 300);
    longer.clear();
    detector.processBlock (longer, midi);
    EXPECT_EQ (detector.getWritePosition(), 300);
    detector.releaseResources();
}

TEST (LiveBpmDetector, SilenceReports120AndPostsAreDroppedWhileLiveDetectionIsOff)
{
    Tempos tempos;
    torvane_engine::LiveBpmDetector::setActivityHook (isLiveActive);
    torvane_engine::LiveBpmDetector detector (&tempos);
    detector.prepareToPlay (44100.0, 256);

    liveActive = false;
    play (detector, 0.0, 10.2);
    testing_support::drainMessages (std::chrono::milliseconds (1500));
    EXPECT_TRUE (tempos.received.empty());

    liveActive = true;
    play (detector, 0.0, 5.1);
    ASSERT_TRUE (
        testing_support::waitUntil ([&] { return !tempos.received.empty(); }, std::chrono::seconds (20)));
    EXPECT_EQ (tempos.received.front(), 120.0);
    detector.releaseResources();
}

TEST (LiveBpmDetector, At192kHzTheThreadEndsAndNothingIsPosted)
{
    Tempos tempos;
    torvane_engine::LiveBpmDetector::setActivityHook (isLiveActive);
    torvane_engine::LiveBpmDetector detector (&tempos);
    detector.prepareToPlay (192000.0, 1024);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return !detector.isThreadRunning(); }));
    detector.releaseResources();
    EXPECT_TRUE (tempos.received.empty());
}

TEST (LiveBpmDetector, AClickTrackAt128ReportsItsTempo)
{
    Tempos tempos;
    liveActive = true;
    torvane_engine::LiveBpmDetector::setActivityHook (isLiveActive);
    torvane_engine::LiveBpmDetector detector (&tempos);
    detector.prepareToPlay (44100.0, 256);

    play (detector, 128.0, 9.9); // before the second chunk ends: nothing yet
    testing_support::drainMessages (std::chrono::milliseconds (500));
    EXPECT_TRUE (tempos.received.empty());

    play (detector, 128.0, 0.5);
    ASSERT_TRUE (
        testing_support::waitUntil ([&] { return tempos.received.size() == 1; }, std::chrono::seconds (20)));
    EXPECT_NEAR (tempos.received[0], 128.0, 1.0);
    detector.releaseResources();
}
