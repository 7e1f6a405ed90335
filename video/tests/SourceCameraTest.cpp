/*
 * Drives a camera source with frames from a fake capture backend and checks what ends up in its
 * texture. Camera calls run as tasks on a render thread, and the result of each such run is
 * asserted. A path has to be opened before it is loaded; loading makes the texture and lists the
 * camera for others to find. Frames pushed into stream 0 arrive separately from the updates, so
 * the tests wait for delivery first, then update, then read the texture back.
 */
#include "video/sources/SourceCamera.h"

#include "video/sources/Source.h"
#include "video/sources/VideoDriver.h"
#include "video/tests/support/FakeCaptureBackend.h"
#include "video/tests/support/TaskRenderThread.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace
{

using video::SourceCamera;
using video_testing::FakeCaptureBackend;
using video_testing::TaskRenderThread;
using video_testing::textureIsUniform;

// Waits until the stream handed `count` frames to the device's listeners.
bool delivered (FakeCaptureBackend& backend, int count)
{
    // The stream is looked up again on each poll, so one that does not exist yet counts as "not
    // delivered" instead of being dereferenced. The count is cumulative: after a second push the
    // caller waits for 2, not for 1 more.
    return testing_support::waitUntilWithoutMessageLoop (
        [&]
        {
            auto* stream = backend.getStream (0);
            return stream != nullptr && stream->getDeliveredCount() >= count;
        });
}

// Opens and loads the first camera.
bool openFirstCamera (SourceCamera& camera)
{
    // The load runs only if the open succeeded, and it has to name the same path that was opened.
    return camera.openPath ("device://1", false) && camera.load ("device://1");
}

} // namespace

TEST (SourceCamera, OpensTheNumberedDeviceCountedFromOne)
{
    // The path number is the position in this list plus one: 1 is "Cam A", 2 is "Cam B", and 3 is
    // already past the end.
    FakeCaptureBackend backend ({{"Cam A", {}, 160, 120}, {"Cam B", {}, 176, 144}});
    TaskRenderThread render;
    ASSERT_TRUE (render.run (
        [&]
        {
            // Zero, no number, a word and a number past the last device are each refused, and the
            // refused camera holds no device.
            for (const auto* path : {"device://0", "device://", "device://x", "device://3"})
            {
                SCOPED_TRACE (path);
                SourceCamera camera;
                EXPECT_FALSE (camera.openPath (path, false));
                EXPECT_EQ (camera.getDevice(), nullptr);
            }
            SourceCamera first;
            ASSERT_TRUE (first.openPath ("DEVICE://1", false)) << "the prefix goes in any letter case";
            ASSERT_NE (first.getDevice(), nullptr);
            EXPECT_EQ (first.getDevice()->getName(), "Cam A");
            EXPECT_EQ (first.getWidth(), 160) << "the device's size lies within the bounds";
            EXPECT_TRUE (first.getTextureName().startsWith ("1_randomseed_"));
            EXPECT_EQ (SourceCamera::findOpened ("1"), nullptr) << "listed once installed, not when opened";

            // Device 2 exists, but this camera was opened on device 1, so the load is refused. The
            // refusal does no harm: the matching load on the next line still works.
            EXPECT_FALSE (first.load ("device://2"));
            ASSERT_TRUE (first.load ("device://1"));
            EXPECT_EQ (SourceCamera::findOpened ("1"), &first);
            // Asking also clears the answer: the first call after a load reports the new texture,
            // the second reports nothing new. A caller that drops a true result will not be told
            // again.
            EXPECT_TRUE (first.textureRecreated());
            EXPECT_FALSE (first.textureRecreated());

            SourceCamera second;
            ASSERT_TRUE (second.openPath ("device://2", false));
            EXPECT_EQ (second.getDevice()->getName(), "Cam B");

            // A picture grab's own camera is never offered to the slots.
            SourceCamera grab;
            grab.keepPrivate();
            ASSERT_TRUE (grab.openPath ("device://2", false));
            ASSERT_TRUE (grab.load ("device://2"));
            // The camera `second` has device 2 open as well but was never loaded, so neither of
            // the two can be found under this number.
            EXPECT_EQ (SourceCamera::findOpened ("2"), nullptr);
        }));
}

