/*
 * Exercises a MixerPlane on a real render thread: the uniform values it stores, muted alphas,
 * input routes and the two fx stages. The plane keeps its own copy of each value beside the
 * material, so a value survives a program that lacks the uniform and is sent once a program has
 * it. The tests therefore compare the stored value with the one in the pass. Each job runs through
 * withPlane(), which gives it a new plane, so no state passes from one job to the next, while the
 * render thread is shared by the suite.
 */
#include "video/core/MixerPlane.h"

#include "video/fx/FxModel.h"
#include "video/tests/support/RenderThread.h"

#include <OGRE/OgreGpuProgramParams.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRectangle2D.h>
#include <OGRE/OgreRenderTexture.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace mixer_plane_test
{

// A program with the alpha and corner uniforms that the plane's first program, the identity, can't
// show.
constexpr const char* kScreen = "halvorn_transition_screen";

class MixerPlaneTest : public testing::Test
{
protected:
    // One thread serves all tests of the suite, and it is ended in the tear-down instead of at the
    // destruction of static objects.
    static void SetUpTestSuite() { thread = std::make_unique<video_testing::RenderThread>(); }
    static void TearDownTestSuite() { thread.reset(); }

    /** Runs the job on the render thread with a fresh mixer plane without viewports. */
    static void withPlane (bool routingVariants, const std::function<void (video::MixerPlane&)>& job)
    {
        // The lambda holds references to the caller's arguments, so run() has to finish the job
        // before it returns.
        thread->run (
            [&]
            {
                // Built and destroyed inside the job, so the plane's whole life is spent on the
                // render thread.
                video::MixerPlane plane ("MixerPlane", nullptr, nullptr, nullptr, nullptr, routingVariants);
                job (plane);
            });
    }

    /** The float uniform as the own pass will send it, NaN when the program lacks it. */
    static float uniformOf (const video::MixerPlane& plane, const std::string& uniformName)
    {
        auto parameters = plane.getPass()->getFragmentProgramParameters();
        // The false asks Ogre for a null pointer instead of an exception when the name is unknown.
        const auto* definition = parameters->_findNamedConstantDefinition (uniformName, false);
        // NaN equals nothing, itself included, so an EXPECT_EQ on a missing uniform fails whatever
        // value it expects.
        return definition == nullptr ? std::nanf ("")
                                     : *parameters->getFloatPointer (definition->physicalIndex);
    }

    static juce::String shownMaterialOf (const video::MixerPlane& plane)
    {
        return plane.getRectangle()->getMaterial()->getName();
    }

    static std::unique_ptr<video_testing::RenderThread> thread;
};

std::unique_ptr<video_testing::RenderThread> MixerPlaneTest::thread;

} // namespace mixer_plane_test

using mixer_plane_test::kScreen;
using mixer_plane_test::MixerPlaneTest;

// Three things are kept apart here: the stored value, the value in the material, and the defaults
// that reset() brings back to the store.
TEST_F (MixerPlaneTest, AProgramChangeSendsTheStoredValuesStartingWithTheUnitSquare)
{
    withPlane (false,
               [] (video::MixerPlane& plane)
               {
                   // The corners run around the square: (0,0), (1,0), (1,1), (0,1). Swapping two
                   // of them would twist the picture.
                   const float xs[] = {0, 1, 1, 0}, ys[] = {0, 0, 1, 1};
                   for (int corner = 0; corner < 4; ++corner)
                   {
                       EXPECT_EQ (plane.getStoredValue ("perspectiveX" + juce::String (corner)), xs[corner]);
                       EXPECT_EQ (plane.getStoredValue ("perspectiveY" + juce::String (corner)), ys[corner]);
                   }
                   plane.setUniform ("alphaM", true, false, 0.25f); // identity lacks it: only kept
                   EXPECT_EQ (plane.getStoredValue ("alphaM"), 0.25f);
                   // The change of program is what sends the stored values; none of them is set
                   // again before the checks below.
                   EXPECT_TRUE (plane.setFragmentProgram (kScreen));
                   EXPECT_EQ (uniformOf (plane, "alphaM"), 0.25f);
                   for (int corner = 0; corner < 4; ++corner)
                   {
                       EXPECT_EQ (uniformOf (plane, "perspectiveX" + std::to_string (corner)), xs[corner]);
                       EXPECT_EQ (uniformOf (plane, "perspectiveY" + std::to_string (corner)), ys[corner]);
                   }
                   plane.setUniform ("perspectiveY0", true, false, 0.3f);
                   plane.reset();
                   // After reset() the store is back at corner 0's default of 0, while the pass
                   // still holds 0.3.
                   EXPECT_EQ (plane.getStoredValue ("perspectiveY0"), 0.0f);
                   EXPECT_EQ (uniformOf (plane, "perspectiveY0"), 0.3f); // the material is left alone
                   // The default routes: -1 is left, 1 is right and 0 is through. Input 0 is A and
                   // input 3 is D, which agrees with the AL and DR of the routing suffix.
                   EXPECT_EQ (plane.getRoute (0), -1);
                   EXPECT_EQ (plane.getRoute (3), 1);
                   EXPECT_EQ (plane.getRoute (4), 0);
               });
}

