/*
 * Checks the chain of effect stages of a source plane: their names, textures, active states,
 * addressing modes and programs. Resizing gives a size to the stages that render, and a stage that
 * is off takes it when a call or an enabled model switches it on. Planes are made, used and
 * destroyed on one render thread shared by the suite. A listener counts the textures made, which
 * shows that no stage gets one too early.
 */
#include "video/core/SourcePlane.h"

#include "video/fx/FxModel.h"
#include "video/tests/support/RenderThread.h"
#include "video/tests/support/TextureListeners.h"

#include "foundation/sys/FileWatchService.h"

#include <OGRE/OgrePass.h>
#include <OGRE/OgreRenderTexture.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureUnitState.h>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace source_plane_test
{

// The render thread is made once before the first test and ended after the last. Whatever a test
// registers with Ogre's singletons therefore outlives that test unless it is removed.
class SourcePlaneTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { thread = std::make_unique<video_testing::RenderThread>(); }
    static void TearDownTestSuite() { thread.reset(); }

    /** Runs the job on the render thread with a fresh source plane without viewports. */
    static void withPlane (const std::function<void (video::SourcePlane&)>& job)
    {
        thread->run (
            [&]
            {
                // Lives only for the job, so it is gone before the next test makes another plane
                // of the same name on the same thread.
                video::SourcePlane plane ("MixerPlane", nullptr, nullptr, nullptr, nullptr);
                job (plane);
            });
    }

    /** Addressing (u) of the stage's first unit. */
    static Ogre::TextureAddressingMode addressingOf (video::SourcePlane& plane, int stage)
    {
        // The material carries the stage's name. Nothing here is checked for null, so the stage
        // has to exist.
        auto material =
            Ogre::MaterialManager::getSingleton().getByName (plane.getStageName (stage).toStdString());
        return material->getTechnique (0)->getPass (0)->getTextureUnitState (0)->getTextureAddressingMode().u;
    }

    static std::unique_ptr<video_testing::RenderThread> thread;
};

std::unique_ptr<video_testing::RenderThread> SourcePlaneTest::thread;

} // namespace source_plane_test

using source_plane_test::SourcePlaneTest;

TEST_F (SourcePlaneTest, StagesAreNamedAfterThePlaneAndASameSizeResizeKeepsTexturesAndActiveStates)
{
    withPlane (
        [] (video::SourcePlane& plane)
        {
            // Names are the stage number plus 2: stage 0 is fx2 and stage 23, the last one, is
            // fx25. A number past the end gives an empty name.
            EXPECT_EQ (plane.getStageName (0), "MixerPlane/fx2");
            EXPECT_EQ (plane.getStageName (23), "MixerPlane/fx25");
            EXPECT_EQ (plane.getStageName (24), "");
            EXPECT_FALSE (plane.getStageTexture (0));
            plane.resizeStages (0, 16); // nothing
            EXPECT_FALSE (plane.getStageTexture (0));

            plane.resizeStages (32, 16);
            // Holding the pointer also keeps the texture alive, so the comparison after the next
            // resize cannot be fooled by a new texture at a reused address.
            const auto first = plane.getStageTexture (3);
            ASSERT_TRUE (first);
            EXPECT_FALSE (plane.isStageActive (3)); // new stages start inactive
            plane.setStageActive (3, true);
            plane.setStageActive (24, true); // ignored
            plane.resizeStages (32, 16);
            EXPECT_EQ (plane.getStageTexture (3).get(), first.get());
            EXPECT_TRUE (plane.isStageActive (3));
            EXPECT_FALSE (plane.isStageActive (4));

            // A real change of size replaces the texture but leaves each stage's active state as
            // it was.
            plane.resizeStages (64, 32);
            EXPECT_EQ ((int)plane.getStageTexture (3)->getWidth(), 64);
            EXPECT_TRUE (plane.isStageActive (3));
            EXPECT_FALSE (plane.isStageActive (4));
        });
}

