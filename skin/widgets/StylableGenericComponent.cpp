/*
 * Holds one text painter, one border painter and one background painter and passes on to them what
 * the skin, a control or a data source sends. initialise reads the parameters first, because
 * applyStyle then uses them to override the described style. New content goes through setText,
 * which wraps it in preunit and unit, may ask the layout manager for a new width, and tells the
 * listeners before it repaints. Template arguments take a path of their own that fills
 * placeholders in place and reports whether a text changed. Code that goes on after telling
 * listeners checks a SafePointer first, since a listener may delete the block.
 */
#include "skin/widgets/StylableGenericComponent.h"

#include "skin/layout/LayoutManager.h"
#include "skin/style/LayoutComponentStyle.h"
#include "skin/tree/LayoutComponent.h"
#include "datasources/DataSourceBase.h"
#include "skin/widgets/WidgetMessage.h"
#include "skin/widgets/WidgetParameters.h"

#include <cmath>
#include <cstdio>

namespace maquillage
{

StylableGenericComponent::StylableGenericComponent()
{
    // JUCE then skips clipping to the component's bounds, so whatever the painters draw has to
    // stay inside them.
    setPaintingIsUnclipped (true);
    // Neither the block nor its children take the mouse; clicks go to whatever lies behind it.
    setInterceptsMouseClicks (false, false);
    textPainter.setOwner (this);
}

StylableGenericComponent::~StylableGenericComponent() = default;

void StylableGenericComponent::initialise (const LayoutComponentStyle& style, const juce::String& text,
                                           SkinSource* source, GuiActionManager*,
                                           const juce::XmlElement* element)
{
    skinSource = source;
    forEachWidgetParameter (element,
                            [this] (const juce::String& name, const juce::XmlElement& param)
                            {
                                const auto value = param.getStringAttribute ("value");
                                // The unit texts, decimal places and image texts are just stored
                                // here and used after the loop, so their order in the element does
                                // not matter.
                                if (name == "unit")
                                    unit = value;
                                else if (name == "preunit")
                                    preunit = value;
                                else if (name == "numberOfDecimalPlaces")
                                    numberOfDecimalPlaces =
                                        juce::jlimit (0, kMaxDecimalPlaces, value.getIntValue());
                                else if (name == "background-image")
                                {
                                    // Without an "enabled" attribute the picture is shown.
                                    // backgroundImageIsEnabled refuses the exact text "false"
                                    // alone, so a condition that is still a placeholder counts as
                                    // enabled.
                                    backgroundImageText = value;
                                    backgroundImageEnabledText = param.getStringAttribute ("enabled", "true");
                                }
                                else if (name == "tooltipText")
                                    setTooltip (value);
                                else if (name == "dynamicTooltipText")
                                    dynamicTooltip = param.getBoolAttribute ("value");
                            });

    textPainter.setOwner (this);
    // Has to follow the loop, because applyStyle reads the background image texts stored there.
    applyStyle (style, source, false);
    // An empty text keeps what the painter already holds, but the units are still put around it.
    // With preunit "-" and unit " dB", the text "6" shows as "-6 dB". The painter is set directly,
    // so no tooltip or layout update happens during loading.
    textPainter.setText (preunit + (text.isNotEmpty() ? text : textPainter.getText()) + unit, false);
    tellListeners();
}

// Callers either do this last or check a SafePointer afterwards, because a listener may delete the
// block from inside its callback.
void StylableGenericComponent::tellListeners()
{
    callWidgetListeners (*this, listeners, [this] (Listener& l) { l.blockTextChanged (this); });
}

void StylableGenericComponent::applyStyle (const LayoutComponentStyle& described, SkinSource* source,
                                           bool repaintNow)
{
    // Kept for setText, which asks for a new layout only when the width is given in the text unit.
    widthFollowsText = described.width.isSet() && described.width.getUnit() == LayoutPosition::unitText;

    // The "background-image" parameter replaces the style's own unless its condition is "false".
    auto style = described;
    if (backgroundImageText.isNotEmpty() && backgroundImageIsEnabled())
        style.backgroundImage = backgroundImageText.toString();

    backgroundPainter.applyStyle (style, source);
    textPainter.applyStyle (style);
    borderPainter.applyStyle (style);
    // JUCE does not paint what lies behind an opaque component, so this must wait until the
    // background painter has taken the new style and knows its colour.
    setOpaque (backgroundPainter.getCurrentColour().isOpaque());
    // A style without an opacity leaves the present alpha as it is; it does not reset it to 1.
    if (style.opacity.isSet())
        setAlpha (style.opacity.getValue());

    if (repaintNow)
        repaint();
}

void StylableGenericComponent::setText (const juce::String& newText)
{
    textPainter.setText (preunit + newText + unit, false);

    // The tooltip repeats the whole shown text, units included, and replaces one given by
    // "tooltipText".
    if (dynamicTooltip)
        setTooltip (textPainter.getText());

    if (widthFollowsText)
    {
        // A layout pass is costly, so it is asked for only when the measured width differs from
        // the last one. Going from "0.51" to "0.52" in a font with equally wide digits causes
        // none.
        const auto width = textPainter.getTextWidth();
        if (width != lastTextWidth)
        {
            lastTextWidth = width;
            // With another kind of parent, or with no manager alive, the width is still remembered
            // but no layout is made.
            if (auto* node = dynamic_cast<LayoutComponent*> (getParentComponent()))
                if (auto* manager = LayoutManager::getInstanceWithoutCreating())
                    manager->updateLayoutOf (node, false, true, false, 0);
        }
    }

    const juce::Component::SafePointer<juce::Component> alive (this);
    tellListeners();
    if (alive != nullptr)
        repaint();
}

void StylableGenericComponent::applyTemplatedBackgroundImage()
{
    // A path without placeholders was already loaded by applyStyle, and one with unfilled
    // placeholders names no file yet, so both leave the present picture alone.
    if (!backgroundImageText.hasTemplateKeys() || !backgroundImageText.isResolved() ||
        !backgroundImageIsEnabled())
        return;

    if (backgroundPainter.loadImage (backgroundImageText.toString(), skinSource))
        repaint();
}

bool StylableGenericComponent::setTemplateArguments (const juce::StringPairArray& arguments)
{
    // The filled texts are compared before and after, so arguments that lead to the same texts do
    // not count as a change.
    const auto imageBefore = backgroundImageText.toString();
    const auto enabledBefore = backgroundImageEnabledText.toString();
    backgroundImageText.setArguments (arguments);
    backgroundImageEnabledText.setArguments (arguments);
    auto changed = backgroundImageText.toString() != imageBefore ||
                   backgroundImageEnabledText.toString() != enabledBefore;
    if (backgroundImageText.hasTemplateKeys() || backgroundImageEnabledText.hasTemplateKeys())
        applyTemplatedBackgroundImage();

    // The call stands to the left of the || so that it runs in all cases; the other way round, a
    // changed picture would keep the text from getting its arguments.
    changed = textPainter.setTemplateArguments (arguments) || changed;
    setOpaque (backgroundPainter.getCurrentColour().isOpaque());

    if (changed)
    {
        const juce::Component::SafePointer<juce::Component> alive (this);
        tellListeners();
        if (alive != nullptr)
            repaint();
    }
    return changed;
}

bool StylableGenericComponent::hasTemplateKeys() const
{
    return textPainter.hasTemplateKeys() || backgroundImageText.hasTemplateKeys() ||
           backgroundImageEnabledText.hasTemplateKeys();
}

void StylableGenericComponent::getTemplateKeys (juce::StringArray& keys)
{
    // Keys are appended without clearing the array, so a caller can collect from several widgets;
    // a key used in two texts can appear twice.
    keys.addArray (textPainter.getTemplateKeys());
    keys.addArray (backgroundImageText.getTemplateKeys());
    keys.addArray (backgroundImageEnabledText.getTemplateKeys());
}

void StylableGenericComponent::dataSourceChanged (const DataSourceBase* source)
{
    // The text goes through setText, so it gets the units, the layout check and the listeners like
    // any other. A null source leaves the block unchanged.
    if (source != nullptr)
        setText (source->getStringAt (source->getFirstSelected(), "default"));
}

void StylableGenericComponent::selectionChanged (const DataSourceBase* source)
{
    dataSourceChanged (source);
}

// The first snprintf call only measures and the second writes, so both must keep the same format
// and arguments.
juce::String StylableGenericComponent::formatNumber (double number) const
{
    // Plain digits at any size: JUCE's own formatting cuts long texts short and gives six significant
    // digits, with an exponent from a million, when no places are asked for.
    const auto length = std::snprintf (nullptr, 0, "%.*f", numberOfDecimalPlaces, number);
    // A negative length means that formatting failed, and the result is then an empty text.
    if (length <= 0)
        return {};

    // One byte more than the length, for the terminating null: -3.14159 with two places gives
    // "-3.14", five characters in six bytes.
    juce::HeapBlock<char> digits (static_cast<size_t> (length) + 1);
    std::snprintf (digits.get(), static_cast<size_t> (length) + 1, "%.*f", numberOfDecimalPlaces, number);
    return juce::String (digits.get());
}

// The kind of the value picks the branch. A kind that no branch asks for shows an empty value,
// which leaves just preunit and unit.
void StylableGenericComponent::setControlValue (const control::ControlAddress&,
                                                const control::ControlValue& value)
{
    // A number that is none (NaN or infinite) leaves the text as it was.
    if ((value.isReal() || value.isNormal()) && !std::isfinite (value.getReal()))
        return;

    if (value.isString())
        setText (value.getString() != nullptr ? *value.getString() : juce::String());
    else if (value.isReal())
    {
        auto text = formatNumber (value.getReal());
        if (!text.containsChar ('.'))
            text << "." << juce::String::repeatedString ("0", numberOfDecimalPlaces);
        setText (text);
    }
    else if (value.isInteger())
        setText (juce::String (value.getInteger()));
    else if (value.isNormal())
        setText (formatNumber (value.getNormal()));
    else if (value.isLogic())
    {
        // The text stays as it is. The three painters switch together, which lets isActiveLook ask
        // the background painter alone.
        borderPainter.setActive (value.getLogic());
        backgroundPainter.setActive (value.getLogic());
        textPainter.setActive (value.getLogic());
        repaint();
    }
    else
        setText ({});
}

control::ControlValue StylableGenericComponent::getControlValue (const control::ControlAddress&) const
{
    // The units are part of this text, so sending it back to setControlValue would add them a
    // second time.
    return control::ControlValue (control::ControlValue::stringTag, textPainter.getText());
}

void StylableGenericComponent::setBackgroundColour (const juce::String& text)
{
    backgroundPainter.setColour (text);
    repaint();
}

void StylableGenericComponent::setBackgroundColourActive (const juce::String& text)
{
    backgroundPainter.setActiveColour (text);
    repaint();
}

void StylableGenericComponent::setBackgroundOverlayColour (const juce::String& text)
{
    backgroundPainter.setOverlayColour (text);
    repaint();
}

void StylableGenericComponent::setBackgroundOverlayColourActive (const juce::String& text)
{
    backgroundPainter.setActiveOverlayColour (text);
    repaint();
}

void StylableGenericComponent::setBorderColour (const juce::String& text)
{
    borderPainter.setColour (text);
    repaint();
}

void StylableGenericComponent::setBorderColourOver (const juce::String& text)
{
    borderPainter.setOverColour (text);
    repaint();
}

void StylableGenericComponent::handleMessage (const juce::Message& message)
{
    // A message of another class is taken as a request to repaint too; only a WidgetMessage of a
    // kind other than 0 is ignored.
    const auto* posted = dynamic_cast<const WidgetMessage*> (&message);
    if (posted == nullptr || posted->kind == 0)
        repaint();
}

void StylableGenericComponent::paint (juce::Graphics& g)
{
    // Undoes the clip set below when painting ends. The clip has to come before the background, or
    // the fill would show outside a rounded border.
    const juce::Graphics::ScopedSaveState state (g);
    if (borderPainter.hasBorder())
        g.reduceClipRegion (borderPainter.getOutlinePath (true));

    // Drawn from back to front: the border comes last and covers the edge of the fill.
    backgroundPainter.paint (g);
    textPainter.paint (g, true);
    borderPainter.paint (g);
}

void StylableGenericComponent::resized()
{
    // The painters keep sizes of their own, so a painter added to the block must be given its size
    // here as well.
    textPainter.setSize (getWidth(), getHeight());
    borderPainter.setSize (getWidth(), getHeight());
    backgroundPainter.setSize (getWidth(), getHeight());
}

} // namespace maquillage
