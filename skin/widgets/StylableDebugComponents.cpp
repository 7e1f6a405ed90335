/*
 * Connects a stock JUCE button and text editor to the action manager and to control values, and
 * paints a labelled box. The button and the editor add the manager as a listener if it has the
 * matching interface; a null manager fails that cast and is passed over. Control values come in
 * through setControlValue without notifying listeners, so the manager does not hear its own change
 * back, and go out through getControlValue. Of the three, only the box takes anything from the
 * style.
 */
#include "skin/widgets/StylableDebugComponents.h"

#include "skin/style/LayoutComponentStyle.h"
#include "skin/tree/GuiActionManager.h"
#include "skin/widgets/TimedRepainter.h"

#include <cstdlib>

namespace maquillage
{

void StylableDebugButtonComponent::initialise (const LayoutComponentStyle& style,
                                               const juce::String& shownText, SkinSource* source,
                                               GuiActionManager* manager, const juce::XmlElement*)
{
    applyStyle (style, source, false);
    // The manager takes the clicks once it hears buttons.
    if (auto* listener = dynamic_cast<juce::Button::Listener*> (manager))
        addListener (listener);
    setButtonText (shownText);
}

void StylableDebugButtonComponent::applyStyle (const LayoutComponentStyle&, SkinSource*, bool repaintNow)
{
    if (repaintNow)
        TimedRepainter::repaint (this, false);
}

void StylableDebugButtonComponent::setControlValue (const control::ControlAddress&,
                                                    const control::ControlValue& value)
{
    // A string value may carry a null pointer, which clears the text.
    if (value.isString())
        setButtonText (value.getString() != nullptr ? *value.getString() : juce::String());
    else if (value.isLogic())
        setToggleState (value.getLogic(), juce::dontSendNotification);
}

control::ControlValue StylableDebugButtonComponent::getControlValue (const control::ControlAddress&) const
{
    // The toggle state is the answer even after a string value has set the text.
    return control::ControlValue (control::ControlValue::logicTag, getToggleState());
}

void StylableDebugEditComponent::initialise (const LayoutComponentStyle& style, const juce::String& text,
                                             SkinSource* source, GuiActionManager* manager,
                                             const juce::XmlElement*)
{
    applyStyle (style, source, false);
    // The manager hears the typed text once it hears editors.
    if (auto* listener = dynamic_cast<juce::TextEditor::Listener*> (manager))
        addListener (listener);
    // The editor posts its change message only if it has a listener by then, so adding the manager
    // first lets it hear the initial text. Both bases have a setText, hence the qualified call.
    juce::TextEditor::setText (text, true);
}

void StylableDebugEditComponent::applyStyle (const LayoutComponentStyle&, SkinSource*, bool repaintNow)
{
    if (repaintNow)
        TimedRepainter::repaint (this, false);
}

void StylableDebugEditComponent::setControlValue (const control::ControlAddress&,
                                                  const control::ControlValue& value)
{
    if (value.isString())
        juce::TextEditor::setText (value.getString() != nullptr ? *value.getString() : juce::String(), false);
}

control::ControlValue StylableDebugEditComponent::getControlValue (const control::ControlAddress&) const
{
    return control::ControlValue (control::ControlValue::stringTag, juce::TextEditor::getText());
}

void StylableDebugComponent::initialise (const LayoutComponentStyle& style, const juce::String&,
                                         SkinSource* source, GuiActionManager*, const juce::XmlElement*)
{
    applyStyle (style, source, false);
}

void StylableDebugComponent::applyStyle (const LayoutComponentStyle& style, SkinSource*, bool repaintNow)
{
    // Set anew with each style, so a later style without a background colour brings the random
    // fill back.
    hasBackgroundColour = style.backgroundColor.isSet();
    if (hasBackgroundColour)
        backgroundColour = style.backgroundColor.getColour();

    if (repaintNow)
        TimedRepainter::repaint (this, false);
}

void StylableDebugComponent::setBackgroundColour (const juce::String& text)
{
    backgroundColour = text;
    TimedRepainter::repaint (this, false);
}

void StylableDebugComponent::paint (juce::Graphics& g)
{
    // Each channel lies in 0 to 254. A colour made of three channels is opaque, so the fill hides
    // what was painted before.
    const auto randomChannel = [] { return static_cast<juce::uint8> (std::rand() % 255); };
    const auto colour = hasBackgroundColour
                            ? backgroundColour.getColour()
                            : juce::Colour (randomChannel(), randomChannel(), randomChannel());
    g.fillAll (colour);
    // At the full amount the contrast is plain black or white, whichever stands out from the fill.
    g.setColour (colour.contrasting (1.0f));

    const auto area = getLocalBounds();
    // A box named "knob" reads "knob - 40x20" at that size. The corners repeat the bare name, so a
    // partly covered box can still be told.
    g.drawFittedText (getName() + " - " + juce::String (getWidth()) + "x" + juce::String (getHeight()), area,
                      juce::Justification::centred, 1);
    for (const auto corner : {juce::Justification::topLeft, juce::Justification::topRight,
                              juce::Justification::bottomLeft, juce::Justification::bottomRight})
        g.drawFittedText (getName(), area, corner, 1);
}

} // namespace maquillage
