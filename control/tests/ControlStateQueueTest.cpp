#include "control/ControlStateQueue.h"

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
    EXPECT_EQ (queue.getCapacity(), 8u);

    // Once caught up, states go through the ring again.
    EXPECT_EQ (reader.drain (queue), 0);
    queue.push (numberedState (1, 10));
    EXPECT_EQ (queue.getOverflowCount(), 6u);
    EXPECT_EQ (reader.drain (queue), 1);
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
