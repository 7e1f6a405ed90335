#pragma once

#include "mapping/circuit/Chip.h"
#include "mapping/circuit/TriggerPin.h"
#include "mapping/controllers/ControllerListBase.h"

#include "control/ControllerMapping.h"
#include "foundation/core/Ref.h"
#include "settings/BoolPropertyEditor.h"
#include "settings/KeyboardSettings.h"
#include "settings/MidiSettings.h"
#include "settings/SettingsLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace settings
{
class SettingsManager;
} // namespace settings

namespace torvane_engine
{

/** The Keyboard page: the controller mapping editor on the keyboard controller list, editing the control
    centre's first keyboard mapping, over the whole page. Until the mapping editor is installed
    (setEditorFactory) the page offers the list's controllers in a chooser that binds the one picked.
    Message thread. */
class KeyboardSettingsComponent : public juce::Component
{
public:
    /** Makes the editor of the mapping over the list. */
    using EditorFactory = std::function<std::unique_ptr<juce::Component> (
        control::ControllerListBase& list, const core::Ref<control::ControllerMapping>& mapping)>;

    /** Installs the factory of the pages made from now on (empty: the chooser). */
    static void setEditorFactory (EditorFactory factory);

    KeyboardSettingsComponent();
    ~KeyboardSettingsComponent() override;

    /** The editor (or the chooser). */
    juce::Component* getEditor() const noexcept { return editor.get(); }

    /** The mapping edited, or null when the control centre has no keyboard mapping. */
    const core::Ref<control::ControllerMapping>& getMapping() const noexcept { return mapping; }

    /** The editor fills the page. */
    void resized() override;

private:
    class Chooser;

    core::Ref<control::ControllerMapping> mapping;
    std::unique_ptr<juce::Component> editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardSettingsComponent)
};

/** The Midi page: "Enable Velocity" with its box on "MIDI Velocity Enabled" above the MIDI set-up's
    component. Paints no background of its own. Message thread. */
class MidiSettingsContainer : public juce::Component
{
public:
    /** The label and the box bound to the manager's "MIDI Velocity Enabled". */
    explicit MidiSettingsContainer (settings::SettingsManager& manager);
    ~MidiSettingsContainer() override;

    /** The set-up's component (owned; null: none), laid out below the box. */
    void setSetupComponent (std::unique_ptr<juce::Component> component);

    juce::Label& getLabel() noexcept { return label; }
    juce::Component* getBox() const noexcept { return box.get(); }
    juce::Component* getSetupComponent() const noexcept { return setupComponent.get(); }

    /** Label (10, 10, (w - 20) / 2, 40), box (w - 40, 15, 30, 30), set-up (0, 60, w, max (0, h - 60)). */
    void resized() override;

private:
    settings::SettingsLabel label{"Enable Velocity", "Enable Velocity"};
    settings::BoolPropertyEditor boxEditor{"", false, false};
    std::unique_ptr<juce::Component> box;
    std::unique_ptr<juce::Component> setupComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiSettingsContainer)
};

/** The engine's "Keyboard" group: the Keyboard page. Its load, store and clear do nothing (the binding is
    restored by the controller set-up); its end forgets the keyboard binding and deletes the keyboard
    controller list. Message thread. */
class KeyboardSettings : public settings::KeyboardSettings
{
public:
    KeyboardSettings() = default;
    ~KeyboardSettings() override;

    std::unique_ptr<juce::Component> createComponent() override;
};

/** The engine's "Midi" group: the Midi page, and a chip whose trigger "changePin", connected to the MIDI
    set-up's "changeTrigger", saves the MIDI bindings. Message thread. */
class MidiSettings : public settings::MidiSettings, public mapping::Chip
{
public:
    /** The help line of the Midi page and where its link leads. */
    static constexpr const char* kHelpText =
        "Not every controller is known to Selkirt Pro yet: see which ones are, and how to map yours.";
    static constexpr const char* kHelpLink = "https://www.halvorn.com/selkirt/controllers";

    /** Makes the set-up's part of the page, with a help line and its link. */
    using SetupComponentFactory =
        std::function<std::unique_ptr<juce::Component> (const juce::String& helpText, const juce::URL& link)>;

    /** Installs the factory of the pages made from now on (empty: the page has the velocity box only). */
    static void setSetupComponentFactory (SetupComponentFactory factory);

    /** Connects "changePin" to the MIDI set-up's "changeTrigger" when the set-up exists. */
    explicit MidiSettings (settings::SettingsManager& manager);

    /** Connects "changePin" to the MIDI set-up's "changeTrigger" when it is not yet (a set-up made after
        the group, by the controller set-up, or one that replaced it). */
    void connectToSetup();

    /** Disconnects from the set-up when it still exists. */
    ~MidiSettings() override;

    std::unique_ptr<juce::Component> createComponent() override;

    /** "changePin": saves the MIDI bindings. */
    void process (mapping::ChipPin* pin) override;

    /** The input trigger. */
    mapping::TriggerPin& getChangePin() noexcept { return *changePin; }

private:
    settings::SettingsManager& manager;
    mapping::TriggerPin* const changePin; // the chip's
    mapping::ChipPin* connectedTrigger = nullptr;
};

} // namespace torvane_engine
