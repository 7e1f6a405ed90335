#include "video/sources/SourceImage.h"

#include "video/tests/support/TaskRenderThread.h"

#include "foundation/tests/support/TestSupport.h"

#include <OGRE/OgreResourceGroupManager.h>

#include <gtest/gtest.h>

namespace
{

// A 6 x 4 picture: red on the left half, blue on the right.
juce::Image makeTwoColourPicture()
{
    juce::Image image (juce::Image::ARGB, 6, 4, true);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            image.setPixelAt (x, y, x < 3 ? juce::Colours::red : juce::Colours::blue);
    return image;
}

bool writePicture (const juce::File& file, juce::ImageFileFormat& format)
{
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
    ASSERT_TRUE (writePicture (located.getChildFile ("only-here.png"), png));
    ASSERT_TRUE (folder.file ("noextension").replaceWithData ("x", 1));
    ASSERT_TRUE (folder.file ("broken.png").replaceWithText ("\x89PNG but not really"));
    juce::MemoryBlock head;
    folder.file ("two.png").loadFileAsData (head);
    head.setSize (head.getSize() / 2);
    ASSERT_TRUE (folder.file ("truncated.png").replaceWithData (head.getData(), head.getSize()));

    video_testing::TaskRenderThread render;
    ASSERT_TRUE (render.run (
        [&]
        {
            {
                video::SourceImage picture;
                const auto path = folder.file ("two.png").getFullPathName();
                ASSERT_TRUE (picture.load (path));
                EXPECT_EQ (picture.getTextureName(), path);
                EXPECT_EQ (picture.getWidth(), 6);
                EXPECT_EQ (picture.getHeight(), 4);
                EXPECT_TRUE (picture.update (false));
                const auto words = video_testing::readTexture (path);
                ASSERT_EQ (words.size(), 24u);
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
            EXPECT_TRUE (fromLocation.load ("only-here.png"));
            EXPECT_EQ (fromLocation.getHeight(), 4);
            groups.removeResourceLocation (located.getFullPathName().toStdString(), "General");

            for (const auto* name : {"noextension", "broken.png", "truncated.png", "nowhere.png"})
            {
                SCOPED_TRACE (name);
                video::SourceImage failing;
                const auto path = folder.file (name).getFullPathName();
                EXPECT_FALSE (failing.load (path));
                EXPECT_FALSE (Ogre::TextureManager::getSingleton().resourceExists (path.toStdString()));
            }
        }));
}
