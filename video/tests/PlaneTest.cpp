#include "video/core/Plane.h"

#include "foundation/vice/HeavyWeightWindowComponentResizeLocker.h"
#include "video/fx/FxModel.h"
#include "video/tests/support/RenderThread.h"

#include <OGRE/OgreRectangle2D.h>
#include <OGRE/OgreSceneNode.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace plane_test
{

/** A plane that remembers every "resolution" it sends. */
struct RecordingPlane final : video::Plane
{
    using Plane::Plane;

    void setVector2Uniform (const juce::String& uniformName, float x, float y) override
    {
        if (uniformName == "resolution")
            resolutions.emplace_back (x, y);
        Plane::setVector2Uniform (uniformName, x, y);
    }

    std::vector<std::pair<float, float>> resolutions;
};

/** A plane whose texture ratios fail once told to, as an Ogre call does, by throwing. */
struct FailingPlane final : video::Plane
{
    using Plane::Plane;

    float getTextureRatioX (int unit) const override
    {
        if (failing)
            throw std::runtime_error ("no ratio");
        return Plane::getTextureRatioX (unit);
    }

    bool failing = false;
};

/** A render side that is always ready: the lock alone is what a test looks at. */
struct Locker final : vice::HeavyWeightWindowComponentResizeLocker
{
    bool isReadyForResize() override { return true; }
};

/** A scene with a camera and a render texture of the given size, whose viewport a plane can drive. Render
    thread. */
class Window
{
public:
    Window (int width, int height)
    {
        static int counter = 0;
        const auto id = std::to_string (++counter);
        scene = Ogre::Root::getSingleton().createSceneManager ("DefaultSceneManager", "planeTestScene" + id);
        camera = scene->createCamera ("planeTestCamera" + id);
        scene->getRootSceneNode()->attachObject (camera);
        texture = Ogre::TextureManager::getSingleton().createManual (
            "planeTestWindow" + id, "General", Ogre::TEX_TYPE_2D, (Ogre::uint)width, (Ogre::uint)height, 0,
            Ogre::PF_A8R8G8B8, Ogre::TU_RENDERTARGET);
        auto* target = texture->getBuffer()->getRenderTarget();
        target->setAutoUpdated (false);
        viewport = target->addViewport (camera);
    }

    ~Window()
    {
        texture->getBuffer()->getRenderTarget()->removeAllViewports();
        Ogre::TextureManager::getSingleton().remove (texture);
        Ogre::Root::getSingleton().destroySceneManager (scene);
    }

    Ogre::SceneManager* scene = nullptr;
    Ogre::Camera* camera = nullptr;
    Ogre::Viewport* viewport = nullptr;
    Ogre::TexturePtr texture;
};

class PlaneTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { thread = std::make_unique<video_testing::RenderThread>(); }
    static void TearDownTestSuite() { thread.reset(); }

    /** A plain colour texture of that size (made once per name). Render thread. */
    static std::string pictureOf (int width, int height)
    {
        const auto textureName = "planeTestPicture" + std::to_string (width) + "x" + std::to_string (height);
        if (!Ogre::TextureManager::getSingleton().resourceExists (textureName, "General"))
            video_testing::makeTexture (textureName, width, height,
                                        [] (float, float) {
                                            return std::array<float, 4>{1, 0, 0, 1};
                                        });
        return textureName;
    }

    static std::unique_ptr<video_testing::RenderThread> thread;
};

std::unique_ptr<video_testing::RenderThread> PlaneTest::thread;

} // namespace plane_test

using plane_test::FailingPlane;
using plane_test::Locker;
using plane_test::PlaneTest;
using plane_test::RecordingPlane;
using plane_test::Window;

