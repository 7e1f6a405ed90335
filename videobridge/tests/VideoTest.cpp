#include "videobridge/tests/support/SkinNodes.h"
#include "videobridge/tests/support/VideoTestRig.h"

#include "videobridge/VideoImagePickerComponent.h"

#include "foundation/vice/HeavyWeightWindowComponent.h"

#include <gtest/gtest.h>

namespace video_object_test
{

using testing_support::waitUntil;
using video_engine_testing::SkinNodes;
using video_engine_testing::Video;
using video_engine_testing::VideoRig;
using Ids = Video::Ids;
using namespace std::chrono_literals;

TEST (Video, TheLayoutStartsTheCoreWhichAReloadStopsQuietlyAndTheObjectTakesAlong)
{
    auto rig = std::make_unique<VideoRig>();
    auto& video = rig->make();
    auto* core = video.getCore();
    ASSERT_NE (core, nullptr);

    // No output window in the skin: null views, and the core starts all the same.
    video.layoutInitializationComplete (nullptr);
    EXPECT_EQ (rig->states.takeLogic (Ids::engineStarting), std::vector<bool> ({true}));
    EXPECT_TRUE (video.isEngineStarting());
    EXPECT_FALSE (core->isThreadRunning()); // 500 ms later
    ASSERT_TRUE (waitUntil ([&] { return rig->session.announcements == 1; }, 30s));
    EXPECT_EQ (rig->states.takeLogic (Ids::engineStarting), std::vector<bool> ({false}));
    EXPECT_EQ (rig->states.takeLogic (Ids::engineStarted), std::vector<bool> ({true}));
    EXPECT_TRUE (video.isEngineStarted());
    EXPECT_FALSE (video.isEngineStarting());
    EXPECT_FALSE (video.isTimerRunning (Video::pollTimerId));

    // A reload stops the thread, keeps the core and posts nothing.
    maquillage::SkinSource* source = nullptr;
    video.layoutWillBeReInitialized (nullptr, source);
    EXPECT_FALSE (core->isThreadRunning());
    EXPECT_EQ (video.getCore(), core);
    EXPECT_TRUE (rig->states.take (Ids::engineStarted).empty());
    EXPECT_FALSE (video.isEngineStarting());

    video.layoutInitializationComplete (nullptr);
    EXPECT_EQ (rig->states.takeLogic (Ids::engineStarting), std::vector<bool> ({true}));
    EXPECT_TRUE (video.isEngineStarting());
    ASSERT_TRUE (waitUntil ([&] { return rig->session.announcements == 2; }, 30s));
    EXPECT_FALSE (video.isEngineStarting());
    EXPECT_GE (video.getOutputFrameRate(), 0.0);

    // A quiet stop posts nothing; a plain one posts VideoEngineStarted false.
    rig->states.clear();
    video.stopVideoEngine (false, true);
    EXPECT_FALSE (core->isThreadRunning());
    EXPECT_TRUE (rig->states.states.empty());
    EXPECT_EQ (video.getOutputFrameRate(), 0.0);
    video.stopVideoEngine (false, false);
    EXPECT_EQ (rig->states.takeLogic (Ids::engineStarted), std::vector<bool> ({false}));

    // Running again, then the skin's nodes go (the shut-down): the thread stops before their windows do,
    // quietly; the object is deleted with them: no render thread, no core, nothing left.
    video.startRendering();
    ASSERT_TRUE (waitUntil ([&] { return rig->session.announcements == 3; }, 30s));
    rig->states.clear();
    video.layoutWillBeCleared (nullptr);
    EXPECT_FALSE (core->isThreadRunning());
    EXPECT_TRUE (rig->states.states.empty());
    rig.reset();
    EXPECT_EQ (video::Core::getCurrent(), nullptr);
    EXPECT_EQ (Video::getInstanceCount(), 0);
    EXPECT_EQ (video::SamplerCoreRenderTree::getInstanceCount(), 0);
}

TEST (Video, TheOutputWindowsOfTheSkinCarryTheRenderingAndARestartComesBackOnThem)
{
    vice::HeavyWeightWindowComponent master, preview;
    juce::Component masterWindowMark;
    SkinNodes skin;
    skin.add ("videoMaster", master, {10, 10, 320, 180});
    skin.add ("videoMasterPreview", preview, {360, 10, 240, 135});
    skin.add ("videoMasterWindow", masterWindowMark, {0, 200, 10, 10});
    ASSERT_TRUE (waitUntil ([&] { return skin.window.isShowing(); }));

    VideoRig rig;
    auto& video = rig.make();
    EXPECT_TRUE (video.requestRestart (true, false)); // before the layout: nothing to restart
    EXPECT_FALSE (video.isRestartPending());

    video.layoutInitializationComplete (nullptr);
    ASSERT_TRUE (waitUntil ([&] { return rig.session.announcements == 1; }, 30s));
    ASSERT_NE (master.getNativeView(), nullptr);
    ASSERT_NE (preview.getNativeView(), nullptr);
    // The core hears the views as their heavy-weight listener.
    const auto frame = master.getNativeFrame();
    EXPECT_TRUE (waitUntil ([&] { return video.getCore()->getRenderTree().getWindowFrame (0) == frame; }));

    // A restart waits for the running core's next poll, re-creates the master window and starts again.
    EXPECT_TRUE (video.requestRestart (false, true));
    EXPECT_TRUE (video.isRestartPending());
    ASSERT_TRUE (waitUntil ([&] { return rig.session.announcements == 2; }, 30s));
    EXPECT_FALSE (video.isRestartPending());
    EXPECT_TRUE (skin.window.isOnDesktop());
    EXPECT_TRUE (waitUntil ([&] { return video.isEngineStarted(); }));
    EXPECT_EQ (rig.states.takeLogic (Ids::engineStarted), std::vector<bool> ({true, false, true}));
}

TEST (Video, AFailedOpenGlCheckStopsThePollWhileTheEngineReadsStarting)
{
    VideoRig rig;
    auto& video = rig.make();
    auto* core = video.getCore();
    core->setVersionProbe ([] { return std::pair<int, int> (1, 4); });

    video.layoutInitializationComplete (nullptr);
    ASSERT_TRUE (waitUntil ([&] { return core->isThreadRunning(); }, 10s));
    ASSERT_TRUE (waitUntil ([&] { return !core->isStartAllowed() && !core->isThreadRunning(); }, 30s));
    EXPECT_TRUE (waitUntil ([&] { return !video.isTimerRunning (Video::pollTimerId); }, 5s));
    EXPECT_TRUE (video.isEngineStarting());
    EXPECT_FALSE (video.isEngineStarted());
    EXPECT_TRUE (rig.states.take (Ids::engineStarted).empty());
    EXPECT_EQ (rig.session.announcements, 0);
}

TEST (Video, ConstructionRegistersTheImagePickerWithTheSkinsFactoryWhereItStays)
{
    maquillage::LayoutManager::deleteInstance(); // a manager of this test's own, with no type of earlier
                                                 // tests
    const auto makePicker = []
    {
        juce::String type (video::VideoImagePickerComponent::kTypeName);
        auto node = maquillage::LayoutManager::getInstance()->getComponentFactory().createComponent (
            type, "artworkPicker", {}, {}, nullptr, nullptr, nullptr);
        return node != nullptr
                   ? dynamic_cast<video::VideoImagePickerComponent*> (node->getComponent()) != nullptr
                   : false;
    };
    EXPECT_FALSE (makePicker());
    {
        VideoRig rig;
        rig.make();
        EXPECT_TRUE (makePicker());
    }
    EXPECT_TRUE (makePicker()); // nothing of the object to undo
}

} // namespace video_object_test
