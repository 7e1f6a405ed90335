/*
 * Runs ImageExtractor on clips that ffmpeg makes during the run, and checks the moment it picks,
 * the size and pixels of its picture, and the null image for input it can't use. The clips live in
 * one shared object that is built at the first get(). Each test fetches it and asserts its ok flag
 * before using a clip, so a failed ffmpeg run shows up there and not as a wrong picture. Expected
 * pixels come from ffmpeg too, asked for the time the extractor reports.
 */
#include "video/sources/ImageExtractor.h"

#include "foundation/tests/support/TestSupport.h"
#include "video/tests/support/VideoClips.h"

#include <gtest/gtest.h>

namespace image_extractor_test
{

using video::ImageExtractor;

/** Clips made once for the whole run, in a folder of their own. */
struct ExtractorClips
{
    // The numbers after the size are frames per second and seconds: long.mp4 has 1 frame a second
    // for 1800 s, and short.mp4 has 100 a second for 0.03 s, about three frames.
    ExtractorClips()
    {
        const juce::StringArray mpeg4{"-c:v", "mpeg4", "-q:v", "2"};
        // The chain stops at the first clip that fails and leaves ok false. A new clip must join
        // the chain, or its failure goes unnoticed.
        ok = video_testing::makeClip (file ("long.mp4"), "64x48", 1, 1800, mpeg4) &&
             video_testing::makeClip (file ("short.mp4"), "64x48", 100, 0.03, mpeg4) &&
             video_testing::makeClip (file ("ten.mp4"), "320x240", 25, 10, mpeg4) &&
             video_testing::makeClip (file ("uhd.mp4"), "3840x2160", 5, 0.4, mpeg4) &&
             video_testing::makeClip (file ("tall.mp4"), "1440x1080", 5, 0.4, mpeg4) &&
             video_testing::makeClip (file ("narrow.mp4"), "426x40", 25, 1, mpeg4) &&
             video_testing::makeIndexClip (file ("index.mp4"), 2.0) &&
             video_testing::makeClip (file ("live.mkv"), "64x48", 25, 5,
                                      {"-c:v", "mpeg4", "-f", "matroska", "-live", "1"}) &&
             video_testing::runFfmpeg (
                 {"-f", "lavfi", "-i", "sine=d=1", "-c:a", "aac", file ("audio.m4a").getFullPathName()}) &&
             video_testing::runFfmpeg ({"-f", "lavfi", "-i", "testsrc2=size=40x30", "-frames:v", "1",
                                        file ("still.png").getFullPathName()});
    }

    juce::File file (const juce::String& name) const { return folder.file (name); }

    static const ExtractorClips& get()
    {
        // A local static is built once, at the first call, so the slow encoding is paid for one
        // time and not at all when no test here runs.
        static const ExtractorClips clips;
        return clips;
    }

