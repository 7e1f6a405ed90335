/*
 * Compares CameraFrameConverter with ffmpeg, byte by byte, and feeds it frames that it must
 * refuse. makeBars has ffmpeg write a test picture in a capture format and then convert that same
 * file to BGRA; capture() wraps the first file as a CaptureFrame, and the second is the expected
 * result. Both paths start from identical bytes, so what the format itself loses does not count as
 * a difference. The tests need a working ffmpeg, except the one for unusable frames, which builds
 * its data by hand.
 */
#include "video/sources/CameraFrameConverter.h"

#include "foundation/tests/support/TestSupport.h"
#include "video/tests/support/VideoClips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{

using video::CameraFrameConverter;
using video::CaptureFrame;
using video::CapturePixelFormat;
using video_testing::runFfmpeg;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// A file that cannot be read gives an empty block, since the result of the load is not checked;
// the tests look at the sizes before they use the bytes.
juce::MemoryBlock readAll (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

/** Colour bars in the given raw ffmpeg pixel format (or as a JPEG), with ffmpeg's own BGRA conversion of
    those very bytes. */
struct BarsFixture
{
    juce::MemoryBlock frame;
    // Tightly packed rows of four bytes a pixel, in the order B, G, R, A.
    juce::MemoryBlock reference;

    /** The bars as a captured frame of this format and size. */
    CaptureFrame capture (CapturePixelFormat format, int width, int height) const
    {
        CaptureFrame captured;
        captured.format = format;
        captured.width = width;
        captured.height = height;
        // Points into this fixture without copying, so the fixture has to outlive the captured
        // frame.
        captured.data = static_cast<const std::uint8_t*> (frame.getData());
        captured.size = frame.getSize();
        return captured;
    }
};

// Runs ffmpeg twice: once to produce the frame, once to turn that file into the BGRA reference. If
// either run fails the result is an empty fixture, which the callers detect by the size of the
// frame.
BarsFixture makeBars (const testing_support::TempDirectory& temp, const juce::String& ffmpegFormat,
                      int width = kWidth, int height = kHeight)
{
    BarsFixture fixture;
    const auto size = juce::String (width) + "x" + juce::String (height);
    const auto source = "testsrc2=size=" + size + ":rate=1";
    // Size and format are part of the name, as in "bars426x40.nv12", so that cases sharing one
    // temporary folder do not overwrite each other.
    const auto frameFile = temp.file ("bars" + size + "." + ffmpegFormat);
    const auto referenceFile = temp.file ("bars" + size + "." + ffmpegFormat + ".bgra");

    // A JPEG carries its own dimensions and pixel format, so the second run reads it without being
    // told them. A raw file has no header, and there the second run has to be given both before
    // the input.
    if (ffmpegFormat == "mjpeg")
    {
        if (!runFfmpeg ({"-f", "lavfi", "-i", source, "-frames:v", "1", "-c:v", "mjpeg", "-q:v", "3", "-f",
                         "mjpeg", frameFile.getFullPathName()}) ||
            !runFfmpeg ({"-f", "mjpeg", "-i", frameFile.getFullPathName(), "-pix_fmt", "bgra", "-f",
                         "rawvideo", referenceFile.getFullPathName()}))
            return {};
    }
    else if (!runFfmpeg ({"-f", "lavfi", "-i", source, "-frames:v", "1", "-pix_fmt", ffmpegFormat, "-f",
                          "rawvideo", frameFile.getFullPathName()}) ||
             !runFfmpeg ({"-f", "rawvideo", "-pix_fmt", ffmpegFormat, "-s", size, "-i",
                          frameFile.getFullPathName(), "-pix_fmt", "bgra", "-f", "rawvideo",
                          referenceFile.getFullPathName()}))
        return {};

    fixture.frame = readAll (frameFile);
    fixture.reference = readAll (referenceFile);
    return fixture;
}

// Ties a name for failure messages to the two names of one format: the text for ffmpeg and the
// enum value for the converter. If the two did not match, the converter would read the bytes in
// the wrong layout.
struct FormatCase
{
    const char* name;
    const char* ffmpegFormat;
    CapturePixelFormat format;
};
const FormatCase formatCases[] = {
    {"YUYV", "yuyv422", CapturePixelFormat::yuyv}, {"NV12", "nv12", CapturePixelFormat::nv12},
    {"RGB", "rgb24", CapturePixelFormat::rgb24},   {"BGR", "bgr24", CapturePixelFormat::bgr24},
    {"MJPEG", "mjpeg", CapturePixelFormat::mjpeg},
};

/** The largest difference between a converted image and ffmpeg's BGRA bytes of the same size. */
int worstDifference (const juce::Image& image, const juce::MemoryBlock& reference)
{
    // Takes for granted that the reference holds width x height x 4 bytes; the caller asserts that
    // first.
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const auto* expected = static_cast<const std::uint8_t*> (reference.getData());
    const auto rowBytes = image.getWidth() * 4;
    int worst = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < rowBytes; ++x)
            worst = std::max (worst,
                              std::abs ((int)pixels.getLinePointer (y)[x] - (int)expected[y * rowBytes + x]));
    return worst;
}

