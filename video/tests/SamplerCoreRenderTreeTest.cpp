#include "video/core/SamplerCoreRenderTree.h"

#include "video/core/ControlMessage.h"
#include "video/core/Core.h"
#include "video/fx/FxBox.h"
#include "video/core/MixerPlane.h"
#include "video/core/SamplerSlots.h"
#include "video/sources/SourceEmpty.h"
#include "video/recording/RecorderListener.h"
#include "video/sources/Source.h"
#include "video/sources/SourceShader.h"
#include "video/sources/SourceVideoClientThreaded.h"
#include "video/sources/VideoDriver.h"
#include "video/core/SyncClock.h"
#include "video/core/SyncISF.h"
#include "video/titler/TitlerImageLayer.h"
#include "video/titler/TitlerSettings.h"
#include "video/core/SyncAudio.h"
#include "video/recording/RecordMuxerHvVideo.h"
#include "video/recording/Recorder.h"
#include "video/recording/TreeRecording.h"
#include "video/tests/support/FakeCaptureBackend.h"
#include "video/tests/support/Offscreen.h"
#include "video/tests/support/PadClock.h"
#include "video/tests/support/TaskRenderThread.h"
#include "video/tests/support/TextureListeners.h"
#include "video/tests/support/TopWindow.h"
#include "video/tests/support/VideoClips.h"

#include "program/video/VideoOutputSharingInterface.h"

#include "foundation/sys/FileWatchService.h"
#include "foundation/tests/support/LogLines.h"
#include "foundation/tests/support/TestSupport.h"
#include "foundation/tests/support/ToolAnswers.h"
#include "foundation/vice/HeavyWeightWindowComponent.h"
#include "datasources/DataSource.h"
#include "datasources/DataSourceRegistry.h"

#include <OGRE/OgreRenderTargetListener.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreGpuProgramParams.h>
#include <OGRE/OgreHighLevelGpuProgram.h>
#include <OGRE/OgreHighLevelGpuProgramManager.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreTextureUnitState.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/Overlay/OgrePanelOverlayElement.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include <dlfcn.h>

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
        core.getRenderTree().setFrameHook (
            [this] (video::SamplerCoreRenderTree& tree)
            {
                const std::lock_guard<std::mutex> hold (mutex);
                if (everyFrame)
                    everyFrame (tree);
            });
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
        // A later job would meet a state that the withdrawn one was to make (a pointer it was to set): none
        // runs.
        ASSERT_FALSE (jobWithdrawn) << "an earlier job of the test was not taken in time";
        jobWithdrawn = !runWithin (std::move (job), 60s);
        ASSERT_FALSE (jobWithdrawn) << "the render thread did not take the job in time";
    }

    /** As run, waiting for the job until the deadline; false when it has not begun by then, and then it
        never runs: it may use the caller's locals, which are gone once the caller returns. A job begun is
        waited for to its end, however long it takes. */
    bool runWithin (std::function<void (video::SamplerCoreRenderTree&)> job,
                    std::chrono::milliseconds deadline)
    {
        {
            const std::lock_guard<std::mutex> hold (mutex);
            pending = std::move (job);
            armed = false;
            done = false;
        }
        if (waitUntil ([this] { return done.load(); }, deadline))
            return true;
        {
            const std::lock_guard<std::mutex> hold (mutex);
            if (pending)
            {
                pending = nullptr;
                return false;
            }
        }
        while (!waitUntil ([this] { return done.load(); }, 60s))
            ADD_FAILURE() << "a render-thread job still runs";
        return true;
    }

    /** Waits until the condition, checked on the render thread, holds. */
    bool eventually (const std::function<bool (video::SamplerCoreRenderTree&)>& condition,
                     std::chrono::seconds timeout = std::chrono::seconds (20))
    {
        return waitUntil (
                   [&]
                   {
                       bool holds = false;
                       run ([&] (video::SamplerCoreRenderTree& tree) { holds = condition (tree); });
                       return holds || jobWithdrawn;
                   },
                   timeout) &&
               !jobWithdrawn;
    }

    /** The path of the slot's current source, empty while it has none (a load not installed yet). Render
        thread. */
    static juce::String currentPath (video::SamplerCoreRenderTree& tree, int slot)
    {
        auto* source = tree.getSlots().getCurrent (slot);
        return source != nullptr ? source->getPath() : juce::String();
    }

    void post (const ControlMessage& message) { core.postMessage (message); }

    /** A watcher's registration: it takes the watcher off when it goes, or at stop(), so that an assertion
        that fails while it watches leaves the render thread no call into the test's locals. */
    class [[nodiscard]] Watching
    {
    public:
        explicit Watching (std::function<void()> takeOff) : off (std::move (takeOff)) {}
        ~Watching() { stop(); }
        Watching (const Watching&) = delete;
        Watching& operator= (const Watching&) = delete;

        /** Takes the watcher off now: once this returns, it is called no more. */
        void stop()
        {
            if (auto takeOff = std::exchange (off, nullptr))
                takeOff();
        }

    private:
        std::function<void()> off;
    };

    /** Has the first function called on the render thread in every pass, and the second (if any) at the
        end of every frame drawn, while the registration lives: what one frame's pass did lies between two
        calls of the second. */
    Watching watchEveryPass (std::function<void (video::SamplerCoreRenderTree&)> passWatcher,
                             std::function<void (video::SamplerCoreRenderTree&)> frameWatcher = nullptr)
    {
        {
            const std::lock_guard<std::mutex> hold (mutex);
            everyPass = std::move (passWatcher);
            everyFrame = std::move (frameWatcher);
        }
        return Watching (
            [this]
            {
                const std::lock_guard<std::mutex> hold (mutex);
                everyPass = nullptr;
                everyFrame = nullptr;
            });
    }

    /** Has Ogre tell the listener of resources on the render thread while the registration lives. */
    Watching listenToResources (Ogre::ResourceGroupListener& listener)
    {
        auto* const heard = &listener;
        run ([heard] (video::SamplerCoreRenderTree&)
             { Ogre::ResourceGroupManager::getSingleton().addResourceGroupListener (heard); });
        return Watching (
            [this, heard]
            {
                run ([heard] (video::SamplerCoreRenderTree&)
                     { Ogre::ResourceGroupManager::getSingleton().removeResourceGroupListener (heard); });
            });
    }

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
        post (ControlMessage (-1, video::MessageId::SetAlpha, 1.0f));
        for (const auto id : {video::MessageId::SetHue, video::MessageId::SetContrast,
                              video::MessageId::SetBrightness, video::MessageId::SetSaturation})
            post (ControlMessage (-1, id, 0.5f));
        const float xs[] = {0, 1, 1, 0}, ys[] = {0, 0, 1, 1};
        for (int corner = 0; corner < 4; ++corner)
        {
            post (ControlMessage (-1, video::messageFor (video::MessageId::SetPerspectiveX, corner),
                                  xs[corner]));
            post (ControlMessage (-1, video::messageFor (video::MessageId::SetPerspectiveY, corner),
                                  ys[corner]));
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
            if (everyPass)
                everyPass (tree);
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
        // What the job holds goes before its caller hears that it ran.
        job = nullptr;
        done = true;
    }

    std::function<void (video::SamplerCoreRenderTree&)> everyPass, everyFrame;
    std::mutex mutex;
    std::function<void (video::SamplerCoreRenderTree&)> pending;
    bool jobWithdrawn = false; // message thread
    bool armed = false;
    std::atomic<bool> done{false};
};

} // namespace render_tree_test

using render_tree_test::kSamplerScreen;
using render_tree_test::RenderTreeTest;
using video::ControlMessage;

