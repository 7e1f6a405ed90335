/*
 * Tells a list of unowned listeners about each new native view and lets scripts switch file drops
 * on it. The draggable variant turns mouse presses and drags on the view into moves of the skin
 * node at the top of the component tree, after checking in both handlers that this node may move.
 */
#include "skin/widgets/StylableHeavyWeightWindowComponent.h"

#include "skin/tree/LayoutComponent.h"

#include <algorithm>

namespace maquillage
{

StylableHeavyWeightWindowComponent::StylableHeavyWeightWindowComponent()
{
    setPaintingIsUnclipped (true);
}

StylableHeavyWeightWindowComponent::~StylableHeavyWeightWindowComponent() = default;

void StylableHeavyWeightWindowComponent::addNativeViewListener (HandleChangeListener* listener)
{
    nativeViewListeners.push_back (listener);
}

void StylableHeavyWeightWindowComponent::removeNativeViewListener (HandleChangeListener* listener)
{
    // Entries are compared by address and never owned, so a listener has to be removed before it
    // is destroyed.
    const auto found = std::find (nativeViewListeners.begin(), nativeViewListeners.end(), listener);
    if (found != nativeViewListeners.end())
        nativeViewListeners.erase (found);
}

juce::String StylableHeavyWeightWindowComponent::invokeMethod (const juce::String& name,
                                                               const juce::String& argument)
{
    // A switch made before the view exists is not kept: the script makes it again once the view is there.
    if (name == "setAcceptFileDrag" && getNativeView() != nullptr)
        setAcceptsFileDrags (argument.isEmpty() || argument == "true");

    return {};
}

void StylableHeavyWeightWindowComponent::nativeViewCreated (void* nativeView)
{
    // By index: a listener may remove itself while it is told.
    for (size_t i = 0; i < nativeViewListeners.size(); ++i)
        if (auto* listener = nativeViewListeners[i])
            listener->nativeHandleChanged (nativeView);
}

juce::Component* StylableHeavyWeightWindowComponentWithDraggablePeer::getMovableTopLevel()
{
    // Without a parent this returns the widget itself, which is no LayoutComponent, so nothing is
    // dragged.
    auto* node = dynamic_cast<LayoutComponent*> (getTopLevelComponent());
    if (node == nullptr)
        return nullptr;

    const auto mode = node->describedStyle.isOnDesktop.getValue();
    return mode == 0 || mode == 1 ? node : nullptr;
}

void StylableHeavyWeightWindowComponentWithDraggablePeer::mouseDown (const juce::MouseEvent& event)
{
    if (auto* top = getMovableTopLevel())
        dragger.startDraggingComponent (top, event);
}

void StylableHeavyWeightWindowComponentWithDraggablePeer::mouseDrag (const juce::MouseEvent& event)
{
    // The node is looked up again for each drag, since its mode may have changed after the press.
    // The null constrainer sets no limits on the new position.
    if (auto* top = getMovableTopLevel())
        dragger.dragComponent (top, event, nullptr);
}

} // namespace maquillage
