/*
 * Keeps one colour in step between a swatch and a picker that is built the first time it opens and
 * then reused. A change made in the picker comes back through changeListenerCallback into
 * setColour, which callers use too, so later colours reach the swatch and the listeners by one
 * path.
 */
#include "foundation/vice/PopupColourSelector.h"

namespace vice
{

PopupColourSelector::PopupColourSelector (bool opaqueOnly, juce::Colour initialColour)
    : showsAlpha (!opaqueOnly), colour (initialColour),
      display (std::make_unique<ColourDisplay> (initialColour))
{
    addAndMakeVisible (display.get());
}

PopupColourSelector::~PopupColourSelector()
{
    // The pop-up holds a plain pointer to the selector as its content, so it goes first: its
    // destructor still detaches that content.
    if (popup != nullptr)
    {
        popup->hide();
        popup.reset();
    }

    if (selector != nullptr)
        selector->removeChangeListener (this);

    selector.reset();
    display.reset();
}

void PopupColourSelector::setColour (juce::Colour newColour, bool updateSelector)
{
    if (!showsAlpha)
        newColour = newColour.withAlpha (1.0f);

    if (newColour == colour)
        return;

    colour = newColour;
    display->setColour (colour);

    // The synchronous message enters setColour again from inside this call. The colour is already
    // stored by then, so the equality test ends the second call.
    if (updateSelector && selector != nullptr)
        selector->setCurrentColour (colour, juce::sendNotificationSync);

    sendChangeMessage();
}

void PopupColourSelector::showPopup()
{
    if (popup == nullptr)
    {
        int selectorFlags = juce::ColourSelector::showSliders | juce::ColourSelector::showColourspace;

        if (showsAlpha)
            selectorFlags |= juce::ColourSelector::showAlphaChannel;

        selector = std::make_unique<juce::ColourSelector> (selectorFlags, 4, 7);
        selector->addChangeListener (this);
        popup = std::make_unique<PopupComponent> (selector.get());
        // The width of 0 is replaced by the swatch's width at each show (matchWidth); the height
        // stays 200.
        popup->setSize (0, 200);
        popup->setHideDelay (500);
        popup->setAttachment (PopupComponent::Placement::below, this, PopupComponent::Sizing::matchWidth);
    }

    selector->setCurrentColour (colour, juce::sendNotificationSync);

    if (!popup->isShown())
        popup->show();
}

void PopupColourSelector::hidePopup()
{
    if (popup != nullptr)
        popup->hide();
}

void PopupColourSelector::mouseDown (const juce::MouseEvent&)
{
    if (isPopupShown())
        hidePopup();
    else
        showPopup();
}

void PopupColourSelector::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    g.drawRect (getLocalBounds(), 1);
}

void PopupColourSelector::resized()
{
    display->setBounds (getLocalBounds());
}

void PopupColourSelector::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (selector != nullptr)
        setColour (selector->getCurrentColour(), false);
}

} // namespace vice
