#include "videobridge/Video.h"
#include "videobridge/SessionVideoServices.h"
#include "videobridge/VideoSettings.h"
#include "videobridge/tests/support/SkinNodes.h"

#include "audio/Recorder.h"
#include "engine/graph/SessionAudioProcessor.h"
#include "engine/pads/Pad.h"
#include "packs/tests/support/SessionTestRig.h"
#include "foundation/tests/support/TestSupport.h"
#include "foundation/tests/support/ToolAnswers.h"
#include "foundation/vice/HeavyWeightWindowComponent.h"
#include "library/tests/support/LibraryTestSupport.h"

#include <gtest/gtest.h>

#include <mutex>

namespace video_session_picture_test
{

using testing_support::waitUntil;
using namespace std::chrono_literals;

/** The skin's two output windows, registered with the layout manager. */
struct PictureOutputSkin
{
    PictureOutputSkin()
    {
        nodes.add ("videoMaster", master, {10, 10, 320, 180});
        nodes.add ("videoMasterPreview", preview, {360, 10, 240, 135});
    }

    vice::HeavyWeightWindowComponent master, preview;
    video_engine_testing::SkinNodes nodes;
};

/** The centre pixel of the master output, read back on the render thread after a frame. */
struct MasterCentre
{
    void install (video::SamplerCoreRenderTree& tree)
    {
        tree.setFrameHook (
            [this] (video::SamplerCoreRenderTree& t)
            {
                if (!wanted.exchange (false))
                    return;
                const auto image = t.captureWindow (0);
                if (!image.isValid())
                    return;
                const std::lock_guard<std::mutex> hold (mutex);
                colour = image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2);
                ++captures;
            });
    }

    /** A pixel of a frame drawn after the call. */
    juce::Colour read()
    {
        const int before = count();
        wanted = true;
        if (!waitUntil ([&] { return count() > before; }, 20s))
            return juce::Colours::transparentBlack;
        const std::lock_guard<std::mutex> hold (mutex);
        return colour;
    }

    int count()
    {
        const std::lock_guard<std::mutex> hold (mutex);
        return captures;
    }

    std::mutex mutex;
    juce::Colour colour;
    int captures = 0;
    std::atomic<bool> wanted{false};
};

bool showsRed (juce::Colour c)
{
    return c.getRed() > 100 && c.getGreen() < 40 && c.getBlue() < 40;
}

/** The skin's output windows and a Session of the video edition with the video object the program's
    factory makes, over the world's settings rather than the program's file. */
struct VideoSessionWorld
{
    /** Shows the windows and builds the Session; false when either did not come. Message thread. */
    bool build()
    {
        if (!waitUntil ([&] { return skin.nodes.window.isShowing(); }))
            return false;
        torvane_engine::VideoFactory::setFactory (
            [this] (control::Controllable& parent) -> std::unique_ptr<torvane_engine::Video>
            {
                torvane_engine_video::VideoSettings::declare (world.settings,
                                                              world.library.folder.getFolder());
                return std::make_unique<torvane_engine_video::Video> (
                    &parent,
                    std::make_unique<torvane_engine_video::SessionVideoServices> (
                        *torvane_engine::Session::getInstance()),
                    &world.settings);
            });
        session = &world.build();
        video = dynamic_cast<torvane_engine_video::Video*> (session->getVideo());
        return video != nullptr;
    }

    PictureOutputSkin skin;
    session_test::SessionWorld world{{"Selkirt"}};
    torvane_engine::Session* session = nullptr;
    torvane_engine_video::Video* video = nullptr;
};

TEST (VideoSessionPicture, APlayedPadHoldingAPictureShowsItInItsColumn)
{
    VideoSessionWorld built;
    ASSERT_TRUE (built.build());
    auto& world = built.world;
    auto& session = *built.session;
    auto* video = built.video;
    MasterCentre centre;
    centre.install (video->getCore()->getRenderTree());

    video->layoutInitializationComplete (nullptr);
    ASSERT_TRUE (waitUntil ([&] { return video->isEngineStarted(); }, 60s));
    EXPECT_EQ (centre.read().withAlpha ((juce::uint8)255), juce::Colours::black);

    // A red picture in the library, on the pad of column 2, row 0.
    const auto picture = world.library.folder.file ("red.png");
    {
        juce::Image red (juce::Image::RGB, 64, 64, true);
        red.clear (red.getBounds(), juce::Colour (255, 0, 0));
        juce::FileOutputStream out (picture);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (red, out));
    }
    auto& db = *samples::Collection::getInstance()->getDatabase();
    const auto track = library_testing::insertRow (db, "sampleTracks",
                                                   {{"name", "red"},
                                                    {"filePath", picture.getFullPathName()},
                                                    {"duration", 4.0},
                                                    {"bpm", 120.0},
                                                    {"beats", 8},
                                                    {"mediaTypeId", 4}});
    auto* pad = session.getPad (2, 0);
    ASSERT_NE (pad, nullptr);
    pad->setMediaId ("sampleTracks:" + juce::String (track));
    ASSERT_TRUE (waitUntil ([&] { return pad->getTrackRow() != nullptr && !pad->isMediaLoading(); }, 30s));

    // Loaded, not played: the column stays dark.
    EXPECT_FALSE (showsRed (centre.read()));

    auto* graph = session.getAudioProcessor();
    graph->prepareToPlay (44100.0, 256);
    graph->setLocalParameter (torvane_engine::SessionAudioProcessor::activeColumnsParam, false, 1.0f);
    // Without a loaded pack the grid has no rows: every row is made active, or the pad's processor would
    // never render a block (and a stop, which fades over a block, would never end).
    graph->setLocalParameter (torvane_engine::SessionAudioProcessor::activePadsPerColumnParam, false, 1.0f);
    juce::AudioBuffer<float> block (4, 256);
    juce::MidiBuffer midi;
    pad->applyPlayState (true);
    ASSERT_TRUE (waitUntil (
        [&]
        {
            graph->processBlock (block, midi);
            return pad->isPlaying();
        },
        30s));

    ASSERT_TRUE (waitUntil ([&] { return showsRed (centre.read()); }, 30s))
        << centre.read().toDisplayString (true).toStdString();
    EXPECT_EQ (centre.read().withAlpha ((juce::uint8)255), juce::Colour (255, 0, 0));

    // Stopped, the pad fades out within a block and the column goes dark again.
    pad->applyPlayState (false);
    ASSERT_TRUE (waitUntil (
        [&]
        {
            graph->processBlock (block, midi);
            return !pad->isPlaying();
        },
        30s));
    EXPECT_TRUE (
        waitUntil ([&] { return centre.read().withAlpha ((juce::uint8)255) == juce::Colours::black; }, 30s))
        << centre.read().toDisplayString (true).toStdString();

    world.session.reset();
}

