/*
 * Checks a source that shows one flat colour: how the four numbers of its "color" parameter become
 * the bytes of a pixel, and what loading it again does. The colour can be set before the load or
 * changed afterwards, and each change is read back from the texture.
 */
#include "video/sources/SourceEmpty.h"

#include "video/tests/support/TaskRenderThread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (SourceEmpty, IsOneColourOfEightyByFortyFiveWithoutFiltering)
{
    video_testing::TaskRenderThread render;
    ASSERT_TRUE (render.run (
        [&]
        {
            video::SourceEmpty colour;
            EXPECT_EQ (colour.getTextureFiltering(), 0);
            EXPECT_TRUE (colour.setParameter ("color", 255, 0, 0, 255)) << "stored before the load";
            ASSERT_TRUE (colour.load ({}));
            const auto first = colour.getTextureName();
            EXPECT_TRUE (first.startsWith ("SourceEmpty"));
            const auto words = video_testing::readTexture (first);
            ASSERT_EQ (words.size(), 80u * 45u);
            EXPECT_TRUE (video_testing::textureIsUniform (first, 0xffff0000u)) << "alpha, blue, green, red";
            EXPECT_FALSE (colour.update (true));

            struct Case
            {
                const char* name;
                double a, b, c, d;
                std::uint32_t word;
            };
            const auto inf = std::numeric_limits<double>::infinity();
            // The arguments are alpha, blue, green, red, while a word holds alpha, red, green,
            // blue from the high byte down. So 0x40, 0x10, 0x20, 0x30 give 0x40302010. Ties go to
            // the even neighbour: 254.5 gives 0xfe and 2.5 gives 2. NaN and minus infinity give 0,
            // while infinity and 1e300 give 255.
            const Case cases[] = {
                {"256 wraps to 0", 256, 0, 0, 255, 0x00ff0000u},
                {"each value in its byte", 0x40, 0x10, 0x20, 0x30, 0x40302010u},
                {"ties round to even", 254.5, 0.5, 1.5, 2.5, 0xfe020200u},
                {"not finite", std::nan (""), inf, -inf, 1e300, 0x00ff00ffu},
            };
            for (const auto& c : cases)
            {
                SCOPED_TRACE (c.name);
                EXPECT_TRUE (colour.setParameter ("color", c.a, c.b, c.c, c.d));
                EXPECT_TRUE (video_testing::textureIsUniform (first, c.word));
            }

            EXPECT_FALSE (colour.setParameter ("colour", 1, 2, 3, 4));
            EXPECT_TRUE (video_testing::textureIsUniform (first, 0x00ff00ffu))
                << "another name changes nothing";

            ASSERT_TRUE (colour.load ({}));
            // A second load makes a new texture under a new name and removes the old one, so a
            // name kept from before must not be used any more.
            EXPECT_NE (colour.getTextureName(), first);
            EXPECT_FALSE (Ogre::TextureManager::getSingleton().resourceExists (first.toStdString()));
        }));
}
