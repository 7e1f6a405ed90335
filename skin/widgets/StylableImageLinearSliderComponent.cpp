#include "skin/widgets/StylableImageLinearSliderComponent.h"

#include "skin/layout/LayoutManager.h"
#include "skin/tree/GuiActionManager.h"
#include "skin/widgets/WidgetMessage.h"
#include "skin/widgets/WidgetParameters.h"

namespace maquillage
{

namespace
{
    // The message kind carrying a value set on another thread, with its notification as the integer.
    constexpr int kValueMessage = 1;

    // Without a thumb image the thumb is a bar half as long as the slider is thick.
    constexpr float kPlainThumbRatio = 0.5f;
} // namespace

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

    forEachWidgetParameter (element,
                            [this] (const juce::String& name, const juce::XmlElement& param)
                            {
                                const auto number = param.getDoubleAttribute ("value");
                                if (name == "position")
                                {
                                    const auto v = proportionOfLengthToValue (number);
                                    setDoubleClickReturnValue (true, v);
                                    setValue (v, juce::sendNotificationAsync);
                                }
                                else if (name == "defaultPosition")
                                    setDoubleClickReturnValue (true, proportionOfLengthToValue (number));
                                else if (name == "defaultPositionStyleClass")
                                {
                                    hasDefaultPositionStyle = true;
                                    if (auto* manager = LayoutManager::getInstanceWithoutCreating())
                                        manager->applyStyleClasses (defaultPositionStyle,
                                                                    param.getStringAttribute ("value"));
                                }
                                else if (name == "tooltipText")
                                    setTooltip (param.getStringAttribute ("value"));
                                else if (name == "invert")
                                    invert = param.getBoolAttribute ("value");
                                else if (name == "velocityBased")
                                {
                                    setVelocityBasedMode (param.getBoolAttribute ("value"));
                                    auto sensitivity = getVelocitySensitivity();
                                    auto threshold = getVelocityThreshold();
                                    auto offset = getVelocityOffset();
                                    auto swappable = getVelocityModeIsSwappable();
                                    for (auto* nested : param.getChildIterator())
                                    {
                                        if (!nested->hasAttribute ("name") || !nested->hasAttribute ("value"))
                                            continue;
                                        const auto nestedName = nested->getStringAttribute ("name");
                                        if (nestedName == "sensitivity")
                                            sensitivity = nested->getDoubleAttribute ("value");
                                        else if (nestedName == "threshold")
                                            threshold = nested->getIntAttribute ("value");
                                        else if (nestedName == "offset")
                                            offset = nested->getDoubleAttribute ("value");
                                        else if (nestedName == "userCanPressKeyToSwapMode")
                                            swappable = nested->getBoolAttribute ("value");
                                    }
                                    setVelocityModeParameters (sensitivity, threshold, offset, swappable);
                                }
                                else if (name == "interval")
                                    setRange (0.0, 1.0, number);
                            });

    applyStyle (style, source, false);
}

void StylableImageLinearSliderComponent::applyStyle (const LayoutComponentStyle& style, SkinSource* source,
                                                     bool repaintNow)
{
    backgroundPainter.applyStyle (style, source);
    backgroundColour = style.backgroundColor;
    thumbPainter.setImages (style.buttonNormal.getValue(), style.buttonOver.getValue(), source, {}, {});
    thumbPainter.setPlacement (
        juce::RectanglePlacement (juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop));
    paddingTop = style.paddingTop.getValue();
    paddingBottom = style.paddingBottom.getValue();
    paddingLeft = style.paddingLeft.getValue();
    paddingRight = style.paddingRight.getValue();

    if (repaintNow)
        repaint();
}

void StylableImageLinearSliderComponent::setControlValue (const control::ControlAddress&,
                                                          const control::ControlValue& value)
{
    auto n = value.getNormal();
    if (invert)
        n = 1.0 - n;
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
    if (!juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        postMessage (new WidgetMessage (kValueMessage, static_cast<juce::int64> (notification),
                                        std::make_unique<double> (newValue)));
        return;
    }

    applying = true;
    juce::Slider::setValue (newValue, notification);
    applying = false;
    afterValueApplied (newValue);
}

