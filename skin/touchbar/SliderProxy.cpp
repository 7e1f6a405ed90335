/*
 * Carries a skin slider's value over to a bar slider, once on attaching and then on each change
 * the skin slider reports.
 */
#include "skin/touchbar/SliderProxy.h"

namespace maquillage
{

void SliderProxy::attach (LayoutComponent* node, headless::SliderItem* item)
{
    detach();
    nsSlider = item;

    if (follow (node, node != nullptr ? dynamic_cast<StylableImageSliderComponent*> (node->getComponent())
                                      : nullptr))
    {
        widget->addImageSliderListener (this);
        imageSliderValueChanged (widget);
    }
}

void SliderProxy::detach()
{
    if (widget != nullptr)
        widget->removeImageSliderListener (this);

    stopFollowing();
    nsSlider = nullptr;
}

void SliderProxy::imageSliderValueChanged (StylableImageSliderComponent* slider)
{
    // Written straight to the field rather than through slideTo, so the item's action does not
    // run.
    if (slider != nullptr && nsSlider != nullptr)
        nsSlider->slider.doubleValue = slider->getValue();
}

} // namespace maquillage
