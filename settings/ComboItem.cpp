#include "settings/ComboItem.h"

namespace settings
{

ComboItem::ComboItem (int rowNumber, const juce::PropertySet& association,
                      const std::vector<juce::PropertySet>& effects)
    : label (association.getValue (kAudioKey), association.getValue (kAudioKey)), videoEffects (effects),
      row (rowNumber), audioName (association.getValue (kAudioKey))
{
    comboBox.setName (audioName);

    // JUCE refuses empty item texts: an effect without a name keeps its id, which then belongs to no item.
    for (size_t i = 0; i < videoEffects.size(); ++i)
        if (const auto name = videoEffects[i].getValue (kVideoKey); name.isNotEmpty())
            comboBox.addItem (name, static_cast<int> (i) + 1);

    select (association);
    comboBox.addListener (this);
    addAndMakeVisible (label);
    addAndMakeVisible (comboBox);
}

ComboItem::~ComboItem()
{
    comboBox.removeListener (this);
}

void ComboItem::update (const juce::PropertySet& association)
{
    select (association);
}

void ComboItem::select (const juce::PropertySet& association)
{
    // Names may repeat: the last effect of the name wins. A name that no effect has leaves the box as it is.
    const auto video = association.getValue (kVideoKey);

    for (auto i = static_cast<int> (videoEffects.size()); --i >= 0;)
    {
        if (videoEffects[static_cast<size_t> (i)].getValue (kVideoKey) == video)
        {
            comboBox.setSelectedId (i + 1, juce::sendNotificationAsync);
            return;
        }
    }
}

juce::PropertySet ComboItem::getAssociation() const
{
    const auto id = comboBox.getSelectedId();
    juce::PropertySet association;

    if (id >= 1 && id <= static_cast<int> (videoEffects.size()))
    {
        association = videoEffects[static_cast<size_t> (id - 1)];
    }
    else
    {
        association.setValue (kVideoKey, juce::String());
        association.setValue (kShaderKey, juce::String());
    }

    association.setValue (kAudioKey, audioName);
    return association;
}

void ComboItem::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto half = w / 2;
    label.setBounds (0, static_cast<int> ((h - 42) * 0.5), half, 20);
    comboBox.setBounds (half, 0, juce::jmax (0, w - half), juce::jmax (0, h - 22));
}

void ComboItem::comboBoxChanged (juce::ComboBox*)
{
    if (listener != nullptr)
        listener->comboItemChanged (*this);
}

} // namespace settings
