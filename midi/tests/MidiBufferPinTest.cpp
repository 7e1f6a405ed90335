/*
 * Checks how a MIDI output pin gathers messages and hands them to a connected receiver. A message
 * added normally waits in the pin's buffer until the message thread flushes it, while
 * immediateFlush makes the adding call deliver at once. The receiver records each delivery as its
 * own list, so the tests can tell one flush of three messages from three flushes of one. The later
 * tests add from other threads while deliveries run.
 */
#include "midi/MidiBufferPin.h"
#include "midi/tests/support/BufferReceiver.h"

#include "foundation/core/Ref.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace midi_buffer_pin_test
{

using juce::MidiMessage;

using midi_testing::BufferRig;

MidiMessage value (int v)
{
    return MidiMessage::controllerEvent (1, 7, v);
}

using Deliveries = std::vector<std::vector<int>>;

TEST (MidiBufferPin, MessagesAddedBeforeTheMessageThreadRunsLeaveInOneFlushInOrder)
{
    BufferRig rig;
    for (int v : {1, 2, 3})
        rig.output.addMessage (value (v));
    EXPECT_TRUE (rig.receiver->getDeliveries().empty()) << "nothing leaves before the message thread runs";

    ASSERT_TRUE (testing_support::waitUntil ([&] { return !rig.receiver->getDeliveries().empty(); }));
    testing_support::drainMessages();
    // One inner list means one flush; three separate flushes would give {{1}, {2}, {3}}.
    EXPECT_EQ (rig.receiver->getControllerValues(), (Deliveries{{1, 2, 3}}));
    EXPECT_EQ (rig.output.getBuffer().getNumEvents(), 0);
    EXPECT_EQ (rig.receiver->input->getBuffer().getNumEvents(), 3) << "the receiver keeps what it got";
}

TEST (MidiBufferPin, AnImmediateFlushDeliversEverythingPendingBeforeAddReturns)
{
    BufferRig rig;
    rig.output.addMessage (value (1));
    rig.output.addMessage (value (2));
    rig.output.immediateFlush = true;
    // This call carries out the two waiting messages along with its own, ahead of any message loop
    // run.
    rig.output.addMessage (value (3));
    rig.output.immediateFlush = false;
    EXPECT_EQ (rig.receiver->getControllerValues(), (Deliveries{{1, 2, 3}}));

    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_EQ (rig.receiver->getControllerValues(), (Deliveries{{1, 2, 3}}))
        << "no asynchronous flush follows";
}

TEST (MidiBufferPin, AMessageAddedDuringAFlushLeavesWithTheNext)
{
    BufferRig rig;
    bool added = false;
    rig.receiver->duringDelivery = [&]
    {
        // The first delivery finds false and adds the message; the second finds true and stops, or
        // each delivery would cause another.
        if (std::exchange (added, true))
            return;
        // Another thread adds while this delivery runs.
        std::thread other ([&] { rig.output.addMessage (value (9)); });
        // Joining inside the delivery would hang if addMessage had to wait for the running flush
        // to end.
        other.join();
    };

    rig.output.addMessage (value (1));
    rig.output.addMessage (value (2));
    ASSERT_TRUE (testing_support::waitUntil ([&] { return rig.receiver->getDeliveries().size() == 2; }));
    EXPECT_EQ (rig.receiver->getControllerValues(), (Deliveries{{1, 2}, {9}}));
}

TEST (MidiBufferPin, TwoThreadsAddingDuringFlushesLoseNothingAndKeepTheirOrder)
{
    BufferRig rig;
    constexpr int perThread = 400;
    std::atomic<bool> go{false};
    auto adder = [&] (int base)
    {
        while (!go.load())
            std::this_thread::yield();
        for (int i = 0; i < perThread; ++i)
            rig.output.addMessage (MidiMessage::controllerEvent (1, base, i % 128));
    };

    // No lock guards this list, so the deliveries that fill it must run on the thread that reads
    // it.
    std::vector<std::pair<int, int>> seen; // controller, value
    rig.receiver->duringDelivery = [&]
    {
        for (const auto metadata : rig.receiver->input->getBuffer())
            seen.emplace_back (metadata.getMessage().getControllerNumber(),
                               metadata.getMessage().getControllerValue());
    };

    std::thread a (adder, 20), b (adder, 21);
    go = true;
    const bool all = testing_support::waitUntil ([&] { return seen.size() == 2 * perThread; });
    // The threads are joined before the assertion, because ASSERT_TRUE returns on failure and
    // destroying a joinable std::thread ends the program.
    a.join();
    b.join();
    ASSERT_TRUE (all || testing_support::waitUntil ([&] { return seen.size() == 2 * perThread; }));
    testing_support::drainMessages();
    ASSERT_EQ (seen.size(), size_t (2 * perThread));

    // Order is promised only within one thread, so each controller has its own counter. Values
    // wrap at 128: message 128 carries 0 and the last, 399, carries 15.
    int next[2] = {0, 0};
    for (const auto& [controller, value] : seen)
    {
        auto& expected = next[controller - 20];
        EXPECT_EQ (value, expected % 128);
        ++expected;
    }
}

} // namespace midi_buffer_pin_test
