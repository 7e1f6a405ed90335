/*
 * Covers a node with a temporary desktop window while a drag is over it. The constructor shows it
 * at once, showOverOwner brings it back at the node's current place, and the exit handlers pass
 * the event on before the node deletes the window.
 */
#include "skin/tree/LayoutComponentWindow.h"

#include "skin/style/BackgroundPainter.h"

namespace maquillage
{

LayoutComponent::Window::Window (BackgroundPainter* backgroundPainter, LayoutComponent* node)
    : DropForwarder (node), painter (backgroundPainter)
{
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    // A desktop window has no parent, so its bounds are screen coordinates.
    const auto bounds = owner->getScreenBounds();
    addToDesktop (kStyleFlags, nullptr);
    setBounds (bounds);
    setVisible (true);
    setName (owner->getName() + " Window");
}

void LayoutComponent::Window::showOverOwner()
{
    if (!isOnDesktop())
        addToDesktop (kStyleFlags, nullptr);

    setBounds (owner->getScreenBounds());
    setVisible (true);
}

void LayoutComponent::Window::paint (juce::Graphics& g)
{
    if (painter != nullptr)
        painter->paint (g);
    else
        g.fillAll (juce::Colours::greenyellow);
}

void LayoutComponent::Window::itemDragExit (const SourceDetails& details)
{
    owner->itemDragExit (details);
    owner->giveCursorBack();

    // The last step: the node deletes this window.
    owner->deleteDragHighlightWindow();
}

void LayoutComponent::Window::fileDragExit (const juce::StringArray& files)
{
    owner->fileDragExit (files);
    // The object is gone once this returns, so nothing may follow it.
    owner->deleteDragHighlightWindow();
}

} // namespace maquillage
