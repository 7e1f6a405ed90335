/*
 * Lets the user choose a colour, either from the toolkit's selector or by picking a pixel of the
 * widget's own picture as the key colour. Both widgets speak to the outside as if they were text
 * fields: the colour becomes hex text, is stored in a hidden editor, and the text listeners are
 * told when that text differs from the stored one. Control values travel as the same text, so
 * colourText and juce::Colour::fromString must stay a matching pair.
 */
#include "skin/widgets/StylableColorPickerComponents.h"

#include "skin/style/LayoutComponentStyle.h"
#include "skin/tree/GuiActionManager.h"
#include "skin/widgets/TimedRepainter.h"
#include "skin/widgets/WidgetParameters.h"

namespace maquillage
{

namespace
{
    /** The text listeners from the newest, with the editor, until the widget is deleted. */
    void tellTextListeners (juce::Component& widget, juce::Array<juce::TextEditor::Listener*>& listeners,
                            juce::TextEditor& editor)
    {
        callWidgetListeners (widget, listeners,
                             [&editor] (juce::TextEditor::Listener& l) { l.textEditorTextChanged (editor); });
    }

    juce::String stringOf (const control::ControlValue& value)
    {
        return value.getString() != nullptr ? *value.getString() : juce::String();
    }
} // namespace

juce::String colourText (juce::Colour colour)
{
    // Hex digits without padding: opaque red gives "ffff0000", while red with alpha 0x0a gives the
    // seven digits "aff0000". fromString reads the number back from the right, so the short form
    // still yields the same colour.
    return juce::String::toHexString (static_cast<juce::int64> (colour.getARGB()));
}

StylableColorPickerComponent::StylableColorPickerComponent()
{
    setPaintingIsUnclipped (true);
}

StylableColorPickerComponent::~StylableColorPickerComponent()
{
    if (selector != nullptr)
    {
        selector->removeChangeListener (this);
        removeChildComponent (selector.get());
    }
}

void StylableColorPickerComponent::initialise (const LayoutComponentStyle& style, const juce::String& text,
                                               SkinSource* source, GuiActionManager* manager,
                                               const juce::XmlElement* element)
{
    // The selector does not exist yet, so this call just stores the style's colours;
    // applySelectorColours runs again once it is built.
    applyStyle (style, source, false);

    // The toolkit numbers its sections in its own way: the names map to its flags.
    int sections = 0;
    if (element != nullptr)
        for (auto* param : element->getChildWithTagNameIterator ("param"))
        {
            const auto name = param->getStringAttribute ("name");
            if (name == "showAlphaChannel")
                sections |= juce::ColourSelector::showAlphaChannel;
            else if (name == "showColourAtTop")
                sections |= juce::ColourSelector::showColourAtTop;
            else if (name == "showSliders")
                sections |= juce::ColourSelector::showSliders;
            else if (name == "showColourspace")
                sections |= juce::ColourSelector::showColourspace;
        }

    // With no param, or none with a known name, all four sections are shown with an edge gap of 4.
    // Named sections replace that set and use no edge gap.
    selector = sections != 0
                   ? std::make_unique<juce::ColourSelector> (sections, 0, 7)
                   : std::make_unique<juce::ColourSelector> (
                         juce::ColourSelector::showAlphaChannel | juce::ColourSelector::showColourAtTop |
                             juce::ColourSelector::showSliders | juce::ColourSelector::showColourspace,
                         4, 7);
    applySelectorColours();
    selector->setCurrentColour (juce::Colour::fromString (text), juce::sendNotification);
    hiddenEditor.setText (text, true);
    // Listening starts after the first colour is set, so that the starting colour is not reported
    // to the text listeners as a change.
    selector->addChangeListener (this);
    if (manager != nullptr)
        addTextListener (manager);

    addAndMakeVisible (*selector);
    addChildComponent (hiddenEditor);
    // The widget may have been given its size before the selector existed, so the selector is laid
    // out here.
    resized();
}

void StylableColorPickerComponent::applyStyle (const LayoutComponentStyle& style, SkinSource*,
                                               bool repaintNow)
{
    // A colour the new style leaves unset keeps the value from the style applied before.
    if (style.backgroundColor.isSet())
        backgroundColour = style.backgroundColor.getColour();
    if (style.color.isSet())
        labelColour = style.color.getColour();
    applySelectorColours();

    if (repaintNow)
        TimedRepainter::repaint (this, false);
}

void StylableColorPickerComponent::applySelectorColours()
{
    // The selector keeps the look-and-feel it inherits; only its two colours are the style's.
    if (selector == nullptr)
        return;
    if (backgroundColour.has_value())
        selector->setColour (juce::ColourSelector::backgroundColourId, *backgroundColour);
    if (labelColour.has_value())
        selector->setColour (juce::ColourSelector::labelTextColourId, *labelColour);
}

void StylableColorPickerComponent::setControlValue (const control::ControlAddress&,
                                                    const control::ControlValue& value)
{
    // The selector sends its change message later, and changeListenerCallback then updates the
    // hidden text and tells the listeners. getControlValue reads the selector itself and so gives
    // the new colour before that.
    if (value.isString() && selector != nullptr)
        selector->setCurrentColour (juce::Colour::fromString (stringOf (value)), juce::sendNotification);
}

control::ControlValue StylableColorPickerComponent::getControlValue (const control::ControlAddress&) const
{
    return control::ControlValue (control::ControlValue::stringTag,
                                  selector != nullptr ? colourText (selector->getCurrentColour())
                                                      : juce::String());
}

void StylableColorPickerComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    const auto text = colourText (selector->getCurrentColour());
    // Compares text, not colours, so a repeated message for the same colour stops here. A stored
    // "FFFF0000" differs from "ffff0000" and is reported once, after which the lower-case form is
    // stored.
    if (text == hiddenEditor.getText())
        return;

