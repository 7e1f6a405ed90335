// What a posted message's memory costs: the program's message pools against the plain heap, with four
// threads making and releasing messages at once as the posting threads do. Each iteration makes a burst of
// 16 messages and releases them, like a batch waiting for the message thread.

#include "program/MessageMemoryPoolFactory.h"

#include "foundation/vice/MessageListener.h"

#include <benchmark/benchmark.h>

#include <array>

namespace message_pool_bench
{

using Message = vice::MessageListener::Message;
constexpr int kBurst = 16;

static void BM_MessagePoolBurst (benchmark::State& state)
{
    static torvane_program::MessageMemoryPoolFactory factory;
    std::array<void*, kBurst> blocks{};

    for (auto _ : state)
    {
        for (auto& block : blocks)
            benchmark::DoNotOptimize (block = factory.allocate (sizeof (Message)));
        for (auto* block : blocks)
            factory.release (block);
    }

    state.SetItemsProcessed (state.iterations() * kBurst);
}

static void BM_HeapBurst (benchmark::State& state)
{
    std::array<void*, kBurst> blocks{};

    for (auto _ : state)
    {
        for (auto& block : blocks)
            benchmark::DoNotOptimize (block = ::operator new (sizeof (Message)));
        for (auto* block : blocks)
            ::operator delete (block);
    }

    state.SetItemsProcessed (state.iterations() * kBurst);
}

BENCHMARK (BM_MessagePoolBurst)->Threads (1)->Threads (4)->UseRealTime();
BENCHMARK (BM_HeapBurst)->Threads (1)->Threads (4)->UseRealTime();

} // namespace message_pool_bench
