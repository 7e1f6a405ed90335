#include "engine/graph/LinkWrapperImpl.h"

#include "engine/tests/support/LoopbackNetwork.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <mutex>
#include <vector>

namespace link_wrapper_test
{

using ableton_link_wrapper::LinkWrapper;
using ableton_link_wrapper::LinkWrapperImpl;

/** Hears the wrapper's fan-out and notes the order the listeners were called in. */
struct OrderedListener : LinkWrapper::Listener
{
    void numPeersChanged (std::size_t peers) override
    {
        const std::lock_guard<std::mutex> guard (*lock);
        log->push_back ({this, false, (double)peers});
    }
    void tempoChanged (double bpm) override
    {
        const std::lock_guard<std::mutex> guard (*lock);
        log->push_back ({this, true, bpm});
    }

    struct Call
    {
        const OrderedListener* who;
        bool tempo;
        double value;
    };

    std::mutex* lock = nullptr;
    std::vector<Call>* log = nullptr;
};

} // namespace link_wrapper_test

using namespace link_wrapper_test;

TEST (LinkWrapper, ADisabledWrapperAppliesTheLastTempoRequestWithinRangeAndKeepsThePhaseInTheQuantum)
{
    auto wrapper = LinkWrapper::create();
    EXPECT_FALSE (wrapper->isEnabled());
    EXPECT_EQ (LinkWrapperImpl::getCurrent(), wrapper.get());

    const struct
    {
        double requested, applied;
    } cases[] = {{10.0, 20.0}, {2000.0, 999.0}, {133.0, 133.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.requested);
        wrapper->requestTempo (c.requested);
        wrapper->processAudioTimeline();
        double tempo = 0, phase = 0;
        std::size_t peers = 9;
        wrapper->getTimelineState (tempo, phase, peers);
        EXPECT_DOUBLE_EQ (tempo, c.applied);
        EXPECT_EQ (peers, 0u);
    }

    // Two requests before a block: the second wins. A non-finite one is ignored.
    wrapper->requestTempo (90.0);
    wrapper->requestTempo (100.0);
    wrapper->requestTempo (std::nan (""));
    wrapper->processAudioTimeline();
    double tempo = 0, phase = 0;
    std::size_t peers = 0;
    wrapper->getTimelineState (tempo, phase, peers);
    EXPECT_DOUBLE_EQ (tempo, 100.0);

    // A forced beat moves the timeline there; the phase stays within a quantum of 640.
    wrapper->setQuantum (640.0);
    wrapper->forceBeat (639.5);
    auto timeline = wrapper->processAudioTimeline();
    EXPECT_NEAR (timeline.phase, 639.5, 0.05);
    for (int i = 0; i < 200; ++i)
    {
        timeline = wrapper->processAudioTimeline();
        ASSERT_GE (timeline.phase, 0.0);
        ASSERT_LT (timeline.phase, 640.0);
    }
    wrapper->requestBeat (0.0);
    EXPECT_LT (wrapper->processAudioTimeline().phase, 0.05);

    // The audio thread's call allocates nothing, with a request applied or without.
    wrapper->requestTempo (128.0);
    {
        testing_support::ScopedRealtimeCheck check;
        for (int i = 0; i < 100; ++i)
            wrapper->processAudioTimeline();
        EXPECT_EQ (check.getAllocationCount(), 0);
    }

    // The process's current wrapper is cleared only by its own destructor.
    auto second = LinkWrapper::create();
    wrapper.reset();
    EXPECT_EQ (LinkWrapperImpl::getCurrent(), second.get());
    second.reset();
    EXPECT_EQ (LinkWrapperImpl::getCurrent(), nullptr);
}

TEST (LinkWrapper, ThePhaseIsTheSessionsBeatWhenTheBlockIsHeard)
{
    // At 120 BPM, told that a block is heard 100 ms after its capture, the wrapper answers the beat 0.2
    // later than a capture without the latency (and no more than the time between the two captures
    // adds); a beat forced then falls when the block is heard.
    auto wrapper = LinkWrapper::create();
    wrapper->setQuantum (32.0);
    wrapper->forceBeat (4.0);
    const auto before = std::chrono::steady_clock::now();
    const double atCapture = wrapper->processAudioTimeline().phase;
    wrapper->setOutputLatency (std::chrono::milliseconds (100));
    const double whenHeard = wrapper->processAudioTimeline().phase;
    const double between = std::chrono::duration<double> (std::chrono::steady_clock::now() - before).count();
    EXPECT_GE (whenHeard - atCapture, 0.2 - 1.0e-6);
    EXPECT_LE (whenHeard - atCapture, 0.2 + between * 2.0 + 1.0e-6);

    wrapper->forceBeat (8.0);
    EXPECT_NEAR (wrapper->processAudioTimeline().phase, 8.0, 0.05);
}

