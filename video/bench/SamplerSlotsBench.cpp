// The sampler slots and the recording hook on a running render core under Xvfb: one update pass with 64
// slots of which 8 play movies, a movie's load to its first shown frame, the longest pass gap and a
// poster's wait while 1080p movies load, the longest pass gap while a camera or a picture is installed, the
// recorder's hand-over after a frame at 854 x 480, a 10-s take's frame rate, and the longest pass gap while a
// take starts as the previous one finishes or while the first picture after a start is installed. Each
// reports the mean, p99 and worst beside the benchmark's own figure.

#include "video/core/ControlMessage.h"
#include "video/core/MixerPlane.h"
#include "video/core/SamplerCoreRenderTree.h"
#include "video/recording/Recorder.h"
#include "video/core/SamplerSlots.h"
#include "video/sources/SourceVideoClientThreaded.h"
#include "video/recording/TreeRecording.h"
#include "video/bench/support/RenderThreadMeasure.h"
#include "video/bench/support/SlotBenchWorld.h"
#include "video/sources/SourceCamera.h"
#include "video/tests/support/FakeCaptureBackend.h"
#include "video/tests/support/TextureListeners.h"
#include "video/tests/support/VideoClips.h"
#include "foundation/tests/support/LogLines.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <cmath>
#include <numeric>
#include <vector>

namespace slots_bench
{

constexpr int kSampledPasses = 600;
constexpr int kLoads = 24;
constexpr int kStarts = 12;
constexpr int kOverlaps = 8;
constexpr int kPlayingSlots = 8;
constexpr double kClipMs = 4000.0;

/** Two 640 x 360 movies of 4 s at 25 fps, made once for the benchmark process. */
struct BenchClips
{
    BenchClips()
    {
        made = scratch.folder.getChildFile ("cache").createDirectory().wasOk();
        for (const auto* file : {&first, &second})
            made = made && video_testing::makeClip (*file, "640x360", 25.0, kClipMs / 1000.0,
                                                    {"-c:v", "libx264", "-preset", "ultrafast", "-bf", "0",
                                                     "-g", "25", "-pix_fmt", "yuv420p"});
    }

    video_bench::BenchScratch scratch;
    juce::File first = scratch.folder.getChildFile ("first.mp4");
    juce::File second = scratch.folder.getChildFile ("second.mp4");
    bool made = false;
};

const BenchClips& benchClips()
{
    static BenchClips clips;
    return clips;
}

/** Whether the slot's movie has shown a frame and its column is bound to its texture. Render thread. */
bool movieShown (video::SamplerCoreRenderTree& tree, int slot, const juce::String& path)
{
    auto* movie = dynamic_cast<video::SourceVideoClientThreaded*> (tree.getSlots().getCurrent (slot));
    return movie != nullptr && movie->getPath() == path && movie->getLastShownTime() >= 0.0 &&
           tree.getMixerPlane() != nullptr &&
           tree.getMixerPlane()->getUnitTextureName (slot / 8) == movie->getTextureName();
}

/** The pads' clock as playing pads move it: real time, looping through the clip. */
void advanceClock (video_bench::SlotBenchWorld& world, double startedMs)
{
    world.clock.position = std::fmod (juce::Time::getMillisecondCounterHiRes() - startedMs, kClipMs);
}

// One update pass (the pads' positions, then the tree's update) with 64 slots: 8 play movies, one a
// column, the others show their empty sources.
void BM_UpdatePass64Slots8Active (benchmark::State& state)
{
    if (!benchClips().made)
        return state.SkipWithError ("ffmpeg made no clips");
    video_bench::SlotBenchWorld world;
    if (!world.ok())
        return state.SkipWithError ("the render core did not start");
    const auto path = benchClips().first.getFullPathName();
    for (int column = 0; column < kPlayingSlots; ++column)
    {
        world.core.loadSlot (column * 8, path, nullptr, 0, 0);
        world.core.postMessage (
            video::ControlMessage (0, video::messageFor (video::MessageId::SetSlotActive, column), true));
    }
    const auto started = juce::Time::getMillisecondCounterHiRes();
    const bool playing = world.eachPass (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            advanceClock (world, started);
            for (int column = 0; column < kPlayingSlots; ++column)
                if (!movieShown (tree, column * 8, path))
                    return true;
            return false;
        });
    if (!playing)
        return state.SkipWithError ("the movies never showed");
    std::vector<double> times;
    times.reserve (kSampledPasses);
    world.eachPass (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            advanceClock (world, started);
            const auto start = juce::Time::getHighResolutionTicks();
            tree.syncClock (&world.clock);
            tree.update (true);
            times.push_back (
                juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start));
            return static_cast<int> (times.size()) < kSampledPasses;
        });
    if (times.empty())
        return state.SkipWithError ("no pass ran");
    video_bench::reportTimes (state, times, 1.0e6); // microseconds
}
BENCHMARK (BM_UpdatePass64Slots8Active)
    ->UseManualTime()
    ->Iterations (kSampledPasses)
    ->Unit (benchmark::kMicrosecond);

