/*
 * Checks free drawing and image functions by comparing pixels with values worked out in the tests.
 * The drawing functions are rendered into a transparent image by a shared helper, then compared
 * with plain JUCE drawing, with geometry computed per pixel or with the lengths of dashes. The
 * image functions are also called with null images, mismatched sizes and other pixel formats.
 * Rectangle merging is tested on a pixel grid, with small cases of known size and with a large
 * pseudo-random set.
 */
#include "foundation/vice/GraphicsUtilities.h"

#include "foundation/tests/ComponentTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace
{

using Rect = juce::Rectangle<int>;

juce::Image filled (juce::Image::PixelFormat format, int w, int h, juce::Colour colour)
{
    juce::Image image (format, w, h, true);
    image.clear (image.getBounds(), colour);
    return image;
}

// Reads the stored pixel directly, because getPixelAt() converts back to straight alpha and may
// round. The cast holds only for ARGB images, whose pixels are laid out as PixelARGB.
juce::PixelARGB premultiplied (const juce::Image& image, int x, int y)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    return *reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
}

// The covered pixels of a list of rectangles, each rectangle counted once per pixel it covers.
std::vector<int> coverage (const std::vector<Rect>& rectangles, int size)
{
    // One counter per pixel, row by row, so pixel (x, y) is at y * size + x. Parts of a rectangle
    // outside the grid are clipped and go unnoticed, so callers must choose a size that holds all
    // their input.
    std::vector<int> counts (static_cast<size_t> (size * size), 0);
    for (auto& r : rectangles)
        for (int y = std::max (0, r.getY()); y < std::min (size, r.getBottom()); ++y)
            for (int x = std::max (0, r.getX()); x < std::min (size, r.getRight()); ++x)
                ++counts[static_cast<size_t> (y * size + x)];
    return counts;
}

// Checks the output in two steps: it must cover exactly the input's pixels, each once, and no two
// neighbours may meet along part of a side edge or be left unmerged when stacked with equal width.
void expectConsolidated (const std::vector<Rect>& input, const std::vector<Rect>& output, int size)
{
    const auto before = coverage (input, size);
    const auto after = coverage (output, size);
    for (size_t i = 0; i < before.size(); ++i)
    {
        // A failed ASSERT leaves only this helper, so the pair checks are skipped while the
        // calling test goes on to its next case.
        ASSERT_EQ (after[i], before[i] > 0 ? 1 : 0) << "pixel " << i % size << ", " << i / size;
    }

    for (size_t i = 0; i < output.size(); ++i)
        for (size_t j = i + 1; j < output.size(); ++j)
        {
            const auto& a = output[i];
            const auto& b = output[j];
            const auto sideBySide = a.getRight() == b.getX() || b.getRight() == a.getX();
            // Strict comparisons mean that rectangles touching only at a corner do not count as
            // neighbours.
            const auto rowsMeet = a.getY() < b.getBottom() && b.getY() < a.getBottom();
            if (sideBySide && rowsMeet)
            {
                EXPECT_TRUE (a.getY() == b.getY() && a.getHeight() == b.getHeight())
                    << a.toString() << " meets " << b.toString() << " along part of an edge";
            }
            const auto stacked = a.getBottom() == b.getY() || b.getBottom() == a.getY();
            EXPECT_FALSE (stacked && a.getX() == b.getX() && a.getWidth() == b.getWidth())
                << a.toString() << " and " << b.toString() << " were not merged";
        }
}

// Pixels drawn by a graphics call into a white-on-transparent mask.
template <typename Draw> juce::Image mask (int w, int h, Draw&& draw)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    draw (g);
    return image;
}

} // namespace

TEST (GraphicsUtilities, BrightnessFollowsThePositionAndTheAverageTakesRoundedMeans)
{
    const auto colour = juce::Colour (0xff4080c0);
    // The position 0.5 is neutral. Below it the darkening amount grows with the distance, above it
    // the brightening: at 0.25, halfway to the dark end, 0.6 is halved to 0.3.
    EXPECT_EQ (vice::adjustBrightness (colour, 0.6f, 0.4f, 0.5f), colour);
    EXPECT_EQ (vice::adjustBrightness (colour, 0.6f, 0.4f, 0.0f), colour.darker (0.6f));
    EXPECT_EQ (vice::adjustBrightness (colour, 0.6f, 0.4f, 1.0f), colour.brighter (0.4f));
    EXPECT_EQ (vice::adjustBrightness (colour, 0.6f, 0.4f, 0.25f), colour.darker (0.3f));

    // The channels average without weighting by alpha, so the fully transparent colour still
    // counts. Red is (10 + 11) / 2 = 10.5, giving 10, and blue is (31 + 0) / 2 = 15.5, giving 16;
    // the pair tells rounding to even from rounding up or down.
    const auto mean = vice::averageColour (juce::Colour (0xff0a141f), juce::Colour (0x000b2800));
    EXPECT_EQ (mean.getRed(), 10) << "10.5 rounds to the even neighbour";
    EXPECT_EQ (mean.getGreen(), 30);
    EXPECT_EQ (mean.getBlue(), 16);
    EXPECT_NEAR (mean.getFloatAlpha(), 0.5f, 0.01f);
}

