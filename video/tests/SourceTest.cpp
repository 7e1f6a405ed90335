/*
 * Checks how Source::create picks a class from a path, how a camera source is shared between
 * slots, and what the base class answers when nothing is overridden. Choosing a class is kept
 * apart from opening: the factory table opens nothing, while the camera and colour tests let
 * create load the source on a render thread. Ownership follows the use count: create hands out
 * either a new object with one use or, for a camera already in use, the same object with one more.
 */
#include "video/sources/Source.h"

#include "video/sources/SourceCamera.h"
#include "video/sources/SourceEmpty.h"
#include "video/sources/SourceImage.h"
#include "video/sources/SourceVideoServerHvVideo.h"
#include "video/tests/support/FakeCaptureBackend.h"
#include "video/tests/support/TaskRenderThread.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using video::Source;
using video_testing::TaskRenderThread;

} // namespace

TEST (Source, TheFactoryPicksTheClassByPath)
{
    testing_support::TempDirectory folder;
    const auto picture = folder.file ("still.png");
    // Text is enough as content, because the class is chosen from the path and the kind of file,
    // without decoding.
    ASSERT_TRUE (picture.replaceWithText ("not decoded here"));
    const auto gif = folder.file ("CLIP.GIF");
    ASSERT_TRUE (gif.replaceWithText ("a video file"));
    // FIFOs and folders take names with familiar extensions, so the extension alone must not
    // decide: each of them has to give no source.
    for (const auto* name : {"x.mp4", "x.png", "x.glsl"})
        ASSERT_EQ (::mkfifo (folder.file (name).getFullPathName().toRawUTF8(), 0600), 0);
    for (const auto* name : {"d.mp4", "d.png", "d.glsl"})
        ASSERT_TRUE (folder.file (name).createDirectory());

    struct Case
    {
        const char* name;
        juce::String path;
        const char* type; // null: no source
    };
    // A missing picture still gets its class while a missing GIF gets none. Capitals make no
    // difference, neither in the scheme nor in the extension.
    const Case cases[] = {
        {"empty path", "", "SourceEmpty"},
        {"camera in capitals", "DEVICE://1", "SourceCamera"},
        {"camera", "device://2", "SourceCamera"},
        {"missing picture", folder.file ("gone.png").getFullPathName(), "SourceImage"},
        {"picture", picture.getFullPathName(), "SourceImage"},
        {"noise of any kind", "noise:x", "SourceNoise"},
        {"frame share", "frameshare://1", "SourceFrameShare"},
        {"missing GIF", folder.file ("GONE.GIF").getFullPathName(), nullptr},
        {"GIF", gif.getFullPathName(), "SourceVideoClientThreaded"},
        {"mp3", folder.file ("song.mp3").getFullPathName(), nullptr},
        {"remote track", "remote-track://1234", nullptr},
        {"text", folder.file ("notes.txt").getFullPathName(), nullptr},
        {"FIFO named like a clip", folder.file ("x.mp4").getFullPathName(), nullptr},
        {"FIFO named like a picture", folder.file ("x.png").getFullPathName(), nullptr},
        {"FIFO named like a shader", folder.file ("x.glsl").getFullPathName(), nullptr},
        {"folder named like a clip", folder.file ("d.mp4").getFullPathName(), nullptr},
        {"folder named like a picture", folder.file ("d.png").getFullPathName(), nullptr},
        {"folder named like a shader", folder.file ("d.glsl").getFullPathName(), nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // With all three flags false the source is only made, not opened, which the empty path
        // below confirms.
        std::unique_ptr<Source> source (Source::create (c.path, false, false, false));
        if (c.type == nullptr)
        {
            EXPECT_EQ (source, nullptr);
            continue;
        }
        ASSERT_NE (source, nullptr);
        EXPECT_EQ (source->getTypeName(), c.type);
        EXPECT_EQ (source->getUseCount(), 1);
        EXPECT_TRUE (source->getPath().isEmpty()) << "nothing opened";
    }
}

TEST (Source, AClipOrPictureReaderGivenAFifoFailsAtOnce)
{
    testing_support::TempDirectory folder;
    const auto fifo = folder.file ("x.mp4").getFullPathName();
    ASSERT_EQ (::mkfifo (fifo.toRawUTF8(), 0600), 0);
    std::atomic<int> failed{0};
    // The readers run on a thread of their own, so one that blocks on the FIFO shows up as a
    // timeout here instead of stopping the test for good.
    std::thread opener (
        [&]
        {
            video::SourceVideoServerHvVideo server;
            // Each open that fails adds 1, so the count reaches 2 only when both readers have
            // given up.
            failed += server.open (fifo, false) ? 0 : 1;
            video::SourceImage picture;
            failed += picture.open (fifo, false) ? 0 : 1;
        });
    EXPECT_TRUE (testing_support::waitUntil ([&] { return failed.load() == 2; }, std::chrono::seconds (10)));
    // A reader still waiting for a writer is let go: a writer comes and leaves at once.
    const int writer = ::open (fifo.toRawUTF8(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        ::close (writer);
    opener.join();
}

TEST (Source, SetSizeStoresTheHeightOnlyWhenTheWidthWasTaken)
{
    video::SourceEmpty colour;
    // The placeholder refuses a new width, so the height of 10 is dropped and its own 45 stays.
    // The camera accepts even a width of 0 and therefore stores the height too.
    EXPECT_FALSE (colour.setSize (0, 10));
    EXPECT_EQ (colour.getHeight(), 45);

    video::SourceCamera camera;
    EXPECT_TRUE (camera.setSize (0, 10));
    EXPECT_EQ (camera.getWidth(), 0);
    EXPECT_EQ (camera.getHeight(), 10);
}

TEST (Source, TheBaseAnswersItsDefaults)
{
    // Adds nothing of its own, so every answer below comes from the base class.
    struct Plain final : Source
    {
    };
    Plain plain;
    EXPECT_TRUE (plain.getTypeName().isEmpty());
    EXPECT_TRUE (plain.openPath ("somewhere", false));
    EXPECT_EQ (plain.getPath(), "somewhere");
    EXPECT_FALSE (plain.load ("somewhere"));
    EXPECT_TRUE (plain.isReusable());
    EXPECT_FALSE (plain.isTimedMedia() || plain.isSeekableMedia() || plain.close() || plain.unload());
    EXPECT_TRUE (plain.stop());
    EXPECT_EQ (plain.getTextureFiltering(), 1);
    EXPECT_EQ (plain.getTextureScale(), Ogre::Vector2 (1.0f, 1.0f));
    EXPECT_FALSE (plain.update (true));
    EXPECT_FALSE (plain.textureRecreated());
    plain.setPlayMode (Source::kPlayModeOnce);
    EXPECT_EQ (plain.getPlayMode(), 1);
    // The new count is returned: 1 + 2 = 3, then 3 - 3 = 0. Reaching 0 only marks the source as
    // not in use; it does not delete it.
    EXPECT_EQ (plain.addUse (2), 3);
    EXPECT_TRUE (plain.isInUse());
    EXPECT_EQ (plain.addUse (-3), 0);
    EXPECT_FALSE (plain.isInUse());
}

TEST (Source, ASecondSlotOfTheSameCameraSharesTheObject)
{
    // Declared before the render thread, so it outlives the camera source that captures through
    // it.
    video_testing::FakeCaptureBackend backend ({{"Cam A", {}, 160, 120}});
    TaskRenderThread render;
    ASSERT_TRUE (render.run (
        [&]
        {
            std::unique_ptr<Source> first (Source::create ("device://1", false, true, true));
            ASSERT_NE (first, nullptr);
            // Kept as a plain pointer because it is the same object that first already owns; a
            // second unique_ptr would delete it twice.
            auto* second = Source::create ("device://1", false, true, true);
            EXPECT_EQ (second, first.get());
            EXPECT_EQ (first->getUseCount(), 2);

            // One slot lets go: the camera keeps running for the other.
            EXPECT_EQ (second->addUse (-1), 1);
            auto* camera = static_cast<video::SourceCamera*> (first.get());
            ASSERT_NE (camera->getDevice(), nullptr);
            EXPECT_TRUE (camera->getDevice()->isCapturing());
            EXPECT_FALSE (camera->getTextureName().isEmpty());
        }));
}

TEST (Source, TheColourPlaceholderIsMadeLoadedAndGivenTheTree)
{
    TaskRenderThread render;
    ASSERT_TRUE (render.run (
        [&]
        {
            // The tree goes in as the last argument, and the unique_ptr ends the source's life
            // while still inside the task.
            std::unique_ptr<Source> colour (
                Source::create ("", false, true, true, nullptr, nullptr, &render.getTree()));
            ASSERT_NE (colour, nullptr);
            EXPECT_TRUE (colour->getTextureName().startsWith ("SourceEmpty"));
            EXPECT_TRUE (colour->setParameter ("color", 0, 0, 0, 0));
            // Four zeros give the word 0 in every pixel, and the new colour has to show without an
            // update call in between.
            EXPECT_TRUE (video_testing::textureIsUniform (colour->getTextureName(), 0u));
        }));
}