// A job or a watcher uses the locals of the scope that gave it, and an assertion ends that scope at once:
// neither a job not taken by its deadline nor a watcher whose guard went may run afterwards.
TEST_F (RenderTreeTest, NeitherAJobPastItsDeadlineNorAnEndedWatcherRunsAfterwards)
{
    using testing_support::waitUntil;
    using namespace std::chrono_literals;
    using Calls = std::shared_ptr<std::atomic<int>>;
    struct Case
    {
        const char* name;
        std::function<void (const Calls&)> giveAndLeave;
    };
    const Case cases[] = {
        {"a job past its deadline",
         [this] (const Calls& calls)
         {
             // No pass takes the job while the frame lock is held here.
             const juce::ScopedLock frame (core.getResizeMutex());
             EXPECT_FALSE (runWithin ([calls] (video::SamplerCoreRenderTree&) { ++*calls; }, 200ms));
         }},
        {"a watcher whose guard went",
         [this] (const Calls& calls)
         {
             const auto watching = watchEveryPass ([calls] (video::SamplerCoreRenderTree&) { ++*calls; });
             EXPECT_TRUE (waitUntil ([&] { return calls->load() > 0; }, 60s));
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto calls = std::make_shared<std::atomic<int>> (0);
        c.giveAndLeave (calls);
        const auto left = calls->load();
        const auto passes = core.getLoopPasses();
        ASSERT_TRUE (waitUntil ([&] { return core.getLoopPasses() > passes + 3; }, 60s));
        EXPECT_EQ (calls->load(), left);
    }
}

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
    post (ControlMessage (-1, video::MessageId::SetAlpha, 0.25f));
    post (ControlMessage (2, video::MessageId::SetAlpha, 0.6f));
    post (ControlMessage (-1, video::MessageId::SetPerspectiveY, 0.3f));
    post (ControlMessage (-1, video::MessageId::SetHue, 0.75f));
    post (ControlMessage (-1, video::MessageId::SetContrast, 0.75f));
    post (ControlMessage (3, video::MessageId::SetBrightness, 0.25f));
    post (ControlMessage (-1, video::MessageId::SetSaturation, 1.0f));
    post (ControlMessage (5, video::MessageId::SetColumnColour, 0.25, 0.5, 0.75,
                          1.0)); // contrast, brightness, saturation, hue of A
    post (ControlMessage (0, video::messageFor (video::MessageId::SetColumnColour, 7), 1.0, 0.0, 0.5,
                          0.0)); // of H
    post (ControlMessage (-1, video::MessageId::SetGridSize, 4, 2));
    post (ControlMessage (8, video::MessageId::SetAlpha, 0.9f));     // no such channel
    post (ControlMessage (9, video::MessageId::SetFxEnabled, true)); // no such model
    post (ControlMessage (2, video::MessageId::SetFxEnabled, true));
    post (ControlMessage (2, video::MessageId::SetFxRoute, -1));
    post (ControlMessage (2, video::MessageId::SetFxValue1, 0.4));
    post (ControlMessage (2, video::MessageId::SetFxValue2, 0.7));
    post (ControlMessage (-1, video::MessageId::SetFxTiming, 0.125, 0.5));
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
    post (ControlMessage (0, video::MessageId::SetColumnColour, 0.25, 0.5, 0.75, 1.0));
    post (ControlMessage (-1, video::MessageId::SetTransition, 3));
    EXPECT_TRUE (eventually (
        [] (auto& tree)
        { return tree.getMixerPlane()->getProgramName() == "halvorn_sampler_transition_stripes"; }));
    post (ControlMessage (-1, video::MessageId::SetTransition, 7)); // the list's length: the first
    EXPECT_TRUE (
        eventually ([] (auto& tree) { return tree.getMixerPlane()->getProgramName() == kSamplerScreen; }));
    post (ControlMessage (-1, video::MessageId::SetTransition, -1));
    EXPECT_TRUE (eventually (
        [] (auto& tree)
        { return tree.getMixerPlane()->getProgramName() == "halvorn_sampler_transition_multiply"; }));
    post (ControlMessage (-1, video::MessageId::SetTransition, "halvorn_sampler_transition_add/"));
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
    juce::PropertySet item;
    item.setValue ("default", "Timed");
    item.setValue ("shaderUri", juce::String (kSamplerScreen) + "/?time=true");
    transitions->addItem (item, false);
    const int timed = transitions->getNumItems() - 1;

    run ([] (video::SamplerCoreRenderTree& tree) { EXPECT_FALSE (tree.update (false)); });
    post (ControlMessage (-1, video::MessageId::SetTransition, timed));
    EXPECT_TRUE (eventually ([] (auto& tree) { return tree.update (false); }));
    run ([] (video::SamplerCoreRenderTree& tree) { EXPECT_FALSE (tree.getFxBox().isRefreshRunning()); });
    post (ControlMessage (-1, video::MessageId::SetTransition, 0));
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
            tree.getFxBox().stopRefresh();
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
    post (ControlMessage (-1, video::MessageId::SetAlpha, 0.25f));
    post (ControlMessage (0, video::MessageId::SetColumnColour, 0.25, 0.5, 0.75, 1.0));
    post (ControlMessage (-1, video::MessageId::SetHue, 0.75f));
    post (ControlMessage (1, video::MessageId::SetChannelMuted, true));
    post (ControlMessage (1, video::MessageId::SetAlpha, 0.8f));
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
    post (ControlMessage (-1, video::MessageId::SetAlpha, 0.5f));
    post (ControlMessage (0, video::MessageId::SetAlpha, 1.0f));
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

    post (ControlMessage (0, video::MessageId::SetFxEnabled, true));
    run ([] (video::SamplerCoreRenderTree& tree) { tree.update (true); });
    const auto inverted = centrePixel();
    EXPECT_NEAR (inverted.getRed(), 128, 1);
    EXPECT_EQ (inverted.getGreen(), 255);
    EXPECT_EQ (inverted.getBlue(), 255);

    post (ControlMessage (0, video::MessageId::SetFxEnabled, false));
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

TEST_F (RenderTreeTest, ScreenSharingIsAskedForOnlyWithItsFeatureAndDrawsNothingWithoutASharingService)
{
    // No frame-sharing service here: the process's sharing object is never set up.
    ASSERT_FALSE (video::VideoOutputSharingInterface::getCurrent()->isInitialised());
    master.setVisible (false);
    preview.setVisible (false);
    ASSERT_TRUE (eventually ([] (auto& tree) { return !tree.renderNeeded(); }));

    run (
        [] (video::SamplerCoreRenderTree& tree)
        {
            EXPECT_TRUE (tree.handleMessage (ControlMessage (-1, video::MessageId::StartScreenSharing)));
            EXPECT_FALSE (tree.isScreenSharingRequested()) << "the product does not offer sharing";
            EXPECT_FALSE (tree.renderNeeded());
        });

    core.getRenderTree().setScreenSharingFeature (true);
    run (
        [] (video::SamplerCoreRenderTree& tree)
        {
            EXPECT_TRUE (tree.handleMessage (ControlMessage (-1, video::MessageId::StartScreenSharing)));
            EXPECT_TRUE (tree.isScreenSharingRequested());
            EXPECT_FALSE (tree.renderNeeded()) << "no sharing service, no clients to draw for";
            EXPECT_TRUE (tree.handleMessage (ControlMessage (-1, video::MessageId::StopScreenSharing)));
            EXPECT_FALSE (tree.isScreenSharingRequested());
            EXPECT_TRUE (tree.handleMessage (ControlMessage (-1, video::MessageId::StopScreenSharing)))
                << "stopping twice is harmless";
            EXPECT_FALSE (tree.isScreenSharingRequested());
        });
    EXPECT_FALSE (video::VideoOutputSharingInterface::getCurrent()->isInitialised());
}

namespace render_tree_slots_test
{

/** What the solid test sources of one test did. */
struct SolidCounts
{
    std::atomic<int> made{0}, opens{0}, loads{0}, stops{0}, unloads{0}, released{0};
    std::mutex mutex;
    std::vector<juce::String> events; // guarded by mutex
    juce::WaitableEvent gate{true};   // "held:" and "slow:" opens wait for it
};

/** A solid-colour picture that counts what the slots do with it; "fixed:" paths cannot be reused;
    "held:" and "slow:" paths open only once the gate opens, "slow:" ones off the render thread. */
class SolidSource final : public video::SourceEmpty
{
public:
    SolidSource (SolidCounts& journal, bool reusable, bool gated = false, bool offRenderThread = false)
        : counts (journal), canReuse (reusable), waits (gated), offThread (offRenderThread)
    {
        ++counts.made;
    }
    ~SolidSource() override { ++counts.released; }

    juce::String getTypeName() const override { return "SourceSolid"; }
    bool isReusable() const override { return canReuse; }
    bool opensOffRenderThread() const override { return offThread; }
    bool open (const juce::String&, bool) override
    {
        ++counts.opens;
        if (waits)
            counts.gate.wait (60000);
        return true;
    }
    bool load (const juce::String& p) override
    {
        ++counts.loads;
        return video::SourceEmpty::load (p);
    }
    bool stop() override
    {
        ++counts.stops;
        return true;
    }
    bool unload() override
    {
        ++counts.unloads;
        return true;
    }
    bool setParameter (const juce::String& name, double v0, double v1, double v2, double v3) override
    {
        const std::lock_guard<std::mutex> hold (counts.mutex);
        counts.events.push_back (name + " " + juce::String (v0) + " " + juce::String (v1) + " " +
                                 juce::String (v2) + " " + juce::String (v3));
        return video::SourceEmpty::setParameter (name, v0, v1, v2, v3);
    }
    Ogre::Vector2 getTextureScale() const override { return {1.0f, upsideDown ? -1.0f : 1.0f}; }

    bool upsideDown = false;

private:
    SolidCounts& counts;
    const bool canReuse, waits, offThread;
};

/** The render tree's fixture with the solid sources as the slots' factory. */
class SlotsTest : public render_tree_test::RenderTreeTest
{
protected:
    SlotsTest()
    {
        core.getRenderTree().getSlots().setFactory (
            [this] (const juce::String& path, bool option, bool doOpen, bool doLoad, video::FrameBlockPool*,
                    video::FrameBlockPool*) -> video::Source*
            {
                video::Source* made = nullptr;
                if (path.isEmpty())
                    made = new video::SourceEmpty();
                else if (path.startsWith ("solid:") || path.startsWith ("fixed:"))
                    made = new SolidSource (counts, path.startsWith ("solid:"));
                else if (path.startsWith ("held:") || path.startsWith ("slow:"))
                    made = new SolidSource (counts, true, true, path.startsWith ("slow:"));
                if (made != nullptr && doOpen)
                    made->openPath (path, option);
                if (made != nullptr && doLoad)
                    made->load (path);
                return made;
            });
    }

    // The gate opens and the core stops while the counts its sources keep are still there: a test that
    // failed with a source held at the gate ends at once, not when the source's wait gives up.
    ~SlotsTest() override
    {
        counts.gate.signal();
        core.stop();
    }

    bool load (int slot, const juce::String& path)
    {
        return core.getRenderTree().loadSlot (slot, path, 0, 0);
    }

    SolidCounts counts;
};

/** A scripted engine audio feed. */
class FeedAudio final : public video::SyncAudio
{
public:
    double getAudioLevel (int) override { return level; }
    int getAudioSpectrum (int, float* out, int count, float smoothing) override
    {
        ++spectrumFetches;
        lastSmoothing = smoothing;
        lastCount = count;
        std::fill (out, out + count, 0.25f);
        return count;
    }
    int getAudioWaveform (int, float*, int count) override { return count; }
    void setAudioSpectrumEnabled (int, bool on) override { (on ? enables : disables)++; }
    void setAudioWaveformEnabled (int, bool) override {}

    double level = 0.0;
    int spectrumFetches = 0, enables = 0, disables = 0, lastCount = 0;
    float lastSmoothing = 0.0f;
};

} // namespace render_tree_slots_test

using render_tree_slots_test::SlotsTest;
using render_tree_slots_test::SolidSource;
using testing_support::waitUntil;
using testing_support::waitUntilWithoutMessageLoop;
using namespace std::chrono_literals;

TEST_F (SlotsTest, TheSamePathPostsNothingAnEmptyPathShowsBlackAndKeepsTheStandbyToTakeBack)
{
    EXPECT_TRUE (load (1, "solid:a"));
    EXPECT_TRUE (load (1, "solid:a")); // nothing made, nothing posted
    EXPECT_EQ (counts.made.load(), 1);
    post (ControlMessage (1, video::MessageId::SetSlotActive, true)); // column A, row 1
    video::Source* first = nullptr;
    run (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            auto& slots = tree.getSlots();
            first = slots.getCurrent (1);
            ASSERT_NE (first, nullptr);
            EXPECT_EQ (first->getTypeName(), "SourceSolid");
            EXPECT_EQ (first->getPath(), "solid:a");
            EXPECT_EQ (tree.getMixerPlane()->getUnitTextureName (0), first->getTextureName());
            EXPECT_EQ (RenderTreeTest::uniformOf (tree.getMixerPlane()->getPass(), "samplerAIsActive"), 1.0f);
            EXPECT_EQ (slots.columnActiveSlot (0), 1);
        });
    EXPECT_EQ (counts.opens.load(), 1);
    EXPECT_EQ (counts.loads.load(), 1);

    EXPECT_FALSE (load (1, ""));
    run (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            auto& slots = tree.getSlots();
            EXPECT_EQ (slots.getCurrent (1), slots.getEmpty (1));
            EXPECT_EQ (slots.getStandby (1), first);
            EXPECT_TRUE (slots.isSlotEmpty (1));
            EXPECT_EQ (tree.getMixerPlane()->getUnitTextureName (0), slots.getEmpty (0)->getTextureName());
        });
    EXPECT_EQ (counts.released.load(), 0);
    EXPECT_EQ (counts.unloads.load(), 1); // the standby gives its resources back

    EXPECT_TRUE (load (1, "solid:a"));
    run (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            auto& slots = tree.getSlots();
            EXPECT_EQ (slots.getCurrent (1), first);
            EXPECT_EQ (slots.getStandby (1), nullptr);
            EXPECT_EQ (tree.getMixerPlane()->getUnitTextureName (0), first->getTextureName());
        });
    EXPECT_EQ (counts.made.load(), 2);
    EXPECT_EQ (counts.released.load(), 1); // the new one, not the standby
    EXPECT_EQ (counts.opens.load(), 1);    // the standby already had the path

    core.stop();
    EXPECT_EQ (counts.released.load(), 2);
}