TEST (GraphicsUtilities, MasksEraseAndCompositesAddOverThePremultipliedPixels)
{
    auto a = filled (juce::Image::ARGB, 8, 8, juce::Colour (0xff204060));
    // The mask is smaller than the 8 by 8 image, so pixels from 4 onwards have no mask and must be
    // copied unchanged.
    juce::Image maskImage (juce::Image::ARGB, 4, 4, true);
    maskImage.setPixelAt (1, 1, juce::Colours::black);
    maskImage.setPixelAt (2, 2, juce::Colours::black.withAlpha (0.5f));

    // Starts as a null image: eraseWithMask() has to create the result at the size of A.
    juce::Image c;
    vice::eraseWithMask (a, maskImage, c);
    ASSERT_EQ (c.getBounds(), a.getBounds());
    EXPECT_EQ (premultiplied (c, 1, 1).getNativeARGB(), 0u) << "an opaque mask pixel erases";
    EXPECT_EQ (premultiplied (c, 0, 0).getNativeARGB(), premultiplied (a, 0, 0).getNativeARGB());
    EXPECT_EQ (premultiplied (c, 6, 6).getNativeARGB(), premultiplied (a, 6, 6).getNativeARGB())
        << "beyond the mask";
    // Half of the mask's opacity takes half of the alpha away: 255 * 0.5 is about 127, and the
    // tolerance of 1 allows for rounding.
    EXPECT_NEAR (premultiplied (c, 2, 2).getAlpha(), 127, 1);

    auto target = a.createCopy();
    vice::compositeOver (target, juce::Image (juce::Image::ARGB, 8, 8, true));
    EXPECT_EQ (premultiplied (target, 3, 3).getNativeARGB(), premultiplied (a, 3, 3).getNativeARGB());

    const auto opaque = filled (juce::Image::ARGB, 4, 4, juce::Colour (0xff00ff00));
    vice::compositeOver (target, opaque);
    EXPECT_EQ (target.getPixelAt (1, 1), juce::Colour (0xff00ff00));
    EXPECT_EQ (target.getPixelAt (6, 6), a.getPixelAt (6, 6)) << "only the overlap changes";

    // A pixel whose channels exceed its alpha would overflow without saturation.
    juce::Image overfull (juce::Image::ARGB, 1, 1, true);
    {
        // The inner scope ends the write access before the image is used as a source.
        const juce::Image::BitmapData data (overfull, juce::Image::BitmapData::writeOnly);
        *reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (0, 0)) =
            juce::PixelARGB (128, 255, 255, 255);
    }
    auto saturating = filled (juce::Image::ARGB, 8, 8, juce::Colour (0xffffffff));
    // Over white, half of the target remains, about 127, and adding 255 gives 382. Without
    // clamping, a byte would wrap to 126 instead of staying at 255.
    vice::compositeOver (saturating, overfull);
    EXPECT_EQ (premultiplied (saturating, 0, 0).getRed(), 255);

    auto rgb = filled (juce::Image::RGB, 4, 4, juce::Colours::red);
    vice::compositeOver (rgb, opaque);
    EXPECT_EQ (rgb.getPixelAt (0, 0), juce::Colours::red) << "another pixel format is left alone";

    juce::Image none;
    vice::compositeOver (none, opaque);
    vice::eraseWithMask (none, maskImage, c);
    vice::eraseWithMask (a, none, c);
    // This pixel was erased in C earlier, so matching A shows that the call without a mask wrote C
    // afresh.
    EXPECT_EQ (c.getPixelAt (1, 1), a.getPixelAt (1, 1)) << "no mask keeps A";
}

