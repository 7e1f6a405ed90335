#pragma once

#include "skin/touchbar/ComponentImageProxy.h"
#include "skin/touchbar/TouchbarPictureView.h"

namespace maquillage
{

/** A bar view showing a picture of another skin node, named by id. Message thread. */
class TouchbarComponentImage : public TouchbarPictureView
{
public:
    explicit TouchbarComponentImage (LayoutManager& layout) : componentProxy (layout) {}

    /** Shows the node of the id from its next text change on. */
    void setComponentImageId (const juce::String& id) { componentProxy.setComponentImageId (id, this); }

    const ComponentImageProxy& getProxy() const noexcept { return componentProxy; }

private:
    ComponentImageProxy componentProxy;
};

} // namespace maquillage
