/*
 * Checks a video driver against textures it really creates, fills and shows pictures in. The tests
 * that touch a texture run their body as a lambda on a TaskRenderThread and assert that run
 * returned true; the format test needs no render thread. Texture contents are read back by name,
 * and the driver's count of fill locks shows whether a fill did any work or was skipped.
 */
#include "video/sources/VideoDriver.h"

#include "video/tests/support/TaskRenderThread.h"

#include <OGRE/OgreTextureManager.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{

using video::VideoDriver;
using video_testing::readTexture;
using video_testing::TaskRenderThread;
using video_testing::textureIsUniform;

// Packed with alpha in the top byte, then red, green and blue, as the words read back from a
// texture are.
constexpr std::uint32_t kOpaqueBlack = 0xff000000;

} // namespace

TEST (VideoDriver, DecodesIntoBgra)
{
    VideoDriver driver;
    EXPECT_EQ (driver.getPixelFormat(), 28); // AV_PIX_FMT_BGRA
}

TEST (VideoDriver, TexturesStartOpaqueBlackAndTwoClientsOfOneFileGetTwoNames)
{
    TaskRenderThread render;
    ASSERT_TRUE (render.run (
        [&]
        {
            // Both drivers are alive at once and start from the same path, so equal names would
            // collide in Ogre's texture manager, which holds one resource per name.
            VideoDriver first, second;
            const juce::String path ("/clips/one.mp4");
            first.createTexture (first.makeUniqueTextureName (path), 64, 36);
            second.createTexture (second.makeUniqueTextureName (path), 64, 36);
            EXPECT_NE (first.getTextureName(), second.getTextureName());
            EXPECT_TRUE (first.getTextureName().startsWith (path + "_randomseed_"));
            EXPECT_EQ (first.getTexturePixelFormat(), Ogre::PF_A8R8G8B8);
            EXPECT_EQ (first.getBytesPerPixel(), 4);
            EXPECT_TRUE (textureIsUniform (first.getTextureName(), kOpaqueBlack));

            // Copied before the second createTexture, after which the driver reports the new name
            // and the old one could no longer be looked up.
            const auto name = first.getTextureName().toStdString();
            first.createTexture (first.makeUniqueTextureName (path), 32, 18);
            EXPECT_FALSE (Ogre::TextureManager::getSingleton().resourceExists (name)) << "the old one goes";
        }));
}

TEST (VideoDriver, ShowsPicturesAndBlackWithoutOrWithTooFewPixels)
{
    TaskRenderThread render;
    ASSERT_TRUE (render.run (
        [&]
        {
            VideoDriver driver;
            driver.createTexture ("driverPicture", 8, 4);
            std::vector<std::uint8_t> bgra (8 * 4 * 4);
            for (size_t i = 0; i < bgra.size(); i += 4)
            {
                // The index runs from 0 to 31 here, so it fits a byte and a shifted or swapped row
                // shows up as a wrong blue.
                bgra[i] = static_cast<std::uint8_t> (i / 4); // blue counts the pixels
                bgra[i + 1] = 0x20;
                bgra[i + 2] = 0x40;
                bgra[i + 3] = 0xff;
            }
            driver.showFrame (bgra.data(), static_cast<int> (bgra.size()));
            const auto shown = readTexture ("driverPicture");
            ASSERT_EQ (shown.size(), 32u);
            // The bytes blue, green, red, alpha read as one little-endian word: pixel 5 is 05 20
            // 40 ff in memory and 0xff402005 here.
            for (size_t i = 0; i < shown.size(); ++i)
                EXPECT_EQ (shown[i], 0xff402000u | static_cast<std::uint32_t> (i)) << i;

            driver.showFrame (nullptr, 0);
            EXPECT_TRUE (textureIsUniform ("driverPicture", kOpaqueBlack));

            // The whole picture is shown again first, so that the black found after the short one
            // (127 of 128 bytes) cannot be left over from the null frame.
            driver.showFrame (bgra.data(), static_cast<int> (bgra.size()));
            driver.showFrame (bgra.data(), static_cast<int> (bgra.size()) - 1);
            EXPECT_TRUE (textureIsUniform ("driverPicture", kOpaqueBlack)) << "a short picture is not read";
        }));
}

TEST (VideoDriver, ASecondFillOfTheSameColourLocksNothingUnlessAPictureCameBetween)
{
    TaskRenderThread render;
    ASSERT_TRUE (render.run (
        [&]
        {
            VideoDriver driver;
            driver.createTexture ("driverFill", 16, 9);
            // The one lock comes from createTexture, which blackens the new texture; the fill
            // below asks for that same colour and adds none.
            EXPECT_EQ (driver.getFillLocks(), 1);
            driver.fillColour (0, 0, 0, 255);
            EXPECT_EQ (driver.getFillLocks(), 1);
            // This null frame and the repeated black fill after it add one lock between them, 1 to
            // 2.
            driver.showFrame (nullptr, 0);
            driver.fillColour (0, 0, 0, 255);
            EXPECT_EQ (driver.getFillLocks(), 2);

            driver.fillColour (0x10, 0x20, 0x30, 0x40);
            EXPECT_EQ (driver.getFillLocks(), 3);
            EXPECT_TRUE (textureIsUniform ("driverFill", 0x40102030u));
            // Alpha is written like the other channels, so the result is 0 in all four bytes and
            // not opaque black.
            driver.fillColour (0, 0, 0, 0);
            EXPECT_TRUE (textureIsUniform ("driverFill", 0u));
        }));
}

TEST (VideoDriver, TexturesOfOtherFormatsAreNeverFilled)
{
    TaskRenderThread render;
    ASSERT_TRUE (render.run (
        [&]
        {
            VideoDriver driver;
            driver.createTexture ("driverLuminance", 16, 9, Ogre::PF_L8);
            ASSERT_EQ (driver.getTexturePixelFormat(), Ogre::PF_L8);
            EXPECT_EQ (driver.getBytesPerPixel(), 1);
            driver.fillColour (255, 255, 255, 255);
            // Still 0 after both the creation and an explicit fill.
            EXPECT_EQ (driver.getFillLocks(), 0);

            driver.createTexture ("driverRgb", 16, 9, Ogre::PF_R8G8B8);
            // Ogre may grant another format than the one asked for, so the count is checked only
            // if the three-byte format was really given.
            if (driver.getTexturePixelFormat() == Ogre::PF_R8G8B8)
            {
                EXPECT_EQ (driver.getFillLocks(), 1);
            }
        }));
}