TEST (GraphicsUtilities, RotationMovesAMarkedPixelAndLeavesOutsidePixelsEmpty)
{
    auto source = filled (juce::Image::ARGB, 9, 9, juce::Colours::blue);
    source.setPixelAt (1, 0, juce::Colours::red);
    for (auto format : {juce::Image::ARGB, juce::Image::RGB})
    {
        SCOPED_TRACE (format);
        juce::Image destination (format, 9, 9, true);
        vice::rotateImage (destination, source, juce::MathConstants<float>::halfPi, 4.0f, 4.0f);
        // Relative to the centre (4, 4), the red pixel (1, 0) is at (-3, -4). With y pointing
        // down, a clockwise quarter turn maps (x, y) to (-y, x), which gives (4, -3) and so pixel
        // (8, 1).
        EXPECT_EQ (destination.getPixelAt (8, 1).getRed(), 255) << "a quarter turn clockwise";
        EXPECT_EQ (destination.getPixelAt (4, 4), juce::Colours::blue);

        juce::Image larger (format, 12, 12, true);
        // Filled with white first, so that a zero red value proves the pixels outside the source
        // were overwritten and not just skipped.
        larger.clear (larger.getBounds(), juce::Colours::white);
        vice::rotateImage (larger, source, 0.0f, 0.0f, 0.0f);
        EXPECT_EQ (larger.getPixelAt (10, 10).getRed(), 0) << "outside the source";
        EXPECT_EQ (larger.getPixelAt (0, 0), juce::Colours::blue);
    }

    juce::Image single (juce::Image::SingleChannel, 4, 4, true);
    // Nothing is expected of the single-channel image; this only checks that the call returns.
    vice::rotateImage (single, source, 1.0f, 0.0f, 0.0f);
    juce::Image empty;
    juce::Image destination (juce::Image::ARGB, 4, 4, true);
    vice::rotateImage (destination, empty, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ (destination.getPixelAt (0, 0).getAlpha(), 0);
}

TEST (GraphicsUtilities, ShrinkingTextTakesTheFirstFittingHeightOrFallsBackToAnEllipsis)
{
    struct Case
    {
        const char* name;
        int flags;
        float minimum, maximum;
    };
    const juce::String text = "Sample";
    const Rect area (5, 5, 90, 30);
    for (auto c : {Case{"centre", 4 | 32, 0.5f, 3.0f}, Case{"right bottom", 2 | 16, 0.5f, 3.0f},
                   Case{"left top", 1 | 8, 0.2f, 2.0f}})
    {
        SCOPED_TRACE (c.name);
        const juce::Font font (20.0f);
        auto expectedHeight = 0.0f;
        // Repeats the search expected of the function: down from the maximum in steps of one,
        // taking the first height that fits strictly. With a 20 pixel font and a factor of 3 it
        // starts at 60, and 29 is the first height below 30; the width may push it lower.
        for (auto h = font.getHeight() * c.maximum; h > font.getHeight() * c.minimum; h -= 1.0f)
            if (h < 30.0f && juce::Font (h).getStringWidthFloat (text) < 90.0f)
            {
                expectedHeight = h;
                break;
            }
        // Makes sure the case has a fitting height, so that the comparison below tests the
        // shrinking and not the ellipsis.
        ASSERT_GT (expectedHeight, 0.0f);

        const auto drawn =
            mask (100, 40,
                  [&] (juce::Graphics& g)
                  {
                      g.setFont (font);
                      vice::drawTextShrinkingToFit (g, area, text, c.flags, c.minimum, c.maximum);
                      EXPECT_EQ (g.getCurrentFont().getHeight(), 20.0f)
                          << "the caller's font is left as it was";
                  });
        const auto expected = mask (100, 40,
                                    [&] (juce::Graphics& g)
                                    {
                                        g.setFont (juce::Font (expectedHeight));
                                        g.drawText (text, area, juce::Justification (c.flags), false);
                                    });
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 100; ++x)
                ASSERT_EQ (drawn.getPixelAt (x, y), expected.getPixelAt (x, y)) << x << ", " << y;
    }

    const auto fallback =
        mask (100, 40,
              [&] (juce::Graphics& g)
              {
                  g.setFont (juce::Font (20.0f));
                  // With both factors at 1 the search has no height to try, since 20 is not above
                  // 20, and the ellipsis is used at once.
                  vice::drawTextShrinkingToFit (g, {0, 0, 40, 30}, "A long caption", 4 | 32, 1.0f, 1.0f);
              });
    const auto ellipsis =
        mask (100, 40,
              [&] (juce::Graphics& g)
              {
                  g.setFont (juce::Font (20.0f));
                  g.drawText ("A long caption", Rect (0, 0, 40, 30), juce::Justification::centred, true);
              });
    EXPECT_EQ (fallback.getPixelAt (20, 15), ellipsis.getPixelAt (20, 15));
    for (int x = 0; x < 100; x += 3)
        EXPECT_EQ (fallback.getPixelAt (x, 15), ellipsis.getPixelAt (x, 15)) << x;

    // An empty area and an empty text have no result to compare; the call only has to return.
    mask (10, 10, [] (juce::Graphics& g) { vice::drawTextShrinkingToFit (g, {}, {}, 4, 0.5f, 2.0f); });
}

