/*
 * Measures and draws text, mixes colours, edits image pixels, merges rectangles and paints funnels
 * and dashed outlines. The image functions work on premultiplied ARGB values: other formats are
 * converted on reading, and blending uses integer factors in 256ths. The shape functions build a
 * path and paint it with the colour or fill the caller has already set on the graphics context.
 * Funnels share one clipping helper and dashed shapes one stroking helper, so a change there
 * reaches each of their callers.
 */
#include "foundation/vice/GraphicsUtilities.h"

#include <algorithm>
#include <cmath>

namespace vice
{

namespace graphics_utilities_detail
{
    // Rounding up gives a whole-pixel width no smaller than the measured one: 40.2 becomes 41.
    int32_t roundedUpWidth (const juce::String& text, const juce::Font& font)
    {
        return static_cast<int32_t> (std::ceil (font.getStringWidthFloat (text)));
    }

    // Measures again with a resized copy of the font instead of multiplying a width, so the
    // caller's font stays unchanged and the result is rounded once.
    int32_t widthAtScale (const juce::String& text, const juce::Font& font, float scale)
    {
        auto scaled = font;
        scaled.setHeight (font.getHeight() * scale);
        return roundedUpWidth (text, scaled);
    }

    // Premultiplied pixel access for the formats JUCE's images have.
    juce::PixelARGB readPixel (const juce::Image::BitmapData& data, int x, int y) noexcept
    {
        const auto* p = data.getPixelPointer (x, y);
        switch (data.pixelFormat)
        {
        case juce::Image::ARGB:
            return *reinterpret_cast<const juce::PixelARGB*> (p);
        case juce::Image::RGB:
        {
            const auto& rgb = *reinterpret_cast<const juce::PixelRGB*> (p);
            // RGB has no alpha, so the pixel counts as opaque, and opaque colours are the same
            // premultiplied or not.
            return juce::PixelARGB (255, rgb.getRed(), rgb.getGreen(), rgb.getBlue());
        }
        case juce::Image::SingleChannel:
            // The one channel serves as alpha and as each colour, which makes a premultiplied
            // white of that opacity.
            return juce::PixelARGB (*p, *p, *p, *p);
        case juce::Image::UnknownFormat:
        default:
            return juce::PixelARGB (0, 0, 0, 0);
        }
    }

    // The factor runs from 0 to 256, where 256 leaves the channel unchanged: 200 with factor 128
    // gives 25600 >> 8 = 100. Above 256 the result could overflow the byte.
    uint8_t scaled (uint8_t channel, int factor) noexcept
    {
        return static_cast<uint8_t> ((channel * factor) >> 8);
    }

    // Colour is scaled along with alpha because the pixel is premultiplied; scaling alpha alone
    // would leave colours larger than their alpha.
    juce::PixelARGB scaledPixel (juce::PixelARGB p, int factor) noexcept
    {
        return juce::PixelARGB (scaled (p.getAlpha(), factor), scaled (p.getRed(), factor),
                                scaled (p.getGreen(), factor), scaled (p.getBlue(), factor));
    }

    // Adds the part of a triangle that lies within an x range, with its upright side at baseX and
    // its point at tipX, on either side. With tip (0, 50), base x 100 from 0 to 100 and range 50
    // to 200, x is clipped to 50 to 100. At 50, t is 0.5 and the edges are at 25 and 75; at 100
    // they are at 0 and 100. The range ends may come in either order.
    void funnelPath (juce::Path& path, float tipX, float baseX, float topY, float tipY, float bottomY,
                     float rangeStartX, float rangeEndX)
    {
        const auto lo = std::max (std::min (rangeStartX, rangeEndX), std::min (tipX, baseX));
        const auto hi = std::min (std::max (rangeStartX, rangeEndX), std::max (tipX, baseX));
        // Leaves the path empty when nothing of the range is inside, and keeps the division by
        // tipX - baseX away from zero.
        if (!(lo < hi) || tipX == baseX)
            return;

        // t runs from 0 at the base to 1 at the tip, where both edges meet.
        const auto edgesAt = [&] (float x)
        {
            const auto t = (x - baseX) / (tipX - baseX);
            return std::pair{topY + (tipY - topY) * t, bottomY + (tipY - bottomY) * t};
        };
        const auto [loTop, loBottom] = edgesAt (lo);
        const auto [hiTop, hiBottom] = edgesAt (hi);
        path.startNewSubPath (lo, loTop);
        path.lineTo (hi, hiTop);
        // At the tip both edges share one point, so the second is left out and the shape becomes a
        // triangle.
        if (hiBottom != hiTop)
            path.lineTo (hi, hiBottom);
        if (loBottom != loTop)
            path.lineTo (lo, loBottom);
        path.closeSubPath();
    }

