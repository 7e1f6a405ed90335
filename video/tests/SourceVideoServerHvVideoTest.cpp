/*
 * Encodes small clips with ffmpeg and checks how the server opens, scales, seeks and decodes them.
 * A server is opened on a path, told where to start with seek, and then delivers pictures through
 * decodeFrames into a cache supplied by the caller, returning the time of the last one. Its
 * pictures are compared with ffmpeg's own conversion of the same clip. Asynchronous seeks run as
 * jobs on a pool shared between servers, so their tests poll for the seek target. The last test
 * covers the wrapper's locks: opening waits for the shared one, while seeking and decoding need
 * neither.
 */
#include "video/sources/SourceVideoServerHvVideo.h"

#include "audio/AvWrapper.h"
#include "foundation/tests/support/TestSupport.h"
#include "video/tests/support/VideoClips.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

using testing_support::TempDirectory;
using testing_support::waitUntilWithoutMessageLoop;
using video::FrameBlockPool;
using video::FrameStorage;
using video::SourceVideoClientImageCache;
using video::SourceVideoServerHvVideo;
using video_testing::makeClip;
using video_testing::runFfmpeg;

// Room for two pictures of 1920 x 1080 x 4 = 8294400 bytes, and for more of a smaller size.
constexpr std::uint64_t kClientPoolBytes = 16588800;

/** The frame memory and picture lists a video client gives a server, sized for its pictures. */
struct ClientLists
{
    // The number of images follows from bytes / frameBytes: with the default, 320 x 240 pictures
    // of 307200 bytes get 54. A test that wants no spare room passes its own total.
    explicit ClientLists (int frameBytes, std::uint64_t bytes = kClientPoolBytes)
        : pool (bytes, (std::uint64_t)frameBytes, FrameStorage::Heap), cache (&pool, nullptr)
    {
        cache.configureList (0, bytes, (std::uint32_t)frameBytes);
    }

    // Declared before the cache, which points to it and therefore has to be destroyed first.
    FrameBlockPool pool;
    SourceVideoClientImageCache cache;
};

/** The largest difference between a picture's bytes and picture k of ffmpeg's own BGRA pictures. */
int worstDifference (const std::uint8_t* got, const juce::MemoryBlock& expected, int frameBytes, int k)
{
    // The reference is raw video without headers, so picture k starts at k x frameBytes; the block
    // must hold at least k + 1 pictures.
    const auto* want = static_cast<const std::uint8_t*> (expected.getData()) + (size_t)frameBytes * (size_t)k;
    int worst = 0;
    for (int i = 0; i < frameBytes; ++i)
        worst = std::max (worst, std::abs ((int)got[i] - (int)want[i]));
    return worst;
}

// Gives each test a folder of its own for clips and sets up FFmpeg's locking before any server is
// opened.
class SourceVideoServerHvVideoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The wrapper is one instance for the whole process, so this sets the same lock again for
        // each test. Opening a server takes it, which the last test relies on.
        video::AvWrapper::getInstance()->setSharedLock (&ffmpegutils::AvWrapper::getLock());
    }

    juce::File clip (const juce::String& name, const juce::String& size, double rate, double seconds,
                     juce::StringArray encoder)
    {
        auto file = temp.file (name);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns a file.
        EXPECT_TRUE (makeClip (file, size, rate, seconds, encoder)) << name;
        return file;
    }

    // Belongs to the fixture, so it outlives the servers, which are local to the test bodies.
    TempDirectory temp;
};

