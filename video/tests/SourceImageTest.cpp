/*
 * Checks how still pictures get from a file into a texture, and how bad files are turned away. A
 * path is tried as a file first, and a missing one is looked up in Ogre's resource locations.
 * Pictures can be loaded in one step, or opened and prepared ahead and then installed by the load.
 * The tests write their own pictures, cut-off files and bare headers into a temporary folder, then
 * compare sizes, pixels or log lines.
 */
#include "video/sources/SourceImage.h"

#include "video/tests/support/TaskRenderThread.h"
#include "video/tests/support/VideoClips.h"

#include "foundation/tests/support/LogLines.h"
#include "foundation/tests/support/TestSupport.h"

#include <OGRE/OgreResourceGroupManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace
{

// A 6 x 4 picture: red on the left half, blue on the right.
juce::Image makeTwoColourPicture()
{
    juce::Image image (juce::Image::ARGB, 6, 4, true);
    // The columns 0 to 2 are red and 3 to 5 blue, so a texture that is mirrored or has its colour
    // channels swapped shows up in the first row alone.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            image.setPixelAt (x, y, x < 3 ? juce::Colours::red : juce::Colours::blue);
    return image;
}

bool writePicture (const juce::File& file, juce::ImageFileFormat& format)
{
    // A juce::FileOutputStream appends to a file that already exists, so an old one has to go
    // first or the new picture would follow its bytes.
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && format.writeImageToStream (makeTwoColourPicture(), out);
}

} // namespace

TEST (SourceImage, DecodesFilesByExtensionAndLooksUpMissingOnesInOgresLocations)
{
    testing_support::TempDirectory folder;
    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    ASSERT_TRUE (writePicture (folder.file ("two.png"), png));
    ASSERT_TRUE (writePicture (folder.file ("two.jpg"), jpeg));
    const auto located = folder.file ("located");
    ASSERT_TRUE (located.createDirectory());
    // This picture lies one folder down, so its bare name finds it only while that folder is a
    // resource location.
    ASSERT_TRUE (writePicture (located.getChildFile ("only-here.png"), png));
    ASSERT_TRUE (folder.file ("noextension").replaceWithData ("x", 1));
    ASSERT_TRUE (folder.file ("broken.png").replaceWithText ("\x89PNG but not really"));
    juce::MemoryBlock head;
    folder.file ("two.png").loadFileAsData (head);
    // Half of a valid PNG: it begins correctly and ends too soon, unlike broken.png, which is
    // wrong almost from the start.
    head.setSize (head.getSize() / 2);
    ASSERT_TRUE (folder.file ("truncated.png").replaceWithData (head.getData(), head.getSize()));

    video_testing::TaskRenderThread render;
    ASSERT_TRUE (render.run (
        [&]
        {
            {
                // The inner block ends this picture's life, so that the check after it sees what
                // destruction leaves behind.
                video::SourceImage picture;
                const auto path = folder.file ("two.png").getFullPathName();
                ASSERT_TRUE (picture.load (path));
                // The texture is named by the full path, with no random part added.
                EXPECT_EQ (picture.getTextureName(), path);
                EXPECT_EQ (picture.getWidth(), 6);
                EXPECT_EQ (picture.getHeight(), 4);
                EXPECT_TRUE (picture.update (false));
                const auto words = video_testing::readTexture (path);
                ASSERT_EQ (words.size(), 24u);
                // Words 0 and 5 are the two ends of the first row, as the picture is 6 pixels
                // wide: opaque red on the left and opaque blue on the right.
                EXPECT_EQ (words[0], 0xffff0000u);
                EXPECT_EQ (words[5], 0xff0000ffu);
            }
            EXPECT_FALSE (Ogre::TextureManager::getSingleton().resourceExists (
                folder.file ("two.png").getFullPathName().toStdString()))
                << "destruction removes the texture";

            video::SourceImage jpegPicture;
            EXPECT_TRUE (jpegPicture.load (folder.file ("two.jpg").getFullPathName()));
            EXPECT_EQ (jpegPicture.getWidth(), 6);

            auto& groups = Ogre::ResourceGroupManager::getSingleton();
            groups.addResourceLocation (located.getFullPathName().toStdString(), "FileSystem", "General");
            video::SourceImage fromLocation;
            // No such file exists relative to the working folder, so the name is resolved through
            // the location added above.
            EXPECT_TRUE (fromLocation.load ("only-here.png"));
            EXPECT_EQ (fromLocation.getHeight(), 4);
            groups.removeResourceLocation (located.getFullPathName().toStdString(), "General");

            // In turn: a file without an extension, one that is no PNG, one cut short, and one
            // that does not exist.
            for (const auto* name : {"noextension", "broken.png", "truncated.png", "nowhere.png"})
            {
                SCOPED_TRACE (name);
                video::SourceImage failing;
                const auto path = folder.file (name).getFullPathName();
                EXPECT_FALSE (failing.load (path));
                // A failed load must leave no texture behind, because the path is also the
                // texture's name and would stay taken.
                EXPECT_FALSE (Ogre::TextureManager::getSingleton().resourceExists (path.toStdString()));
            }
        }));
}

