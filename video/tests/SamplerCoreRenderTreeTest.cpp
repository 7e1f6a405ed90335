#include "video/SamplerCoreRenderTree.h"

#include "video/ControlMessage.h"
#include "video/Core.h"
#include "video/FxBox.h"
#include "video/MixerPlane.h"
#include "video/tests/support/Offscreen.h"
#include "video/tests/support/TopWindow.h"

#include "foundation/sys/FileWatchService.h"
#include "foundation/tests/support/TestSupport.h"
#include "foundation/vice/HeavyWeightWindowComponent.h"
#include "skin/data/DataSource.h"
#include "skin/data/DataSourceRegistry.h"

#include <OGRE/OgreGpuProgramParams.h>
#include <OGRE/OgreHighLevelGpuProgram.h>
#include <OGRE/OgreHighLevelGpuProgramManager.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRoot.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>

namespace render_tree_test
{

using testing_support::waitUntil;
using video::ControlMessage;
using namespace std::chrono_literals;

constexpr const char* kSamplerScreen = "halvorn_sampler_transition_screen";

/** A running core with a master and a preview view, whose render thread runs the test's jobs. */
class RenderTreeTest : public testing::Test
{
protected:
    RenderTreeTest()
    {
        for (auto* view : {&master, &preview})
        {
            window.addAndMakeVisible (*view);
            view->setResizeLocker (&core);
            view->addHeavyWeightListener (&core);
        }
        master.setBounds (10, 10, 320, 180);
        preview.setBounds (360, 10, 240, 135);
        core.getRenderTree().setPassHook ([this] (video::SamplerCoreRenderTree& tree) { serve (tree); });
    }

    ~RenderTreeTest() override
    {
        core.stop();
        for (auto* view : {&master, &preview})
        {
            view->removeHeavyWeightListener (&core);
            view->setResizeLocker (nullptr);
        }
    }

    void SetUp() override
    {
        ASSERT_TRUE (waitUntil ([this] { return window.isShowing(); }));
        ASSERT_TRUE (master.createNativeView());
        ASSERT_TRUE (preview.createNativeView());
        ASSERT_TRUE (core.setOutputWindows ({master.getNativeView(), preview.getNativeView()}));
        ASSERT_TRUE (start());
    }

    bool start()
    {
        core.start();
        return waitUntil ([this] { return core.isRunning(); }, 60s);
    }

    /** Runs the job on the render thread in a pass that began after the call, so after the messages
        posted before it. */
    void run (std::function<void (video::SamplerCoreRenderTree&)> job)
    {
        {
            const std::lock_guard<std::mutex> hold (mutex);
            pending = std::move (job);
            armed = false;
        }
        done = false;
        ASSERT_TRUE (waitUntil ([this] { return done.load(); }, 60s));
    }

    /** Waits until the condition, checked on the render thread, holds. */
    bool eventually (const std::function<bool (video::SamplerCoreRenderTree&)>& condition)
    {
        return waitUntil (
            [&]
            {
                bool holds = false;
                run ([&] (video::SamplerCoreRenderTree& tree) { holds = condition (tree); });
                return holds;
            },
            20s);
    }

    void post (const ControlMessage& message) { core.postMessage (message); }

    /** The float uniform as the pass will send it, NaN when the program lacks it. */
    static float uniformOf (Ogre::Pass* pass, const std::string& uniformName)
    {
        auto parameters = pass->getFragmentProgramParameters();
        const auto* definition = parameters->_findNamedConstantDefinition (uniformName, false);
        return definition == nullptr ? std::nanf ("")
                                     : *parameters->getFloatPointer (definition->physicalIndex);
    }

    /** Model 1's named parameter, NaN when it has none of that name. */
    static float pictureParameter (video::SamplerCoreRenderTree& tree, const juce::String& parameterName)
    {
        auto* model = tree.getFxBox().getModel (1);
        for (int i = 0; i < model->getNumNamedParameters(); ++i)
            if (model->getNamedParameterName (i) == parameterName)
                return model->getNamedParameterValue (i);
        return std::nanf ("");
    }

    /** The engine's start values: neutral picture and the unit square. */
    void postStartValues()
    {
        post (ControlMessage (-1, 3, 1.0f));
        for (int id = 5; id <= 8; ++id)
            post (ControlMessage (-1, id, 0.5f));
        const float xs[] = {0, 1, 1, 0}, ys[] = {0, 0, 1, 1};
        for (int corner = 0; corner < 4; ++corner)
        {
            post (ControlMessage (-1, 10 + corner, xs[corner]));
            post (ControlMessage (-1, 14 + corner, ys[corner]));
        }
    }

