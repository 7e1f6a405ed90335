#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace brio
{

/** The recording-quality slider: takes over the settings page's quality slider, mirrors its range and
    value both ways, and shows each value as the name of the current format's quality option. Message
    thread. */
class QualityPropertySlider : public juce::Slider, private juce::Slider::Listener
{
public:
    /** Takes over `component` (and deletes it) when it is a slider; otherwise works alone. */
    explicit QualityPropertySlider (juce::Component* component);

    ~QualityPropertySlider() override;

    /** The settings slider, or null. */
    juce::Slider* getWrapped() const noexcept { return wrapped.get(); }

    void valueChanged() override;
    juce::String getTextFromValue (double value) override;

private:
    std::unique_ptr<juce::Slider> wrapped;

    void sliderValueChanged (juce::Slider* slider) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QualityPropertySlider)
};

} // namespace brio
