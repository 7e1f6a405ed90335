// A note from a fake device through the controller mapping's input road ("Holder Button" on a Logic
// control), the control's state through the control centre's state-out thread and the MIDI set-up back to
// the mapping's output set, and the Auto MIDI OUT mirror's note at the fake output: the round trip from
// note-on to feedback bytes (mean, 99th percentile, worst). The benchmark's thread is the message thread
// and runs the loop while it waits.

#include "midi/MappingPresetRegistration.h"
#include "midi/MidiPresetRegistry.h"
#include "midi/MidiSetup.h"
#include "mididevices/FakeMidiBackend.h"

#include "control/ControlCenter.h"
#include "control/ControlInfo.h"
#include "control/Controlled.h"
#include "control/EventPtr.h"
#include "control/ValueControl.h"
#include "mapping/controllers/CustomController.h"
#include "foundation/bench/support/RunStatistics.h"
#include "program/AliasRegistry.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

namespace round_trip_bench
{

/** One Logic control whose every new value is posted back as its state. */
class Pad : public control::Controlled
{
public:
    explicit Pad (control::ControlCenter& c) : centre (c)
    {
        setAddress (9, 1, "Bench");
        addControl (new Value (*this), 1, "pad", "", control::ControlInfo::Direction::inOut);
    }

    // Repeats the numbers given to setAddress and addControl in the constructor. The alias, the
    // learnt command and the posted state all use this address, so a change there must be made
    // here too.
    static control::ControlAddress address()
    {
        return control::ControlAddress (control::ControlAddress::controlTag, 9, 1, 0, 1);
    }

private:
    control::ControlCenter& centre;
    // Atomic, so that setValue and getValue may run on different threads.
    std::atomic<bool> on{false};

