/*
 * Feeds generated audio to a live tempo detector and checks when tempos reach its listener. Each
 * test prepares a detector and pushes blocks through processBlock, which fills a chunk of about
 * five seconds; a full chunk is handed to the detector's thread, and from the second chunk on a
 * tempo is posted to the listener. The audio runs faster than real time, so the feeder waits after
 * a hand-over until the thread has taken the chunk. The activity hook is set on the class and
 * reads one global flag, so tests that expect a tempo set that flag to true themselves.
 */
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

// The vector has no lock: the tests read it on their own thread and rely on the tempos arriving
// there, while messages are being dispatched. Each test declares its Tempos before the detector,
// so the listener outlives the detector that points to it.
struct Tempos : torvane_engine::LiveBpmDetectorListener
{
    void liveBpmDetected (double bpm) override { received.push_back (bpm); }
    std::vector<double> received;
};

/** A click track (silence for a tempo of 0) fed in 256-frame blocks that goes on where the last call
    stopped. */
struct ClickFeeder
{
    void play (torvane_engine::LiveBpmDetector& detector, double seconds)
    {
        juce::AudioBuffer<float> block (2, 256);
        juce::MidiBuffer midi;
        // The beat stays fractional: at 128 bpm and 44.1 kHz it is 20,671.875 frames. Rounding it
        // would make the clicks drift against the tempo that the tests expect.
        const double beat = bpm > 0.0 ? 60.0 / bpm * rate : 0.0;
        const auto end = frame + static_cast<long long> (seconds * rate);
        // Whole blocks are fed until the end is reached or passed, so a call can overshoot by up
        // to 255 frames. For example 9.9 s is 436,590 frames, fed as 1,706 blocks or 436,736
        // frames.
        for (; frame < end; frame += 256)
        {
            for (int i = 0; i < 256; ++i)
            {
                float v = 0.0f;
                if (beat > 0.0)
                {
                    const double since = std::fmod (double (frame + i), beat) / rate;
                    v = since < 0.1
                            ? float (0.7 * std::exp (-since / 0.02) * std::sin (2.0 * M_PI * 1000.0 * since))
                            : 0.0f;
                }
                block.setSample (0, i, v);
                block.setSample (1, i, v);
            }
            // Read before processBlock, because that call is the one that raises the count when
            // the block completes a chunk.
            const int handedOver = detector.getHandOverCount();
            detector.processBlock (block, midi);
            // Faster than real time, the next chunk could end before the thread took this one (and would
            // be dropped): wait for the thread as five seconds of playing would.
            if (detector.getHandOverCount() != handedOver)
                testing_support::waitUntilWithoutMessageLoop ([&] { return !detector.isChunkWaiting(); },
                                                              std::chrono::seconds (60));
        }
    }

    double bpm = 128.0;
    double rate = 44100.0;
    long long frame = 0;
};

/** Feeds `seconds` of a click track (or silence for bpm 0) in 256-frame blocks, from the track's start. */
void play (torvane_engine::LiveBpmDetector& detector, double bpm, double seconds, double rate = 44100.0)
{
    ClickFeeder feeder;
    feeder.bpm = bpm;
    feeder.rate = rate;
    feeder.play (detector, seconds);
}

} // namespace

