#pragma once

#include "skin/touchbar/ButtonProxy.h"

namespace maquillage
{

/** A bar's button mirroring a skin node: a touch clicks the node's image button as the mouse would. It
    forgets its node when the node is deleted. Message thread. */
class TouchbarButton : public headless::Button
{
public:
    /** A button with the title whose action is buttonClicked, sent on the press, with its image left of
        the title. */
    explicit TouchbarButton (const juce::String& initialTitle);
    ~TouchbarButton() override;

    /** Stores a new node and follows it (nothing else for the same node or null). */
    void setLayoutComponent (LayoutComponent* node);

    /** The node, null once deleted. */
    LayoutComponent* getLayoutComponent() const noexcept { return layoutComponent.get(); }

    /** The touch: the action manager hears a click of the node's image button, then the button shows
        itself highlighted; nothing without a node or when its widget is no image button. */
    static void buttonClicked (headless::Control& sender);

    const ButtonProxy& getProxy() const noexcept { return buttonProxy; }

private:
    TouchbarNodeSlot layoutComponent;
    ButtonProxy buttonProxy;
};

} // namespace maquillage