// A frame of another size is kept: one update makes its texture, the next fills it with that frame and
// shows it, and the old texture shows its last frame meanwhile.
TEST (SourceCamera, AFrameOfAnotherSizeIsShownInATextureMadeByOneUpdateAndFilledByTheNext)
{
    FakeCaptureBackend backend ({{"Small Cam", {}, 96, 64}});
    TaskRenderThread render;
    ASSERT_TRUE (render.run (
        [&]
        {
            SourceCamera camera;
            ASSERT_TRUE (camera.openPath ("device://1", false));
            // The camera keeps its own width of 128 while the device sends 96 x 64, so the very
            // first frame already differs in size from the texture made by the load.
            EXPECT_EQ (camera.getWidth(), 128) << "a device below the smallest size is not taken";
            ASSERT_TRUE (camera.load ("device://1"));
            EXPECT_TRUE (camera.textureRecreated());
            // Kept to prove that the first update leaves this texture on show and that the second
            // one removes it.
            const auto name = camera.getTextureName();

            backend.getStream (0)->pushSolid (255, 0, 0);
            ASSERT_TRUE (delivered (backend, 1));
            // The counter belongs to the class, not to this camera, so only differences from this
            // starting value mean anything.
            const auto writes = video::VideoDriver::getTextureWrites();
            EXPECT_TRUE (camera.update (false));
            EXPECT_EQ (video::VideoDriver::getTextureWrites() - writes, 1)
                << "the new texture made, unfilled";
            EXPECT_FALSE (camera.textureRecreated());
            EXPECT_EQ (camera.getWidth(), 128);
            EXPECT_EQ (camera.getTextureName(), name);
            // No frame has gone into the first texture, so its pixels still read zero. Red here
            // would mean that the 96 x 64 frame was written into a texture of another size.
            EXPECT_TRUE (textureIsUniform (name, 0u)) << "the shown texture was written";

            EXPECT_TRUE (camera.update (false));
            EXPECT_EQ (video::VideoDriver::getTextureWrites() - writes, 2) << "the new texture filled";
            EXPECT_TRUE (camera.textureRecreated());
            EXPECT_FALSE (camera.textureRecreated());
            EXPECT_EQ (camera.getWidth(), 96);
            EXPECT_EQ (camera.getHeight(), 64);
            const auto rebuilt = camera.getTextureName();
            EXPECT_NE (rebuilt, name);
            // The old texture has to go once the new one is shown, or each change of size would
            // leave one behind.
            EXPECT_FALSE (Ogre::TextureManager::getSingleton().resourceExists (name.toStdString()));
            EXPECT_EQ (video_testing::readTexture (rebuilt).size(), 96u * 64u);
            // Words read as alpha, red, green, blue from the high byte down. Only one frame was
            // pushed, so red proves that the frame which caused the rebuild was kept until the
            // second update.
            EXPECT_TRUE (textureIsUniform (rebuilt, 0xffff0000u)) << "the frame of the new size was lost";

            backend.getStream (0)->pushSolid (0, 255, 0);
            ASSERT_TRUE (delivered (backend, 2));
            // Frame and texture now agree in size, so a single update shows the frame and no new
            // texture is reported.
            EXPECT_TRUE (camera.update (false));
            EXPECT_FALSE (camera.textureRecreated());
            EXPECT_TRUE (textureIsUniform (rebuilt, 0xff00ff00u));
        }));
}

TEST (SourceCamera, FramesOfChangingSizesMeetRebuildsSafely)
{
    FakeCaptureBackend backend ({{"Cam A", {}, 160, 120}});
    TaskRenderThread render;
    ASSERT_TRUE (render.run (
        [&]
        {
            SourceCamera camera;
            ASSERT_TRUE (openFirstCamera (camera));
            // The feeder thread uses this plain pointer, so the camera and its stream have to
            // outlive the join below.
            auto* stream = backend.getStream (0);
            std::thread feeder (
                [stream]
                {
                    // Even passes push the device's own size and odd ones 112 x 100, so each frame
                    // differs in size from the one before it and rebuilds keep overlapping with
                    // deliveries.
                    for (int i = 0; i < 40; ++i)
                    {
                        if (i % 2 == 0)
                        {
                            stream->pushSolid (static_cast<std::uint8_t> (i), 0, 0);
                            continue;
                        }
                        video::CaptureFrame small;
                        small.format = video::CapturePixelFormat::bgr24;
                        small.width = 112;
                        small.height = 100;
                        // Three bytes a pixel without row padding: 112 * 100 * 3 = 33600 bytes.
                        stream->push (small, std::vector<std::uint8_t> (112u * 100u * 3u, 0x40));
                    }
                });
            // The cap of 200 ends the loop even if deliveries stall. It may also end before the
            // feeder is done, which is why the full count is checked only after the join.
            for (int i = 0; i < 200 && stream->getDeliveredCount() < 40; ++i)
                camera.update (false);
            // The thread has to be joined before this scope is left, because destroying a joinable
            // std::thread ends the process. An ASSERT placed above this line could return early
            // and do just that.
            feeder.join();
            EXPECT_TRUE (delivered (backend, 40));
            camera.update (false);
            // Either size, as the last request left it, with a texture of that size.
            EXPECT_TRUE (camera.getWidth() == 112 || camera.getWidth() == 160) << camera.getWidth();
            // Either 112 * 100 = 11200 or 160 * 120 = 19200 pixels. Any other count would mean
            // that the reported size and the shown texture had changed separately.
            EXPECT_EQ (video_testing::readTexture (camera.getTextureName()).size(),
                       static_cast<size_t> (camera.getWidth() * camera.getHeight()));
        }));
}