TEST_F (SlotsTest, ASlowOpenHoldsNeitherTheRenderThreadNorItsPostersAndOnlyTheNewestLoadIsShown)
{
    // A source opened on the render thread holds its pass (and the frame lock, which the message loop's
    // view timers take: no loop runs meanwhile), but a poster still gets through.
    EXPECT_TRUE (load (3, "held:x"));
    // The render thread's next pass opens it: on a machine with every core busy that pass can be long.
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return counts.opens.load() == 1; }, 30s));
    std::atomic<bool> posted{false};
    std::thread poster (
        [&]
        {
            post (ControlMessage (0, video::MessageId::Redraw));
            posted = true;
        });
    EXPECT_TRUE (waitUntilWithoutMessageLoop ([&] { return posted.load(); }, 5s));
    counts.gate.signal();
    poster.join();
    ASSERT_TRUE (eventually ([] (auto& tree) { return currentPath (tree, 3) == "held:x"; }));

    // A clip opens on a worker while the passes go on; a later load of the slot wins over it.
    counts.gate.reset();
    EXPECT_TRUE (load (2, "slow:a"));
    ASSERT_TRUE (waitUntil ([&] { return counts.opens.load() == 2; }));
    const auto passes = core.getLoopPasses();
    EXPECT_TRUE (waitUntil ([&] { return core.getLoopPasses() > passes + 10; }, 5s));
    EXPECT_TRUE (load (2, "slow:b"));
    ASSERT_TRUE (waitUntil ([&] { return counts.opens.load() == 3; }));
    run ([] (auto& tree) { EXPECT_TRUE (tree.getSlots().isSlotEmpty (2)) << "nothing shown while opening"; });
    counts.gate.signal();
    EXPECT_TRUE (eventually ([] (auto& tree) { return currentPath (tree, 2) == "slow:b"; }));
    EXPECT_TRUE (waitUntil ([&] { return counts.released.load() == 1; })) << "the superseded source goes";
    run ([] (auto& tree) { EXPECT_EQ (currentPath (tree, 2), "slow:b"); });
}

TEST_F (SlotsTest, AReplacedMovieReloadsInPlaceOrGoesExactlyOnceAndThePlayingColumnFollows)
{
    post (ControlMessage (0, video::messageFor (video::MessageId::SetSlotActive, 1),
                          true)); // slot 8: column B, row 0
    EXPECT_TRUE (load (8, "solid:a"));
    EXPECT_TRUE (load (8, "solid:b"));
    run (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            auto* current = tree.getSlots().getCurrent (8);
            ASSERT_NE (current, nullptr);
            EXPECT_EQ (current->getPath(), "solid:b");
            EXPECT_EQ (current->getUseCount(), 1);
        });
    EXPECT_EQ (counts.made.load(), 2);
    EXPECT_EQ (counts.released.load(), 1);
    EXPECT_EQ (counts.opens.load(), 2); // reloaded in place

    EXPECT_TRUE (load (9, "fixed:a"));
    post (ControlMessage (1, video::messageFor (video::MessageId::SetSlotActive, 1), true)); // slot 9 plays
    EXPECT_TRUE (load (9, "fixed:b"));
    run (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            auto* current = tree.getSlots().getCurrent (9);
            ASSERT_NE (current, nullptr);
            EXPECT_EQ (current->getPath(), "fixed:b");
            // slot 8 comes first in the column; it keeps it
            EXPECT_EQ (tree.getSlots().columnActiveSlot (1), 8);
        });
    EXPECT_EQ (counts.made.load(), 4);
    EXPECT_EQ (counts.released.load(), 2); // fixed:a, once

    post (ControlMessage (0, video::messageFor (video::MessageId::SetSlotActive, 1),
                          false)); // slot 8 stops: the column shows slot 9
    post (ControlMessage (1, video::messageFor (video::MessageId::SetSlotActive, 1), true));
    EXPECT_TRUE (load (9, "fixed:c")); // a new source on a playing pad reaches the column
    run (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            auto* current = tree.getSlots().getCurrent (9);
            ASSERT_NE (current, nullptr);
            EXPECT_EQ (current->getPath(), "fixed:c");
            EXPECT_EQ (tree.getMixerPlane()->getUnitTextureName (1), current->getTextureName());
        });
    EXPECT_FALSE (load (10, "none:x")); // no source for the path: the empty one
    EXPECT_FALSE (load (-1, "solid:a"));
    EXPECT_FALSE (load (64, "solid:a"));
    run ([&] (video::SamplerCoreRenderTree& tree)
         { EXPECT_EQ (tree.getSlots().getCurrent (10), tree.getSlots().getEmpty (10)); });
    core.stop();
    EXPECT_EQ (counts.released.load(), counts.made.load());
}

TEST_F (SlotsTest, SlotMessagesReachTheMixerAndTheSourceWithTheirAnswers)
{
    EXPECT_TRUE (load (0, "solid:a"));
    post (ControlMessage (0, video::MessageId::SetSlotActive, true));
    run (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            auto* mixer = tree.getMixerPlane();
            auto* pass = mixer->getPass();
            // a transparent key switches the key off whatever the tolerances
            EXPECT_TRUE (tree.handleMessage (
                ControlMessage (0, video::MessageId::SetSlotKey, 0, (juce::int64)0xff00ff00, 0.3, 0.4)));
            EXPECT_EQ (RenderTreeTest::uniformOf (pass, "samplerKeyAIsActive"), 1.0f);
            EXPECT_FLOAT_EQ (RenderTreeTest::uniformOf (pass, "samplerKeyAToleranceParam1"), 0.3f);
            tree.handleMessage (ControlMessage (0, video::MessageId::SetSlotKey, 0, 0, 0.5, 0.6));
            EXPECT_EQ (RenderTreeTest::uniformOf (pass, "samplerKeyAIsActive"), 0.0f);

            tree.handleMessage (ControlMessage (0, video::MessageId::SetSlotPlacement, 0.5, 0.5, 0.5));
            EXPECT_FLOAT_EQ (mixer->getUnitZoom (0), 1.0f);
            EXPECT_FLOAT_EQ (mixer->getUnitScrollU (0), 0.0f);
            EXPECT_FLOAT_EQ (mixer->getUnitScrollV (0), 0.0f);
            tree.handleMessage (ControlMessage (0, video::MessageId::SetSlotPlacement, 0.5, 0.5, 0.25));
            EXPECT_FLOAT_EQ (mixer->getUnitScrollV (0), -0.5f);
            static_cast<SolidSource*> (tree.getSlots().getCurrent (0))->upsideDown = true;
            tree.handleMessage (ControlMessage (0, video::MessageId::SetSlotPlacement, 0.5, 0.5, 0.25));
            EXPECT_FLOAT_EQ (mixer->getUnitScrollV (0), 0.5f);
            tree.handleMessage (
                ControlMessage (0, video::MessageId::SetSlotPlacement, 0.0, 0.25, 0.5)); // scale 0
            EXPECT_TRUE (std::isfinite (mixer->getUnitScrollU (0)));
            EXPECT_FLOAT_EQ (mixer->getUnitScrollU (0), 0.5f / 0.0001f);

            EXPECT_TRUE (tree.handleMessage (ControlMessage (0, video::MessageId::SetSlotSourceFlag, true)));
            EXPECT_FALSE (tree.getSlots().getSourceFlag (0));
            EXPECT_FALSE (tree.getSlots().getCurrent (0)->getSourceFlag());

            const std::vector<std::pair<ControlMessage, bool>> answers{
                {ControlMessage (0, video::MessageId::RowLoopStarted, 1.0, 2.0, 3.0), false},
                {ControlMessage (0, video::MessageId::RowLoopStopped, 1.0, 2.0, 3.0), false},
                {ControlMessage (0, video::MessageId::RowLoopChanged, 1.0, 2.0, 3.0), false},
                {ControlMessage (0, video::MessageId::SlotCuePositionChanged, 5.0, 6.0), false},
                {ControlMessage (0, video::MessageId::SlotLocatorPositionChanged, 1.0, 2.0, 3.0, 4.0), false},
                {ControlMessage (0, video::MessageId::SlotLoopChanged, 7.0, 8.0, 9.0), false},
                {ControlMessage (0, video::MessageId::SlotPartialTrack, 2000.0, 3000.0), true},
                {ControlMessage (5, video::MessageId::SlotCuePositionChanged, 1.0, 1.0), false},
                {ControlMessage (-3, video::MessageId::SlotPartialTrack, 1.0, 1.0), true},
                {ControlMessage (0, video::MessageId::SetSlotSource, (juce::int64)0), false}};
            for (const auto& [message, answer] : answers)
                EXPECT_EQ (tree.handleMessage (message), answer) << video::toNumber (message.getId());
        });
    const std::lock_guard<std::mutex> hold (counts.mutex);
    const std::vector<juce::String> expected{"loopStarted 1 2 3 -1",           "loopStopped 1 2 3 -1",
                                             "loopChanged 1 2 3 -1",           "cuePositionChanged 5 6 -1 -1",
                                             "locatorPositionChanged 1 2 3 4", "loopChanged 7 8 9 -1",
                                             "partialTrack 2000 3000 -1 -1"};
    EXPECT_EQ (counts.events, expected);
}

TEST_F (SlotsTest, TheLevelHistoryKeepsTheLast512AndTheSpectrumIsFetchedOnlyWithUsers)
{
    render_tree_slots_test::FeedAudio audio;
    run (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            auto& slots = tree.getSlots();
            for (int pass = 1; pass <= 600; ++pass)
            {
                audio.level = pass;
                slots.syncAudio (audio);
            }
            const auto history = slots.getLevelHistory();
            ASSERT_EQ (history.size(), 512u);
            EXPECT_EQ (history.front(), 89.0f);
            EXPECT_EQ (history.back(), 600.0f);
            EXPECT_EQ (slots.getLevelWriteIndex(), 600 - 512);
            EXPECT_EQ (audio.spectrumFetches, 0);
            EXPECT_EQ (audio.enables, 0);

            slots.addSpectrumUser();
            slots.addSpectrumUser();
            slots.syncAudio (audio);
            slots.syncAudio (audio);
            EXPECT_EQ (audio.enables, 1);
            EXPECT_EQ (audio.spectrumFetches, 2);
            EXPECT_EQ (audio.lastCount, 512);
            EXPECT_FLOAT_EQ (audio.lastSmoothing, 0.9f);
            EXPECT_EQ (slots.getSpectrum()[511], 0.25f);
            slots.removeSpectrumUser();
            slots.syncAudio (audio);
            EXPECT_EQ (audio.disables, 0);
            slots.removeSpectrumUser();
            slots.syncAudio (audio);
            EXPECT_EQ (audio.disables, 1);
            EXPECT_EQ (audio.spectrumFetches, 3);
        });
}

TEST (TreeRecordingAudioFile, TheOnlyOrTheThirdEntryOfTheAudioListIsTheTakesAudio)
{
    const std::vector<std::pair<juce::String, juce::String>> cases{
        {"a;b;c", "c"}, {"a;b", ""}, {"a", "a"}, {"", ""}, {";a;;", "a"}, {"a;b;c;d", "c"}};
    for (const auto& [list, expected] : cases)
        EXPECT_EQ (video::TreeRecording::pickAudioFile (list), expected) << list;
}

namespace render_tree_recording_test
{

/** Counts the takes' starts the engine's listener hears. */
class TakeStarts final : public video::RecorderListener
{
public:
    void videoRecorderStarted (video::Recorder*, const video::VideoRecordDetails&) override { ++started; }
    void videoRecorderStopped (video::Recorder*) override {}
    void videoRecorderMissedFrame (video::Recorder*, int) override {}
    void videoRecorderMuxStarted (video::Recorder*) override {}
    void videoRecorderMuxProgress (video::Recorder*, double) override {}
    void videoRecorderMuxStopped (video::Recorder*) override {}
    void videoRecorderSuccess (video::Recorder*, const juce::String&, double) override {}

    std::atomic<int> started{0};
};

/** The system's joiner, held until the gate opens: its take is not finished before then. */
class HeldJoiner final : public video::RecordMuxer
{
public:
    HeldJoiner (Host& host, juce::WaitableEvent& gateToWaitFor) : joiner (host), gate (gateToWaitFor) {}

