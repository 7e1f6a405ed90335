/*
 * Checks a source that keeps generating random pictures on a thread of its own, started by the
 * load. The path picks the mode, and each mode has its own rules for the four bytes of a pixel.
 * The tests wait for a few passes, then check a generated picture and the texture, and also that
 * destroying one source in mid-work leaves another one running.
 */
#include "video/sources/SourceNoise.h"

#include "video/tests/support/TaskRenderThread.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace
{

using video::SourceNoise;

// Checks one generated picture against the byte rules of its mode.
void expectNoiseRules (const std::vector<std::uint8_t>& bytes, SourceNoise::Mode mode)
{
    ASSERT_FALSE (bytes.empty());
    std::set<std::uint32_t> pixels;
    // Pixels are four bytes each, and `p` points at the first of them.
    for (size_t i = 0; i < bytes.size(); i += 4)
    {
        const auto* p = bytes.data() + i;
        for (int k = 0; k < 4; ++k)
        {
            // In colour mode the fourth byte is alpha, fixed at 255 and not random, so the limit
            // of 254 does not apply to it.
            if (!(mode == SourceNoise::colour && k == 3))
            {
                ASSERT_LE (p[k], 254) << "random values are taken modulo 255";
            }
        }
        if (mode == SourceNoise::colour)
        {
            ASSERT_EQ (p[3], 255) << "opaque";
        }
        if (mode == SourceNoise::greyscale)
        {
            ASSERT_TRUE (p[0] == p[1] && p[1] == p[2] && p[2] == p[3]) << "one value in all four bytes";
        }
        // The four bytes are packed into one word so that the set counts different pixels and not
        // different bytes.
        pixels.insert (static_cast<std::uint32_t> (p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24));
    }
    // A filled picture holds exactly one colour. The bound for the others is low because greyscale
    // has only 255 possible values, however many pixels there are.
    if (mode == SourceNoise::fillColour)
        EXPECT_EQ (pixels.size(), 1u) << "one colour per pass";
    else
        EXPECT_GT (pixels.size(), 10u) << "every pixel drawn anew";
}

} // namespace

TEST (SourceNoise, EachModeFollowsItsByteRulesAndKeepsRegenerating)
{
    struct Case
    {
        const char* path;
        SourceNoise::Mode mode;
    };
    // The word after "noise:" picks the mode, and an unknown word falls back to greyscale.
    const Case cases[] = {{"noise:color", SourceNoise::colour},
                          {"noise:fillcolor", SourceNoise::fillColour},
                          {"noise:greyscale", SourceNoise::greyscale},
                          {"noise:anything", SourceNoise::greyscale}};

    video_testing::TaskRenderThread render;
    ASSERT_TRUE (render.run (
        [&]
        {
            for (const auto& c : cases)
            {
                SCOPED_TRACE (c.path);
                SourceNoise noise;
                EXPECT_TRUE (noise.setSize (64, 32));
                ASSERT_TRUE (noise.load (c.path));
                EXPECT_EQ (noise.getMode(), c.mode);
                EXPECT_TRUE (noise.getTextureName().startsWith (juce::String (c.path) + "_randomseed_"));
                // No update is called before this, so reaching three passes shows that the
                // generator runs on without being asked for each picture.
                ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop (
                    [&] { return noise.getGeneratedCount() >= 3; }));
                expectNoiseRules (noise.copyFrontPicture(), c.mode);
                EXPECT_TRUE (noise.update (false));
                if (c.mode == SourceNoise::colour)
                {
                    // The top byte of a word is alpha, so the opaque pixels have to arrive in the
                    // texture still opaque.
                    for (auto word : video_testing::readTexture (noise.getTextureName()))
                        ASSERT_EQ (word >> 24, 0xffu);
                }
            }
        }));
}

TEST (SourceNoise, TwoOfOnePathGetTwoTexturesAndDestructionStopsTheGenerator)
{
    video_testing::TaskRenderThread render;
    ASSERT_TRUE (render.run (
        [&]
        {
            // On the heap, so that it can be destroyed in the middle of the test while `second`
            // lives on.
            auto first = std::make_unique<SourceNoise>();
            SourceNoise second;
            ASSERT_TRUE (first->load ("noise:color"));
            ASSERT_TRUE (second.load ("noise:color"));
            // Both names begin with the same path; the random part after it keeps them apart.
            EXPECT_NE (first->getTextureName(), second.getTextureName());
            EXPECT_EQ (first->getWidth(), 640);
            EXPECT_EQ (first->getHeight(), 480);
            ASSERT_TRUE (first->isGenerating());
            // Copied now, because the source that could tell its name is gone after the reset.
            const auto name = first->getTextureName().toStdString();
            first.reset(); // while generating: the thread ends before the buffers go
            EXPECT_FALSE (Ogre::TextureManager::getSingleton().resourceExists (name));
            EXPECT_TRUE (second.isGenerating());
        }));
}
