#pragma once

#include <OGRE/OgreViewport.h>

namespace video
{

/** Keeps a viewport of no pixels out of the frame.

    A window that is hidden, not laid out yet or going away gives its viewports no width or height, and a
    camera that fits its aspect to such a viewport gets 0/0: Ogre then fails an assertion while culling
    the next frame. Listening on a viewport, the guard stops it updating while it has no pixels and gives
    its camera a usable aspect; the viewport draws again once it has pixels. One guard serves any number
    of viewports. Render thread. */
class DrawableViewportGuard final : public Ogre::Viewport::Listener
{
public:
    void viewportDimensionsChanged (Ogre::Viewport* viewport) override;

    /** Watches that viewport from now on and applies the rule to its current size. */
    void watch (Ogre::Viewport* viewport);
    void unwatch (Ogre::Viewport* viewport);
};

} // namespace video
