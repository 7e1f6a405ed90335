#pragma once

#include "skin/touchbar/TouchbarLook.h"
#include "skin/touchbar/TouchbarNodeFollower.h"
#include "skin/widgets/StylableImageButtonComponent.h"

namespace maquillage
{

/** What keeps a bar's pop-over like its skin node: the collapsed label follows the node's text and the skin
    button's, and the button that opens the pop-over (made here) shows the node's style and the skin
    button's toggle state. It forgets the node or the widget when either is deleted. Message thread. */
class PopoverProxy : public StylableImageButtonComponent::Listener,
                     public TouchbarNodeFollower<StylableImageButtonComponent>
{
public:
    PopoverProxy() = default;
    ~PopoverProxy() override { detach(); }

    /** Follows the node onto the pop-over item, giving the item the button that opens it; the style and
        state are shown on that button as soon as it exists. */
    void attach (LayoutComponent* node, headless::PopoverItem* popover);

    /** Stops following; the opening button stays the item's. */
    void detach();

    /** The widget's value does not show on the bar. */
    void buttonValueChanged (StylableImageButtonComponent*) override {}

    /** The skin button's text becomes the collapsed label, then its toggle state shows on the button. */
    void buttonStateChanged (StylableImageButtonComponent* button) override;

    /** Reads the node's style again, then shows the state. */
    void styleChanged (LayoutComponent* node) override;

    /** The node's text becomes the collapsed label, the image going left of a text; then the state. */
    void textChanged (LayoutComponent* node) override;

    /** The button that opens the pop-over, or null before the proxy was attached. */
    headless::Button* getButton() const noexcept { return nsButton; }

private:
    void showText (const juce::String& text);

    headless::PopoverItem* nsPopover = nullptr;
    headless::Button* nsButton = nullptr;
    TouchbarButtonLook look;
};

} // namespace maquillage
