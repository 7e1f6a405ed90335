// The MIDI set-up's feedback walk: a state handed to 8 controller mappings whose output sets hold 200
// percent entries each, as the state-out thread hands it (states per second, 99th percentile and worst),
// and the cost of the echo check alone. No message loop runs here: every 32 states the output pins hand
// their batches on as the message thread would (to no device), and that is counted in.

#include "midi/bench/support/StepTiming.h"
#include "midi/MidiSetup.h"

#include "control/ControlCenter.h"
#include "control/ControlCommand.h"
#include "control/FeedbackFilter.h"
#include "program/AliasRegistry.h"

#include <benchmark/benchmark.h>

namespace midi_setup_bench
{

constexpr int mappingCount = 8;
constexpr int entryCount = 200;

control::ControlAddress addressOf (int id)
{
    return control::ControlAddress (control::ControlAddress::controlTag, 9, 1, 0, uint32_t (id));
}

void BM_StateThroughEightMappingsOf200Entries (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    {
        torvane_program::AliasRegistry aliases ([] (const control::ControlAddress&)
                                                { return juce::String ("Bench"); });
        juce::String document = "<output-mappings>";
        for (int i = 1; i <= entryCount; ++i)
        {
            aliases.addAlias ("c" + juce::String (i), addressOf (i));
            document << "<mapping><control alias=\"c" << i
                     << "\" value=\"%\"/><midi type=\"CC\" parameter=\"0x"
                     << juce::String::toHexString (i % 128) << "\" channel=\"0x"
                     << juce::String::toHexString (1 + i / 128) << "\" value=\"%\"/></mapping>";
        }
        document << "</output-mappings>";
        const auto element = juce::parseXML (document);

        midi::MidiSetup setup;
        setup.setAliasTranslator (&aliases);
        for (int m = 0; m < mappingCount; ++m)
        {
            auto mapping = setup.createControllerMapping();
            mapping->getMidiInputPin().setValue ("Device " + juce::String (m));
            mapping->outputSet().readMappings (*element, aliases);
            setup.addControllerMapping (mapping);
        }

        std::vector<midi::MidiBufferPin*> pins;
        for (int m = 0; m < mappingCount; ++m)
            pins.push_back (setup.getControllerMapping (m)->outputSet().getOutputPin());
        int next = 0;
        const auto step = [&] (int)
        {
            if (next % 32 == 0)
                for (auto* pin : pins)
                    pin->flush();
            const auto id = 1 + next % entryCount;
            const double x = double (next % 100) / 100.0;
            ++next;
            setup.stateChanged (control::ControlState (
                addressOf (id), control::ControlValue (control::ControlValue::normalTag, x)));
        };
        for (auto _ : state)
            step (0);
        midi_bench::timeSteps (state, 20000, step);
        state.SetItemsProcessed (state.iterations());
    }
}
BENCHMARK (BM_StateThroughEightMappingsOf200Entries)->Unit (benchmark::kMicrosecond);

void BM_EchoCheck (benchmark::State& state)
{
    auto& filter = control::FeedbackFilter::getInstance();
    const auto value = control::ControlValue (control::ControlValue::normalTag, 0.5);
    for (int i = 1; i <= entryCount; ++i)
        filter.record (control::ControlCommand (
            addressOf (i), control::ControlAction (control::ControlAction::Types::setNormal, value)));
    int next = 0;
    const auto step = [&] (int)
    {
        // An echo, then another value: one check drops, the next passes and clears the record.
        const auto id = 1 + (next / 2) % entryCount;
        const bool echo = next++ % 2 == 0;
        benchmark::DoNotOptimize (filter.shouldSend (control::ControlState (
            addressOf (id), echo ? value : control::ControlValue (control::ControlValue::normalTag, 0.25))));
        if (!echo)
            filter.record (control::ControlCommand (
                addressOf (id), control::ControlAction (control::ControlAction::Types::setNormal, value)));
    };
    for (auto _ : state)
        step (0);
    midi_bench::timeSteps (state, 20000, step);
    state.SetItemsProcessed (state.iterations());
    control::FeedbackFilter::deleteInstance();
}
BENCHMARK (BM_EchoCheck);

} // namespace midi_setup_bench