    void strokeDashed (juce::Graphics& g, const juce::Path& outline)
    {
        const float dashes[] = {4.0f, 4.0f};
        juce::Path dashed;
        // Dashes and spaces are 4 units each; the last argument is the number of entries in the
        // array. The stroke arrives as an outline of the dashes, which is why it is filled, not
        // stroked.
        juce::PathStrokeType (1.0f).createDashedStroke (dashed, outline, dashes, 2);
        g.fillPath (dashed);
    }
} // namespace graphics_utilities_detail

// The width at the font's own height sits between the two scaled ones in the argument list, so
// take care with the order of the outputs.
void measureTextAtScales (const juce::String& text, const juce::Font& font, int32_t& widthAtScale1,
                          int32_t& widthAtOwnHeight, int32_t& widthAtScale2, float scale1, float scale2)
{
    widthAtOwnHeight = graphics_utilities_detail::roundedUpWidth (text, font);
    widthAtScale1 = graphics_utilities_detail::widthAtScale (text, font, scale1);
    widthAtScale2 = graphics_utilities_detail::widthAtScale (text, font, scale2);
}

// Tries heights from the largest down in steps of 1 and draws at the first that fits. A font of
// height 20 with factors 0.5 and 1 is tried at 20, 19 and so on to 11; the minimum of 10 is
// excluded.
void drawTextShrinkingToFit (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text,
                             int flags, float minimumFactor, float maximumFactor)
{
    const auto original = g.getCurrentFont();
    const auto minimumHeight = original.getHeight() * minimumFactor;
    auto font = original;

    for (auto h = original.getHeight() * maximumFactor; h > minimumHeight; h -= 1.0f)
    {
        font.setHeight (h);
        // Both comparisons are strict, so text exactly as high or as wide as the area counts as
        // too large.
        if (h < static_cast<float> (area.getHeight()) &&
            font.getStringWidthFloat (text) < static_cast<float> (area.getWidth()))
        {
            g.setFont (font);
            g.drawText (text, area, juce::Justification (flags), false);
            // The context gets its font back, so the caller sees no change after the call.
            g.setFont (original);
            return;
        }
    }

    // Nothing fitted, and the context still has its original font, so the text is drawn at that
    // size and shortened with an ellipsis.
    g.drawText (text, area, juce::Justification (flags), true);
}

juce::Colour averageColour (juce::Colour a, juce::Colour b) noexcept
{
    // The bytes are added as ints, so 200 and 250 give 450 and then 225 instead of wrapping at
    // 256.
    const auto mean = [] (uint8_t x, uint8_t y)
    { return static_cast<uint8_t> (juce::roundToInt ((x + y) / 2.0)); };
    return juce::Colour (mean (a.getRed(), b.getRed()), mean (a.getGreen(), b.getGreen()),
                         mean (a.getBlue(), b.getBlue()), (a.getFloatAlpha() + b.getFloatAlpha()) / 2.0f);
}

// Position 0 darkens by the full amount, 0.5 changes nothing and 1 brightens by the full amount,
// linearly in between: at 0.75 the colour is brightened by half of brightening.
juce::Colour adjustBrightness (juce::Colour colour, float darkening, float brightening,
                               float position) noexcept
{
    if (position < 0.5f)
        return colour.darker ((1.0f - 2.0f * position) * darkening);
    if (position > 0.5f)
        return colour.brighter ((position - 0.5f) * 2.0f * brightening);
    return colour;
}

// Writes a into c with each pixel faded by the mask's alpha at the same place, both aligned at the
// top left. Mask alpha 0 gives factor 256 and keeps the pixel; 255 gives factor 1, and 255 >> 8 is
// 0, so the pixel is erased. Where the mask does not reach, a is copied as it is. A null a leaves
// c untouched.
void eraseWithMask (const juce::Image& a, const juce::Image& mask, juce::Image& c)
{
    if (a.isNull())
        return;

    // Reuses c only when it can take the result directly. Images share pixel data by reference, so
    // a c that shares a's pixels is replaced to keep a from being overwritten.
    if (c.isNull() || c.getFormat() != juce::Image::ARGB || c.getBounds() != a.getBounds() || c == a)
        c = juce::Image (juce::Image::ARGB, a.getWidth(), a.getHeight(), true);

    const juce::Image::BitmapData source (a, juce::Image::BitmapData::readOnly);
    // Write-only access suffices because the loop sets every pixel, so old contents of a reused c
    // never show through.
    const juce::Image::BitmapData out (c, juce::Image::BitmapData::writeOnly);
    const auto maskWidth = mask.isValid() ? mask.getWidth() : 0;
    const auto maskHeight = mask.isValid() ? mask.getHeight() : 0;
    std::unique_ptr<juce::Image::BitmapData> maskData;
    if (mask.isValid())
        maskData = std::make_unique<juce::Image::BitmapData> (mask, juce::Image::BitmapData::readOnly);

    const auto sourceIsArgb = source.pixelFormat == juce::Image::ARGB;
    for (int y = 0; y < a.getHeight(); ++y)
    {
        auto* written = reinterpret_cast<juce::PixelARGB*> (out.getLinePointer (y));
        const auto* read = source.getLinePointer (y);
        const auto* maskRow = y < maskHeight ? maskData->getLinePointer (y) : nullptr;
        for (int x = 0; x < a.getWidth(); ++x, ++written, read += source.pixelStride)
        {
            // The alpha byte of an ARGB pixel, or the single channel of a mask of alphas.
            auto maskAlpha = 0;
            // An RGB mask has no alpha and counts as opaque, so it erases everything it covers.
            if (maskRow != nullptr && x < maskWidth)
                maskAlpha = maskData->pixelFormat == juce::Image::RGB
                                ? 255
                                : (maskData->pixelFormat == juce::Image::ARGB
                                       ? reinterpret_cast<const juce::PixelARGB*> (maskRow)[x].getAlpha()
                                       : maskRow[x]);
            const auto pixel = sourceIsArgb ? *reinterpret_cast<const juce::PixelARGB*> (read)
                                            : graphics_utilities_detail::readPixel (source, x, y);
            *written = graphics_utilities_detail::scaledPixel (pixel, 256 - maskAlpha);
        }
    }
}

// Draws b over a in place, aligned at the top left and limited to the area both cover. The target
// has to be ARGB because its pixels are written as such; b may have another format.
void compositeOver (juce::Image& a, const juce::Image& b)
{
    if (a.isNull() || b.isNull() || a.getFormat() != juce::Image::ARGB)
        return;

    const juce::Image::BitmapData target (a, juce::Image::BitmapData::readWrite);
    const juce::Image::BitmapData over (b, juce::Image::BitmapData::readOnly);
    const auto width = std::min (a.getWidth(), b.getWidth());
    const auto height = std::min (a.getHeight(), b.getHeight());
    const auto overIsArgb = over.pixelFormat == juce::Image::ARGB;

    for (int y = 0; y < height; ++y)
    {
        auto* pixel = reinterpret_cast<uint8_t*> (target.getLinePointer (y));
        const auto* top = over.getLinePointer (y);
        for (int x = 0; x < width; ++x, pixel += target.pixelStride, top += over.pixelStride)
        {
            juce::PixelARGB upper;
            if (overIsArgb)
                upper = *reinterpret_cast<const juce::PixelARGB*> (top);
            else
                upper = graphics_utilities_detail::readPixel (over, x, y);

            auto& lower = *reinterpret_cast<juce::PixelARGB*> (pixel);
            // Premultiplied source-over: an upper red of 128 at alpha 128 over a lower red of 200
            // keeps 200 * 128 >> 8 = 100 and gives 228. The cap at 255 takes effect only where an
            // upper colour exceeds its own alpha.
            const auto keep = 256 - upper.getAlpha();
            const auto add = [keep] (uint8_t above, uint8_t below)
            { return static_cast<uint8_t> (std::min (255, above + ((below * keep) >> 8))); };
            lower.setARGB (add (upper.getAlpha(), lower.getAlpha()), add (upper.getRed(), lower.getRed()),
                           add (upper.getGreen(), lower.getGreen()), add (upper.getBlue(), lower.getBlue()));
        }
    }
}

// Goes through the destination and looks up the source pixel for each place, so the result has no
// holes. The angle is in radians. The two images must not share pixels, or places already written
// would be read as source.
void rotateImage (juce::Image& destination, const juce::Image& source, float angle, float pivotX,
                  float pivotY)
{
    if (destination.isNull() ||
        (destination.getFormat() != juce::Image::ARGB && destination.getFormat() != juce::Image::RGB))
        return;

    const juce::Image::BitmapData out (destination, juce::Image::BitmapData::writeOnly);
    std::unique_ptr<juce::Image::BitmapData> in;
    if (source.isValid())
        in = std::make_unique<juce::Image::BitmapData> (source, juce::Image::BitmapData::readOnly);

    // The negated angle maps destination back to source. For a quarter turn about (0, 0),
    // destination (0, 1) reads source (1, 0), so positive angles turn clockwise on screen.
    const auto cosine = std::cos (-angle);
    const auto sine = std::sin (-angle);
    for (int y = 0; y < destination.getHeight(); ++y)
    {
        for (int x = 0; x < destination.getWidth(); ++x)
        {
            const auto dx = static_cast<float> (x) - pivotX;
            const auto dy = static_cast<float> (y) - pivotY;
            const auto sx = juce::roundToInt (dx * cosine - dy * sine + pivotX);
            const auto sy = juce::roundToInt (dx * sine + dy * cosine + pivotY);
            // Places with no source pixel become transparent, or black in an RGB destination; an
            // invalid source therefore clears the whole image.
            auto pixel = juce::PixelARGB (0, 0, 0, 0);
            if (in != nullptr && sx >= 0 && sy >= 0 && sx < source.getWidth() && sy < source.getHeight())
                pixel = graphics_utilities_detail::readPixel (*in, sx, sy);

            auto* p = out.getPixelPointer (x, y);
            if (out.pixelFormat == juce::Image::ARGB)
                *reinterpret_cast<juce::PixelARGB*> (p) = pixel;
            else
                reinterpret_cast<juce::PixelRGB*> (p)->set (pixel);
        }
    }
}

void drawPlaceholder (const juce::Component& component, juce::Graphics& g, const juce::String& text)
{
    const auto area = component.getLocalBounds();
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black, 0.0f, juce::Colour (0xff808080),
                                                       static_cast<float> (area.getHeight())));
    g.fillRect (area);
    g.setColour (juce::Colours::white);
    g.drawRect (area, 1);

    if (text.isNotEmpty())
    {
        // The text height follows the width of the component, so a tall, narrow one gets small
        // text.
        g.setFont (juce::Font (static_cast<float> (area.getWidth()) / 3.0f, juce::Font::bold));
        g.drawText (text, area, juce::Justification::centred, true);
    }
}

