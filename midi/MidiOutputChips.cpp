/*
 * Two chips that react to a changed input pin by writing their output pins. One combines two
 * switches into one; the other relays a name and a switch, and asks the control centre for all
 * states when the relayed output can use them.
 */
#include "midi/MidiOutputChips.h"

#include "control/ControlCenter.h"

namespace midi
{

MidiOutputEnabler::MidiOutputEnabler()
    : outEnabling (new mapping::LogicPin (this)), plugged (new mapping::LogicPin (this)),
      outEnabled (new mapping::LogicPin (this))
{
    addInputPin ("outEnablingPin", outEnabling, "off");
    addInputPin ("pluggedPin", plugged, "off");
    addOutputPin ("outEnabledPin", outEnabled);
}

void MidiOutputEnabler::process (mapping::ChipPin* pin)
{
    // Both inputs are read again whichever one changed, so their order does not matter: enabling
    // on with plugged off gives off, and plugging in later gives on.
    if (pin == outEnabling || pin == plugged)
        outEnabled->setValue (outEnabling->getValue() && plugged->getValue());
}

ControlStateBroadcaster::ControlStateBroadcaster (control::ControlCenter* controlCentre)
    : centre (controlCentre), nameInput (new mapping::StringPin (this)),
      nameOutput (new mapping::StringPin (this)), enablingInput (new mapping::LogicPin (this)),
      enablingOutput (new mapping::LogicPin (this))
{
    addInputPin ("midiOutputDeviceNameInput", nameInput, {});
    addOutputPin ("midiOutputDeviceNameOutput", nameOutput);
    addInputPin ("midiOutputEnablingInputPin", enablingInput, {});
    addOutputPin ("midiOutputEnablingOutputPin", enablingOutput);
}

void ControlStateBroadcaster::process (mapping::ChipPin* pin)
{
    if (pin == nameInput)
    {
        // Relayed before the states are requested, so that they are not sent while the output pin
        // still holds the previous name.
        nameOutput->setValue (nameInput->value());
        if (enablingInput->getValue() && centre != nullptr)
            centre->sendAllStates();
    }
    else if (pin == enablingInput)
    {
        enablingOutput->setValue (enablingInput->getValue());
        if (enablingInput->getValue() && nameInput->value().isNotEmpty() && centre != nullptr)
            centre->sendAllStates();
    }
}

} // namespace midi
