// Binding a MIDI controller mapping to a controller document of 300 input mappings ("Holder Button" on a
// note each, every one a running circuit) and 300 output mappings, then unbinding it: the work of
// choosing a controller in the settings, in milliseconds.

#include "midi/MappingPresetRegistration.h"
#include "midi/MidiControllerMapping.h"
#include "midi/MidiPresetRegistry.h"

#include "control/ControlCenter.h"
#include "control/ControlInfo.h"
#include "control/Controlled.h"
#include "control/ValueControl.h"
#include "mapping/controllers/CustomController.h"
#include "program/AliasRegistry.h"

#include <benchmark/benchmark.h>

namespace controller_binding_bench
{

constexpr int mappingCount = 300;

/** 300 Logic controls that report their state. */
class Board : public control::Controlled
{
public:
    Board()
    {
        // The address has to agree with the one the aliases are given below, 9 and 1 with the
        // control's id, or the mappings would name controls this board does not have.
        setAddress (9, 1, "Bench");
        for (uint32_t id = 1; id <= mappingCount; ++id)
            addControl (new Value, id, "c" + juce::String (id), "", control::ControlInfo::Direction::inOut);
    }

private:
    struct Value : control::ValueControl
    {
        // Control is a virtual base, so this most derived class has to initialise it itself; the
        // kind that ValueControl passes on is ignored for it.
        Value()
            : Control (control::ControlValue::Kind::logic), ValueControl (control::ControlValue::Kind::logic)
        {
        }
        void setValue (const control::ControlValue&) override {}
        void getValue (control::ControlValue& value) const override { value = control::ControlValue(); }
    };
};

void BM_BindA300MappingDocument (benchmark::State& state)
{
    // Declared first so that JUCE's message manager outlives everything made below.
    juce::ScopedJuceInitialiser_GUI juce;
    // Has to come before the first binding, since the document asks for its preset by name.
    torvane_engine::registerMappingPresets();
    {
        torvane_program::AliasRegistry aliases ([] (const control::ControlAddress&)
                                                { return juce::String ("Bench"); });
        juce::String inputs = "<input-mappings>", outputs = "<output-mappings>";
        for (int i = 1; i <= mappingCount; ++i)
        {
            const auto alias = "c" + juce::String (i);
            aliases.addAlias (
                alias, control::ControlAddress (control::ControlAddress::controlTag, 9, 1, 0, uint32_t (i)));
            // Every mapping gets its own pair of channel and note. Mapping 127 is note 0x7f on
            // channel 1, mapping 128 starts again with note 0x0 on channel 2, and mapping 300 is
            // note 0x2c on channel 3.
            const auto note = "<midi type=\"Note\" parameter=\"0x" + juce::String::toHexString (i % 128) +
                              "\" channel=\"0x" + juce::String::toHexString (1 + i / 128) +
                              "\" value=\"127\"/>";
            inputs << "<mapping><events>" << note << "</events><controls><control alias=\"" << alias
                   << "\"/></controls><preset name=\"Holder Button\"><parameters/></preset></mapping>";
            outputs << "<mapping><control alias=\"" << alias << "\" value=\"true\"/>" << note << "</mapping>";
        }
        inputs << "</input-mappings>";
        outputs << "</output-mappings>";

        juce::TemporaryFile file (".xml");
        // The controller is made from a file, so the document is written to a temporary one, which
        // is deleted at the end of this block.
        file.getFile().replaceWithText (
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main><version major=\"1\" minor=\"0\"/><controller "
            "kind=\"midi\"><id ID=\"7\"/><properties Model=\"Bench\"/><icon/><mappings>" +
            inputs + outputs + "</mappings></controller></main>\n");
        core::Ref<control::Controller> controller (
            new control::CustomController (file.getFile(), control::midiController, false));
        // The board is declared before the centre that refers to it, so it is destroyed after it.
        Board board;
        control::ControlCenter centre;
        centre.registerControllable (board);
        centre.setRootControllable (&board);
        core::Ref<midi::MidiControllerMapping> mapping (new midi::MidiControllerMapping (&centre, &aliases));
        for (auto _ : state)
        {
            // One iteration is a full bind and unbind. The null controller at its end makes the
            // next pass start from an unbound mapping instead of setting the same controller
            // again.
            mapping->setController (controller);
            benchmark::DoNotOptimize (mapping->outputSet().getMappedAddresses().size());
            mapping->setController (nullptr);
        }
        // The loop leaves the mapping unbound, so it is bound once more, outside the timing, for
        // the counters to show how many mappings and addresses really took hold. Counts below 300
        // would mean that the time covers less work than intended.
        mapping->setController (controller);
        state.counters["input_mappings"] = mapping->inputSet().getMappingStore().getNumMappings();
        state.counters["output_addresses"] = double (mapping->outputSet().getMappedAddresses().size());
        mapping->setController (nullptr);
        // Lets go of the mapping while the centre and the aliases it was given still exist.
        mapping = nullptr;
    }
    // Runs after the inner block has closed, so that the controller, the centre and the mapping's
    // circuits are gone before the shared registries are deleted.
    torvane_engine::deleteMappingSingletons();
    midi::MidiPresetRegistry::deleteInstance();
}
BENCHMARK (BM_BindA300MappingDocument)->Unit (benchmark::kMillisecond);

} // namespace controller_binding_bench
