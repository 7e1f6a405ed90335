/*
 * Copies a skin block's text into a bar label, once on attaching and again on each notification,
 * and asks for a redraw each time.
 */
#include "skin/touchbar/LabelProxy.h"

namespace maquillage
{

void LabelProxy::attach (LayoutComponent* node, headless::TextField* label)
{
    detach();
    nsLabel = label;

    if (follow (node,
                node != nullptr ? dynamic_cast<StylableGenericComponent*> (node->getComponent()) : nullptr))
    {
        widget->addListener (this);
        blockTextChanged (widget);
    }
}

void LabelProxy::detach()
{
    // Unregisters while the widget is still known, since stopFollowing comes next.
    if (widget != nullptr)
        widget->removeListener (this);

    stopFollowing();
    nsLabel = nullptr;
}

void LabelProxy::blockTextChanged (StylableGenericComponent* block)
{
    if (block != nullptr && nsLabel != nullptr)
    {
        nsLabel->stringValue = block->getText();
        nsLabel->setNeedsDisplay();
    }
}

} // namespace maquillage
