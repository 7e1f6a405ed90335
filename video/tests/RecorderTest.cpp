/*
 * Drives the recorder through whole takes and checks which frames reach its encoder, which
 * notifications go out and which files are left behind. Most tests build a ScriptedTake, where a
 * manual clock decides when frames are due and a scripted encoder and joiner note calls or fail on
 * demand, so results don't depend on real time. Frames go from a capture call through the frame
 * pool to the encoder; a stop then closes the encoder and starts the join, and each stage reaches
 * the listener as a line of text. Takes made with threaded 0 end inside stopRecording, while
 * threaded ones must be waited for. The last two tests use the real encoder, joiner and a render
 * texture.
 */
#include "video/recording/Recorder.h"

#include "foundation/tests/support/TestSupport.h"
#include "foundation/tests/support/ToolAnswers.h"
#include "video/tests/support/OffscreenTexture.h"
#include "video/tests/support/VideoClips.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace video_recorder_test
{
using testing_support::TempDirectory;
using video::Recorder;

/** The clock the recorder and its encoder read, moved by the test. */
struct ManualClock
{
    // Atomic because the test moves it while a recorder thread may read it. It starts well above
    // zero, so moments a little before the start of a take are still positive and differ from a
    // default juce::Time, which is zero.
    std::atomic<juce::int64> ms{1000000};
    Recorder::Clock clock()
    {
        // The returned function holds a pointer to this object, so the ManualClock must stay in
        // place and outlive the recorder and encoder that were given it.
        return [this] { return juce::Time (ms.load()); };
    }
    void advance (int by) { ms += by; }
};

/** An encoder that writes nothing: it records the frames it is given and may be held up in encodeFrame. */
class ScriptedEncoder : public video::RecorderEncoder
{
public:
    // Shared by the test and the encoder, and it outlives the encoder. The plain settings are
    // written before a take starts; the vectors and steps are guarded by the lock, since a
    // threaded take fills them from another thread.
    struct Script
    {
        bool opens = true;
        bool closes = true;
        int threaded = 1;
        std::atomic<bool> stalled{false};
        // Manual reset: once signalled it stays so, and every later wait passes straight through
        // until a reset.
        juce::WaitableEvent released{true};
        std::mutex lock;
        std::vector<int> indices;
        std::vector<std::int64_t> timestamps;
        std::vector<juce::uint8> firstBytes;
        juce::Point<int> openedSize;
        int closes_ = 0;
        std::atomic<bool> closeStalled{false}, closing{false};
        // Manual reset as well, so after one signal a later take's close isn't held up even though
        // closeStalled is still true.
        juce::WaitableEvent closeReleased{true};
        std::atomic<int> opens_{0};
        juce::StringArray steps; // under lock
    };

    // The threaded setting is copied here, once. Changing the script after the encoder is built
    // has no effect on it, unlike opens and closes, which are read at each call.
    explicit ScriptedEncoder (Script& s) : script (s) { threaded = s.threaded; }

    bool open (const juce::String&, int w, int h) override
    {
        start = now();
        script.openedSize = {w, h};
        // Counted outside the lock in an atomic, so a test can poll for a second open while a take
        // is running.
        ++script.opens_;
        const std::lock_guard<std::mutex> hold (script.lock);
        script.steps.add ("open");
        return script.opens;
    }

    bool close() override
    {
        // Sets closing before it waits, so that a test can tell that the close was reached, and
        // adds the step only after the wait. If the recorder opened the encoder again during the
        // wait, the steps would read open, open, closed and give it away.
        ++script.closes_;
        script.closing = true;
        if (script.closeStalled.load())
            script.closeReleased.wait (-1);
        const std::lock_guard<std::mutex> hold (script.lock);
        script.steps.add ("closed");
        return script.closes;
    }

    // Counts from the latest open on the manual clock, so it stands still until the test advances
    // the time.
    std::int64_t currentTimestamp() const override { return (now() - start).inMilliseconds(); }
    double duration() const override { return 1234.0; }

    bool encodeFrame (const Ogre::PixelBox& frame, std::int64_t timestamp, int index) override
    {
        // The wait comes before the lock is taken. A held-up frame therefore doesn't block a test
        // that reads the script meanwhile.
        if (script.stalled.load())
            script.released.wait (-1);

        const std::lock_guard<std::mutex> hold (script.lock);
        script.indices.push_back (index);
        script.timestamps.push_back (timestamp);
        // One byte is enough to identify a frame, because the capture helper fills the whole
        // picture with a single value.
        script.firstBytes.push_back (*static_cast<const juce::uint8*> (frame.data));
        return true;
    }

private:
    Script& script;
    juce::Time start;
};

/** A joiner that reports half-way progress and succeeds or fails as told. */
class ScriptedMuxer : public video::RecordMuxer
{
public:
    ScriptedMuxer (Host& h, bool result) : host (h), joins (result) {}
    // Touches neither file, so the sound file passed to a scripted take need not exist. The single
    // progress call becomes the line "progress 0.5", and the outcome is left in succeeded.
    void mux (const juce::File&, const juce::File&) override
    {
        host.videoRecorderMuxProgress (0.5);
        succeeded = joins;
    }

private:
    Host& host;
    bool joins;
};

/** Every notification as a line, from whichever thread. */
struct HeardNotifications : video::RecorderListener
{
    void add (const juce::String& line)
    {
        const std::lock_guard<std::mutex> hold (lock);
        lines.add (line);
    }

    // Returns a copy made under the lock, so the caller can compare it or index into it while
    // notifications still arrive.
    juce::StringArray get()
    {
        const std::lock_guard<std::mutex> hold (lock);
        return lines;
    }

    // Matches only at the start of a line: "started" finds "started take.webm|" but not "not
    // started ...", which lets a test tell a begun take from a refused one.
    bool has (const juce::String& prefix)
    {
        const std::lock_guard<std::mutex> hold (lock);
        for (auto& line : lines)
            if (line.startsWith (prefix))
                return true;
        return false;
    }

    void videoRecorderStarted (Recorder*, const video::VideoRecordDetails& d) override
    {
        // The bar separates the two names. In these tests nothing follows it, since the details
        // carry an empty audio file even when a sound path was passed to the start.
        add ("started " + d.videoFile.getFileName() + "|" + d.audioFile.getFullPathName());
    }
    void videoRecorderNotStarted (Recorder*, const juce::String& file) override
    {
        add ("not started " + file);
    }
    void videoRecorderStopped (Recorder*) override { add ("stopped"); }
    void videoRecorderMissedFrame (Recorder*, int missed) override
    {
        add ("missed " + juce::String (missed));
    }
    void videoRecorderMuxStarted (Recorder*) override { add ("mux started"); }
    void videoRecorderMuxProgress (Recorder*, double p) override { add ("progress " + juce::String (p, 1)); }
    void videoRecorderMuxStopped (Recorder*) override { add ("mux stopped"); }
    void videoRecorderSuccess (Recorder*, const juce::String& files, double ms) override
    {
        add ("success " + files + " " + juce::String (ms, 0));
    }
    void videoRecorderNotJoined (Recorder*, const juce::String& files, double ms) override
    {
        add ("not joined " + files + " " + juce::String (ms, 0));
    }

    std::mutex lock;
    juce::StringArray lines;
};

/** The user's cache folder, private to the test. */
struct RecorderCacheHome
{
    // Remembers the old value and then points the variable at a fresh folder, so each take begins
    // without a cache file. Two of these at once must be destroyed in reverse order of creation,
    // as locals are, or the wrong value would be put back.
    RecorderCacheHome() : previous (juce::SystemStats::getEnvironmentVariable ("XDG_CACHE_HOME", {}))
    {
        ::setenv ("XDG_CACHE_HOME", folder.getFolder().getFullPathName().toRawUTF8(), 1);
    }
    ~RecorderCacheHome() { ::setenv ("XDG_CACHE_HOME", previous.toRawUTF8(), 1); }

    juce::String previous;
    TempDirectory folder;
};

/** A recorder on a scripted encoder and joiner with a manual clock, its listener added. */
struct ScriptedTake
{
    explicit ScriptedTake (int index = 1, int threaded = 1, bool joins = true)
    {
        // Must precede the building of the encoder, which copies the value in its constructor.
        script.threaded = threaded;
        Recorder::Parts parts;
        parts.encoder = std::make_unique<ScriptedEncoder> (script);
        parts.clock = clock.clock();
        // joins is captured by value because the recorder calls this factory when a take is
        // joined, long after the constructor's parameter is gone.
        parts.makeMuxer = [joins] (video::RecordMuxer::Host& host)
        { return std::make_unique<ScriptedMuxer> (host, joins); };
        recorder = std::make_unique<Recorder> (index, std::move (parts));
        recorder->addListener (&heard);
    }

    bool start (int width = 640, int height = 360, const juce::String& files = "a.wav",
                juce::Time askedAt = {})
    {
        // A default askedAt means that no moment was given, and the take counts from now. Taken
        // literally, zero would lie 1000000 ms before the clock's first value and ask for 1000000
        // / 40 + 1 = 25001 frames.
        return recorder->startRecording (home.folder.file ("take.webm").getFullPathName(),
                                         home.folder.file ("take.ogg").getFullPathName(), files, width,
                                         height, askedAt);
    }

    /** Captures a frame whose bytes are all the value, then moves the clock a frame on. */
    bool capture (juce::uint8 value)
    {
        // The factor 4 is the bytes per pixel. The clock moves on even when the capture is refused
        // or missed, so each call stands for one 40 ms period, and a test that counts time has to
        // include its failed captures.
        const auto captured = recorder->captureFrameFrom (
            [value] (const Ogre::PixelBox& box)
            { std::memset (box.data, value, box.getWidth() * box.getHeight() * 4); });
        clock.advance (Recorder::kFrameIntervalMs);
        return captured;
    }

    bool waitForTheEnd()
    {
        // Runs no message loop, so a threaded take has to reach its end without any message being
        // dispatched.
        return testing_support::waitUntilWithoutMessageLoop ([this] { return !recorder->isRecording(); });
    }

    /** What a refused start() tells. */
    juce::StringArray refusal()
    {
        return {"not started " + home.folder.file ("take.webm").getFullPathName()};
    }

    // The order of the members matters. The cache folder is in place before the recorder exists,
    // and the recorder, declared last, is destroyed first, while the script, clock and listener it
    // refers to are still alive.
    RecorderCacheHome home;
    ScriptedEncoder::Script script;
    ManualClock clock;
    HeardNotifications heard;
    std::unique_ptr<Recorder> recorder;
};

/** A recorder on the system's encoder and joiner, drawing from a render texture of its own, with a manual
    clock and its listener added. */
struct RealTake
{
    // Reading clock here is in order because it is declared, and so constructed, before the
    // recorder.
    RealTake (int width, int height) : target (width, height), recorder (1, withClock (clock))
    {
        recorder.addListener (&heard);
    }

    static Recorder::Parts withClock (ManualClock& manual)
    {
        // Only the clock is replaced. Encoder and joiner are left empty, which makes the recorder
        // use its own.
        Recorder::Parts parts;
        parts.clock = manual.clock();
        return parts;
    }

    // Tests unpack these members with a structured binding, which goes by position. Reordering
    // them would rename the variables there, and would also change which member outlives the
    // recorder.
    RecorderCacheHome home;
    video_testing::OffscreenTexture target;
    ManualClock clock;
    HeardNotifications heard;
    Recorder recorder;
};

/** The colour drawn for frame i of the take: changes every frame, red first. */
juce::Colour takeColour (int i)
{
    // Frame 0 is (255, 0, 128) and frame 249 is (6, 249, 128). Beyond 255 the bytes would wrap
    // round and colours would repeat.
    return juce::Colour ((juce::uint8) (255 - i), (juce::uint8)i, (juce::uint8)128);
}

/** What ffprobe says of a file's streams: "codec_name,codec_type,nb_read_frames" lines. */
juce::StringArray probeStreams (const juce::File& file)
{
    // ffprobe prints the fields in its own order, not in the order asked for, which is why the
    // codec name comes first. Counting frames makes it decode the stream, so the number is what
    // can really be read.
    return juce::StringArray::fromLines (testing_support::ffprobeCsv (
        {"-count_frames", "-show_entries", "stream=codec_type,codec_name,nb_read_frames"}, file));
}

/** The pixel at the centre of frame n of the video, decoded. */
juce::Colour decodedCentre (const juce::File& video, int n, int width, int height)
{
    const auto raw = video.getSiblingFile ("frame.rgb");
    // The comma inside eq() is escaped for ffmpeg's filter parser, which would otherwise take it
    // as the start of the next filter.
    if (!video_testing::runFfmpeg ({"-i", video.getFullPathName(), "-vf",
                                    "select=eq(n\\," + juce::String (n) + ")", "-frames:v", "1", "-f",
                                    "rawvideo", "-pix_fmt", "rgb24", raw.getFullPathName()}))
        return {};
    juce::MemoryBlock bytes;
    raw.loadFileAsData (bytes);
    // Three bytes a pixel, rows packed without padding. For 640 x 360 the centre starts at (180 *
    // 640 + 320) * 3 = 346560 of 691200 bytes.
    const auto offset = ((size_t)(height / 2) * (size_t)width + (size_t)(width / 2)) * 3;
    // A frame number past the end gives no picture and too few bytes. The default colour returned
    // then is black, which is far from the bright red or green the caller compares it with.
    if (bytes.getSize() < offset + 3)
        return {};
    const auto* p = static_cast<const juce::uint8*> (bytes.getData()) + offset;
    return juce::Colour (p[0], p[1], p[2]);
}

// Lossy coding and the conversion to YUV shift the values a little, hence the margin of 24 per
// channel. Red and green move by one per frame, so this tells the ends of a take apart (249 steps)
// but not close neighbours.
bool isClose (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) <= 24 && std::abs (a.getGreen() - b.getGreen()) <= 24 &&
           std::abs (a.getBlue() - b.getBlue()) <= 24;
}

