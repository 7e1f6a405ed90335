#pragma once

#include "midi/KezModuleListener.h"
#include "midi/MidiEventModifierDecorator.h"
#include "midi/MidiEventPin.h"
#include "mididevices/MidiEvent.h"
#include "mididevices/MidiIn.h"
#include "mididevices/MidiInCallback.h"

#include "control/EventQueue.h"
#include "control/Modifiable.h"
#include "foundation/core/Ref.h"
#include "mapping/circuit/Chip.h"
#include "mapping/circuit/LogicPin.h"
#include "mapping/circuit/StringPin.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace midi
{

/** The input stage of one MIDI controller: listens to the MIDI input named on "midiInput" (or to the
    tablet link when the name is "KEZ", exactly), and while "enablingInput" is on sends every event at once,
    on the delivering thread, stamped with the modifier conditions that hold, on its "output" pin. It opens
    and closes its device as "enablingInput" changes, passes "hiResPin" on as the device's 14-bit pairing
    and reports on "plugState" whether its device is present.

    Threads: handleMidiEvent runs on the MIDI driver thread under the routing's delivery lock,
    moduleMidiReceived on the tablet link's thread under the module's listener lock and then the delivery
    lock; everything downstream of processEvent runs on that thread. The pins are set on the message
    thread; modifierChanged runs on the thread that changes a modifier. Held through core::Ref; it must go
    before the MIDI inputs' registry does. */
class MidiEventQueue : public control::EventQueue<MidiEvent>,
                       public MidiInCallback,
                       public mapping::Chip,
                       public control::Modifiable,
                       public kez::ModuleListener
{
public:
    /** The reserved input name of the tablet link. */
    static constexpr const char* tabletLinkName = "KEZ";

    /** The pins ("midiInput", "enablingInput" on, "hiResPin" off; "plugState", "output") and an enabled
        decorator with no modifier on. Message thread. */
    MidiEventQueue();

    /** Leaves the device's callbacks and the tablet link's listeners. Message thread. */
    ~MidiEventQueue() override;

    /** Copies the event, stamps the copy with the modifier conditions and sends it on "output", which runs
        the connected mappings inside this call. Does not look at "enablingInput". The delivering thread. */
    void processEvent (const MidiEvent& event) override;

    /** Processes the device's event while "enablingInput" is on. The MIDI driver thread. */
    void handleMidiEvent (MidiInputDevice* source, const MidiEvent& event) override;

    /** Follows a changed input pin: the device to listen to, opening and closing it. Message thread. */
    void process (mapping::ChipPin* pin) override;

    /** A Logic modifier sets the decorator's logic condition of that index, a Modifier value its state
        condition; other kinds change nothing. The thread that changes the modifier. */
    void modifierChanged (const control::Modifiers* modifiers, control::Channel<control::Mod> channel,
                          const control::ControlValue& value) override;

    /** Processes the tablet's message as a Plain event while "enablingInput" is on, under the routing's
        delivery lock. The tablet link's thread. */
    void moduleMidiReceived (const juce::MidiMessage& message) override;

    /** Nothing to do. Message thread. */
    void connected() override {}
    void disconnected() override {}

    /** The pins. Message thread. */
    MidiEventPin& getOutputPin() const noexcept { return *output; }
    mapping::StringPin& getMidiInputPin() const noexcept { return *midiInput; }
    mapping::LogicPin& getEnablingInputPin() const noexcept { return *enablingInput; }
    mapping::LogicPin& getHiResPin() const noexcept { return *hiRes; }
    mapping::LogicPin& getPlugStatePin() const noexcept { return *plugState; }

    /** The decorator that stamps the events. Message thread. */
    MidiEventModifierDecorator& getModifierDecorator() noexcept { return decorator; }

    /** Whether the named device is present (always for the tablet link). Message thread. */
    bool isPlugged() const noexcept { return plugState->getValue(); }

    /** Sets "plugState" to whether the input is the tablet link and propagates it. Message thread. */
    void resetPlugState();

    /** The MIDI input of the registered device while it is present and enabled; null otherwise and for the
        tablet link. Message thread. */
    core::Ref<MidiIn> getActiveInput() const;

private:
    mapping::StringPin* const midiInput;
    mapping::LogicPin* const enablingInput;
    mapping::LogicPin* const hiRes;
    mapping::LogicPin* const plugState;
    MidiEventPin* const output;
    MidiEventModifierDecorator decorator;
    juce::String registeredInput;
    bool tabletLinkInput = false;
    bool tabletLinkListening = false;
    // "enablingInput" as the delivering threads read it.
    std::atomic<bool> inputEnabled{true};

    void selectInput (const juce::String& name);
    void followTabletLink();
    void applyEnabling();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiEventQueue)
};

} // namespace midi