TEST (LiveBpmDetector, ChunksFollowTheRate)
{
    // The lengths are five seconds rounded up to a multiple of 4,096 frames: 220,500 frames at
    // 44.1 kHz become 54 × 4,096 = 221,184, and 480,000 at 96 kHz become 118 × 4,096 = 483,328.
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
        // The check's scope holds just the block that completes the chunk, so it is the hand-over
        // itself that runs under it.
        testing_support::ScopedRealtimeCheck check;
        detector.processBlock (exact, midi);
    }
    EXPECT_EQ (detector.getWritePosition(), 0);
    EXPECT_EQ (detector.getHandOverCount(), 1);

    // The write position is back at 0 here, so the first 221,184 frames complete a chunk and the
    // remaining 300 start the next one.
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
    // 10.2 s go past the end of the second chunk at 442,368 frames, so a tempo would be due if the
    // flag were on. The 5.1 s fed later complete a third chunk, whose tempo is then let through.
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
    // The wait comes before releaseResources, so it shows that the thread ended by itself and was
    // not stopped by the release.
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

    // A new feeder starts at frame 0, so the clicks begin again here while the detector's chunk
    // goes on. The 87 blocks of this call bring the total to 459,008 frames, past the second
    // chunk's end at 442,368.
    play (detector, 128.0, 0.5);
    ASSERT_TRUE (
        testing_support::waitUntil ([&] { return tempos.received.size() == 1; }, std::chrono::seconds (20)));
    EXPECT_NEAR (tempos.received[0], 128.0, 1.0);
    detector.releaseResources();
}

TEST (LiveBpmDetector, AfterTheFirstTempoOneComesWithEveryFiveSecondChunk)
{
    Tempos tempos;
    liveActive = true;
    torvane_engine::LiveBpmDetector::setActivityHook (isLiveActive);
    torvane_engine::LiveBpmDetector detector (&tempos);
    detector.prepareToPlay (44100.0, 256);

    // Chunks of 221,184 frames (5.015 s): the first tempo after two, at 10.03 s, then one per chunk.
    ClickFeeder clicks;
    // One feeder is kept for the whole test, so the clicks stay in phase from one call to the next
    // and each tempo is measured on an unbroken track.
    clicks.play (detector, 10.4);
    ASSERT_TRUE (
        testing_support::waitUntil ([&] { return tempos.received.size() == 1; }, std::chrono::seconds (60)));
    clicks.play (detector, 4.5); // 14.9 s: the third chunk ends at 15.05 s
    testing_support::drainMessages (std::chrono::milliseconds (500));
    EXPECT_EQ (tempos.received.size(), 1u);
    clicks.play (detector, 0.3);
    ASSERT_TRUE (
        testing_support::waitUntil ([&] { return tempos.received.size() == 2; }, std::chrono::seconds (60)));
    clicks.play (detector, 5.0); // 20.2 s: past the fourth chunk's end at 20.06 s
    ASSERT_TRUE (
        testing_support::waitUntil ([&] { return tempos.received.size() == 3; }, std::chrono::seconds (60)));
    for (const double bpm : tempos.received)
        EXPECT_NEAR (bpm, 128.0, 1.0);
    detector.releaseResources();
}

TEST (LiveBpmDetector, PreparingAgainAtAnotherRateWithoutReleasingStartsAfresh)
{
    Tempos tempos;
    liveActive = true;
    torvane_engine::LiveBpmDetector::setActivityHook (isLiveActive);
    torvane_engine::LiveBpmDetector detector (&tempos);
    detector.prepareToPlay (44100.0, 256);
    // Leaves the first chunk partly filled with about 132,000 frames, so that the zero position
    // checked after the second prepareToPlay means those frames were dropped.
    play (detector, 128.0, 3.0);
    EXPECT_GT (detector.getWritePosition(), 0);

    // A host preparing again at a new rate, with no release in between.
    detector.prepareToPlay (48000.0, 256);
    EXPECT_EQ (detector.getChunkLength(), 241664);
    EXPECT_EQ (detector.getWritePosition(), 0);
    EXPECT_EQ (detector.getHandOverCount(), 0);
    EXPECT_TRUE (detector.isThreadRunning());

    ClickFeeder clicks;
    clicks.rate = 48000.0;
    clicks.play (detector, 10.3); // two chunks of 5.03 s at 48 kHz
    ASSERT_TRUE (
        testing_support::waitUntil ([&] { return tempos.received.size() == 1; }, std::chrono::seconds (60)));
    EXPECT_EQ (detector.getHandOverCount(), 2);
    EXPECT_NEAR (tempos.received[0], 128.0, 1.0);
    detector.releaseResources();
}
