#pragma once

#include "skin/widgets/ComponentAdditionalBehaviour.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** A stock JUCE slider standing in for an image slider while a skin is laid out: bound to the same
    controls, drawn by the look-and-feel, with no text box. Message thread. */
class StylableDebugSliderComponent : public juce::Slider, public ComponentAdditionalBehaviour
{
public:
    explicit StylableDebugSliderComponent (SliderStyle style = LinearHorizontal);

    /** The element's tag chooses the orientation ("slider-vertical", "slider-rotary", else horizontal);
        no text box; a manager that hears sliders hears this one. */
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* source,
                     GuiActionManager* manager, const juce::XmlElement* element) override;
    /** Reads nothing of the style; repaints through the timed repainter when repaintNow. */
    void applyStyle (const LayoutComponentStyle& style, SkinSource* source, bool repaintNow) override;
    juce::String getTypeName() const override { return "debugSliderComponent"; }
    bool interceptsMouseClicks() const override { return true; }
    /** Moves to a number value (Normal, Real or Polar) as a proportion of the range, 0 to 1, silently; other
        kinds and numbers that are none change nothing. */
    void setControlValue (const control::ControlAddress& address,
                          const control::ControlValue& value) override;
    /** The position as a proportion of the range, as a normal value. */
    control::ControlValue getControlValue (const control::ControlAddress& address = {}) const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StylableDebugSliderComponent)
};

/** The "debug-slider-vertical". */
class StylableDebugSliderComponentVertical : public StylableDebugSliderComponent
{
public:
    StylableDebugSliderComponentVertical() : StylableDebugSliderComponent (LinearVertical) {}
    juce::String getTypeName() const override { return "debug-slider-vertical"; }
};

/** The "debug-slider-horizontal". */
class StylableDebugSliderComponentHorizontal : public StylableDebugSliderComponent
{
public:
    StylableDebugSliderComponentHorizontal() : StylableDebugSliderComponent (LinearHorizontal) {}
    juce::String getTypeName() const override { return "debug-slider-horizontal"; }
};

/** The "debug-slider-rotary". */
class StylableDebugSliderComponentRotary : public StylableDebugSliderComponent
{
public:
    StylableDebugSliderComponentRotary() : StylableDebugSliderComponent (Rotary) {}
    juce::String getTypeName() const override { return "debug-slider-rotary"; }
};

} // namespace maquillage