    testing_support::TempDirectory folder;
    bool ok = false;
};

/** What ffmpeg itself decodes at the time and size, as BGRA bytes. */
juce::MemoryBlock ffmpegFrame (const juce::File& clip, double seconds, int width, int height)
{
    // The name holds the time but not the clip, so cases need different times to get a raw file
    // each.
    const auto raw = ExtractorClips::get().file ("frame-" + juce::String (seconds) + ".raw");
    // With -ss ahead of -i ffmpeg seeks in the input and writes the frame at that time. The result
    // isn't looked at here: a failed run leaves too few bytes, which the caller's size check
    // catches.
    video_testing::runFfmpeg ({"-ss", juce::String (seconds), "-i", clip.getFullPathName(), "-frames:v", "1",
                               "-s", juce::String (width) + "x" + juce::String (height), "-pix_fmt", "bgra",
                               "-f", "rawvideo", raw.getFullPathName()});
    juce::MemoryBlock bytes;
    raw.loadFileAsData (bytes);
    return bytes;
}

// The order of choice is position, then fraction, then a tenth of the length. A target past a very
// short clip falls back to its start.
TEST (ImageExtractor, TakesThePositionTheFractionOrATenthOfTheLength)
{
    const auto& clips = ExtractorClips::get();
    ASSERT_TRUE (clips.ok);

    struct Case
    {
        const char* name;
        const char* file;
        // A negative position or fraction means that none is given; 0.0 is a real position.
        double position, fraction, expectedMs, toleranceMs;
    };

    // A tenth of 1800 s is 180000 ms and half of it 900000 ms. The tolerance is one frame of the
    // clip: 1000 ms at 1 frame a second, 40 ms at 25, 10 ms at 100. Without a length there is no
    // tenth to take, and 2 s is used.
    const Case cases[] = {
        {"a tenth of thirty minutes", "long.mp4", -1.0, -1.0, 180000.0, 1000.0},
        {"a fraction", "long.mp4", -1.0, 0.5, 900000.0, 1000.0},
        {"a position over a fraction", "ten.mp4", 3000.0, 0.9, 3000.0, 40.0},
        {"a 30 ms clip at its start", "short.mp4", 5000.0, -1.0, 0.0, 10.0},
        {"an unknown length at 2 s", "live.mkv", -1.0, -1.0, 2000.0, 40.0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ImageExtractor extractor;
        const auto image = extractor.extract (clips.file (c.file), c.position, c.fraction);
        ASSERT_TRUE (image.isValid());
        EXPECT_NEAR (extractor.getDecodedTimeMs(), c.expectedMs, c.toleranceMs);
    }
}

TEST (ImageExtractor, ComesDownTo1080LinesAtItsAspect)
{
    const auto& clips = ExtractorClips::get();
    ASSERT_TRUE (clips.ok);

    // 3840x2160 is halved to 1920x1080. 1440x1080 already has 1080 lines and keeps its size, so
    // the limit works on the height and the width follows.
    const std::tuple<const char*, int, int> cases[] = {{"uhd.mp4", 1920, 1080}, {"tall.mp4", 1440, 1080}};

    for (const auto& [name, width, height] : cases)
    {
        SCOPED_TRACE (name);
        const auto image = ImageExtractor().extract (clips.file (name), 0.0);
        EXPECT_EQ (image.getWidth(), width);
        EXPECT_EQ (image.getHeight(), height);
    }
}

// Widths whose rows the scaler writes in wider steps than the picture (426 pixels: it writes 24 bytes past
// the last row) come whole, and the memory after the picture stays untouched.
TEST (ImageExtractor, ThePicturesAreFfmpegsAtTheSameTimeAndSize)
{
    const auto& clips = ExtractorClips::get();
    ASSERT_TRUE (clips.ok);

    struct Case
    {
        const char* name;
        int width, height;
        double positionMs;
    };

    for (const auto& c : {Case{"ten.mp4", 320, 240, 2000.0}, Case{"narrow.mp4", 426, 40, 500.0}})
    {
        SCOPED_TRACE (c.name);
        ImageExtractor extractor;
        const auto image = extractor.extract (clips.file (c.name), c.positionMs);
        ASSERT_EQ (image.getWidth(), c.width);
        ASSERT_EQ (image.getHeight(), c.height);

        // The reference is taken at the time the extractor decoded, not the one asked for. Both
        // then show the same frame, and the comparison measures colours and rows alone.
        const auto reference =
            ffmpegFrame (clips.file (c.name), extractor.getDecodedTimeMs() / 1000.0, c.width, c.height);
        // Four bytes a pixel without row padding: 320 x 240 gives 307200 bytes and 426 x 40 gives
        // 68160. The loop below reads exactly that much.
        ASSERT_EQ (reference.getSize(), static_cast<size_t> (c.width * c.height * 4));
        const auto* bytes = static_cast<const uint8_t*> (reference.getData());
        double difference = 0.0;

        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
            {
                const auto colour = image.getPixelAt (x, y);
                // The bytes run blue, green, red, alpha; the alpha is left out of the sum.
                const auto* p = bytes + (y * c.width + x) * 4;
                difference += std::abs (colour.getBlue() - p[0]) + std::abs (colour.getGreen() - p[1]) +
                              std::abs (colour.getRed() - p[2]);
            }

        // The sum is divided by pixels times three channels, so the limit is a mean of 2 steps out
        // of 255. A row shifted by the wrong stride would spread errors over the whole picture.
        EXPECT_LT (difference / (c.width * c.height * 3.0), 2.0) << "within the scaler's rounding";
    }
}

// At 25 frames a second, frame 49 starts at 49 x 40 = 1960 ms. A target 60 ms later still gets it,
// one 220 ms later gets nothing.
TEST (ImageExtractor, TheLastFrameAnswersATargetJustPastTheEnd)
{
    const auto& clips = ExtractorClips::get();
    ASSERT_TRUE (clips.ok);
    const auto clip = clips.file ("index.mp4");

    // Fifty frames: the last one at 1960 ms.
    ImageExtractor near;
    const auto last = near.extract (clip, 2020.0);
    ASSERT_TRUE (last.isValid()) << "3 % past the last frame";
    const auto pixel = last.getPixelAt (0, 0);
    // The index clip carries the frame number in its colours, and frameIndexOf() reads it back
    // from one pixel in BGRA order.
    const uint8_t bgra[] = {pixel.getBlue(), pixel.getGreen(), pixel.getRed(), 255};
    EXPECT_EQ (video_testing::frameIndexOf (bgra), 49);

    EXPECT_FALSE (ImageExtractor().extract (clip, 2180.0).isValid()) << "10 % past";
}

TEST (ImageExtractor, PicturesComeAsLoadedAndEverythingElseBadGivesTheNullImage)
{
    const auto& clips = ExtractorClips::get();
    ASSERT_TRUE (clips.ok);

    // A still has no timeline, so the 5000 ms must neither fail nor matter.
    const auto still = ImageExtractor().extract (clips.file ("still.png"), 5000.0);
    EXPECT_EQ (still.getWidth(), 40);
    EXPECT_EQ (still.getHeight(), 30);

    testing_support::TempDirectory dir;
    dir.file ("text.mp4").replaceWithText ("not a video at all");
    juce::MemoryBlock whole;
    clips.file ("ten.mp4").loadFileAsData (whole);
    // The first 2048 bytes of a real clip: it begins as an mp4 should, but the rest is missing.
    dir.file ("cut.mp4").replaceWithData (whole.getData(), 2048);
    dir.file ("art.glsl").replaceWithText ("void main() {}");

    // In turn: text under a video name, a clip broken off, sound without a picture, a file that
    // was never made, and a shader source.
    for (const auto& bad : {dir.file ("text.mp4"), dir.file ("cut.mp4"), clips.file ("audio.m4a"),
                            dir.file ("missing.mp4"), dir.file ("art.glsl")})
    {
        SCOPED_TRACE (bad.getFileName());
        EXPECT_FALSE (ImageExtractor().extract (bad, 1000.0).isValid());
    }
}

} // namespace image_extractor_test
