#pragma once

#include "skin/touchbar/TouchbarLook.h"
#include "skin/touchbar/TouchbarNodeFollower.h"
#include "skin/widgets/StylableImageButtonComponent.h"

namespace maquillage
{

/** What keeps a bar's button like its skin node's image button: the node's style colours and icons, and
    the button's toggle state. It forgets the node or the widget when either is deleted. Message thread. */
class ButtonProxy : public StylableImageButtonComponent::Listener,
                    public TouchbarNodeFollower<StylableImageButtonComponent>
{
public:
    ButtonProxy() = default;
    ~ButtonProxy() override { detach(); }

    /** Follows the node (and its widget, when it is an image button) onto the bar's button; a button that
        got no bezel colour from a skin button shows dark grey. */
    void attach (LayoutComponent* node, headless::Button* button);

    /** Stops following, forgetting the node, the widget, the button and the look. */
    void detach();

    /** Shows the skin button's toggle state: the active look when on, the normal one when off. */
    void buttonStateChanged (StylableImageButtonComponent* button) override;

    /** Reads the node's style again, then shows the state. */
    void styleChanged (LayoutComponent* node) override;

private:
    headless::Button* nsButton = nullptr;
    TouchbarButtonLook look;
};

} // namespace maquillage
