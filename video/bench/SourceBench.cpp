// The sources' per-frame work on the render thread of a core without views: a 1280 x 720 camera's update,
// each pass of a camera's rebuild for frames of a new size, a 1920 x 1080 BGRA picture shown by the video
// driver, and a colour placeholder refilled; one 640 x 480 noise picture generated (against its 40 ms
// period); and the install pass's part of a 1920 x 1080 picture decoded beforehand. Mean, p99 and worst
// iteration in microseconds. Needs a display (run it under Xvfb).

#include "video/sources/SourceCamera.h"
#include "video/sources/SourceEmpty.h"
#include "video/sources/SourceImage.h"
#include "video/sources/SourceNoise.h"
#include "video/sources/VideoDriver.h"
#include "video/tests/support/FakeCaptureBackend.h"
#include "video/tests/support/TaskRenderThread.h"
#include "video/tests/support/VideoClips.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

namespace
{

// The page faults the calling thread took so far: memory the kernel hands out fresh (a new texture's
// storage on a software GL driver) costs a fault a page.
long pageFaultsOfThisThread()
{
    rusage use{};
    getrusage (RUSAGE_THREAD, &use);
    return use.ru_minflt + use.ru_majflt;
}

// Runs the benchmark loop on a render thread, `body` once per iteration after `setUp` (and after
// `beforeEach`, not timed), and reports the 99th percentile and the worst iteration beside Google
// Benchmark's mean, and the page faults of an iteration on average.
void runOnRenderThread (benchmark::State& state, const std::function<void()>& setUp,
                        const std::function<void()>& body, const std::function<void()>& tearDown,
                        const std::function<void()>& beforeEach = {})
{
    juce::ScopedJuceInitialiser_GUI gui;
    video_testing::TaskRenderThread render;
    std::vector<double> micros;
    long faults = 0;
    micros.reserve (static_cast<size_t> (state.max_iterations));
    const auto ran = render.run (
        [&]
        {
            setUp();
            for (auto _ : state)
            {
                if (beforeEach)
                {
                    state.PauseTiming();
                    beforeEach();
                    state.ResumeTiming();
                }
                const auto faultsBefore = pageFaultsOfThisThread();
                const auto start = juce::Time::getHighResolutionTicks();
                body();
                const auto end = juce::Time::getHighResolutionTicks();
                faults += pageFaultsOfThisThread() - faultsBefore;
                micros.push_back (1.0e6 * juce::Time::highResolutionTicksToSeconds (end - start));
            }
            tearDown();
        });
    if (!ran || micros.empty())
    {
        state.SkipWithError ("the render thread did not run the benchmark");
        return;
    }
    std::sort (micros.begin(), micros.end());
    state.counters["p99_us"] = micros[static_cast<size_t> (0.99 * static_cast<double> (micros.size() - 1))];
    state.counters["worst_us"] = micros.back();
    state.counters["faults"] = static_cast<double> (faults) / static_cast<double> (micros.size());
}

// A camera on the bench back end's first device, opened and loaded. Render thread.
std::unique_ptr<video::SourceCamera> loadedCamera()
{
    auto camera = std::make_unique<video::SourceCamera>();
    camera->openPath ("device://1", false);
    camera->load ("device://1");
    return camera;
}

// Hands the stream a solid frame of that size and waits until it was delivered to the camera.
void deliverFrame (video_testing::FakeCaptureStream& stream, int width, int height)
{
    const auto before = stream.getDeliveredCount();
    stream.pushSolidSized (width, height, 10, 20, 30);
    while (stream.getDeliveredCount() == before)
        std::this_thread::yield();
}

// Each iteration uploads a new frame, delivered beforehand (not timed).
void BM_CameraUpdate720p (benchmark::State& state)
{
    video_testing::FakeCaptureBackend backend ({{"Bench Cam", {}, 1280, 720}});
    std::unique_ptr<video::SourceCamera> camera;
    runOnRenderThread (
        state, [&] { camera = loadedCamera(); }, [&] { benchmark::DoNotOptimize (camera->update (false)); },
        [&] { camera.reset(); }, [&] { deliverFrame (*backend.getStream (0), 1280, 720); });
}

// The passes of a camera's rebuilds while its frames change between 1280 x 720 and 1920 x 1080: each
// iteration is one update of a rebuild under way, a frame of the other size handed over (not timed) once the
// one before is shown.
void BM_CameraRebuildPassForANewSize (benchmark::State& state)
{
    video_testing::FakeCaptureBackend backend ({{"Bench Cam", {}, 1280, 720}});
    std::unique_ptr<video::SourceCamera> camera;
    int target = 1280;
    runOnRenderThread (
        state, [&] { camera = loadedCamera(); }, [&] { benchmark::DoNotOptimize (camera->update (false)); },
        [&] { camera.reset(); },
        [&]
        {
            if (camera->getWidth() != target)
                return;
            target = target == 1280 ? 1920 : 1280;
            deliverFrame (*backend.getStream (0), target, target * 9 / 16);
        });
}

void BM_DriverShowFrame1080p (benchmark::State& state)
{
    std::unique_ptr<video::VideoDriver> driver;
    std::vector<std::uint8_t> picture (1920u * 1080u * 4u, 0x80);
    runOnRenderThread (
        state,
        [&]
        {
            driver = std::make_unique<video::VideoDriver>();
            driver->createTexture ("benchShowFrame", 1920, 1080);
        },
        [&] { driver->showFrame (picture.data(), static_cast<int> (picture.size())); },
        [&] { driver.reset(); });
}

void BM_ColourRefill (benchmark::State& state)
{
    std::unique_ptr<video::SourceEmpty> colour;
    double red = 0.0;
    runOnRenderThread (
        state,
        [&]
        {
            colour = std::make_unique<video::SourceEmpty>();
            colour->load ({});
        },
        [&]
        {
            red = red > 254.0 ? 0.0 : red + 1.0;
            colour->setParameter ("color", 255.0, 0.0, 0.0, red);
        },
        [&] { colour.reset(); });
}

void BM_GenerateNoise640x480 (benchmark::State& state)
{
    // The generator thread is stopped, so that the loop alone writes the pictures.
    std::unique_ptr<video::SourceNoise> noise;
    runOnRenderThread (
        state,
        [&]
        {
            noise = std::make_unique<video::SourceNoise>();
            noise->load ("noise:color");
            noise->stopGenerator();
        },
        [&] { noise->generateNoise(); }, [&] { noise.reset(); });
}

// A 1920 x 1080 picture's install on the render thread, from the picture a worker decoded (`open`, not
// timed); the texture of the one before is let go before the next open, not timed either. A PNG (first
// argument 0) and a JPEG (1). Second argument, the part timed: 0 its texture made and filled in one pass (a
// load without prepareTexture), 1 its texture made (prepareTexture, the pass of the slot's message), 2 the
// texture filled (load after prepareTexture, the install's pass), 3 the worker's open itself (the file
// read, decoded and laid out for the driver; timed here on the bench's render thread).
void BM_PictureInstall1080p (benchmark::State& state)
{
    const auto part = state.range (1);
    const juce::TemporaryFile picture (state.range (0) == 0 ? ".png" : ".jpg");
    const auto path = picture.getFile().getFullPathName();
    if (!video_testing::runFfmpeg ({"-f", "lavfi", "-i", "testsrc2=size=1920x1080", "-frames:v", "1", path}))
        return state.SkipWithError ("ffmpeg made no picture");
    std::unique_ptr<video::SourceImage> source;
    runOnRenderThread (
        state, [] {},
        [&]
        {
            const bool done = part == 3   ? source->openPath (path, false)
                              : part == 1 ? source->prepareTexture()
                                          : source->load (path);
            if (!done)
                state.SkipWithError ("the picture was not installed");
        },
        [&] { source.reset(); },
        [&]
        {
            source = std::make_unique<video::SourceImage>();
            if (part != 3)
                source->openPath (path, false);
            if (part == 2 && !source->prepareTexture())
                state.SkipWithError ("the picture's texture was not made");
        });
}

} // namespace

BENCHMARK (BM_CameraUpdate720p)->Iterations (600)->UseRealTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_CameraRebuildPassForANewSize)->Iterations (120)->UseRealTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_DriverShowFrame1080p)->Iterations (300)->UseRealTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ColourRefill)->Iterations (2000)->UseRealTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_GenerateNoise640x480)->Iterations (200)->UseRealTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PictureInstall1080p)
    ->ArgsProduct ({{0, 1}, {0, 1, 2, 3}})
    ->Iterations (60)
    ->UseRealTime()
    ->Unit (benchmark::kMicrosecond);
