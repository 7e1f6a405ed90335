/*
 * Paints a rotary slider as a background, an arc cut out by a mask and a turned knob, with a
 * second arc and knob where the take-over value lies elsewhere. Value changes meet in applyValue,
 * which setValue calls directly and the slider's own gestures reach through valueChanged; it
 * resets the take-over value, shows the pop-over, picks the style and asks for a repaint.
 * currentStyle points at one of two members, the normal style or the one for the default position.
 * Two timer ids drive the pop-over's showing and hiding.
 */
#include "skin/widgets/StylableDrawableRotarySliderComponent.h"

#include "skin/layout/LayoutManager.h"
#include "skin/tree/GuiActionManager.h"
#include "skin/widgets/StylableCalloutBox.h"
#include "skin/widgets/TimedRepainter.h"
#include "skin/widgets/WidgetParameters.h"

#include "foundation/vice/TimerDelay.h"

#include <cmath>

namespace maquillage
{

StylableDrawableRotarySliderComponent::StylableDrawableRotarySliderComponent() : currentStyle (&normalStyle)
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setRange (0.0, 1.0, 0.001);
    setPaintingIsUnclipped (true);
}

StylableDrawableRotarySliderComponent::~StylableDrawableRotarySliderComponent()
{
    // The timer callback reads the pop-over, so both timers stop before it is released.
    stopTimer (showPopoverTimer);
    stopTimer (hidePopoverTimer);
    // The content goes with its box, which leaves its modal state first.
    popover = {};
}

void StylableDrawableRotarySliderComponent::initialise (const LayoutComponentStyle& style,
                                                        const juce::String&, SkinSource* source,
                                                        GuiActionManager* actions,
                                                        const juce::XmlElement* element)
{
    setStyleSource (source);
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    if (actions != nullptr)
        addListener (actions);
    // Set before the parameters are read, because a parameter that sets the value runs through
    // applyValue, which reads the flag and both styles.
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
            // Goes through the same mapping as the slider's position, so the origin is kept as an
            // angle, the one arcs are filled from.
            if (name == "start")
                angles.origin = angles.at (param.getDoubleAttribute ("value"));
            else if (name == "popoverHideTimeout")
                popoverHideTimeout = param.getIntAttribute ("value");
            else if (name == "defaultPositionStyleClass")
            {
                hasDefaultPositionStyle = true;
                if (auto* manager = LayoutManager::getInstanceWithoutCreating())
                    manager->applyStyleClasses (defaultPositionStyle, param.getStringAttribute ("value"));
            }
        });

    // The first "popover" with children decides: empty ones are passed over, and the search ends
    // there even if its content cannot be built, which leaves the present pop-over as it is.
    if (element != nullptr)
        for (auto* child : element->getChildWithTagNameIterator ("popover"))
            if (child->getNumChildElements() > 0)
            {
                if (auto built = CalloutContent::build (*child, source); built.content != nullptr)
                    popover = std::move (built);
                break;
            }

    applyStyleInForce (style, source, false);
}

void StylableDrawableRotarySliderComponent::applyStyleInForce (const LayoutComponentStyle& style,
                                                               SkinSource* source, bool repaintNow)
{
    // Without a source the images stay as they are, while the colour, the angles and the pop-over
    // still follow the style.
    if (source != nullptr)
    {
        backgroundPainter.applyStyle (style, source);
        knobPainter.applyStyle (style, source);
        maskPainter.setImages (style.buttonMask.getValue(), style.buttonMask.getValue(), source, {}, {});
        maskPainter.setPlacement (juce::RectanglePlacement (juce::RectanglePlacement::centred));
    }
    if (style.color.isSet())
        arcColour = style.color.getColour();
    angles.applyStyle (style);
    if (popover.callout != nullptr)
        popover.callout->applyStyle (popover.style, source, false);

    if (repaintNow)
        TimedRepainter::repaint (this, false);
}

void StylableDrawableRotarySliderComponent::applyStyle (const LayoutComponentStyle& style, SkinSource*, bool)
{
    // The new style becomes the normal one, but the style in force is what gets applied: at the
    // default position the slider keeps that look, and the new style shows once the value moves
    // away. The stored source is used, not the argument.
    normalStyle = style;
    applyStyleInForce (*currentStyle, getStyleSource(), false);
}