// Uses lstat, which describes a link itself instead of what it points to, so a link to a folder
// doesn't pass. The mode must be exactly 0700: access for the owner and nobody else.
bool isPrivateFolder (const juce::File& folder)
{
    struct stat info
    {
    };
    return ::lstat (folder.getFullPathName().toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode) &&
           (info.st_mode & 0777) == 0700;
}
} // namespace video_recorder_test

using namespace video_recorder_test;

// Also fixes the platform's file extensions and that AVFoundation isn't used.
TEST (VideoRecorder, SizesAreFittedIntoTheResolutionBoxAndBadIndicesRefused)
{
    struct Case
    {
        int index, width, height, fittedWidth, fittedHeight;
    };
    // The aspect ratio is kept and the tighter side decides: 1280 x 800 in a 1280 x 720 box is
    // scaled by 720 / 800 = 0.9 to 1152 x 720. 1920 x 1080 shrinks by two thirds, 640 x 480 by
    // half, and 640 x 360 at index 4 stays as it is.
    const Case cases[] = {{3, 1280, 800, 1152, 720},
                          {4, 640, 360, 640, 360},
                          {3, 1920, 1080, 1280, 720},
                          {0, 640, 480, 320, 240}};

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height) + " at " +
                      juce::String (c.index));
        ScriptedTake take (c.index);
        ASSERT_TRUE (take.start (c.width, c.height));
        EXPECT_EQ (take.recorder->getWidth(), c.fittedWidth);
        EXPECT_EQ (take.recorder->getHeight(), c.fittedHeight);
        EXPECT_EQ (take.script.openedSize, juce::Point<int> (c.fittedWidth, c.fittedHeight));
        take.recorder->stopRecording();
    }

    for (auto index : {-1, 7})
    {
        ScriptedTake take (index);
        EXPECT_FALSE (take.start());
        EXPECT_FALSE (take.recorder->isRecording());
        EXPECT_EQ (take.heard.get(), take.refusal());
    }

    EXPECT_EQ (Recorder::getVideoExtension(), "webm");
    EXPECT_EQ (Recorder::getAudioExtension(), "OGG");
    EXPECT_FALSE (Recorder::usesAVFoundation());
}