TEST (GraphicsUtilities, PlaceholderRunsFromBlackToGreyInsideAWhiteFrame)
{
    juce::Component component;
    component.setSize (90, 60);
    for (const juce::String text : {"", "No image"})
    {
        SCOPED_TRACE (text);
        const auto image =
            mask (90, 60, [&] (juce::Graphics& g) { vice::drawPlaceholder (component, g, text); });
        EXPECT_EQ (image.getPixelAt (0, 30), juce::Colours::white) << "the frame";
        EXPECT_EQ (image.getPixelAt (89, 59), juce::Colours::white);
        // Column 5 and rows 1 and 58 are just inside the frame, so the gradient is read without
        // the white border.
        EXPECT_LT (image.getPixelAt (5, 1).getRed(), 5) << "black at the top";
        EXPECT_NEAR (image.getPixelAt (5, 58).getRed(), 0x80, 4) << "grey near the bottom";
        auto bright = 0;
        // Halfway down, the gradient is about half of 0x80, so only text can exceed 200. Columns
        // 10 to 79 leave out the white frame.
        for (int x = 10; x < 80; ++x)
            bright += image.getPixelAt (x, 30).getRed() > 200 ? 1 : 0;
        EXPECT_EQ (bright > 0, text.isNotEmpty());
        if (text.isNotEmpty())
            component_test_support::keepSnapshot (image, "placeholder");
    }
}

TEST (GraphicsUtilities, ConsolidatedRectanglesCoverTheSameAreaAndMeetOnlyAlongWholeEdges)
{
    struct Case
    {
        const char* name;
        std::vector<Rect> input;
        // Pins the exact number of rectangles, which the pairwise check cannot do. For the
        // L-shape, the cut at row 8 leaves a 4 by 8 piece above and joins the rest into one 12 by
        // 4 strip, so 2.
        size_t expectedCount;
    };
    const std::vector<Case> cases{
        {"empty", {}, 0},
        {"zero size", {{3, 3, 0, 5}}, 0},
        {"stacked", {{0, 0, 10, 5}, {0, 5, 10, 7}}, 1},
        {"side by side, equal rows", {{0, 0, 5, 5}, {5, 0, 5, 5}}, 1},
        {"touching, unequal rows", {{0, 0, 5, 10}, {5, 3, 5, 4}}, 3},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 10, 10}}, 3},
        {"L-shape", {{0, 0, 4, 12}, {4, 8, 8, 4}}, 2},
        {"one inside another", {{0, 0, 20, 20}, {5, 5, 3, 3}}, 1},
        {"apart", {{0, 0, 3, 3}, {10, 10, 3, 3}}, 2},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto output = c.input;
        vice::consolidateRectangles (output);
        expectConsolidated (c.input, output, 32);
        EXPECT_EQ (output.size(), c.expectedCount);
    }

    // The fixed seed repeats the same sequence on every run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937 random (7);
    std::uniform_int_distribution<int> position (0, 90), size (1, 30);
    std::vector<Rect> many;
    // Values in a braced list are evaluated left to right, which keeps the random draws in a fixed
    // order. The furthest edge is 90 + 30 = 120, inside the 128 grid used below.
    for (int i = 0; i < 200; ++i)
        many.push_back ({position (random), position (random), size (random), size (random)});
    auto output = many;
    vice::consolidateRectangles (output);
    expectConsolidated (many, output, 128);
}

