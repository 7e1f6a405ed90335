#pragma once

#include "skin/touchbar/TouchbarNodeFollower.h"

namespace maquillage
{

class LayoutManager;
class TouchbarPictureView;

/** What keeps a bar's picture of a skin node, found by id: the picture is taken again each time the
    node's text changes. Message thread. */
class ComponentImageProxy : public TouchbarNodeFollower<juce::Component>
{
public:
    explicit ComponentImageProxy (LayoutManager& layoutManager) : layout (layoutManager) {}
    ~ComponentImageProxy() override { stopFollowing(); }

    /** Follows the node of the id (none: the picture stays empty) for the view. */
    void setComponentImageId (const juce::String& id, TouchbarPictureView* view);

    /** Takes the picture: the node laid out at the view's size, snapshotted at scale 2 with its children,
        then put back where it was. A snapshot that yields no image keeps the previous picture. */
    void textChanged (LayoutComponent* node) override;

    const juce::String& getComponentImageId() const noexcept { return componentImageId; }

private:
    LayoutManager& layout;
    juce::String componentImageId;
    TouchbarPictureView* nsView = nullptr;
    bool taking = false;
};

} // namespace maquillage
