#include "settings/CheckedListModel.h"

#include "foundation/vice/GuardedXmlParser.h"

#include <algorithm>

namespace settings
{

CheckedListModel::CheckedListModel (FilterUpdater& updater, juce::LookAndFeel& baseLook)
    : owner (&updater), look (tickBoxLook (baseLook))
{
}

juce::LookAndFeel_V3& CheckedListModel::tickBoxLook (juce::LookAndFeel& baseLook)
{
    // The check boxes need a look that draws tick boxes the third version's way; another keeps the default.
    if (auto* v3 = dynamic_cast<juce::LookAndFeel_V3*> (&baseLook))
        return *v3;

    return fallbackLook;
}

void CheckedListModel::setBaseLook (juce::LookAndFeel& baseLook)
{
    look.setBase (tickBoxLook (baseLook));
}

void CheckedListModel::load (const juce::String& text)
{
    const auto root = vice::GuardedXmlParser::parse (text);

    if (root == nullptr)
        return;

    // A row whose transition is the one it showed keeps its check box: a click stores the document,
    // which comes back here at once, and the box clicked must not be replaced under the pointer.
    auto previous = std::move (entries);
    entries.clear();

    for (const auto* element : root->getChildIterator())
    {
        if (element->isTextElement())
            continue;

        auto& entry = entries.emplace_back();
        auto& properties = entry.properties;

        for (const auto* key : {kNameKey, kUriKey, kIconKey})
            properties.setValue (key, element->getStringAttribute (key));

        properties.setValue (kSelectedKey, element->getIntAttribute (kSelectedKey));

        if (const auto index = entries.size() - 1; index < previous.size())
            if (previous[index].properties.getValue (kNameKey) == properties.getValue (kNameKey))
                entry.button = previous[index].button;
    }
}

juce::String CheckedListModel::getText() const
{
    juce::XmlElement root ("transitions");

    for (const auto& entry : entries)
    {
        auto* element = root.createNewChildElement ("transition");
        element->setAttribute (kNameKey, entry.properties.getValue (kNameKey));
        element->setAttribute (kUriKey, entry.properties.getValue (kUriKey));
        element->setAttribute (kSelectedKey, entry.properties.getIntValue (kSelectedKey) == 1 ? 1 : 0);
        element->setAttribute (kIconKey, entry.properties.getValue (kIconKey));
    }

    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    return root.toString (format);
}

void CheckedListModel::setAllSelected (int selected)
{
    for (auto& entry : entries)
        entry.properties.setValue (kSelectedKey, selected);
}

void CheckedListModel::selectAll()
{
    setAllSelected (1);
}

void CheckedListModel::selectNone()
{
    setAllSelected (0);

    if (!entries.empty())
        entries.front().properties.setValue (kSelectedKey, 1);
}

int CheckedListModel::getNumRows()
{
    return getNumEntries();
}

void CheckedListModel::paintListBoxItem (int row, juce::Graphics& g, int, int, bool)
{
    if (row >= 0 && row < getNumEntries())
        if (auto* button = entries[static_cast<size_t> (row)].button.getComponent())
            button->paintEntireComponent (g, false);
}

juce::Component* CheckedListModel::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    if (row < 0 || row >= getNumEntries())
    {
        delete existing;
        return nullptr;
    }

    auto& entry = entries[static_cast<size_t> (row)];
    const auto on = entry.properties.getIntValue (kSelectedKey) == 1;

    if (existing != nullptr && existing == entry.button.getComponent())
    {
        entry.button->setToggleState (on, juce::dontSendNotification);
        return existing;
    }

    // The list box hands over the component it does not get back: another row's box, or one of the
    // entries read before.
    delete existing;

    auto* button = new juce::ToggleButton (entry.properties.getValue (kNameKey));
    entry.button = button;
    button->setLookAndFeel (&look);
    button->setToggleState (on, juce::dontSendNotification);
    button->addListener (this);
    return button;
}

void CheckedListModel::buttonClicked (juce::Button* button)
{
    if (!button->getToggleState())
    {
        const auto active = std::count_if (entries.begin(), entries.end(),
                                           [] (const Entry& entry)
                                           { return entry.properties.getIntValue (kSelectedKey) == 1; });

        // The last active transition stays on: switching it back on reports it as the click it now is.
        if (active < 2)
        {
            button->setToggleState (true, juce::sendNotification);
            return;
        }
    }

    const auto selected = button->getToggleState() ? 1 : 0;
    const auto name = button->getButtonText();

    for (auto& entry : entries)
        if (entry.properties.getValue (kNameKey) == name)
            entry.properties.setValue (kSelectedKey, selected);

    owner->filterChanged();
}

} // namespace settings