void StylableImageLinearSliderComponent::handleMessage (const juce::Message& message)
{
    const auto* posted = dynamic_cast<const WidgetMessage*> (&message);
    if (posted == nullptr || posted->kind != kValueMessage)
        return;

    if (const auto* value = posted->getPayload<double>())
        setValue (*value, static_cast<juce::NotificationType> (posted->integer));
}

void StylableImageLinearSliderComponent::valueChanged()
{
    // The slider's own gestures change the value without passing through setValue above.
    if (!applying)
        afterValueApplied (getValue());
}

void StylableImageLinearSliderComponent::afterValueApplied (double requested)
{
    takeOverValue = requested;

    const auto* target =
        hasDefaultPositionStyle && isDoubleClickReturnEnabled() && getDoubleClickReturnValue() == requested
            ? &defaultPositionStyle
            : &normalStyle;
    if (target != currentStyle)
    {
        currentStyle = target;
        applyStyle (*target, getStyleSource(), false);
    }

    const juce::Component::SafePointer<juce::Component> alive (this);
    callWidgetListeners (*this, imageListeners, [this] (Listener& l) { l.imageSliderValueChanged (this); });
    if (alive != nullptr)
        repaint();
}

void StylableImageLinearSliderComponent::setTakeOverValue (double value)
{
    const auto interval = getInterval();
    auto constrained = value;
    if (interval > 0.0)
        constrained = getMinimum() + interval * std::floor ((value - getMinimum()) / interval + 0.5);
    constrained = juce::jlimit (getMinimum(), getMaximum(), constrained);

    if (constrained != takeOverValue)
    {
        takeOverValue = constrained;
        repaint();
    }
}

juce::Point<float> StylableImageLinearSliderComponent::getThumbPosition (double proportion) const
{
    auto ratio = thumbPainter.getImageAspectRatio();
    const auto horizontal = getSliderStyle() != juce::Slider::LinearVertical;
    if (ratio <= 0.0f)
        ratio = horizontal ? kPlainThumbRatio : 1.0f / kPlainThumbRatio;

    const auto p = static_cast<float> (proportion);
    if (horizontal)
    {
        const auto travel = getWidth() - paddingLeft -
                            static_cast<int> (static_cast<float> (getHeight()) * ratio) - paddingRight;
        return {static_cast<float> (paddingLeft) + static_cast<float> (travel) * p,
                static_cast<float> (paddingTop)};
    }

    const auto travel =
        getHeight() - paddingTop - static_cast<int> (static_cast<float> (getWidth()) / ratio) - paddingBottom;
    return {static_cast<float> (paddingLeft),
            static_cast<float> (paddingTop + travel) - static_cast<float> (travel) * p};
}

void StylableImageLinearSliderComponent::paintThumb (juce::Graphics& g, juce::Point<float> where,
                                                     float opacity)
{
    const juce::Graphics::ScopedSaveState state (g);
    const auto over = isMouseOverOrDragging (true);
    g.setOrigin (juce::Point<int> (static_cast<int> (where.x), static_cast<int> (where.y)));

    if (thumbPainter.getImageAspectRatio() > 0.0f)
    {
        if (thumbPainter.isActive() != over)
            thumbPainter.setActive (over);
        thumbPainter.setEnabled (isEnabled());
        thumbPainter.setMouseOver (over);
        thumbPainter.setOpacity (opacity);
        thumbPainter.paint (g);
        return;
    }

    const auto horizontal = getSliderStyle() != juce::Slider::LinearVertical;
    const auto thickness = static_cast<float> (horizontal ? getHeight() : getWidth());
    const auto length = thickness * kPlainThumbRatio;
    g.setColour (juce::Colours::white.withAlpha (opacity * (isEnabled() ? 1.0f : 0.5f)));
    g.fillRect (horizontal ? juce::Rectangle<float> (length, thickness)
                           : juce::Rectangle<float> (thickness, length));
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