// A playing pad's new movie, from the load to the pass that first shows its frame in the column, in
// milliseconds (mean, p99, worst) and in render passes. The two clips take turns, so each load
// reloads the slot's movie source in place.
void BM_LoadToFirstShownFrame (benchmark::State& state)
{
    if (!benchClips().made)
        return state.SkipWithError ("ffmpeg made no clips");
    video_bench::SlotBenchWorld world;
    if (!world.ok())
        return state.SkipWithError ("the render core did not start");
    world.core.postMessage (video::ControlMessage (0, video::MessageId::SetSlotActive, true));
    std::vector<double> passes, waits;
    for (int load = 0; load < kLoads; ++load)
    {
        const auto path = (load % 2 == 0 ? benchClips().first : benchClips().second).getFullPathName();
        const auto firstPass = world.core.getLoopPasses();
        const auto start = juce::Time::getHighResolutionTicks();
        world.core.loadSlot (0, path, nullptr, 0, 0);
        const auto startedMs = juce::Time::getMillisecondCounterHiRes();
        const bool shown = world.eachPass (
            [&] (video::SamplerCoreRenderTree& tree)
            {
                advanceClock (world, startedMs); // the pad plays from its start
                if (!movieShown (tree, 0, path))
                    return true;
                waits.push_back (
                    juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start));
                passes.push_back (static_cast<double> (world.core.getLoopPasses() - firstPass));
                return false;
            });
        if (!shown)
            return state.SkipWithError ("a load never showed its frame");
    }
    video_bench::reportTimes (state, waits, 1.0e3); // milliseconds
    std::sort (passes.begin(), passes.end());
    state.counters["passes_mean"] =
        std::accumulate (passes.begin(), passes.end(), 0.0) / (double)passes.size();
    state.counters["passes_p99"] = passes[std::min (passes.size() - 1, passes.size() * 99 / 100)];
    state.counters["passes_worst"] = passes.back();
}
BENCHMARK (BM_LoadToFirstShownFrame)->UseManualTime()->Iterations (kLoads)->Unit (benchmark::kMillisecond);

/** Two movies of 4 s, stem-a and stem-b with the extension, of the size and encoder arguments, made once
    beside the benchmark's clips: null, or what ffmpeg did not make. */
const char* makeClipPair (std::array<juce::File, 2>& clips, const juce::String& stem,
                          const juce::String& extension, const juce::String& size,
                          const juce::StringArray& encoder)
{
    if (!benchClips().made)
        return "ffmpeg made no clips";
    clips = {benchClips().scratch.folder.getChildFile (stem + "-a" + extension),
             benchClips().scratch.folder.getChildFile (stem + "-b" + extension)};
    for (const auto& clip : clips)
        if (!clip.existsAsFile() && !video_testing::makeClip (clip, size, 25.0, kClipMs / 1000.0, encoder))
            return "ffmpeg made no clip of the size";
    return nullptr;
}

