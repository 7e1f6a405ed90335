/*
 * Mirrors a wrapped slider in whole-number steps and shows each option as text from the recorder
 * thread. Changes travel both ways: valueChanged pushes the own value to the wrapped slider, and
 * the listener callback pulls it back. Both compare first, so an echoed equal value ends the
 * exchange.
 */
#include "audio/QualityPropertySlider.h"

#include "audio/RecorderThread.h"

namespace brio
{

namespace
{
    bool differs (double a, double b) noexcept
    {
        // NaN on either side counts as a difference, even against another NaN.
        return std::isnan (a) || std::isnan (b) || a != b;
    }
} // namespace

QualityPropertySlider::QualityPropertySlider (juce::Component* component)
    : juce::Slider ("QualityPropertySlider")
{
    auto* slider = dynamic_cast<juce::Slider*> (component);

    if (slider == nullptr)
    {
        // Ownership passes in on every path, so a component that is not a slider is deleted here
        // and wrapped stays null.
        delete component;
        return;
    }

    wrapped.reset (slider);
    setLookAndFeel (&wrapped->getLookAndFeel());
    setSliderStyle (wrapped->getSliderStyle());
    setRange (wrapped->getMinimum(), wrapped->getMaximum(), 1.0);
    wrapped->addListener (this);
    sliderValueChanged (wrapped.get());
}

QualityPropertySlider::~QualityPropertySlider()
{
    if (wrapped != nullptr)
        wrapped->removeListener (this);

    // The look-and-feel was taken from the wrapped slider, so it is detached before that member is
    // destroyed.
    setLookAndFeel (nullptr);
}

void QualityPropertySlider::valueChanged()
{
    if (wrapped != nullptr && differs (wrapped->getValue(), getValue()))
        wrapped->setValue (getValue(), juce::sendNotificationAsync);
}

void QualityPropertySlider::sliderValueChanged (juce::Slider* slider)
{
    if (slider == wrapped.get() && slider != nullptr && differs (slider->getValue(), getValue()))
        setValue (slider->getValue(), juce::dontSendNotification);
}

juce::String QualityPropertySlider::getTextFromValue (double value)
{
    const int option = static_cast<int> (value);

    if (auto* thread = torvane_engine::getRecorderThread())
        return thread->getQualityText (option);

    return juce::String (option);
}

} // namespace brio