TEST_F (SourceVideoServerHvVideoTest, DecodesClipsIntoBgraPicturesEqualToFfmpegsOwn)
{
    struct Case
    {
        const char* name;
        const char* file;
        juce::StringArray encoder;
    };
    const Case cases[] = {
        {"H.264 in MP4", "h264.mp4", {"-c:v", "libx264", "-bf", "0", "-pix_fmt", "yuv420p"}},
        {"MPEG-4 in MP4", "mpeg4.mp4", {"-c:v", "mpeg4", "-bf", "0", "-q:v", "3"}},
        {"VP8 in WebM", "vp8.webm", {"-c:v", "libvpx", "-b:v", "1M"}},
        {"VP9 in WebM",
         "vp9.webm",
         {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-b:v", "1M"}},
    };
    constexpr int kFrames = 10;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = clip (c.file, "320x240", 25, 2, c.encoder);
        const auto reference = temp.file (juce::String (c.file) + ".bgra");
        // Ten pictures are converted to raw BGRA with the fast_bilinear scaler. The size check
        // below, 307200 x 10 bytes, proves that ffmpeg wrote them all before any is compared.
        ASSERT_TRUE (
            runFfmpeg ({"-i", file.getFullPathName(), "-frames:v", juce::String (kFrames), "-sws_flags",
                        "fast_bilinear", "-pix_fmt", "bgra", "-f", "rawvideo", reference.getFullPathName()}));
        juce::MemoryBlock expected;
        reference.loadFileAsData (expected);
        const int frameBytes = 320 * 240 * 4;
        ASSERT_EQ (expected.getSize(), (size_t)frameBytes * kFrames);

        SourceVideoServerHvVideo server;
        ASSERT_TRUE (server.open (file.getFullPathName(), false));
        EXPECT_EQ (server.getTypeName(), "SourceVideoServerHvVideo");
        EXPECT_EQ (server.getPath(), file.getFullPathName());
        EXPECT_EQ (server.getWidth(), 320.0);
        EXPECT_EQ (server.getHeight(), 240.0);
        EXPECT_EQ (server.getFrameByteSize(), frameBytes);
        EXPECT_EQ (server.getFrameRate(), 25.0);
        EXPECT_NEAR (server.getDuration(), 2000.0, 50.0);
        EXPECT_NEAR (server.getAspectRatio(), 320.0 / 240.0, 1e-6);
        EXPECT_EQ (server.getStartOffset(), 0.0);
        EXPECT_EQ (server.getSeekPreRoll(), 0.0);

        ClientLists lists (frameBytes);
        // seek answers 0 on success and, as a later test shows, -1 on a closed server.
        ASSERT_EQ (server.seek (false, 0.0), 0);
        const double last = server.decodeFrames (&lists.cache, false, kFrames, false, 0, nullptr);
        // Picture k is stamped one tick before its decoding time: just under 40 k ms.
        EXPECT_NEAR (last, (kFrames - 1) * 40.0, 1.0);
        EXPECT_LT (last, (kFrames - 1) * 40.0);
        // The lists have room for 54 pictures of this size, so none of the ten was evicted.
        ASSERT_EQ (lists.cache.countFrames (0, true), kFrames);

        for (int k = 0; k < kFrames; ++k)
        {
            // findFrame returns the first picture at or after the time, and picture k lies just
            // under 40 k. Asking for 40 k would skip to the next one, so the test asks half a
            // period earlier: 100 for picture 3, stamped just below 120.
            auto* image = lists.cache.findFrame (k * 40.0 - 20.0, 25.0);
            ASSERT_NE (image, nullptr) << k;
            EXPECT_NEAR (image->getTime(), k * 40.0, 1.0);
            EXPECT_EQ (image->getIsFirstFrame(), k == 0);
            // Small rounding differences of up to 2 in a byte are accepted; a shifted row or a
            // wrong picture would differ by far more.
            EXPECT_LE (worstDifference (image->getPixels(), expected, frameBytes, k), 2) << "picture " << k;
        }
    }
}

// At these widths the scaler writes a picture's last row up to 56 bytes past its end; in frame memory
// holding just these pictures, each picture stays whole beside the next one.
TEST_F (SourceVideoServerHvVideoTest, PicturesWhoseRowsTheScalerOverrunsLeaveTheirNeighboursWhole)
{
    constexpr int kFrames = 6;
    for (const int width : {426, 858})
    {
        SCOPED_TRACE (width);
        const auto name = juce::String (width) + ".mp4";
        const auto file = clip (name, juce::String (width) + "x40", 25, 1, {"-c:v", "libx264", "-bf", "0"});
        const auto reference = temp.file (name + ".bgra");
        ASSERT_TRUE (
            runFfmpeg ({"-i", file.getFullPathName(), "-frames:v", juce::String (kFrames), "-sws_flags",
                        "fast_bilinear", "-pix_fmt", "bgra", "-f", "rawvideo", reference.getFullPathName()}));
        juce::MemoryBlock expected;
        reference.loadFileAsData (expected);
        // 426 x 40 x 4 = 68160 bytes or 858 x 40 x 4 = 137280: the exact size of a picture, with
        // no padding after its last row.
        const int frameBytes = width * 40 * 4;
        ASSERT_EQ (expected.getSize(), (size_t)frameBytes * kFrames);

        SourceVideoServerHvVideo server;
        ASSERT_TRUE (server.open (file.getFullPathName(), false));
        ASSERT_EQ (server.getFrameByteSize(), frameBytes);
        ClientLists lists (frameBytes, (std::uint64_t)frameBytes * kFrames);
        // Makes sure that the memory holds these six pictures and no more, as spare blocks could
        // hide an overrun.
        ASSERT_EQ (lists.pool.capacity(), kFrames);
        ASSERT_EQ (server.seek (false, 0.0), 0);
        server.decodeFrames (&lists.cache, false, kFrames, false, 0, nullptr);
        ASSERT_EQ (lists.cache.countFrames (0, true), kFrames);

        // Compared once all six are delivered, so that damage done to a neighbour by a later
        // picture shows as well.
        for (int k = 0; k < kFrames; ++k)
        {
            auto* image = lists.cache.findFrame (k * 40.0 - 20.0, 25.0);
            ASSERT_NE (image, nullptr) << k;
            EXPECT_LE (worstDifference (image->getPixels(), expected, frameBytes, k), 2) << "picture " << k;
        }
    }
}

// A slot's pool decodes ahead only when two pictures fit in its frame memory (two of 1920 x 1080).
TEST_F (SourceVideoServerHvVideoTest, PicturesOfMorePixelsThan1920By1080AreScaledToThatManyKeepingTheirShape)
{
    struct Case
    {
        const char* size;
        int width, height;
    };
    // The limit is 1920 x 1080 = 2073600 pixels. 1920 x 1200 has 2304000, so both sides shrink by
    // the square root of 0.9, about 0.9487, to 1821.5 and 1138.4, cut to 1821 x 1138. The upright
    // 1080 x 1920 is within the pixel limit, but its height is brought down to 1200 lines, which
    // makes the width 1080 x 1200 / 1920 = 675.
    const Case cases[] = {{"3840x2160", 1920, 1080},
                          {"1920x1200", 1821, 1138},
                          {"2560x1080", 2217, 935},
                          {"1920x1080", 1920, 1080},
                          {"1080x1920", 675, 1200}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size);
        const auto file =
            clip (juce::String (c.size) + ".mp4", c.size, 25, 0.12, {"-c:v", "mpeg4", "-q:v", "5"});
        SourceVideoServerHvVideo server;
        ASSERT_TRUE (server.open (file.getFullPathName(), false));
        EXPECT_EQ (server.getWidth(), c.width);
        EXPECT_EQ (server.getHeight(), c.height);
        EXPECT_EQ (server.getFrameByteSize(), c.width * c.height * 4);

        // Sized from what the server reports after scaling. Cutting the sides down and never
        // rounding up is what keeps two pictures within the memory: 1821 x 1138 x 4 x 2 = 16578384
        // of 16588800 bytes.
        ClientLists lists (server.getFrameByteSize());
        server.seek (false, 0.0);
        server.decodeFrames (&lists.cache, false, 2, false, 0, nullptr);
        EXPECT_EQ (lists.cache.countFrames (0, true), 2);
    }
}

