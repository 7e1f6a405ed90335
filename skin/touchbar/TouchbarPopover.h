#pragma once

#include "skin/touchbar/PopoverProxy.h"

namespace maquillage
{

/** A bar's pop-over item mirroring a skin node: its collapsed button only opens the pop-over bar, nothing
    reaching the node. Message thread. */
class TouchbarPopover : public headless::PopoverItem
{
public:
    using headless::PopoverItem::PopoverItem;
    ~TouchbarPopover() override { popoverProxy.detach(); }

    /** Stores a new node and follows it (nothing else for the same node or null). */
    void setLayoutComponent (LayoutComponent* node)
    {
        if (layoutComponent.set (node))
            popoverProxy.attach (node, this);
    }

    /** The node, null once deleted. */
    LayoutComponent* getLayoutComponent() const noexcept { return layoutComponent.get(); }

    const PopoverProxy& getProxy() const noexcept { return popoverProxy; }

private:
    TouchbarNodeSlot layoutComponent;
    PopoverProxy popoverProxy;
};

} // namespace maquillage