TEST_F (PlaneTest, TheOutputAspectFallsBackToOneWithoutAViewportAndToSixteenByNineWithoutASize)
{
    thread->run (
        [&]
        {
            EXPECT_EQ (video::Plane::getInstanceCount(), 0);
            {
                video::Plane plane ("PlaneTestNoViewport", nullptr, nullptr, nullptr, nullptr, true);
                EXPECT_EQ (video::Plane::getInstanceCount(), 1);
                EXPECT_EQ (plane.getOutputAspectRatio(), 1.0f);
                EXPECT_EQ (plane.getSceneNode(), nullptr);
                EXPECT_EQ (plane.getShownMaterial(), "PlaneTestNoViewport");
                plane.fitViewports(); // nothing to fit
                plane.updateAspect (nullptr);
                EXPECT_EQ (plane.getAppliedAspect(), 1.0f);
                plane.setOutputAspect (2.0f);
                EXPECT_EQ (plane.getOutputAspectRatio(), 2.0f);
            }
            EXPECT_EQ (video::Plane::getInstanceCount(), 0);

            Window window (64, 64);
            window.viewport->setDimensions (0, 0, 0, 0);
            video::Plane plane ("PlaneTestEmptyViewport", window.scene, window.viewport, nullptr, nullptr,
                                true);
            EXPECT_EQ (plane.getOutputAspectRatio(), 1.7777776718139648f);
            ASSERT_NE (plane.getSceneNode(), nullptr);
            EXPECT_TRUE (plane.getRectangle()->isAttached());
            plane.detach();
            EXPECT_FALSE (plane.getRectangle()->isAttached());
        });
}

TEST_F (PlaneTest, TextureRatiosFollowTheFitModeAndBothAspects)
{
    struct Case
    {
        int width, height;
        float output;
        int mode;
        float x, y;
    };
    const std::vector<Case> cases{
        {64, 48, 16.0f / 9.0f, 0, (16.0f / 9.0f) / (4.0f / 3.0f), 1.0f},
        {64, 48, 16.0f / 9.0f, 1, 1.0f, (4.0f / 3.0f) / (16.0f / 9.0f)},
        {64, 36, 4.0f / 3.0f, 0, 1.0f, (16.0f / 9.0f) / (4.0f / 3.0f)},
        {64, 36, 4.0f / 3.0f, 1, (4.0f / 3.0f) / (16.0f / 9.0f), 1.0f},
        {64, 48, 16.0f / 9.0f, 2, 1.0f, 1.0f},
        {64, 36, 16.0f / 9.0f, 0, 1.0f, 1.0f},
        {64, 36, 16.0f / 9.0f, 1, 1.0f, 1.0f},
        {64, 36, 16.0f / 9.0f, 2, 1.0f, 1.0f},
    };
    thread->run (
        [&]
        {
            for (const auto& c : cases)
            {
                video::Plane plane ("PlaneTestRatios", nullptr, nullptr, nullptr, nullptr, false);
                plane.setOutputAspect (c.output);
                plane.setTexture (pictureOf (c.width, c.height), 0, 1);
                plane.setFitMode (c.mode, 0);
                SCOPED_TRACE (std::to_string (c.width) + "x" + std::to_string (c.height) + " mode " +
                              std::to_string (c.mode));
                EXPECT_NEAR (plane.getTextureRatioX (0), c.x, 1e-5f);
                EXPECT_NEAR (plane.getTextureRatioY (0), c.y, 1e-5f);
            }
            video::Plane plane ("PlaneTestNoTexture", nullptr, nullptr, nullptr, nullptr, false);
            plane.setOutputAspect (2.0f);
            EXPECT_EQ (plane.getTextureRatioX (3), 2.0f); // no unit: a square texture
            EXPECT_EQ (plane.getTextureRatioY (3), 1.0f);
        });
}