// Replaces the list with rectangles that do not overlap and cover the same area, ordered from top
// to bottom and then left to right. Two 10 by 10 squares at (0, 0) and (5, 5) have edges 0, 5, 10
// and 15 and become three pieces, with x ranges 0 to 10, 0 to 15 and 5 to 15.
void consolidateRectangles (std::vector<juce::Rectangle<int>>& rectangles)
{
    // A sweep over the horizontal bands between successive edges: within each band the covered x ranges
    // are joined, and a range continues the rectangle of the band above when its x and width are the
    // same. The work is bounded by the edges, however the rectangles lie.
    std::vector<int> edges;
    for (auto& r : rectangles)
    {
        if (r.isEmpty())
            continue;
        edges.push_back (r.getY());
        edges.push_back (r.getBottom());
    }
    std::sort (edges.begin(), edges.end());
    // std::unique drops only neighbouring duplicates, so it depends on the sort; a repeated edge
    // would make a band of height zero.
    edges.erase (std::unique (edges.begin(), edges.end()), edges.end());

    std::vector<juce::Rectangle<int>> result;
    std::vector<size_t> open; // indexes into result of the rectangles ending at the current band's top
    std::vector<std::pair<int, int>> ranges;

    // Written as band + 1 because size() - 1 would wrap round to a huge value when there are no
    // edges.
    for (size_t band = 0; band + 1 < edges.size(); ++band)
    {
        const auto top = edges[band];
        const auto bottom = edges[band + 1];

        ranges.clear();
        // No edge lies inside a band, so a rectangle spans it completely or not at all.
        for (auto& r : rectangles)
            if (!r.isEmpty() && r.getY() <= top && r.getBottom() >= bottom)
                ranges.push_back ({r.getX(), r.getRight()});
        std::sort (ranges.begin(), ranges.end());

        std::vector<std::pair<int, int>> joined;
        for (auto& range : ranges)
        {
            // With ranges sorted by left end, only the last joined one can touch the next.
            // Touching counts: 0 to 10 and 10 to 20 become 0 to 20.
            if (!joined.empty() && range.first <= joined.back().second)
                joined.back().second = std::max (joined.back().second, range.second);
            else
                joined.push_back (range);
        }

        std::vector<size_t> nextOpen;
        for (auto& [left, right] : joined)
        {
            auto continued = false;
            // Indexes are kept instead of pointers because adding to result may move its elements.
            for (auto index : open)
            {
                auto& above = result[index];
                if (above.getX() == left && above.getRight() == right && above.getBottom() == top)
                {
                    above.setBottom (bottom);
                    nextOpen.push_back (index);
                    continued = true;
                    break;
                }
            }

            if (!continued)
            {
                result.push_back ({left, top, right - left, bottom - top});
                nextOpen.push_back (result.size() - 1);
            }
        }
        // A rectangle not continued in this band drops out here and can no longer grow, even if
        // the same x range returns further down.
        open = std::move (nextOpen);
    }

    rectangles = std::move (result);
}

