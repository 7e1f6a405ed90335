/*
 * Builds a two-level map from family and device numbers to display texts and answers lookups from
 * it. One mutex covers the map: a rebuild holds it for the whole pass, and a lookup returns its
 * own string.
 */
#include "control/ChannelDescriptions.h"

#include "control/OldControlRegistry.h"

namespace control
{

namespace
{
    juce::String describeDeviceChannel (const juce::String& owner, uint32_t device)
    {
        switch (device)
        {
        case 0:
            return "Default " + owner;
        case 254:
            return "Current " + owner;
        case 255:
            return "All " + owner;
        default:
            return owner + " " + juce::String (device);
        }
    }
} // namespace

void ChannelDescriptions::rebuild (const OldControlRegistry& catalogue)
{
    const int count = catalogue.getNumEntries();
    std::lock_guard<std::mutex> lock (mutex);

    for (int i = 0; i < count; ++i)
    {
        const auto& info = catalogue.getEntry (i).info;

        if (info.address.getSpace() == ControlAddress::Spaces::application)
            continue;

        const auto family = static_cast<uint8_t> (info.address.getFamily());
        const auto device = static_cast<uint8_t> (info.address.getDevice());
        auto& ofFamily = descriptions[family];

        // A new family gets its 254 and 255 texts from its first entry's owner, so they exist even
        // if no entry has those devices. Later entries and rebuilds do not seed them again.
        if (ofFamily.empty())
        {
            ofFamily[254] = "Current " + info.owner;
            ofFamily[255] = "All " + info.owner;
        }

        // Where several entries share a family and device, the last one wins.
        ofFamily[device] = describeDeviceChannel (info.owner, device);
    }
}

juce::String ChannelDescriptions::get (uint32_t family, uint32_t device) const
{
    // Tested before the casts below, which would turn 256 into 0 and find the wrong text.
    if (family > 255 || device > 255)
        return {};

    std::lock_guard<std::mutex> lock (mutex);
    const auto ofFamily = descriptions.find (static_cast<uint8_t> (family));

    if (ofFamily == descriptions.end())
        return {};

    const auto found = ofFamily->second.find (static_cast<uint8_t> (device));
    return found != ofFamily->second.end() ? found->second : juce::String();
}

} // namespace control
