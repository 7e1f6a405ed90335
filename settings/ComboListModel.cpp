#include "settings/ComboListModel.h"

#include "foundation/vice/GuardedXmlParser.h"

#include <algorithm>
#include <initializer_list>

namespace settings
{

namespace
{
    using StringKeys = std::initializer_list<const char*>;

    /** One property set per child element of the list (when there is one), from the attributes named. */
    std::vector<juce::PropertySet> readEffects (const juce::XmlElement* list, StringKeys keys)
    {
        std::vector<juce::PropertySet> effects;

        if (list == nullptr)
            return effects;

        for (const auto* element : list->getChildIterator())
        {
            if (element->isTextElement())
                continue;

            juce::PropertySet& effect = effects.emplace_back();

            for (const auto* key : keys)
                effect.setValue (key, element->getStringAttribute (key));
        }

        return effects;
    }

    bool sameEffects (const std::vector<juce::PropertySet>& a, const std::vector<juce::PropertySet>& b)
    {
        return std::equal (
            a.begin(), a.end(), b.begin(), b.end(),
            [] (const juce::PropertySet& x, const juce::PropertySet& y)
            {
                return x.getValue (ComboItem::kVideoKey) == y.getValue (ComboItem::kVideoKey) &&
                       x.getValue (ComboItem::kShaderKey) == y.getValue (ComboItem::kShaderKey);
            });
    }

    /** Appends one "effect" element per set to the list, with the attributes named in that order. */
    void writeEffects (juce::XmlElement& list, const std::vector<juce::PropertySet>& effects, StringKeys keys)
    {
        for (const auto& effect : effects)
        {
            auto* element = list.createNewChildElement ("effect");

            for (const auto* key : keys)
                element->setAttribute (key, effect.getValue (key));
        }
    }
} // namespace

ComboListModel::ComboListModel (FilterUpdater& updater) : owner (&updater) {}

void ComboListModel::load (const juce::String& text)
{
    const auto root = vice::GuardedXmlParser::parse (text);
    const juce::XmlElement* associationList = nullptr;
    const juce::XmlElement* effectList = nullptr;

    if (root != nullptr)
    {
        associationList = root->getChildByName ("associations");
        effectList = root->getChildByName ("allVideoEffects");
    }

    videoEffects = readEffects (effectList, {ComboItem::kVideoKey, ComboItem::kShaderKey});
    associations =
        readEffects (associationList, {ComboItem::kAudioKey, ComboItem::kVideoKey, ComboItem::kShaderKey});
}

juce::String ComboListModel::getText() const
{
    if (videoEffects.empty())
        return {};

    juce::XmlElement root ("effects");
    writeEffects (*root.createNewChildElement ("associations"), associations,
                  {ComboItem::kAudioKey, ComboItem::kVideoKey, ComboItem::kShaderKey});
    writeEffects (*root.createNewChildElement ("allVideoEffects"), videoEffects,
                  {ComboItem::kVideoKey, ComboItem::kShaderKey});

    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    return root.toString (format);
}

int ComboListModel::getNumRows()
{
    return static_cast<int> (associations.size());
}

void ComboListModel::paintListBoxItem (int row, juce::Graphics& g, int, int, bool)
{
    if (const auto found = rowItems.find (row); found != rowItems.end() && found->second != nullptr)
        found->second->paintEntireComponent (g, false);
}

juce::Component* ComboListModel::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    if (row < 0 || row >= getNumRows())
        return existing;

    const auto& association = associations[static_cast<size_t> (row)];
    auto& recorded = rowItems[row];

    // The row's item serves again only for the same audio effect among the same video effects: one the
    // document read since (a reset to other defaults) no longer has would store its old name in this row.
    if (existing != nullptr && existing == recorded.getComponent() &&
        recorded->getAudioName() == association.getValue (ComboItem::kAudioKey) &&
        sameEffects (recorded->getVideoEffects(), videoEffects))
    {
        recorded->update (association);
        return existing;
    }

    // The list box hands over the component it does not get back: another row's item, recycled.
    delete existing;

    auto* item = new ComboItem (row, association, videoEffects);
    recorded = item;
    item->setListener (this);
    return item;
}

void ComboListModel::comboItemChanged (ComboItem& item)
{
    const auto row = item.getRow();

    if (row >= 0 && row < getNumRows())
        associations[static_cast<size_t> (row)] = item.getAssociation();

    owner->filterChanged();
}

} // namespace settings