TEST_F (SourceVideoServerHvVideoTest, PicturesTallerThan1200LinesAreScaledTo1200)
{
    const auto file = clip ("tall.mp4", "1920x1440", 25, 0.2, {"-c:v", "mpeg4", "-q:v", "5"});
    SourceVideoServerHvVideo server;
    ASSERT_TRUE (server.open (file.getFullPathName(), false));
    // The height decides here: 1920 x 1200 / 1440 = 1600. The pixel limit alone would leave about
    // 1662 x 1247, still too tall.
    EXPECT_EQ (server.getWidth(), 1600.0);
    EXPECT_EQ (server.getHeight(), 1200.0);
    EXPECT_EQ (server.getFrameByteSize(), 1600 * 1200 * 4);

    ClientLists lists (server.getFrameByteSize());
    server.seek (false, 0.0);
    server.decodeFrames (&lists.cache, false, 2, false, 0, nullptr);
    EXPECT_EQ (lists.cache.countFrames (0, true), 2);
}

TEST_F (SourceVideoServerHvVideoTest, AudioOnlyFilesOpenOnlyUnderTheirOwnExtensions)
{
    const auto m4a = temp.file ("tone.m4a");
    ASSERT_TRUE (runFfmpeg ({"-f", "lavfi", "-i", "sine=duration=1", "-c:a", "aac", m4a.getFullPathName()}));
    SourceVideoServerHvVideo server;
    EXPECT_TRUE (server.open (m4a.getFullPathName(), false));
    EXPECT_EQ (server.getFrameByteSize(), 0);
    EXPECT_EQ (server.getVideoStreamIndex(), -1);
    // Without a video stream there is nothing to deliver, so the call returns -1 and can do
    // without a cache.
    EXPECT_EQ (server.decodeFrames (nullptr, false, 1, false, 0, nullptr), -1.0);

    const auto wav = temp.file ("tone.wav");
    // The same bytes under another name, so the extension alone makes the difference between the
    // two opens.
    ASSERT_TRUE (m4a.copyFileTo (wav));
    SourceVideoServerHvVideo other;
    EXPECT_FALSE (other.open (wav.getFullPathName(), false));
    EXPECT_TRUE (other.hasError());
}