// A resize to a larger size makes only the textures of the stages that render (one here, where making all
// of them held a pass up), keeping the others' as they are; an inactive stage takes the size when it is
// switched on, by hand or by an enabled model.
TEST_F (SourcePlaneTest, AResizeMakesOnlyTheStagesThatRenderAndAnotherTakesTheSizeWhenSwitchedOn)
{
    withPlane (
        [] (video::SourcePlane& plane)
        {
            const auto sizeOf = [&plane] (int stage)
            {
                const auto texture = plane.getStageTexture (stage);
                return std::pair ((int)texture->getWidth(), (int)texture->getHeight());
            };
            plane.resizeStages (32, 16);
            plane.setStageActive (3, true);
            const auto inactive = plane.getStageTexture (4);
            video_testing::TexturesMade made;
            // Registered after the first resize, so the textures made at 32 x 16 are not counted.
            Ogre::ResourceGroupManager::getSingleton().addResourceGroupListener (&made);
            plane.resizeStages (1920, 1080);
            EXPECT_EQ (made.count.load(), 1) << "textures made by the resize";
            EXPECT_EQ (sizeOf (3), std::pair (1920, 1080));
            EXPECT_TRUE (plane.isStageActive (3));
            // Stage 4 was off during the resize, so it still has the very texture it had before.
            EXPECT_EQ (plane.getStageTexture (4).get(), inactive.get());
            EXPECT_FALSE (plane.isStageActive (4));

            plane.setStageActive (4, true);
            EXPECT_EQ (sizeOf (4), std::pair (1920, 1080));
            EXPECT_TRUE (plane.isStageActive (4));
            video::FxModel model;
            model.setShaderUri (0, "halvorn_fx_picturecontrol/");
            model.setEnabled (true);
            plane.setFxModel (1, model, true, true, true, true); // stage 0
            EXPECT_EQ (sizeOf (0), std::pair (1920, 1080));
            EXPECT_TRUE (plane.isStageActive (0));
            EXPECT_EQ (sizeOf (5), std::pair (32, 16));
            // One for stage 3 in the resize, one for stage 4 switched on by hand and one for stage
            // 0 switched on by the model. Stage 5 was never on and still has its 32 x 16 texture.
            EXPECT_EQ (made.count.load(), 3);
            // The resource manager keeps only a pointer, so the listener has to be removed before
            // `made` goes out of scope.
            Ogre::ResourceGroupManager::getSingleton().removeResourceGroupListener (&made);
        });
}

// Stages made ahead, before the plane has an input: each has a small texture and stays off, by hand or by an
// enabled model, until the first resize gives the stages a size; that resize makes none of them, and a stage
// switched on afterwards takes the size (one texture).
TEST_F (SourcePlaneTest, StagesMadeAheadStayOffUntilTheFirstResizeWhichMakesOnlyThoseThatRender)
{
    withPlane (
        [] (video::SourcePlane& plane)
        {
            video_testing::TexturesMade made;
            auto& resources = Ogre::ResourceGroupManager::getSingleton();
            resources.addResourceGroupListener (&made);
            // Declared after `made`, so it runs first when the scope ends, also when an ASSERT
            // returns early. The listener is thus removed before it is destroyed.
            const juce::ScopeGuard unlisten{[&] { resources.removeResourceGroupListener (&made); }};
            plane.makeStagesAhead();
            EXPECT_EQ (made.count.load(), video::SourcePlane::kStages);
            const auto ahead = plane.getStageTexture (5);
            ASSERT_TRUE (ahead);
            EXPECT_LE (ahead->getWidth() * ahead->getHeight(), 16u * 16u);
            plane.makeStagesAhead(); // each has one already
            EXPECT_EQ (made.count.load(), video::SourcePlane::kStages);

            // Both ways of switching a stage on are tried while no size is known; neither may have
            // an effect yet.
            plane.setStageActive (3, true);
            video::FxModel model;
            model.setShaderUri (0, "halvorn_fx_picturecontrol/");
            model.setEnabled (true);
            plane.setFxModel (1, model, true, true, true, true); // stage 0
            for (int stage = 0; stage < video::SourcePlane::kStages; ++stage)
                EXPECT_FALSE (plane.isStageActive (stage)) << "stage " << stage << " on before any input";

            // All stages are still off, so the first resize only stores the size and makes no
            // texture.
            plane.resizeStages (1920, 1080);
            EXPECT_EQ (made.count.load(), video::SourcePlane::kStages) << "made by the first resize";
            EXPECT_EQ (plane.getStageTexture (5).get(), ahead.get());
            // The same enabled model given again now switches stage 0 on, even with all four flags
            // false, and makes the one extra texture counted below.
            plane.setFxModel (1, model, false, false, false, false);
            EXPECT_TRUE (plane.isStageActive (0));
            EXPECT_EQ ((int)plane.getStageTexture (0)->getWidth(), 1920);
            EXPECT_EQ (made.count.load(), video::SourcePlane::kStages + 1);
        });
}

