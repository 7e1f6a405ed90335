#pragma once

#include "skin/widgets/ComponentAdditionalBehaviour.h"
#include "skin/widgets/HandleChangeListener.h"

#include "foundation/vice/HeavyWeightWindowComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace maquillage
{

/** The skin's "native": a native child window in the skin, which the video output draws into. Its node
    keeps the other children in a native proxy above it; listeners hear each new native view, and scripts
    switch file drops on and off. Message thread. */
class StylableHeavyWeightWindowComponent : public vice::HeavyWeightWindowComponent,
                                           public ComponentAdditionalBehaviour
{
public:
    /** A widget without a native view until one is made. */
    StylableHeavyWeightWindowComponent();

    /** Lets go of the listeners without telling them; the base then destroys the native view. */
    ~StylableHeavyWeightWindowComponent() override;

    juce::String getTypeName() const override { return "native"; }
    bool interceptsMouseClicks() const override { return true; }
    bool needsNativeProxy() const override { return true; }

    /** The native child window's id, or null before it exists. */
    void* getNativeView() const override { return vice::HeavyWeightWindowComponent::getNativeView(); }

    /** Appends the listener (not owned), also when it is there already: it is then told twice. */
    void addNativeViewListener (HandleChangeListener* listener) override;

    /** Removes the first entry of the listener; nothing when it is absent. */
    void removeNativeViewListener (HandleChangeListener* listener) override;

    /** "setAcceptFileDrag" with "true" or "" accepts file drops onto the native view, any other text
        refuses them; nothing while no native view exists. Other names do nothing. */
    juce::String invokeMethod (const juce::String& name, const juce::String& argument) override;

protected:
    /** Tells every listener, in the order they were added, of the new native view. */
    void nativeViewCreated (void* nativeView) override;

private:
    std::vector<HandleChangeListener*> nativeViewListeners;

    JUCE_DECLARE_NON_COPYABLE (StylableHeavyWeightWindowComponent)
};

/** The skin's "nativeDraggable": a native view whose drags move the desktop window of the skin node at its
    top, while that node sits in the tree or in a floating window ("isOnDesktop" 0 or 1). Message thread. */
class StylableHeavyWeightWindowComponentWithDraggablePeer : public StylableHeavyWeightWindowComponent
{
public:
    StylableHeavyWeightWindowComponentWithDraggablePeer() = default;

    juce::String getTypeName() const override { return "nativeDraggable"; }

    /** Starts dragging the top-level node when it may move. */
    void mouseDown (const juce::MouseEvent& event) override;

    /** Moves the top-level node by the drag when it may move. */
    void mouseDrag (const juce::MouseEvent& event) override;

private:
    /** The top-level component when it is a skin node in desktop mode 0 or 1, else null. */
    juce::Component* getMovableTopLevel();

    juce::ComponentDragger dragger;
};

} // namespace maquillage
