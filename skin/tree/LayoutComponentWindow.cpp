#include "skin/tree/LayoutComponentWindow.h"

#include "skin/style/BackgroundPainter.h"

namespace maquillage
{

LayoutComponent::Window::Window (BackgroundPainter* backgroundPainter, LayoutComponent* node)
    : painter (backgroundPainter), owner (node)
{
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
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

bool LayoutComponent::Window::isInterestedInDragSource (const SourceDetails& details)
{
    return owner->isInterestedInDragSource (details);
}

void LayoutComponent::Window::itemDragEnter (const SourceDetails& details)
{
    owner->itemDragEnter (details);
}

void LayoutComponent::Window::itemDragExit (const SourceDetails& details)
{
    owner->itemDragExit (details);
    owner->giveCursorBack();

    // The last step: the node deletes this window.
    owner->deleteDragHighlightWindow();
}

void LayoutComponent::Window::itemDropped (const SourceDetails& details)
{
    owner->itemDropped (details);
}

bool LayoutComponent::Window::isInterestedInFileDrag (const juce::StringArray& files)
{
    return owner->isInterestedInFileDrag (files);
}

void LayoutComponent::Window::fileDragEnter (const juce::StringArray& files, int x, int y)
{
    owner->fileDragEnter (files, x, y);
}

void LayoutComponent::Window::fileDragExit (const juce::StringArray& files)
{
    owner->fileDragExit (files);
    owner->deleteDragHighlightWindow();
}

void LayoutComponent::Window::filesDropped (const juce::StringArray& files, int x, int y)
{
    owner->filesDropped (files, x, y);
}

} // namespace maquillage
