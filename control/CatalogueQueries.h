#pragma once

#include "control/ControlAddress.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace control
{

class ChannelChoices;
class Controllable;
class EventMapping;
class OldControlRegistry;

/** The questions that editors, mappers, the remote, the skin and the alias registry ask about the
    registered controls: value kinds, names and labels, the controls of an owner or a family, the devices
    on which a control exists. The control centre answers them with its catalogue and, where a question
    goes by a control's description, with its own getControlInfo (the describer). Nothing here changes
    anything; the questions take no lock and follow the catalogue's rules, so any thread may ask. */
class CatalogueQueries
{
public:
    /** Answers from the catalogue and the describer; both must outlive the object. Any thread. */
    CatalogueQueries (const OldControlRegistry& registry, const Controllable& controlDescriber) noexcept
        : catalogue (registry), describer (controlDescriber)
    {
    }

    /** The value kind of the described control, or -1 when unknown. */
    int32_t getControlValueKind (const ControlAddress& address) const;

    /** The described control's name, or "". */
    juce::String getControlShortName (const ControlAddress& address) const;

    /** The described control's label, its name when the label is empty, or "". */
    juce::String getControlLabel (const ControlAddress& address) const;

    /** Whether the control is described and may sound an alert. */
    bool getControlAlertSound (const ControlAddress& address) const;

    /** The group of the catalogue entry of the address, a Default, Current or All device read as device 1;
        "" when there is none. */
    juce::String getControlName (const ControlAddress& address) const;

    /** The addresses of the controls of the group named text, one per control identifier, with the device
        channel set to device: on that device only, or on any device for Current and All. */
    std::vector<ControlAddress> findControlsByName (uint32_t device, const juce::String& text) const;

    /** The distinct non-empty owner names of the catalogue, sorted. */
    juce::StringArray getOwnerNames() const;

    /** The owner of the catalogue entry with exactly this address, or "[nil]". */
    juce::String getOwnerName (const ControlAddress& address) const;

    /** The addresses of an owner's controls: all of them for device 0; otherwise the first of each control
        identifier in the Control space on that device, or on any device above 253. */
    std::vector<ControlAddress> getOwnerAddresses (const juce::String& ownerName, uint32_t device) const;

    /** The device channels of the family, ascending, for the first owner (in name order) that has any;
        with Current and All added when there are two or more. */
    std::vector<uint32_t> getFamilyDevices (uint32_t family) const;

    /** The device channels of an owner's Control-space entries, ascending, with Current and All added
        when there are two or more. */
    std::vector<uint32_t> getOwnerDevices (const juce::String& ownerName) const;

    /** The first owner name, in name order, whose first entry is a Control-space entry of the family;
        "" when there is none. */
    juce::String getFamilyOwnerName (uint32_t family) const;

    /** Fills the choices with the devices of the family of the mapping's one command, as owner and
        position ("Column 0", "Column 1", ...), and selects the command's device. Leaves the choices alone
        when the mapping has not exactly one command, targets a modifier, or its control is unknown or not
        in the Control space. */
    void fillChannelChoices (const EventMapping& mapping, ChannelChoices& choices) const;

private:
    const OldControlRegistry& catalogue;
    const Controllable& describer;

    std::vector<uint32_t> collectDevices (const juce::String& ownerName, bool anyFamily,
                                          uint32_t family) const;
};

} // namespace control
