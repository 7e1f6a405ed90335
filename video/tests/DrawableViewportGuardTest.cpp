/*
 * Takes a camera and a viewport on an off-screen texture through sizes without pixels and back,
 * and checks that a watched viewport is left out of updates meanwhile. The suite shares one render
 * thread, and the whole test body runs on it, since the Ogre objects are made, used and destroyed
 * there. After each resize the target is updated by hand, so a frame is really attempted in that
 * state.
 */
#include "video/core/DrawableViewportGuard.h"

#include "video/tests/support/RenderThread.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreRenderTexture.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreTextureManager.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace drawable_viewport_guard_test
{

class DrawableViewportGuardTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { thread = std::make_unique<video_testing::RenderThread>(); }
    static void TearDownTestSuite() { thread.reset(); }

    static inline std::unique_ptr<video_testing::RenderThread> thread;
};

// A window's viewport squeezed to nothing (the window hidden or going away) with a camera fitting its
// aspect to it: the next frame must neither draw it nor cull with an aspect of 0/0.
TEST_F (DrawableViewportGuardTest, AViewportOfNoPixelsIsSkippedUntilItHasPixelsAgain)
{
    thread->run (
        []
        {
            auto* scene = Ogre::Root::getSingleton().createSceneManager ("DefaultSceneManager", "guardScene");
            auto* camera = scene->createCamera ("guardCamera");
            scene->getRootSceneNode()->createChildSceneNode()->attachObject (camera);
            camera->setNearClipDistance (5);
            // Makes Ogre recompute the camera's aspect from the viewport's pixels on each resize,
            // which is where a division by zero could come in.
            camera->setAutoAspectRatio (true);
            auto texture = Ogre::TextureManager::getSingleton().createManual (
                "guardTarget", "General", Ogre::TEX_TYPE_2D, 64, 32, 0, Ogre::PF_A8R8G8B8,
                Ogre::TU_RENDERTARGET);
            auto* target = texture->getBuffer()->getRenderTarget();
            target->setAutoUpdated (false);
            auto* viewport = target->addViewport (camera);

            video::DrawableViewportGuard guard;
            guard.watch (viewport);
            EXPECT_TRUE (viewport->isAutoUpdated());

            viewport->setDimensions (0, 0, 0, 0);
            EXPECT_FALSE (viewport->isAutoUpdated());
            EXPECT_TRUE (std::isfinite (camera->getAspectRatio()));
            target->update();

            // Full width but no height: 64 by 0 pixels, so the plain quotient would be infinite
            // rather than undefined.
            viewport->setDimensions (0, 0, 1, 0);
            EXPECT_FALSE (viewport->isAutoUpdated());
            EXPECT_TRUE (std::isfinite (camera->getAspectRatio()));
            target->update();

            viewport->setDimensions (0, 0, 1, 1);
            EXPECT_TRUE (viewport->isAutoUpdated());
            // The whole target again: 64 / 32 = 2.
            EXPECT_FLOAT_EQ (camera->getAspectRatio(), 2.0f);
            target->update();

            // The guard lets go of the viewport before it is destroyed, and the scene, which owns
            // the camera, goes after the viewport that uses it.
            guard.unwatch (viewport);
            target->removeAllViewports();
            Ogre::TextureManager::getSingleton().remove (texture);
            Ogre::Root::getSingleton().destroySceneManager (scene);
        });
}

} // namespace drawable_viewport_guard_test
