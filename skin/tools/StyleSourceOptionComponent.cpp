/*
 * Draws one list row and passes its mouse and switch events on to the registered listeners. Both
 * mouseUp and buttonClicked report through tellListeners, which copes with a listener that deletes
 * the row. Code added after a call to it must therefore not touch members.
 */
#include "skin/tools/StyleSourceOptionComponent.h"

namespace maquillage
{

StyleSourceOptionComponent::StyleSourceOptionComponent (const juce::String& labelText,
                                                        const juce::String& name, bool enabled,
                                                        StyleSourceListener* listener)
    : sourceName (name), label (labelText)
{
    // Set before the row listens to its button, and without a notice, so building a row reports no
    // change.
    enableButton.setToggleState (enabled, juce::dontSendNotification);
    enableButton.addListener (this);
    addAndMakeVisible (enableButton);
    addListener (listener);
}

StyleSourceOptionComponent::~StyleSourceOptionComponent()
{
    enableButton.removeListener (this);
}

void StyleSourceOptionComponent::addListener (StyleSourceListener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void StyleSourceOptionComponent::removeListener (StyleSourceListener* listener)
{
    listeners.removeAllInstancesOf (listener);
}

void StyleSourceOptionComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffffffff));
    const auto height = getHeight();
    // A hidden button frees the whole width for the label. In a row 300 wide and 20 high the
    // button starts at 200, so the text runs from 26 to 196.
    const auto right = enableButton.isVisible() ? enableButton.getX() : getWidth();
    const auto left = height + 6;
    g.setColour (juce::Colour (0xff000000));
    g.setFont ((float)height * 0.6f);
    g.drawText (label, left, 0, right - 4 - left, height, juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0xffd3d3d3));
    g.fillRect (0, height - 1, getWidth(), 1);
}

void StyleSourceOptionComponent::resized()
{
    enableButton.setBounds (getWidth() - 100, 1, 100, getHeight() - 2);
}

template <typename Call> void StyleSourceOptionComponent::tellListeners (Call call)
{
    // The last added hears first; a listener may delete the row (a list refreshing its rows).
    juce::Component::SafePointer<StyleSourceOptionComponent> alive (this);

    // If a call shortened the array, juce::Array gives null for an index past its end, which the
    // inner test skips.
    for (int i = listeners.size(); --i >= 0 && alive != nullptr;)
        if (auto* listener = listeners[i])
            call (*listener);
}

void StyleSourceOptionComponent::mouseUp (const juce::MouseEvent&)
{
    // A local copy, because listeners get a reference that must stay valid even if the row is
    // deleted during the call.
    const auto name = sourceName;
    tellListeners ([&name] (StyleSourceListener& listener) { listener.sourceSelected (name); });
}

void StyleSourceOptionComponent::buttonClicked (juce::Button* button)
{
    if (button != &enableButton)
        return;

    tellListeners ([this] (StyleSourceListener& listener) { listener.sourceEnablementChanged (*this); });
}

} // namespace maquillage