    void mux (const juce::File& audioFile, const juce::File& videoFile) override
    {
        gate.wait (-1);
        joiner.mux (audioFile, videoFile);
        succeeded = joiner.succeeded;
    }

private:
    video::RecordMuxerHvVideo joiner;
    juce::WaitableEvent& gate;
};

/** A cache folder of its own (the recorder's frame cache goes there) and a take folder, for the scope. */
struct TakeFolders
{
    testing_support::TempDirectory folder;
    juce::File cache = folder.file ("cache"), takes = folder.file ("takes");
    bool made = cache.createDirectory().wasOk() && takes.createDirectory().wasOk();
    testing_support::ScopedEnvironmentVariable cacheHome{"XDG_CACHE_HOME", cache.getFullPathName()};
};

/** Opens the gate when it goes, so that no recorder waits for it past the test. */
struct OpensAtTheEnd
{
    ~OpensAtTheEnd() { gate.signal(); }
    juce::WaitableEvent& gate;
};

/** A cache maker that says it was asked, then waits for the gate before it makes the shared cache file's
    pool: a take whose cache comes late. */
inline video::Recorder::CacheMaker cacheAfter (juce::WaitableEvent& gate, std::atomic<bool>& asked)
{
    return [&gate, &asked] (std::uint64_t blockBytes)
    {
        asked = true;
        gate.wait (-1);
        return std::make_unique<video::FrameBlockPool> (video::Recorder::kCacheBytes, blockBytes,
                                                        video::FrameStorage::MappedFile,
                                                        video::Recorder::getCacheFile());
    };
}

/** Gives the takes the middle resolution, the folder and no tags, and starts one. Render thread. */
inline void startTakeInto (video::SamplerCoreRenderTree& tree, const juce::File& folder)
{
    tree.setRecordResolutionMode (2);
    tree.handleMessage (ControlMessage (-1, video::MessageId::SetRecordFolder, folder.getFullPathName()));
    tree.handleMessage (ControlMessage (-1, video::MessageId::SetRecordTags, juce::String()));
    tree.handleMessage (ControlMessage (-1, video::MessageId::StartRecording));
}

/** Whether every take has finished: no earlier recorder still encoding, and the current one not recording.
    Render thread. */
inline bool everyTakeFinished (video::SamplerCoreRenderTree& tree)
{
    return tree.getRecording().getRetiredCount() == 0 && !tree.getRecording().getRecorder()->isRecording();
}

} // namespace render_tree_recording_test

TEST_F (SlotsTest, RecordingNeedsAModeMakesOneRecorderATakeAndANewOneForTheNextTake)
{
    // The engine's listener goes through the core while the render thread runs.
    // (It outlives the test: the recorders the core deletes at its stop may still tell it.)
    static render_tree_recording_test::TakeStarts heard;
    heard.started = 0;
    // The first take's join waits for this gate, so the second take starts and stops while the first
    // still finishes. (It outlives the test like the listener; it opens at the test's end at the latest.)
    static juce::WaitableEvent firstJoin{true};
    firstJoin.reset();
    const render_tree_recording_test::OpensAtTheEnd openFirstJoin{firstJoin};
    core.setRecorderListener (&heard);
    EXPECT_EQ (core.getRenderTree().getRecording().getRecorderListener(), &heard);
    const render_tree_recording_test::TakeFolders folders;
    ASSERT_TRUE (folders.made);
    const auto& takes = folders.takes;
    run (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            auto& take = tree.getRecording();
            take.setRecorderMaker (
                [made = 0] (int mode) mutable
                {
                    video::Recorder::Parts parts;
                    if (++made == 1)
                        parts.makeMuxer = [] (video::RecordMuxer::Host& host) {
                            return std::make_unique<render_tree_recording_test::HeldJoiner> (host, firstJoin);
                        };
                    return std::make_unique<video::Recorder> (mode, std::move (parts));
                });
            tree.handleMessage (ControlMessage (-1, video::MessageId::PrepareRecording));
            tree.handleMessage (ControlMessage (-1, video::MessageId::StartRecording));
            EXPECT_EQ (take.getRecorder(), nullptr); // no mode, no recorder

            tree.setRecordResolutionMode (2);
            tree.handleMessage (
                ControlMessage (-1, video::MessageId::SetRecordFolder, takes.getFullPathName()));
            tree.handleMessage (ControlMessage (-1, video::MessageId::SetRecordTags, juce::String()));
            tree.handleMessage (ControlMessage (-1, video::MessageId::PrepareRecording));
            tree.handleMessage (ControlMessage (-1, video::MessageId::PrepareRecording));
            EXPECT_EQ (take.getRecordersMade(), 1);
            tree.handleMessage (ControlMessage (-1, video::MessageId::StartRecording));
            EXPECT_EQ (take.getRecordersMade(), 1);
            EXPECT_EQ (take.getFrameWidth(), 854);
            EXPECT_EQ (take.getFrameHeight(), 480);
            EXPECT_TRUE (take.isRunning());
        });
    master.setVisible (false);
    preview.setVisible (false);
    // The take's frames begin once its cache has come from the cache worker (a file of the test's own
    // cache folder, which a loaded machine makes slowly); a take stopped before that has no frame.
    ASSERT_TRUE (eventually ([] (video::SamplerCoreRenderTree& tree)
                             { return !tree.getRecording().getRecorder()->isCacheOrdered(); },
                             std::chrono::seconds (60)));
    // Frames come every 40 ms with no window showing.
    const int before = core.getRenderTree().getFramesEnded();
    ASSERT_TRUE (testing_support::waitUntil (
        [&] { return core.getRenderTree().getFramesEnded() > before + 25; }, std::chrono::seconds (60)));
    juce::File first;
    run (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            first = tree.getRecording().getFile();
            tree.handleMessage (ControlMessage (-1, video::MessageId::StopRecording));
            tree.handleMessage (ControlMessage (
                -1, video::MessageId::StartRecording)); // a second take while the first finishes
            EXPECT_EQ (tree.getRecording().getRecordersMade(), 2);
            EXPECT_EQ (tree.getRecording().getRetiredCount(), 1);
            tree.handleMessage (ControlMessage (-1, video::MessageId::StopRecording));
        });
    // The first take finishes with no take running and no window showing: no frame is drawn any more,
    // and its recorder still goes.
    firstJoin.signal();
    // Both takes finish encoding first, which a loaded machine makes slow.
    ASSERT_TRUE (eventually (render_tree_recording_test::everyTakeFinished, std::chrono::seconds (90)));
    ASSERT_TRUE (first.existsAsFile()) << first.getFullPathName();
    EXPECT_EQ (heard.started.load(), 2);
    EXPECT_EQ (testing_support::ffprobeCsv (
                   {"-select_streams", "v:0", "-show_entries", "stream=width,height"}, first),
               "854,480");
}

TEST_F (SlotsTest, RecordingTheNextTakeWhileTheLastHoldsTheCacheMakesItsCacheOffTheRenderThread)
{
    // The first take's join waits for its gate, so that it holds the frame cache while the next take
    // starts: the next take's cache is then a file of its own, whose writing and sync wait for the second
    // gate. (Both outlive the test like the other recording test's; they open at its end at the latest.)
    static juce::WaitableEvent firstJoin{true}, cacheWritten{true};
    static std::atomic<bool> cacheAsked{false};
    firstJoin.reset();
    cacheWritten.reset();
    cacheAsked = false;
    const render_tree_recording_test::OpensAtTheEnd openFirstJoin{firstJoin}, openCache{cacheWritten};
    const render_tree_recording_test::TakeFolders folders;
    ASSERT_TRUE (folders.made);
    const auto& takes = folders.takes;
    // The shared cache file is there, as for the program once it has started once.
    video::Recorder::createCacheFile();
    run (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            tree.getRecording().setRecorderMaker (
                [made = 0] (int mode) mutable
                {
                    video::Recorder::Parts parts;
                    if (++made == 1)
                        parts.makeMuxer = [] (video::RecordMuxer::Host& host) {
                            return std::make_unique<render_tree_recording_test::HeldJoiner> (host, firstJoin);
                        };
                    else
                        parts.makeCache = render_tree_recording_test::cacheAfter (cacheWritten, cacheAsked);
                    return std::make_unique<video::Recorder> (mode, std::move (parts));
                });
            render_tree_recording_test::startTakeInto (tree, takes);
            EXPECT_TRUE (tree.getRecording().isRunning());
        });
    const int framesBefore = core.getRenderTree().getFramesEnded();
    ASSERT_TRUE (waitUntil ([&] { return core.getRenderTree().getFramesEnded() > framesBefore + 10; }, 60s));

    // The engine stops the take and starts the next in one go, each with its moment.
    const auto askedMs = juce::Time::currentTimeMillis();
    post (ControlMessage (-1, video::MessageId::StopRecording, askedMs));
    post (ControlMessage (-1, video::MessageId::StartRecording, askedMs));
    ASSERT_TRUE (waitUntil ([] { return cacheAsked.load(); }, 60s));
    const int passes = core.getLoopPasses();
    EXPECT_TRUE (waitUntil ([&] { return core.getLoopPasses() > passes + 10; }, 5s))
        << "the render passes wait for the cache file";
    const auto writtenMs = juce::Time::currentTimeMillis();
    cacheWritten.signal();

    // The take runs once its cache is there, with the frames of the time it waited.
    juce::File second;
    ASSERT_TRUE (eventually (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            auto& take = tree.getRecording();
            second = take.getFile();
            return take.getRecordersMade() == 2 && take.isRunning() &&
                   take.getRecorder()->getFramePool() != nullptr;
        },
        60s));
    const int framesRunning = core.getRenderTree().getFramesEnded();
    ASSERT_TRUE (waitUntil ([&] { return core.getRenderTree().getFramesEnded() > framesRunning + 10; }, 60s));
    post (ControlMessage (-1, video::MessageId::StopRecording, juce::Time::currentTimeMillis()));
    // The passes until the stop is handled still give the take frames.
    juce::int64 endedMs = 0;
    run ([&] (video::SamplerCoreRenderTree&) { endedMs = juce::Time::currentTimeMillis(); });
    firstJoin.signal();
    ASSERT_TRUE (eventually (render_tree_recording_test::everyTakeFinished, 90s));
    ASSERT_TRUE (second.existsAsFile()) << second.getFullPathName();
    const auto frames =
        testing_support::ffprobeCsv (
            {"-count_frames", "-select_streams", "v:0", "-show_entries", "stream=nb_read_frames"}, second)
            .getIntValue();
    // Its time runs from the ask: every period until its cache came has its frame.
    EXPECT_GE (frames, static_cast<int> ((writtenMs - askedMs) / video::Recorder::kFrameIntervalMs));
    EXPECT_LE (frames, static_cast<int> ((endedMs - askedMs) / video::Recorder::kFrameIntervalMs) + 1);
}

