/*
 * Answers read-only questions about registered controls from two sources: the describer for kind,
 * name, label and alert sound, the catalogue for groups, owners and devices. The list queries copy
 * the matching entries out of the catalogue, then filter them by space, family or device and drop
 * duplicates with sets. The family queries build on the sorted owner names, so name order decides
 * which owner answers. No state is kept between calls, so every call searches again.
 */
#include "control/CatalogueQueries.h"

#include "control/Channel.h"
#include "control/ChannelChoices.h"
#include "control/Controllable.h"
#include "control/EventMapping.h"
#include "control/OldControlRegistry.h"

#include <set>

namespace control
{

namespace
{
    using QueriesDevice = Channel<Dev>;

    bool queriesIsControlSpace (const ControlAddress& address) noexcept
    {
        return address.getSpace() == ControlAddress::Spaces::control;
    }

    // Adds the two special device values to a list with a real choice in it: {1, 2} becomes 1, 2,
    // 254, 255, while {3} stays 3 and an empty set stays empty.
    std::vector<uint32_t> queriesWithCurrentAndAll (const std::set<uint32_t>& devices)
    {
        std::vector<uint32_t> result (devices.begin(), devices.end());

        if (result.size() >= 2)
        {
            // Current and All sort after every real device, so the list stays ascending.
            if (devices.count (QueriesDevice::Current) == 0)
                result.push_back (QueriesDevice::Current);
            if (devices.count (QueriesDevice::All) == 0)
                result.push_back (QueriesDevice::All);
        }

        return result;
    }
} // namespace

int32_t CatalogueQueries::getControlValueKind (const ControlAddress& address) const
{
    ControlInfo info;
    return describer.getControlInfo (address, info) ? info.kind : -1;
}

juce::String CatalogueQueries::getControlShortName (const ControlAddress& address) const
{
    ControlInfo info;
    return describer.getControlInfo (address, info) ? info.name : juce::String();
}

juce::String CatalogueQueries::getControlLabel (const ControlAddress& address) const
{
    ControlInfo info;

    if (!describer.getControlInfo (address, info))
        return {};

    return info.label.isNotEmpty() ? info.label : info.name;
}

bool CatalogueQueries::getControlAlertSound (const ControlAddress& address) const
{
    ControlInfo info;
    return describer.getControlInfo (address, info) && info.alertSound;
}

juce::String CatalogueQueries::getControlName (const ControlAddress& address) const
{
    auto key = address;

    // Works on a copy of the address. Only a Control-space key is rewritten: devices 0, 254 and
    // 255 become 1, device 3 stays 3. Other spaces are looked up as they stand.
    if (queriesIsControlSpace (key))
    {
        const auto device = key.getDevice();

        if (device == QueriesDevice::Default || device == QueriesDevice::Current ||
            device == QueriesDevice::All)
            key.setDevice (QueriesDevice::First);
    }

    const auto* entry = catalogue.findByAddress (key);
    // The text is the entry's group, the same field findControlsByName searches by, and not the
    // name that getControlShortName returns.
    return entry != nullptr ? entry->info.group : juce::String();
}

std::vector<ControlAddress> CatalogueQueries::findControlsByName (uint32_t device,
                                                                  const juce::String& text) const
{
    std::vector<ControlEntry> entries;
    std::vector<ControlAddress> result;

    if (catalogue.findByGroup (text, entries) == 0)
        return result;

    std::set<uint32_t> seenIds;

    for (const auto& entry : entries)
    {
        auto address = entry.info.address;

        if (seenIds.count (address.getControlId()) != 0)
            continue;

        // This test has to come before the identifier is marked as seen. For device 2, with
        // control 7 listed on device 1 and then on device 2, the first entry is skipped unmarked
        // and the second is still found.
        if (device < QueriesDevice::Current && address.getDevice() != device)
            continue;

        seenIds.insert (address.getControlId());
        // For 254 or 255 the result carries that special value instead of the device the entry was
        // found on; getOwnerAddresses keeps the entry's own device.
        address.setDevice (device);
        result.push_back (address);
    }

    return result;
}

juce::StringArray CatalogueQueries::getOwnerNames() const
{
    std::set<juce::String> owners;
    // The count is read once, so entries added while the loop runs are left out.
    const int count = catalogue.getNumEntries();

    for (int i = 0; i < count; ++i)
    {
        const auto& owner = catalogue.getEntry (i).info.owner;

        if (owner.isNotEmpty())
            owners.insert (owner);
    }

    juce::StringArray result;

    for (const auto& owner : owners)
        result.add (owner);

    return result;
}

juce::String CatalogueQueries::getOwnerName (const ControlAddress& address) const
{
    const auto* entry = catalogue.findByAddress (address);
    // "[nil]" means no entry; an entry without an owner gives its empty owner text instead.
    return entry != nullptr ? entry->info.owner : juce::String ("[nil]");
}

std::vector<ControlAddress> CatalogueQueries::getOwnerAddresses (const juce::String& ownerName,
                                                                 uint32_t device) const
{
    std::vector<ControlEntry> entries;
    std::vector<ControlAddress> result;

    if (catalogue.findByOwner (ownerName, entries) == 0)
        return result;

    std::set<uint32_t> seenIds;

    for (const auto& entry : entries)
    {
        const auto& address = entry.info.address;

        // Device 0 turns off all filtering: entries of other spaces and repeated control
        // identifiers are returned too.
        if (device == QueriesDevice::Default)
        {
            result.push_back (address);
            continue;
        }

        if (!queriesIsControlSpace (address) ||
            (device < QueriesDevice::Current && address.getDevice() != device))
            continue;

        // The insertion reports whether the identifier is new, so the first entry that passed the
        // device test wins.
        if (seenIds.insert (address.getControlId()).second)
            result.push_back (address);
    }

    return result;
}

// Shared by getFamilyDevices and getOwnerDevices. When anyFamily is true the family is ignored,
// which is why getOwnerDevices can pass 0. The set merges the many controls of one device into a
// single number.
std::vector<uint32_t> CatalogueQueries::collectDevices (const juce::String& ownerName, bool anyFamily,
                                                        uint32_t family) const
{
    // One look-up of the owner's entries: asking for them one by one searches the index again each time.
    std::set<uint32_t> devices;
    std::vector<ControlEntry> entries;
    catalogue.findByOwner (ownerName, entries);

    for (const auto& entry : entries)
        if (queriesIsControlSpace (entry.info.address) &&
            (anyFamily || entry.info.address.getFamily() == family))
            devices.insert (entry.info.address.getDevice());

    return queriesWithCurrentAndAll (devices);
}

std::vector<uint32_t> CatalogueQueries::getFamilyDevices (uint32_t family) const
{
    for (const auto& owner : getOwnerNames())
    {
        auto devices = collectDevices (owner, false, family);

        // The search stops at the first owner with a match; devices of the same family under later
        // owners are not merged in.
        if (!devices.empty())
            return devices;
    }

    return {};
}

std::vector<uint32_t> CatalogueQueries::getOwnerDevices (const juce::String& ownerName) const
{
    return collectDevices (ownerName, true, 0);
}

juce::String CatalogueQueries::getFamilyOwnerName (uint32_t family) const
{
    for (const auto& owner : getOwnerNames())
    {
        ControlEntry first;

        // Looks at the owner's first entry alone, so an owner whose family entries come later is
        // passed over here, although getFamilyDevices would count it.
        if (catalogue.getByOwner (owner, first) && queriesIsControlSpace (first.info.address) &&
            first.info.address.getFamily() == family)
            return owner;
    }

    return {};
}

void CatalogueQueries::fillChannelChoices (const EventMapping& mapping, ChannelChoices& choices) const
{
    if (mapping.getCommandCount() != 1 || mapping.targetsModifier())
        return;

    const auto address = mapping.getFirstCommand().getAddress();
    ControlInfo info;

    if (!describer.getControlInfo (address, info) || !queriesIsControlSpace (info.address))
        return;

    const auto devices = getFamilyDevices (address.getFamily());
    // Position 0 stays selected when the command's device is not in the list, for example device
    // 254 in a family that exists on device 1 only.
    int32_t selected = 0;

    for (size_t i = 0; i < devices.size(); ++i)
    {
        // The stored value is the device channel but the label shows the position: devices 1, 2,
        // 254, 255 of owner "Column" are labelled "Column 0" to "Column 3". The selection is a
        // position as well, so device 2 selects 1.
        choices.add (static_cast<int32_t> (devices[i]),
                     info.owner + " " + juce::String (static_cast<int> (i)));

        if (devices[i] == address.getDevice())
            selected = static_cast<int32_t> (i);
    }

    choices.setSelected (selected);
}

} // namespace control