    /** Renders a frame and reads output 0's centre pixel. */
    juce::Colour centrePixel()
    {
        juce::Colour colour;
        run (
            [&] (video::SamplerCoreRenderTree& tree)
            {
                Ogre::Root::getSingleton().renderOneFrame();
                const auto image = tree.captureWindow (0);
                colour = image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2);
            });
        return colour;
    }

    video::Core core{64};
    video_testing::TopWindow window;
    vice::HeavyWeightWindowComponent master, preview;

private:
    void serve (video::SamplerCoreRenderTree& tree)
    {
        std::function<void (video::SamplerCoreRenderTree&)> job;
        {
            const std::lock_guard<std::mutex> hold (mutex);
            if (!pending)
                return;
            if (!std::exchange (armed, true))
                return; // the next pass drains the messages posted before the job
            job.swap (pending);
        }
        try
        {
            job (tree);
        }
        catch (const std::exception& e)
        {
            ADD_FAILURE() << "the render-thread job threw: " << e.what();
        }
        done = true;
    }

    std::mutex mutex;
    std::function<void (video::SamplerCoreRenderTree&)> pending;
    bool armed = false;
    std::atomic<bool> done{false};
};

} // namespace render_tree_test

using render_tree_test::kSamplerScreen;
using render_tree_test::RenderTreeTest;
using video::ControlMessage;

TEST_F (RenderTreeTest, SetUpMakesTheMixerWithTheFirstTransitionAimsTheBoxAtItAndMakesThePreview)
{
    run (
        [] (video::SamplerCoreRenderTree& tree)
        {
            auto* mixer = tree.getMixerPlane();
            ASSERT_NE (mixer, nullptr);
            EXPECT_EQ (mixer->getProgramName(), kSamplerScreen);
            EXPECT_EQ (juce::String (mixer->getPass()->getFragmentProgramName()),
                       juce::String (kSamplerScreen) + "_AL_CL_BR_DR");
            EXPECT_TRUE (mixer->isFullViewport());
            for (int input = 0; input < 8; ++input)
                EXPECT_EQ (RenderTreeTest::uniformOf (mixer->getPass(),
                                                      "alpha" + std::string (1, (char)('A' + input))),
                           0.0f);
            EXPECT_EQ (mixer->getStageProgram (1), "halvorn_fx_picturecontrol");
            auto& box = tree.getFxBox();
            EXPECT_EQ (box.getModel (0)->getTarget(), 0);
            EXPECT_FALSE (box.getModel (0)->isEnabled());
            EXPECT_EQ (box.getModel (1)->getTarget(), 0);
            EXPECT_TRUE (box.getModel (1)->isEnabled());
            ASSERT_NE (tree.getPreviewPlane(), nullptr);
            EXPECT_TRUE (tree.getPreviewPlane()->getUnitRenderTexture (0));
            EXPECT_FLOAT_EQ (tree.getPreviewPlane()->getSourceAspect(), mixer->getOutputAspectRatio());
        });
}