// A take stopped while it waits for its cache makes its file only once the cache comes: the next take,
// started meanwhile, is given a name of its own all the same, and neither take's file is the other's.
TEST_F (SlotsTest, ATakeStoppedWhileItWaitsForItsCacheKeepsItsFileNameFromTheNextTake)
{
    static juce::WaitableEvent firstCache{true};
    static std::atomic<bool> cacheAsked{false};
    firstCache.reset();
    cacheAsked = false;
    const render_tree_recording_test::OpensAtTheEnd openFirstCache{firstCache};
    const render_tree_recording_test::TakeFolders folders;
    ASSERT_TRUE (folders.made);
    juce::File first, second;
    run (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            tree.getRecording().setRecorderMaker (
                [made = 0] (int mode) mutable
                {
                    video::Recorder::Parts parts;
                    if (++made == 1)
                        parts.makeCache = render_tree_recording_test::cacheAfter (firstCache, cacheAsked);
                    return std::make_unique<video::Recorder> (mode, std::move (parts));
                });
            render_tree_recording_test::startTakeInto (tree, folders.takes);
            first = tree.getRecording().getFile();
        });
    ASSERT_TRUE (waitUntil ([] { return cacheAsked.load(); }, 60s));
    run (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            tree.handleMessage (ControlMessage (-1, video::MessageId::StopRecording));
            tree.handleMessage (ControlMessage (-1, video::MessageId::StartRecording));
            EXPECT_EQ (tree.getRecording().getRecordersMade(), 2);
            second = tree.getRecording().getFile();
            tree.handleMessage (ControlMessage (-1, video::MessageId::StopRecording));
        });
    EXPECT_FALSE (first.exists()) << "the first take has not begun";
    EXPECT_NE (first.getFullPathName(), second.getFullPathName());
    firstCache.signal();
    ASSERT_TRUE (eventually (render_tree_recording_test::everyTakeFinished, 90s));
}

namespace render_tree_files_test
{

/** The real media the file slot tests load, made once per test process: a one-second index clip (each
    frame's colour tells its number), a green picture, and broken and truncated copies. */
struct SlotFiles
{
    SlotFiles()
    {
        made = video_testing::makeIndexClip (movie, 1.0) && video_testing::makeIndexClip (otherMovie, 1.0) &&
               video_testing::runFfmpeg ({"-f", "lavfi", "-i", "color=c=0x20c040:s=64x36", "-frames:v", "1",
                                          picture.getFullPathName()}) &&
               garbage.replaceWithText (juce::String::repeatedString ("not a movie ", 200)) &&
               cutShort (movie, truncatedMovie) && cutShort (picture, truncatedPicture);
    }

    /** The first half of the file's bytes. */
    static bool cutShort (const juce::File& whole, const juce::File& half)
    {
        juce::MemoryBlock bytes;
        return whole.loadFileAsData (bytes) && bytes.getSize() > 64 &&
               half.replaceWithData (bytes.getData(), bytes.getSize() / 2);
    }

    testing_support::TempDirectory folder;
    juce::File movie = folder.file ("index.mp4"), otherMovie = folder.file ("other.mp4");
    juce::File picture = folder.file ("green.png");
    juce::File garbage = folder.file ("garbage.mp4"), truncatedMovie = folder.file ("truncated.mp4");
    juce::File truncatedPicture = folder.file ("truncated.png");
    bool made = false;
};

inline const SlotFiles& slotFiles()
{
    static SlotFiles files;
    return files;
}

/** The frame number an index clip's texture word (0xAARRGGBB) tells. */
inline int frameNumberOf (std::uint32_t word)
{
    const auto units = [] (std::uint32_t v) { return static_cast<int> ((v & 0xffu) + 12) / 25; };
    return units (word >> 8) * 10 + units (word >> 16);
}

/** The render tree's fixture with the real source factory and the pads' clock. */
class SlotFilesTest : public render_tree_test::RenderTreeTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (slotFiles().made);
        core.setSyncClock (&clock);
        RenderTreeTest::SetUp();
    }

    void TearDown() override
    {
        core.stop();
        core.setSyncClock (nullptr);
    }

    bool load (int slot, const juce::File& file)
    {
        return core.getRenderTree().loadSlot (slot, file.getFullPathName(), 0, 0);
    }

    /** While the registration lives, counts the most textures made or written in one render pass (from the
        end of the pass before — its frame's end when it drew one, else its hook, as a pass that draws
        nothing writes nothing after its hook — to its own end) into passWrites.most, and runs the check in
        every pass. */
    Watching countWritesEveryPass (std::function<void (video::SamplerCoreRenderTree&)> check)
    {
        passWrites = {-1, video::VideoDriver::getTextureWrites(), 0, 0, false};
        return watchEveryPass (
            [this, check] (video::SamplerCoreRenderTree& tree)
            {
                auto& w = passWrites;
                const auto end = w.drew ? w.atFrame : w.atHook;
                if (w.previousEnd >= 0)
                    w.most = std::max (w.most, end - w.previousEnd);
                w.previousEnd = end;
                w.atHook = video::VideoDriver::getTextureWrites();
                w.drew = false;
                check (tree);
            },
            [this] (video::SamplerCoreRenderTree&)
            {
                passWrites.atFrame = video::VideoDriver::getTextureWrites();
                passWrites.drew = true;
            });
    }

    struct PassWrites
    {
        int previousEnd, atHook, atFrame, most;
        bool drew;
    } passWrites{};

    /** Whether the slot's current source is of the type and its column shows its texture. */
    bool columnShows (video::SamplerCoreRenderTree& tree, int slot, const juce::String& type)
    {
        auto* source = tree.getSlots().getCurrent (slot);
        return source != nullptr && source->getTypeName() == type && source->getTextureName().isNotEmpty() &&
               tree.getMixerPlane()->getUnitTextureName (slot / 8) == source->getTextureName();
    }

    /** The slot's current source (null without one) and its texture name, read on the render thread. */
    std::pair<video::Source*, juce::String> currentOf (int slot)
    {
        std::pair<video::Source*, juce::String> current{};
        run (
            [&] (video::SamplerCoreRenderTree& tree)
            {
                if ((current.first = tree.getSlots().getCurrent (slot)) != nullptr)
                    current.second = current.first->getTextureName();
            });
        return current;
    }

    juce::String textureOf (int slot) { return currentOf (slot).second; }

    /** Another file asked for and refused, so that the file the slot shows is asked for anew. */
    void refuseAnother (int slot)
    {
        const int sources = video::Source::getInstanceCount();
        load (slot, slotFiles().garbage);
        ASSERT_TRUE (eventually ([&] (video::SamplerCoreRenderTree&)
                                 { return video::Source::getInstanceCount() == sources; }));
    }

    /** The slot emptied, so that the file it showed waits as its standby. */
    void keepAsStandby (int slot, const juce::File& file)
    {
        core.getRenderTree().loadSlot (slot, {}, 0, 0);
        ASSERT_TRUE (eventually (
            [&] (video::SamplerCoreRenderTree& tree)
            {
                auto* standby = tree.getSlots().getStandby (slot);
                return tree.getSlots().isSlotEmpty (slot) && standby != nullptr &&
                       standby->getPath() == file.getFullPathName();
            }));
    }

    /** Waits until the sources are back to the count, then expects the slot to show the movie it had. */
    void expectReleasedAndKept (int sources, int slot, video::Source* before)
    {
        ASSERT_TRUE (eventually ([&] (video::SamplerCoreRenderTree&)
                                 { return video::Source::getInstanceCount() == sources; }));
        run (
            [&] (video::SamplerCoreRenderTree& tree)
            {
                EXPECT_EQ (tree.getSlots().getCurrent (slot), before);
                EXPECT_TRUE (columnShows (tree, slot, "SourceVideoClientThreaded"));
            });
    }

    /** The frame number the movie slot's texture shows, -1 without one. */
    static int shownFrame (video::SamplerCoreRenderTree& tree, int slot)
    {
        auto* source = tree.getSlots().getCurrent (slot);
        if (source == nullptr)
            return -1;
        const auto words = video_testing::readTexture (source->getTextureName());
        return words.empty() ? -1 : frameNumberOf (words[words.size() / 2]);
    }

    video_testing::PadClock clock;
};

} // namespace render_tree_files_test

using render_tree_files_test::SlotFilesTest;

TEST_F (SlotFilesTest, AMovieFilePlaysInItsColumnFollowingThePadsPosition)
{
    clock.position = 400.0; // frame 10
    ASSERT_TRUE (load (2, render_tree_files_test::slotFiles().movie));
    post (ControlMessage (2, video::MessageId::SetSlotActive, true)); // column A, row 2
    int shown = -1;
    ASSERT_TRUE (eventually (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            shown = shownFrame (tree, 2);
            return columnShows (tree, 2, "SourceVideoClientThreaded") && (shown == 10 || shown == 11);
        }))
        << "shows frame " << shown;
    run (
        [] (video::SamplerCoreRenderTree& tree) {
            EXPECT_EQ (RenderTreeTest::uniformOf (tree.getMixerPlane()->getPass(), "samplerAIsActive"), 1.0f);
        });
    clock.position = 800.0; // the pad plays on: frame 20
    ASSERT_TRUE (eventually (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            shown = shownFrame (tree, 2);
            return shown == 20 || shown == 21;
        }))
        << "shows frame " << shown;

    // Another movie on the playing pad opens a source of its own off the render thread, which takes the
    // shown one's place; the column follows its texture.
    clock.position = 200.0; // frame 5
    ASSERT_TRUE (load (2, render_tree_files_test::slotFiles().otherMovie));
    ASSERT_TRUE (eventually (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            shown = shownFrame (tree, 2);
            return currentPath (tree, 2) ==
                       render_tree_files_test::slotFiles().otherMovie.getFullPathName() &&
                   (shown == 5 || shown == 6);
        }))
        << "shows frame " << shown;
    run ([&] (video::SamplerCoreRenderTree& tree)
         { EXPECT_TRUE (columnShows (tree, 2, "SourceVideoClientThreaded")); });
}

