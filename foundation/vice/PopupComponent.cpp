/*
 * Floats a borrowed component in a desktop window of its own, placed by the screen position of
 * another component. While it is shown, a component listener lays it out again whenever the
 * attachment or its window moves, and a global mouse listener starts or stops the timer that hides
 * it. The shown flag gates all of this, so show and hide may be called repeatedly.
 */
#include "foundation/vice/PopupComponent.h"

namespace vice
{

PopupComponent::PopupComponent (juce::Component* contentComponent) : content (contentComponent)
{
    setOpaque (true);
    setAlwaysOnTop (true);

    if (content != nullptr)
    {
        addAndMakeVisible (content);
        content->setBounds (1, 1, getWidth() - 2, getHeight() - 2);
    }
}

PopupComponent::~PopupComponent()
{
    stopTimer();

    if (shown)
        hide();

    stopListening();

    if (content != nullptr)
        removeChildComponent (content);
}

void PopupComponent::stopListening()
{
    if (attachment != nullptr)
        attachment->removeComponentListener (this);

    if (attachmentTop != nullptr && attachmentTop != attachment)
        attachmentTop->removeComponentListener (this);
}

void PopupComponent::setAttachment (Placement newPlacement, juce::Component* newAttachment, Sizing newSizing)
{
    if (newPlacement == placement && newAttachment == attachment && newSizing == sizing)
        return;

    stopListening();
    attachment = newAttachment;
    attachmentTop = attachment != nullptr ? attachment->getTopLevelComponent() : nullptr;

    if (attachment != nullptr)
        attachment->addComponentListener (this);

    // Dragging the whole window does not move the attachment within its parent, so the top-level
    // component is watched as well. When both are the same component, one registration is enough.
    if (attachmentTop != nullptr && attachmentTop != attachment)
        attachmentTop->addComponentListener (this);

    placement = newPlacement;
    sizing = newSizing;

    if (shown)
        layout();
}

// Sizes first and places second, because above and leftOf need the final size. With an attachment
// at (100, 300) of 80 by 20 and a pop-up 200 high, matchWidth with above gives (100, 100) at 80 by
// 200, and with below it gives (100, 320).
void PopupComponent::layout()
{
    if ((placement == Placement::none && sizing == Sizing::none) || attachment == nullptr)
        return;

    const auto origin = attachment->getScreenPosition();
    const auto aw = attachment->getWidth();
    const auto ah = attachment->getHeight();
    auto bounds = getBounds();

    if (sizing == Sizing::matchWidth || sizing == Sizing::matchSize)
        bounds.setWidth (aw);

    if (sizing == Sizing::matchHeight || sizing == Sizing::matchSize)
        bounds.setHeight (ah);

    switch (placement)
    {
    case Placement::over:
        bounds.setPosition (origin);
        break;
    case Placement::below:
        bounds.setPosition (origin.x, origin.y + ah);
        break;
    case Placement::above:
        bounds.setPosition (origin.x, origin.y - bounds.getHeight());
        break;
    case Placement::leftOf:
        bounds.setPosition (origin.x - bounds.getWidth(), origin.y);
        break;
    case Placement::rightOf:
        bounds.setPosition (origin.x + aw, origin.y);
        break;
    case Placement::none:
        break;
    }

    setBounds (bounds);
}

void PopupComponent::show()
{
    if (shown)
        return;

    addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowHasDropShadow);
    layout();
    setVisible (true);
    // The listener is global because the mouse also has to be noticed over the attachment, which
    // is not a child of the pop-up.
    juce::Desktop::getInstance().addGlobalMouseListener (this);

    // The countdown begins at once, so a pop-up that the mouse never enters goes away too.
    if (hideDelay > 0)
        startTimer (hideDelay);

    shown = true;
}

void PopupComponent::hide()
{
    if (!shown)
        return;

    juce::Desktop::getInstance().removeGlobalMouseListener (this);
    removeFromDesktop();

    if (hideDelay > 0)
        stopTimer();

    shown = false;
}

// Compares screen areas, not components: moving from the pop-up onto a child inside it raises an
// exit event but does not count as leaving.
bool PopupComponent::isPointerOverUs (juce::Point<int> screenPosition) const
{
    if (getScreenBounds().contains (screenPosition))
        return true;

    return attachment != nullptr && attachment->getScreenBounds().contains (screenPosition);
}

void PopupComponent::mouseEnter (const juce::MouseEvent& event)
{
    if (shown && hideDelay > 0 && isPointerOverUs (event.getScreenPosition()))
        stopTimer();
}

void PopupComponent::mouseExit (const juce::MouseEvent& event)
{
    if (shown && hideDelay > 0 && !isPointerOverUs (event.getScreenPosition()))
        startTimer (hideDelay);
}

void PopupComponent::paint (juce::Graphics& g)
{
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRect (getLocalBounds(), 1);
}

void PopupComponent::resized()
{
    if (content != nullptr)
        content->setBounds (1, 1, getWidth() - 2, getHeight() - 2);
}

void PopupComponent::componentMovedOrResized (juce::Component&, bool, bool)
{
    if (shown)
        layout();
}

void PopupComponent::timerCallback()
{
    hide();
}

} // namespace vice
