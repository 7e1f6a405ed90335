#include "engine/session/VstMidi.h"
#include "foundation/tests/support/TestSupport.h"
#include "mididevices/MidiInputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace torvane_engine
{
/** The senders' side of a port, held by a test as a sender queueing a message holds it. */
struct VstMidiSenders
{
    static std::mutex& lock (VstMidi& port) { return port.outputLock; }
};
} // namespace torvane_engine

namespace
{

using torvane_engine::VstMidi;

// Collects what the program's input "VST MIDI" routes to its callbacks, on the port's delivering thread;
// the test reads what it collected once count says it is there.
class HostMidiCatcher : public midi::MidiInCallback
{
public:
    HostMidiCatcher()
    {
        received.reserve (16384);
        notes.reserve (16384);
        keys.reserve (16384);
    }

    void handleMidiEvent (midi::MidiInputDevice* source, const midi::MidiEvent& event) override
    {
        const auto& message = event.getMessage();
        sources += source == nullptr ? 0 : 1;
        received.push_back (message.getRawData()[0]);
        notes.push_back (message.getNoteNumber());
        keys.push_back (
            message.getRawDataSize() < 3 ? -1 : (message.getRawData()[1] << 7) | message.getRawData()[2]);
        deliveringThread = std::this_thread::get_id();
        count.fetch_add (1, std::memory_order_release);
    }

    /** Waits without the message loop until count events have come (or more). */
    bool waitFor (int expected) const
    {
        return testing_support::waitUntilWithoutMessageLoop (
            [this, expected] { return count.load (std::memory_order_acquire) >= expected; },
            std::chrono::seconds (20));
    }

    std::vector<int> received;
    std::vector<int> notes;
    std::vector<int> keys; // a controller's number and value, as one
    std::thread::id deliveringThread;
    int sources = 0;
    std::atomic<int> count{0};
};

class VstMidiTest : public ::testing::Test
{
protected:
    void TearDown() override { midi::MidiInputs::deleteInstance(); }

    // Registers the input "VST MIDI" as the plug-in's controller set-up does and routes it to catcher.
    void registerHostInput()
    {
        auto& inputs = midi::MidiInputs::getInstance();
        inputs.addFixedInput (VstMidi::kName);
        inputs.startPolling (false);
        ASSERT_TRUE (inputs.addCallback (VstMidi::kName, &catcher));
    }

    static juce::MidiBuffer hostEvents (int count, int firstNote)
    {
        juce::MidiBuffer buffer;

        for (int i = 0; i < count; ++i)
            buffer.addEvent (juce::MidiMessage::noteOn (1, firstNote + i, (juce::uint8)100), i * 7);

        return buffer;
    }

    static std::vector<std::pair<int, int>> notesAndPositions (const juce::MidiBuffer& buffer)
    {
        std::vector<std::pair<int, int>> result;

        for (const auto metadata : buffer)
            result.emplace_back (metadata.getMessage().getNoteNumber(), metadata.samplePosition);

        return result;
    }

