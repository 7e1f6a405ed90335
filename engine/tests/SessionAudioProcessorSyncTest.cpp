#include "engine/graph/LinkWrapperImpl.h"
#include "engine/graph/MetronomeAudioProcessor.h"
#include "engine/graph/SessionAudioProcessor.h"
#include "engine/graph/SessionBeatDevice.h"
#include "engine/tests/support/LinkWrapperDouble.h"
#include "engine/tests/support/LoopbackNetwork.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace session_sync_test
{

using Processor = torvane_engine::SessionAudioProcessor;
using torvane_engine::MetronomeAudioProcessor;

constexpr double kSyncRate = 44100.0;
constexpr int kSyncBlock = 256;

/** The session around the processor: its own clock and lock, and the peer counts it was told. */
struct SyncContext : torvane_engine::EngineContext
{
    torvane_engine::BeatClock* getSessionClock() noexcept override { return clock; }
    juce::CriticalSection& getAudioLock() noexcept override { return lock; }
    void linkPeersChanged (std::size_t peers) override
    {
        lastPeers = peers;
        ++peerCalls;
    }

    torvane_engine::BeatClock* clock = nullptr;
    juce::CriticalSection lock;
    std::atomic<std::size_t> lastPeers{0}; // written on the network library's thread
    std::atomic<int> peerCalls{0};
};

ProductFeatures syncFeatures()
{
    ProductFeatures features;
    features.selkirt = false;
    features.drumming = false;
    features.audioPluginSpec = false;
    return features;
}

/** A prepared processor of 10 columns without pads, rendering silent 256-frame blocks into one long take. */
struct SyncRig
{
    SyncRig() : block (2, kSyncBlock)
    {
        processor = std::make_unique<Processor> (2, 2, context, nullptr, syncFeatures());
        context.clock = &processor->getBeatDevice (0)->getClock();
        processor->prepareToPlay (kSyncRate, kSyncBlock);
        take.reserve ((size_t)(40 * kSyncRate)); // renders inside the real-time checks allocate nothing
    }

    ~SyncRig()
    {
        processor->releaseResources();
        processor.reset();
    }

    /** Installs a wrapper double in place of the processor's own; it stays alive with the processor. */
    link_testing::LinkWrapperDouble& useDouble()
    {
        auto owned = std::make_unique<link_testing::LinkWrapperDouble>();
        auto& wrapper = *owned;
        processor->replaceLinkWrapper (std::move (owned));
        return wrapper;
    }

    /** Renders blocks of silence, their channel 0 appended to take. */
    void render (int blocks)
    {
        for (int b = 0; b < blocks; ++b)
        {
            block.clear();
            processor->processBlock (block, midi);
            const auto* samples = block.getReadPointer (0);
            take.insert (take.end(), samples, samples + kSyncBlock);
        }
    }

    /** The frames of take at which a click starts: loud after at least `gap` quiet frames. */
    std::vector<long> clickStarts (long from = 0, long gap = 2000) const
    {
        std::vector<long> starts;
        long quiet = gap;
        for (long i = from; i < (long)take.size(); ++i)
        {
            if (std::abs (take[(size_t)i]) > 1.0e-3f)
            {
                if (quiet >= gap)
                    starts.push_back (i);
                quiet = 0;
            }
            else
                ++quiet;
        }
        return starts;
    }

    torvane_engine::BeatClock& clock() { return *context.clock; }

    SyncContext context;
    std::unique_ptr<Processor> processor;
    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi;
    std::vector<float> take;
};

} // namespace session_sync_test

using namespace session_sync_test;