// With threaded 0 the whole ending happens inside stopRecording, so the exact list of lines can be
// compared right after it, and "stopped" appears once. A threaded take says it twice.
TEST (VideoRecorder, AStopOnAnIdleRecorderOrASecondStopSendsNothing)
{
    ScriptedTake take (1, 0);
    take.recorder->stopRecording();
    EXPECT_TRUE (take.heard.get().isEmpty());

    ASSERT_TRUE (take.start());
    ASSERT_TRUE (take.capture (7));
    take.recorder->stopRecording();
    const auto heard = take.heard.get();
    EXPECT_EQ (heard,
               juce::StringArray (
                   "started take.webm|", "stopped", "mux started", "progress 0.5", "mux stopped",
                   "success a.wav;" + take.home.folder.file ("take.webm").getFullPathName() + " 1234"));
    take.recorder->stopRecording();
    EXPECT_EQ (take.heard.get(), heard);

    // Finished: not recording, frames change nothing, nobody listens any more.
    EXPECT_FALSE (take.recorder->isRecording());
    EXPECT_FALSE (take.capture (8));
    EXPECT_EQ (take.script.indices, std::vector<int> ({1}));
    // The finish removes the listeners. Someone who uses the recorder for another take has to add
    // theirs again to hear about it.
    EXPECT_EQ (take.recorder->getNumListeners(), 0);
}