TEST_F (PlaneTest, FittingPlacesTheMainViewportForTheSourceAndTheFullViewportCoversAll)
{
    thread->run (
        [&]
        {
            Window window (128, 64), second (32, 32);
            video::Plane plane ("PlaneTestFit", window.scene, window.viewport, second.viewport, nullptr,
                                true);
            second.viewport->setDimensions (0.1f, 0.1f, 0.5f, 0.5f);
            plane.setTexture (pictureOf (64, 64), 0, 1); // r = 2 / 1
            plane.setFitMode (0, 0);
            plane.fitViewports();
            EXPECT_FLOAT_EQ (window.viewport->getLeft(), 0.25f);
            EXPECT_FLOAT_EQ (window.viewport->getTop(), 0.0f);
            EXPECT_FLOAT_EQ (window.viewport->getWidth(), 0.5f);
            EXPECT_FLOAT_EQ (window.viewport->getHeight(), 1.0f);
            EXPECT_FLOAT_EQ (second.viewport->getWidth(), 1.0f);
            EXPECT_FLOAT_EQ (second.viewport->getLeft(), 0.0f);

            plane.resetViewports();
            EXPECT_FLOAT_EQ (window.viewport->getWidth(), 1.0f);
            plane.setFitMode (1, 0); // covering: taller than the window
            plane.fitViewports();
            EXPECT_FLOAT_EQ (window.viewport->getWidth(), 1.0f);
            EXPECT_FLOAT_EQ (window.viewport->getHeight(), 2.0f);

            plane.setFullViewport (true);
            plane.fitViewports();
            EXPECT_FLOAT_EQ (window.viewport->getLeft(), 0.0f);
            EXPECT_FLOAT_EQ (window.viewport->getTop(), 0.0f);
            EXPECT_FLOAT_EQ (window.viewport->getWidth(), 1.0f);
            EXPECT_FLOAT_EQ (window.viewport->getHeight(), 1.0f);
        });
}

TEST_F (PlaneTest, OnlyAResizeThatChangesTheAspectSendsTheResolution)
{
    thread->run (
        [&]
        {
            Window window (160, 90);
            RecordingPlane plane ("PlaneTestResize", window.scene, window.viewport, nullptr, nullptr, true);
            plane.updateAspect (window.viewport);
            ASSERT_EQ (plane.resolutions.size(), 1u);
            EXPECT_EQ (plane.resolutions.back(), std::make_pair (160.0f, 90.0f));

            window.viewport->setDimensions (0, 0, 0.5f, 0.5f); // 80 x 45, same aspect
            EXPECT_EQ (plane.resolutions.size(), 1u);

            window.viewport->setDimensions (0, 0, 1, 0.5f); // 160 x 45
            ASSERT_EQ (plane.resolutions.size(), 2u);
            EXPECT_EQ (plane.resolutions.back(), std::make_pair (160.0f, 45.0f));
        });
}

TEST_F (PlaneTest, AnAspectChangeThatThrowsLetsGoOfTheResizeLockSoTheViewsCanMoveAgain)
{
    Locker locker;
    thread->run (
        [&]
        {
            FailingPlane plane ("PlaneTestFailingAspect", nullptr, nullptr, nullptr, &locker, false);
            ASSERT_TRUE (plane.setFragmentProgram ("halvorn_transition_fade"));
            plane.setTexture (pictureOf (64, 48), 0, 1);
            plane.failing = true;
            plane.setOutputAspect (2.0f);
            EXPECT_ANY_THROW (plane.updateAspect (nullptr));
        });
    // The message thread takes the lock to move a view; the render thread must not have kept it.
    ASSERT_TRUE (locker.getResizeMutex().tryEnter());
    locker.getResizeMutex().exit();
    EXPECT_TRUE (locker.isResizePending());
}

TEST_F (PlaneTest, OnlyModelZeroIsAppliedAndItsFlagsAreConsumed)
{
    thread->run (
        [&]
        {
            video::Plane plane ("PlaneTestModel", nullptr, nullptr, nullptr, nullptr, false);
            video::FxModel ignored, model;
            ignored.setIntensity (0.5);
            plane.setFxModel (1, ignored, true, true, true, true);
            EXPECT_EQ (plane.getMainFxModel(), nullptr);
            EXPECT_TRUE (ignored.hasChanges());

            model.setIntensity (0.5);
            plane.setFxModel (0, model, true, true, true, true);
            EXPECT_EQ (plane.getMainFxModel(), &model);
            EXPECT_FALSE (model.hasChanges());
        });
}