TEST (CameraFrameConverter, ColourBarsEqualFfmpegsOwnConversion)
{
    testing_support::TempDirectory temp;
    // One converter serves all the formats in turn, so anything it keeps from one format must not
    // spoil the next.
    CameraFrameConverter converter;
    for (const auto& c : formatCases)
    {
        SCOPED_TRACE (c.name);
        const auto bars = makeBars (temp, c.ffmpegFormat);
        ASSERT_GT (bars.frame.getSize(), 0u) << "ffmpeg could not make the fixture";
        // 320 x 240 x 4 makes 307200 bytes; any other size means that the reference is not the
        // expected picture.
        ASSERT_EQ (bars.reference.getSize(), (size_t)kWidth * kHeight * 4);

        const auto frame = bars.capture (c.format, kWidth, kHeight);
        const auto image = converter.convert (frame);
        ASSERT_TRUE (image.isValid());
        ASSERT_EQ (image.getFormat(), juce::Image::ARGB);

        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        const auto* expected = static_cast<const std::uint8_t*> (bars.reference.getData());
        int worst = 0;
        double total = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth * 4; ++x)
            {
                const int difference =
                    std::abs ((int)pixels.getLinePointer (y)[x] - (int)expected[y * kWidth * 4 + x]);
                worst = std::max (worst, difference);
                total += difference;
            }
        // Rounding may differ by up to 2 in a single byte.
        EXPECT_LE (worst, 2);
        // The mean catches what the limit above lets through: an image with each byte off by one
        // has a worst difference of 1 but a mean of 1.0, and fails here.
        EXPECT_LT (total / (kWidth * kHeight * 4), 0.5);
    }
}

// At widths such as these the scaler writes up to 56 bytes past a tightly packed picture's last row: the
// images it makes have room for that, and an image of the caller's is never written past its end.
TEST (CameraFrameConverter, WidthsTheScalerWritesPastStayInsideTheirImages)
{
    // An even number of rows, and even widths below, suit NV12, where two rows and two columns
    // share their chroma.
    constexpr int kRows = 40;
    // The value the guard row is filled with; a byte that no longer has it was overwritten.
    constexpr std::uint8_t kGuard = 0x5A;
    testing_support::TempDirectory temp;
    CameraFrameConverter converter;
    for (const int width : {426, 858})
        for (const auto& c : formatCases)
        {
            SCOPED_TRACE (juce::String (c.name) + " " + juce::String (width));
            const auto bars = makeBars (temp, c.ffmpegFormat, width, kRows);
            ASSERT_GT (bars.frame.getSize(), 0u) << "ffmpeg could not make the fixture";
            ASSERT_EQ (bars.reference.getSize(), (size_t)width * kRows * 4);
            const auto frame = bars.capture (c.format, width, kRows);

            // First the image that the converter allocates itself, then the same frame written
            // into memory that the caller owns.
            const auto made = converter.convert (frame);
            ASSERT_TRUE (made.isValid());
            EXPECT_LE (worstDifference (made, bars.reference), 2);

            // The caller's image is the top of a taller one whose last row is a guard.
            juce::Image whole (juce::Image::ARGB, width, kRows + 1, false);
            {
                // This scope ends the write access before the converter opens the same pixels.
                const juce::Image::BitmapData pixels (whole, juce::Image::BitmapData::writeOnly);
                // The loop includes row kRows, the guard, so 41 rows are filled.
                for (int y = 0; y <= kRows; ++y)
                    std::memset (pixels.getLinePointer (y), kGuard, (size_t)width * 4);
            }
            // A clipped image shares its pixels with the whole one, so anything written past the
            // end of the top part lands in the guard row, where it can be seen, and not in foreign
            // memory.
            auto top = whole.getClippedImage ({0, 0, width, kRows});
            ASSERT_TRUE (converter.convertInto (frame, top));
            EXPECT_LE (worstDifference (top, bars.reference), 2);
            const juce::Image::BitmapData guard (whole, 0, kRows, width, 1,
                                                 juce::Image::BitmapData::readOnly);
            // At a width of 426 all 1704 guard bytes must be left. The picture comparison above
            // would not notice an overrun, since it looks at the top rows alone.
            EXPECT_EQ (std::count (guard.data, guard.data + width * 4, kGuard), width * 4)
                << "written past the picture";
        }
}

