#include "control/ControlStateQueue.h"

#include "foundation/tests/support/LogLines.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using control::ControlAddress;
using control::ControlState;
using control::ControlStateQueue;
using control::ControlValue;

namespace
{
ControlState numberedState (uint32_t producer, int32_t number)
{
    return ControlState (ControlAddress (ControlAddress::controlTag, 1, producer, 1),
                         ControlValue (ControlValue::integerTag, number));
}

struct QueueReader
{
    int drain (ControlStateQueue& queue)
    {
        return queue.deliverPending ([this] (const ControlState& state) { seen.push_back (state); }, stop);
    }

    std::atomic<bool> stop{false};
    std::vector<ControlState> seen;
};

// Holds the one producer thread it is armed for between reading the ring's address and announcing
// itself on it, until released.
struct PushWindow
{
    static void hold (void* context)
    {
        auto& window = *static_cast<PushWindow*> (context);
        if (std::this_thread::get_id() != window.heldThread.load())
            return;
        window.held = true;
        testing_support::waitUntilWithoutMessageLoop ([&] { return window.released.load(); });
    }

    std::atomic<std::thread::id> heldThread{};
    std::atomic<bool> held{false}, released{false};
};
} // namespace

TEST (ControlStateQueue, AFullQueueLosesNothingKeepsTheOrderAndGrows)
{
    ControlStateQueue queue (4);
    EXPECT_EQ (queue.getCapacity(), 4u);
    for (int i = 0; i < 10; ++i)
        queue.push (numberedState (1, i));
    EXPECT_EQ (queue.getOverflowCount(), 6u);

    QueueReader reader;
    EXPECT_EQ (reader.drain (queue), 10);
    ASSERT_EQ (reader.seen.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (reader.seen[(size_t)i].getValue().getInteger(), i);

    // Once, to the power of two above ring and overflow together.
    EXPECT_EQ (queue.getCapacity(), 16u);
}

TEST (ControlStateQueue, AfterAnOverflowTheRingGrowsOnceAndTakesTheNextStatesAtOnce)
{
    ControlStateQueue queue (4);
    testing_support::LogLines log;
    for (int i = 0; i < 10; ++i)
        queue.push (numberedState (1, i));
    QueueReader reader;
    EXPECT_EQ (reader.drain (queue), 10);
    EXPECT_EQ (log.getLines(),
               juce::StringArray ("Control states: the state queue was full; 6 states waited in "
                                  "the overflow list, the queue now holds 16 states"));

    // A steady stream with a delivery between every two states: none of them waits, nothing grows.
    for (int i = 10; i < 30; ++i)
    {
        queue.push (numberedState (1, i));
        EXPECT_EQ (reader.drain (queue), 1);
    }
    EXPECT_EQ (queue.getOverflowCount(), 6u);
    EXPECT_EQ (queue.getCapacity(), 16u);
    EXPECT_EQ (log.getLines().size(), 1);
    ASSERT_EQ (reader.seen.size(), 30u);
    EXPECT_EQ (reader.seen.back().getValue().getInteger(), 29);
}

TEST (ControlStateQueue, AProducerHeldJustBeforeAnnouncingItselfSurvivesTheRingsReplacement)
{
    ControlStateQueue queue (4);
    PushWindow window;
    queue.setPushWindowHook (&PushWindow::hold, &window);

    // The producer reads the ring's address and stops there; meanwhile the ring fills, overflows and is
    // replaced by the consumer.
    std::thread producer (
        [&]
        {
            window.heldThread = std::this_thread::get_id();
            queue.push (numberedState (2, 0));
        });
    EXPECT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return window.held.load(); }));
    for (int i = 0; i < 6; ++i)
        queue.push (numberedState (1, i));
    QueueReader reader;
    EXPECT_EQ (reader.drain (queue), 6);
    EXPECT_GT (queue.getCapacity(), 4u);

    // Released, it announces itself on the replaced ring, finds it retired and posts to the new one.
    window.released = true;
    producer.join();
    EXPECT_EQ (reader.drain (queue), 1);
    ASSERT_EQ (reader.seen.size(), 7u);
    EXPECT_EQ (reader.seen.back().getAddress().getDevice(), 2u);
}

TEST (ControlStateQueue, StatesFromSeveralProducersKeepEachProducersOrder)
{
    // A small ring, so that the producers overflow and the consumer grows it while they run.
    ControlStateQueue queue (16);
    constexpr int producers = 4;
    constexpr int perProducer = 5000;
    std::atomic<int> running{producers};

    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
        threads.emplace_back (
            [&, p]
            {
                for (int i = 0; i < perProducer; ++i)
                    queue.push (numberedState ((uint32_t)p + 1, i));
                --running;
            });

    QueueReader reader;
    while (running.load() > 0)
        reader.drain (queue);
    for (auto& t : threads)
        t.join();
    while (reader.drain (queue) > 0)
    {
    }

    ASSERT_EQ (reader.seen.size(), (size_t)(producers * perProducer));
    std::vector<int> next (producers + 1, 0);
    for (auto& state : reader.seen)
    {
        auto producer = state.getAddress().getDevice();
        ASSERT_EQ (state.getValue().getInteger(), next[producer]) << "producer " << producer;
        ++next[producer];
    }
    EXPECT_GT (queue.getCapacity(), 16u);
}
