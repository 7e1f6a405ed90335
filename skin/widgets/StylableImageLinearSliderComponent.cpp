/*
 * Draws and drives a slider whose thumb is an image, with a second, fainter thumb at a separate
 * take-over value. Programmatic values, control values and posted ones meet in setValue, while the
 * slider's own gestures arrive through valueChanged. Both paths end in afterValueApplied, which
 * records the requested value, picks the style and tells the image listeners. Painting turns the
 * slider's value and the take-over value into positions with getThumbPosition, using the padding
 * that applyStyle stored.
 */
#include "skin/widgets/StylableImageLinearSliderComponent.h"

#include "skin/layout/LayoutManager.h"
#include "skin/tree/GuiActionManager.h"
#include "skin/widgets/TimedRepainter.h"
#include "skin/widgets/WidgetMessage.h"
#include "skin/widgets/WidgetParameters.h"

#include <cmath>

namespace maquillage
{

StylableImageLinearSliderComponent::StylableImageLinearSliderComponent (juce::Slider::SliderStyle style)
    : currentStyle (&normalStyle)
{
    setSliderStyle (style);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setRange (0.0, 1.0, 0.001);
    setPaintingIsUnclipped (true);
}

StylableImageLinearSliderComponent::~StylableImageLinearSliderComponent() = default;

void StylableImageLinearSliderComponent::initialise (const LayoutComponentStyle& style, const juce::String&,
                                                     SkinSource* source, GuiActionManager* actions,
                                                     const juce::XmlElement* element)
{
    // Stored before the parameters are read: a value set by one of them runs through
    // afterValueApplied, which may re-apply a style with this source.
    setStyleSource (source);

    if (actions != nullptr)
        addListener (actions);

    setSliderStyle (element != nullptr && element->hasTagName ("slider-vertical")
                        ? juce::Slider::LinearVertical
                        : juce::Slider::LinearHorizontal);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    hasDefaultPositionStyle = false;
    normalStyle = style;
    currentStyle = &normalStyle;

    forEachWidgetParameter (
        element,
        [this] (const juce::String& name, const juce::XmlElement& param)
        {
            if (applySliderParameter (name, param,
                                      [this] (double v) { setValue (v, juce::sendNotificationAsync); }))
                return;
            if (name == "defaultPositionStyleClass")
            {
                hasDefaultPositionStyle = true;
                if (auto* manager = LayoutManager::getInstanceWithoutCreating())
                    manager->applyStyleClasses (defaultPositionStyle, param.getStringAttribute ("value"));
            }
            else if (name == "invert")
                invert = param.getBoolAttribute ("value");
            else if (name == "interval")
                setRange (0.0, 1.0, param.getDoubleAttribute ("value"));
        });

    applyStyle (style, source, false);
}

void StylableImageLinearSliderComponent::applyStyle (const LayoutComponentStyle& style, SkinSource* source,
                                                     bool repaintNow)
{
    backgroundPainter.applyStyle (style, source);
    backgroundColour = style.backgroundColor;
    thumbPainter.setImages (style.buttonNormal.getValue(), style.buttonOver.getValue(), source, {}, {});
    // The top-left placement puts the image's corner on the painter's origin, which paintThumb
    // moves to the position from getThumbPosition.
    thumbPainter.setPlacement (
        juce::RectanglePlacement (juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop));
    paddingTop = style.paddingTop.getValue();
    paddingBottom = style.paddingBottom.getValue();
    paddingLeft = style.paddingLeft.getValue();
    paddingRight = style.paddingRight.getValue();

    if (repaintNow)
        TimedRepainter::repaint (this, false);
}

void StylableImageLinearSliderComponent::setControlValue (const control::ControlAddress&,
                                                          const control::ControlValue& value)
{
    // JUCE's slider clamps an infinity but keeps a NaN: a value that is no number changes nothing.
    auto n = value.getNormal();
    if (!std::isfinite (n))
        return;
    // With invert a control value of 0.2 rests the slider at 0.8, and getControlValue turns that
    // 0.8 back into 0.2; the two must mirror alike.
    if (invert)
        n = 1.0 - n;
    // This silences JUCE's slider listeners only: setValue still ends in afterValueApplied, so the
    // image listeners hear of control values too.
    setValue (proportionOfLengthToValue (n), juce::dontSendNotification);
}

control::ControlValue
StylableImageLinearSliderComponent::getControlValue (const control::ControlAddress&) const
{
    auto& self = const_cast<StylableImageLinearSliderComponent&> (*this); // JUCE's mapping is not const
    auto p = self.valueToProportionOfLength (getValue());
    if (invert)
        p = 1.0 - p;
    return control::ControlValue (control::ControlValue::normalTag, p);
}

void StylableImageLinearSliderComponent::setValue (double newValue, juce::NotificationType notification)
{
    if (postedOffMessageThread (*this, newValue, notification))
        return;

    // JUCE calls valueChanged from inside its setValue when a notification is asked for. The flag
    // makes that nested call do nothing; otherwise afterValueApplied would run twice and a
    // gesture's request would be taken where there was no gesture.
    applying = true;
    juce::Slider::setValue (newValue, notification);
    applying = false;
    afterValueApplied (newValue);
}

void StylableImageLinearSliderComponent::handleMessage (const juce::Message& message)
{
    applyPostedValue (message, [this] (double value, juce::NotificationType notification)
                      { setValue (value, notification); });
}

void StylableImageLinearSliderComponent::valueChanged()
{
    // The slider's own gestures change the value without passing through setValue above.
    if (!applying)
        afterValueApplied (takeGestureRequest());
}

void StylableImageLinearSliderComponent::afterValueApplied (double requested)
{
    takeOverValue = requested;

    // With a default position of 0.5, a request for exactly 0.5 selects the default position's
    // style and 0.501 the normal one.
    const auto* target =
        hasDefaultPositionStyle && isDoubleClickReturnEnabled() && getDoubleClickReturnValue() == requested
            ? &defaultPositionStyle
            : &normalStyle;
    // Comparing the pointers avoids setting up the painters again while successive values keep the
    // same style.
    if (target != currentStyle)
    {
        currentStyle = target;
        applyStyle (*target, getStyleSource(), false);
    }

    // A listener may delete the slider during the call, so the repaint needs this check.
    const juce::Component::SafePointer<juce::Component> alive (this);
    callWidgetListeners (*this, imageListeners, [this] (Listener& l) { l.imageSliderValueChanged (this); });
    if (alive != nullptr)
        TimedRepainter::repaint (this, false);
}

// Moves only the fainter thumb: the slider's value stays and no listener is told. The next value
// applied overwrites the mark.
void StylableImageLinearSliderComponent::setTakeOverValue (double value)
{
    const auto constrained = constrainToRange (value);
    if (constrained != takeOverValue)
    {
        takeOverValue = constrained;
        TimedRepainter::repaint (this, false);
    }
}

juce::Point<float> StylableImageLinearSliderComponent::getThumbPosition (double proportion) const
{
    // Without a thumb image nothing is drawn and the thumb counts as 0 long.
    const auto ratio = thumbPainter.getImageAspectRatio();
    const auto hasThumb = ratio > 0.0f;
    const auto p = static_cast<float> (proportion);
    if (getSliderStyle() != juce::Slider::LinearVertical)
    {
        // The thumb is as high as the slider and the ratio gives its width. A 200 by 20 slider
        // with ratio 1.5 and 5 pixels of padding on either side has a thumb of 30 and a travel of
        // 160, so proportion 0.5 gives x = 5 + 80 = 85.
        const auto thumb = hasThumb ? static_cast<int> (static_cast<float> (getHeight()) * ratio) : 0;
        const auto travel = getWidth() - paddingLeft - thumb - paddingRight;
        return {static_cast<float> (paddingLeft) + static_cast<float> (travel) * p,
                static_cast<float> (paddingTop)};
    }

    // Here the axis runs upwards: proportion 0 lies at the bottom of the travel and 1 at
    // paddingTop.
    const auto thumb = hasThumb ? static_cast<int> (static_cast<float> (getWidth()) / ratio) : 0;
    const auto travel = getHeight() - paddingTop - thumb - paddingBottom;
    return {static_cast<float> (paddingLeft),
            static_cast<float> (paddingTop + travel) - static_cast<float> (travel) * p};
}

void StylableImageLinearSliderComponent::paintThumb (juce::Graphics& g, juce::Point<float> where,
                                                     float opacity)
{
    // Restores the origin on return; without it the second thumb would be shifted by the first
    // one's position.
    const juce::Graphics::ScopedSaveState state (g);
    const auto over = isMouseOverOrDragging (true);
    if (thumbPainter.isActive() != over)
        thumbPainter.setActive (over);
    thumbPainter.setEnabled (isEnabled());
    thumbPainter.setMouseOver (over);
    thumbPainter.setOpacity (opacity);
    g.setOrigin (juce::Point<int> (static_cast<int> (where.x), static_cast<int> (where.y)));
    thumbPainter.paint (g);
}

void StylableImageLinearSliderComponent::paint (juce::Graphics& g)
{
    if (backgroundColour.isSet())
    {
        g.setColour (backgroundColour.getColour());
        g.fillRect (getLocalBounds());
    }

    const auto p = valueToProportionOfLength (getValue());
    const auto q = valueToProportionOfLength (getTakeOverValue());
    backgroundPainter.setEnabled (isEnabled());
    backgroundPainter.paint (g);

    paintThumb (g, getThumbPosition (p), 1.0f);
    if (p != q)
        paintThumb (g, getThumbPosition (q), 0.5f);
}

void StylableImageLinearSliderComponent::resized()
{
    juce::Slider::resized();
    backgroundPainter.setSize (getWidth(), getHeight());
    // The thumb painter gets the whole slider's size, not the thumb's; getThumbPosition derives
    // the thumb's length from that same size, so the two must change together.
    thumbPainter.setSize (getWidth(), getHeight());
}

StylableImageLinearSliderComponentHorizontal::StylableImageLinearSliderComponentHorizontal()
    : StylableImageLinearSliderComponent (juce::Slider::LinearHorizontal)
{
}

StylableImageLinearSliderComponentVertical::StylableImageLinearSliderComponentVertical()
    : StylableImageLinearSliderComponent (juce::Slider::LinearVertical)
{
}

} // namespace maquillage
