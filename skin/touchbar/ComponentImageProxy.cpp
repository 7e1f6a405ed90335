/*
 * Turns a skin node into a still picture for a bar view. The id is resolved to a node, and each
 * text change resizes that node briefly, snapshots it and hands the image to the view.
 */
#include "skin/touchbar/ComponentImageProxy.h"

#include "skin/touchbar/TouchbarPictureView.h"

#include "skin/layout/LayoutManager.h"

namespace maquillage
{

void ComponentImageProxy::setComponentImageId (const juce::String& id, TouchbarPictureView* view)
{
    // The view stays null during the lookup, so a text change arriving then sets no picture.
    stopFollowing();
    nsView = nullptr;
    componentImageId = id;
    auto* node = layout.getComponent (id, false);
    nsView = view;
    follow (node, nullptr);
}

void ComponentImageProxy::textChanged (LayoutComponent* node)
{
    // Laying the node out at the view's size may make it tell of a new text again.
    if (node == nullptr || taking)
        return;

    const juce::ScopedValueSetter<bool> busy (taking, true);
    const auto bounds = node->getBounds();
    const auto width = nsView != nullptr ? (int)nsView->getFrame().getWidth() : 0;
    const auto height = nsView != nullptr ? (int)nsView->getFrame().getHeight() : 0;

    node->setBounds (0, 0, width, height);
    node->resized();
    const auto snapshot = node->createComponentSnapshot (node->getLocalBounds(), true, 2.0f);
    // The old bounds return before the image is checked, so a failed snapshot also leaves the node
    // in place.
    node->setBounds (bounds);

    if (snapshot.isValid() && nsView != nullptr)
        nsView->setImage ({snapshot, (float)snapshot.getWidth(), (float)snapshot.getHeight()});
}

} // namespace maquillage