TEST (SessionAudioProcessorSync, TheMetronomeClicksOnEveryBeatOfTheClockItStartsAndIsSilentWhenOff)
{
    SyncRig rig;
    auto& metronome = *rig.processor->getMetronome();
    EXPECT_FALSE (metronome.isEnabled());

    // Off, with the clock held: silence, and the clock never starts.
    rig.render (100);
    EXPECT_TRUE (rig.clickStarts().empty());
    EXPECT_FALSE (rig.clock().isRunning());

    // On: the held clock is reset and released, starts at the next block, and every beat of 120 BPM
    // (22050 frames) clicks, within one block of allocation-free blocks.
    metronome.setEnabled (true, MetronomeAudioProcessor::kBeatType);
    const long onAt = (long)rig.take.size();
    {
        testing_support::ScopedRealtimeCheck check;
        rig.render (2);
        EXPECT_EQ (check.getAllocationCount(), 0);
    }
    EXPECT_EQ (rig.processor->getLocalParameter (Processor::bypassClockParam), 0.0f);
    EXPECT_TRUE (rig.clock().isRunning());
    {
        testing_support::ScopedRealtimeCheck check;
        rig.render (4 * 22050 / kSyncBlock);
        EXPECT_EQ (check.getAllocationCount(), 0);
    }
    const auto clicks = rig.clickStarts (onAt);
    ASSERT_GE (clicks.size(), 4u);
    EXPECT_LE (clicks.front() - onAt, 2 * kSyncBlock);
    for (size_t i = 1; i < clicks.size(); ++i)
        EXPECT_NEAR ((double)(clicks[i] - clicks[i - 1]), 22050.0, 2.0) << i;

    // At 60 BPM a click every 44100 frames.
    rig.clock().setTempo (false, 60.0);
    const long slowAt = (long)rig.take.size() + 22050;
    rig.render (5 * 44100 / kSyncBlock);
    const auto slow = rig.clickStarts (slowAt);
    ASSERT_GE (slow.size(), 3u);
    for (size_t i = 1; i < slow.size(); ++i)
        EXPECT_NEAR ((double)(slow[i] - slow[i - 1]), 44100.0, 2.0) << i;

    // Off again: once the click in progress has ended, nothing more.
    metronome.setEnabled (false, MetronomeAudioProcessor::kBeatType);
    rig.render (1 + metronome.getClick (true).getNumSamples() / kSyncBlock);
    const long offAt = (long)rig.take.size();
    rig.render (3 * 44100 / kSyncBlock);
    EXPECT_TRUE (rig.clickStarts (offAt, 1).empty());
}

TEST (SessionAudioProcessorSync, AHeldClockIsResetAndRunByTheMetronomeAndStopsAgainWithoutIt)
{
    SyncRig rig;
    auto& metronome = *rig.processor->getMetronome();

    // A clock that stands at 2 s while held: the metronome puts it back to 0 before it runs again.
    rig.clock().start (-1.0);
    rig.clock().setPositionMs (2000.0);
    metronome.setEnabled (true, MetronomeAudioProcessor::kBeatType);
    rig.render (1);
    EXPECT_LT (rig.clock().getPositionMs(), 10.0); // back to 0, then one block on
    EXPECT_EQ (rig.processor->getLocalParameter (Processor::bypassClockParam), 0.0f);
    rig.render (1);
    EXPECT_TRUE (rig.clock().isRunning());
    EXPECT_GT (rig.clock().getPositionMs(), 5.0);

    // Held again with the metronome off: stopped and reset, as without a metronome.
    metronome.setEnabled (false, MetronomeAudioProcessor::kBeatType);
    rig.processor->setLocalParameter (Processor::bypassClockParam, false, 1.0f);
    rig.render (1);
    EXPECT_FALSE (rig.clock().isRunning());
    EXPECT_EQ (rig.clock().getPositionMs(), 0.0);
    EXPECT_EQ (rig.processor->getLocalParameter (Processor::bypassClockParam), 1.0f);
}

TEST (SessionAudioProcessorSync, TheLinkSwitchTempoRequestsAndListenersGoThroughTheWrapper)
{
    SyncRig rig;
    ASSERT_NE (rig.processor->getLinkWrapper(), nullptr);
    EXPECT_FALSE (rig.processor->isLinkEnabled());

    auto& link = rig.useDouble();
    EXPECT_EQ (link.listenerCount(), 1u);
    EXPECT_EQ (link.quantum.load(), Processor::kLinkQuantum); // set by the preparation

    // The switch reaches the wrapper once per change.
    rig.processor->setLinkEnabled (true);
    rig.processor->setLinkEnabled (true);
    EXPECT_TRUE (rig.processor->isLinkEnabled());
    EXPECT_EQ (link.switches.load(), 1);
    rig.processor->setLinkEnabled (false);
    EXPECT_FALSE (rig.processor->isLinkEnabled());
    EXPECT_EQ (link.switches.load(), 2);

    // A tempo is always asked of the network session; the parameter takes it only while Link is off.
    rig.processor->setTargetBpm (100.0);
    EXPECT_EQ (link.requestedTempo.load(), 100.0);
    EXPECT_NEAR (rig.processor->getTargetBpm(), 100.0, 0.01);
    rig.processor->setLinkEnabled (true);
    rig.processor->setTargetBpm (90.0);
    EXPECT_EQ (link.requestedTempo.load(), 90.0);
    EXPECT_NEAR (rig.processor->getTargetBpm(), 100.0, 0.01);

    // The network's tempo comes back on the library's thread as "Target BPM"; its peers go to the session.
    std::thread network (
        [&link]
        {
            link.announceTempo (90.0);
            link.announcePeers (3);
        });
    network.join();
    EXPECT_NEAR (rig.processor->getTargetBpm(), 90.0, 0.01);
    EXPECT_EQ (rig.context.peerCalls.load(), 1);
    EXPECT_EQ (rig.context.lastPeers.load(), 3u);

    // Each block captures the timeline once.
    const int before = link.captures.load();
    rig.render (3);
    EXPECT_EQ (link.captures.load(), before + 3);

    // A replacement hears from the processor and takes the switch over (the first one is deleted).
    auto& second = rig.useDouble();
    EXPECT_EQ (second.listenerCount(), 1u);
    EXPECT_TRUE (second.isEnabled());
}

