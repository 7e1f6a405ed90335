/*
 * Sets up a program over a temporary folder with a fake MIDI backend, so that tests can bind
 * controllers to MIDI inputs and look at the settings that result. The constructor installs the
 * backend, starts the program, then fills the MIDI controller list from the program's built-in
 * documents. The destructor takes the process-wide MIDI objects down again. Because those objects
 * are shared by the whole process, two of these worlds must not be alive at once.
 */
#pragma once

#include "application/ControllerBindings.h"
#include "application/tests/support/ProgramRig.h"

#include "engine/settings/TorvaneSettingsProvider.h"
#include "midi/MidiControllerList.h"
#include "midi/MidiSetup.h"
#include "mididevices/FakeMidiBackend.h"
#include "mididevices/MidiDeviceLayer.h"
#include "mididevices/MidiInputs.h"

#include "control/ControlCenter.h"
#include "settings/ControllerMappingPropertyValue.h"
#include "settings/SettingsFile.h"

#include "foundation/tests/support/TestSupport.h"

#include <memory>
#include <vector>

namespace windows_test_support
{

using torvane_engine::MidiControllerMapping;

/** The running program (settings, control centre, controller folders) with the process's MIDI set-up, on
    the fake MIDI backend, and the MIDI controller list of the product's documents. */
struct BindingsWorld
{
    // The initializer already uses the folder, which works because the folder is declared before
    // the program.
    explicit BindingsWorld (bool plugIn = false) : program (makeProgram (folder.getFolder(), plugIn))
    {
        // The backend goes in before the set-up is first asked for, so nothing made from here on
        // meets another one.
        midi::MidiDeviceLayer::setBackend (&backend);
        midi::MidiSetup::getInstance();
        running = std::make_unique<windows_test_support::RunningProgram> (*program);
        std::vector<torvane_program::TorvaneProgramer::BuiltInControllerDocument> documents;
        program->getBuiltInControllerDocuments (documents);
        std::vector<midi::MidiControllerList::Record> records;
        for (const auto& document : documents)
            records.push_back ({document.data, document.size, document.flag});
        midi::MidiControllerList::createInstance (records, false);
        setUp().setControllerMappingFactory (&MidiControllerMapping::create);
    }

    // The running program goes before the MIDI singletons, and the backend is unhooked last, while
    // the member it points to still exists.
    ~BindingsWorld()
    {
        torvane_engine::forgetMidiMappings();
        running.reset();
        midi::MidiControllerList::deleteInstance();
        midi::MidiSetup::deleteInstance();
        midi::MidiInputs::deleteInstance();
        midi::MidiDeviceLayer::setBackend (nullptr);
    }

    /** The process's MIDI set-up (the program's shut-down deletes it). */
    static midi::MidiSetup& setUp() { return midi::MidiSetup::getInstance(); }

    /** The set-up's mapping at the index, as the program's class. */
    static MidiControllerMapping* mappingAt (int index)
    {
        // The cast gives null when the mapping is of another class, so a test should check the
        // result before using it.
        return dynamic_cast<MidiControllerMapping*> (setUp().getControllerMapping (index).get());
    }

    /** A mapping of the set-up for the device, its input used, bound to the controller. */
    static core::Ref<midi::MidiControllerMapping> add (const juce::String& input,
                                                       const core::Ref<control::Controller>& controller)
    {
        // The mapping gets its device, its enabled input and its controller before it is added, so
        // the set-up receives it complete. The caller's reference is to the same object.
        auto mapping = setUp().createControllerMapping();
        mapping->getMidiInputPin().setValue (input);
        mapping->getMidiInputEnablingPin().setValue (true);
        mapping->setController (controller);
        setUp().addControllerMapping (mapping);
        return mapping;
    }

    static std::unique_ptr<windows_test_support::TestProgram> makeProgram (const juce::File& root,
                                                                           bool plugIn)
    {
        // The one flag drives both settings in opposite directions: with plugIn true, the program
        // is built with false and audioPluginSpec is true.
        auto made = std::make_unique<windows_test_support::TestProgram> (root, !plugIn);
        made->features.audioPluginSpec = plugIn;
        return made;
    }

    control::ControlCenter* centre() const { return program->getControlCenter(); }
    settings::SettingsFile& settings() const { return *program->getSettingsFile(); }

    juce::String slot (int index) const
    {
        // Slots have consecutive setting ids, so index 2 reads the first mapping id plus 2. The
        // index is not range-checked.
        return settings()
            .getValueCopy (torvane_engine::TorvaneSettingsProvider::kFirstMidiControllerMappingId + index)
            .toString();
    }
    // Takes the full setting id, not a slot index as slot() does; add
    // kFirstMidiControllerMappingId to reach a slot.
    void store (int id, const settings::ControllerMappingPropertyValue& binding)
    {
        settings().setValue (id, settings::PropertyValue (binding));
    }

    /** The MIDI controller of that model, and the device its document names. */
    core::Ref<control::Controller> midiController (const juce::String& model) const
    {
        auto* list = midi::MidiControllerList::getInstance();
        // The first controller with an equal model wins; with no match the result is null.
        for (int i = 0; i < list->getNumControllers (true); ++i)
            if (list->getController (i)->getDocument()->getInfo().getPropertyValue (
                    control::ControllerInfo::model) == model)
                return list->getController (i);
        return nullptr;
    }

    // The controller must not be null, so check what midiController() returned before passing it
    // here.
    static juce::String deviceOf (const core::Ref<control::Controller>& controller)
    {
        return controller->getDocument()->getInfo().getPropertyValue (control::ControllerInfo::macDevice);
    }

    // Members are destroyed in reverse order, so the backend and the folder outlast the program
    // that uses them.
    midi::FakeMidiBackend backend;
    testing_support::TempDirectory folder;
    std::unique_ptr<windows_test_support::TestProgram> program;
    std::unique_ptr<windows_test_support::RunningProgram> running;
};

} // namespace windows_test_support