// A picture whose header declares more than the largest side is refused by its header, before anything is
// decoded: files of a few dozen bytes (a PNG, GIF or JPEG header and no pixels) are answered with the
// declared size. One declaring the largest side itself goes on to the decoder, which finds no pixels.
TEST (SourceImage, APictureDeclaringALargerSideThanATextureHoldsIsRefusedByItsHeader)
{
    const auto bytes = [] (std::vector<int> values)
    {
        juce::MemoryBlock block;
        // Takes the first byte of the int in memory, which is its low byte on a little-endian
        // machine. The callers therefore shift and mask the sizes themselves.
        for (const auto value : values)
            block.append (&value, 1);
        return block;
    };
    const auto png = [&] (int width, int height)
    {
        // The 8-byte signature, then one IHDR chunk: length 13, type, width and height as four
        // bytes each with the high byte first, 8 bits a channel, colour type 6 (with alpha), three
        // zero settings and a checksum left at zero. That makes 33 bytes; a width of 20000 is
        // stored as 0, 0, 0x4e, 0x20.
        return bytes ({0x89,
                       'P',
                       'N',
                       'G',
                       '\r',
                       '\n',
                       0x1a,
                       '\n',
                       0,
                       0,
                       0,
                       13,
                       'I',
                       'H',
                       'D',
                       'R',
                       width >> 24,
                       (width >> 16) & 0xff,
                       (width >> 8) & 0xff,
                       width & 0xff,
                       height >> 24,
                       (height >> 16) & 0xff,
                       (height >> 8) & 0xff,
                       height & 0xff,
                       8,
                       6,
                       0,
                       0,
                       0,
                       0,
                       0,
                       0,
                       0});
    };
    const auto gif = [&] (int width, int height)
    {
        // GIF stores each side in two bytes with the low byte first, so 65535 is the largest side
        // it can declare. The header is 13 bytes.
        return bytes (
            {'G', 'I', 'F', '8', '9', 'a', width & 0xff, width >> 8, height & 0xff, height >> 8, 0, 0, 0});
    };
    const auto jpeg = [&] (int width, int height)
    {
        // A start marker and a baseline frame header, which holds the height before the width,
        // high byte first: a width of 16385 is 0x40, 0x01. The length 17 covers everything after
        // the second marker, including the three components.
        return bytes ({0xff,       0xd8,         0xff, 0xc0, 0,    17, 8, height >> 8, height & 0xff,
                       width >> 8, width & 0xff, 3,    1,    0x22, 0,  2, 0x11,        1,
                       3,          0x11,         1});
    };
    struct Case
    {
        const char* name;
        juce::MemoryBlock header;
        juce::String logged;
    };
    // One side over the limit is enough, whatever the other is. 16385 is the first refused value,
    // while 16384 passes the header check on both sides and fails later with another message.
    const Case cases[]{
        {"wide.png", png (20000, 16), "is 20000 x 16 pixels, more than 16384 a side; it is not shown"},
        {"tall.gif", gif (8, 65535), "is 8 x 65535 pixels, more than 16384 a side; it is not shown"},
        {"wide.jpg", jpeg (16385, 8), "is 16385 x 8 pixels, more than 16384 a side; it is not shown"},
        {"largest.png", png (16384, 16384), "could not be decoded"},
    };
    testing_support::TempDirectory folder;
    video_testing::TaskRenderThread render;
    for (const auto& [name, header, logged] : cases)
    {
        SCOPED_TRACE (name);
        const auto path = folder.file (name).getFullPathName();
        ASSERT_TRUE (folder.file (name).replaceWithData (header.getData(), header.getSize()));
        // Made anew for each case, before the open, so the line looked for below comes from this
        // picture and not from an earlier one.
        testing_support::LogLines log;
        ASSERT_TRUE (render.run (
            [&]
            {
                video::SourceImage picture;
                // Only opened, never loaded: the refusal has to come at this stage already.
                EXPECT_FALSE (picture.open (path, false));
            }));
        EXPECT_TRUE (log.anyNames ("Video: the picture " + path + " " + logged));
    }
}