TEST (GraphicsUtilities, FunnelsFillTheShapeBetweenTheRangeInBothDirections)
{
    struct Case
    {
        const char* name;
        float start, end;
    };
    // Left-pointing funnel: tip (10, 50), base at x 90 from y 10 to 90; the right-pointing one mirrors it.
    for (bool pointsLeft : {true, false})
        for (auto c : {Case{"whole", 0.0f, 100.0f}, Case{"inside to beyond the base", 40.0f, 100.0f},
                       Case{"before the tip to inside", 0.0f, 60.0f}, Case{"both inside", 30.0f, 70.0f}})
        {
            SCOPED_TRACE (std::string (pointsLeft ? "left " : "right ") + c.name);
            // Mirrors x about 50 and is its own inverse, so it also turns pixels back into
            // left-pointing coordinates. For the right-pointing funnel the range arrives reversed:
            // 0 to 100 becomes 100 to 0.
            const auto flip = [pointsLeft] (float x) { return pointsLeft ? x : 100.0f - x; };
            const auto image = mask (100, 100,
                                     [&] (juce::Graphics& g) {
                                         vice::fillFunnel (g, flip (10.0f), flip (90.0f), 10.0f, 50.0f, 90.0f,
                                                           flip (c.start), flip (c.end));
                                     });

            for (int y = 0; y < 100; y += 3)
                for (int x = 0; x < 100; x += 3)
                {
                    // Samples at the pixel's centre, hence the added half.
                    const auto fx = flip (static_cast<float> (x) + 0.5f);
                    const auto fy = static_cast<float> (y) + 0.5f;
                    // The half height grows evenly from 0 at the tip to 40 at the base, 80 pixels
                    // away: at x 50 it is 40 / 80 * 40 = 20, so rows 30 to 70 are inside.
                    const auto half = (fx - 10.0f) / 80.0f * 40.0f;
                    const auto inRange = fx >= std::max (c.start, 10.0f) && fx <= std::min (c.end, 90.0f);
                    const auto inside = inRange && std::abs (fy - 50.0f) <= half;
                    const auto distanceToEdge = std::min ({std::abs (std::abs (fy - 50.0f) - half),
                                                           std::abs (fx - std::max (c.start, 10.0f)),
                                                           std::abs (fx - std::min (c.end, 90.0f))});
                    if (distanceToEdge < 1.0f)
                        continue; // a one-pixel tolerance at the edges
                    EXPECT_EQ (image.getPixelAt (x, y).getAlpha() > 127, inside) << x << ", " << y;
                }
        }

    const auto stroked =
        mask (100, 100,
              [] (juce::Graphics& g)
              { vice::strokeFunnel (g, 10.0f, 90.0f, 10.0f, 50.0f, 90.0f, 0.0f, 100.0f, 2.0f); });
    EXPECT_GT (stroked.getPixelAt (90, 50).getAlpha(), 127) << "the base";
    EXPECT_EQ (stroked.getPixelAt (60, 50).getAlpha(), 0) << "hollow";

    const auto triangle = mask (20, 20,
                                [] (juce::Graphics& g) {
                                    vice::fillTriangle (g, {0.0f, 0.0f}, {20.0f, 0.0f}, {0.0f, 20.0f});
                                });
    // The long side is the line x + y = 20: 3 + 3 is well inside and 16 + 16 well outside.
    EXPECT_EQ (triangle.getPixelAt (3, 3).getAlpha(), 255);
    EXPECT_EQ (triangle.getPixelAt (16, 16).getAlpha(), 0);
}

TEST (GraphicsUtilities, DashedOutlinesAlternateDashesAndGapsOfFour)
{
    for (bool rounded : {false, true})
    {
        SCOPED_TRACE (rounded ? "rounded" : "plain");
        const auto image =
            mask (120, 60,
                  [rounded] (juce::Graphics& g)
                  {
                      // A line one pixel thick centred on y 10.5 fills row 10 exactly; on a whole
                      // coordinate it would be spread over two half-covered rows and the threshold
                      // would be unreliable.
                      if (rounded)
                          vice::drawDashedRoundedRectangle (g, 10.0f, 10.5f, 100.0f, 40.0f, 4.0f, 4.0f);
                      else
                          vice::drawDashedRectangle (g, 10.0f, 10.5f, 100.0f, 40.0f);
                  });

        // Along the straight part of the top edge the coverage changes every 4 pixels.
        std::vector<int> runs;
        auto previous = image.getPixelAt (20, 10).getAlpha() > 127;
        auto length = 0;
        for (int x = 20; x < 100; ++x)
        {
            const auto on = image.getPixelAt (x, 10).getAlpha() > 127;
            if (on != previous)
            {
                runs.push_back (length);
                length = 0;
                previous = on;
            }
            ++length;
        }
        ASSERT_GT (runs.size(), 6u);
        // The first run is skipped because the scan may start in the middle of a dash. The last
        // one is never stored, since a run is only added when the coverage changes.
        for (size_t i = 1; i < runs.size(); ++i)
            EXPECT_EQ (runs[i], 4) << i;
        EXPECT_EQ (image.getPixelAt (60, 30).getAlpha(), 0) << "an outline only";
        EXPECT_EQ (image.getPixelAt (60, 11).getAlpha(), 0) << "one pixel thick";
    }
}