TEST_F (SourceVideoServerHvVideoTest, TheAudioDurationReplacesAContainerDurationFarFromIt)
{
    struct Case
    {
        const char* name;
        double videoSeconds, expectedMs;
    };
    // The audio lasts 2.5 s in both cases. Against 4.0 s of video it is 1.5 s off and its length
    // is used; against 3.4 s it is 0.9 s off and the container's length stays.
    for (const auto& c :
         {Case{"1.5 s apart: the audio's", 4.0, 2500.0}, Case{"under 1 s apart: kept", 3.4, 3400.0}})
    {
        SCOPED_TRACE (c.name);
        const auto file = temp.file (juce::String (c.videoSeconds) + ".mp4");
        ASSERT_TRUE (runFfmpeg ({"-f", "lavfi", "-i",
                                 "testsrc2=size=160x120:rate=25:duration=" + juce::String (c.videoSeconds),
                                 "-f", "lavfi", "-i", "sine=duration=2.5", "-c:v", "mpeg4", "-c:a", "aac",
                                 file.getFullPathName()}));
        SourceVideoServerHvVideo server;
        ASSERT_TRUE (server.open (file.getFullPathName(), false));
        // Confirms that the clip has an audio stream, without which the first case would prove
        // nothing.
        EXPECT_GE (server.getAudioStreamIndex(), 0);
        EXPECT_NEAR (server.getDuration(), c.expectedMs, 60.0);
    }
}

TEST_F (SourceVideoServerHvVideoTest, ImplausibleFrameRatesAreMapped)
{
    struct Case
    {
        double rate, expected;
    };
    // The mapping is not a clamp: 1000 becomes 20 while 300 becomes 3, and a usual rate such as 30
    // passes through unchanged.
    for (const auto& c : {Case{1000, 20}, Case{300, 3}, Case{30, 30}})
    {
        SCOPED_TRACE (c.rate);
        const auto file = clip (juce::String (c.rate) + ".mp4", "160x120", c.rate, 0.1, {"-c:v", "mpeg4"});
        SourceVideoServerHvVideo server;
        ASSERT_TRUE (server.open (file.getFullPathName(), false));
        EXPECT_EQ (server.getFrameRate(), c.expected);
    }
}

