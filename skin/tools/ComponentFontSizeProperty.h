#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** The font-height slider row of the component property panel (-1 to 250 in steps of 1, skewed 0.3): it
    keeps its own copy of the value and broadcasts every time it is set. Message thread. */
class ComponentFontSizeProperty : public juce::SliderPropertyComponent, public juce::ChangeBroadcaster
{
public:
    /** A row labelled with the name. Message thread. */
    explicit ComponentFontSizeProperty (const juce::String& name);

    ~ComponentFontSizeProperty() override;

    /** Keeps the value, moves the slider to it and broadcasts, also for an unchanged value. Message thread.
     */
    void setValue (double newValue) override;

    /** The value kept. Message thread. */
    double getValue() const override;

    /** The slider. Message thread. */
    juce::Slider& getSlider() noexcept { return slider; }

private:
    double value = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentFontSizeProperty)
};

} // namespace maquillage
