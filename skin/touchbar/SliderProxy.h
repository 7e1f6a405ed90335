#pragma once

#include "skin/touchbar/HeadlessTouchBar.h"
#include "skin/touchbar/TouchbarNodeFollower.h"
#include "skin/widgets/StylableImageSliderComponent.h"

namespace maquillage
{

/** What keeps a bar's slider at its skin node's image slider's value; both share the range 0 to 1. It
    forgets the node or the slider when either is deleted. Message thread. */
class SliderProxy : public StylableImageSliderComponent::Listener,
                    public TouchbarNodeFollower<StylableImageSliderComponent>
{
public:
    SliderProxy() = default;
    ~SliderProxy() override { detach(); }

    /** Follows the node onto the item; a node whose widget is no image slider leaves the item unbound. */
    void attach (LayoutComponent* node, headless::SliderItem* item);

    /** Stops following. */
    void detach();

    /** The skin slider's value goes to the native slider unchanged. */
    void imageSliderValueChanged (StylableImageSliderComponent* slider) override;

private:
    headless::SliderItem* nsSlider = nullptr;
};

} // namespace maquillage