TEST_F (SourcePlaneTest, AddressingNamesMatchExactly)
{
    withPlane (
        [] (video::SourcePlane& plane)
        {
            plane.resizeStages (16, 16);
            // Border is what a stage starts with, before any mode is named.
            EXPECT_EQ (addressingOf (plane, 0), Ogre::TAM_BORDER);
            plane.setStageAddressingByName (0, "Wrap");
            EXPECT_EQ (addressingOf (plane, 0), Ogre::TAM_WRAP);
            // Names are compared with their letter case, so "mirror" matches nothing and the wrap
            // set before stays.
            plane.setStageAddressingByName (0, "mirror");
            EXPECT_EQ (addressingOf (plane, 0), Ogre::TAM_WRAP);
            // The lower-case "wrap" matches nothing here either, but applying a program also
            // resets the addressing, so the earlier wrap gives way to border.
            plane.applyStageUri (0, juce::URL ("halvorn_fx_identity/?textureAddressingMode=wrap"));
            EXPECT_EQ (addressingOf (plane, 0), Ogre::TAM_BORDER); // the program's own border only
            plane.applyStageUri (0, juce::URL ("halvorn_fx_picturecontrol/?textureAddressingMode=Mirror"));
            EXPECT_EQ (addressingOf (plane, 0), Ogre::TAM_MIRROR);
        });
}

TEST_F (SourcePlaneTest, ADisabledModelGivesTheStageTheIdentityAndAnInactiveTarget)
{
    withPlane (
        [] (video::SourcePlane& plane)
        {
            plane.resizeStages (16, 16);
            video::FxModel model;
            model.setShaderUri (0, "halvorn_fx_picturecontrol/?hueM=0.5");
            model.setEnabled (true);
            plane.setFxModel (1, model, true, true, true, true);
            EXPECT_EQ (plane.getStageProgram (0), "halvorn_fx_picturecontrol");
            EXPECT_TRUE (plane.isStageActive (0));

            // The model keeps its shader address; being disabled is enough to put the identity in
            // its place and to switch the stage off.
            model.setEnabled (false);
            plane.setFxModel (1, model, true, true, true, true);
            EXPECT_EQ (plane.getStageProgram (0), video::Modifier::kIdentity);
            EXPECT_FALSE (plane.isStageActive (0));

            plane.setFxModel (13, model, true, true, true, true); // ignored

            // A program name that is not known also ends in the identity, although the model is
            // enabled.
            model.setShaderUri (0, "halvorn_fx_nonesuch/");
            model.setEnabled (true);
            plane.setFxModel (1, model, true, true, true, true);
            EXPECT_EQ (plane.getStageProgram (0), video::Modifier::kIdentity);
        });
}

TEST_F (SourcePlaneTest, AShaderFileIsWatchedAndItsRewriteReloadsThatStageOnTheRenderThread)
{
    testing_support::TempDirectory folder;
    const auto shader = folder.file ("plain.glsl");
    shader.replaceWithText ("void main() { gl_FragColor = vec4 (1.0, 0.0, 0.0, 1.0); }\n");
    // Started before the plane is given the shader file, so that the service is running when the
    // file is to be watched.
    sys::FileWatchService::start();
    // Kept outside the tasks because the plane has to live through two of them, with the wait in
    // between. It is still made and destroyed on the render thread.
    std::unique_ptr<video::SourcePlane> plane;
    const auto uri = shader.getFullPathName() + "?amount=0.5";
    thread->run (
        [&]
        {
            plane = std::make_unique<video::SourcePlane> ("MixerPlane", nullptr, nullptr, nullptr, nullptr);
            plane->resizeStages (16, 16);
            plane->applyStageUri (5, juce::URL (uri));
            EXPECT_EQ (plane->getWatchedStage(), 5);
            // For a shader file the program is reported as the full path with its parameters,
            // while a built-in one is reported by its name alone.
            EXPECT_EQ (plane->getStageProgram (5), uri);
        });
    // Rewritten only after the first task has returned, when stage 5 is already being watched; an
    // earlier change could be missed.
    shader.replaceWithText ("void main() { gl_FragColor = vec4 (0.0, 1.0, 0.0, 1.0); }\n");
    // Noticing the change only marks a reload as pending. The reload itself waits for
    // applyPendingReload, which the next task calls on the render thread.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return plane->isReloadPending(); }));
    thread->run (
        [&]
        {
            plane->applyPendingReload();
            EXPECT_FALSE (plane->isReloadPending());
            EXPECT_EQ (plane->getStageProgram (5), uri);
            // Destroyed here and not at the end of the test, which would happen on the test's own
            // thread.
            plane.reset();
        });
}
