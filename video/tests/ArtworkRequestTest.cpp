#include "video/sources/ArtworkRequest.h"

#include "video/core/ControlMessage.h"
#include "video/core/Core.h"
#include "video/core/CoreListener.h"
#include "video/sources/ImageExtractor.h"
#include "video/tests/support/FakeCaptureBackend.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{

using namespace std::chrono_literals;

// A running core without views whose render thread can be held inside a pass.
class ArtworkCore
{
public:
    ArtworkCore() : core (8)
    {
        core.getRenderTree().setPassHook (
            [this] (video::SamplerCoreRenderTree&)
            {
                if (!holding.load())
                    return;
                held = true;
                testing_support::waitUntilWithoutMessageLoop ([this] { return !holding.load(); }, 60s);
                held = false;
            });
        core.start();
        EXPECT_TRUE (testing_support::waitUntil ([this] { return core.isRunning(); }, 60s));
    }

    ~ArtworkCore()
    {
        holding = false;
        core.stop();
    }

    void hold()
    {
        holding = true;
        EXPECT_TRUE (testing_support::waitUntil ([this] { return held.load(); }, 30s));
    }

    void release() { holding = false; }

    video::Core core;

private:
    std::atomic<bool> holding{false}, held{false};
};

} // namespace

TEST (ArtworkRequest, AShaderFrameComesUprightAtItsFractionOfTheTimeRangeAsPngInMemory)
{
    testing_support::TempDirectory folder;
    const auto shader = folder.file ("artwork.glsl");
    // Red grows towards the top of the picture; green is the time over 2280 s.
    ASSERT_TRUE (shader.replaceWithText ("uniform float time;\nuniform vec2 resolution;\n"
                                         "void main() { gl_FragColor = vec4(gl_FragCoord.y / resolution.y,"
                                         " time / 2280.0, 0.0, 1.0); }\n"));
    ArtworkCore render;
    const auto started = juce::Time::getMillisecondCounter();
    video::ImageExtractor extractor;
    const auto picture = extractor.extract (shader, -1.0, 0.5);
    EXPECT_LT (juce::Time::getMillisecondCounter() - started,
               (juce::uint32)testing_support::scaledDeadline (30s).count());
    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (picture.getWidth(), 1280);
    EXPECT_EQ (picture.getHeight(), 720);
    const auto top = picture.getPixelAt (640, 0), bottom = picture.getPixelAt (640, 719);
    EXPECT_GT (top.getRed(), 250);
    EXPECT_LT (bottom.getRed(), 5);
    EXPECT_NEAR (top.getGreen(), 128, 1); // 1,140,000 ms
    // The render thread frees its message right after waking the caller.
    EXPECT_TRUE (
        testing_support::waitUntil ([] { return video::ArtworkRequest::getInstanceCount() == 0; }, 30s));

    // A file that is no shader of ours answers the null image, also through the render thread.
    EXPECT_FALSE (extractor.extract (folder.file ("missing.glsl"), -1.0, 0.5).isValid());
}

// The moment the core counts as running, a synchronous request is the render thread's to answer: one posted
// by a listener told that the output is ready is rendered, not dropped as if no pass would take it.
TEST (ArtworkRequest, AListenerToldTheOutputIsReadyHasItsRequestAnswered)
{
    testing_support::TempDirectory folder;
    const auto shader = folder.file ("ready.glsl");
    ASSERT_TRUE (shader.replaceWithText ("void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n"));
    struct Poster final : video::CoreListener
    {
        explicit Poster (const juce::File& file)
            : request (new video::ArtworkRequest (file.getFullPathName(), 0.0)),
              message (80, video::MessageId::ExtractImage, file.getFullPathName(), 0.0,
                       juce::var (request.get()))
        {
            message.setWaitEvent (&request->getEvent());
        }
        void coreOutputReady() override
        {
            // Made beforehand: the post follows the news at once.
            auto* core = video::Core::getCurrent();
            postedWhileRunning = core->isRunning();
            core->postMessage (message);
            posted = true;
        }
        video::ArtworkRequest::Ptr request;
        video::ControlMessage message;
        bool postedWhileRunning = false;
        std::atomic<bool> posted{false};
    } poster (shader);
    video::Core core (8);
    core.addListener (&poster);
    core.start();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return poster.posted.load(); }, 60s));
    const auto picture = poster.request->await ((int)testing_support::scaledDeadline (30s).count());
    core.stop();
    core.removeListener (&poster);
    EXPECT_TRUE (poster.postedWhileRunning);
    ASSERT_TRUE (picture.isValid());
    EXPECT_GT (picture.getPixelAt (640, 360).getGreen(), 250);
}

TEST (ArtworkRequest, ACameraGivesItsFirstFrame)
{
    video_testing::FakeCaptureBackend backend ({{"Artwork Cam", {}, 160, 120}});
    ArtworkCore render;
    std::atomic<bool> done{false};
    std::thread feeder (
        [&]
        {
            // A camera delivers frames until it is stopped: one more whenever the last was taken. The
            // extraction closes the camera when it has its frame, so the stream is reached only through
            // the back end, which forgets it as it is destroyed.
            while (!done.load())
            {
                const auto taken = backend.getDeliveredCount (0); // -1 while no stream is open
                if (taken >= 0)
                    backend.pushSolidTo (0, 200, 40, 90);
                testing_support::waitUntilWithoutMessageLoop (
                    [&] { return done.load() || backend.getDeliveredCount (0) != taken; }, 30s);
            }
        });
    video::ImageExtractor extractor;
    const auto picture = extractor.extractPath ("device://1");
    done = true;
    feeder.join();
    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (picture.getWidth(), 160);
    EXPECT_EQ (picture.getHeight(), 120);
    const auto centre = picture.getPixelAt (80, 60);
    EXPECT_NEAR (centre.getRed(), 200, 2);
    EXPECT_NEAR (centre.getGreen(), 40, 2);
    EXPECT_NEAR (centre.getBlue(), 90, 2);
    // No such camera: nothing is asked.
    EXPECT_FALSE (extractor.extractPath ("device://7").isValid());
}

TEST (ArtworkRequest, ACallerThatGaveUpLeavesTheRequestToTheMessageWhichSkipsAndFreesIt)
{
    testing_support::TempDirectory folder;
    const auto shader = folder.file ("late.glsl");
    ASSERT_TRUE (shader.replaceWithText ("void main() { gl_FragColor = vec4(1.0); }\n"));
    ArtworkCore render;
    render.hold();
    {
        video::ArtworkRequest::Ptr request (new video::ArtworkRequest (shader.getFullPathName(), 0.0));
        video::ControlMessage message (80, video::MessageId::ExtractImage, shader.getFullPathName(), 0.0,
                                       juce::var (request.get()));
        message.setWaitEvent (&request->getEvent());
        render.core.postMessage (message);
        EXPECT_FALSE (request->await (50).isValid());
        EXPECT_TRUE (request->isAbandoned());
    }
    // The queued message alone holds the request now.
    EXPECT_EQ (video::ArtworkRequest::getInstanceCount(), 1);
    render.release();
    EXPECT_TRUE (
        testing_support::waitUntil ([] { return video::ArtworkRequest::getInstanceCount() == 0; }, 30s));

    // An ExtractImage without a request touches nothing and still wakes its sender.
    juce::WaitableEvent woken;
    video::ControlMessage empty (80, video::MessageId::ExtractImage, shader.getFullPathName(), 0.0, 0);
    empty.setWaitEvent (&woken);
    render.core.postMessage (empty);
    EXPECT_TRUE (woken.wait ((int)testing_support::scaledDeadline (30s).count()));
}
