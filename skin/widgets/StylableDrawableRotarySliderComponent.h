#pragma once

#include "skin/style/BackgroundPainter.h"
#include "skin/style/LayoutComponentStyle.h"
#include "skin/widgets/CalloutContent.h"
#include "skin/widgets/StylableImageSliderComponent.h"

#include <optional>

namespace maquillage
{

/** The skin's drawn knob over 0 to 1 (step 0.001), dragged vertically: the style's knob images turned by
    the value's angle over a value arc that shows through the "button-mask" image, a lighter knob and arc at
    the take-over value, an optional pop-over shown while the value changes and an optional style of its
    own while it rests on its default position. Values set on other threads are applied on the message
    thread. Message thread, but for setValue. */
class StylableDrawableRotarySliderComponent : public StylableImageSliderComponent,
                                              public juce::MessageListener,
                                              public juce::MultiTimer
{
public:
    /** The timers: 0 shows the pop-over (only called directly), 1 hides it. */
    enum TimerId
    {
        showPopoverTimer = 0,
        hidePopoverTimer = 1
    };

    StylableDrawableRotarySliderComponent();
    ~StylableDrawableRotarySliderComponent() override;

    juce::String getTypeName() const override { return "slider-rotary-drawable"; }

    /** The action manager (when given) as a slider listener; the parameters "position",
        "defaultPosition", "start", "tooltipText", "velocityBased", "popoverHideTimeout" and
        "defaultPositionStyleClass", and the "popover" child; then the style. */
    void initialise (const LayoutComponentStyle& style, const juce::String&, SkinSource* source,
                     GuiActionManager* actions, const juce::XmlElement* element) override;
    /** Keeps the style as the normal one and applies the style in force again. */
    void applyStyle (const LayoutComponentStyle& style, SkinSource* source, bool repaintNow) override;
    bool interceptsMouseClicks() const override { return true; }
    /** A normal value sets the slider's proportion without telling; other kinds are ignored. */
    void setControlValue (const control::ControlAddress& address,
                          const control::ControlValue& value) override;
    /** The slider's proportion as a normal value. */
    control::ControlValue getControlValue (const control::ControlAddress& address = {}) const override;

    /** Every value the widget applies goes through here; from another thread it is posted and applied on
        the message thread with the same notification. */
    void setValue (double newValue, juce::NotificationType notification = juce::sendNotificationAsync);

    void setTakeOverValue (double value) override;
    double getTakeOverValue() const override { return takeOverValue; }

    /** The angles in force. */
    const KnobAngles& getAngles() const noexcept { return angles; }
    /** The pop-over's box, or null. */
    StylableCalloutBox* getPopover() const noexcept { return popover.callout.get(); }
    int getPopoverHideTimeout() const noexcept { return popoverHideTimeout; }
    /** Whether the last applied value rests on the double-click return value with its own style. */
    bool isAtDefaultPosition() const noexcept { return atDefaultPosition; }

    /** The angle the arc for an angle runs to: the origin, a full turn on when the angle lies more than
        half a turn beyond it and it is not the start angle. */
    float arcOriginFor (float angle) const noexcept;

    /** The arc of the colour up to the angle, rendered at the scale of the slider's size. */
    juce::Image renderArc (juce::Colour colour, float angle, float scale);

    void valueChanged() override;
    void handleMessage (const juce::Message& message) override;
    void timerCallback (int timerId) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void applyValue (double requested, bool changed);
    /** Hides the pop-over once the timeout has passed from now. */
    void startHideTimer();
    void applyStyleInForce (const LayoutComponentStyle& style, SkinSource* source, bool repaintNow);
    void paintKnob (juce::Graphics& g, float angle);
    float getDisplayScale() const;

    double takeOverValue = 0.0;
    bool hasDefaultPositionStyle = false, atDefaultPosition = false;
    LayoutComponentStyle defaultPositionStyle, normalStyle;
    const LayoutComponentStyle* currentStyle = nullptr;
    KnobAngles angles;
    juce::Colour arcColour = juce::Colours::black;
    BackgroundPainter backgroundPainter;
    ButtonPainter knobPainter;
    BackgroundPainter maskPainter;
    CalloutContent popover;
    int popoverHideTimeout = 500;
    double hideFromMs = 0.0; // when the hide timeout began (the millisecond counter)
    bool applying = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StylableDrawableRotarySliderComponent)
};

} // namespace maquillage
