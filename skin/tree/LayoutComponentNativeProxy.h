#pragma once

#include "skin/tree/LayoutComponentDropForwarder.h"
#include "skin/widgets/HandleChangeListener.h"

namespace maquillage
{

/** The native proxy: a transparent child window that floats over a node whose widget is a native view, so
    that the node's other children, moved into it, stay visible above the view. It follows the node, its
    window and the window of the parent node's widget, and forgets each of them when it is deleted; the
    drags it receives go to the node. Message thread. */
class LayoutComponent::NativeProxyComponent : public juce::Component,
                                              public juce::ComponentListener,
                                              public LayoutComponent::DropForwarder,
                                              public HandleChangeListener,
                                              private juce::AsyncUpdater
{
public:
    /** An unattached proxy named after the node's widget (else the node's component ID) with
        "-NativeProxyComponent". */
    explicit NativeProxyComponent (LayoutComponent* owner);

    /** Stops following what it follows and leaves the desktop. */
    ~NativeProxyComponent() override;

    /** Puts the proxy on the desktop as a child window of the node's window, once. */
    void attachToOwnerWindow();

    /** Whether the proxy was attached. */
    bool isAttached() const noexcept { return attached; }

    /** Places the proxy over the node, 10 pixels up and left, in the node's window. */
    void updateBounds();

    /** Takes the alpha of the first overlaid child's widget. */
    void childrenChanged() override;

    /** Nothing: the proxy places itself by its node, whatever native view lies below. */
    void nativeHandleChanged (void*) override {}

    /** Paints nothing: only its children show. */
    void paint (juce::Graphics&) override {}

    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void componentBroughtToFront (juce::Component& component) override;
    void componentVisibilityChanged (juce::Component& component) override;
    void componentParentHierarchyChanged (juce::Component&) override {}
    void componentBeingDeleted (juce::Component& component) override;

private:
    void handleAsyncUpdate() override;
    void follow (juce::Component*& slot, juce::Component* component);
    void takeOverlaidAlpha();

    bool attached = false;
    bool attaching = false;
    juce::Component* ownerWindowComponent = nullptr;
    juce::Component* parentWidgetWindowComponent = nullptr;
    bool followingOwner = false;
    int desktopFlags = 0;

    JUCE_DECLARE_NON_COPYABLE (NativeProxyComponent)
};

} // namespace maquillage
