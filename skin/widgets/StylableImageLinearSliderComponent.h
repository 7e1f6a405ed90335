#pragma once

#include "skin/style/BackgroundPainter.h"
#include "skin/style/LayoutComponentStyle.h"
#include "skin/widgets/StylableImageSliderComponent.h"

#include <optional>

namespace maquillage
{

/** The skin's linear slider over 0 to 1 (step 0.001): its background from the style, its thumb from the
    style's "button-normal" image (none without one), a half-opacity thumb at the take-over value, an
    optional style of its own while it rests on its default position. A control value sets it without
    telling; the values the user sets reach the action manager it was initialised with, as its slider
    listener. Values set on other threads are applied on the message thread. Message thread. */
class StylableImageLinearSliderComponent : public StylableImageSliderComponent, public juce::MessageListener
{
public:
    /** A slider of the style at 0, without a text box. */
    explicit StylableImageLinearSliderComponent (
        juce::Slider::SliderStyle style = juce::Slider::LinearHorizontal);
    ~StylableImageLinearSliderComponent() override;

    juce::String getTypeName() const override { return "slider"; }

    /** Makes the action manager (when given) a slider listener; the element's tag picks the orientation
        ("slider-vertical", else horizontal); then the parameters
        "position", "defaultPosition", "defaultPositionStyleClass", "tooltipText", "invert",
        "velocityBased" (with its nested parameters) and "interval", then the style. */
    void initialise (const LayoutComponentStyle& style, const juce::String&, SkinSource* source,
                     GuiActionManager*, const juce::XmlElement* element) override;
    /** Sliders always take clicks. */
    bool interceptsMouseClicks() const override { return true; }
    /** Background colour and painter, thumb images and the padding of the thumb's travel. */
    void applyStyle (const LayoutComponentStyle& style, SkinSource* source, bool repaintNow) override;
    /** The normal payload (inverted with "invert") as the slider's proportion, without telling. */
    void setControlValue (const control::ControlAddress& address,
                          const control::ControlValue& value) override;
    /** The slider's proportion (inverted with "invert") as a normal value. */
    control::ControlValue getControlValue (const control::ControlAddress& address = {}) const override;

    /** Every value the widget applies goes through here; from another thread it is posted and applied on
        the message thread with the same notification. */
    void setValue (double newValue, juce::NotificationType notification = juce::sendNotificationAsync);

    void setTakeOverValue (double value) override;
    double getTakeOverValue() const override { return takeOverValue; }

    /** Whether the control value runs against the slider. */
    bool isInverted() const noexcept { return invert; }

    /** The thumb's top-left corner for a proportion of the travel. */
    juce::Point<float> getThumbPosition (double proportion) const;

    /** A user's value (drag, wheel, double-click) is applied as setValue does. */
    void valueChanged() override;
    void handleMessage (const juce::Message& message) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void afterValueApplied (double requested);
    void paintThumb (juce::Graphics& g, juce::Point<float> where, float opacity);

    double takeOverValue = 0.0;
    bool hasDefaultPositionStyle = false;
    LayoutComponentStyle defaultPositionStyle, normalStyle;
    const LayoutComponentStyle* currentStyle = nullptr;
    LayoutColor backgroundColour;
    BackgroundPainter backgroundPainter, thumbPainter;
    int paddingTop = 0, paddingBottom = 0, paddingLeft = 0, paddingRight = 0;
    bool invert = false;
    bool applying = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StylableImageLinearSliderComponent)
};

/** The skin's "slider-horizontal". Message thread. */
class StylableImageLinearSliderComponentHorizontal : public StylableImageLinearSliderComponent
{
public:
    /** A horizontal slider at 0. */
    StylableImageLinearSliderComponentHorizontal();

    juce::String getTypeName() const override { return "slider-horizontal"; }
};

/** The skin's "slider-vertical". Message thread. */
class StylableImageLinearSliderComponentVertical : public StylableImageLinearSliderComponent
{
public:
    /** A vertical slider at 0. */
    StylableImageLinearSliderComponentVertical();

    juce::String getTypeName() const override { return "slider-vertical"; }
};

} // namespace maquillage
