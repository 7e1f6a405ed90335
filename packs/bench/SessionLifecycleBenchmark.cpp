// The full audio edition's Session (10 columns, the drum grid, 21 effect slots: about 250 controllable
// objects): one command to a column's channel through the device mapper's two look-ups against the walk over
// every registered object that the mapper replaces (the channel asked last); a command to all ten pads of one
// column; building and tearing down that Session; and two services the pads and the audio thread ask of it:
// the playing row of every column and the exclusive stop in mode 0. The library lives in a temporary folder
// for the run.

#include "packs/bench/support/SessionBenchWorld.h"
#include "engine/mixer/MixerChannel.h"
#include "engine/session/Session.h"

#include "control/ControlCommand.h"
#include "control/ControlInfo.h"
#include "control/Modifiers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace session_lifecycle_benchmark
{

/** A library folder, a control centre and the full audio edition's features for the run. */
struct LifecycleWorld : engine_bench::SessionBenchWorld
{
    LifecycleWorld() : SessionBenchWorld ("session-bench") {}
};

control::ControlCommand lifecycleTrigger (uint32_t family, uint32_t device, uint32_t id)
{
    return control::ControlCommand (
        control::ControlAddress (control::ControlAddress::controlTag, family, device, id),
        control::ControlAction (control::ControlAction::Types::trigger, control::ControlValue()));
}

/** Every object the mapper holds, in family and device order. */
std::vector<control::Controllable*> registeredObjects (torvane_engine::Session& session)
{
    std::vector<control::Controllable*> objects;
    for (uint32_t family = 1; family < 64; ++family)
        for (uint32_t device = 1; device < 254; ++device)
            if (auto* object = session.getDeviceMapper().find (family, device))
                objects.push_back (object);
    return objects;
}

// The last column's "StopPads" (nothing plays, so it costs only the channel's walk over its pads).
const auto kLastColumnStop =
    lifecycleTrigger (torvane_engine::MixerChannel::kFamily, 10, torvane_engine::MixerChannel::Ids::stopPads);

void BM_SessionMapperCommand (benchmark::State& state)
{
    LifecycleWorld world;
    auto session = world.build();
    auto& mapper = session->getDeviceMapper();
    control::Modifiers modifiers;
    state.counters["objects"] = (double)registeredObjects (*session).size();
    for (auto _ : state)
        benchmark::DoNotOptimize (mapper.performCommand (kLastColumnStop, modifiers));
}
BENCHMARK (BM_SessionMapperCommand);

void BM_SessionWalkCommand (benchmark::State& state)
{
    LifecycleWorld world;
    auto session = world.build();
    // The channel asked last: the walk's worst case, every other object answering no first.
    auto objects = registeredObjects (*session);
    auto* target = session->getDeviceMapper().find (torvane_engine::MixerChannel::kFamily, 10);
    objects.erase (std::remove (objects.begin(), objects.end(), target), objects.end());
    objects.push_back (target);
    control::Modifiers modifiers;
    state.counters["objects"] = (double)objects.size();
    for (auto _ : state)
    {
        // The walk the mapper replaces: ask each object in turn whether it knows the address.
        bool performed = false;
        for (auto* object : objects)
        {
            control::ControlInfo info;
            if (object->getControlInfo (kLastColumnStop.getAddress(), info) && info.enabled)
            {
                performed = object->applyCommand (kLastColumnStop, modifiers);
                break;
            }
        }
        benchmark::DoNotOptimize (performed);
    }
}
BENCHMARK (BM_SessionWalkCommand);

void BM_SessionMapperFanOutToTenPads (benchmark::State& state)
{
    LifecycleWorld world;
    auto session = world.build();
    auto& mapper = session->getDeviceMapper();
    control::Modifiers modifiers;
    // Every pad of column 4 is asked for a control it does not have: the fan-out and each pad's answer.
    const auto command = lifecycleTrigger (6 + 3, torvane_engine::DeviceMapper::kAllDevices, 0xfff0);
    for (auto _ : state)
        benchmark::DoNotOptimize (mapper.performCommand (command, modifiers));
}
BENCHMARK (BM_SessionMapperFanOutToTenPads);

void BM_SessionBuildAndTeardown (benchmark::State& state)
{
    LifecycleWorld world;
    for (auto _ : state)
    {
        auto session = world.build();
        benchmark::DoNotOptimize (session.get());
        session.reset();
    }
}
BENCHMARK (BM_SessionBuildAndTeardown)->Unit (benchmark::kMillisecond)->Iterations (10);

void BM_SessionPlayingRowOfEveryColumn (benchmark::State& state)
{
    // What the audio thread asks for a pad swap: the playing row of each loop column (mode 1 scans).
    LifecycleWorld world;
    auto session = world.build();
    session->setExclusiveMode (1);
    for (auto _ : state)
    {
        int rows = 0;
        for (int column = 0; column < session->getGridMaximum(); ++column)
            rows += session->getPlayingRow (column);
        benchmark::DoNotOptimize (rows);
    }
}
BENCHMARK (BM_SessionPlayingRowOfEveryColumn);

void BM_SessionStopOthersExclusiveModeZero (benchmark::State& state)
{
    // A starting pad in mode 0 asks the 99 other pads of the 10 x 10 grid to stop.
    LifecycleWorld world;
    auto session = world.build();
    session->setExclusiveMode (0);
    for (auto _ : state)
        session->stopOthersExclusive (4, 4, 5);
}
BENCHMARK (BM_SessionStopOthersExclusiveModeZero);

} // namespace session_lifecycle_benchmark