/** Two 1080p H.264 movies of 4 s: null, or what ffmpeg did not make. */
const char* makeFullHdClips (std::array<juce::File, 2>& clips)
{
    return makeClipPair (clips, "full-hd", ".mp4", "1920x1080",
                         {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"});
}

/** The two 1080p movies made and the world's core running: null, or why not. */
const char* readyWithFullHdClips (video_bench::SlotBenchWorld& world, std::array<juce::File, 2>& clips)
{
    if (const auto* missing = makeFullHdClips (clips))
        return missing;
    return world.ok() ? nullptr : "the render core did not start";
}

/** Loads the movie into slot 0 and hands back the longest gap between passes from the load to its first
    frame shown under another texture than notUnder, in seconds; negative when it never showed. */
double longestGapUntilShown (video_bench::SlotBenchWorld& world, const juce::String& path,
                             const juce::String& notUnder = {})
{
    // The first gap runs from the load: a pass held up by it counts.
    world.core.loadSlot (0, path, nullptr, 0, 0);
    const auto startedMs = juce::Time::getMillisecondCounterHiRes();
    double last = startedMs, longest = 0.0;
    const bool shown = world.eachPass (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            const auto now = juce::Time::getMillisecondCounterHiRes();
            longest = std::max (longest, now - last);
            last = now;
            advanceClock (world, startedMs);
            return !movieShown (tree, 0, path) ||
                   tree.getSlots().getCurrent (0)->getTextureName() == notUnder;
        });
    return shown ? longest / 1000.0 : -1.0;
}

/** Loads the two movies in turn into playing slot 0, kLoads times after a first load that has the renderer
    build its shaders, and hands each counted load's longest gap between passes (from the load to its first
    shown frame) to the callback, in seconds. False when a load never showed its frame. */
bool loadMoviesInTurn (video_bench::SlotBenchWorld& world, const std::array<juce::File, 2>& clips,
                       const std::function<void (double)>& loaded)
{
    world.core.postMessage (video::ControlMessage (0, video::MessageId::SetSlotActive, true));
    for (int load = 0; load <= kLoads; ++load)
    {
        const auto longest = longestGapUntilShown (world, clips[(size_t)load % 2].getFullPathName());
        if (longest < 0.0)
            return false;
        if (load > 0)
            loaded (longest);
    }
    return true;
}

/** Loads the two movies in turn into a playing slot of a new world and reports the longest gap between passes
    of each counted load, in milliseconds (mean, p99 and worst over the loads); missing says why the movies
    are not there, or is null. */
void reportGapsWhileMoviesLoad (benchmark::State& state, const char* missing,
                                const std::array<juce::File, 2>& clips)
{
    if (missing != nullptr)
        return state.SkipWithError (missing);
    video_bench::SlotBenchWorld world;
    if (!world.ok())
        return state.SkipWithError ("the render core did not start");
    std::vector<double> gaps;
    if (!loadMoviesInTurn (world, clips, [&] (double longest) { gaps.push_back (longest); }))
        return state.SkipWithError ("a load never showed its frame");
    video_bench::reportTimes (state, gaps, 1.0e3); // milliseconds
}

// The longest gap between two render passes while a 1080p movie loads into a playing slot, from the load
// to its first shown frame, in milliseconds (mean, p99 and worst over the loads). Two movies take turns,
// so every load opens a new source; a first load, not counted, has the renderer build its shaders.
void BM_LongestPassGapWhileA1080pMovieLoads (benchmark::State& state)
{
    std::array<juce::File, 2> clips;
    const auto* missing = makeFullHdClips (clips);
    reportGapsWhileMoviesLoad (state, missing, clips);
}
BENCHMARK (BM_LongestPassGapWhileA1080pMovieLoads)
    ->UseManualTime()
    ->Iterations (kLoads)
    ->Unit (benchmark::kMillisecond);

// The same for a 720p VP9 movie (WebM), the other codec of the program's own takes and of many packs.
void BM_LongestPassGapWhileA720pVp9MovieLoads (benchmark::State& state)
{
    std::array<juce::File, 2> clips;
    const auto* missing = makeClipPair (
        clips, "hd-vp9", ".webm", "1280x720",
        {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-pix_fmt", "yuv420p"});
    reportGapsWhileMoviesLoad (state, missing, clips);
}
BENCHMARK (BM_LongestPassGapWhileA720pVp9MovieLoads)
    ->UseManualTime()
    ->Iterations (kLoads)
    ->Unit (benchmark::kMillisecond);

// The longest gap between two render passes while a playing slot takes back the 1080p movie it keeps: as its
// standby (the slot emptied in between; argument 0) or shown, reopened in place (another file asked for and
// refused in between; argument 1). From the load to the movie's first frame under its new texture, in
// milliseconds (mean, p99 and worst over the loads).
void BM_LongestPassGapWhileAKept1080pMovieReturns (benchmark::State& state)
{
    std::array<juce::File, 2> clips;
    video_bench::SlotBenchWorld world;
    if (const auto* missing = readyWithFullHdClips (world, clips))
        return state.SkipWithError (missing);
    const auto path = clips[0].getFullPathName();
    const auto refused = benchClips().scratch.folder.getChildFile ("refused.mp4");
    if (!refused.replaceWithText ("not a movie"))
        return state.SkipWithError ("no refused file could be written");
    world.core.postMessage (video::ControlMessage (0, video::MessageId::SetSlotActive, true));

    std::vector<double> gaps;
    for (int load = 0; load <= kLoads; ++load)
    {
        juce::String textureBefore;
        if (load > 0)
        {
            // The slot keeps the movie while it is emptied, or shows it while another file is refused.
            world.core.loadSlot (0, state.range (0) == 0 ? juce::String() : refused.getFullPathName(),
                                 nullptr, 0, 0);
            const bool kept = world.eachPass (
                [&] (video::SamplerCoreRenderTree& tree)
                {
                    auto* standby = tree.getSlots().getStandby (0);
                    if (state.range (0) == 0)
                        return !(tree.getSlots().isSlotEmpty (0) && standby != nullptr);
                    return tree.getSlots().getCurrent (0) == nullptr || !movieShown (tree, 0, path);
                });
            if (!kept)
                return state.SkipWithError ("the slot did not keep its movie");
            world.once ([&] (video::SamplerCoreRenderTree& tree)
                        { textureBefore = tree.getSlots().getCurrent (0)->getTextureName(); });
        }
        const auto longest = longestGapUntilShown (world, path, textureBefore);
        if (longest < 0.0)
            return state.SkipWithError ("a load never showed its frame");
        // The first load, not counted, has the renderer build its shaders.
        if (load > 0)
            gaps.push_back (longest);
    }
    video_bench::reportTimes (state, gaps, 1.0e3); // milliseconds
}
BENCHMARK (BM_LongestPassGapWhileAKept1080pMovieReturns)
    ->Arg (0)
    ->Arg (1)
    ->UseManualTime()
    ->Iterations (kLoads)
    ->Unit (benchmark::kMillisecond);

/** Whether the slot's current source is of the type and its column is bound to its texture. Render thread. */
bool sourceShown (video::SamplerCoreRenderTree& tree, int slot, const juce::String& type)
{
    auto* source = tree.getSlots().getCurrent (slot);
    return source != nullptr && source->getTypeName() == type && tree.getMixerPlane() != nullptr &&
           tree.getMixerPlane()->getUnitTextureName (slot / 8) == source->getTextureName();
}

/** Loads the path into slot 0 and hands back the longest gap between passes from the load to the third pass
    in which shown holds, in seconds (negative when it never held); everyPass runs in each pass. */
double longestGapUntilShownThrice (video_bench::SlotBenchWorld& world, const juce::String& path,
                                   const std::function<bool (video::SamplerCoreRenderTree&)>& shown,
                                   const std::function<void()>& everyPass)
{
    world.core.loadSlot (0, path, nullptr, 0, 0);
    double last = juce::Time::getMillisecondCounterHiRes(), longest = 0.0;
    int passesShown = 0;
    const bool held = world.eachPass (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            const auto now = juce::Time::getMillisecondCounterHiRes();
            longest = std::max (longest, now - last);
            last = now;
            everyPass();
            passesShown += shown (tree) ? 1 : 0;
            return passesShown < 3;
        });
    return held ? longest / 1000.0 : -1.0;
}

// The longest gap between two render passes while a 1080p camera (a fake capture device fed a frame every
// pass) is installed into a playing slot, from the load to the third pass that shows it, in milliseconds
// (mean, p99 and worst over the loads): a camera no slot shows (argument 0: opened anew each time) and the
// camera another slot shows (argument 1: slot 8 keeps it). A movie takes the slot between the loads, so
// the camera is let go there; a first load, not counted, has the renderer build its shaders.
void BM_LongestPassGapWhileA1080pCameraInstalls (benchmark::State& state)
{
    if (!benchClips().made)
        return state.SkipWithError ("ffmpeg made no clips");
    video_testing::FakeCaptureBackend backend ({{"Cam A", {}, 1920, 1080}});
    video_bench::SlotBenchWorld world;
    if (!world.ok())
        return state.SkipWithError ("the render core did not start");
    const auto feed = [&] { backend.pushSolidTo (0, 40, 200, 90); };
    const bool shared = state.range (0) == 1;
    world.core.postMessage (video::ControlMessage (0, video::MessageId::SetSlotActive, true));
    if (shared)
    {
        world.core.postMessage (
            video::ControlMessage (0, video::messageFor (video::MessageId::SetSlotActive, 1), true));
        world.core.loadSlot (8, "device://1", nullptr, 0, 0);
        if (!world.eachPass (
                [&] (video::SamplerCoreRenderTree& tree)
                {
                    feed();
                    return !sourceShown (tree, 8, "SourceCamera");
                }))
            return state.SkipWithError ("slot 8 never showed the camera");
    }
    const auto movie = benchClips().first.getFullPathName();
    std::vector<double> gaps;
    for (int load = 0; load <= kLoads; ++load)
    {
        const auto longest = longestGapUntilShownThrice (
            world, "device://1",
            [] (video::SamplerCoreRenderTree& tree) { return sourceShown (tree, 0, "SourceCamera"); }, feed);
        if (longest < 0.0)
            return state.SkipWithError ("the camera never showed");
        if (load > 0)
            gaps.push_back (longest);
        world.core.loadSlot (0, movie, nullptr, 0, 0);
        bool letGo = true;
        if (!world.eachPass (
                [&] (video::SamplerCoreRenderTree& tree)
                {
                    if (!movieShown (tree, 0, movie))
                        return true;
                    letGo = shared || video::SourceCamera::findOpened ("1") == nullptr;
                    return false;
                }) ||
            !letGo)
            return state.SkipWithError ("the movie did not take the camera's place");
    }
    video_bench::reportTimes (state, gaps, 1.0e3); // milliseconds
}
BENCHMARK (BM_LongestPassGapWhileA1080pCameraInstalls)
    ->Arg (0)
    ->Arg (1)
    ->UseManualTime()
    ->Iterations (kLoads)
    ->Unit (benchmark::kMillisecond);

/** Two 1920 x 1080 pictures of the type ("png", "jpg"), made once beside the benchmark's clips: null, or what
    ffmpeg did not make. */
const char* makeFullHdPictures (std::array<juce::File, 2>& pictures, const juce::String& type)
{
    if (!benchClips().made)
        return "ffmpeg made no clips";
    for (size_t i = 0; i < pictures.size(); ++i)
    {
        pictures[i] =
            benchClips().scratch.folder.getChildFile ("picture-" + juce::String ((int)i) + "." + type);
        if (!pictures[i].existsAsFile() &&
            !video_testing::runFfmpeg (
                {"-f", "lavfi", "-i", (i == 0 ? "testsrc2" : "mandelbrot") + juce::String ("=size=1920x1080"),
                 "-frames:v", "1", pictures[i].getFullPathName()}))
            return "ffmpeg made no picture";
    }
    return nullptr;
}

/** Loads the two pictures in turn into playing slot 0, kLoads times after a first load that has the
    renderer build its shaders, and hands each counted load's longest gap between passes (from the load to
    the third pass that shows the picture) to the callback, in seconds; beforeLoad runs before each load.
    Null, or why a load failed. */
const char* installPicturesInTurn (video_bench::SlotBenchWorld& world,
                                   const std::array<juce::File, 2>& pictures,
                                   const std::function<const char*(const juce::File&)>& beforeLoad,
                                   const std::function<void (double)>& installed)
{
    world.core.postMessage (video::ControlMessage (0, video::MessageId::SetSlotActive, true));
    for (int load = 0; load <= kLoads; ++load)
    {
        const auto& picture = pictures[(size_t)load % 2];
        if (const auto* failed = beforeLoad (picture))
            return failed;
        const auto path = picture.getFullPathName();
        const auto longest = longestGapUntilShownThrice (
            world, path,
            [&] (video::SamplerCoreRenderTree& tree) {
                return sourceShown (tree, 0, "SourceImage") &&
                       tree.getSlots().getCurrent (0)->getPath() == path;
            },
            [] {});
        if (longest < 0.0)
            return "a picture never showed";
        if (load > 0)
            installed (longest);
    }
    return nullptr;
}

// The longest gap between two render passes while a 1920 x 1080 picture is installed into a playing slot,
// from the load to the third pass that shows it, in milliseconds (mean, p99 and worst over the loads): a
// PNG (argument 0) and a JPEG (argument 1). Two pictures take turns, so every load decodes one on the
// slots' worker, makes its texture in the pass of its message and fills it in the install pass; a first
// load, not counted, has the renderer build its shaders.
void BM_LongestPassGapWhileA1080pPictureInstalls (benchmark::State& state)
{
    std::array<juce::File, 2> pictures;
    if (const auto* missing = makeFullHdPictures (pictures, state.range (0) == 0 ? "png" : "jpg"))
        return state.SkipWithError (missing);
    video_bench::SlotBenchWorld world;
    if (!world.ok())
        return state.SkipWithError ("the render core did not start");
    std::vector<double> gaps;
    if (const auto* failed = installPicturesInTurn (
            world, pictures, [] (const juce::File&) -> const char* { return nullptr; },
            [&] (double longest) { gaps.push_back (longest); }))
        return state.SkipWithError (failed);
    video_bench::reportTimes (state, gaps, 1.0e3); // milliseconds
}
BENCHMARK (BM_LongestPassGapWhileA1080pPictureInstalls)
    ->Arg (0)
    ->Arg (1)
    ->UseManualTime()
    ->Iterations (kLoads)
    ->Unit (benchmark::kMillisecond);

// The same with Ogre refusing the texture each PNG's slot makes ahead of the install, once a load: the slot
// makes it again in the next pass and fills it in the one after, from what the worker decoded. In
// milliseconds (mean, p99 and worst over the loads).
void BM_LongestPassGapWhileA1080pPictureWithARefusedTextureInstalls (benchmark::State& state)
{
    std::array<juce::File, 2> pictures;
    if (const auto* missing = makeFullHdPictures (pictures, "png"))
        return state.SkipWithError (missing);
    video_bench::SlotBenchWorld world;
    if (!world.ok())
        return state.SkipWithError ("the render core did not start");
    std::unique_ptr<video_testing::RefuseTextures> refusal;
    const auto stopRefusing = [&]
    {
        world.once (
            [&] (video::SamplerCoreRenderTree&)
            { Ogre::ResourceGroupManager::getSingleton().removeResourceGroupListener (refusal.get()); });
        return refusal->refused.load() == 1;
    };
    std::vector<double> gaps;
    const auto* failed = installPicturesInTurn (
        world, pictures,
        [&] (const juce::File& picture) -> const char*
        {
            if (refusal != nullptr && !stopRefusing())
                return "Ogre refused no texture of a load";
            refusal = std::make_unique<video_testing::RefuseTextures> (picture, 1);
            world.once (
                [&] (video::SamplerCoreRenderTree&)
                { Ogre::ResourceGroupManager::getSingleton().addResourceGroupListener (refusal.get()); });
            return nullptr;
        },
        [&] (double longest) { gaps.push_back (longest); });
    if (refusal != nullptr && !stopRefusing() && failed == nullptr)
        failed = "Ogre refused no texture of a load";
    if (failed != nullptr)
        return state.SkipWithError (failed);
    video_bench::reportTimes (state, gaps, 1.0e3); // milliseconds
}
BENCHMARK (BM_LongestPassGapWhileA1080pPictureWithARefusedTextureInstalls)
    ->UseManualTime()
    ->Iterations (kLoads)
    ->Unit (benchmark::kMillisecond);

// The longest gap between two render passes while the first picture after a start is installed into a
// playing slot, from the load to the third pass that shows it, in milliseconds (mean, p99 and worst over
// the starts): a 1080p movie (argument 0) and a 1920 x 1080 PNG (argument 1). It is the mixer's first
// input, so its pass gives the mixer's stages their first size. Beside it, later_*: the same for the other
// file loaded next, with the stages sized. Each start is a core of its own, whose slot is switched on
// before the load; a first start, not counted, has the renderer build its shaders.
void BM_LongestPassGapOfTheFirstPictureAfterAStart (benchmark::State& state)
{
    std::array<juce::File, 2> files;
    const bool movies = state.range (0) == 0;
    if (const auto* missing = movies ? makeFullHdClips (files) : makeFullHdPictures (files, "png"))
        return state.SkipWithError (missing);
    std::vector<double> gaps, later;
    for (int start = 0; start <= kStarts; ++start)
    {
        video_bench::SlotBenchWorld world;
        if (!world.ok())
            return state.SkipWithError ("the render core did not start");
        world.core.postMessage (video::ControlMessage (0, video::MessageId::SetSlotActive, true));
        bool stagesDraw = true;
        if (!world.eachPass (
                [&] (video::SamplerCoreRenderTree& tree)
                {
                    stagesDraw = tree.getMixerPlane()->isStageActive (1);
                    return !tree.getSlots().isActive (0);
                }) ||
            stagesDraw)
            return state.SkipWithError ("the mixer had an input before the first picture");
        const auto shownThrice = [&] (const juce::File& file)
        {
            const auto path = file.getFullPathName();
            const auto startedMs = juce::Time::getMillisecondCounterHiRes();
            return longestGapUntilShownThrice (
                world, path,
                [&] (video::SamplerCoreRenderTree& tree)
                {
                    if (movies)
                        return movieShown (tree, 0, path);
                    return sourceShown (tree, 0, "SourceImage") &&
                           tree.getSlots().getCurrent (0)->getPath() == path;
                },
                [&] { advanceClock (world, startedMs); });
        };
        const auto first = shownThrice (files[0]);
        const auto next = shownThrice (files[1]);
        if (first < 0.0 || next < 0.0)
            return state.SkipWithError ("a file never showed");
        if (start > 0)
        {
            gaps.push_back (first);
            later.push_back (next);
        }
    }
    video_bench::reportTimes (state, gaps, 1.0e3); // milliseconds
    video_bench::reportSpread (state, "later_", later, 1.0e3);
}
BENCHMARK (BM_LongestPassGapOfTheFirstPictureAfterAStart)
    ->Arg (0)
    ->Arg (1)
    ->UseManualTime()
    ->Iterations (kStarts)
    ->Unit (benchmark::kMillisecond);

// The longest gap between two render passes while files no slot can take are loaded one after another
// over a playing 1080p movie: garbage, a picture 32769 pixels wide, a movie 20000 pixels wide, a picture
// whose header claims 23000 x 23000 and a missing picture, in turn. From the load until the log names the
// file and its source is released, in milliseconds (mean, p99 and worst over the loads).
void BM_LongestPassGapWhileDamagedAndHugeFilesLoad (benchmark::State& state)
{
    std::array<juce::File, 2> clips;
    video_bench::SlotBenchWorld world;
    if (const auto* missing = readyWithFullHdClips (world, clips))
        return state.SkipWithError (missing);
    const auto folder = benchClips().scratch.folder.getChildFile ("refused");
    if (!folder.createDirectory())
        return state.SkipWithError ("no scratch folder");
    const video_testing::HugeFiles huge (folder);
    const auto garbage = folder.getChildFile ("garbage.mp4");
    if (!huge.made || !garbage.replaceWithText (juce::String::repeatedString ("not a movie ", 200)))
        return state.SkipWithError ("ffmpeg made no huge files");
    world.core.postMessage (video::ControlMessage (0, video::MessageId::SetSlotActive, true));
    if (longestGapUntilShown (world, clips[0].getFullPathName()) < 0.0)
        return state.SkipWithError ("the movie never showed");
    testing_support::LogLines log;
    const juce::File kinds[] = {garbage, huge.widePicture, huge.wideMovie, huge.bombPicture,
                                huge.missingPicture};
    std::vector<double> gaps;
    for (int load = 0; load < kLoads; ++load)
    {
        const auto& kind = kinds[(size_t)load % std::size (kinds)];
        // A name of its own, so that this load's log line is told from the earlier ones.
        const auto file = folder.getChildFile (juce::String (load) + "-" + kind.getFileName());
        if (kind.existsAsFile() && !kind.copyFileTo (file))
            return state.SkipWithError ("a file could not be copied");
        const int sources = video::Source::getInstanceCount();
        world.core.loadSlot (0, file.getFullPathName(), nullptr, 0, 0);
        const auto startedMs = juce::Time::getMillisecondCounterHiRes();
        double last = startedMs, longest = 0.0;
        const bool refused = world.eachPass (
            [&] (video::SamplerCoreRenderTree&)
            {
                const auto now = juce::Time::getMillisecondCounterHiRes();
                longest = std::max (longest, now - last);
                last = now;
                advanceClock (world, startedMs);
                return !(log.anyNames (file.getFullPathName()) &&
                         video::Source::getInstanceCount() == sources);
            });
        if (!refused)
            return state.SkipWithError ("a file was never refused");
        gaps.push_back (longest / 1000.0);
    }
    video_bench::reportTimes (state, gaps, 1.0e3); // milliseconds
}
BENCHMARK (BM_LongestPassGapWhileDamagedAndHugeFilesLoad)
    ->UseManualTime()
    ->Iterations (kLoads)
    ->Unit (benchmark::kMillisecond);

// How long a poster waits in postMessage while 1080p movies load in turn into a playing slot: a thread
// posts a slot message every 2 ms through all the loads, in microseconds (mean, p99 and worst).
void BM_PostMessageWhile1080pMoviesLoad (benchmark::State& state)
{
    std::array<juce::File, 2> clips;
    video_bench::SlotBenchWorld world;
    if (const auto* missing = readyWithFullHdClips (world, clips))
        return state.SkipWithError (missing);
    std::vector<double> posts;
    posts.reserve (100000);
    std::atomic<bool> loading{true};
    std::thread poster (
        [&]
        {
            while (loading.load())
            {
                const auto start = juce::Time::getHighResolutionTicks();
                world.core.postMessage (video::ControlMessage (0, video::MessageId::SetSlotActive, true));
                posts.push_back (
                    juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start));
                std::this_thread::sleep_for (std::chrono::milliseconds (2)); // the poster's pace
            }
        });
    const bool shown = loadMoviesInTurn (world, clips, [] (double) {});
    loading = false;
    poster.join();
    if (!shown)
        return state.SkipWithError ("a load never showed its frame");
    video_bench::reportTimes (state, posts, 1.0e6); // microseconds
}
BENCHMARK (BM_PostMessageWhile1080pMoviesLoad)
    ->UseManualTime()
    ->Iterations (kLoads)
    ->Unit (benchmark::kMicrosecond);

// The frame-end hand-over of a running take at 854 x 480 (mode 2): one call a pass, so the cheap calls
// between the 40 ms captures and the captures' read-backs both count. The recorder's frame cache is
// written at the process's first take, before the sampled passes.
void BM_AfterRenderHandOver854x480 (benchmark::State& state)
{
    if (!benchClips().made)
        return state.SkipWithError ("no scratch folder");
    const auto takes = benchClips().scratch.folder.getChildFile ("takes");
    if (!takes.createDirectory())
        return state.SkipWithError ("no take folder");
    video_bench::SlotBenchWorld world;
    if (!world.ok())
        return state.SkipWithError ("the render core did not start");
    world.core.getRenderTree().setRecordResolutionMode (2);
    world.core.postMessage (
        video::ControlMessage (-1, video::MessageId::SetRecordFolder, takes.getFullPathName()));
    world.core.postMessage (video::ControlMessage (-1, video::MessageId::SetRecordTags, juce::String()));
    world.core.postMessage (video::ControlMessage (-1, video::MessageId::StartRecording));
    std::vector<double> times;
    times.reserve (kSampledPasses);
    world.eachPass (
        [&] (video::SamplerCoreRenderTree& tree)
        {
            auto& take = tree.getRecording();
            if (!take.isRunning() || take.getFrameWidth() != 854 || take.getFrameHeight() != 480)
                return true;
            const auto start = juce::Time::getHighResolutionTicks();
            take.afterRender();
            times.push_back (
                juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start));
            return static_cast<int> (times.size()) < kSampledPasses;
        },
        120.0);
    world.core.postMessage (video::ControlMessage (-1, video::MessageId::StopRecording));
    if (times.empty())
        return state.SkipWithError ("no take ran");
    video_bench::reportTimes (state, times, 1.0e6); // microseconds
}
BENCHMARK (BM_AfterRenderHandOver854x480)
    ->UseManualTime()
    ->Iterations (kSampledPasses)
    ->Unit (benchmark::kMicrosecond);