void StylableDrawableRotarySliderComponent::setControlValue (const control::ControlAddress&,
                                                             const control::ControlValue& value)
{
    // JUCE's slider clamps an infinity but keeps a NaN: a value that is no number changes nothing.
    if (value.isNormal() && std::isfinite (value.getNormal()))
        setValue (proportionOfLengthToValue (value.getNormal()), juce::dontSendNotification);
}

control::ControlValue
StylableDrawableRotarySliderComponent::getControlValue (const control::ControlAddress&) const
{
    auto& self = const_cast<StylableDrawableRotarySliderComponent&> (*this); // JUCE's mapping is not const
    return control::ControlValue (control::ControlValue::normalTag,
                                  self.valueToProportionOfLength (getValue()));
}

void StylableDrawableRotarySliderComponent::setValue (double newValue, juce::NotificationType notification)
{
    // Off the message thread the request is posted instead, and handleMessage brings it back here
    // on the message thread.
    if (postedOffMessageThread (*this, newValue, notification))
        return;

    const auto old = getValue();
    // JUCE calls valueChanged from inside setValue when it notifies; the flag keeps applyValue
    // from running twice for one change.
    applying = true;
    juce::Slider::setValue (newValue, notification);
    applying = false;
    // The change is judged on the stored value, after the range has snapped it: with a step of
    // 0.001, asking for 0.5004 at 0.5 changes nothing.
    applyValue (newValue, getValue() != old);
}

void StylableDrawableRotarySliderComponent::valueChanged()
{
    // The slider's own gestures change the value without passing through setValue above.
    if (applying)
        return;
    applyValue (takeGestureRequest(), true);
}

void StylableDrawableRotarySliderComponent::applyValue (double requested, bool changed)
{
    // The second arc and knob vanish with each applied value, until setTakeOverValue moves them
    // off again.
    takeOverValue = getValue();
    // Called directly rather than through a timer, so the pop-over appears at once and its
    // countdown starts afresh.
    if (popover.callout != nullptr && changed)
        timerCallback (showPopoverTimer);

    // The match is exact and uses the requested value, not the snapped one.
    atDefaultPosition =
        hasDefaultPositionStyle && isDoubleClickReturnEnabled() && getDoubleClickReturnValue() == requested;
    const auto* target = atDefaultPosition ? &defaultPositionStyle : &normalStyle;
    // Styles are applied only on a switch, which spares reloading the painters at every step of a
    // drag.
    if (target != currentStyle)
    {
        currentStyle = target;
        applyStyleInForce (*target, getStyleSource(), false);
    }
    TimedRepainter::repaint (this, false);
}

void StylableDrawableRotarySliderComponent::handleMessage (const juce::Message& message)
{
    applyPostedValue (message, [this] (double value, juce::NotificationType notification)
                      { setValue (value, notification); });
}

void StylableDrawableRotarySliderComponent::setTakeOverValue (double value)
{
    // Constrained before comparing, so a move that snaps to the same step causes no repaint.
    const auto constrained = constrainToRange (value);
    if (constrained != takeOverValue)
    {
        takeOverValue = constrained;
        TimedRepainter::repaint (this, false);
    }
}

void StylableDrawableRotarySliderComponent::timerCallback (int timerId)
{
    auto* box = popover.callout.get();
    if (timerId == hidePopoverTimer)
    {
        // An early callback leaves the pop-over up for what is left of the timeout.
        if (const auto left = vice::millisecondsLeftOfDelay (hideFromMs, popoverHideTimeout); left > 0)
        {
            startTimer (hidePopoverTimer, left);
            return;
        }
        stopTimer (hidePopoverTimer);
        if (box != nullptr)
            box->setVisible (false);
    }
    else if (timerId == showPopoverTimer)
    {
        stopTimer (showPopoverTimer);
        if (box == nullptr)
            return;
        // A box already up is not launched again, but its countdown below still restarts.
        if (getWidth() > 0 && getHeight() > 0 && isShowing() && !box->isVisible())
            box->launch (this, nullptr, false);
        // While the button is held no countdown starts here; mouseUp starts it on release.
        if (!isMouseButtonDown())
            startHideTimer();
    }
}

void StylableDrawableRotarySliderComponent::startHideTimer()
{
    // The callback measures the timeout from this moment, so it is taken anew with each start.
    hideFromMs = juce::Time::getMillisecondCounterHiRes();
    startTimer (hidePopoverTimer, popoverHideTimeout);
}

void StylableDrawableRotarySliderComponent::mouseUp (const juce::MouseEvent& e)
{
    juce::Slider::mouseUp (e);
    if (popover.callout != nullptr && popover.callout->isVisible())
        startHideTimer();
}

