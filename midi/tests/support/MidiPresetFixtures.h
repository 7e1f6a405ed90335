/*
 * Provides a configurable MIDI preset, the plugin that lets preset circuits use MIDI chips, and a
 * control centre with one control of each value kind. The preset answers queries from the kinds it
 * was built with and counts its loads, so a test can see what a caller did with it. The plugin
 * fixture sets a pointer shared by all circuits, so only one should live at a time. The board's
 * controls keep no values; they serve tests that look at control kinds, addresses and groups.
 */
#pragma once

#include "midi/MidiChipClasses.h"
#include "midi/MidiMappingPreset.h"

#include "control/ControlCenter.h"
#include "control/ControlInfo.h"
#include "control/ControlValue.h"
#include "control/Controlled.h"
#include "control/ValueControl.h"
#include "mapping/mapped/Plugin.h"
#include "mapping/presets/PresetCircuit.h"

#include <vector>

namespace midi_testing
{

/** A MIDI preset of the given kinds with one "INVERT" option for the object "option"; it offers Auto
    MIDI OUT when asked and the list found it available. */
class TestMidiPreset : public midi::MidiMappingPreset
{
public:
    // The defaults describe a preset that accepts no control type by name, since acceptedNames is
    // empty, and offers no Auto MIDI OUT.
    struct Kinds
    {
        int input = 1;
        int action = 0;
        bool sequence = false;
        bool offersAutoMidiOut = false;
        juce::StringArray acceptedNames;
    };

    TestMidiPreset (const juce::String& presetName, uint64_t presetId, const juce::String& text, Kinds k)
        : MidiMappingPreset (presetName, lube::Id (presetId), text), kinds (std::move (k))
    {
    }

    // Cleared here, while this class and its members still exist; in the base destructor they
    // would already be gone.
    ~TestMidiPreset() override { clearOptionEditors(); }

    bool isEventSequence() const override { return kinds.sequence; }
    bool acceptsControlType (const juce::String& typeName) const override
    {
        return kinds.acceptedNames.contains (typeName);
    }
    int getInputKind() const override { return kinds.input; }
    int getActionKind() const override { return kinds.action; }
    int getOptionCount() const override { return 1; }
    // Needs both the wish of the test and the availability found by the list; either alone gives
    // no extra editor.
    bool hasExtraOptionEditor() const override { return kinds.offersAutoMidiOut && isAutoMidiOutAvailable(); }

    mapping::MappingOptionEditor* createOptionEditor (int index) override
    {
        return index == 0 ? new mapping::InvertOptionEditor() : nullptr;
    }

    // Writes nothing while no editor exists, and does not create one, unlike loadParameters().
    void saveParameters (mapping::PresetParameters& parameters) override
    {
        if (auto* editor = getOptionEditor (0))
        {
            mapping::ObjectParameters values;
            editor->saveValues (values);
            parameters.setObjectParameters ("option", values);
        }
    }

    void loadParameters (const mapping::PresetParameters& parameters) override
    {
        // Counted before anything else, so a load with empty parameters counts too.
        ++loads;
        lastLoaded = parameters.getObjectParameters ("option");
        if (auto* editor = getOrCreateOptionEditor (0))
            editor->loadValues (lastLoaded);
    }

    int loads = 0;
    mapping::ObjectParameters lastLoaded;

private:
    Kinds kinds;
};

/** The mapped plugin with the MIDI chips, installed for the circuits while it lives. */
struct MidiPlugin
{
    // A member declared before the plugin, so its constructor adds the MIDI chip classes before
    // the plugin is built.
    struct Provider
    {
        Provider() { mapped::Plugin::addChipClassProvider (&midi::registerMidiChipClasses); }
    } provider;
    mapped::Plugin plugin;

    MidiPlugin() { mapping::PresetCircuit::setPlugin (&plugin); }
    // The body runs before the members are destroyed, so the circuits lose the pointer while the
    // plugin is still there.
    ~MidiPlugin() { mapping::PresetCircuit::setPlugin (nullptr); }
};

/** One control of every value kind on device 1 of family 6 (control id = kind + 1), inputs that report
    their state for the ids named "reporting", grouped under "Jog" for the normal one. */
class KindBoard : public control::Controlled
{
public:
    static constexpr uint32_t family = 6;

    KindBoard()
    {
        setAddress (family, 1, "Kinds");
        // Only the logic control is also an output; every other kind is an input alone.
        for (int32_t kind = 0; kind < control::ControlValue::Kind::count; ++kind)
            addControl (new Value (kind), idOf (kind), "kind" + juce::String (kind), "",
                        kind == control::ControlValue::Kind::logic ? control::ControlInfo::Direction::inOut
                                                                   : control::ControlInfo::Direction::in);
    }

    // Kind 0 gets id 1, so no control has the id 0.
    static uint32_t idOf (int32_t kind) { return static_cast<uint32_t> (kind + 1); }

    // Repeats the family and device given to setAddress() in the constructor; the two must stay
    // equal for the address to find its control.
    static control::ControlAddress address (int32_t kind)
    {
        return control::ControlAddress (control::ControlAddress::controlTag, family, 1, 0, idOf (kind));
    }

    void copyControlInfo (control::ControlInfo& out, const control::ControlEntry& entry) const override
    {
        // The base fills in the address tested below, and setting the group first would risk its
        // being overwritten.
        Controlled::copyControlInfo (out, entry);
        if (out.address.getControlId() == idOf (control::ControlValue::Kind::normal))
            out.group = "Jog";
    }

private:
    struct Value : control::ValueControl
    {
        // Control is a virtual base, so this most derived class has to initialise it itself.
        explicit Value (int32_t valueKind) : Control (valueKind), ValueControl (valueKind) {}
        void setValue (const control::ControlValue&) override {}
        void getValue (control::ControlValue& value) const override { value = control::ControlValue(); }
    };
};

/** A control centre over one KindBoard. */
struct KindCentre
{
    // Declared before the centre and so destroyed after it: the centre never outlives the board it
    // refers to.
    KindBoard board;
    control::ControlCenter centre;

    KindCentre()
    {
        centre.registerControllable (board);
        centre.setRootControllable (&board);
    }
};

} // namespace midi_testing
