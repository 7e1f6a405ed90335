/*
 * Mirrors a list of choices into a drop-down whose items keep the list's order.
 */
#include "control/ChannelChooser.h"

namespace control
{

ChannelChooser::ChannelChooser() : juce::ComboBox ("ChannelChooser") {}

void ChannelChooser::setChoices (const ChannelChoices& newChoices)
{
    choices = newChoices;

    clear (juce::sendNotificationAsync);

    // JUCE reserves item id 0 for "nothing selected", so entry 0 gets id 1, entry 1 id 2.
    for (int32_t i = 0; i < choices.size(); ++i)
        addItem (choices.getEntry (i).text, i + 1);

    setSelectedItemIndex (choices.getSelected(), juce::dontSendNotification);
}

int32_t ChannelChooser::getSelectedChannel() const
{
    const int index = getSelectedId() - 1;

    if (index < 0 || index >= choices.size())
        return 0;

    return choices.getEntry (index).channel;
}

} // namespace control