TEST (VideoRecorder, TheSuccessListNamesTheTakesFiles)
{
    struct Case
    {
        const char* files;
        bool keepAudio;
        const char* expected;
    };
    // A and V stand for the take's sound and video paths. The files given come first, then the
    // sound if it is kept, then the video, joined by semicolons. An empty list still leaves its
    // separator, so the result begins with one.
    const Case cases[] = {{"a.wav;b.wav", false, "a.wav;b.wav;V"},
                          {"a.wav", true, "a.wav;A;V"},
                          {"", false, ";V"},
                          {"", true, ";A;V"}};

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        ScriptedTake take (1, 0);
        take.recorder->setKeepAudio (c.keepAudio);
        ASSERT_TRUE (take.start (640, 360, c.files));
        take.recorder->stopRecording();
        const auto expected = juce::String (c.expected)
                                  .replace ("A", take.home.folder.file ("take.ogg").getFullPathName())
                                  .replace ("V", take.home.folder.file ("take.webm").getFullPathName());
        EXPECT_EQ (take.heard.get()[take.heard.get().size() - 1], "success " + expected + " 1234");
    }
}

// Seven lines in the closing case: started, stopped twice, mux started, progress, mux stopped and
// success. After a failed close no mux line appears at all, since the joiner is never run.
TEST (VideoRecorder, ATakeWithoutFramesClosesAndJoinsOnlyAfterASuccessfulClose)
{
    for (auto closes : {true, false})
    {
        SCOPED_TRACE (closes ? "closing" : "failing to close");
        ScriptedTake take (1, 1);
        take.script.closes = closes;
        ASSERT_TRUE (take.start());
        take.recorder->stopRecording();
        ASSERT_TRUE (take.waitForTheEnd());
        EXPECT_EQ (take.script.closes_, 1);
        EXPECT_TRUE (take.script.indices.empty());

        // A video that could not be closed is not joined, and its files are named as those of a failed join.
        if (closes)
            EXPECT_EQ (take.heard.get().size(), 7) << take.heard.get().joinIntoString (", ");
        else
            EXPECT_EQ (take.heard.get(),
                       juce::StringArray (
                           "started take.webm|", "stopped", "stopped",
                           "not joined a.wav;" + take.home.folder.file ("take.ogg").getFullPathName() + ";" +
                               take.home.folder.file ("take.webm").getFullPathName() + " 1234"));
    }

    // A join that fails still says it started and stopped and reports no success, but names every file the
    // take left (the audio takes, the sound and the silent picture, all kept) with its length.
    for (auto keepAudio : {false, true})
    {
        SCOPED_TRACE (keepAudio ? "keeping the audio" : "not keeping the audio");
        ScriptedTake failing (1, 0, false);
        failing.recorder->setKeepAudio (keepAudio);
        ASSERT_TRUE (failing.start());
        failing.recorder->stopRecording();
        EXPECT_EQ (
            failing.heard.get(),
            juce::StringArray ("started take.webm|", "stopped", "mux started", "progress 0.5", "mux stopped",
                               "not joined a.wav;" + failing.home.folder.file ("take.ogg").getFullPathName() +
                                   ";" + failing.home.folder.file ("take.webm").getFullPathName() + " 1234"));
    }
}

TEST (VideoRecorder, FramesAreDueEveryFortyWholeMillisecondsWhileRecording)
{
    ScriptedTake take (1, 0);
    EXPECT_FALSE (take.recorder->isFrameDue()) << "idle";
    ASSERT_TRUE (take.start());
    EXPECT_TRUE (take.recorder->isFrameDue());
    // Called directly instead of through the capture helper, so that the clock stays where it is.
    // The second call then falls into a period that already has its frame and is refused.
    ASSERT_TRUE (take.recorder->captureFrameFrom ([] (const Ogre::PixelBox&) {}));
    EXPECT_FALSE (take.recorder->isFrameDue());
    EXPECT_FALSE (take.recorder->captureFrameFrom ([] (const Ogre::PixelBox&) {}));

    take.clock.advance (39);
    EXPECT_FALSE (take.recorder->isFrameDue());
    take.clock.advance (1);
    EXPECT_TRUE (take.recorder->isFrameDue());

    // A read-back that throws drops the frame and gives its block back; the take goes on.
    const auto freeBlocks = take.recorder->getFramePool()->freeCount();
    // Happens at 40 ms, in the second period. The period is used up although nothing is encoded,
    // so the next frame, at 80 ms, has index 3 and index 2 is left out for good.
    EXPECT_FALSE (take.recorder->captureFrameFrom ([] (const Ogre::PixelBox&)
                                                   { throw std::runtime_error ("lost device"); }));
    EXPECT_EQ (take.recorder->getFramePool()->freeCount(), freeBlocks);
    take.clock.advance (40);
    EXPECT_TRUE (take.capture (3));
    EXPECT_EQ (take.script.indices, std::vector<int> ({1, 3}));

    take.recorder->stopRecording();
    take.clock.advance (400);
    EXPECT_FALSE (take.recorder->isFrameDue()) << "a stopped recorder refuses frames";
}

TEST (VideoRecorder, ARenderLoopOfSixtyPassesASecondKeepsTwentyFiveFramesASecondOnTheGrid)
{
    // The grid has to come out the same whether frames are encoded within the capture call or on
    // the recorder's own thread.
    for (const int threaded : {0, 1})
    {
        SCOPED_TRACE (threaded != 0 ? "threaded" : "on the render thread");
        ScriptedTake take (1, threaded);
        ASSERT_TRUE (take.start());
        const auto startMs = take.clock.ms.load();
        // Ten seconds of passes 16.67 ms apart on a millisecond clock, with one pass held up 130 ms.
        for (int pass = 0; pass < 600; ++pass)
        {
            // The delay stays in all later passes, so the grid must be kept against the clock and
            // not by counting passes. Pass 299 falls at 4983 ms and pass 300 at 5130 ms, so one
            // capture has to fill the periods from 5000, 5040, 5080 and 5120 ms.
            const auto late = pass >= 300 ? 130.0 : 0.0;
            take.clock.ms = startMs + (juce::int64)std::floor (pass * (1000.0 / 60.0) + late);
            // The encoder thread keeps up with a live take; here the passes come faster than it.
            ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop (
                [&] { return take.recorder->getFramePool()->freeCount() > 0; }));
            if (take.recorder->isFrameDue())
                take.recorder->captureFrameFrom ([] (const Ogre::PixelBox&) {});
        }
        take.recorder->stopRecording();
        ASSERT_TRUE (take.waitForTheEnd());

        const std::lock_guard<std::mutex> hold (take.script.lock);
        // The last pass is at 10113 ms, which lies in the period that starts at 10080 ms. That
        // makes 253 frames, within the bounds.
        EXPECT_GE (take.script.indices.size(), 245u);
        EXPECT_LE (take.script.indices.size(), 254u);
        // One frame for every period, each stamped with its period's start.
        for (size_t i = 0; i < take.script.indices.size(); ++i)
        {
            // Indices without gaps and exact multiples of 40 ms show that no period was skipped,
            // given twice or stamped with the moment its pass happened to come.
            ASSERT_EQ (take.script.indices[i], (int)i + 1);
            ASSERT_EQ (take.script.timestamps[i], (std::int64_t)i * Recorder::kFrameIntervalMs);
        }
    }
}