TEST_F (SourceVideoServerHvVideoTest, SeeksLandOnThePictureShownAtTheTarget)
{
    // At 25 pictures a second, "-g 25" puts a key frame at least once a second, so there is one at
    // 1000 ms for the plain seek below to fall back to.
    const auto file = clip ("seek.mp4", "160x120", 25, 3, {"-c:v", "libx264", "-bf", "0", "-g", "25"});
    SourceVideoServerHvVideo server;
    ASSERT_TRUE (server.open (file.getFullPathName(), false));
    const int frameBytes = server.getFrameByteSize();

    // Within the first frame period: true at once, nothing decoded.
    EXPECT_TRUE (server.seekToAndWait (false, nullptr, 10.0));
    // The target is kept even though nothing was decoded, and the position already reads as the
    // target.
    EXPECT_EQ (server.getSeekTarget(), 10.0);
    EXPECT_EQ (server.getPosition(), 10.0);

    // Further in: the next picture delivered is the one shown at the target, not the one after it.
    ASSERT_TRUE (server.seekToAndWait (false, nullptr, 1000.0));
    EXPECT_EQ (server.getSeekTarget(), 1000.0);
    ClientLists lists (frameBytes);
    const double first = server.decodeFrames (&lists.cache, false, 1, false, 0, nullptr);
    EXPECT_NEAR (first, 1000.0, 1.0);
    // Delivering a picture uses up the target; -1 means that no seek is outstanding.
    EXPECT_EQ (server.getSeekTarget(), -1.0);

    // A plain seek goes to the key frame before the time.
    ASSERT_EQ (server.seek (false, 1500.0), 0);
    // Unlike seekToAndWait, seek does not decode forward to its time: after a seek to 1500 the
    // next picture is the key frame at 1000, half a second early.
    EXPECT_NEAR (server.decodeFrames (&lists.cache, false, 1, false, 0, nullptr), 1000.0, 1.0);

    // Closed: nothing to seek.
    server.close();
    // Closing also forgets the path and the picture size, so a closed server looks like one that
    // was never opened.
    EXPECT_EQ (server.seek (false, 0.0), -1);
    EXPECT_TRUE (server.getPath().isEmpty());
    EXPECT_EQ (server.getFrameByteSize(), 0);
}

TEST_F (SourceVideoServerHvVideoTest, ASeekAskedForBeforeAnOpenRunsRightAfterIt)
{
    const auto file = clip ("later.mp4", "160x120", 25, 3, {"-c:v", "mpeg4", "-bf", "0"});
    SourceVideoServerHvVideo server;
    server.seekToAndWaitAsync (false, 2000.0);
    // Without a file the seek cannot run, so no target shows yet; the request is remembered for
    // the open.
    EXPECT_EQ (server.getSeekTarget(), -1.0);

    ASSERT_TRUE (server.reopen (file.getFullPathName(), false));
    // The remembered seek runs as a job after reopen has returned, so its target has to be waited
    // for.
    EXPECT_TRUE (waitUntilWithoutMessageLoop ([&] { return server.getSeekTarget() == 2000.0; }));

    // Opening another file over it hands the old decoder over and opens the new one.
    const auto other = clip ("other.webm", "176x144", 25, 1, {"-c:v", "libvpx"});
    ASSERT_TRUE (server.reopen (other.getFullPathName(), false));
    EXPECT_EQ (server.getWidth(), 176.0);
    EXPECT_EQ (server.getPath(), other.getFullPathName());
}

TEST_F (SourceVideoServerHvVideoTest, DeletingAServerLeavesTheOtherServersSeeksQueued)
{
    const auto file = clip ("shared.mp4", "160x120", 25, 4, {"-c:v", "mpeg4", "-bf", "0"});
    // Declared outside the block below, so it is still alive when the doomed server's destructor
    // deals with the queued jobs.
    SourceVideoServerHvVideo keeper;
    ASSERT_TRUE (keeper.open (file.getFullPathName(), false));

    {
        // Keep the seek-job pool busy with the doomed server's seeks, then queue one for the keeper.
        SourceVideoServerHvVideo doomed;
        ASSERT_TRUE (doomed.open (file.getFullPathName(), false));
        for (int i = 0; i < 6; ++i)
            doomed.seekToAndWaitAsync (false, 3000.0);
        // Queued behind six seeks, so this one is likely to be still waiting when the doomed
        // server is deleted at the end of the block. That deletion may remove the doomed server's
        // own jobs, but not this one.
        keeper.seekToAndWaitAsync (false, 2000.0);
    }
    EXPECT_TRUE (waitUntilWithoutMessageLoop ([&] { return keeper.getSeekTarget() == 2000.0; }));
}

