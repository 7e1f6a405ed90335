#pragma once

#include "mapping/keyboard/KeyboardControllerMapping.h"

#include "control/ControllerMapping.h"
#include "foundation/core/Ref.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace mapping
{
class ChipPin;
} // namespace mapping

namespace settings
{
class ControllerMappingPropertyValue;
} // namespace settings

namespace torvane_program
{
class AliasRegistry;
} // namespace torvane_program

namespace torvane_engine
{

/** The computer keyboard's mapping of the engine: once the control centre holds a keyboard mapping, every
    newly bound controller is kept in "keyboardControllerMapping" (its id, nothing else). Message thread. */
class KeyboardControllerMapping : public control::KeyboardControllerMapping
{
public:
    using control::KeyboardControllerMapping::KeyboardControllerMapping;

    /** Writes the bound controller's id (0 for none) into "keyboardControllerMapping". */
    void controllerBound() override;
};

/** One MIDI controller mapping of the engine: the MIDI input and output device it is bound to and whether
    each is used, over the MIDI event mapping set (the feedback side is the MIDI set-up's to add); every
    newly bound controller saves the eight MIDI slots. Message thread. */
class MidiControllerMapping : public control::ControllerMapping
{
public:
    /** An empty mapping performing on the centre, its aliases resolved by the translator (not owned). */
    MidiControllerMapping (control::ControlCenter* centre, control::AliasTranslator* translator);

    /** Learning belongs to the MIDI set-up's mapping; nothing here. */
    void learnMapping (const control::ControlAddress& control, int position,
                       juce::Component* lookAndFeelSource) override;

    /** Kinds::midi. */
    int32_t getKind() const override { return Kinds::midi; }

    /** Saves the MIDI slots. */
    void controllerBound() override;

    /** The MIDI input device's name and whether it is used. */
    void setMidiInputDeviceName (const juce::String& name) { inputName = name; }
    const juce::String& getMidiInputDeviceName() const noexcept { return inputName; }
    void setInputUsed (bool used) noexcept { inputUsed = used; }
    bool isInputUsed() const noexcept { return inputUsed; }

    /** The MIDI output device's name and whether it is used. */
    void setMidiOutputDeviceName (const juce::String& name) { outputName = name; }
    const juce::String& getMidiOutputDeviceName() const noexcept { return outputName; }
    void setOutputUsed (bool used) noexcept { outputUsed = used; }
    bool isOutputUsed() const noexcept { return outputUsed; }

private:
    juce::String inputName, outputName;
    bool inputUsed = false, outputUsed = false;
};

/** The MIDI set-up as the kept bindings and the Midi page reach it: one controller mapping per MIDI input
    device, made by the factory it is given, and an output pin "changeTrigger" that fires whenever its
    mappings change. The MIDI layer installs its set-up here; without one the MIDI bindings are neither
    restored nor saved and the Midi page shows no set-up. Message thread. */
class MidiSetupBindings
{
public:
    using MappingFactory = std::function<core::Ref<MidiControllerMapping>()>;

    virtual ~MidiSetupBindings() = default;

    /** The installed set-up, or null. */
    static MidiSetupBindings* getInstance() noexcept;

    /** Installs the set-up (not owned; null removes it). */
    static void setInstance (MidiSetupBindings* setUp) noexcept;

    /** The set-up's new mappings come from the factory from now on. */
    virtual void setMappingFactory (MappingFactory factory) = 0;

    /** The alias translator and the control centre the mappings and the feedback use. */
    virtual void setAliasTranslator (control::AliasTranslator* translator) = 0;
    virtual void setControlCenter (control::ControlCenter* centre) = 0;

    /** A new mapping from the factory, not yet added. */
    virtual core::Ref<MidiControllerMapping> newControllerMapping() = 0;

    /** Adds the mapping under its input device; a device that has a mapping keeps it. */
    virtual void addControllerMapping (const core::Ref<MidiControllerMapping>& mapping) = 0;

    /** Removes the mapping of the input device, if any. */
    virtual void removeControllerMappingForDevice (const juce::String& inputName) = 0;

    /** The mappings, in the set-up's order. */
    virtual int getNumControllerMappings() const = 0;
    virtual core::Ref<MidiControllerMapping> getControllerMapping (int index) const = 0;

    /** The output pin "changeTrigger", or null. */
    virtual mapping::ChipPin* getChangeTrigger() = 0;

    /** The set-up's page component with a help line and its link. */
    virtual std::unique_ptr<juce::Component> createComponent (const juce::String& helpText,
                                                              const juce::URL& helpLink) = 0;
};

/** Binds the stored keyboard controller ("keyboardControllerMapping") to the engine's keyboard mapping,
    made on first use with the centre and the registry, then registers the mapping with the control centre.
    Nothing stored: the first built-in keyboard controller, the second (AZERTY) when the system language is
    "fr" and there are two. An id no controller has binds none. Writes nothing. Message thread, at
    start-up, after the keyboard controller list exists. */
void restoreKeyboardMapping (torvane_program::AliasRegistry& aliases);

/** Restores the eight MIDI slots ("midiControllerMapping0" to 7, "vst_" ones in the plug-in) into the MIDI
    set-up: one mapping per input device, bound to the stored controller or else the controller that
    describes the device; a slot without an input device is not restored. A second restore replaces the
    devices' mappings. Saves nothing while it runs. Message thread, after the MIDI set-up exists. */
void restoreMidiMappings();

/** Writes the MIDI set-up's mappings into the slots below their count (a mapping without a controller with
    id 0) and empties the others; nothing before the first restore. Message thread. */
void saveMidiMappings();

/** The engine's keyboard mapping, null before the restore made it. Message thread. */
KeyboardControllerMapping* getKeyboardMapping();

/** Whether the keyboard or the MIDI bindings were restored. Message thread. */
bool isKeyboardRestored() noexcept;
bool isMidiRestored() noexcept;

/** Forgets the keyboard binding's state (the flag and the mapping, which the control centre keeps), as the
    Keyboard group's end does. Message thread. */
void forgetKeyboardMapping() noexcept;

/** Forgets the MIDI binding's restored state, so that a new set-up is restored afresh. Message thread. */
void forgetMidiMappings() noexcept;

} // namespace torvane_engine