TEST (LinkWrapper, AnEnabledWrapperJoinsAPeerFollowsItsTempoAndSendsItsOwn)
{
    if (!link_testing::enterLoopbackOnlyNetwork())
        GTEST_SKIP() << "no private network namespace here (needs root)";

    // A small peer of our own on the same library.
    ableton::Link peer (133.0);
    peer.enable (true);

    auto wrapper = std::make_unique<LinkWrapperImpl>();
    std::mutex lock;
    std::vector<OrderedListener::Call> log;
    std::array<OrderedListener, 2> listeners;
    for (auto& l : listeners)
    {
        l.lock = &lock;
        l.log = &log;
        wrapper->addListener (&l);
    }
    wrapper->addListener (&listeners[0]);

    wrapper->setEnabled (true);
    wrapper->setEnabled (true);
    EXPECT_TRUE (wrapper->isEnabled());
    EXPECT_EQ (wrapper->getEnableCount(), 1);

    double tempo = 0, phase = 0;
    std::size_t peers = 0;
    const auto capture = [&]
    {
        wrapper->processAudioTimeline();
        wrapper->getTimelineState (tempo, phase, peers);
    };
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop (
        [&]
        {
            capture();
            return peers == 1 && peer.numPeers() == 1;
        }));

    // Sessions founded within half a second of each other merge by their ids, so either tempo may have
    // won: the peer now sets its own.
    auto state = peer.captureAppSessionState();
    state.setTempo (133.0, peer.clock().micros());
    peer.commitAppSessionState (state);
    const bool followed = testing_support::waitUntilWithoutMessageLoop (
        [&]
        {
            capture();
            return std::abs (tempo - 133.0) < 1.0e-3;
        },
        std::chrono::milliseconds (1000));
    ASSERT_TRUE (followed) << "peers " << peers << ", tempo " << tempo;

    // Each change reached both listeners once, the lower address first.
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop (
        [&]
        {
            const std::lock_guard<std::mutex> guard (lock);
            return log.size() >= 4;
        }));
    {
        const std::lock_guard<std::mutex> guard (lock);
        const auto* first = std::min (&listeners[0], &listeners[1]);
        bool sawPeers = false, sawTempo = false;
        for (size_t i = 0; i + 1 < log.size(); i += 2)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ (log[i].who, first);
            EXPECT_NE (log[i + 1].who, first);
            EXPECT_EQ (log[i].tempo, log[i + 1].tempo);
            EXPECT_EQ (log[i].value, log[i + 1].value);
            sawPeers = sawPeers || (!log[i].tempo && log[i].value == 1.0);
            sawTempo = sawTempo || (log[i].tempo && std::abs (log[i].value - 133.0) < 1.0e-3);
        }
        EXPECT_TRUE (sawPeers);
        EXPECT_TRUE (sawTempo);
    }

    // A tempo asked for here reaches the peer.
    wrapper->requestTempo (90.0);
    {
        testing_support::ScopedRealtimeCheck check;
        wrapper->processAudioTimeline();
        EXPECT_EQ (check.getAllocationCount(), 0);
    }
    EXPECT_TRUE (testing_support::waitUntilWithoutMessageLoop (
        [&] { return std::abs (peer.captureAppSessionState().tempo() - 90.0) < 1.0e-3; }));

    for (auto& l : listeners)
        wrapper->removeListener (&l);
    wrapper.reset();
    peer.enable (false);
}

