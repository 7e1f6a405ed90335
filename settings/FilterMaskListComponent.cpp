/*
 * Keeps a check-box list and a text value in step. The constructor fills the model from the
 * value's text. Changes reported by the model, and the two select buttons, end in filterChanged,
 * which writes the model's whole text back; propertyValueChangedAsync goes the other way and
 * reloads the model.
 */
#include "settings/FilterMaskListComponent.h"

#include "settings/PropertyValue.h"

namespace settings
{

FilterMaskListComponent::FilterMaskListComponent (PropertyValue& value) : PropertyComponent (value)
{
    listBox = std::make_unique<juce::ListBox> ("FilterMaskListBox");
    listBox->setRowHeight (30);
    model = std::make_unique<CheckedListModel> (*this, getLookAndFeel());
    model->load (value.getString());
    addAndMakeVisible (*listBox);
    listBox->setModel (model.get());

    const auto makeButton = [this] (const char* text)
    {
        auto button = std::make_unique<juce::TextButton> (text);
        addAndMakeVisible (*button);
        button->addListener (this);
        return button;
    };
    selectNoneButton = makeButton ("Select None");
    selectAllButton = makeButton ("Select All");
    resetButton = makeButton ("Reset Defaults");

    // Calls resized at once, which uses the list and all three buttons, so it has to come after
    // they are made.
    setSize (540, 380);
}

FilterMaskListComponent::~FilterMaskListComponent()
{
    // The list's check boxes draw with the model's look, so they go first.
    listBox.reset();
    model.reset();

    for (auto* button : {&selectNoneButton, &selectAllButton, &resetButton})
    {
        (*button)->removeListener (this);
        button->reset();
    }
}

void FilterMaskListComponent::propertyValueChangedAsync (const PropertyValue*, int)
{
    // The value is listened to from before the list exists until after it is gone.
    if (model == nullptr || listBox == nullptr)
        return;

    model->load (getPropertyValue().getString());
    listBox->updateContent();
}

void FilterMaskListComponent::filterChanged()
{
    getPropertyValue().setString (model->getText());
}

void FilterMaskListComponent::buttonClicked (juce::Button* button)
{
    if (button == resetButton.get())
    {
        // Returns before filterChanged, which would replace the reload request with the model's
        // current text.
        getPropertyValue().setString (kReloadText);
        return;
    }

    if (button == selectAllButton.get())
        model->selectAll();
    else
        model->selectNone();

    filterChanged();
    listBox->updateContent();
}

void FilterMaskListComponent::visibilityChanged()
{
    followLook();
}

void FilterMaskListComponent::lookAndFeelChanged()
{
    followLook();
}

void FilterMaskListComponent::parentHierarchyChanged()
{
    // A page sets its look after the list is made, and a look inherited from a parent changes with it.
    followLook();
}

void FilterMaskListComponent::followLook()
{
    // Both pointers are null early in construction and again once the destructor has reset them.
    if (model == nullptr || listBox == nullptr)
        return;

    model->setBaseLook (getLookAndFeel());
    listBox->repaint();
}

void FilterMaskListComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    listBox->setBounds (0, 0, w, juce::jmax (0, h - 20));

    // The buttons share the strip's right part with 10-pixel gaps. At a width of 540, half is 270,
    // m is 135 and b is 130, so they cover 130 to 260, 270 to 400 and 410 to 540.
    const auto half = static_cast<int> (w * 0.5);
    const auto m = (w - half) / 2;
    const auto b = half / 2 - 5;
    const auto y = h - 20;
    selectNoneButton->setBounds (m - 5, y, b, 20);
    selectAllButton->setBounds (2 * m, y, b, 20);
    resetButton->setBounds (half / 2 + 2 * m + 5, y, b, 20);
}

} // namespace settings