TEST_F (SourceVideoServerHvVideoTest, APictureOfAnotherSizeMidStreamIsConvertedFromItsOwn)
{
    const auto a = temp.file ("a.h264"), b = temp.file ("b.h264"), joined = temp.file ("ab.h264");
    ASSERT_TRUE (makeClip (a, "320x240", 25, 1, {"-c:v", "libx264", "-bf", "0"}));
    ASSERT_TRUE (makeClip (b, "160x120", 25, 1, {"-c:v", "libx264", "-bf", "0"}));
    juce::MemoryBlock both;
    a.loadFileAsData (both);
    juce::MemoryBlock second;
    b.loadFileAsData (second);
    // Raw H.264 streams can be joined byte by byte, since each half brings its own parameter sets.
    // The size therefore changes after 25 pictures, at 1000 ms.
    both.append (second.getData(), second.getSize());
    ASSERT_TRUE (joined.replaceWithData (both.getData(), both.getSize()));
    const auto file = temp.file ("switch.mkv");
    // A raw stream has no timestamps, so ffmpeg generates them at 25 pictures a second. Copying
    // instead of encoding keeps the two sizes apart in the result.
    ASSERT_TRUE (runFfmpeg ({"-fflags", "+genpts", "-r", "25", "-f", "h264", "-i", joined.getFullPathName(),
                             "-c", "copy", file.getFullPathName()}));

    SourceVideoServerHvVideo server;
    ASSERT_TRUE (server.open (file.getFullPathName(), false));
    ASSERT_EQ (server.getWidth(), 320.0);
    ClientLists lists (server.getFrameByteSize());
    server.seek (false, 0.0);
    // 1000 is far more than the clip's 50 pictures, so decoding runs to the end of the file.
    server.decodeFrames (&lists.cache, false, 1000, false, 0, nullptr);
    EXPECT_FALSE (server.hasError());
    // The last pictures come from the small half, scaled up to the stream's size: no black or torn rows.
    auto* image = lists.cache.newestFrame (0);
    ASSERT_NE (image, nullptr);
    // The small half starts at 1000 ms, so a picture later than 1500 must come from it.
    EXPECT_GT (image->getTime(), 1500.0);
    const auto* pixels = image->getPixels();
    // Row 239 is the last of 240 and starts at 239 x 320 x 4 = 305920. Pictures copied at their
    // own size of 160 x 120 would never reach it.
    const int lastRow = 239 * 320 * 4;
    int litInLastRow = 0;
    for (int x = 0; x < 320; ++x)
        litInLastRow +=
            (pixels[lastRow + x * 4] | pixels[lastRow + x * 4 + 1] | pixels[lastRow + x * 4 + 2]) != 0;
    EXPECT_GT (litInLastRow, 200);
}