TEST (VideoRecorder, ATakeStartedAfterItWasAskedForKeepsTimeFromTheAsk)
{
    // The render thread starts the take a while after the sound's take began (messages wait for a slow
    // pass, the encoder opens): the picture's first frames fill the periods since the ask, so that it
    // lasts as long as the sound and keeps time with it. A moment still to come is now.
    struct Case
    {
        const char* name;
        int askedMsAgo;
        int frames; // one for each period since the ask, stamped with its start
    };
    // The count is the whole periods since the ask plus the one now running: 130 / 40 gives 3, so
    // 4 frames stamped 0, 40, 80 and 120, and 1600 / 40 gives 40, so 41. A negative value puts the
    // ask in the future, and the take starts from now with one frame.
    const Case cases[] = {
        {"asked 130 ms ago", 130, 4},
        {"asked now", 0, 1},
        {"asked for later", -500, 1},
        // The first pass over a new render texture may come more than a second after the ask.
        {"asked 1.6 s ago", 1600, 41},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ScriptedTake take (1, 0);
        const auto askedAt = juce::Time (take.clock.ms.load() - c.askedMsAgo);
        ASSERT_TRUE (take.start (640, 360, "a.wav", askedAt));
        // One capture call fills all the periods due, each with this same picture, so the number
        // of calls and the number of encoded frames differ.
        ASSERT_TRUE (take.capture (1));
        std::vector<int> indices;
        std::vector<std::int64_t> timestamps;
        for (int i = 0; i < c.frames; ++i)
        {
            indices.push_back (i + 1);
            timestamps.push_back ((std::int64_t)i * Recorder::kFrameIntervalMs);
        }
        EXPECT_EQ (take.script.indices, indices);
        EXPECT_EQ (take.script.timestamps, timestamps);
    }
}

TEST (VideoRecorder, TheStopGivesAFrameToEveryPeriodBegunBeforeTheSoundEnded)
{
    // The render thread hears of the end a pass or more after the sound's take ended: the periods begun
    // before that moment still get their frames, none after it.
    ScriptedTake take (1, 0);
    const auto start = take.clock.ms.load();
    ASSERT_TRUE (take.start());
    ASSERT_TRUE (take.capture (1));
    // The clock is now at 240 ms, because the capture itself moved it by 40. Periods up to 240 ms
    // have begun, so it's the moment passed in, not the present time, that limits the frames.
    take.clock.advance (200);
    const auto readBack = [] (const Ogre::PixelBox&) {};
    EXPECT_FALSE (take.recorder->captureFramesBefore (readBack, juce::Time (start + 40)))
        << "the period from 40 ms began at the end";
    // Only periods that start strictly before the moment count. With 130 ms those from 40, 80 and
    // 120 ms are filled, and a second call with the same moment finds nothing left to do.
    EXPECT_TRUE (take.recorder->captureFramesBefore (readBack, juce::Time (start + 130)));
    EXPECT_FALSE (take.recorder->captureFramesBefore (readBack, juce::Time (start + 130))) << "given already";
    take.recorder->stopRecording();
    EXPECT_FALSE (take.recorder->captureFramesBefore (readBack, juce::Time (start + 400))) << "stopped";
    EXPECT_EQ (take.script.indices, std::vector<int> ({1, 2, 3, 4}));
    EXPECT_EQ (take.script.timestamps, std::vector<std::int64_t> ({0, 40, 80, 120}));
}