TEST (SourceCamera, ASharedCameraKeepsItsDeviceUntilTheLastHolder)
{
    FakeCaptureBackend backend ({{"Cam A", {}, 160, 120}});
    TaskRenderThread render;
    ASSERT_TRUE (render.run (
        [&]
        {
            std::unique_ptr<video::Source> camera (video::Source::create ("device://1", false, true, true));
            ASSERT_NE (camera, nullptr);
            // The second request returns the same object and counts as another use. The result is
            // only compared, never put into a second unique_ptr, which would delete the camera
            // twice.
            ASSERT_EQ (video::Source::create ("device://1", false, true, true), camera.get());
            auto& source = static_cast<SourceCamera&> (*camera);
            const auto name = source.getTextureName();

            // While two uses are counted, stopping and unloading report success but leave the
            // device, the texture and the listing as they are.
            EXPECT_TRUE (camera->stop());
            EXPECT_TRUE (camera->unload());
            EXPECT_NE (source.getDevice(), nullptr);
            EXPECT_TRUE (Ogre::TextureManager::getSingleton().resourceExists (name.toStdString()));
            EXPECT_EQ (SourceCamera::findOpened ("1"), &source);

            // Takes back the use added by the second create, so the next unload is the last
            // holder's and releases everything.
            camera->addUse (-1);
            EXPECT_TRUE (camera->unload());
            EXPECT_EQ (source.getDevice(), nullptr);
            EXPECT_FALSE (Ogre::TextureManager::getSingleton().resourceExists (name.toStdString()));
            EXPECT_EQ (SourceCamera::findOpened ("1"), nullptr);
        }));
    // The stream may be destroyed later than the unload returns, so this is waited for instead of
    // being checked at once.
    EXPECT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return backend.streamsDestroyed > 0; }));
}

TEST (SourceCamera, StopsOnTheCallingThreadWhileTheMessageThreadWaits)
{
    FakeCaptureBackend backend ({{"Cam A", {}, 160, 120}});
    TaskRenderThread render;
    SourceCamera* camera = nullptr;
    ASSERT_TRUE (render.run (
        [&]
        {
            // A plain pointer, because the camera has to survive this task and be deleted inside a
            // later one on the same render thread. That destructor must finish without the message
            // thread, which is blocked until the task returns; waiting for it would be a deadlock.
            camera = new SourceCamera();
            ASSERT_TRUE (openFirstCamera (*camera));
        }));
    ASSERT_NE (camera, nullptr);

    // The message thread blocks on the render thread, as a synchronous render message makes it do.
    EXPECT_TRUE (render.runWithoutMessageLoop ([&] { delete camera; }));
}

TEST (SourceCamera, WaitingForTheFirstFrameIsBounded)
{
    FakeCaptureBackend backend ({{"Cam A", {}, 160, 120}});
    TaskRenderThread render;
    ASSERT_TRUE (render.run (
        [&]
        {
            SourceCamera camera;
            ASSERT_TRUE (openFirstCamera (camera));
            // Nothing has been pushed yet, so the wait runs out and returns false instead of
            // hanging.
            EXPECT_FALSE (camera.waitForFirstImage (100));
            backend.getStream (0)->pushSolid (0, 0, 255);
            EXPECT_TRUE (camera.waitForFirstImage (5000));
            ASSERT_TRUE (delivered (backend, 1));
            // The wait only tells that a frame has arrived; the update is what brings it into the
            // texture. One is enough, as the frame has the texture's size.
            camera.update (false);
            EXPECT_TRUE (textureIsUniform (camera.getTextureName(), 0xff0000ffu));
        }));
}
