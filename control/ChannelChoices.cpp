/*
 * Keeps an index that is checked when it is read, not when it is set.
 */
#include "control/ChannelChoices.h"

namespace control
{

void ChannelChoices::add (int32_t channel, const juce::String& text)
{
    // An index set while the list is still empty is lost here, so select after adding.
    if (entries.empty())
        selected = 0;

    entries.push_back ({channel, text});
}

int32_t ChannelChoices::getSelectedChannel() const noexcept
{
    return hasSelectedEntry() ? entries[static_cast<size_t> (selected)].channel : 0;
}

juce::String ChannelChoices::getSelectedText() const
{
    return hasSelectedEntry() ? entries[static_cast<size_t> (selected)].text : juce::String();
}

} // namespace control