// A new clip, the clip the slot keeps as its standby, the clip the slot shows loaded again (reopened in
// place), then 1080p pictures: one replacing the clip, another replacing that one, and the shown picture
// loaded again. From the load to a few passes after the slot shows the file under its new texture, the
// render thread opens, decodes and closes no clip and makes or writes at most one texture a pass.
TEST_F (SlotFilesTest, AClipsInstallHasTheRenderThreadDecodeAndOpenNothingAndWriteOneTextureAPass)
{
    const video_testing::TemporaryClip clip (
        "1920x1080", 25.0, 2.0, {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"});
    ASSERT_TRUE (clip.ok);
    testing_support::TempDirectory folder;
    const juce::File bars = folder.file ("bars.png"), fractal = folder.file ("fractal.jpg");
    for (const auto& [picture, pattern] : {std::pair (bars, "testsrc2"), std::pair (fractal, "mandelbrot")})
        ASSERT_TRUE (
            video_testing::runFfmpeg ({"-f", "lavfi", "-i", pattern + juce::String ("=size=1920x1080"),
                                       "-frames:v", "1", picture.getFullPathName()}));
    clock.position = 0.0;
    post (ControlMessage (0, video::MessageId::SetSlotActive, true));
    run ([] (video::SamplerCoreRenderTree&) {});
    const auto shows =
        [&] (video::SamplerCoreRenderTree& tree, const juce::File& file, const juce::String& notUnder)
    {
        auto* source = tree.getSlots().getCurrent (0);
        if (source == nullptr || source->getPath() != file.getFullPathName() ||
            source->getTextureName() == notUnder)
            return false;
        if (auto* movie = dynamic_cast<video::SourceVideoClientThreaded*> (source))
            return movie->getLastShownTime() >= 0.0 && columnShows (tree, 0, "SourceVideoClientThreaded");
        return columnShows (tree, 0, "SourceImage");
    };
    struct Case
    {
        const char* name;
        juce::File file;
        std::function<void()> before;
    };
    const Case cases[] = {
        {"a new clip", clip.file, [] {}},
        {"the clip kept as standby", clip.file, [&] { keepAsStandby (0, clip.file); }},
        {"the shown clip loaded again", clip.file, [&] { refuseAnother (0); }},
        {"a picture replacing the clip", bars, [] {}},
        {"a picture replacing a picture", fractal, [] {}},
        {"the shown picture loaded again", fractal, [&] { refuseAnother (0); }},
        {"the picture kept as standby", fractal, [&] { keepAsStandby (0, fractal); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.before();
        const auto textureBefore = textureOf (0);

        const auto opens = video::Source::getRenderThreadOpens();
        const auto decodes = video::Source::getRenderThreadDecodes();
        const auto closes = video::Source::getRenderThreadClipCloses();

        std::atomic<int> passesShown{0};
        auto counting = countWritesEveryPass (
            [&] (video::SamplerCoreRenderTree& tree)
            {
                if (shows (tree, c.file, textureBefore))
                    ++passesShown;
            });
        ASSERT_TRUE (load (0, c.file));
        EXPECT_TRUE (waitUntil ([&] { return passesShown.load() >= 3; }, 60s));
        counting.stop();

        EXPECT_EQ (video::Source::getRenderThreadOpens() - opens, 0);
        EXPECT_EQ (video::Source::getRenderThreadDecodes() - decodes, 0);
        EXPECT_EQ (video::Source::getRenderThreadClipCloses() - closes, 0);
        EXPECT_LE (passWrites.most, 1) << "textures made or written in one pass";
    }
}

// A picture whose texture Ogre refuses when it is made ahead of the install has it made again in the
// next pass, filled in the one after, from what the worker decoded: the render thread decodes and opens
// nothing and makes or writes at most one texture a pass, also when the slot keeps that picture (shown,
// or as its standby), whose decoded pixels went with its own install. Refused again, the picture is
// released and the slot keeps what it showed.
TEST_F (SlotFilesTest, APictureWhoseTextureIsRefusedIsInstalledFromWhatItsWorkerDecoded)
{
    const auto& picture = render_tree_files_test::slotFiles().picture;
    post (ControlMessage (0, video::MessageId::SetSlotActive, true));
    struct Case
    {
        const char* name;
        std::function<void()> before;
        int refusals;
    };
    const Case cases[] = {
        {"a new picture", [] {}, 1},
        {"the shown picture loaded again", [&] { refuseAnother (0); }, 1},
        {"the picture kept as standby", [&] { keepAsStandby (0, picture); }, 1},
        {"a picture refused twice", [&] { refuseAnother (0); }, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.before();
        const auto kept = currentOf (0);
        auto* const before = kept.first;
        const auto sources = video::Source::getInstanceCount();
        const auto opens = video::Source::getRenderThreadOpens();
        const auto decodes = video::Source::getRenderThreadDecodes();
        video_testing::RefuseTextures refusal (picture, c.refusals);
        auto listening = listenToResources (refusal);
        // Counted until the pass after the one that settled it, whose writes its hook counts.
        std::atomic<int> passesSettled{0};
        auto counting = countWritesEveryPass (
            [&] (video::SamplerCoreRenderTree& tree)
            {
                auto* source = tree.getSlots().getCurrent (0);
                const bool settled =
                    c.refusals > 1
                        ? refusal.refused == c.refusals && video::Source::getInstanceCount() == sources
                        : source != before && source->getPath() == picture.getFullPathName() &&
                              columnShows (tree, 0, "SourceImage");
                if (settled)
                    ++passesSettled;
            });

        ASSERT_TRUE (load (0, picture));
        EXPECT_TRUE (waitUntil ([&] { return passesSettled.load() >= 2; }, 60s));
        counting.stop();
        listening.stop();

        EXPECT_EQ (refusal.refused, c.refusals);
        EXPECT_EQ (video::Source::getRenderThreadOpens() - opens, 0);
        EXPECT_EQ (video::Source::getRenderThreadDecodes() - decodes, 0);
        EXPECT_LE (passWrites.most, 1) << "textures made or written in one pass";
        if (c.refusals > 1)
        {
            EXPECT_EQ (currentOf (0).first, before);
            EXPECT_EQ (textureOf (0), kept.second);
        }
    }
}

// A picture whose texture is made but not yet filled, replaced by another picture or its slot emptied
// before its install: neither its source nor its texture stays behind.
TEST_F (SlotFilesTest, APictureReplacedOrItsSlotEmptiedBeforeItsInstallLeavesNothingBehind)
{
    const auto& files = render_tree_files_test::slotFiles();
    testing_support::TempDirectory folder;
    const auto picture = folder.file ("bars.png");
    ASSERT_TRUE (video_testing::runFfmpeg (
        {"-f", "lavfi", "-i", "testsrc2=size=1920x1080", "-frames:v", "1", picture.getFullPathName()}));
    post (ControlMessage (0, video::MessageId::SetSlotActive, true));
    run ([] (video::SamplerCoreRenderTree&) {});
    const auto texturesOfPicture = [&]
    {
        const auto stem = picture.getFullPathName() + "_randomseed_";
        int found = 0;
        for (auto it = Ogre::TextureManager::getSingleton().getResourceIterator(); it.hasMoreElements();)
            found += juce::String (it.getNext()->getName()).startsWith (stem) ? 1 : 0;
        return found;
    };

    struct Case
    {
        const char* name;
        std::function<void()> meanwhile;
        std::function<bool (video::SamplerCoreRenderTree&)> done;
    };
    const Case cases[] = {
        {"replaced by another picture",
         [&] {
             post (
                 ControlMessage (0, video::MessageId::LoadSlotMedia, files.picture.getFullPathName(), false));
         },
         [&] (video::SamplerCoreRenderTree& tree)
         {
             return columnShows (tree, 0, "SourceImage") &&
                    tree.getSlots().getCurrent (0)->getPath() == files.picture.getFullPathName();
         }},
        {"its slot emptied", [&] { core.getRenderTree().loadSlot (0, {}, 0, 0); },
         [] (video::SamplerCoreRenderTree& tree) { return tree.getSlots().isSlotEmpty (0); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const int sources = video::Source::getInstanceCount();
        // The pass that made the picture's texture, before the pass that installs it, waits for the other
        // request to be posted.
        std::atomic<bool> held{false}, installed{false};
        juce::WaitableEvent asked;
        auto watching = watchEveryPass (
            [&] (video::SamplerCoreRenderTree& tree)
            {
                auto* shown = tree.getSlots().getCurrent (0);
                if (shown != nullptr && shown->getPath() == picture.getFullPathName())
                    installed = true;
                if (held || installed || texturesOfPicture() == 0)
                    return;
                held = true;
                asked.wait (60000);
            });
        const juce::ScopeGuard release{[&] { asked.signal(); }}; // a failed assertion frees the held pass
        ASSERT_TRUE (load (0, picture));
        ASSERT_TRUE (waitUntil ([&] { return held.load() || installed.load(); }, 60s));
        ASSERT_TRUE (held.load()) << "installed in the pass that made its texture";
        c.meanwhile();
        asked.signal();
        ASSERT_TRUE (eventually (c.done));
        watching.stop();
        run (
            [&] (video::SamplerCoreRenderTree& tree)
            {
                EXPECT_EQ (texturesOfPicture(), 0);
                EXPECT_EQ (video::Source::getInstanceCount(),
                           sources + (tree.getSlots().isSlotEmpty (0) ? 0 : 1));
                auto* standby = tree.getSlots().getStandby (0);
                EXPECT_TRUE (standby == nullptr || standby->getPath() != picture.getFullPathName());
            });
        core.getRenderTree().loadSlot (0, {}, 0, 0);
        ASSERT_TRUE (
            eventually ([] (video::SamplerCoreRenderTree& tree) { return tree.getSlots().isSlotEmpty (0); }));
    }
}

// A camera's install, new or already shown by another slot (which shares the first one's texture, never
// remade), also when the slot kept it as standby: the render thread opens nothing, and makes or writes at
// most one texture a pass from the load to a few passes after the slot shows the camera.
TEST_F (SlotFilesTest, ACamerasInstallHasTheRenderThreadOpenNothingAndWriteOneTextureAPass)
{
    video_testing::FakeCaptureBackend backend ({{"Cam A", {}, 640, 360}});
    post (ControlMessage (0, video::MessageId::SetSlotActive, true));
    post (ControlMessage (0, video::messageFor (video::MessageId::SetSlotActive, 1), true)); // slot 8
    run ([] (video::SamplerCoreRenderTree&) {});
    const auto textureHandle = [] (video::SamplerCoreRenderTree& tree)
    {
        auto* source = tree.getSlots().getCurrent (0);
        const auto texture =
            source == nullptr
                ? Ogre::TexturePtr()
                : Ogre::TextureManager::getSingleton().getByName (source->getTextureName().toStdString());
        return texture ? texture->getHandle() : Ogre::ResourceHandle (0);
    };

    struct Case
    {
        const char* name;
        int slot;
        std::function<void()> before;
    };
    const Case cases[] = {{"a new camera", 0, [] {}},
                          {"the camera slot 0 shows", 8, [] {}},
                          {"the camera slot 0 shows, kept as standby", 8,
                           [&]
                           {
                               core.getRenderTree().loadSlot (8, {}, 0, 0);
                               ASSERT_TRUE (eventually (
                                   [] (video::SamplerCoreRenderTree& tree)
                                   {
                                       auto* standby = tree.getSlots().getStandby (8);
                                       return tree.getSlots().isSlotEmpty (8) && standby != nullptr &&
                                              standby == tree.getSlots().getCurrent (0);
                                   }));
                           }}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.before();
        Ogre::ResourceHandle handleBefore = 0;
        run ([&] (video::SamplerCoreRenderTree& tree) { handleBefore = textureHandle (tree); });
        const auto opens = video::Source::getRenderThreadOpens();
        std::atomic<int> passesShown{0};
        auto counting = countWritesEveryPass (
            [&] (video::SamplerCoreRenderTree& tree)
            {
                backend.pushSolidTo (0, 40, 200, 90);
                if (columnShows (tree, c.slot, "SourceCamera"))
                    ++passesShown;
            });
        ASSERT_TRUE (core.getRenderTree().loadSlot (c.slot, "device://1", 0, 0));
        EXPECT_TRUE (waitUntil ([&] { return passesShown.load() >= 3; }, 60s));
        counting.stop();

        EXPECT_EQ (video::Source::getRenderThreadOpens() - opens, 0);
        EXPECT_LE (passWrites.most, 1) << "textures made or written in one pass";
        if (handleBefore != 0)
            run (
                [&] (video::SamplerCoreRenderTree& tree)
                {
                    EXPECT_EQ (tree.getSlots().getCurrent (c.slot), tree.getSlots().getCurrent (0));
                    EXPECT_EQ (textureHandle (tree), handleBefore) << "the shared texture was made anew";
                });
    }
    // The camera and its one stream go before the back end.
    core.stop();
    EXPECT_EQ (backend.streamsDestroyed.load(), 1);
}

// A 1080p picture in a column that showed a smaller one or nothing: the first picture after the start (a
// clip into an empty column, where no stage drew yet), a clip in place of a small picture, the clip back
// from its standby, and a camera opened anew in place of a small picture. The mixer's stages take the
// larger size, but only those that render are made again at once (the others when switched on), so from
// the load to a few passes after the column shows the source at most one stage texture is made a pass,
// and every stage that renders has the source's size.
TEST_F (SlotFilesTest, ALargerPictureInAColumnHasTheMixerMakeOneStageTextureAPass)
{
    const video_testing::TemporaryClip clip (
        "1920x1080", 25.0, 2.0, {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"});
    ASSERT_TRUE (clip.ok);
    video_testing::FakeCaptureBackend backend ({{"Cam A", {}, 1920, 1080}});
    clock.position = 0.0;
    post (ControlMessage (0, video::MessageId::SetSlotActive, true));
    const auto shownSmall = [&] (const juce::File& file)
    {
        ASSERT_TRUE (load (0, file));
        ASSERT_TRUE (eventually (
            [&] (video::SamplerCoreRenderTree& tree) {
                return currentPath (tree, 0) == file.getFullPathName() &&
                       columnShows (tree, 0, "SourceImage");
            }));
    };
    struct Case
    {
        const char* name;
        juce::String path;
        const char* type;
        std::function<void()> before;
    };
    const Case cases[] = {
        {"the first picture after the start", clip.file.getFullPathName(), "SourceVideoClientThreaded",
         [&]
         {
             run (
                 [] (video::SamplerCoreRenderTree& tree)
                 {
                     EXPECT_TRUE (tree.getSlots().isSlotEmpty (0));
                     for (int stage = 0; stage < video::SourcePlane::kStages; ++stage)
                         EXPECT_FALSE (tree.getMixerPlane()->isStageActive (stage)) << "stage " << stage;
                 });
         }},
        {"a clip in place of a small picture", clip.file.getFullPathName(), "SourceVideoClientThreaded",
         [&] { shownSmall (render_tree_files_test::slotFiles().picture); }},
        {"the clip back from its standby", clip.file.getFullPathName(), "SourceVideoClientThreaded",
         [&] { keepAsStandby (0, clip.file); }},
        {"a camera in place of a small picture", "device://1", "SourceCamera",
         [&] { shownSmall (render_tree_files_test::slotFiles().picture); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.before();
        juce::String stagePrefix;
        run (
            [&] (video::SamplerCoreRenderTree& tree) {
                stagePrefix =
                    tree.getMixerPlane()->getStageName (0).upToLastOccurrenceOf ("/fx", true, false);
            });
        video_testing::TexturesMade stageTextures (stagePrefix);
        auto listening = listenToResources (stageTextures);
        std::atomic<int> passesShown{0}, mostInAPass{0};
        int madeBefore = 0;
        auto watching = watchEveryPass (
            [&] (video::SamplerCoreRenderTree& tree)
            {
                backend.pushSolidTo (0, 40, 200, 90);
                const int made = stageTextures.count;
                mostInAPass = std::max (mostInAPass.load(), made - madeBefore);
                madeBefore = made;
                auto* source = tree.getSlots().getCurrent (0);
                auto* movie = dynamic_cast<video::SourceVideoClientThreaded*> (source);
                if (source != nullptr && source->getPath() == c.path && columnShows (tree, 0, c.type) &&
                    (movie == nullptr || movie->getLastShownTime() >= 0.0))
                    ++passesShown;
            });
        ASSERT_TRUE (core.getRenderTree().loadSlot (0, c.path, 0, 0));
        EXPECT_TRUE (waitUntil ([&] { return passesShown.load() >= 3; }, 60s));
        watching.stop();
        listening.stop();
        run (
            [&] (video::SamplerCoreRenderTree& tree)
            {
                auto* mixer = tree.getMixerPlane();
                for (int stage = 0; stage < video::SourcePlane::kStages; ++stage)
                {
                    if (!mixer->isStageActive (stage))
                        continue;
                    const auto texture = mixer->getStageTexture (stage);
                    EXPECT_EQ (std::pair ((int)texture->getWidth(), (int)texture->getHeight()),
                               std::pair (1920, 1080))
                        << "stage " << stage;
                }
            });
        EXPECT_GE (stageTextures.count.load(), 1) << "the stages took the larger size";
        EXPECT_LE (mostInAPass.load(), 1) << "stage textures made in one pass";
    }
    // The camera and its one stream go before the back end.
    core.stop();
}

// A camera two columns show, whose frames change size: its buffers and texture are made anew, and both
// columns show the new texture; neither keeps the one freed with the old buffers.
TEST_F (SlotFilesTest, BothColumnsOfASharedCameraShowItsTextureRebuiltForAFrameOfANewSize)
{
    video_testing::FakeCaptureBackend backend ({{"Cam A", {}, 640, 360}});
    post (ControlMessage (0, video::MessageId::SetSlotActive, true));
    post (ControlMessage (0, video::messageFor (video::MessageId::SetSlotActive, 1), true)); // slot 8
    for (const int slot : {0, 8})
    {
        ASSERT_TRUE (core.getRenderTree().loadSlot (slot, "device://1", 0, 0));
        ASSERT_TRUE (eventually (
            [&] (video::SamplerCoreRenderTree& tree)
            {
                backend.pushSolidTo (0, 40, 200, 90);
                return columnShows (tree, slot, "SourceCamera");
            },
            60s));
    }

    video::CaptureFrame smaller;
    smaller.format = video::CapturePixelFormat::bgr24;
    smaller.width = 320;
    smaller.height = 180;
    backend.getStream (0)->push (smaller, std::vector<std::uint8_t> (320u * 180u * 3u, 0x40));
    ASSERT_TRUE (eventually (
        [] (video::SamplerCoreRenderTree& tree)
        {
            auto* camera = tree.getSlots().getCurrent (0);
            return camera != nullptr && camera->getWidth() == 320;
        },
        60s));
    run (
        [] (video::SamplerCoreRenderTree& tree)
        {
            auto* camera = tree.getSlots().getCurrent (0);
            ASSERT_EQ (tree.getSlots().getCurrent (8), camera);
            const auto rebuilt =
                Ogre::TextureManager::getSingleton().getByName (camera->getTextureName().toStdString());
            ASSERT_TRUE (rebuilt);
            auto* pass = Ogre::MaterialManager::getSingleton()
                             .getByName (tree.getMixerPlane()->getMaterialName().toStdString())
                             ->getTechnique (0)
                             ->getPass (0);
            for (const int column : {0, 1})
            {
                SCOPED_TRACE (column);
                const auto& shown =
                    pass->getTextureUnitState (static_cast<unsigned short> (column))->_getTexturePtr();
                EXPECT_EQ (shown, rebuilt) << "the column shows the texture freed with the old buffers";
                EXPECT_TRUE (shown && shown->isLoaded());
            }
        });
    // The camera and its stream, which counts into the back end, go before the back end.
    core.stop();
}

// A camera whose frames change size, shown by one column or two: no pass makes and fills a texture, and
// every pass shows a frame at its own size (the last of the old size until the new one is up), never black.
TEST_F (SlotFilesTest, ACamerasFramesOfANewSizeShowWithoutABlackFrameAndOneTextureMadeOrWrittenAPass)
{
    struct Size
    {
        int width, height;
        std::uint8_t red, green, blue;

        std::uint32_t word() const
        {
            return 0xff000000u | std::uint32_t (red) << 16 | std::uint32_t (green) << 8 | blue;
        }
    };
    struct Case
    {
        const char* name;
        std::vector<int> slots;
        Size from, to;
    };
    const Size wide{640, 360, 40, 200, 90}, small{320, 180, 200, 40, 90};
    const Case cases[] = {{"shown by one column, to a smaller size", {0}, wide, small},
                          {"shown by two columns, to a larger size", {0, 8}, small, wide}};
    video_testing::FakeCaptureBackend backend ({{"Cam A", {}, 640, 360}});
    auto* const stream = [&]
    {
        post (ControlMessage (0, video::MessageId::SetSlotActive, true));
        EXPECT_TRUE (core.getRenderTree().loadSlot (0, "device://1", 0, 0));
        EXPECT_TRUE (eventually (
            [&] (video::SamplerCoreRenderTree& tree) { return columnShows (tree, 0, "SourceCamera"); }, 60s));
        return backend.getStream (0);
    }();
    ASSERT_NE (stream, nullptr);
    // Whether the column shows a texture of the size filled with its colour.
    const auto shows = [] (video::SamplerCoreRenderTree& tree, int slot, const Size& size)
    {
        const auto words = video_testing::readTexture (tree.getMixerPlane()->getUnitTextureName (slot / 8));
        return words.size() == static_cast<size_t> (size.width * size.height) &&
               std::all_of (words.begin(), words.end(), [&] (auto w) { return w == size.word(); });
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        for (const int slot : c.slots)
            if (slot != 0)
            {
                post (
                    ControlMessage (0, video::messageFor (video::MessageId::SetSlotActive, slot / 8), true));
                ASSERT_TRUE (core.getRenderTree().loadSlot (slot, "device://1", 0, 0));
            }
        ASSERT_TRUE (eventually (
            [&] (video::SamplerCoreRenderTree& tree)
            {
                stream->pushSolidSized (c.from.width, c.from.height, c.from.red, c.from.green, c.from.blue);
                return std::all_of (c.slots.begin(), c.slots.end(),
                                    [&] (int slot) { return shows (tree, slot, c.from); });
            },
            60s));

        std::atomic<int> passesShown{0};
        juce::StringArray wrong; // render thread until counting stops
        auto counting = countWritesEveryPass (
            [&] (video::SamplerCoreRenderTree& tree)
            {
                stream->pushSolidSized (c.to.width, c.to.height, c.to.red, c.to.green, c.to.blue);
                bool allNew = true;
                for (const int slot : c.slots)
                {
                    const bool isNew = shows (tree, slot, c.to);
                    if (!isNew && !shows (tree, slot, c.from))
                        wrong.addIfNotAlreadyThere ("slot " + juce::String (slot));
                    allNew = allNew && isNew;
                }
                if (allNew)
                    ++passesShown;
            });
        EXPECT_TRUE (waitUntil ([&] { return passesShown.load() >= 3; }, 60s));
        counting.stop();

        EXPECT_LE (passWrites.most, 1) << "textures made or written in one pass";
        EXPECT_TRUE (wrong.isEmpty())
            << "black, or a frame of another size, shown by " << wrong.joinIntoString (", ");
    }
    // The camera and its stream go before the back end.
    core.stop();
}

TEST_F (SlotFilesTest, AMovieLoadedAgainAfterItsSlotWasEmptiedIsShownAgain)
{
    const auto path = render_tree_files_test::slotFiles().movie.getFullPathName();
    post (ControlMessage (0, video::MessageId::SetSlotActive, true));
    ASSERT_TRUE (core.loadSlot (0, path, nullptr, 0, 0));
    ASSERT_TRUE (eventually ([&] (video::SamplerCoreRenderTree& tree)
                             { return columnShows (tree, 0, "SourceVideoClientThreaded"); }));
    core.loadSlot (0, {}, nullptr, 0, 0);
    ASSERT_TRUE (
        eventually ([&] (video::SamplerCoreRenderTree& tree) { return tree.getSlots().isSlotEmpty (0); }));

    EXPECT_TRUE (core.loadSlot (0, path, nullptr, 0, 0));
    EXPECT_TRUE (eventually ([&] (video::SamplerCoreRenderTree& tree)
                             { return columnShows (tree, 0, "SourceVideoClientThreaded"); }));
}

TEST_F (SlotFilesTest, APictureFileShowsItsPixelsInItsColumn)
{
    ASSERT_TRUE (load (9, render_tree_files_test::slotFiles().picture));
    post (
        ControlMessage (1, video::messageFor (video::MessageId::SetSlotActive, 1), true)); // column B, row 1
    std::uint32_t centre = 0;
    ASSERT_TRUE (eventually (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            if (!columnShows (tree, 9, "SourceImage"))
                return false;
            const auto words = video_testing::readTexture (tree.getSlots().getCurrent (9)->getTextureName());
            centre = words.empty() ? 0 : words[words.size() / 2];
            return !words.empty();
        }));
    EXPECT_NEAR ((centre >> 16) & 0xff, 0x20, 2);
    EXPECT_NEAR ((centre >> 8) & 0xff, 0xc0, 2);
    EXPECT_NEAR (centre & 0xff, 0x40, 2);
}

TEST_F (SlotFilesTest, BrokenOrTruncatedFilesLeaveTheSlotAsItWasAndAreReleased)
{
    const auto& files = render_tree_files_test::slotFiles();
    clock.position = 400.0;
    ASSERT_TRUE (load (3, files.movie)); // column A, row 3 plays the movie
    post (ControlMessage (3, video::MessageId::SetSlotActive, true));
    ASSERT_TRUE (eventually ([&] (video::SamplerCoreRenderTree& tree)
                             { return columnShows (tree, 3, "SourceVideoClientThreaded"); }));
    for (const auto* broken : {&files.garbage, &files.truncatedMovie, &files.truncatedPicture})
    {
        SCOPED_TRACE (broken->getFileName().toStdString());
        video::Source* before = nullptr;
        run ([&] (video::SamplerCoreRenderTree& tree) { before = tree.getSlots().getCurrent (3); });
        const int sources = video::Source::getInstanceCount();
        load (3, *broken);
        load (4, *broken); // an idle slot without media
        expectReleasedAndKept (sources, 3, before);
        run ([&] (video::SamplerCoreRenderTree& tree) { EXPECT_TRUE (tree.getSlots().isSlotEmpty (4)); });
    }
    // The movie plays on, and the slot takes a good file afterwards.
    clock.position = 800.0;
    int shown = -1;
    EXPECT_TRUE (eventually (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            shown = shownFrame (tree, 3);
            return shown == 20 || shown == 21;
        }))
        << "shows frame " << shown;
    ASSERT_TRUE (load (3, files.picture));
    ASSERT_TRUE (eventually ([&] (video::SamplerCoreRenderTree& tree)
                             { return columnShows (tree, 3, "SourceImage"); }));
}

// Damaged and huge clips and pictures loaded while a movie plays: each is opened and decoded on a worker,
// passes go on all through, the slot keeps its movie, and the log names each file that could not be taken.
TEST_F (SlotFilesTest, DamagedAndHugeClipsLeaveThePlayingSlotAsItWasWithAClearError)
{
    const auto& files = render_tree_files_test::slotFiles();
    const testing_support::TempDirectory folder;
    const video_testing::HugeFiles huge (folder.getFolder());
    ASSERT_TRUE (huge.made);
    testing_support::LogLines log;
    std::atomic<int> passes{0};
    const auto watching = watchEveryPass ([&] (video::SamplerCoreRenderTree&) { ++passes; });
    clock.position = 400.0;
    ASSERT_TRUE (load (3, files.movie));
    post (ControlMessage (3, video::MessageId::SetSlotActive, true));
    ASSERT_TRUE (eventually ([&] (video::SamplerCoreRenderTree& tree)
                             { return columnShows (tree, 3, "SourceVideoClientThreaded"); }));
    video::Source* before = nullptr;
    run ([&] (video::SamplerCoreRenderTree& tree) { before = tree.getSlots().getCurrent (3); });

    for (const auto* refused : {&files.garbage, &files.truncatedMovie, &files.truncatedPicture,
                                &huge.widePicture, &huge.wideMovie, &huge.bombPicture, &huge.missingPicture})
    {
        SCOPED_TRACE (refused->getFileName().toStdString());
        const int sources = video::Source::getInstanceCount();
        const int passesBefore = passes;
        const auto opens = video::Source::getRenderThreadOpens();
        const auto decodes = video::Source::getRenderThreadDecodes();
        load (3, *refused);
        ASSERT_TRUE (waitUntil ([&] { return log.anyNames (refused->getFullPathName()); }, 60s))
            << "the log names the file";
        expectReleasedAndKept (sources, 3, before);
        EXPECT_GT (passes.load(), passesBefore + 1) << "the render went on";
        EXPECT_EQ (video::Source::getRenderThreadOpens() - opens, 0) << "opened on a worker";
        EXPECT_EQ (video::Source::getRenderThreadDecodes() - decodes, 0) << "decoded on a worker";
    }
    // A refused picture is named by the picture's own line before its opener writes the slot's: the log
    // stays until every opener has written.
    core.getRenderTree().getSlots().cancelOpens();
}

namespace render_tree_shader_test
{

/** The engine's side of shader inputs: what the render side declared, per slot. */
class DeclaredInputs final : public video::SyncISF
{
public:
    float getDefaultFactor() override { return 1.0f; }
    bool isAvailable() override { return true; }
    void declareShaderInputs (int slot, const std::vector<video::ShaderDescription::Input>& inputs) override
    {
        const std::lock_guard<std::mutex> hold (mutex);
        declared.push_back ({slot, static_cast<int> (inputs.size())});
    }

    std::vector<std::pair<int, int>> take()
    {
        const std::lock_guard<std::mutex> hold (mutex);
        return std::exchange (declared, {});
    }

private:
    std::mutex mutex;
    std::vector<std::pair<int, int>> declared;
};

} // namespace render_tree_shader_test

TEST_F (RenderTreeTest, BetweenFramesTheFirstOutputsContextIsCurrent)
{
    // What a pass makes between its frames (a generator's texture, an effect stage at a new size) is made
    // in the context current then. Left in the context of the window drawn last (the preview), an effect
    // stage made there was drawn from the first output's context, which crashed the GL driver when the
    // Video page's generator resolution changed while a generator played.
    using CurrentContext = void* (*)();
    auto* gl = dlopen ("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    ASSERT_NE (gl, nullptr);
    const auto current = reinterpret_cast<CurrentContext> (dlsym (gl, "glXGetCurrentContext"));
    ASSERT_NE (current, nullptr);
    struct DrawnWith : Ogre::RenderTargetListener
    {
        explicit DrawnWith (CurrentContext get) : context (get) {}
        void postViewportUpdate (const Ogre::RenderTargetViewportEvent&) override { last = context(); }
        CurrentContext context;
        std::atomic<void*> last{nullptr};
    };
    DrawnWith first (current), second (current);
    run (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            tree.getWindow (0)->addListener (&first);
            tree.getWindow (1)->addListener (&second);
        });
    post (ControlMessage (-1, video::MessageId::SetAlpha, 0.5f)); // something to draw
    ASSERT_TRUE (eventually (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            tree.requestRedraw();
            return first.last.load() != nullptr && second.last.load() != nullptr;
        }));
    EXPECT_NE (first.last.load(), second.last.load()) << "each output draws in a context of its own";
    void* between = nullptr;
    run ([&] (video::SamplerCoreRenderTree&) { between = current(); });
    EXPECT_EQ (between, first.last.load());
    run (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            tree.getWindow (0)->removeListener (&first);
            tree.getWindow (1)->removeListener (&second);
        });
    dlclose (gl);
}

TEST_F (RenderTreeTest, AShaderSlotDeclaresItsInputsAndItsColumnFollowsEveryNewTexture)
{
    testing_support::TempDirectory folder;
    const auto shader = folder.file ("generator.glsl");
    ASSERT_TRUE (shader.replaceWithText ("/* {\"INPUTS\": [{\"NAME\": \"amount\", \"TYPE\": \"float\"}]} */\n"
                                         "void main() { gl_FragColor = vec4(0.0, amount, 0.0, 1.0); }\n"));
    render_tree_shader_test::DeclaredInputs engine;
    core.setSyncISF (&engine);
    ASSERT_TRUE (core.getRenderTree().loadSlot (0, shader.getFullPathName(), 0, 0));
    post (ControlMessage (0, video::MessageId::SetSlotActive, true));
    post (ControlMessage (0, video::MessageId::SetSlotShaderValue, juce::String ("amount"), 0.5));
    juce::String first;
    ASSERT_TRUE (eventually (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            auto* source = dynamic_cast<video::SourceShader*> (tree.getSlots().getCurrent (0));
            if (source == nullptr || source->getTextureName().isEmpty())
                return false;
            first = source->getTextureName();
            return tree.getMixerPlane()->getUnitTextureName (0) == first;
        }));
    const auto declared = engine.take();
    ASSERT_FALSE (declared.empty());
    EXPECT_EQ (declared.front(), std::make_pair (0, 1));
    run (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            auto* source = tree.getSlots().getCurrent (0);
            const auto words = video_testing::readTexture (source->getTextureName());
            ASSERT_FALSE (words.empty());
            EXPECT_NEAR ((words[words.size() / 2] >> 8) & 0xff, 128, 1); // the pad's value reached it

            // A new generator size: the shader draws anew under a new name, and the column follows.
            source->setWidth (640);
            source->setHeight (360);
            tree.update (true);
            EXPECT_NE (source->getTextureName(), first);
            EXPECT_EQ (tree.getMixerPlane()->getUnitTextureName (0), source->getTextureName());
            video::SourceShader::setGeneratorSize (1280, 720);
            tree.update (true);
            EXPECT_EQ (tree.getMixerPlane()->getUnitTextureName (0), source->getTextureName());
        });
    // The slot goes back to its empty source, keeping the shader on standby.
    core.getRenderTree().loadSlot (0, "", 0, 0);
    ASSERT_TRUE (
        eventually ([] (video::SamplerCoreRenderTree& tree) { return tree.getSlots().isSlotEmpty (0); }));
    core.stop();
    core.setSyncISF (nullptr);
}

TEST_F (RenderTreeTest, TheTitlerPictureShowsOverTheOutputAtTheFramesViewportSize)
{
    video::TitlerSettings::get().reset();
    testing_support::TempDirectory folder;
    const auto logo = folder.file ("logo.png");
    {
        juce::Image picture (juce::Image::ARGB, 200, 100, true);
        picture.clear (picture.getBounds(), juce::Colour (0xff20c040));
        juce::PNGImageFormat png;
        juce::FileOutputStream out (logo);
        ASSERT_TRUE (out.openedOk() && png.writeImageToStream (picture, out));
    }
    postStartValues();
    post (ControlMessage (-1, video::MessageId::LoadTitlerImage, logo.getFullPathName()));
    post (ControlMessage (-1, video::MessageId::SetTitlerImageVisible, true));
    const auto shown = centrePixel();
    EXPECT_EQ (shown.getRed(), 0x20);
    EXPECT_EQ (shown.getGreen(), 0xc0);
    EXPECT_EQ (shown.getBlue(), 0x40);
    run (
        [] (video::SamplerCoreRenderTree& tree)
        {
            auto* layer = tree.getTitlerImageLayer();
            ASSERT_NE (layer, nullptr);
            EXPECT_TRUE (layer->isShown());
            // The frame's viewport is the master's 320 x 180: a 2:1 picture is as wide and 8/9 as high.
            auto* panel = layer->getOverlay().getPanel();
            EXPECT_FLOAT_EQ (panel->getWidth(), 1.0f);
            EXPECT_NEAR (panel->getHeight(), 0.5f * 320.0f / 180.0f, 1.0e-4f);
        });
    post (ControlMessage (-1, video::MessageId::SetTitlerImageVisible, false));
    const auto hidden = centrePixel();
    EXPECT_NE (hidden.getGreen(), 0xc0);
    core.stop();
    video::TitlerSettings::get().reset();
}
