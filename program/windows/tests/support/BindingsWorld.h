/*
 * Gives tests a running program whose MIDI set-up is replaced by a fake that keeps its mappings in
 * a vector. FakeMidiSetup registers itself on construction; BindingsWorld then starts the program
 * in a temporary folder, builds the MIDI controller list from the built-in documents and hands the
 * fake a factory for mappings. Tests write bindings with store or add and read the saved ones back
 * with slot. The fake and the list are process-wide, so keep only one world alive at a time.
 */
#pragma once

#include "program/windows/ControllerBindings.h"
#include "program/windows/tests/support/ProgramRig.h"

#include "engine/settings/TorvaneSettingsProvider.h"
#include "mapping/circuit/Chip.h"
#include "mapping/circuit/TriggerPin.h"
#include "midi/MidiControllerList.h"

#include "control/ControlCenter.h"
#include "settings/ControllerMappingPropertyValue.h"
#include "settings/SettingsFile.h"

#include "foundation/tests/support/TestSupport.h"

#include <memory>
#include <vector>

namespace windows_test_support
{

using torvane_engine::MidiControllerMapping;

/** A MIDI set-up as the bindings see it: one mapping per input device, a device keeping its first one. */
class FakeMidiSetup : public torvane_engine::MidiSetupBindings, private mapping::Chip
{
public:
    FakeMidiSetup() : changeTrigger (new mapping::TriggerPin (this))
    {
        addOutputPin ("changeTrigger", changeTrigger);
        setInstance (this);
    }

    // Withdraws the registration, so that no pointer to the destroyed fake stays behind.
    ~FakeMidiSetup() override { setInstance (nullptr); }

    void setMappingFactory (MappingFactory made) override { factory = std::move (made); }
    void setAliasTranslator (control::AliasTranslator* translator) override { aliases = translator; }
    void setControlCenter (control::ControlCenter* centre) override { controlCenter = centre; }
    // Null until a factory has been set; add dereferences the result, so it needs the factory
    // first.
    core::Ref<MidiControllerMapping> newControllerMapping() override { return factory ? factory() : nullptr; }

    // The first mapping for an input name wins, and a later one with the same name is dropped
    // without a sign to the caller.
    void addControllerMapping (const core::Ref<MidiControllerMapping>& mapping) override
    {
        for (const auto& held : mappings)
            if (held->getMidiInputDeviceName() == mapping->getMidiInputDeviceName())
                return;
        mappings.push_back (mapping);
    }

    void removeControllerMappingForDevice (const juce::String& input) override
    {
        std::erase_if (mappings,
                       [&input] (const auto& held) { return held->getMidiInputDeviceName() == input; });
    }

    int getNumControllerMappings() const override { return static_cast<int> (mappings.size()); }
    core::Ref<MidiControllerMapping> getControllerMapping (int index) const override
    {
        // An index outside the list gives null: with two mappings, both -1 and 2 do. The test for
        // a negative index has to come before the cast to size_t, which would turn it into a huge
        // number.
        return index >= 0 && index < getNumControllerMappings() ? mappings[static_cast<size_t> (index)]
                                                                : nullptr;
    }

    // The fake does not fire this pin when mappings are added or removed; a test that needs the
    // signal has to fire it.
    mapping::ChipPin* getChangeTrigger() override { return changeTrigger; }

    std::unique_ptr<juce::Component> createComponent (const juce::String& text,
                                                      const juce::URL& link) override
    {
        // Kept so that a test can check which text and link were passed in.
        helpText = text;
        helpLink = link;
        return std::make_unique<juce::Component>();
    }

    /** A mapping of the set-up for the device, bound to the controller. */
    core::Ref<MidiControllerMapping> add (const juce::String& input,
                                          const core::Ref<control::Controller>& controller)
    {
        auto mapping = newControllerMapping();
        // The name has to be set before the mapping is added, because addControllerMapping
        // compares names to find duplicates.
        mapping->setMidiInputDeviceName (input);
        mapping->setInputUsed (true);
        mapping->setController (controller);
        addControllerMapping (mapping);
        // Returned even when the set-up dropped it as a duplicate, so a non-null result does not
        // prove that it is held.
        return mapping;
    }

