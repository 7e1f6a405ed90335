#pragma once

#include "skin/tree/LayoutComponentDropForwarder.h"

namespace maquillage
{

/** The drag highlight window: a click-through desktop window without title bar laid over a node while
    something is dragged over it, painted with the node's drop-highlight background (green-yellow without
    one); the drags it receives go to the node. Message thread. */
class LayoutComponent::Window : public juce::Component, public LayoutComponent::DropForwarder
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

    /** After the node's exit, the cursors go back and the node deletes this window. */
    void itemDragExit (const SourceDetails& details) override;

    /** After the node's exit, the node deletes this window. */
    void fileDragExit (const juce::StringArray& files) override;

private:
    BackgroundPainter* painter = nullptr;

    JUCE_DECLARE_NON_COPYABLE (Window)
};

} // namespace maquillage