TEST (LinkWrapper, EachBlockIsTimedWhereItsFirstFrameFallsAmongTheDevicesFramesNotWhenTheAudioThreadWoke)
{
    // Blocks of 256 frames (of 32, and of a minute for ten hours), the audio thread woken up to 0.15 ms
    // late for each (the clock's readings scattered as on an idle machine), and now and then much later
    // or earlier: the phase moves on by the block's own beats from block to block within a hundredth of a
    // millisecond once the first blocks have given the line, and never back nor by more than 3 blocks
    // before, whatever the start was like. Periods the device lost (the clock moves on by 4 blocks more
    // than the frames) are followed one block later, when a second reading says so; a single wake-up far
    // out of step, and a stall caught up in a burst of short blocks, move nothing. The rows run one after
    // the other on one wrapper, each from where the one before left off unless it starts the frames
    // again at a new rate.
    std::int64_t micros = 0;
    auto wrapper =
        std::make_unique<LinkWrapperImpl> ([&micros] { return std::chrono::microseconds (micros); });
    wrapper->setQuantum (640.0);
    juce::Random random (3);

    struct Run
    {
        const char* what;
        double rate;
        bool fromFrameZero;                     // at a new rate, the frames counted from 0 again
        std::function<double (int)> lateMicros; // a block's extra lateness, by its index (below 0: earlier)
        int lostBlocks = 0;                     // lost just before block 300
        bool emptyBlocks = false;               // an empty block before every 50th
        int blockFrames = 256;
    };
    const auto none = [] (int) { return 0.0; };
    const double block48 = 256.0 * 1.0e6 / 48000.0;
    const double short48 = 32.0 * 1.0e6 / 48000.0;
    const Run runs[] = {
        {"the first block at 48 kHz", 48000.0, true, none},
        {"one wake-up 3 ms late", 48000.0, false, [] (int k) { return k == 300 ? 3000.0 : 0.0; }},
        {"periods lost", 48000.0, false, none, 4},
        {"an empty block before every 50th", 48000.0, false, none, 0, true},
        {"44.1 kHz from frame 0, block 1 woke 3 ms late", 44100.0, true,
         [] (int k) { return k == 1 ? 3000.0 : 0.0; }},
        {"48 kHz from frame 0, block 1 woke 1.5 ms late", 48000.0, true,
         [] (int k) { return k == 1 ? 1500.0 : 0.0; }},
        {"48 kHz from frame 0, blocks 1 and 2 read with block 0", 48000.0, true,
         [block48] (int k) { return k == 1 || k == 2 ? -k * block48 : 0.0; }},
        {"48 kHz from frame 0, blocks 0 and 1 read with block 2", 48000.0, true,
         [block48] (int k) { return k < 2 ? (2 - k) * block48 : 0.0; }},
        {"blocks of 32 frames, a stall of 5 ms caught up back to back", 48000.0, false,
         [short48] (int k) { return k >= 300 ? std::max (0.0, 5000.0 - (k - 300) * short48) : 0.0; }, 0,
         false, 32},
        {"ten hours at 48 kHz from frame 0, in blocks of a minute", 48000.0, true, none, 0, false,
         48000 * 60},
    };
    double deviceMicros = 1.0e12; // when the next block's first frame really plays
    std::int64_t frame = 0;
    for (const auto& run : runs)
    {
        SCOPED_TRACE (run.what);
        const double blockMicros = run.blockFrames * 1.0e6 / run.rate;
        const double blockBeats = blockMicros / 1.0e6 * 2.0; // 120 BPM
        if (run.fromFrameZero)
        {
            frame = 0;
            deviceMicros += 5.0e6;
        }
        double lastPhase = -1.0;
        for (int k = 0; k < 700; ++k, frame += run.blockFrames, deviceMicros += blockMicros)
        {
            if (k == 300)
                deviceMicros += run.lostBlocks * blockMicros;
            micros = (std::int64_t) (deviceMicros + run.lateMicros (k)) + random.nextInt (150);
            // An empty block, at the frame of the block after it, begins when that one does.
            const bool empty = run.emptyBlocks && k % 50 == 0;
            double emptyPhase = 0.0;
            if (empty)
            {
                wrapper->setBlockFrame (frame, run.rate);
                emptyPhase = wrapper->processAudioTimeline().phase;
                micros += 40;
            }
            wrapper->setBlockFrame (frame, run.rate);
            const double phase = wrapper->processAudioTimeline().phase;
            if (empty)
            {
                ASSERT_EQ (phase, emptyPhase) << "block " << k;
            }
            if (lastPhase >= 0.0)
            {
                const double moved = std::fmod (phase - lastPhase + 640.0, 640.0);
                if (k == 301 && run.lostBlocks > 0)
                {
                    ASSERT_NEAR (moved, (1 + run.lostBlocks) * blockBeats, 0.2 * 2.0e-3) << "block " << k;
                }
                else if (k >= 48)
                {
                    ASSERT_NEAR (moved, blockBeats, 0.01 * 2.0e-3) << "block " << k;
                }
                else
                {
                    ASSERT_LE (moved, 3.0 * blockBeats) << "block " << k << " (a move back is one of 640)";
                }
            }
            lastPhase = phase;
        }
    }
}

TEST (LinkWrapper, TheBlocksOfADeviceFarFromItsNominalRateAreTimedNearTheirReadings)
{
    // A device that really plays at 44.1 kHz while it says 48 kHz, in blocks of 1024 and 2048 frames: the
    // line's slope is held near the nominal rate's, so the readings leave it by more than a block's length
    // in a few seconds; the line follows them, each block's moment within 30 ms of its reading.
    for (const int blockFrames : {1024, 2048})
    {
        SCOPED_TRACE (blockFrames);
        ableton_link_wrapper::BlockTimeFilter filter;
        juce::Random random (5);
        for (int k = 0; k < 20000; ++k)
        {
            const auto reading =
                (std::int64_t) (1.0e12 + k * blockFrames * 1.0e6 / 44100.0) + random.nextInt (150);
            const auto moment = filter.blockTime ((std::int64_t)k * blockFrames, 48000.0,
                                                  std::chrono::microseconds (reading));
            if (k >= 20)
            {
                ASSERT_LT (std::abs (moment.count() - reading), 30000) << "block " << k;
            }
        }
    }
}