    // The editor is updated first because the listeners receive it and read the new text from it.
    // Nothing follows the call, since a listener may delete this widget.
    hiddenEditor.setText (text, true);
    tellTextListeners (*this, textListeners, hiddenEditor);
}

void StylableColorPickerComponent::resized()
{
    if (selector != nullptr)
        selector->setBounds (getLocalBounds());
}

//==================================================================================================

StylableImageColorPickerComponent::StylableImageColorPickerComponent()
{
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
    auto& painter = getBackgroundPainter();
    painter.setKeyColour (juce::Colour (0xff000000));
    painter.setKeyThreshold (0, 0.0f);
    painter.setKeyThreshold (1, 0.5f);
    painter.setKeyEnabled (true);
    setInterceptsMouseClicks (true, true);
}

void StylableImageColorPickerComponent::initialise (const LayoutComponentStyle& style,
                                                    const juce::String& text, SkinSource* source,
                                                    GuiActionManager* manager,
                                                    const juce::XmlElement* element)
{
    StylableGenericComponent::initialise (style, text, source, manager, element);
    hiddenEditor.setText (text, true);
    if (manager != nullptr)
        addTextListener (manager);
    addChildComponent (hiddenEditor);
}

void StylableImageColorPickerComponent::setControlValue (const control::ControlAddress& address,
                                                         const control::ControlValue& value)
{
    if (!value.isString())
    {
        StylableGenericComponent::setControlValue (address, value);
        return;
    }

    // The listeners hear of this only if the text changes; publishKeyColour makes that comparison.
    getBackgroundPainter().setKeyColour (juce::Colour::fromString (stringOf (value)));
    publishKeyColour (true);
}

control::ControlValue
StylableImageColorPickerComponent::getControlValue (const control::ControlAddress&) const
{
    // The painter's getter is not const, hence the cast; the painter is only read here.
    auto& painter = const_cast<StylableImageColorPickerComponent*> (this)->getBackgroundPainter();
    return control::ControlValue (control::ControlValue::stringTag, colourText (painter.getKeyColour()));
}

juce::String StylableImageColorPickerComponent::invokeMethod (const juce::String& name,
                                                              const juce::String& argument)
{
    auto& painter = getBackgroundPainter();
    if (name == "setKeyColour" || name == "setKeyColourWithoutNotifying")
    {
        // The quiet variant still updates the hidden text and repaints, and just leaves the
        // listeners out.
        if (painter.setKeyColour (juce::Colour::fromString (argument)))
            publishKeyColour (name == "setKeyColour");
    }
    else if (name == "setKeyParam0" || name == "setKeyParam1")
    {
        // The digit ending the method name is the threshold's index: "setKeyParam1" with "0.25"
        // sets threshold 1 to 0.25.
        const auto index = name.getTrailingIntValue();
        const auto threshold = static_cast<float> (argument.getDoubleValue());
        if (painter.getKeyThreshold (index) != threshold)
        {
            painter.setKeyThreshold (index, threshold);
            publishKeyColour (true);
        }
    }
    return {};
}

// Brings the hidden text into line with the painter's key colour, then repaints. The repaint
// happens even when the text is unchanged, because a new threshold alters the picture without
// altering the colour.
void StylableImageColorPickerComponent::publishKeyColour (bool notify)
{
    const auto text = colourText (getBackgroundPainter().getKeyColour());
    if (text != hiddenEditor.getText())
    {
        hiddenEditor.setText (text, true);
        if (notify)
        {
            // A listener may delete the widget, and the repaint below would then touch a dead
            // object.
            const juce::Component::SafePointer<juce::Component> alive (this);
            tellTextListeners (*this, textListeners, hiddenEditor);
            if (alive == nullptr)
                return;
        }
    }
    repaint();
}

void StylableImageColorPickerComponent::mouseDown (const juce::MouseEvent& event)
{
    mouseDrag (event);
}

void StylableImageColorPickerComponent::mouseDrag (const juce::MouseEvent& event)
{
    // Picked from the picture as it is, not as keyed.
    auto& painter = getBackgroundPainter();
    // With keying left on, the snapshot would show the keyed result, and a pixel already keyed out
    // could not be picked by its real colour. Keying must be back on before the new colour is
    // published and repainted.
    painter.setKeyEnabled (false);
    const auto snapshot = createComponentSnapshot (getLocalBounds(), true, 1.0f);
    painter.setKeyEnabled (true);

    // The event may carry another component's coordinates, so it is converted first. At scale 1 a
    // position maps straight to a pixel: (10.6, 4.2) reads pixel (11, 4). A drag beyond the
    // picture reads transparent black, whose text is "0".
    const auto at = event.getEventRelativeTo (this).position;
    painter.setKeyColour (snapshot.getPixelAt (juce::roundToInt (at.x), juce::roundToInt (at.y)));
    publishKeyColour (true);
}

} // namespace maquillage