TEST_F (RenderTreeTest, MessagesSetTheMixerAndThePictureControlWithTheirConversions)
{
    post (ControlMessage (-1, 3, 0.25f));
    post (ControlMessage (2, 3, 0.6f));
    post (ControlMessage (-1, 14, 0.3f));
    post (ControlMessage (-1, 5, 0.75f));
    post (ControlMessage (-1, 6, 0.75f));
    post (ControlMessage (3, 7, 0.25f));
    post (ControlMessage (-1, 8, 1.0f));
    post (ControlMessage (5, 117, 0.25, 0.5, 0.75, 1.0)); // contrast, brightness, saturation, hue of A
    post (ControlMessage (0, 124, 1.0, 0.0, 0.5, 0.0));   // of H
    post (ControlMessage (-1, 9, 4, 2));
    post (ControlMessage (8, 3, 0.9f));   // no such channel
    post (ControlMessage (9, 136, true)); // no such model
    post (ControlMessage (2, 136, true));
    post (ControlMessage (2, 138, -1));
    post (ControlMessage (2, 139, 0.4));
    post (ControlMessage (2, 140, 0.7));
    post (ControlMessage (-1, 135, 0.125, 0.5));
    run (
        [] (video::SamplerCoreRenderTree& tree)
        {
            auto* mixer = tree.getMixerPlane();
            auto* pass = mixer->getPass();
            EXPECT_EQ (mixer->getStoredValue ("alphaM"), 0.25f);
            EXPECT_EQ (RenderTreeTest::uniformOf (pass, "alphaM"), 0.25f);
            EXPECT_FLOAT_EQ (mixer->getStoredAlpha (2), 0.6f);
            EXPECT_FLOAT_EQ (RenderTreeTest::uniformOf (pass, "alphaC"), 0.6f);
            const auto values = tree.getMasterValues();
            EXPECT_EQ (values.alpha, 0.25);
            EXPECT_FLOAT_EQ ((float)values.perspectiveY[0], 0.3f);
            EXPECT_EQ (values.perspectiveX[0], -1.0);
            EXPECT_FLOAT_EQ (RenderTreeTest::pictureParameter (tree, "perspectiveY0"), 0.3f);

            EXPECT_FLOAT_EQ (RenderTreeTest::pictureParameter (tree, "hueM"), 0.5f);
            EXPECT_FLOAT_EQ (RenderTreeTest::pictureParameter (tree, "contrastM"), 2.0f);
            EXPECT_FLOAT_EQ (RenderTreeTest::pictureParameter (tree, "brightnessD"), 0.0f);
            EXPECT_FLOAT_EQ (RenderTreeTest::pictureParameter (tree, "saturationM"), 3.0f);
            EXPECT_EQ (values.brightness, 0.5); // a column's value is not the master's

            const std::vector<std::pair<std::string, float>> columns{
                {"contrastA", 0.0f}, {"brightnessA", 1.0f},  {"saturationA", 2.0f}, {"hueA", 1.0f},
                {"contrastH", 3.0f}, {"brightnessH", -1.0f}, {"saturationH", 1.0f}, {"hueH", -1.0f}};
            for (const auto& [uniformName, expected] : columns)
                EXPECT_FLOAT_EQ (RenderTreeTest::uniformOf (pass, uniformName), expected) << uniformName;
            EXPECT_EQ (mixer->getStoredValue ("inputXCount"), 4.0f);
            EXPECT_EQ (mixer->getStoredValue ("inputYCount"), 2.0f);

            auto* model = tree.getFxBox().getModel (2);
            EXPECT_TRUE (model->isEnabled());
            EXPECT_EQ (model->getTarget(), 0);
            EXPECT_DOUBLE_EQ (model->getIntensity (false), 0.4);
            EXPECT_DOUBLE_EQ (model->getParameter (false), 0.7);
            EXPECT_DOUBLE_EQ (model->getBarClock (false), 0.125);
            EXPECT_DOUBLE_EQ (model->getCycleClock (false), 0.5);
            EXPECT_EQ (tree.getFxTiming(), std::make_pair (0.125, 0.5));
        });
}

TEST_F (RenderTreeTest, ATransitionByIndexOrUriReachesTheMixerAndKeepsTheColumnValues)
{
    post (ControlMessage (0, 117, 0.25, 0.5, 0.75, 1.0));
    post (ControlMessage (-1, 1, 3));
    EXPECT_TRUE (eventually (
        [] (auto& tree)
        { return tree.getMixerPlane()->getProgramName() == "halvorn_sampler_transition_stripes"; }));
    post (ControlMessage (-1, 1, 7)); // the list's length: the first
    EXPECT_TRUE (
        eventually ([] (auto& tree) { return tree.getMixerPlane()->getProgramName() == kSamplerScreen; }));
    post (ControlMessage (-1, 1, -1));
    EXPECT_TRUE (eventually (
        [] (auto& tree)
        { return tree.getMixerPlane()->getProgramName() == "halvorn_sampler_transition_multiply"; }));
    post (ControlMessage (-1, 1, "halvorn_sampler_transition_add/"));
    run (
        [] (video::SamplerCoreRenderTree& tree)
        {
            auto* mixer = tree.getMixerPlane();
            EXPECT_EQ (mixer->getProgramName(), "halvorn_sampler_transition_add");
            EXPECT_FLOAT_EQ (RenderTreeTest::uniformOf (mixer->getPass(), "hueA"), 1.0f);
            EXPECT_FLOAT_EQ (RenderTreeTest::uniformOf (mixer->getPass(), "saturationA"), 2.0f);
        });
}

