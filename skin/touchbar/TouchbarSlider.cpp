#include "skin/touchbar/TouchbarSlider.h"

namespace maquillage
{

TouchbarSlider::TouchbarSlider (const juce::String& itemIdentifier) : headless::SliderItem (itemIdentifier)
{
    action = [] (headless::SliderItem& sender) { sliderValueChanged (sender); };
}

void TouchbarSlider::sliderValueChanged (headless::SliderItem& sender)
{
    auto* item = dynamic_cast<TouchbarSlider*> (&sender);
    auto* node = item != nullptr ? item->getLayoutComponent() : nullptr;
    auto* slider =
        node != nullptr ? dynamic_cast<StylableImageSliderComponent*> (node->getComponent()) : nullptr;

    // The action manager listens to the skin slider itself: its notification is the one road to the
    // controls and the value script, so that a touch sends them once.
    if (slider != nullptr)
        slider->setValue (sender.slider.doubleValue, juce::sendNotificationAsync);
}

} // namespace maquillage