/** ffprobe's count of the decoded frames of the file's video stream, -1 when it tells none. */
int countedFrames (const juce::File& file)
{
    const auto text =
        testing_support::toolOutput ({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                                      "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0",
                                      file.getFullPathName()})
            .trim();
    return text.isEmpty() ? -1 : text.getIntValue();
}

/** A render tree that records at 854 x 480 (mode 2) into a take folder of the scratch once its passes have
    settled, the frame cache written before: it is there from an earlier run, as it is for the program once
    it has started once. */
struct SettledRecording
{
    explicit SettledRecording (const char* folderName)
        : takes (benchClips().scratch.folder.getChildFile (folderName)),
          cacheWritten ((video::Recorder::createCacheFile(), true))
    {
    }

    /** What is missing, or null when the tree records. */
    const char* problem()
    {
        if (!benchClips().made)
            return "no scratch folder";
        if (!takes.createDirectory())
            return "no take folder";
        if (!world.ok())
            return "the render core did not start";
        return settleAndRecordInto (world, takes) ? nullptr : "the passes never settled";
    }

    juce::File takes;
    bool cacheWritten;
    video_bench::SlotBenchWorld world;

private:
    static bool settleAndRecordInto (video_bench::SlotBenchWorld& world, const juce::File& takes);
};