TEST (VideoRecorder, ATakeWhoseCacheAWorkerMakesBeginsWhenItComesAndKeepsTimeFromItsStart)
{
    // The cache file is missing (a fresh cache folder), so it is ordered from the worker, whose work the
    // test runs when it chooses. Meanwhile the take records no frame and has not begun; once its cache is
    // taken, its first capture fills every period since the start, as a late first pass does.
    struct Case
    {
        const char* name;
        bool stopWhileWaiting, folderGone, deleteWhileWaiting;
        std::vector<int> indices;
        bool begins;
    };
    const Case cases[] = {
        {"the cache comes", false, false, false, {1, 2, 3, 4}, true},
        {"stopped while it waits: the periods before the end, then the finish",
         true,
         false,
         false,
         {1, 2, 3, 4},
         true},
        {"the cache cannot be made", false, true, false, {}, false},
        {"deleted while it waits", false, false, true, {}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ScriptedTake take (1, 0);
        std::vector<std::function<void()>> works;
        // The worker only stores the job. Calling works.front() later plays the part of the worker
        // thread at a chosen moment.
        take.recorder->setCacheWorker ([&] (std::function<void()> work)
                                       { works.push_back (std::move (work)); });
        const auto start = take.clock.ms.load();
        ASSERT_TRUE (take.start());
        ASSERT_EQ (works.size(), 1u);
        EXPECT_TRUE (take.recorder->isRecording());
        EXPECT_TRUE (take.recorder->isCacheOrdered());
        EXPECT_FALSE (take.recorder->takeMadeCache()) << "not made yet";
        // Refused, but the helper still moves the clock by 40 ms. With the 90 ms below the take
        // has waited 130 ms, which covers the periods from 0, 40, 80 and 120 ms and gives the four
        // indices expected.
        EXPECT_FALSE (take.capture (9)) << "no frame before the cache";
        take.clock.advance (90);
        if (c.stopWhileWaiting)
        {
            // Returns false as no frame can be stored yet, but the end is kept: once the cache is
            // there, the periods before 130 ms get their frames without any further capture call.
            EXPECT_FALSE (
                take.recorder->captureFramesBefore ([] (const Ogre::PixelBox&) {}, juce::Time (start + 130)));
            take.recorder->stopRecording();
            EXPECT_TRUE (take.recorder->isRecording()) << "until it has begun and finished";
        }
        if (c.folderGone)
        {
            ASSERT_TRUE (Recorder::getCacheFile().getParentDirectory().deleteRecursively());
        }
        if (c.deleteWhileWaiting)
        {
            // Deleting the recorder refuses the waiting take. The job is run after that, so it
            // must not depend on the recorder still being there. The loop then goes on to the next
            // case, as the recorder pointer is null.
            take.recorder.reset();
            works.front()(); // the cache made for nobody goes with the work
            EXPECT_EQ (take.heard.get(), take.refusal());
            continue;
        }
        EXPECT_TRUE (take.heard.get().isEmpty()) << "nothing told before the take begins";
        works.front()();
        // True means that the ordered work was done and its result collected, not that the cache
        // is usable. In the case with the deleted folder it is true as well, and the take is
        // refused.
        EXPECT_TRUE (take.recorder->takeMadeCache());
        EXPECT_FALSE (take.recorder->isCacheOrdered());
        if (!c.stopWhileWaiting && c.begins)
        {
            EXPECT_TRUE (take.capture (1));
        }
        EXPECT_EQ (take.script.indices, c.indices);
        EXPECT_EQ (take.heard.has ("started"), c.begins);
        if (!c.begins)
        {
            EXPECT_EQ (take.heard.get(), take.refusal());
        }
        if (c.stopWhileWaiting)
        {
            EXPECT_FALSE (take.recorder->isRecording()) << "finished at once";
            EXPECT_TRUE (take.heard.has ("success"));
        }
    }
}

// A 640 x 360 frame of 4 bytes a pixel needs 921600 bytes, and the cache file's 104937600 bytes
// hold 113 whole blocks of that size. The frame the encoder is stuck on keeps its block too, so
// exactly 113 captures succeed.
TEST (VideoRecorder, AStalledEncoderMakesTheHundredAndFourteenthFrameTheFirstMissed)
{
    ScriptedTake take (1, 1);
    // Both lines come before the start, so that the very first frame is already held up.
    take.script.stalled = true;
    take.script.released.reset();
    ASSERT_TRUE (take.start (640, 360));
    ASSERT_EQ (take.recorder->getFramePool()->capacity(), 113);

    for (int i = 0; i < 113; ++i)
        ASSERT_TRUE (take.capture ((juce::uint8)i)) << i;

    EXPECT_FALSE (take.capture (0));
    EXPECT_FALSE (take.capture (0));
    EXPECT_EQ (take.recorder->getMissedFrames(), 2);
    // Each missed frame is told at once with the running total, not with the number missed since
    // the last notice.
    EXPECT_TRUE (take.heard.has ("missed 1"));
    EXPECT_TRUE (take.heard.has ("missed 2"));

    // The flag is cleared before the signal, so once the waiting frame is let go, the frames
    // behind it needn't wait at all.
    take.script.stalled = false;
    take.script.released.signal();
    take.recorder->stopRecording();
    ASSERT_TRUE (take.waitForTheEnd());

    // Encoded in capture order, every frame with its own pixels.
    ASSERT_EQ (take.script.indices.size(), 113u);
    for (size_t i = 0; i < 113; ++i)
    {
        EXPECT_EQ (take.script.indices[i], (int)i + 1);
        EXPECT_EQ (take.script.firstBytes[i], (juce::uint8)i);
    }
}

// The start of the second take blocks until the first is closed, so this thread can't release the
// close itself and a helper thread has to. The 500 ms give a wrongly early open time to show up;
// when none comes, the wait runs out and the close is let go.
TEST (VideoRecorder, ANewTakeWaitsUntilThePreviousOneIsFinished)
{
    ScriptedTake take (1, 1);
    take.script.closeStalled = true;
    ASSERT_TRUE (take.start());
    ASSERT_TRUE (take.capture (1));
    take.recorder->stopRecording();

    // Holds the first take's close until a second open was seen, or a while has passed without one.
    std::thread releaser (
        [&take]
        {
            testing_support::waitUntilWithoutMessageLoop ([&take] { return take.script.closing.load(); });
            testing_support::waitUntilWithoutMessageLoop ([&take] { return take.script.opens_.load() > 1; },
                                                          std::chrono::milliseconds (500));
            take.script.closeReleased.signal();
        });
    const auto started = take.start();
    releaser.join();

    EXPECT_TRUE (started);
    // Declared after the take and so released before the recorder is destroyed, which leaves the
    // lock free for a close made at that point.
    const std::lock_guard<std::mutex> hold (take.script.lock);
    EXPECT_EQ (take.script.steps, juce::StringArray ("open", "closed", "open"))
        << "the encoder is opened again only once its first take is closed";
}

// No waiting for free blocks here: the captures run as fast as they can against the draining
// thread. Every call is one period, so it ends either as an encoded frame or as a missed one, and
// the two add up to 600. Missed frames may leave gaps, so only the order of the indices is
// checked.
TEST (VideoRecorder, TheRenderThreadAppendsWhileTheRecorderThreadDrains)
{
    ScriptedTake take (1, 1);
    ASSERT_TRUE (take.start (426, 240));
    int captured = 0;

    for (int i = 0; i < 600; ++i)
        captured += take.capture ((juce::uint8)i) ? 1 : 0;

    take.recorder->stopRecording();
    ASSERT_TRUE (take.waitForTheEnd());
    ASSERT_EQ ((int)take.script.indices.size(), captured);
    EXPECT_EQ (captured + take.recorder->getMissedFrames(), 600);
    EXPECT_TRUE (std::is_sorted (take.script.indices.begin(), take.script.indices.end()));
}

TEST (VideoRecorder, AnEncoderThatDoesNotOpenOrACacheThatCannotBeMappedRefusesTheStartAndSaysSo)
{
    {
        ScriptedTake take;
        take.script.opens = false;
        EXPECT_FALSE (take.start());
        EXPECT_FALSE (take.recorder->isRecording());
        EXPECT_EQ (take.heard.get(), take.refusal());
    }
    {
        // A folder in the cache file's place: nothing can be mapped there.
        ScriptedTake take;
        // Creates the parent folders too, so the cache path itself becomes a directory.
        ASSERT_TRUE (Recorder::getCacheFile().createDirectory());
        EXPECT_FALSE (take.start());
        EXPECT_FALSE (take.recorder->isFrameDue());
        EXPECT_EQ (take.heard.get(), take.refusal());
    }
    {
        // The system's encoder, asked for a file in a folder that is not there.
        RealTake take (320, 180);
        // The folder "gone" is never created, so the encoder can't create its file.
        const auto impossible = take.home.folder.file ("gone").getChildFile ("take.webm").getFullPathName();
        EXPECT_FALSE (take.recorder.startRecording (impossible, {}, {}, 320, 180));
        EXPECT_FALSE (take.recorder.isRecording());
        EXPECT_EQ (take.heard.get(), juce::StringArray ("not started " + impossible));
    }
}

TEST (VideoRecorder, TheCacheFileIsWrittenOnceInThePrivateCacheFolder)
{
    RecorderCacheHome home;
    const auto file = Recorder::getCacheFile();
    EXPECT_EQ (file.getFileName(), "halvorn_recordercache_x64.mem");
    EXPECT_TRUE (file.isAChildOf (home.folder.getFolder()));

    Recorder::createCacheFile();
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (file.getSize(), 104937600);
    EXPECT_TRUE (isPrivateFolder (file.getParentDirectory()));

    // Only when it is missing.
    ASSERT_TRUE (file.replaceWithText ("kept"));
    Recorder::createCacheFile();
    EXPECT_EQ (file.loadFileAsString(), "kept");
}

TEST (VideoRecorder, PreparingResetsTheSameSizeAndRemakesAnother)
{
    ScriptedTake take;
    auto& recorder = *take.recorder;
    recorder.prepareFrameBuffer (640, 360);
    const auto* pool = recorder.getFramePool();
    ASSERT_NE (pool, nullptr);
    EXPECT_EQ (pool->capacity(), 113);
    EXPECT_EQ (pool->getFile(), Recorder::getCacheFile());
    // The recorder hands out its pool as const. The test casts that away to take a block, so that
    // the reset has something to give back.
    const_cast<video::FrameBlockPool*> (pool)->acquire (921600);
    EXPECT_EQ (pool->freeCount(), 112);

    recorder.prepareFrameBuffer (640, 360);
    EXPECT_EQ (recorder.getFramePool(), pool) << "the same pool, emptied";
    EXPECT_EQ (pool->freeCount(), 113);

    recorder.prepareFrameBuffer (1280, 720);
    // The pool is fetched again because another size replaces it and the old pointer must no
    // longer be used. A block is now 1280 * 720 * 4 = 3686400 bytes, of which 28 fit into the same
    // cache file.
    EXPECT_EQ (recorder.getFramePool()->blockSize(), 3686400u);
    EXPECT_EQ (recorder.getFramePool()->capacity(), 28);
}

TEST (VideoRecorder, ARecorderWhoseCacheIsHeldTakesAPrivateFileBesideIt)
{
    // Both takes are built before either prepares its buffer. Each one points the cache variable
    // at its own folder, so the second one's folder applies to both and they really compete for
    // the same file.
    ScriptedTake draining, next;
    draining.recorder->prepareFrameBuffer (640, 360);
    next.recorder->prepareFrameBuffer (640, 360);
    const auto cache = Recorder::getCacheFile();
    const auto* held = draining.recorder->getFramePool();
    const auto* own = next.recorder->getFramePool();
    ASSERT_TRUE (held->isValid());
    ASSERT_TRUE (own->isValid());
    EXPECT_EQ (held->getFile(), cache);
    EXPECT_NE (own->getFile(), cache);
    EXPECT_EQ (own->getFile().getParentDirectory(), cache.getParentDirectory());

    // The new take's frames land elsewhere than the draining take's.
    auto* waiting = static_cast<juce::uint8*> (const_cast<video::FrameBlockPool*> (held)->acquire (921600));
    auto* fresh = static_cast<juce::uint8*> (const_cast<video::FrameBlockPool*> (own)->acquire (921600));
    // If both pools were mapped on the same file, the second fill would overwrite the first and
    // the byte read back would be 0x22.
    std::memset (waiting, 0x11, 921600);
    std::memset (fresh, 0x22, 921600);
    EXPECT_EQ (waiting[1000], 0x11);

    // Copied before the recorder goes, since the pool that own points to is destroyed with it.
    const auto ownFile = own->getFile();
    next.recorder.reset();
    EXPECT_FALSE (ownFile.exists()) << "deleted when done";
}

TEST (VideoRecorder, NothingPlantedUnderTheCacheNameIsWrittenThrough)
{
    ScriptedTake take;
    const auto cache = Recorder::getCacheFile();
    ASSERT_TRUE (cache.getParentDirectory().createDirectory());
    const auto victim = take.home.folder.file ("victim.txt");
    ASSERT_TRUE (victim.replaceWithText ("secret"));
    // The link sits exactly where the cache file belongs. A plain open for writing would follow it
    // and change the other file.
    ASSERT_EQ (::symlink (victim.getFullPathName().toRawUTF8(), cache.getFullPathName().toRawUTF8()), 0);

    Recorder::createCacheFile();
    EXPECT_FALSE (take.start());
    EXPECT_EQ (victim.loadFileAsString(), "secret");

    // A cache folder that is a link to somebody else's is not used either.
    ::unlink (cache.getFullPathName().toRawUTF8());
    const auto folder = cache.getParentDirectory();
    // The real folder has to go first, as a link can't be created under a name already in use.
    ASSERT_TRUE (folder.deleteRecursively());
    const auto elsewhere = take.home.folder.file ("elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory());
    ASSERT_EQ (::symlink (elsewhere.getFullPathName().toRawUTF8(), folder.getFullPathName().toRawUTF8()), 0);
    Recorder::createCacheFile();
    EXPECT_FALSE (take.start());
    EXPECT_FALSE (elsewhere.getChildFile (cache.getFileName()).exists());
}

TEST (VideoRecorder, ASoundTheJoinRefusesLeavesTheSoundAndTheSilentPictureAndNamesThem)
{
    RealTake take (320, 180);
    auto& [home, target, clock, heard, recorder] = take;

    const auto video = home.folder.file ("Take.webm");
    const auto audio = home.folder.file ("Take.ogg");
    // Plain text under a sound file's name makes the real joiner fail, while the video before it
    // is encoded and closed normally.
    ASSERT_TRUE (audio.replaceWithText ("not a sound"));
    ASSERT_TRUE (
        recorder.startRecording (video.getFullPathName(), audio.getFullPathName(), "Take.wav", 320, 180));
    for (int i = 0; i < 5; ++i)
    {
        target.draw (takeColour (i));
        ASSERT_TRUE (recorder.captureFrame (target.texture)) << i;
        clock.advance (Recorder::kFrameIntervalMs);
    }
    recorder.stopRecording();
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return !recorder.isRecording(); },
                                                               std::chrono::seconds (60)));

    const auto last = heard.get()[heard.get().size() - 1];
    EXPECT_TRUE (last.startsWith ("not joined Take.wav;" + audio.getFullPathName() + ";" +
                                  video.getFullPathName() + " "))
        << heard.get().joinIntoString (", ");
    EXPECT_FALSE (heard.has ("success"));
    EXPECT_EQ (audio.loadFileAsString(), "not a sound");
    const auto streams = probeStreams (video);
    // One stream with five frames: the silent picture is intact after the failed join, and the
    // joiner's own output file is gone.
    ASSERT_EQ (streams.size(), 1) << streams.joinIntoString ("; ");
    EXPECT_EQ (streams[0], "vp9,video,5");
    EXPECT_FALSE (video::RecordMuxer::getJoinedFile (video).exists());
}

