#pragma once

#include "skin/tree/LayoutComponent.h"

namespace maquillage
{

/** The drag highlight window: a click-through desktop window without title bar laid over a node while
    something is dragged over it, painted with the node's drop-highlight background (green-yellow without
    one); the drags it receives go to the node. Message thread. */
class LayoutComponent::Window : public juce::Component,
                                public juce::DragAndDropTarget,
                                public juce::FileDragAndDropTarget
{
public:
    /** The style flags of both helper windows: temporary, ignoring clicks and keys. */
    static constexpr int kStyleFlags = juce::ComponentPeer::windowIsTemporary |
                                       juce::ComponentPeer::windowIgnoresMouseClicks |
                                       juce::ComponentPeer::windowIgnoresKeyPresses;

    /** Puts a window named after the node over the node's screen bounds. */
    Window (BackgroundPainter* painter, LayoutComponent* owner);

    /** Shows the window again over the node's current screen bounds. */
    void showOverOwner();

    void paint (juce::Graphics& g) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

private:
    BackgroundPainter* painter = nullptr;
    LayoutComponent* owner = nullptr;

    JUCE_DECLARE_NON_COPYABLE (Window)
};

} // namespace maquillage
