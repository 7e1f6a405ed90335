#include "engine/graph/LinkWrapperImpl.h"

#include "engine/tests/support/LoopbackNetwork.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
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
    // Blocks of 256 frames at 48 kHz, the audio thread woken up to 0.15 ms late for each (the clock's
    // reading scattered as on an idle machine): the phase moves on by the block's own beats from block to
    // block, within a hundredth of a millisecond, once the first blocks have given the line. Periods the
    // device lost (the clock moves on by 4 blocks more than the frames) are followed at once; a new rate
    // whose frames count from 0 again, and ten hours of frames, are as steady.
    std::int64_t micros = 0;
    auto wrapper =
        std::make_unique<LinkWrapperImpl> ([&micros] { return std::chrono::microseconds (micros); });
    wrapper->setQuantum (640.0);
    juce::Random random (3);
    const auto lateMicros = [&random] { return (std::int64_t)random.nextInt (150); };

    struct Run
    {
        const char* what;
        double rate;
        std::int64_t firstFrame;
        int lostBlocks; // lost after the run's 300th block
    };
    const Run runs[] = {{"48 kHz", 48000.0, 0, 0},
                        {"periods lost", 48000.0, 300 * 256, 4},
                        {"44.1 kHz from frame 0", 44100.0, 0, 0},
                        {"ten hours on", 44100.0, (std::int64_t)44100 * 36000, 0}};
    double startMicros = 1.0e12;
    for (const auto& run : runs)
    {
        SCOPED_TRACE (run.what);
        const double blockMicros = 256.0 * 1.0e6 / run.rate;
        const double blockBeats = blockMicros / 1.0e6 * 2.0; // 120 BPM
        double lastPhase = -1.0;
        double deviceMicros = startMicros; // when the block's first frame really plays
        for (int k = 0; k < 600; ++k)
        {
            const bool lost = k == 300 && run.lostBlocks > 0;
            if (lost)
                deviceMicros += run.lostBlocks * blockMicros;
            micros = (std::int64_t)deviceMicros + lateMicros();
            wrapper->setBlockFrame (run.firstFrame + (std::int64_t)k * 256, run.rate);
            const double phase = wrapper->processAudioTimeline().phase;
            if (lastPhase >= 0.0 && k >= 32)
            {
                const double moved = std::fmod (phase - lastPhase + 640.0, 640.0);
                const double expected = (lost ? 1 + run.lostBlocks : 1) * blockBeats;
                ASSERT_NEAR (moved, expected, lost ? 0.2e-3 * 2.0 : 1.0e-5 * 2.0) << "block " << k;
            }
            lastPhase = phase;
            deviceMicros += blockMicros;
        }
        startMicros = deviceMicros + 5.0e6;
    }
}