TEST (VideoRecorder, ATenSecondTakeOfARenderTextureEndsAsVp9AndVorbis)
{
    RealTake take (640, 360);
    auto& [home, target, clock, heard, recorder] = take;

    const auto video = home.folder.file ("Take.webm");
    const auto audio = home.folder.file ("Take.ogg");
    // The sound is a sine made by ffmpeg itself, as long as the picture: 250 frames of 40 ms are
    // 10 seconds.
    ASSERT_TRUE (video_testing::runFfmpeg ({"-f", "lavfi", "-i", "sine=frequency=440:duration=10", "-ac", "2",
                                            "-c:a", "libvorbis", audio.getFullPathName()}));
    ASSERT_TRUE (
        recorder.startRecording (video.getFullPathName(), audio.getFullPathName(), "Take.wav", 640, 360));

    for (int i = 0; i < 250; ++i)
    {
        // Frames come at the cadence of a live take: never faster than the encoder takes them.
        ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop (
            [&] { return recorder.getFramePool()->freeCount() > 0; }, std::chrono::seconds (30)));
        target.draw (takeColour (i));
        ASSERT_TRUE (recorder.isFrameDue());
        ASSERT_TRUE (recorder.captureFrame (target.texture)) << i;
        clock.advance (Recorder::kFrameIntervalMs);
    }

    recorder.stopRecording();
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return !recorder.isRecording(); },
                                                               std::chrono::seconds (60)));

    // The real joiner reports progress as often as it likes, so these lines are left out before
    // the remaining six are compared by position.
    juce::StringArray withoutProgress;
    for (auto& line : heard.get())
        if (!line.startsWith ("progress"))
            withoutProgress.add (line);
    ASSERT_EQ (withoutProgress.size(), 6) << heard.get().joinIntoString (", ");
    EXPECT_EQ (withoutProgress[0], "started Take.webm|");
    EXPECT_EQ (juce::StringArray (withoutProgress.begin() + 1, 4),
               juce::StringArray ("stopped", "stopped", "mux started", "mux stopped"));
    EXPECT_TRUE (heard.has ("progress"));
    EXPECT_TRUE (withoutProgress[5].startsWith ("success Take.wav;" + video.getFullPathName() + " "));
    // The length follows the last space of the line. Cutting there still works if the temporary
    // folder's path contains spaces.
    const auto duration = withoutProgress[5].fromLastOccurrenceOf (" ", false, false).getDoubleValue();
    EXPECT_NEAR (duration, 10000.0, 100.0);
    EXPECT_EQ (recorder.getMissedFrames(), 0);

    const auto streams = probeStreams (video);
    ASSERT_EQ (streams.size(), 2) << streams.joinIntoString ("; ");
    EXPECT_EQ (streams[0], "vp9,video,250");
    EXPECT_TRUE (streams[1].startsWith ("vorbis,audio,")) << streams[1];

    // First and last frame are compared with what was drawn, which shows that the picture begins
    // and ends with the right content and that red, green and blue haven't changed places.
    EXPECT_TRUE (isClose (decodedCentre (video, 0, 640, 360), takeColour (0)))
        << decodedCentre (video, 0, 640, 360).toDisplayString (false);
    EXPECT_TRUE (isClose (decodedCentre (video, 249, 640, 360), takeColour (249)))
        << decodedCentre (video, 249, 640, 360).toDisplayString (false);
}