// The path is closed, so the line also runs along the upright sides where the range cuts the
// funnel.
void strokeFunnel (juce::Graphics& g, float tipX, float baseX, float topY, float tipY, float bottomY,
                   float rangeStartX, float rangeEndX, float thickness)
{
    juce::Path path;
    graphics_utilities_detail::funnelPath (path, tipX, baseX, topY, tipY, bottomY, rangeStartX, rangeEndX);
    g.strokePath (path, juce::PathStrokeType (thickness));
}

// Uses the same clipped path as strokeFunnel, so a fill and an outline drawn with equal arguments
// line up.
void fillFunnel (juce::Graphics& g, float tipX, float baseX, float topY, float tipY, float bottomY,
                 float rangeStartX, float rangeEndX)
{
    juce::Path path;
    graphics_utilities_detail::funnelPath (path, tipX, baseX, topY, tipY, bottomY, rangeStartX, rangeEndX);
    g.fillPath (path);
}

void fillTriangle (juce::Graphics& g, juce::Point<float> a, juce::Point<float> b, juce::Point<float> c)
{
    juce::Path path;
    path.addTriangle (a, b, c);
    g.fillPath (path);
}

// The dashes follow one continuous outline, so their pattern carries on round the corners.
void drawDashedRoundedRectangle (juce::Graphics& g, float x, float y, float width, float height,
                                 float cornerX, float cornerY)
{
    juce::Path outline;
    outline.addRoundedRectangle (x, y, width, height, cornerX, cornerY);
    graphics_utilities_detail::strokeDashed (g, outline);
}

void drawDashedRectangle (juce::Graphics& g, float x, float y, float width, float height)
{
    juce::Path outline;
    outline.addRectangle (x, y, width, height);
    graphics_utilities_detail::strokeDashed (g, outline);
}

} // namespace vice