TEST (SessionAudioProcessorSync, WithPeersAndTheSwitchOnTheClockFollowsTheNetworksTempoAndPhase)
{
    const struct
    {
        std::size_t peers;
        bool on;
        bool follows;
    } cases[] = {{1, true, true}, {0, true, false}, {2, false, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.peers << " peers, switch " << c.on);
        SyncRig rig;
        auto& link = rig.useDouble();
        link.peers = c.peers;
        link.tempo = 100.0;
        link.phase = 8.5;
        rig.processor->setLinkEnabled (c.on);
        {
            testing_support::ScopedRealtimeCheck check;
            rig.render (1);
            EXPECT_EQ (check.getAllocationCount(), 0);
        }
        EXPECT_EQ (rig.clock().isRunning(), c.follows);
        EXPECT_EQ (rig.clock().getValue (0), c.follows ? 100.0 : 120.0);
        if (c.follows)
        {
            // The phase is the network's beat as the block begins: the clock stands that beat on by the
            // block's own length, where the block ends, as its own run leaves it.
            const auto positionAt = [] (double beats)
            {
                torvane_engine::BeatClock reference;
                reference.setTempo (false, 100.0);
                reference.setPositionBeats (beats + kSyncBlock / kSyncRate * 100.0 / 60.0);
                return reference.getPositionMs();
            };
            EXPECT_NEAR (rig.clock().getPositionMs(), positionAt (8.5), 1.0e-6);
            link.phase = 9.0;
            rig.render (1);
            EXPECT_NEAR (rig.clock().getPositionMs(), positionAt (9.0), 1.0e-6);
            EXPECT_NE (positionAt (8.5), positionAt (9.0));
        }
    }
}

TEST (SessionAudioProcessorSync, TwoNetworkSessionsInOneProcessShareTempoThroughTheProcessorsOwnWrapper)
{
    if (!link_testing::enterLoopbackOnlyNetwork())
        GTEST_SKIP() << "no private network namespace here (needs root)";

    ableton::Link peer (133.0);
    peer.enable (true);

    SyncRig rig;
    rig.processor->setLinkEnabled (true);
    ASSERT_TRUE (rig.processor->isLinkEnabled());

    // The peer is found: the blocks follow the network from then on, and the clock runs.
    ASSERT_TRUE (testing_support::waitUntil (
        [&]
        {
            rig.render (1);
            return peer.numPeers() == 1 && rig.context.lastPeers.load() == 1 && rig.clock().isRunning();
        },
        std::chrono::milliseconds (10000)));

    // Sessions founded together merge by their ids, so either tempo may have won: the peer sets its own,
    // which leads the clock and comes back as "Target BPM".
    auto state = peer.captureAppSessionState();
    state.setTempo (133.0, peer.clock().micros());
    peer.commitAppSessionState (state);
    EXPECT_TRUE (testing_support::waitUntil (
        [&]
        {
            rig.render (1);
            return std::abs (rig.clock().getValue (0) - 133.0) < 1.0e-3 &&
                   std::abs (rig.processor->getTargetBpm() - 133.0) < 0.01;
        },
        std::chrono::milliseconds (10000)));

    // The program's tempo reaches the peer.
    rig.processor->setTargetBpm (90.0);
    EXPECT_TRUE (testing_support::waitUntil (
        [&]
        {
            rig.render (1);
            return std::abs (peer.captureAppSessionState().tempo() - 90.0) < 1.0e-3;
        },
        std::chrono::milliseconds (10000)));
    EXPECT_NEAR (rig.clock().getValue (0), 90.0, 1.0e-3);
    peer.enable (false);
}