/** ffprobe's "r_frame_rate,nb_read_frames" of the file's video stream. */
juce::String countedVideoFrames (const juce::File& file)
{
    return testing_support::ffprobeCsv (
        {"-count_frames", "-select_streams", "v:0", "-show_entries", "stream=nb_read_frames,r_frame_rate"},
        file);
}

// A take of the whole chain: the session's recorder records ten seconds of the engine's sound while the
// real render tree records its output; the joined movie, and it alone, is filed in the library under its
// own path, with 25 frames a second all the way.
TEST (VideoSessionPicture, ATenSecondTakeReachesTheLibraryAtTwentyFiveFramesASecond)
{
    VideoSessionWorld built;
    ASSERT_TRUE (built.build());
    auto& world = built.world;
    auto& session = *built.session;
    auto* video = built.video;
    video->layoutInitializationComplete (nullptr);
    ASSERT_TRUE (waitUntil ([&] { return video->isEngineStarted(); }, 60s));

    // The smallest picture (426 × 240) keeps the software renderer's load low.
    world.settings.setValue (torvane_engine_video::VideoSettings::kRecordVideoOutput,
                             settings::PropertyValue (1), false);
    const auto takes = world.library.folder.file ("Takes");
    ASSERT_TRUE (takes.createDirectory());
    auto* recorder = brio::Recorder::getInstance();
    ASSERT_NE (recorder, nullptr);
    recorder->setBaseOutputPath (takes.getFullPathName());
    recorder->setFormat (2); // Ogg, the sound a video take is joined with

    auto* graph = session.getAudioProcessor();
    graph->prepareToPlay (44100.0, 256);
    const auto asked = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (session.startRecording());
    ASSERT_TRUE (video->isRecordingVideo());

    // The engine's sound comes in real time, as from the sound card. The take's ten seconds run from the
    // video recorder's start (the video settings lock its choice then): a render core still compiling its
    // first shaders may start it a little after the sound.
    juce::AudioBuffer<float> block (4, 256);
    juce::MidiBuffer midi;
    const auto started = juce::Time::getMillisecondCounterHiRes();
    const auto now = [] { return juce::Time::getMillisecondCounterHiRes(); };
    juce::int64 blocksGiven = 0;
    double videoStarted = 0.0;
    ASSERT_TRUE (waitUntil (
        [&]
        {
            const auto due = static_cast<juce::int64> ((now() - started) / 1000.0 * 44100.0 / 256.0);
            for (; blocksGiven < due; ++blocksGiven)
                graph->processBlock (block, midi);
            if (videoStarted == 0.0 &&
                world.settings.isReadOnly (torvane_engine_video::VideoSettings::kRecordVideoOutput))
                videoStarted = now();
            return videoStarted > 0.0 && now() - videoStarted >= 10000.0;
        },
        40s));
    session.stopRecording();
    // The picture takes its frames up to the moment the bridge hears of the stop; on a busy machine that may
    // be well after the ten seconds.
    ASSERT_TRUE (waitUntil ([&] { return !video->isRecordingVideo(); }, 30s));
    const auto heardStop = now();

    auto& db = *samples::Collection::getInstance()->getDatabase();
    const auto filed = [&]
    {
        return library_testing::queryText (
            db, "SELECT id, filePath FROM sessionRecordings WHERE filePath LIKE '% Video.webm'");
    };
    ASSERT_TRUE (waitUntil ([&] { return filed().isNotEmpty(); }, 180s))
        << "no video take reached the library";
    const juce::File take (filed());
    EXPECT_EQ (take.getParentDirectory(), takes);
    // The sound alone, joined into the movie and deleted, is not filed.
    EXPECT_EQ (library_testing::queryInt (db, "SELECT count(*) FROM sessionRecordings"), 1);
    ASSERT_TRUE (take.existsAsFile());

    juce::StringArray counted;
    counted.addTokens (countedVideoFrames (take), ",", {});
    ASSERT_EQ (counted.size(), 2) << counted.joinIntoString (",");
    EXPECT_EQ (counted[0], "25/1");
    EXPECT_GE (counted[1].getIntValue(), 240);
    // No more frames than the take's time held, from its request to its stop, with a second to spare.
    EXPECT_LE (counted[1].getIntValue(), static_cast<int> ((heardStop - asked) / 40.0) + 25)
        << "the take ran " << (heardStop - asked) << " ms";

    world.session.reset();
}

} // namespace video_session_picture_test