TEST_F (RenderTreeTest, ATransitionReadingTheTimeKeepsTheUpdatesComing)
{
    auto* transitions = dynamic_cast<maquillage::DataSource*> (
        maquillage::DataSourceRegistry::getInstance().getDataSource ("data://video/transitions"));
    ASSERT_NE (transitions, nullptr);
    juce::NamedValueSet item;
    item.set ("default", "Timed");
    item.set ("shaderUri", juce::String (kSamplerScreen) + "/?time=true");
    transitions->addItem (item, false);
    const int timed = transitions->getNumItems() - 1;

    run ([] (video::SamplerCoreRenderTree& tree) { EXPECT_FALSE (tree.update (false)); });
    post (ControlMessage (-1, 1, timed));
    EXPECT_TRUE (eventually ([] (auto& tree) { return tree.update (false); }));
    run ([] (video::SamplerCoreRenderTree& tree) { EXPECT_FALSE (tree.getFxBox().isRefreshRunning()); });
    post (ControlMessage (-1, 1, 0));
    EXPECT_TRUE (eventually ([] (auto& tree) { return !tree.update (false); }));
}

TEST_F (RenderTreeTest, ARatioModeReachesTheMixersInputsAndTheirTextureRatiosOnTheRenderThread)
{
    const auto ratioOfA = [] (video::SamplerCoreRenderTree& tree)
    {
        auto parameters = tree.getMixerPlane()->getPass()->getFragmentProgramParameters();
        const auto* definition = parameters->_findNamedConstantDefinition ("textureRatioA", false);
        const auto* ratio = parameters->getFloatPointer (definition->physicalIndex);
        return std::make_pair (ratio[0], ratio[1]);
    };
    run (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            video_testing::makeTexture ("RenderTreeFourByThree", 64, 48,
                                        [] (float, float) {
                                            return std::array<float, 4>{0, 0, 1, 1};
                                        });
            tree.getMixerPlane()->setTexture ("RenderTreeFourByThree", 0, 0);
            // As while a timed transition plays: no refresh applies the models (and the ratios) again.
            tree.getFxBox().stopRefreshTimer();
            const auto [x, y] = ratioOfA (tree); // inside a 16:9 output
            EXPECT_FLOAT_EQ (x, 4.0f / 3.0f);
            EXPECT_FLOAT_EQ (y, 1.0f);
        });
    core.setOption ("RatioMode", "1");
    EXPECT_EQ (core.getRenderTree().getRatioMode(), 1);
    EXPECT_TRUE (eventually (
        [&] (auto& tree)
        {
            bool all = true;
            for (int input = 0; input < 8; ++input)
                all = all && tree.getMixerPlane()->getFitMode (input) == 1;
            return all;
        }));
    run (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            const auto [x, y] = ratioOfA (tree); // covering it
            EXPECT_FLOAT_EQ (x, 1.0f);
            EXPECT_FLOAT_EQ (y, 0.75f);
        });
}

TEST_F (RenderTreeTest, ARestartGivesTheNewMixerWhatMessagesSetAndTheBoxsModelsAgain)
{
    post (ControlMessage (-1, 3, 0.25f));
    post (ControlMessage (0, 117, 0.25, 0.5, 0.75, 1.0));
    post (ControlMessage (-1, 5, 0.75f));
    post (ControlMessage (1, 4, true));
    post (ControlMessage (1, 3, 0.8f));
    run ([] (video::SamplerCoreRenderTree& tree)
         { EXPECT_FLOAT_EQ (tree.getMixerPlane()->getStoredAlpha (1), 0.8f); });
    core.stop();
    ASSERT_TRUE (start());
    run (
        [] (video::SamplerCoreRenderTree& tree)
        {
            auto* mixer = tree.getMixerPlane();
            ASSERT_NE (mixer, nullptr);
            EXPECT_EQ (mixer->getStoredValue ("alphaM"), 0.25f);
            EXPECT_EQ (RenderTreeTest::uniformOf (mixer->getPass(), "alphaM"), 0.25f);
            EXPECT_FLOAT_EQ (RenderTreeTest::uniformOf (mixer->getPass(), "hueA"), 1.0f);
            EXPECT_FLOAT_EQ (mixer->getStoredAlpha (1), 0.8f);
            // Unmuted and active, input B shows its kept alpha; muted it would show 0.
            mixer->setAlphaEnabled (1, true);
            EXPECT_EQ (RenderTreeTest::uniformOf (mixer->getPass(), "alphaB"), 0.0f);
            mixer->setAlphaMuted (1, false);
            EXPECT_FLOAT_EQ (RenderTreeTest::uniformOf (mixer->getPass(), "alphaB"), 0.8f);

            // The box's unchanged models reached the new plane: picture control and its values on stage 1.
            EXPECT_EQ (mixer->getStageProgram (1), "halvorn_fx_picturecontrol");
            auto stage = Ogre::MaterialManager::getSingleton().getByName (
                mixer->getStageName (1).toStdString(), Ogre::RGN_AUTODETECT);
            ASSERT_TRUE (stage);
            EXPECT_FLOAT_EQ (RenderTreeTest::uniformOf (stage->getTechnique (0)->getPass (0), "hueM"), 0.5f);
        });
}

