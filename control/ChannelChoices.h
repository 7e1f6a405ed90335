#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace control
{

/** The device channels a channel chooser offers, each with its display text, and which of them is chosen.
    A plain record; one thread at a time. */
class ChannelChoices
{
public:
    /** One choice: the device channel and the text shown for it. */
    struct Entry
    {
        int32_t channel = 0;
        juce::String text;
    };

    /** Appends a choice; the first choice of an empty list becomes the selected one. */
    void add (int32_t channel, const juce::String& text);

    /** Makes the entry at the index the chosen one. */
    void setSelected (int32_t index) noexcept { selected = index; }

    /** The index of the chosen entry. */
    int32_t getSelected() const noexcept { return selected; }

    /** The number of entries. */
    int32_t size() const noexcept { return static_cast<int32_t> (entries.size()); }

    /** The entry at the index, from 0 to size() - 1. */
    const Entry& getEntry (int32_t index) const { return entries.at (static_cast<size_t> (index)); }

    /** The channel of the chosen entry; 0 when the selected index names no entry. */
    int32_t getSelectedChannel() const noexcept;

    /** The text of the chosen entry; empty when the selected index names no entry. */
    juce::String getSelectedText() const;

private:
    int32_t selected = 0;
    std::vector<Entry> entries;

    bool hasSelectedEntry() const noexcept { return selected >= 0 && selected < size(); }
};

} // namespace control
