/*
 * Binds one bar button to one skin node. Attaching first drops the old binding, then a style
 * change refreshes the stored look and passes through the state handler, which paints that look
 * for the current toggle state.
 */
#include "skin/touchbar/ButtonProxy.h"

namespace maquillage
{

void ButtonProxy::attach (LayoutComponent* node, headless::Button* button)
{
    detach();
    nsButton = button;

    if (follow (node, node != nullptr ? dynamic_cast<StylableImageButtonComponent*> (node->getComponent())
                                      : nullptr))
    {
        widget->addListener (this);
        styleChanged (node);
    }

    // Runs after the style was applied, so dark grey fills in only where no bezel colour was set.
    if (button != nullptr && !button->bezelColor.has_value())
        button->bezelColor = headless::Colours::darkGray();
}

void ButtonProxy::detach()
{
    // The listener goes first, while the widget pointer is still held.
    if (widget != nullptr)
        widget->removeListener (this);

    stopFollowing();
    look = {};
    nsButton = nullptr;
}

void ButtonProxy::buttonStateChanged (StylableImageButtonComponent* button)
{
    if (button != nullptr && nsButton != nullptr)
        look.applyTo (*nsButton, button->getToggleState());
}

void ButtonProxy::styleChanged (LayoutComponent* node)
{
    if (node != nullptr)
        look.read (node->describedStyle, node->getSkinSource());

    buttonStateChanged (widget);
}

} // namespace maquillage
