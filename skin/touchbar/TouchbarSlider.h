#pragma once

#include "skin/touchbar/SliderProxy.h"

namespace maquillage
{

/** A bar's slider item mirroring a skin node's image slider both ways. It forgets its node when the node
    is deleted. Message thread. */
class TouchbarSlider : public headless::SliderItem
{
public:
    /** An item of the identifier whose slider's action is sliderValueChanged. */
    explicit TouchbarSlider (const juce::String& itemIdentifier);
    ~TouchbarSlider() override { sliderProxy.detach(); }

    /** Stores a new node and follows it (nothing else for the same node or null). */
    void setLayoutComponent (LayoutComponent* node)
    {
        if (layoutComponent.set (node))
            sliderProxy.attach (node, this);
    }

    LayoutComponent* getLayoutComponent() const noexcept { return layoutComponent.get(); }
    const SliderProxy& getProxy() const noexcept { return sliderProxy; }

    /** The native slider moved: the skin slider takes its value with an asynchronous notification, which
        is how the action manager hears of it, as of a drag. Nothing without a node or when its widget is
        no image slider. */
    static void sliderValueChanged (headless::SliderItem& sender);

private:
    TouchbarNodeSlot layoutComponent;
    SliderProxy sliderProxy;
};

} // namespace maquillage
