/*
 * Shows a setting as a group of radio buttons and writes the user's choice back. The value is the
 * source of truth: showValue sets the buttons from it, and a click stores the new choice and then
 * calls showValue again. The buttons must exist before the value is shown or the component is laid
 * out.
 */
#include "settings/EnumerablePropertyEditorComponent.h"

#include "settings/PropertyValue.h"

namespace settings
{

// Whether text or index is stored is fixed here from the value's kind and not checked again later.
// Three labels start at 210 by 20 in a row, or 140 by 60 in a column.
EnumerablePropertyEditorComponent::EnumerablePropertyEditorComponent (PropertyValue& value,
                                                                      const juce::StringArray& labels,
                                                                      const juce::StringArray& tooltips,
                                                                      bool isVertical)
    : PropertyComponent (value), stringMode (value.isString()), vertical (isVertical)
{
    for (int i = 0; i < labels.size(); ++i)
    {
        auto button = std::make_unique<babylon::LocalisedToggleButton> (labels[i]);
        // JUCE applies a radio group only among children of the same parent, so the same id in
        // several of these components does not link them.
        button->setRadioGroupId (1);
        button->addListener (this);

        // With three labels and two tooltips none is set, since the pairing would be unclear.
        if (tooltips.size() == labels.size())
            button->setTooltip (tooltips[i]);

        addAndMakeVisible (*button);
        buttons.push_back (std::move (button));
    }

    // A starting size: pages fit their editors keeping proportions, and an empty one would stay empty.
    setSize (vertical ? 140 : 70 * juce::jmax (1, labels.size()),
             vertical ? 20 * juce::jmax (1, labels.size()) : 20);
    showValue();
    propertyEditionPermissionChanged (&value);
}

EnumerablePropertyEditorComponent::~EnumerablePropertyEditorComponent()
{
    // Done while the object is still whole, so no button can call back into a listener that is
    // being destroyed.
    for (auto& button : buttons)
        button->removeListener (this);

    buttons.clear();
}

void EnumerablePropertyEditorComponent::showValue()
{
    const auto& value = getPropertyValue();

    if (stringMode)
    {
        const auto text = value.getString();

        // A text that matches no button leaves the buttons as they are.
        for (auto& button : buttons)
            if (button->getButtonText() == text)
                button->setToggleState (true, juce::dontSendNotification);

        return;
    }

    const auto count = getNumButtons();

    if (count == 0)
        return;

    const auto index = value.getInt();

    // An index outside the buttons falls back to the first one, with a notification so that
    // buttonClicked stores the 0. With three buttons, a value of 7 becomes 0, even during
    // construction, as the listeners are already attached.
    if (index >= 0 && index < count)
        getButton (index).setToggleState (true, juce::dontSendNotification);
    else
        getButton (0).setToggleState (true, juce::sendNotificationSync);
}

void EnumerablePropertyEditorComponent::buttonClicked (juce::Button* clicked)
{
    // Switching a button on switches the one that was on off first, which reports a click of its own
    // while no button is on: only the button that went on speaks, so one click writes once.
    if (clicked == nullptr || !clicked->getToggleState())
        return;

    for (int i = 0; i < getNumButtons(); ++i)
    {
        if (getButton (i).getToggleState())
        {
            if (stringMode)
                getPropertyValue().setString (getButton (i).getButtonText());
            else
                getPropertyValue().setInt (i);

            break;
        }
    }

    // Brings the buttons back in line with what the value now holds.
    showValue();
}

void EnumerablePropertyEditorComponent::propertyValueChangedAsync (const PropertyValue*, int)
{
    showValue();
}

void EnumerablePropertyEditorComponent::propertyEditionPermissionChanged (const PropertyValue*)
{
    // Child buttons count as disabled when their parent is, so this one call covers the whole
    // group.
    setEnabled (getPropertyValue().isEditable());
}

void EnumerablePropertyEditorComponent::resized()
{
    const auto count = getNumButtons();

    // Also keeps the divisions below from dividing by zero.
    if (count == 0)
        return;

    const auto w = getWidth();
    const auto h = getHeight();

    for (int k = 0; k < count; ++k)
    {
        // Whole-number division leaves the remainder empty at the end: a width of 100 with three
        // buttons gives 33 each, at 0, 33 and 66.
        if (vertical)
            getButton (k).setBounds (0, k * (h / count), w, h / count);
        else
            getButton (k).setBounds (k * (w / count), 0, w / count, h);
    }
}

} // namespace settings