TEST_F (SourceVideoServerHvVideoTest, BadFilesFailToOpenOrStopDecodingWithWhatWasDelivered)
{
    const auto good = clip ("good.mp4", "160x120", 25, 2, {"-c:v", "libx264", "-bf", "0"});
    juce::MemoryBlock bytes;
    good.loadFileAsData (bytes);
    const auto size = bytes.getSize();

    std::vector<std::pair<juce::String, juce::MemoryBlock>> bad;
    bad.push_back ({"empty.mp4", {}});
    {
        juce::MemoryBlock garbage (20000);
        // The seeds are fixed, so a file that fails once fails again on the next run.
        juce::Random random (7);
        for (size_t i = 0; i < garbage.getSize(); ++i)
            garbage[i] = (char)random.nextInt (256);
        bad.push_back ({"garbage.mp4", garbage});
    }
    // The cuts fall near the start, in the middle and just before the end, so different parts of
    // the container are lost.
    for (const double part : {0.05, 0.3, 0.6, 0.95})
        bad.push_back ({"truncated" + juce::String (part) + ".mp4",
                        juce::MemoryBlock (bytes.getData(), (size_t)((double)size * part))});
    for (const int seed : {1, 2, 3})
    {
        juce::MemoryBlock flipped (bytes);
        juce::Random random (seed);
        for (int i = 0; i < 40; ++i)
        {
            const auto at = (size_t)random.nextInt ((int)size);
            // Flips one bit in place and keeps the file's length, so the damage can fall on the
            // container's structure as well as on the pictures.
            flipped[at] = (char)(flipped[at] ^ (1 << random.nextInt (8)));
        }
        bad.push_back ({"flipped" + juce::String (seed) + ".mp4", flipped});
    }
    // A playlist dressed as a clip must not make FFmpeg open anything else.
    bad.push_back (
        {"playlist.mp4", juce::MemoryBlock ("#EXTM3U\n#EXTINF:2,\ngood.mp4\n#EXT-X-ENDLIST\n", 44)});
    // Both lengths count the literal's closing null: 37 characters and 1 make 38. The good.mp4
    // they name lies in the same folder, so a reference that was followed would find a real clip.
    bad.push_back ({"concat.mp4", juce::MemoryBlock ("ffconcat version 1.0\nfile 'good.mp4'\n", 38)});

    for (const auto& [name, content] : bad)
    {
        SCOPED_TRACE (name);
        const auto file = temp.file (name);
        ASSERT_TRUE (file.replaceWithData (content.getData(), content.getSize()));
        SourceVideoServerHvVideo server;
        // Truncated and flipped files may go either way, as it depends on where the damage lies. A
        // refused file must leave the server without a path.
        if (!server.open (file.getFullPathName(), false))
        {
            EXPECT_TRUE (server.getPath().isEmpty());
            EXPECT_FALSE (name.startsWith ("playlist") && server.getFrameByteSize() > 0);
            continue;
        }
        // These four hold no clip at all, so an open that succeeds on one of them is an error.
        EXPECT_FALSE (name == "playlist.mp4" || name == "concat.mp4" || name == "empty.mp4" ||
                      name == "garbage.mp4");
        ClientLists lists (server.getFrameByteSize());
        server.seek (false, 0.0);
        server.decodeFrames (&lists.cache, false, 1000, false, 0, nullptr);
        // No number of pictures is expected from a damaged clip; what matters is that decoding
        // came back and the list can still be counted.
        EXPECT_GE (lists.cache.countFrames (0, true), 0);
    }
}

TEST_F (SourceVideoServerHvVideoTest, OpeningTakesTheSharedLockAndDecodingNeitherOfTheWrappersLocks)
{
    const auto file = clip ("locks.mp4", "160x120", 25, 1, {"-c:v", "mpeg4"});
    auto* wrapper = video::AvWrapper::getInstance();
    // SetUp has set this lock. If it were another one, holding it below would not delay the open
    // and the test would prove nothing.
    ASSERT_EQ (wrapper->getSharedLock(), &ffmpegutils::AvWrapper::getLock());

    // While another user of FFmpeg holds the process-wide lock, an open waits for it.
    std::atomic<bool> opened{false};
    SourceVideoServerHvVideo server;
    // Declared outside the block so that the join comes after the lock is released; joining while
    // holding it would wait forever for an open that waits for the lock.
    std::thread opener;
    {
        const juce::ScopedLock shared (ffmpegutils::AvWrapper::getLock());
        opener = std::thread ([&] { opened = server.open (file.getFullPathName(), false); });
        // EXPECT and not ASSERT: returning early would destroy a thread that is still joinable,
        // which ends the process.
        EXPECT_FALSE (
            waitUntilWithoutMessageLoop ([&] { return opened.load(); }, std::chrono::milliseconds (200)));
    }
    opener.join();
    ASSERT_TRUE (opened.load());

    // Seeking and decoding run under the server's own lock only: another decoder holding both of the
    // wrapper's locks does not hold them up.
    std::atomic<bool> decoded{false};
    std::thread decoder;
    {
        const juce::ScopedLock shared (ffmpegutils::AvWrapper::getLock());
        const juce::ScopedLock own (wrapper->getOwnLock());
        decoder = std::thread (
            [&]
            {
                ClientLists lists (server.getFrameByteSize());
                server.seek (false, 0.0);
                // decodeFrames returns -1 when it has nothing to deliver, so a time of 0 or more
                // counts as decoded.
                decoded = server.decodeFrames (&lists.cache, false, 5, false, 0, nullptr) >= 0.0;
            });
        // Waits while both locks are still held, since that is the point of the test. If decoding
        // needed one of them, the wait would run out, the block would release the locks and the
        // join below would still finish.
        EXPECT_TRUE (waitUntilWithoutMessageLoop ([&] { return decoded.load(); }, std::chrono::seconds (10)));
    }
    decoder.join();
}

} // namespace
