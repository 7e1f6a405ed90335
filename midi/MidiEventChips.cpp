#include "midi/MidiEventChips.h"

#include <algorithm>
#include <cstdint>

namespace midi
{

//==============================================================================
MidiEventDispatch::MidiEventDispatch()
    : incoming (new MidiEventPin (this)), trigger (new mapping::TriggerPin (this)),
      logic (new mapping::LogicPin (this)), normal (new mapping::NormalPin (this)),
      timeStamp (new mapping::DoublePin (this)), useCentered (new mapping::LogicPin (this)),
      centerRange (new mapping::Int2Pin (this)), asNote (new mapping::LogicPin (this))
{
    addInputPin ("incoming", incoming, {});
    addOutputPin ("trigger", trigger);
    addOutputPin ("logic", logic);
    addOutputPin ("normal", normal);
    addOutputPin ("timeStamp", timeStamp);
    addInputPin ("useCenteredCCandPW", useCentered, "off");
    addInputPin ("centerCCandPWvalueRange", centerRange, "64 64");
    addInputPin ("interpretCCasNote", asNote, "off");
}

void MidiEventDispatch::process (mapping::ChipPin*)
{
    const auto& event = incoming->getEvent();
    const auto& message = event.getMessage();

    timeStamp->value = message.getTimeStamp() * 1000.0;
    timeStamp->traverse();

    if (message.isNoteOnOrOff())
    {
        logic->setValue (message.isNoteOn());
        return;
    }

    if (event.isHiRes())
    {
        const uint16_t v = event.getHiResValue();
        if (asNote->getValue())
        {
            logic->setValue (v != 0);
            return;
        }

        float x = static_cast<float> (v) / 16383.0f;
        if (useCentered->getValue())
        {
            if (centerRange->first == 64 && centerRange->second == 64)
            {
                if (v == 8192)
                    x = 0.5f;
            }
            else
            {
                const auto lo = static_cast<uint16_t> (centerRange->first);
                const auto hi = static_cast<uint16_t> (centerRange->second);
                if (lo <= v && v <= hi)
                    x = 0.5f;
            }
        }
        normal->setValue (x);
        return;
    }

    if (message.isController())
    {
        const int v = message.getControllerValue();
        if (asNote->getValue())
        {
            logic->setValue (v != 0);
            return;
        }

        const int lo = std::clamp (centerRange->first, 0, 255);
        const int hi = std::clamp (centerRange->second, 0, 255);
        if (useCentered->getValue() && lo <= v && v <= hi)
            normal->setValue (0.5);
        else
            normal->setValue (static_cast<float> (v) / 127.0f);
        return;
    }

    if (message.isProgramChange())
        trigger->trigger();
}

//==============================================================================
MidiEventFilter::MidiEventFilter()
    : incoming (new MidiEventPin (this)), command (new mapping::EnumPin (this)),
      id (new mapping::IntPin (this)), value (new mapping::IntPin (this)),
      ignoreId (new mapping::LogicPin (this)), ignoreValue (new mapping::LogicPin (this)),
      outgoing (new MidiEventPin (this))
{
    for (const char* item : {"Note", "Note OFF", "Note ON", "CC"})
        command->addItem (item);

    addInputPin ("incoming", incoming, {});
    addInputPin ("Command", command, "Note");
    addInputPin ("Id", id, "0");
    addInputPin ("Value", value, "0");
    addInputPin ("ignore Id", ignoreId, "off");
    addInputPin ("ignore Value", ignoreValue, "off");
    addOutputPin ("outgoing", outgoing);
}

bool MidiEventFilter::passes (const MidiEvent& event) const noexcept
{
    const auto& message = event.getMessage();
    const bool isController = message.isController();
    if (!isController && !message.isNoteOnOrOff())
        return false;

    switch (command->getIndex())
    {
    case note:
        if (isController)
            return false;
        break;
    case noteOff:
        if (!message.isNoteOff (true))
            return false;
        break;
    case noteOn:
        if (!message.isNoteOn())
            return false;
        break;
    case controller:
        if (!isController)
            return false;
        break;
    default:
        break;
    }

    if (!ignoreId->getValue())
    {
        const int number = isController ? event.getControllerNumber() : message.getNoteNumber();
        if (id->value != number)
            return false;
    }

    if (!ignoreValue->getValue())
    {
        int eventValue = message.getVelocity();
        if (isController)
            eventValue = event.isHiRes() ? int (event.getHiResValue()) : message.getControllerValue();
        if (value->value != eventValue)
            return false;
    }

    return true;
}

void MidiEventFilter::process (mapping::ChipPin* pin)
{
    if (pin == incoming && passes (incoming->getEvent()))
        outgoing->send (incoming->getEvent());
}

//==============================================================================
MidiEventValueRetriever::MidiEventValueRetriever()
    : incoming (new MidiEventPin (this)), midiValue (new mapping::UnsignedCharPin (this)),
      hiResMidiValue (new mapping::UnsignedShortPin (this))
{
    addInputPin ("incoming", incoming, {});
    addOutputPin ("midiValue", midiValue);
    addOutputPin ("hiResMidiValue", hiResMidiValue);
}

void MidiEventValueRetriever::process (mapping::ChipPin*)
{
    const auto& event = incoming->getEvent();
    if (event.isHiResCoarse())
        return;

    const auto& message = event.getMessage();
    if (message.isNoteOnOrOff())
    {
        midiValue->value = message.getVelocity();
        midiValue->traverse();
    }
    else if (message.isController() && event.isHiRes())
    {
        hiResMidiValue->value = event.getHiResValue();
        hiResMidiValue->traverse();
    }
    else
    {
        midiValue->value = message.isController() ? static_cast<unsigned char> (message.getControllerValue())
                                                  : static_cast<unsigned char> (0);
        midiValue->traverse();
    }
}

//==============================================================================
namespace
{
    /** The generator's random numbers, shared by the whole process. */
    int nextGeneratedValue()
    {
        static juce::SpinLock lock;
        static juce::Random random (1);
        const juce::SpinLock::ScopedLockType held (lock);
        return random.nextInt (128);
    }
} // namespace

MidiEventGenerator::MidiEventGenerator()
    : input (new mapping::TriggerPin (this)), output (new MidiEventPin (this))
{
    addInputPin ("input", input, {});
    addOutputPin ("output", output);
}

void MidiEventGenerator::process (mapping::ChipPin*)
{
    const auto message = juce::MidiMessage::controllerEvent (1, 1, nextGeneratedValue());
    output->send (MidiEvent (message, MidiEvent::Plain));
}

//==============================================================================
MidiEventSource::MidiEventSource()
    : input (new MidiEventPin (this)), prototype (new MidiEventPin (this)), output (new MidiEventPin (this))
{
    addInputPin ("input", input, {});
    addInputPin ("prototype", prototype, {});
    addOutputPin ("output", output);
}

void MidiEventSource::process (mapping::ChipPin* pin)
{
    if (pin == input)
        output->send (input->getEvent());
}

} // namespace midi