float StylableDrawableRotarySliderComponent::arcOriginFor (float angle) const noexcept
{
    constexpr auto pi = juce::MathConstants<float>::pi;
    // Past half a turn from the origin the arc closes the other way round. With origin 0 and angle
    // 3.5 it runs from 3.5 to 6.28, spanning 2.78 instead of 3.5. An origin at the start angle is
    // exempt, so that arc can grow over the whole sweep.
    return angle > angles.origin + pi && angles.origin != angles.start ? angles.origin + 2.0f * pi
                                                                       : angles.origin;
}

float StylableDrawableRotarySliderComponent::getDisplayScale() const
{
    if (getPeer() == nullptr)
        return 1.0f;
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds());
    return display != nullptr ? static_cast<float> (display->scale) : 1.0f;
}

juce::Image StylableDrawableRotarySliderComponent::renderArc (juce::Colour colour, float angle, float scale)
{
    // Rendered in display pixels and drawn back into the component's bounds by paint: 60 x 40 at
    // scale 2 makes a 120 x 80 image. At least one pixel each way keeps the images valid.
    const auto ws = static_cast<float> (getWidth()) * scale;
    const auto hs = static_cast<float> (getHeight()) * scale;
    const auto width = juce::jmax (1, juce::roundToInt (ws));
    const auto height = juce::jmax (1, juce::roundToInt (hs));

    juce::Image mask (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (mask);
        // The mask painter is borrowed at pixel size and then put back to the component size that
        // resized gave it.
        maskPainter.setSize (width, height);
        maskPainter.paint (g);
        maskPainter.setSize (getWidth(), getHeight());
    }

    juce::Image arc (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (arc);
        // The mask's alpha becomes the clip, so the wedge shows only where the mask is opaque, and
        // partly where it is translucent.
        g.reduceClipRegion (mask, {});
        // The circle's diameter is the image's diagonal, so the wedge reaches the corners. For 30
        // x 40 it is 50, placed at -10, -5, which centres it on 15, 20.
        const auto d = std::sqrt (ws * ws + hs * hs);
        juce::Path segment;
        segment.addPieSegment (static_cast<float> (juce::roundToInt (-(d - ws) * 0.5f)),
                               static_cast<float> (juce::roundToInt (-(d - hs) * 0.5f)), d, d, angle,
                               arcOriginFor (angle), 0.0f);
        g.setColour (colour);
        g.fillPath (segment);
    }
    return arc;
}

void StylableDrawableRotarySliderComponent::paintKnob (juce::Graphics& g, float angle)
{
    // paint may call this twice with different angles, so the transform about the centre is set on
    // every call.
    knobPainter.setActive (isMouseButtonDown());
    knobPainter.setEnabled (isEnabled());
    knobPainter.setMouseOver (isMouseOver());
    knobPainter.setTransform (juce::AffineTransform::rotation (angle, static_cast<float> (getWidth()) * 0.5f,
                                                               static_cast<float> (getHeight()) * 0.5f));
    knobPainter.paint (g);
}

void StylableDrawableRotarySliderComponent::paint (juce::Graphics& g)
{
    const auto angle = angles.at (valueToProportionOfLength (getValue()));
    const auto over = isMouseOver (true);
    if (backgroundPainter.isActive() != over)
        backgroundPainter.setActive (over);
    backgroundPainter.setEnabled (isEnabled());
    backgroundPainter.setMouseOver (over);
    backgroundPainter.paint (g);

    const auto scale = getDisplayScale();
    const auto bounds = getLocalBounds().toFloat();
    g.drawImage (renderArc (arcColour, angle, scale), bounds);
    paintKnob (g, angle);

    // Equal values map to equal angles, so the second arc and its image rendering are skipped
    // unless the take-over value stands apart.
    const auto ghostAngle = angles.at (valueToProportionOfLength (getTakeOverValue()));
    if (ghostAngle != angle)
    {
        g.drawImage (renderArc (arcColour.brighter (0.6f), ghostAngle, scale), bounds);
        paintKnob (g, ghostAngle);
    }
}

void StylableDrawableRotarySliderComponent::resized()
{
    juce::Slider::resized();
    backgroundPainter.setSize (getWidth(), getHeight());
    knobPainter.setSize (getWidth(), getHeight());
    maskPainter.setSize (getWidth(), getHeight());
}

} // namespace maquillage
