/*
 * Builds a whole session with the video factory installed and checks that the session's video
 * object is a Video wired to that session's pads, device mapper and audio processor. It then lets
 * the session go and checks that no Video instance or current core remains.
 */
#include "videobridge/VideoFactory.h"

#include "videobridge/Video.h"

#include "engine/session/StoreWindowHook.h"
#include "packs/tests/support/SessionTestRig.h"

#include <gtest/gtest.h>

#include <vector>

namespace video_factory_test
{

using torvane_engine_video::Video;

TEST (VideoFactory, TheVideoEditionsSessionMakesTheVideoObjectOverItselfAndDeletesIt)
{
    {
        session_test::SessionWorld world ({"Selkirt"});
        // Installed before build(), so that the session finds the factory when it is made.
        torvane_engine_video::VideoFactory::install();
        auto& session = world.build();

        auto* video = dynamic_cast<Video*> (session.getVideo());
        ASSERT_NE (video, nullptr);
        ASSERT_NE (video->getCore(), nullptr);
        EXPECT_EQ (video->getCore()->getRenderTree().getSlotCount(), 64);
        // Slot 13 is pad (1, 5), as 1 * 8 + 5 = 13. The next check rules out that both sides are
        // equal merely by being null.
        EXPECT_EQ (video->getPadForSlot (13), session.getPad (1, 5));
        EXPECT_NE (video->getPadForSlot (13), nullptr);
        EXPECT_EQ (session.getDeviceMapper().find (35, 1), video);
        EXPECT_EQ (video->getNextControllable(), &session.getDeviceMapper());
        std::vector<float> spectrum (16, 0.0f);
        EXPECT_EQ (video->getAudioSpectrum (-1, spectrum.data(), 16, 0.0f), 1024); // the session's processor
        EXPECT_EQ (video->getAudioLevel (9), 0.0);

        // The store panel's video pack list comes through the store hook's factory.
        juce::Component panel, *madeFor = nullptr;
        // With no pack list factory set, the result is null.
        EXPECT_EQ (video->createStorePackList (panel), nullptr);
        torvane_engine::StoreWindowHook::setPackListFactory (
            [&madeFor] (juce::Component& storePanel)
            {
                madeFor = &storePanel;
                return std::make_unique<juce::Component> ("video packs");
            });
        const auto list = video->createStorePackList (panel);
        // The lambda holds a reference to the local madeFor, so the hook is emptied before that
        // variable goes out of scope.
        torvane_engine::StoreWindowHook::setPackListFactory ({});
        ASSERT_NE (list, nullptr);
        EXPECT_EQ (list->getName(), "video packs");
        EXPECT_EQ (madeFor, &panel);
    }
    // The inner block has ended, so session and world are already destroyed when the instance
    // count and current core are checked.
    torvane_engine_video::VideoFactory::uninstall();
    EXPECT_EQ (Video::getInstanceCount(), 0);
    EXPECT_EQ (video::Core::getCurrent(), nullptr);
}

} // namespace video_factory_test
