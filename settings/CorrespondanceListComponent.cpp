#include "settings/CorrespondanceListComponent.h"

#include "settings/PropertyValue.h"

namespace settings
{

CorrespondanceListComponent::CorrespondanceListComponent (PropertyValue& value) : PropertyComponent (value)
{
    const auto text = value.getString();

    listBox = std::make_unique<juce::ListBox> ("FilterMaskListBox");
    listBox->setRowHeight (43);
    model = std::make_unique<ComboListModel> (*this);
    model->load (text);
    addAndMakeVisible (*listBox);
    listBox->setModel (model.get());

    resetButton = std::make_unique<juce::TextButton> ("Reset Defaults");
    addAndMakeVisible (*resetButton);
    resetButton->addListener (this);
    setSize (540, 380);

    if (text.isEmpty())
        value.setString (kReloadText);
}

CorrespondanceListComponent::~CorrespondanceListComponent()
{
    // The list's rows call the model while they go, and the model's items are the list's.
    listBox.reset();
    model.reset();
    resetButton->removeListener (this);
    resetButton.reset();
}

void CorrespondanceListComponent::propertyValueChangedAsync (const PropertyValue*, int)
{
    // The value is listened to from before the list exists until after it is gone.
    if (model == nullptr || listBox == nullptr)
        return;

    model->load (getPropertyValue().getString());
    listBox->updateContent();
}

void CorrespondanceListComponent::filterChanged()
{
    getPropertyValue().setString (model->getText());
}

void CorrespondanceListComponent::buttonClicked (juce::Button*)
{
    getPropertyValue().setString (kReloadText);
}

void CorrespondanceListComponent::resized()
{
    const auto w = juce::jmax (0, getWidth());
    const auto h = getHeight();
    listBox->setBounds (0, 0, w, juce::jmax (0, h - 20));

    const auto x = 3 * w / 4 + 5;
    resetButton->setBounds (x, h - 20, juce::jmax (0, w - x), 20);
}

} // namespace settings
