#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <mutex>

namespace control
{

class OldControlRegistry;

/** The texts that name the device channels of each family in channel choosers: "Column 2" for device 2 of
    the family whose controls belong to "Column", "Default Column", "Current Column" and "All Column" for
    the channels 0, 254 and 255. Rebuilt from the catalogue whenever the control centre gets its root
    controllable; descriptions are added or replaced, never removed. Changed on the message thread; read
    on any thread (a short lock, never held by the audio thread). */
class ChannelDescriptions
{
public:
    /** Adds or replaces the descriptions of the catalogue's entries, in catalogue order, leaving out the
        Application space. Message thread. */
    void rebuild (const OldControlRegistry& catalogue);

    /** The description of the device channel in the family, or "". Any thread but the audio thread. */
    juce::String get (uint32_t family, uint32_t device) const;

private:
    mutable std::mutex mutex;
    std::map<uint8_t, std::map<uint8_t, juce::String>> descriptions;
};

} // namespace control
