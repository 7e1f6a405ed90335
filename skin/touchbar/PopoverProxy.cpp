/*
 * Ties a pop-over item to a skin node and builds the button that opens it. Text goes to both the
 * collapsed label and the button's title, while the look and toggle state go to the button alone.
 * Style and text changes both end in the state handler, which does the final refresh from the
 * widget.
 */
#include "skin/touchbar/PopoverProxy.h"

namespace maquillage
{

void PopoverProxy::attach (LayoutComponent* node, headless::PopoverItem* popover)
{
    detach();
    nsPopover = popover;

    if (follow (node, node != nullptr ? dynamic_cast<StylableImageButtonComponent*> (node->getComponent())
                                      : nullptr))
        widget->addListener (this);

    // The opening button is made even when the node is null or its widget is no image button.
    if (popover != nullptr)
    {
        auto button = std::make_unique<headless::Button>();
        button->setTitle (popover->collapsedRepresentationLabel);
        // The item owns the button that holds this action, so the captured pointer is used only
        // while the button belongs to that item.
        button->action = [popover] (headless::Control&) { popover->showPopover(); };
        button->sendActionOnMask = 2;

        if (node != nullptr && node->getText().isNotEmpty())
            button->imagePosition = headless::Button::imageLeft;

        nsButton = button.get();
        popover->collapsedRepresentation = std::move (button);
    }

    // Read once the button exists, so that it shows the node's colours from the start.
    if (widget != nullptr)
        styleChanged (node);
}

void PopoverProxy::detach()
{
    if (widget != nullptr)
        widget->removeListener (this);

    stopFollowing();
    look = {};
    nsPopover = nullptr;
}

void PopoverProxy::showText (const juce::String& text)
{
    if (nsPopover != nullptr)
        nsPopover->collapsedRepresentationLabel = text;

    if (nsButton != nullptr)
        nsButton->setTitle (text);
}

void PopoverProxy::buttonStateChanged (StylableImageButtonComponent* button)
{
    if (button == nullptr)
        return;

    showText (button->getText());

    if (nsButton != nullptr)
        look.applyTo (*nsButton, button->getToggleState());
}

void PopoverProxy::styleChanged (LayoutComponent* node)
{
    if (node != nullptr)
        look.read (node->describedStyle, node->getSkinSource());

    buttonStateChanged (widget);
}

void PopoverProxy::textChanged (LayoutComponent* node)
{
    if (node == nullptr)
        return;

    const auto text = node->getText();
    showText (text);

    if (text.isNotEmpty() && nsButton != nullptr)
        nsButton->imagePosition = headless::Button::imageLeft;

    // With a widget present its own text is shown last: node text "A" and widget text "B" leave
    // the label at "B". Without one, the node's text stays.
    buttonStateChanged (widget);
}

} // namespace maquillage
