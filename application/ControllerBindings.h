#pragma once

#include "mapping/keyboard/KeyboardControllerMapping.h"
#include "midi/MidiControllerMapping.h"

#include "control/ControllerMapping.h"
#include "foundation/core/Ref.h"

#include <juce_gui_basics/juce_gui_basics.h>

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

/** One MIDI controller mapping of the engine: the MIDI set-up's mapping whose every newly bound controller
    saves the eight MIDI slots. The controller set-up installs it as the set-up's factory. Message
    thread. */
class MidiControllerMapping : public midi::MidiControllerMapping
{
public:
    using midi::MidiControllerMapping::MidiControllerMapping;

    /** The set-up's factory: a mapping of this class. */
    static midi::MidiControllerMapping* create (control::ControlCenter* centre,
                                                control::AliasTranslator* translator);

    /** Binds as the MIDI mapping does, then saves the MIDI slots. */
    void controllerBound() override;
};

/** Hands controller learning's Add and Duplicate to the controller toolbar's, over the MIDI controller list
    of the moment. Message thread, at start-up, after the presets are registered. */
void installControllerLearningHooks();

/** Binds the stored keyboard controller ("keyboardControllerMapping") to the engine's keyboard mapping,
    made on first use with the centre and the registry, then registers the mapping with the control centre.
    Nothing stored: the first built-in keyboard controller, the second (AZERTY) when the system language is
    "fr" and there are two. An id no controller has binds none. Writes nothing. Message thread, at
    start-up, after the keyboard controller list exists. */
void restoreKeyboardMapping (torvane_program::AliasRegistry& aliases);

/** Restores the eight MIDI slots ("midiControllerMapping0" to 7, "vst_" ones in the plug-in) into the MIDI
    set-up of the process, when it exists (installing its mapping factory on the first restore): one mapping
   per input device, bound to the stored controller or else the controller that describes the device; a slot
   without an input device is not restored. A second restore replaces the devices' mappings. Saves nothing
   while it runs. Message thread, after the MIDI set-up exists. */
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
