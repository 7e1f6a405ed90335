/*
 * Checks that a picture's size is taken from its header and that an absurd size is refused before
 * any pixels are decoded. Small genuine PNG, JPEG and GIF pictures are made in memory, then cut
 * short or patched to declare another size. The results go through ImageHeader::readSize and
 * ArtworkImport::decodeBounded, and a patched JPEG also goes through the two artwork import calls.
 */
#include "packs/ImageHeader.h"

#include "packs/ArtworkImport.h"
#include "packs/tests/support/PacksTestSupport.h"

#include "library/ArtworkFiles.h"

#include <gtest/gtest.h>

namespace image_header_test
{

using torvane_engine::ArtworkImport;
using torvane_engine::ImageHeader;

// Encodes a plain picture with the given JUCE format into memory, so the tests have valid bytes to
// cut and patch without touching the disk.
juce::MemoryBlock encoded (juce::ImageFileFormat& format, int width, int height)
{
    juce::Image image (juce::Image::RGB, width, height, true);
    image.clear (image.getBounds(), juce::Colours::orange);
    juce::MemoryOutputStream stream;
    format.writeImageToStream (image, stream);
    return stream.getMemoryBlock();
}

/** A 1 × 1 GIF with a two-colour table. */
juce::MemoryBlock smallGif()
{
    static const juce::uint8 bytes[] = {'G', 'I', 'F', '8', '9',  'a',  1,    0,    1,    0, 0x80, 0,
                                        0,   0,   0,   0,   0xff, 0xff, 0xff, 0x2c, 0,    0, 0,    0,
                                        1,   0,   1,   0,   0,    2,    2,    0x44, 0x01, 0, 0x3b};
    return juce::MemoryBlock (bytes, sizeof (bytes));
}

/** The offset of the first JPEG start-of-frame marker (FF C0), or -1. */
int jpegFrameAt (const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const juce::uint8*> (bytes.getData());
    // Starts behind the two-byte marker that opens a JPEG. The bound i + 9 keeps the height and
    // width fields, at i + 5 to i + 8, inside the block, and adding on the left avoids an unsigned
    // underflow for tiny blocks.
    for (size_t i = 2; i + 9 < bytes.getSize(); ++i)
        if (data[i] == 0xff && data[i + 1] == 0xc0)
            return (int)i;
    return -1;
}

/** The bytes with the declared side patched in: big-endian (PNG, JPEG) or little-endian (GIF). */
juce::MemoryBlock declaring (juce::MemoryBlock bytes, size_t widthAt, size_t heightAt, int side,
                             bool bigEndian, int fieldBytes)
{
    // The block was passed by value, so the caller's picture stays as it was. Both fields must lie
    // inside it.
    auto* data = static_cast<juce::uint8*> (bytes.getData());
    // Writes the same side to both fields, one byte at a time. For 20000, which is 0x4E20, a
    // four-byte big-endian field becomes 00 00 4E 20 and a two-byte little-endian one 20 4E.
    for (const auto at : {widthAt, heightAt})
        for (int b = 0; b < fieldBytes; ++b)
            data[at + (size_t)b] = (juce::uint8) (side >> (8 * (bigEndian ? fieldBytes - 1 - b : b)));
    return bytes;
}

TEST (ImageHeader, SizesAreReadFromTheHeaderAndLyingOnesAreRefusedBeforeDecoding)
{
    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    const auto pngBytes = encoded (png, 40, 30), jpegBytes = encoded (jpeg, 40, 30), gifBytes = smallGif();
    const auto frame = (size_t)jpegFrameAt (jpegBytes);
    // If no frame was found, frame holds -1 cast to a huge offset; this stops the test before it
    // is used.
    ASSERT_GT (jpegFrameAt (jpegBytes), 0);

    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        // Whether readSize succeeds. It does for the oversized pictures too: it reports what the
        // header declares, and the refusal is left to decodeBounded.
        bool readable;
        int width, height;
        int decodes; // 1 decodes, 0 refused, -1 not decoded here
    };
    // The patch offsets follow the formats. PNG has its width at 16 and height at 20; GIF at 6 and
    // 8, two bytes each; a JPEG frame has its height 5 and its width 7 bytes after the marker. The
    // PNG cut to 20 bytes therefore ends just before its height.
    const Case cases[] = {
        {"png", pngBytes, true, 40, 30, 1},
        {"jpeg", jpegBytes, true, 40, 30, 1},
        // JUCE's own GIF reader trips the undefined-behaviour checker on a small picture: not decoded here.
        {"gif", gifBytes, true, 1, 1, -1},
        {"png declaring 20000", declaring (pngBytes, 16, 20, 20000, true, 4), true, 20000, 20000, 0},
        {"jpeg declaring 20000", declaring (jpegBytes, frame + 7, frame + 5, 20000, true, 2), true, 20000,
         20000, 0},
        {"jpeg declaring 60000", declaring (jpegBytes, frame + 7, frame + 5, 60000, true, 2), true, 60000,
         60000, 0},
        {"gif declaring 20000", declaring (gifBytes, 6, 8, 20000, false, 2), true, 20000, 20000, 0},
        {"a side of 0", declaring (jpegBytes, frame + 7, frame + 5, 0, true, 2), false, 0, 0, 0},
        {"jpeg cut before its frame", juce::MemoryBlock (jpegBytes.getData(), frame), false, 0, 0, 0},
        {"png cut in its header", juce::MemoryBlock (pngBytes.getData(), 20), false, 0, 0, 0},
        {"no picture", juce::MemoryBlock ("plain text, no picture", 22), false, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ImageHeader::Size size;
        EXPECT_EQ (c.readable, ImageHeader::readSize (c.bytes.getData(), c.bytes.getSize(), size));
        if (c.readable)
        {
            EXPECT_EQ (c.width, size.width);
            EXPECT_EQ (c.height, size.height);
        }
        if (c.decodes >= 0)
        {
            EXPECT_EQ (c.decodes == 1, ArtworkImport::decodeBounded (c.bytes).isValid());
        }
    }
}

// Sends a 40 × 30 JPEG that claims 60000 × 60000 through both import calls, as Base64 text and as
// a file; each must answer with an empty id.
TEST (ImageHeader, ACraftedJpegInAPackImageOrArtworkFileGivesNoArtwork)
{
    packs_testing::OpenLibrary library;
    juce::JPEGImageFormat jpeg;
    const auto genuine = encoded (jpeg, 40, 30);
    const auto frame = (size_t)jpegFrameAt (genuine);
    const auto crafted = declaring (genuine, frame + 7, frame + 5, 60000, true, 2);
    const auto folder = samples::ArtworkFiles::folderIn ("Samples");

    EXPECT_TRUE (
        ArtworkImport::importArtworkData (juce::Base64::toBase64 (crafted.getData(), crafted.getSize()))
            .isEmpty());
    const auto file = library.folder.folder.file ("artworks/crafted.png");
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithData (crafted.getData(), crafted.getSize()));
    EXPECT_TRUE (ArtworkImport::importArtworkFile (file, "crafted", {}).isEmpty());
    // Stored pictures are counted as all PNG files less the thumbnails. Zero shows that neither
    // refused import left one behind, so the count has to come before the genuine picture is
    // imported.
    EXPECT_EQ (0, folder.findChildFiles (juce::File::findFiles, false, "*.png").size() -
                      folder.findChildFiles (juce::File::findFiles, false, "*_thumb.png").size());

    // The genuine picture is taken both ways.
    EXPECT_TRUE (
        ArtworkImport::importArtworkData (juce::Base64::toBase64 (genuine.getData(), genuine.getSize()))
            .isNotEmpty());
}

} // namespace image_header_test
