// The control road: how long a posted state takes to reach the listeners when four threads post at
// once (the audio, MIDI, OSC and message threads), and how many commands per second the centre performs
// through a chain of three controllables.

#include "control/ControlCenter.h"

#include "control/ControlCommand.h"
#include "control/ControlState.h"
#include "control/Controlled.h"
#include "control/MethodValueControl.h"
#include "control/Modifiers.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
// steady_clock never goes backwards and is shared by the threads, so a time taken in a producer
// can be subtracted from one taken at delivery. Dividing nanoseconds by 1000.0 keeps the fraction:
// 1,234,567 ns gives 1234.567.
double centreBenchNowMicroseconds()
{
    using namespace std::chrono;
    return (double)duration_cast<nanoseconds> (steady_clock::now().time_since_epoch()).count() / 1000.0;
}

// One link of the chain: forty switches on device 1 of the given family, all reading and writing
// the same flag.
class CentreBenchObject : public control::Controlled
{
public:
    CentreBenchObject (uint32_t family, control::Controllable* next) : Controlled (next)
    {
        setAddress (family, 1, "Bench" + juce::String (family));
        for (uint32_t id = 1; id <= 40; ++id)
            last = addControl (new control::LogicMethodValueControl<CentreBenchObject> (
                                   this, &CentreBenchObject::getOn, &CentreBenchObject::setOn),
                               id, "On" + juce::String (id), "On", control::ControlInfo::Direction::inOut);
    }

    bool getOn() const { return on; }
    void setOn (bool value) { on = value; }

    // Overwritten on each pass of the constructor's loop, so it ends as the address of id 40. The
    // state benchmark borrows its family and device and sets its own control id.
    control::ControlAddress last;
    bool on = false;
};

// Records the delay between the time a state carries and its delivery.
struct LatencyListener : control::StateChangeListener
{
    // The value carried is the posting time in microseconds. The delay is taken before the lock,
    // so waiting for the mutex is not counted: posted at 1000.0 and delivered at 1850.5 records
    // 850.5.
    void stateChanged (const control::ControlState& state) override
    {
        auto delay = centreBenchNowMicroseconds() - state.getValue().getReal();
        const std::lock_guard<std::mutex> locked (mutex);
        delays.push_back (delay);
    }

    size_t count()
    {
        const std::lock_guard<std::mutex> locked (mutex);
        return delays.size();
    }

    std::mutex mutex;
    std::vector<double> delays;
};

// Member order matters: JUCE is initialised first, and each object must exist before the one that
// takes its address as next, so the chain is declared from target back to root.
struct CentreBench
{
    CentreBench()
    {
        centre = std::make_unique<control::ControlCenter>();
        centre->registerControllable (target);
        centre->registerControllable (middle);
        centre->registerRootControllable (root);
    }

    // The centre goes while the three objects registered with it, and JUCE, still exist.
    ~CentreBench() { centre.reset(); }

    juce::ScopedJuceInitialiser_GUI juce;
    CentreBenchObject target{3, nullptr};
    CentreBenchObject middle{2, &target};
    CentreBenchObject root{1, &middle};
    std::unique_ptr<control::ControlCenter> centre;
};

// Each iteration posts 4 x 500 = 2000 states and spins until the listener has counted them. This
// relies on one delivery per post: a dropped or merged state would keep the wait from ending.
void BM_StatePostToDelivery (benchmark::State& state)
{
    // Built per run: the adapters are reference counted through the atomic-operations table, which lives
    // only as long as the benchmark main.
    CentreBench bench;
    LatencyListener listener;
    bench.centre->addStateChangeListener (&listener);

    constexpr int producers = 4;
    constexpr int perProducer = 500;
    // Grows with each iteration because the listener keeps the delays of the earlier ones.
    size_t expected = 0;

    for (auto _ : state)
    {
        std::vector<std::thread> threads;
        for (int p = 0; p < producers; ++p)
            threads.emplace_back (
                [&bench, p]
                {
                    auto address = bench.target.last;
                    address.setControlId ((uint32_t)(p + 1));
                    for (int i = 0; i < perProducer; ++i)
                    {
                        // Stamped just before the post, so the cost of posting is part of the
                        // delay.
                        bench.centre->postState (control::ControlState (
                            address, control::ControlValue (control::ControlValue::realTag,
                                                            centreBenchNowMicroseconds())));
                        // About one state every 20 us per thread: a busy controller, not a flood.
                        auto until = centreBenchNowMicroseconds() + 20.0;
                        // Spins because a sleep could overshoot 20 us by far.
                        while (centreBenchNowMicroseconds() < until)
                        {
                        }
                    }
                });
        for (auto& t : threads)
            t.join();

        expected += producers * perProducer;
        while (listener.count() < expected)
            std::this_thread::yield();
    }

    // Removed before the delays are sorted without the lock, and before the listener, declared
    // after the bench, is destroyed.
    bench.centre->removeStateChangeListener (&listener);
    auto& delays = listener.delays;
    std::sort (delays.begin(), delays.end());
    // With 20 iterations there are 40,000 delays, so the median is at index 20,000 and the p99 at
    // 39,600.
    state.counters["median_us"] = delays[delays.size() / 2];
    state.counters["p99_us"] = delays[delays.size() * 99 / 100];
    state.SetItemsProcessed ((int64_t)delays.size());
}

void BM_CommandsThroughThreeLevels (benchmark::State& state)
{
    CentreBench bench;
    control::ControlCommand toggle (bench.target.last, control::ControlAction::toggle);
    for (auto _ : state)
    {
        // Fresh for each command, so nothing carries over between iterations.
        control::Modifiers modifiers;
        benchmark::DoNotOptimize (bench.centre->performCommand (toggle, modifiers));
    }
    state.SetItemsProcessed (state.iterations());
}

// Real time is used because the posting and delivery run on other threads, which the CPU time of
// this one would miss.
BENCHMARK (BM_StatePostToDelivery)->Iterations (20)->UseRealTime()->Unit (benchmark::kMillisecond);
BENCHMARK (BM_CommandsThroughThreeLevels);
} // namespace