    HostMidiCatcher catcher;
};

TEST_F (VstMidiTest, ABlockWithNothingSentLeavesTheHostAnEmptyBuffer)
{
    registerHostInput();
    VstMidi port;
    port.open();

    auto block = hostEvents (4, 60);
    port.processBlockMidi (block);

    EXPECT_TRUE (block.isEmpty());
    EXPECT_TRUE (catcher.waitFor (4));
    EXPECT_EQ (catcher.count, 4);
}

TEST_F (VstMidiTest, MessagesSentBetweenTwoBlocksArriveInTheNextInOrderAtSampleZero)
{
    VstMidi port;
    juce::MidiBuffer block;
    port.processBlockMidi (block);

    port.sendMessage (juce::MidiMessage::noteOn (1, 10, (juce::uint8)1));
    juce::MidiBuffer feedback;
    feedback.addEvent (juce::MidiMessage::noteOn (1, 11, (juce::uint8)1), 5);
    feedback.addEvent (juce::MidiMessage::noteOn (1, 12, (juce::uint8)1), 90);
    port.send (feedback);
    port.sendMessage (juce::MidiMessage::noteOn (1, 13, (juce::uint8)1));

    block = hostEvents (3, 70);
    port.processBlockMidi (block);
    EXPECT_EQ (notesAndPositions (block),
               (std::vector<std::pair<int, int>>{{10, 0}, {11, 0}, {12, 0}, {13, 0}}));

    block = hostEvents (3, 70);
    port.processBlockMidi (block);
    EXPECT_TRUE (block.isEmpty());
}

TEST_F (VstMidiTest, HostMidiReachesTheInputWithNoSourceOnlyOnceOpened)
{
    registerHostInput();
    VstMidi port;

    // Not opened yet: the host's MIDI is dropped, the output works.
    port.sendMessage (juce::MidiMessage::noteOn (1, 20, (juce::uint8)1));
    auto block = hostEvents (2, 60);
    port.processBlockMidi (block);
    EXPECT_EQ (catcher.count, 0);
    EXPECT_EQ (notesAndPositions (block), (std::vector<std::pair<int, int>>{{20, 0}}));

    port.open();
    ASSERT_NE (port.getInput(), nullptr);
    EXPECT_TRUE (port.getInput()->isOpen());

    block = hostEvents (3, 60);
    block.addEvent (juce::MidiMessage::controllerEvent (2, 7, 99), 200);
    port.processBlockMidi (block);

    ASSERT_TRUE (catcher.waitFor (4));
    EXPECT_EQ (catcher.count, 4);
    EXPECT_EQ (catcher.sources, 0);
    EXPECT_EQ (catcher.received, (std::vector<int>{0x90, 0x90, 0x90, 0xB1}));
}

TEST_F (VstMidiTest, WithoutAnInputOfThatNameHostMidiIsDroppedAndTheOutputStillWorks)
{
    auto& inputs = midi::MidiInputs::getInstance();
    inputs.addFixedInput ("Another port");
    inputs.startPolling (false);
    ASSERT_TRUE (inputs.addCallback ("Another port", &catcher));

    VstMidi port;
    port.open();
    EXPECT_EQ (port.getInput(), nullptr);

    port.sendMessage (juce::MidiMessage::noteOn (1, 30, (juce::uint8)1));
    auto block = hostEvents (2, 60);
    port.processBlockMidi (block);

    EXPECT_EQ (catcher.count, 0);
    EXPECT_EQ (notesAndPositions (block), (std::vector<std::pair<int, int>>{{30, 0}}));
}

TEST_F (VstMidiTest, ThePortIsAVirtualOutputForItsLifetime)
{
    {
        VstMidi port;
        EXPECT_EQ (midi::findVirtualMidiOut ("VST MIDI"), &port);
        EXPECT_EQ (midi::findVirtualMidiOut ("vst midi"), nullptr);
        EXPECT_TRUE (midi::isVirtualMidiOutRegistered (&port));
    }

    EXPECT_EQ (midi::findVirtualMidiOut ("VST MIDI"), nullptr);
}

TEST_F (VstMidiTest, TheSteadyBlockAllocatesNothingOnTheAudioThread)
{
    registerHostInput();
    VstMidi port;
    port.open();

    for (int round = 0; round < 50; ++round)
    {
        for (int i = 0; i < 32; ++i)
            port.sendMessage (juce::MidiMessage::controllerEvent (1, i, round));

        auto block = hostEvents (32, 40);
        block.ensureSize (8192);

        {
            testing_support::ScopedRealtimeCheck check;
            port.processBlockMidi (block);
        }

        ASSERT_EQ (block.getNumEvents(), 32) << round;
    }

    EXPECT_TRUE (catcher.waitFor (50 * 32));
    EXPECT_EQ (catcher.count, 50 * 32);
    EXPECT_EQ (port.getDroppedHostMessages(), 0);
}

TEST_F (VstMidiTest, MessagesSentFromAnotherThreadWhileBlocksRunAreNeitherLostNorReordered)
{
    VstMidi port;
    constexpr int total = 20000;
    std::atomic<bool> allSent{false};
    std::thread sender (
        [&]
        {
            for (int n = 0; n < total; ++n)
                port.sendMessage (
                    juce::MidiMessage::controllerEvent (1 + (n >> 14), (n >> 7) & 127, n & 127));
            allSent.store (true);
        });

    std::vector<int> received;
    received.reserve (total);
    // However slowly the sender gets through (a block meeting it mid-send takes nothing), once it has sent
    // everything the next block takes what is left: a block after that which finds nothing means the rest
    // is lost. The deadline only guards against a hang.
    const auto deadline =
        std::chrono::steady_clock::now() + testing_support::scaledDeadline (std::chrono::minutes (2));

    while ((int)received.size() < total && std::chrono::steady_clock::now() < deadline)
    {
        const auto sentBefore = allSent.load();
        juce::MidiBuffer block;
        port.processBlockMidi (block);

        for (const auto metadata : block)
        {
            const auto message = metadata.getMessage();
            received.push_back (((message.getChannel() - 1) << 14) | (message.getControllerNumber() << 7) |
                                message.getControllerValue());
        }
        if (sentBefore && block.isEmpty())
            break;
    }

    sender.join();
    ASSERT_EQ ((int)received.size(), total);

    for (int n = 0; n < total; ++n)
        ASSERT_EQ (received[(size_t)n], n);
}

// The host's block runs on its audio thread, which must not wait for a program thread in the middle of
// queueing feedback.
TEST_F (VstMidiTest, ABlockWhileASenderQueuesDoesNotWaitAndTheFeedbackLeavesWithTheNext)
{
    VstMidi port;
    port.sendMessage (juce::MidiMessage::noteOn (1, 20, (juce::uint8)1));
    std::atomic<bool> returned{false};
    juce::MidiBuffer block = hostEvents (2, 80);
    {
        const std::lock_guard sender (torvane_engine::VstMidiSenders::lock (port));
        std::thread audio (
            [&]
            {
                port.processBlockMidi (block);
                returned = true;
            });
        const bool done =
            testing_support::waitUntil ([&] { return returned.load(); }, std::chrono::seconds (5));
        EXPECT_TRUE (done) << "the block waited for the sender";
        if (!done)
            torvane_engine::VstMidiSenders::lock (port).unlock(); // let it finish, the test has failed
        audio.join();
        if (!done)
            torvane_engine::VstMidiSenders::lock (port).lock();
    }
    EXPECT_TRUE (block.isEmpty()) << "no host event is echoed back";

    block = hostEvents (2, 80);
    port.processBlockMidi (block);
    EXPECT_EQ (notesAndPositions (block), (std::vector<std::pair<int, int>>{{20, 0}}));
}

// What the audio thread's call did: whether it came back while the routing was busy, with the allocations
// and waiting locks it made.
struct AudioThreadCall
{
    bool returnedWhileBusy = false;
    long allocations = -1;
    long waitingLocks = -1;
};

// Runs the port's step for block on a thread of its own, as the host's audio thread, under the real-time
// counters, while this thread holds the routing's delivery lock (as a delivery of another input or an edit
// of a mapping table holds it). A call that waits is let finish by releasing the lock, and reported.
AudioThreadCall blockWhileTheRoutingIsBusy (VstMidi& port, juce::MidiBuffer& block,
                                            std::thread::id* audioThread)
{
    AudioThreadCall call;
    std::atomic<bool> returned{false};
    const auto& busy = midi::MidiInputs::getInstance().getRouting().getDeliveryLock();
    const juce::ScopedLock held (busy);
    std::thread audio (
        [&]
        {
            const auto locksBefore = testing_support::mutexLocksOnThisThread();
            long allocations = 0;
            {
                testing_support::ScopedRealtimeCheck check;
                port.processBlockMidi (block);
                allocations = check.getAllocationCount();
            }
            call.allocations = allocations;
            call.waitingLocks = testing_support::mutexLocksOnThisThread() - locksBefore;
            returned.store (true, std::memory_order_release);
        });
    if (audioThread != nullptr)
        *audioThread = audio.get_id();
    call.returnedWhileBusy = testing_support::waitUntilWithoutMessageLoop (
        [&] { return returned.load (std::memory_order_acquire); }, std::chrono::seconds (5));
    if (!call.returnedWhileBusy)
    {
        const juce::ScopedUnlock letGo (busy);
        audio.join();
    }
    else
        audio.join();
    return call;
}

TEST_F (VstMidiTest, ABlockWhileTheRoutingIsBusyNeitherWaitsNorAllocatesAndItsEventsFollowInOrder)
{
    registerHostInput();
    VstMidi port;
    port.open();
    auto block = hostEvents (64, 0);
    block.ensureSize (8192);
    std::thread::id audioThread;

    const auto call = blockWhileTheRoutingIsBusy (port, block, &audioThread);

    EXPECT_TRUE (call.returnedWhileBusy) << "the block waited for the routing";
    EXPECT_EQ (call.allocations, 0);
    if (testing_support::countsMutexLocks())
    {
        EXPECT_EQ (call.waitingLocks, 0);
    }
    ASSERT_TRUE (catcher.waitFor (64));
    std::vector<int> expected;
    for (int i = 0; i < 64; ++i)
        expected.push_back (i);
    EXPECT_EQ (catcher.notes, expected);
    EXPECT_NE (catcher.deliveringThread, audioThread);
    EXPECT_NE (catcher.deliveringThread, std::this_thread::get_id());
    EXPECT_EQ (port.getDroppedHostMessages(), 0);
}

TEST_F (VstMidiTest, AFloodWhileDeliveryIsHeldUpIsDroppedAndCountedAndWhatIsKeptStaysInOrder)
{
    registerHostInput();
    VstMidi port;
    port.open();
    // One block of more than the queue holds, while the delivering thread cannot take any of it.
    constexpr int flood = 12000;
    juce::MidiBuffer block;
    for (int n = 0; n < flood; ++n)
        block.addEvent (juce::MidiMessage::controllerEvent (1, (n >> 7) & 127, n & 127), n / 32);

    const auto call = blockWhileTheRoutingIsBusy (port, block, nullptr);

    EXPECT_TRUE (call.returnedWhileBusy);
    EXPECT_EQ (call.allocations, 0);
    const int dropped = port.getDroppedHostMessages();
    EXPECT_GT (dropped, 0);
    ASSERT_TRUE (catcher.waitFor (flood - dropped));
    EXPECT_EQ (catcher.count + dropped, flood);
    EXPECT_TRUE (std::is_sorted (catcher.keys.begin(), catcher.keys.end()));
    EXPECT_EQ (std::adjacent_find (catcher.keys.begin(), catcher.keys.end()), catcher.keys.end());
}

TEST_F (VstMidiTest, OnceClosedTheHostMidiIsNoLongerDelivered)
{
    registerHostInput();
    VstMidi port;
    port.open();
    auto block = hostEvents (2, 60);
    port.processBlockMidi (block);
    ASSERT_TRUE (catcher.waitFor (2));

    port.close();
    block = hostEvents (3, 70);
    port.processBlockMidi (block);
    port.open();
    block = hostEvents (1, 80);
    port.processBlockMidi (block);
    ASSERT_TRUE (catcher.waitFor (3));
    EXPECT_EQ (catcher.notes, (std::vector<int>{60, 61, 80}));
}

} // namespace