    void process (mapping::ChipPin*) override {}

    mapping::TriggerPin* const changeTrigger;
    MappingFactory factory;
    control::AliasTranslator* aliases = nullptr;
    control::ControlCenter* controlCenter = nullptr;
    std::vector<core::Ref<MidiControllerMapping>> mappings;
    juce::String helpText;
    juce::URL helpLink;
};

/** The running program (settings, control centre, controller folders) with a fake MIDI set-up and the
    MIDI controller list of the product's documents. */
struct BindingsWorld
{
    // The members folder and midiSetup are declared before program, so the folder exists and the
    // fake is registered by the time the program is made.
    explicit BindingsWorld (bool plugIn = false) : program (makeProgram (folder.getFolder(), plugIn))
    {
        running = std::make_unique<windows_test_support::RunningProgram> (*program);
        std::vector<torvane_program::TorvaneProgramer::BuiltInControllerDocument> documents;
        program->getBuiltInControllerDocuments (documents);
        std::vector<midi::MidiControllerList::Record> records;
        for (const auto& document : documents)
            records.push_back ({document.data, document.size, document.flag});
        midi::MidiControllerList::createInstance (records, false);
        // The factory captures this and asks for the control centre on each call, so it may be
        // used only while this world and its program exist.
        midiSetup->setMappingFactory (
            [this]
            { return core::Ref<MidiControllerMapping> (new MidiControllerMapping (centre(), nullptr)); });
    }

    ~BindingsWorld()
    {
        // The mappings are let go while the program and its control centre still exist; then the
        // program stops, and the controller list goes last.
        torvane_engine::forgetMidiMappings();
        running.reset();
        midi::MidiControllerList::deleteInstance();
    }

    static std::unique_ptr<windows_test_support::TestProgram> makeProgram (const juce::File& root,
                                                                           bool plugIn)
    {
        // TestProgram takes a standalone flag, the opposite of plugIn.
        auto made = std::make_unique<windows_test_support::TestProgram> (root, !plugIn);
        made->features.audioPluginSpec = plugIn;
        return made;
    }

    control::ControlCenter* centre() const { return program->getControlCenter(); }
    settings::SettingsFile& settings() const { return *program->getSettingsFile(); }

    juce::String slot (int index) const
    {
        // Slots have consecutive ids: index 2 reads the first mapping id plus 2.
        return settings()
            .getValueCopy (torvane_engine::TorvaneSettingsProvider::kFirstMidiControllerMappingId + index)
            .toString();
    }
    void store (int id, const settings::ControllerMappingPropertyValue& binding)
    {
        settings().setValue (id, settings::PropertyValue (binding));
    }

    /** The MIDI controller of that model, and the device its document names. */
    core::Ref<control::Controller> midiController (const juce::String& model) const
    {
        auto* list = midi::MidiControllerList::getInstance();
        // Returns the first controller whose model matches exactly, or null when there is none.
        // Check the result before passing it to deviceOf, which dereferences it.
        for (int i = 0; i < list->getNumControllers (true); ++i)
            if (list->getController (i)->getDocument()->getInfo().getPropertyValue (
                    control::ControllerInfo::model) == model)
                return list->getController (i);
        return nullptr;
    }

    static juce::String deviceOf (const core::Ref<control::Controller>& controller)
    {
        return controller->getDocument()->getInfo().getPropertyValue (control::ControllerInfo::macDevice);
    }

    // The order of these members counts: they are destroyed in reverse, so the fake outlives the
    // program and the folder outlives everything that may write to it.
    testing_support::TempDirectory folder;
    std::unique_ptr<FakeMidiSetup> midiSetup = std::make_unique<FakeMidiSetup>();
    std::unique_ptr<windows_test_support::TestProgram> program;
    std::unique_ptr<windows_test_support::RunningProgram> running;
};

} // namespace windows_test_support
