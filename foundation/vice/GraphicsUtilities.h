#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <vector>

namespace vice
{

/** The text's width in the font, rounded up to a whole pixel, three times: in a copy of the font whose
    height is multiplied by scale1, at the font's own height, and with the height multiplied by scale2.
    The given font is not changed. Message thread (the thread that owns the fonts). */
void measureTextAtScales (const juce::String& text, const juce::Font& font, int32_t& widthAtScale1,
                          int32_t& widthAtOwnHeight, int32_t& widthAtScale2, float scale1, float scale2);

/** Draws the text on one line at the largest height, from the font's height × maximumFactor down in steps
    of 1 while above its height × minimumFactor, at which it fits inside the rectangle, placed by the
    justification flags; when none fits (or maximumFactor is not above minimumFactor), draws it at the
    font's own height with an ellipsis. The context's font is left as it was. Thread owning the context. */
void drawTextShrinkingToFit (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text,
                             int flags, float minimumFactor, float maximumFactor);

/** Red, green and blue each the rounded mean of A's and B's; alpha the mean of the two alphas. Any thread. */
juce::Colour averageColour (juce::Colour a, juce::Colour b) noexcept;

/** Below position 0.5 the colour darkened by (1 - 2 position) × darkening, above it brightened by
    (position - 0.5) × 2 × brightening, at 0.5 unchanged. Any thread. */
juce::Colour adjustBrightness (juce::Colour colour, float darkening, float brightening,
                               float position) noexcept;

/** Writes into C (made an ARGB image of A's size unless it is one) each premultiplied pixel of A scaled
    by (256 - alpha of the mask pixel) / 256: an opaque mask erases, a transparent one (or none, outside a
    smaller mask) keeps A. Thread owning the images. */
void eraseWithMask (const juce::Image& a, const juce::Image& mask, juce::Image& c);

/** In place, A = B + A × (256 - alpha of B) / 256 per premultiplied channel, saturating at 255, where the
    two overlap; an A that is not ARGB is left unchanged. Thread owning the images. */
void compositeOver (juce::Image& a, const juce::Image& b);

/** Fills an ARGB or RGB destination with the source rotated by the angle (radians, clockwise on screen)
    about the pivot: each pixel takes the source pixel at the rounded inversely rotated position, or 0
    outside the source. Other destinations are left unchanged. Thread owning the images. */
void rotateImage (juce::Image& destination, const juce::Image& source, float angle, float pivotX,
                  float pivotY);

/** Fills the component's area from black at the top to grey at the bottom, frames it in white and, when
    the text is not empty, centres it in white, bold at a third of the width. Message thread only. */
void drawPlaceholder (const juce::Component& component, juce::Graphics& g, const juce::String& text);

/** Rewrites the list so that it covers exactly the same area with rectangles that never overlap, never
    touch along a vertical edge, and are merged where a rectangle of the same x and width lies directly
    above or below. Its cost is bounded by the number of distinct edges. Any thread. */
void consolidateRectangles (std::vector<juce::Rectangle<int>>& rectangles);

/** Strokes the part of the funnel between the range's x values: the funnel runs from the vertical base at
    baseX (topY to bottomY) to the tip, narrowing linearly. Thread owning the context. */
void strokeFunnel (juce::Graphics& g, float tipX, float baseX, float topY, float tipY, float bottomY,
                   float rangeStartX, float rangeEndX, float thickness);

/** Fills the part of the funnel between the range's x values. Thread owning the context. */
void fillFunnel (juce::Graphics& g, float tipX, float baseX, float topY, float tipY, float bottomY,
                 float rangeStartX, float rangeEndX);

/** Fills the triangle through the three points. Thread owning the context. */
void fillTriangle (juce::Graphics& g, juce::Point<float> a, juce::Point<float> b, juce::Point<float> c);

/** Strokes the dashed outline (dashes and gaps of 4, thickness 1) of the rounded rectangle. Thread owning
    the context. */
void drawDashedRoundedRectangle (juce::Graphics& g, float x, float y, float width, float height,
                                 float cornerX, float cornerY);

/** Strokes the dashed outline (dashes and gaps of 4, thickness 1) of the rectangle. Thread owning the
    context. */
void drawDashedRectangle (juce::Graphics& g, float x, float y, float width, float height);

} // namespace vice