/** Waits until the passes have settled, then sets the tree to record into the folder. The software renderer
    compiles its shaders in the first seconds of passes: they have settled once 25 passes in a row came
    within 50 ms, as a performance's takes start long after the program. */
bool SettledRecording::settleAndRecordInto (video_bench::SlotBenchWorld& world, const juce::File& takes)
{
    double previousMs = 0.0;
    int quickPasses = 0;
    if (!world.eachPass (
            [&] (video::SamplerCoreRenderTree&)
            {
                const auto now = juce::Time::getMillisecondCounterHiRes();
                quickPasses = previousMs > 0.0 && now - previousMs < 50.0 ? quickPasses + 1 : 0;
                previousMs = now;
                return quickPasses < 25;
            },
            120.0))
        return false;
    world.core.getRenderTree().setRecordResolutionMode (2);
    world.core.postMessage (
        video::ControlMessage (-1, video::MessageId::SetRecordFolder, takes.getFullPathName()));
    world.core.postMessage (video::ControlMessage (-1, video::MessageId::SetRecordTags, juce::String()));
    return true;
}

// A 10-s take of the settled render tree at 854 x 480, its frame cache written before: the frames ffprobe
// counts in the finished file per second from the start request to the stop request (25 is the take's own
// rate), the frames the recorder missed, and the longest time between two passes while it recorded (ms).
void BM_TakeFrameRateOfTheRenderTree (benchmark::State& state)
{
    SettledRecording recording ("rate-takes");
    if (const auto* problem = recording.problem())
        return state.SkipWithError (problem);
    auto& world = recording.world;
    double frames = 0.0, seconds = 0.0, missed = 0.0, longestGap = 0.0;
    for (auto _ : state)
    {
        // The take runs from its start request to its stop request: its frames come on a grid from the
        // start, however late the first capture.
        const auto startedMs = juce::Time::getMillisecondCounterHiRes();
        world.core.postMessage (video::ControlMessage (-1, video::MessageId::StartRecording));
        double lastMs = 0.0;
        juce::File file;
        const bool recorded = world.eachPass (
            [&] (video::SamplerCoreRenderTree& tree)
            {
                auto& take = tree.getRecording();
                if (!take.isRunning())
                    return true;
                const auto now = juce::Time::getMillisecondCounterHiRes();
                if (lastMs == 0.0)
                {
                    lastMs = now;
                    file = take.getFile();
                }
                longestGap = std::max (longestGap, now - lastMs);
                lastMs = now;
                return now - startedMs < 10000.0;
            },
            120.0);
        const auto takenMs = juce::Time::getMillisecondCounterHiRes() - startedMs;
        world.core.postMessage (video::ControlMessage (-1, video::MessageId::StopRecording));
        bool finished = false;
        world.eachPass (
            [&] (video::SamplerCoreRenderTree& tree)
            {
                auto& take = tree.getRecording();
                if (take.getRetiredCount() != 0 || take.getRecorder() == nullptr ||
                    take.getRecorder()->isRecording())
                    return true;
                missed += take.getRecorder()->getMissedFrames();
                finished = true;
                return false;
            },
            120.0);
        const int counted = finished ? countedFrames (file) : -1;
        if (!recorded || counted < 0)
            return state.SkipWithError ("the take did not finish");
        frames += counted;
        seconds += takenMs / 1000.0;
    }
    state.counters["frames/s"] = frames / seconds;
    state.counters["missed frames"] = missed / static_cast<double> (state.iterations());
    state.counters["longest pass gap ms"] = longestGap;
}
BENCHMARK (BM_TakeFrameRateOfTheRenderTree)->Iterations (1)->UseRealTime()->Unit (benchmark::kMillisecond);