TEST (CameraFrameConverter, UnusableFramesGiveNoImageAndAreNeverReadPastTheirEnd)
{
    CameraFrameConverter converter;
    // Exactly the bytes each case claims, on the heap, so that a read past them is caught by the sanitizer.
    auto check =
        [&converter] (const char* name, CapturePixelFormat format, int w, int h, int stride, size_t bytes)
    {
        // Each case names a format, a size and a row stride, where 0 stands for tightly packed
        // rows, followed by the number of bytes really present.
        SCOPED_TRACE (name);
        std::vector<std::uint8_t> data (bytes, 0x80);
        CaptureFrame frame;
        frame.format = format;
        frame.width = w;
        frame.height = h;
        frame.bytesPerLine = stride;
        frame.data = data.data();
        frame.size = data.size();
        EXPECT_FALSE (converter.convert (frame).isValid());
    };

    // 64 x 48 x 2 is 6144 bytes; one is missing.
    check ("short YUYV", CapturePixelFormat::yuyv, 64, 48, 0, 64 * 48 * 2 - 1);
    // NV12 needs 3072 bytes of luma and 1536 of chroma, 4608 in all. With 4607 the luma plane is
    // complete and only the chroma falls short.
    check ("short NV12 chroma", CapturePixelFormat::nv12, 64, 48, 0, 64 * 48 + 64 * 24 - 1);
    // A row of 64 RGB pixels takes 192 bytes, so a stride of 100 is impossible, although the total
    // would do for packed rows.
    check ("stride below a row", CapturePixelFormat::rgb24, 64, 48, 100, 64 * 48 * 3);
    // The last row needs no padding: 47 strides of 200 plus 192 bytes make 9592, and this is one
    // less.
    check ("short padded rows", CapturePixelFormat::rgb24, 64, 48, 200, 200 * 47 + 64 * 3 - 1);
    check ("too wide", CapturePixelFormat::yuyv, CameraFrameConverter::maxDimension + 2, 2, 0, 64);
    // The buffer is not empty here, so it is the zero width that has to be refused.
    check ("no size", CapturePixelFormat::bgr24, 0, 10, 0, 30);
    check ("corrupt JPEG", CapturePixelFormat::mjpeg, 64, 48, 0, 40);
    check ("empty JPEG", CapturePixelFormat::mjpeg, 64, 48, 0, 0);

    // A padded stride is honoured.
    std::vector<std::uint8_t> padded ((size_t)200 * 47 + 64 * 3, 0);
    // This buffer has 9592 bytes, exactly the least that a stride of 200 allows, so the last row
    // comes without its 8 bytes of padding and must still be accepted.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
        {
            padded[(size_t)y * 200 + (size_t)x * 3] = 10;     // B
            padded[(size_t)y * 200 + (size_t)x * 3 + 1] = 20; // G
            padded[(size_t)y * 200 + (size_t)x * 3 + 2] = 30; // R
        }
    CaptureFrame frame;
    frame.format = CapturePixelFormat::bgr24;
    frame.width = 64;
    frame.height = 48;
    frame.bytesPerLine = 200;
    frame.data = padded.data();
    frame.size = padded.size();
    // The converter that refused all the frames above has to be able to convert a good one.
    const auto image = converter.convert (frame);
    ASSERT_TRUE (image.isValid());
    // The last pixel shows whether the stride was used. It starts at 47 x 200 + 63 x 3 = 9589;
    // with packed rows it would be read at 9213, in the middle of another pixel, and its channels
    // would come out shifted.
    EXPECT_EQ (image.getPixelAt (63, 47), juce::Colour (30, 20, 10));
}

} // namespace
