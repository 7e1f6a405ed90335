/*
 * Reacts to viewport size changes by switching automatic updating on or off and repairing the
 * camera's aspect.
 */
#include "video/core/DrawableViewportGuard.h"

#include <OGRE/OgreCamera.h>

#include <cmath>

namespace video
{

void DrawableViewportGuard::viewportDimensionsChanged (Ogre::Viewport* viewport)
{
    if (viewport == nullptr)
        return;
    viewport->setAutoUpdated (viewport->getActualWidth() > 0 && viewport->getActualHeight() > 0);
    if (auto* camera = viewport->getCamera())
    {
        const auto aspect = camera->getAspectRatio();
        // The finite test catches 0/0 and 1280/0, the other 0/720; a usable aspect stays as it is.
        if (!std::isfinite (aspect) || aspect <= 0)
            camera->setAspectRatio (1);
    }
}

void DrawableViewportGuard::watch (Ogre::Viewport* viewport)
{
    if (viewport == nullptr)
        return;
    viewport->addListener (this);
    // The listener hears later changes only.
    viewportDimensionsChanged (viewport);
}

void DrawableViewportGuard::unwatch (Ogre::Viewport* viewport)
{
    if (viewport != nullptr)
        viewport->removeListener (this);
}

} // namespace video