/** A recording message carrying this moment (milliseconds since 1970), as the engine sends them. */
video::ControlMessage recordingMessage (video::MessageId id)
{
    return video::ControlMessage (-1, id, juce::Time::currentTimeMillis());
}

// The longest gap between two render passes while the next take starts as the one just stopped still
// finishes on its recorder's thread, holding the frame cache: the new take's cache is a file of its own
// then. From the stop and start requests (handled in one pass) to a second of the new take's passes, in
// milliseconds (mean, p99 and worst over the overlaps); each take records half a second first.
void BM_LongestPassGapWhileASecondTakeStarts (benchmark::State& state)
{
    SettledRecording recording ("overlap-takes");
    if (const auto* problem = recording.problem())
        return state.SkipWithError (problem);
    auto& world = recording.world;
    // Runs passes until the current take (the recorder made after `made` others) has recorded for ms.
    const auto recordFor = [&] (int made, double ms, const std::function<void()>& eachPassTime)
    {
        double runningSince = 0.0;
        return world.eachPass (
            [&] (video::SamplerCoreRenderTree& tree)
            {
                eachPassTime();
                auto& take = tree.getRecording();
                const auto now = juce::Time::getMillisecondCounterHiRes();
                if (take.getRecordersMade() <= made || !take.isRunning())
                    return true;
                runningSince = runningSince > 0.0 ? runningSince : now;
                return now - runningSince < ms;
            },
            120.0);
    };
    world.core.postMessage (recordingMessage (video::MessageId::StartRecording));
    if (!recordFor (0, 500.0, [] {}))
        return state.SkipWithError ("the first take never ran");
    std::vector<double> gaps;
    for (int made = 1; made <= kOverlaps; ++made)
    {
        double last = juce::Time::getMillisecondCounterHiRes(), longest = 0.0;
        world.core.postMessage (recordingMessage (video::MessageId::StopRecording));
        world.core.postMessage (recordingMessage (video::MessageId::StartRecording));
        const bool ran = recordFor (made, 1000.0,
                                    [&]
                                    {
                                        const auto now = juce::Time::getMillisecondCounterHiRes();
                                        longest = std::max (longest, now - last);
                                        last = now;
                                    });
        if (!ran)
            return state.SkipWithError ("a take never ran");
        gaps.push_back (longest / 1000.0);
        recordFor (made, 500.0, [] {});
    }
    world.core.postMessage (recordingMessage (video::MessageId::StopRecording));
    // Every take finishes before the core goes.
    world.eachPass (
        [] (video::SamplerCoreRenderTree& tree)
        {
            auto& take = tree.getRecording();
            return take.getRetiredCount() != 0 || take.getRecorder()->isRecording();
        },
        120.0);
    video_bench::reportTimes (state, gaps, 1.0e3); // milliseconds
}
BENCHMARK (BM_LongestPassGapWhileASecondTakeStarts)
    ->UseManualTime()
    ->Iterations (kOverlaps)
    ->Unit (benchmark::kMillisecond);

} // namespace slots_bench
