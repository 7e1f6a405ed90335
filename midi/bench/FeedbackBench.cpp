// Control states from the control centre's state-out thread through an output mapping set of 500 percent
// entries and the message invoker to the fake backend's output: states per second, and the latency from
// postState to the message at the output (mean, 99th percentile, worst). The benchmark's thread is the
// message thread: while it waits it runs the loop that hands the output pin's batches to the invoker, and
// the device's own sender thread writes them.

#include "midi/MidiMessageInvoker.h"
#include "midi/MidiOutMappingSet.h"
#include "mididevices/FakeMidiBackend.h"

#include "control/ControlCenter.h"
#include "control/ControlInfo.h"
#include "control/Controlled.h"
#include "control/StateChangeListener.h"
#include "control/ValueControl.h"
#include "foundation/bench/support/RunStatistics.h"
#include "program/AliasRegistry.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

namespace feedback_bench
{

// Throughput and latency are measured one after the other over a single set-up. Board supplies the
// controls, Feed passes each announced state to the mapping set, and the set's output pin is
// connected to the invoker, which has the fake output selected. The lambda post sends one state,
// and waitFor runs the message loop until the backend's sent count reaches a target. Both phases
// share the running count in expected, so the first has to leave it up to date for the second.
constexpr int entryCount = 500;

class Board : public control::Controlled
{
public:
    Board()
    {
        setAddress (9, 1, "Bench");
        for (uint32_t id = 1; id <= entryCount; ++id)
            addControl (new Value, id, "c" + juce::String (id), "", control::ControlInfo::Direction::out);
    }

    // Has to agree with setAddress and the ids given to addControl: a state for id 7 belongs to
    // the control at 9, 1, 0, 7. Valid ids run from 1 to entryCount.
    static control::ControlAddress address (uint32_t id)
    {
        return control::ControlAddress (control::ControlAddress::controlTag, 9, 1, 0, id);
    }

private:
    struct Value : control::ValueControl
    {
        // Control is a virtual base, so this most derived class has to initialise it itself, with
        // the same kind as ValueControl.
        Value()
            : Control (control::ControlValue::Kind::normal),
              ValueControl (control::ControlValue::Kind::normal)
        {
        }
        // Nothing is stored here: the values under test travel inside the posted states, and a
        // read gives a default value.
        void setValue (const control::ControlValue&) override {}
        void getValue (control::ControlValue& value) const override { value = control::ControlValue(); }
    };
};

// Keeps only a reference, so the set has to outlive it, and the listener has to be removed before
// either goes.
struct Feed : control::StateChangeListener
{
    midi::MidiOutMappingSet& set;
    explicit Feed (midi::MidiOutMappingSet& s) : set (s) {}
    void stateChanged (const control::ControlState& state) override { set.getInputPin()->setState (state); }
};

void BM_StatesThroughA500EntryDocumentToTheOutput (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    midi::FakeMidiBackend backend;
    const auto out = backend.plugOutput ("Bench Out");
    // The backend is installed before the inner scope opens and taken out after it closes, so
    // everything that uses the device layer lives and dies while it is in place.
    midi::MidiDeviceLayer::setBackend (&backend);
    {
        Board board;
        control::ControlCenter centre;
        centre.registerControllable (board);
        centre.setRootControllable (&board);
        torvane_program::AliasRegistry aliases ([] (const control::ControlAddress&)
                                                { return juce::String ("Bench"); });
        juce::String document = "<output-mappings>";
        for (int i = 1; i <= entryCount; ++i)
        {
            // The document names its controls by alias, so each alias has to be registered before
            // readMappings. Controller and channel together are unique per entry: i = 1 gives
            // controller 1 on channel 1, i = 128 controller 0 on channel 2, and i = 500 controller
            // 116 on channel 4.
            aliases.addAlias ("c" + juce::String (i), Board::address (uint32_t (i)));
            document << "<mapping><control alias=\"c" << i
                     << "\" value=\"%\"/><midi type=\"CC\" parameter=\"0x"
                     << juce::String::toHexString (i % 128) << "\" channel=\"0x"
                     << juce::String::toHexString (1 + i / 128) << "\" value=\"%\"/></mapping>";
        }
        document << "</output-mappings>";

        midi::MidiMessageInvoker invoker (&centre);
        midi::MidiOutMappingSet set (&centre);
        set.getOutputPin()->connect (invoker.getMidiBufferPin());
        set.setMessageInvoker (&invoker);
        set.readMappings (*juce::parseXML (document), aliases);
        invoker.getMidiOutputPin()->setValueText ("Bench Out", true);
        invoker.getEnablingPin()->setValueText ("on", true);
        set.getEnablingInputPin()->setValueText ("on", true);
        Feed feed (set);
        centre.addStateChangeListener (&feed);

        // The centre's queue drops states when it is full: a wait gives up after a second.
        const auto waitFor = [&] (size_t count)
        {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (1);
            // The count is looked at between slices of about a millisecond of message loop, which
            // sets the resolution of the waits.
            while (backend.getSentCount (out) < count && std::chrono::steady_clock::now() < deadline)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            return backend.getSentCount (out);
        };
        // Anything the set-up itself sent is taken as the baseline, so it counts neither as
        // delivered nor as an answer to a post.
        size_t expected = waitFor (1);
        uint32_t next = 0;
        const auto post = [&]
        {
            // The ids go round from 1 to 500 and the values from 0.00 to 0.99. As 500 is a
            // multiple of 100, a control gets the same value each round: id 250 is posted with
            // 0.49.
            const auto id = 1 + next % entryCount;
            const double x = double (next % 100) / 100.0;
            ++next;
            centre.postState (control::ControlState (
                Board::address (id), control::ControlValue (control::ControlValue::normalTag, x)));
        };

        constexpr int batch = 100;
        int64_t delivered = 0;
        for (auto _ : state)
        {
            for (int i = 0; i < batch; ++i)
                post();
            const auto now = waitFor (expected + batch);
            delivered += int64_t (now - expected);
            // Goes on from the real count, not from the target, so a lost state is not waited for
            // again. If 97 of 100 arrive after a count of 1000, delivered grows by 97 and the next
            // target is 1197.
            expected = now;
        }
        state.SetItemsProcessed (delivered);
        state.counters["dropped"] = double (state.iterations() * batch - delivered);

        std::vector<double> latencies;
        for (int i = 0; i < 5000; ++i)
        {
            const auto started = std::chrono::steady_clock::now();
            post();
            expected = waitFor (expected + 1);
            // A state that never arrives is kept as a sample of about 1,000,000 microseconds, the
            // length of the timeout, and shows in the worst figure.
            latencies.push_back (
                std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - started)
                    .count());
        }
        double sum = 0;
        for (const double l : latencies)
            sum += l;
        state.counters["latency_mean_us"] = sum / double (latencies.size());
        state.counters["latency_p99_us"] = bench_support::percentile99 (latencies);
        state.counters["latency_worst_us"] = bench_support::worst (latencies);

        // The listener goes first, then the connection and the invoker pointer, because feed, set
        // and invoker are destroyed in that order at the end of the scope.
        centre.removeStateChangeListener (&feed);
        set.getOutputPin()->disconnect (invoker.getMidiBufferPin());
        set.setMessageInvoker (nullptr);
    }
    midi::MidiDeviceLayer::setBackend (nullptr);
}
// Real time is needed because much of the work is done on other threads, which this thread's CPU
// time would leave out.
BENCHMARK (BM_StatesThroughA500EntryDocumentToTheOutput)->Unit (benchmark::kMillisecond)->UseRealTime();

} // namespace feedback_bench
