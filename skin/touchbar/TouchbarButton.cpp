/*
 * Links a native button and a skin node in both directions: a proxy attached to the node follows
 * it, and a touch travels back through the static buttonClicked to the GuiActionManager.
 */
#include "skin/touchbar/TouchbarButton.h"

#include "skin/tree/GuiActionManager.h"

namespace maquillage
{

TouchbarButton::TouchbarButton (const juce::String& initialTitle)
{
    setTitle (initialTitle);
    action = [] (headless::Control& sender) { buttonClicked (sender); };
    imagePosition = imageLeft;
    sendActionOnMask = 2;
}

TouchbarButton::~TouchbarButton()
{
    // Detached while the button is still whole, since the proxy was given a pointer to it.
    buttonProxy.detach();
}

void TouchbarButton::setLayoutComponent (LayoutComponent* node)
{
    if (layoutComponent.set (node))
        buttonProxy.attach (node, this);
}

void TouchbarButton::buttonClicked (headless::Control& sender)
{
    // A failed cast or a deleted node leaves widget null, and the touch is then dropped below.
    auto* button = dynamic_cast<TouchbarButton*> (&sender);
    auto* node = button != nullptr ? button->getLayoutComponent() : nullptr;
    auto* widget =
        node != nullptr ? dynamic_cast<StylableImageButtonComponent*> (node->getComponent()) : nullptr;
    auto* actions = GuiActionManager::getInstance();

    if (widget == nullptr || actions == nullptr)
        return;

    actions->buttonClicked (widget);
    button->highlighted = true;
}

} // namespace maquillage