TEST_F (RenderTreeTest, PixelsShowTheMixThenTheEffectThenThePictureControl)
{
    postStartValues();
    post (ControlMessage (-1, 3, 0.5f));
    post (ControlMessage (0, 3, 1.0f));
    run (
        [] (video::SamplerCoreRenderTree& tree)
        {
            video_testing::makeTexture ("RenderTreeRed", 16, 16,
                                        [] (float, float) {
                                            return std::array<float, 4>{1, 0, 0, 1};
                                        });
            auto program = Ogre::HighLevelGpuProgramManager::getSingleton().createProgram (
                "render_tree_invert", "General", "glsl", Ogre::GPT_FRAGMENT_PROGRAM);
            program->setSource ("uniform sampler2D textureA;\n"
                                "void main()\n"
                                "{\n"
                                "    vec4 c = texture2D (textureA, gl_TexCoord[0].st);\n"
                                "    gl_FragColor = vec4 (1.0 - c.rgb, c.a);\n"
                                "}\n");
            program->load();
            auto* mixer = tree.getMixerPlane();
            mixer->setTexture ("RenderTreeRed", 0, 0);
            mixer->setAlphaEnabled (0, true);
            tree.getFxBox().setShaderUri (0, "render_tree_invert/");
            tree.update (true);
            EXPECT_TRUE (mixer->isStageActive (1));
            EXPECT_FALSE (mixer->isStageActive (0));
        });
    const auto mix = centrePixel();
    EXPECT_NEAR (mix.getRed(), 127, 1);
    EXPECT_EQ (mix.getGreen(), 0);
    EXPECT_EQ (mix.getBlue(), 0);

    post (ControlMessage (0, 136, true));
    run ([] (video::SamplerCoreRenderTree& tree) { tree.update (true); });
    const auto inverted = centrePixel();
    EXPECT_NEAR (inverted.getRed(), 128, 1);
    EXPECT_EQ (inverted.getGreen(), 255);
    EXPECT_EQ (inverted.getBlue(), 255);

    post (ControlMessage (0, 136, false));
    run ([] (video::SamplerCoreRenderTree& tree) { tree.update (true); });
    const auto again = centrePixel();
    EXPECT_NEAR (again.getRed(), 127, 1);
    EXPECT_EQ (again.getGreen(), 0);
}

TEST_F (RenderTreeTest, ARewrittenEffectFileIsReloadedByTheNextPass)
{
    testing_support::TempDirectory folder;
    const auto shader = folder.file ("tint.glsl");
    shader.replaceWithText ("void main() { gl_FragColor = vec4 (1.0, 0.0, 0.0, 1.0); }\n");
    sys::FileWatchService::start();
    const auto uri = shader.getFullPathName() + "?";
    run (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            tree.getMixerPlane()->resizeStages (16, 16);
            tree.getFxBox().setShaderUri (0, uri);
            tree.getFxBox().setEnabled (0, true);
            tree.update (true);
            EXPECT_EQ (tree.getMixerPlane()->getWatchedStage(), 0);
        });
    // The render thread is held while the watcher hands the rewrite over, so only a later pass takes it.
    run (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            shader.replaceWithText ("void main() { gl_FragColor = vec4 (0.0, 1.0, 0.0, 1.0); }\n");
            EXPECT_TRUE (testing_support::waitUntilWithoutMessageLoop (
                [&] { return tree.getMixerPlane()->isReloadPending(); }, std::chrono::seconds (10)));
        });
    EXPECT_TRUE (eventually ([] (auto& tree) { return !tree.getMixerPlane()->isReloadPending(); }));
    run ([&] (video::SamplerCoreRenderTree& tree)
         { EXPECT_EQ (tree.getMixerPlane()->getStageProgram (0), uri); });
}