// A picture decoded ahead of its install, whatever its pixels' layout, fills its texture with the pixels
// ffmpeg decodes from the same file (as blue, green, red, alpha bytes): colours, grey and alpha kept.
TEST (SourceImage, APictureDecodedAheadFillsItsTextureWithThePicturesPixels)
{
    struct Case
    {
        const char* name;
        const char* fileName;
        const char* filters;
        const char* pixelFormat;
    };
    // One file for each pixel layout. The two alpha filters scale an opaque picture's alpha to a
    // half and a quarter, so a decoder that drops alpha and fills in 255 would fail.
    const Case cases[] = {
        {"colour", "rgb.png", "null", "rgb24"},
        {"colour and alpha", "rgba.png", "format=rgba,colorchannelmixer=aa=0.5", "rgba"},
        {"grey", "grey.png", "null", "gray"},
        {"grey and alpha", "greyalpha.png", "format=rgba,colorchannelmixer=aa=0.25", "ya8"},
        {"a JPEG", "colour.jpg", "null", "yuvj444p"},
    };
    testing_support::TempDirectory folder;
    // The expected pixels are made before the render thread starts; entry i belongs to case i.
    std::vector<juce::MemoryBlock> pixels (std::size (cases));
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        const auto file = folder.file (c.fileName), raw = folder.file (c.fileName + juce::String (".bgra"));
        ASSERT_TRUE (
            video_testing::runFfmpeg ({"-f", "lavfi", "-i", "testsrc2=size=16x8", "-vf", c.filters,
                                       "-pix_fmt", c.pixelFormat, "-frames:v", "1", file.getFullPathName()}))
            << c.name;
        // The expected bytes are decoded from the written file and not from the test pattern, so
        // what JPEG compression changed is in both sides of the comparison.
        ASSERT_TRUE (video_testing::runFfmpeg (
            {"-i", file.getFullPathName(), "-f", "rawvideo", "-pix_fmt", "bgra", raw.getFullPathName()}))
            << c.name;
        ASSERT_TRUE (raw.loadFileAsData (pixels[i]));
        // Four bytes for each of 16 x 8 pixels, 512 in all. The comparison below indexes this
        // block without further checks, so the size has to be right.
        ASSERT_EQ (pixels[i].getSize(), 16u * 8u * 4u) << c.name;
    }

    video_testing::TaskRenderThread render;
    ASSERT_TRUE (render.run (
        [&]
        {
            for (size_t i = 0; i < std::size (cases); ++i)
            {
                SCOPED_TRACE (cases[i].name);
                const auto path = folder.file (cases[i].fileName).getFullPathName();
                video::SourceImage ahead;
                ASSERT_TRUE (ahead.open (path, false));
                // The texture is prepared between the open and the load, so that the load installs
                // a picture decoded earlier.
                ASSERT_TRUE (ahead.prepareTexture());
                ASSERT_TRUE (ahead.load (path));
                const auto words = video_testing::readTexture (ahead.getTextureName());
                ASSERT_EQ (words.size(), 16u * 8u);
                const auto* bytes = static_cast<const std::uint8_t*> (pixels[i].getData());
                int worst = 0;
                // Channel 0 is a word's low byte, blue, which is also the first byte of a bgra
                // pixel. For pixel 1 and channel 2, red, bits 16 to 23 of word 1 are compared with
                // byte 6. Only the largest difference is kept, so a bad picture gives one failure
                // and not hundreds.
                for (size_t p = 0; p < words.size(); ++p)
                    for (int channel = 0; channel < 4; ++channel)
                        worst = std::max (
                            worst,
                            std::abs (static_cast<int> ((words[p] >> (8 * channel)) & 0xffu) -
                                      static_cast<int> (bytes[4 * p + static_cast<size_t> (channel)])));
                // The two JPEG decoders may round differently.
                EXPECT_LE (worst, 3) << "the largest difference of a channel";
            }
        }));
}