    struct Value : control::ValueControl
    {
        // Control is a virtual base of ValueControl, so this most derived class has to initialise
        // it itself; the kind is therefore given twice and must be the same in both.
        explicit Value (Pad& p)
            : Control (control::ControlValue::Kind::logic), ValueControl (control::ControlValue::Kind::logic),
              pad (p)
        {
        }
        void setValue (const control::ControlValue& value) override
        {
            // The value is stored before its state is posted, so a reader woken by the state finds
            // the new value in getValue.
            pad.on = value.getLogic();
            pad.centre.postState (control::ControlState (address(), value));
        }
        void getValue (control::ControlValue& value) const override
        {
            value = control::ControlValue (control::ControlValue::logicTag, pad.on.load());
        }
        Pad& pad;
    };
};

void BM_NoteOnToFeedbackBytes (benchmark::State& state)
{
    // Declared first so that the message manager exists before anything here needs it and outlives
    // all the other locals; waitUntil runs its loop.
    juce::ScopedJuceInitialiser_GUI juce;
    torvane_engine::registerMappingPresets();
    midi::FakeMidiBackend backend;
    // The fake backend takes its place before polling starts, and both of its ports have the same
    // name, by which the mapping is found below.
    midi::MidiDeviceLayer::setBackend (&backend);
    const auto padsIn = backend.plugPort ("Pads", true, 10);
    const auto padsOut = backend.plugPort ("Pads", false, 10);
    {
        // The nested blocks destroy the set-up, then the pad and the centre, before the
        // process-wide instances at the end of the function are deleted.
        control::ControlCenter centre;
        Pad pad (centre);
        centre.registerControllable (pad);
        centre.setRootControllable (&pad);
        torvane_program::AliasRegistry aliases ([] (const control::ControlAddress&)
                                                { return juce::String ("Bench"); });
        aliases.addAlias ("pad", Pad::address());
        {
            midi::MidiSetup setup;
            setup.setAliasTranslator (&aliases);
            setup.setControlCenter (&centre);
            // The mirror is made when the mappings are written back into a bound document.
            juce::TemporaryFile file (".xml");
            file.getFile().replaceWithText (
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main><version major=\"1\" "
                "minor=\"0\"/><controller "
                "kind=\"midi\"><id ID=\"5\"/><properties Model=\"Bench\"/><icon/><mappings><input-mappings/>"
                "<output-mappings/></mappings></controller></main>\n");
            core::Ref<control::Controller> controller (
                new control::CustomController (file.getFile(), control::midiController, false));
            setup.setControllerLookup ([&] (const juce::String&) { return controller; });
            midi::MidiInputs::getInstance().startPolling (true);
            // Runs the message loop in slices of 1 ms until the condition holds or 2 seconds have
            // passed, so a message that does not come cannot hang the run. The condition is tested
            // between slices, so a measured trip includes the rest of the slice in which the bytes
            // arrived.
            const auto waitUntil = [] (auto condition)
            {
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (2);
                while (!condition() && std::chrono::steady_clock::now() < deadline)
                    juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
                // Tested once more, so that a condition met during the last slice before the
                // deadline still counts as met.
                return condition();
            };
            waitUntil ([&] { return setup.getNumControllerMappings() == 1; });
            auto mapping = setup.findControllerMapping ("Pads");
            waitUntil ([&] { return mapping->isPlugged() && mapping->hasMidiOutput(); });

            const auto press = juce::MidiMessage::noteOn (1, 36, juce::uint8 (100));
            control::EventMapping learnt;
            // The mapping learns the very message that is sent later as the press: channel 1, note
            // 36, velocity 100.
            learnt.addEvent (control::EventPtr (new midi::MidiEvent (press, midi::MidiEvent::Plain)));
            learnt.addCommand (control::ControlCommand (Pad::address()));
            mapping::PresetParameters parameters;
            parameters.setPreset (midi::MidiPresetRegistry::getInstance().findByName ("Holder Button"));
            // Set before insertMapping, which takes the parameters: the mirror's output entry is
            // what sends the bytes that end each trip.
            parameters.setAutoMirror (true);
            mapping->inputSet().insertMapping (learnt, parameters, -1);
            // The mirror's entry has to be in place before the timing starts; without it the fake
            // output would have nothing to send back and each trip would last until the deadline.
            waitUntil ([&] { return mapping->outputSet().findEntries (0, Pad::address()) != nullptr; });

            std::vector<double> trips;
            int i = 0;
            for (auto _ : state)
            {
                // Read before sending: feedback that arrived ahead of a later reading would
                // already be counted in it, and the wait would miss it.
                const auto before = backend.getSentCount (padsOut);
                const auto started = std::chrono::steady_clock::now();
                // Presses and releases alternate, so the note is not pressed again while held: i =
                // 0 sends the note-on, i = 1 the note-off, i = 2 the note-on again.
                backend.send (padsIn, i++ % 2 == 0 ? press : juce::MidiMessage::noteOff (1, 36));
                waitUntil ([&] { return backend.getSentCount (padsOut) > before; });
                // The elapsed time is worked out before push_back runs, so growth of the vector is
                // not part of this trip.
                trips.push_back (
                    std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - started)
                        .count());
            }
            double sum = 0;
            for (const double t : trips)
                sum += t;
            // The divisor is at least 1, so a run without trips gives a mean of 0 instead of
            // dividing by zero.
            state.counters["trip_mean_us"] = sum / double (std::max<size_t> (1, trips.size()));
            state.counters["trip_p99_us"] = bench_support::percentile99 (trips);
            state.counters["trip_worst_us"] = bench_support::worst (trips);
            // Detaches the mapping while the controller and its temporary file still exist; both
            // go out of scope right after.
            mapping->setController (nullptr);
        }
    }
    midi::MidiInputs::deleteInstance();
    // The backend is a local of this function, so the device layer must let go of it before the
    // function returns.
    midi::MidiDeviceLayer::setBackend (nullptr);
    torvane_engine::deleteMappingSingletons();
    midi::MidiPresetRegistry::deleteInstance();
}
// Real time is used because much of the trip passes on other threads or in waiting, which this
// thread's CPU time would leave out. The 2000 iterations make 1000 presses and 1000 releases,
// ending on a release.
BENCHMARK (BM_NoteOnToFeedbackBytes)->Unit (benchmark::kMicrosecond)->UseRealTime()->Iterations (2000);

} // namespace round_trip_bench
