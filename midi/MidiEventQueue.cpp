/*
 * Feeds one controller's mappings from either a registered MIDI device or the tablet link. Events
 * of both sources meet in processEvent, which copies, stamps and sends them on the delivering
 * thread. Settings come the other way: process reads the changed pin, and then selectInput,
 * followTabletLink or applyEnabling attaches, opens or closes the source.
 */
#include "midi/MidiEventQueue.h"
#include "midi/KezModule.h"
#include "mididevices/MidiInputs.h"

#include "control/ControlValue.h"

namespace midi
{

MidiEventQueue::MidiEventQueue()
    : midiInput (new mapping::StringPin (this)), enablingInput (new mapping::LogicPin (this)),
      hiRes (new mapping::LogicPin (this)), plugState (new mapping::LogicPin (this)),
      output (new MidiEventPin (this))
{
    addInputPin ("midiInput", midiInput, midiInput->getDefaultValueText());
    addInputPin ("enablingInput", enablingInput, "on");
    addInputPin ("hiResPin", hiRes, "off");
    addOutputPin ("plugState", plugState);
    addOutputPin ("output", output);
}

MidiEventQueue::~MidiEventQueue()
{
    // The name is empty while the tablet link is chosen, as no device callback is registered then.
    if (registeredInput.isNotEmpty())
        MidiInputs::getInstance().removeCallback (registeredInput, this);

    if (tabletLinkListening)
        if (auto* module = kez::Module::getInstance())
            module->removeListener (this);
}

void MidiEventQueue::processEvent (const MidiEvent& event)
{
    // Stamping changes the event, and the delivered one is const, so a copy is needed. It must be
    // stamped before send, which runs the mappings at once.
    MidiEvent copy (event);
    decorator.decorate (copy);
    output->send (copy);
}

void MidiEventQueue::handleMidiEvent (MidiInputDevice*, const MidiEvent& event)
{
    // Reads the atomic rather than the pin, which the message thread may be changing meanwhile.
    if (inputEnabled.load())
        processEvent (event);
}

void MidiEventQueue::moduleMidiReceived (const juce::MidiMessage& message)
{
    if (!inputEnabled.load())
        return;

    // Device events are delivered under this lock too: one lock guards every walk of the mappings.
    const juce::ScopedLock delivering (MidiInputs::getInstance().getRouting().getDeliveryLock());
    processEvent (MidiEvent (message, MidiEvent::Plain));
}

void MidiEventQueue::process (mapping::ChipPin* pin)
{
    if (pin == midiInput)
    {
        selectInput (midiInput->value());
        return;
    }

    if (pin != enablingInput && pin != hiRes)
        return;

    // Stored before the source is switched, so that on disabling, the delivering threads already
    // drop events while the device is being closed.
    inputEnabled.store (enablingInput->getValue());

    if (tabletLinkInput)
        followTabletLink();
    else
        applyEnabling();
}

void MidiEventQueue::selectInput (const juce::String& name)
{
    auto& registry = MidiInputs::getInstance();

    // A change of the device list sends every mapping its input's name again: an input still present under
    // that name stays open, so that none of its events (a note-off while another device is plugged in) is
    // lost to a close and reopen.
    if (!tabletLinkInput && name.isNotEmpty() && name == registeredInput && isPlugged() &&
        registry.getInputNames().contains (name))
        return;

    // The callback has to leave under the old name, before that name is overwritten below.
    if (registeredInput.isNotEmpty())
        registry.removeCallback (registeredInput, this);

    registeredInput = name;

    if (name == tabletLinkName)
    {
        plugState->setValue (true);
        // Emptied so that getActiveInput answers null and neither the destructor nor the next
        // selection removes a device callback for the reserved name.
        registeredInput = {};
        tabletLinkInput = true;
        followTabletLink();
        return;
    }

    if (tabletLinkListening && kez::Module::exists())
        if (auto* module = kez::Module::getInstance())
            module->removeListener (this);

    tabletLinkListening = false;
    tabletLinkInput = false;

    // For an absent device the name is kept but nothing is opened. With "plugState" off, the
    // shortcut above does not apply, so sending the same name again makes a new attempt.
    const auto present = registry.addCallback (registeredInput, this);
    plugState->setValue (present);

    if (present)
        applyEnabling();
}

void MidiEventQueue::followTabletLink()
{
    const auto enabled = enablingInput->getValue();

    // Acts on a change only. When "hiResPin" changes while the link is listening, both sides are
    // true and the listener is not added twice.
    if (enabled != tabletLinkListening)
        if (auto* module = kez::Module::getInstance())
        {
            if (enabled)
                module->addListener (this);
            else
                module->removeListener (this);
        }

    tabletLinkListening = enabled;
}

void MidiEventQueue::applyEnabling()
{
    auto& registry = MidiInputs::getInstance();

    // A changed "hiResPin" comes through here too: while the input is on, enableInput is called
    // again with the new pairing.
    if (enablingInput->getValue())
        registry.enableInput (registeredInput, hiRes->getValue());
    else
        registry.disableInput (registeredInput);
}

void MidiEventQueue::modifierChanged (const control::Modifiers*, control::Channel<control::Mod> channel,
                                      const control::ControlValue& value)
{
    const auto index = static_cast<int> (channel.get());

    if (value.isLogic())
        decorator.setLogicModifier (index, value.getLogic());
    else if (value.isModifier())
        decorator.setStateModifier (index, value.getModifier());
}

void MidiEventQueue::resetPlugState()
{
    // A device counts as absent from here on, so the next selectInput with its name registers it
    // anew instead of returning early.
    plugState->setValue (tabletLinkInput);
}

core::Ref<MidiIn> MidiEventQueue::getActiveInput() const
{
    if (registeredInput.isEmpty() || !plugState->getValue() || !enablingInput->getValue())
        return {};

    return MidiInputs::getInstance().getInput (registeredInput);
}

} // namespace midi
