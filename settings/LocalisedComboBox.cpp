#include "settings/LocalisedComboBox.h"

namespace babylon
{

LocalisedComboBox::LocalisedComboBox (const juce::String& boxName) : juce::ComboBox (boxName) {}

void LocalisedComboBox::setItems (const juce::StringArray& items)
{
    const auto selected = getSelectedItemIndex();
    clear (juce::sendNotificationAsync);

    // JUCE refuses empty item texts: the id of an empty text then belongs to no item.
    for (int i = 0; i < items.size(); ++i)
        if (items[i].isNotEmpty())
            addItem (items[i], i + 1);

    setSelectedItemIndex (selected < 0 ? 0 : selected, juce::sendNotificationAsync);
}

} // namespace babylon
