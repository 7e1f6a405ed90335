#pragma once

#include "skin/touchbar/LabelProxy.h"

namespace maquillage
{

/** A bar's label mirroring a skin node's block. It forgets its node when the node is deleted. Message
    thread. */
class TouchbarLabel : public headless::TextField
{
public:
    /** A label showing the text. */
    explicit TouchbarLabel (const juce::String& text) { stringValue = text; }
    ~TouchbarLabel() override { labelProxy.detach(); }

    /** Stores a new node and follows it (nothing else for the same node or null). */
    void setLayoutComponent (LayoutComponent* node)
    {
        if (layoutComponent.set (node))
            labelProxy.attach (node, this);
    }

    LayoutComponent* getLayoutComponent() const noexcept { return layoutComponent.get(); }
    const LabelProxy& getProxy() const noexcept { return labelProxy; }

private:
    TouchbarNodeSlot layoutComponent;
    LabelProxy labelProxy;
};

} // namespace maquillage