TEST_F (MixerPlaneTest, AMutedInputsAlphaIsKeptAndShownAfterUnmuting)
{
    withPlane (false,
               [] (video::MixerPlane& plane)
               {
                   plane.setFragmentProgram (kScreen);
                   // Muting comes before the new alpha on purpose: the later setUniform() must not
                   // make a muted input visible.
                   plane.setAlphaMuted (1, true);
                   plane.setUniform ("alphaB", true, false, 0.4f);
                   EXPECT_EQ (plane.getStoredAlpha (1), 0.4f);
                   EXPECT_EQ (uniformOf (plane, "alphaB"), 0.0f);
                   plane.setAlphaMuted (1, false);
                   // No alpha is set after the unmuting, so the 0.4 can come only from the store.
                   EXPECT_FLOAT_EQ (uniformOf (plane, "alphaB"), 0.4f);
               });
}

// The same route change is made with the variants off and on. The route is kept either way, but
// the pass changes its program only in the second case.
TEST_F (MixerPlaneTest, ARouteIsStoredAndSelectsARoutingVariantOnlyWhenAsked)
{
    withPlane (false,
               [] (video::MixerPlane& plane)
               {
                   plane.setFragmentProgram (kScreen);
                   plane.setUniform ("routeC", true, false, 1.0f);
                   EXPECT_EQ (plane.getRoute (2), 1);
                   EXPECT_EQ (juce::String (plane.getPass()->getFragmentProgramName()), kScreen);
                   // Nothing is expected of this call but that it returns.
                   plane.setUniform ("routeZ", true, false, 1.0f); // no such input
               });
    withPlane (true,
               [] (video::MixerPlane& plane)
               {
                   // One letter pair for each of the four inputs: A and C left, B and D right.
                   EXPECT_EQ (plane.getRoutingSuffix(), "_AL_CL_BR_DR");
                   plane.setFragmentProgram (kScreen);
                   plane.setUniform ("routeC", true, false, 0.0f); // through
                   // Route 0 turns CL into CT and leaves the other three pairs as they were.
                   EXPECT_EQ (juce::String (plane.getPass()->getFragmentProgramName()),
                              juce::String (kScreen) + "_AL_CT_BR_DR");
                   // The plane still reports the plain name, so callers needn't know about the
                   // variant in the pass.
                   EXPECT_EQ (plane.getProgramName(), kScreen);
               });
}

TEST_F (MixerPlaneTest, StageOneShowsTheMixWhileTheMainModelIsOffAndStageZeroOnceItIsOn)
{
    withPlane (false,
               [] (video::MixerPlane& plane)
               {
                   // Gives the stages their textures; stage 1's is needed below as the render
                   // target of the event.
                   plane.resizeStages (16, 16);
                   video::FxModel main, control;
                   main.setShaderUri (0, "halvorn_fx_identity/");
                   control.setShaderUri (1, "halvorn_fx_picturecontrol/");
                   control.setEnabled (true);
                   plane.setFxModel (0, main, true, true, true, true);
                   plane.setFxModel (1, control, true, true, true, true);
                   // Taking a model clears its change marks, even for the main model, which is
                   // off.
                   EXPECT_FALSE (main.hasChanges());
                   EXPECT_FALSE (control.hasChanges());
                   EXPECT_FALSE (plane.isStageActive (0));
                   ASSERT_TRUE (plane.isStageActive (1));

                   auto* stage1 = plane.getStageTexture (1)->getBuffer()->getRenderTarget();
                   // The event is made by hand and the listener methods are called directly, so
                   // each step can be checked without drawing a frame.
                   const Ogre::RenderTargetEvent event{stage1};
                   // Before stage 1 is drawn, the rectangle gets the material the stage is to
                   // read. Stage 0 is off, so that is the plane's own mix.
                   plane.preRenderTargetUpdate (event);
                   EXPECT_EQ (shownMaterialOf (plane), "MixerPlane");
                   // Afterwards the rectangle shows the result of stage 1, which is what the plane
                   // presents outside the stages.
                   plane.postRenderTargetUpdate (event);
                   EXPECT_EQ (shownMaterialOf (plane), "MixerPlane/fx3");

                   main.setEnabled (true);
                   plane.setFxModel (0, main, true, true, true, true);
                   EXPECT_TRUE (plane.isStageActive (0));
                   // With the main model on, stage 1 reads the result of stage 0 in place of the
                   // mix, which chains the two effects.
                   plane.preRenderTargetUpdate (event);
                   EXPECT_EQ (shownMaterialOf (plane), "MixerPlane/fx2");

                   // A null target belongs to neither stage, so the material set by the call
                   // before must stay.
                   const Ogre::RenderTargetEvent other{nullptr};
                   plane.preRenderTargetUpdate (other); // not a stage: nothing
                   EXPECT_EQ (shownMaterialOf (plane), "MixerPlane/fx2");
               });
}
