/*
 * Draws a single line of text in a coloured box and passes mouse events on to registered
 * listeners. Setters store a value and request a repaint, which paint later serves from the stored
 * state. Each mouse handler wraps its event in a lambda for callListeners, which does the
 * iteration for all of them. The font height is derived in resized, so it follows the component's
 * size.
 */
#include "foundation/vice/ColouredTextComponent.h"

namespace vice
{

ColouredTextComponent::ColouredTextComponent (const juce::String& name) : juce::Component (name)
{
    font.setBold (true);
}

void ColouredTextComponent::setText (const juce::String& newText)
{
    // An unchanged text costs no repaint, so callers may set it freely.
    if (text != newText)
    {
        text = newText;
        repaint();
    }
}

void ColouredTextComponent::setTextColour (juce::Colour colour)
{
    textColour = colour;
    repaint();
}

void ColouredTextComponent::setBackgroundColour (juce::Colour colour)
{
    backgroundColour = colour;
    repaint();
}

void ColouredTextComponent::setHighlightColour (juce::Colour colour)
{
    highlightColour = colour;
    repaint();
}

void ColouredTextComponent::setHighlighted (bool shouldBeHighlighted)
{
    if (highlighted != shouldBeHighlighted)
    {
        highlighted = shouldBeHighlighted;
        repaint();
    }
}

void ColouredTextComponent::addListener (ColouredTextComponentListener* listener)
{
    // Null is dropped here because callListeners dereferences every entry. The set also keeps a
    // listener added twice from hearing an event twice.
    if (listener != nullptr)
        listeners.insert (listener);
}

void ColouredTextComponent::removeListener (ColouredTextComponentListener* listener)
{
    listeners.erase (listener);
}

void ColouredTextComponent::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (textColour);
    g.setFont (font);
    // A tiny positive scale lets a long text shrink sideways as far as it must (0 would mean JUCE's 0.7).
    g.drawFittedText (text, getLocalBounds().reduced (3), juce::Justification::centred, 1, 0.01f);

    if (highlighted)
    {
        g.setColour (highlightColour);
        // Drawn last, so the frame lies over the background and stays inside the bounds.
        g.drawRect (getLocalBounds(), 1);
    }
}

void ColouredTextComponent::resized()
{
    // A label 20 pixels high gets a font height of 14.
    font.setHeight (static_cast<float> (getHeight()) * 0.7f);
}

void ColouredTextComponent::callListeners (const std::function<void (ColouredTextComponentListener&)>& call)
{
    // A listener may remove itself or others while hearing the event: each one is looked up again.
    const auto snapshot = listeners;
    // The loop walks the copy, so changes to the set cannot invalidate it. A listener added during
    // the event first hears the next one.
    for (auto* listener : snapshot)
        if (listeners.count (listener) != 0)
            call (*listener);
}

void ColouredTextComponent::mouseEnter (const juce::MouseEvent& e)
{
    callListeners ([&] (ColouredTextComponentListener& l) { l.textMouseEnter (*this, e); });
}

void ColouredTextComponent::mouseExit (const juce::MouseEvent& e)
{
    callListeners ([&] (ColouredTextComponentListener& l) { l.textMouseExit (*this, e); });
}

void ColouredTextComponent::mouseDown (const juce::MouseEvent& e)
{
    callListeners ([&] (ColouredTextComponentListener& l) { l.textMouseDown (*this, e); });
}

void ColouredTextComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    callListeners ([&] (ColouredTextComponentListener& l) { l.textMouseDoubleClick (*this, e); });
}

void ColouredTextComponent::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    callListeners ([&] (ColouredTextComponentListener& l) { l.textMouseWheelMove (*this, e, wheel); });
}

} // namespace vice
