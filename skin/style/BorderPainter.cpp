#include "skin/style/BorderPainter.h"

#include "skin/style/LayoutComponentStyle.h"

namespace maquillage
{

bool BorderPainter::applyStyle (const LayoutComponentStyle& style)
{
    auto take = [] (const LayoutColor& from, LayoutColor& to)
    {
        if (from.isSet())
            to = from;
    };

    take (style.borderColor, colour);
    take (style.borderColorActive, activeColour);
    take (style.borderColorOver, overColour);
    take (style.borderColorActiveOver, activeOverColour);

    auto takeInt = [] (const LayoutInt& from, int& to)
    {
        if (from.isSet())
            to = from.getValue();
    };

    takeInt (style.borderType, borderType);
    takeInt (style.borderTop, top);
    takeInt (style.borderBottom, bottom);
    takeInt (style.borderLeft, left);
    takeInt (style.borderRight, right);
    takeInt (style.borderRadiusTopLeft, topLeftRadius);
    takeInt (style.borderRadiusBottomLeft, bottomLeftRadius);
    takeInt (style.borderRadiusTopRight, topRightRadius);
    takeInt (style.borderRadiusBottomRight, bottomRightRadius);

    border = top > 0 || bottom > 0 || left > 0 || right > 0 || topLeftRadius > 0 || bottomLeftRadius > 0
             || topRightRadius > 0 || bottomRightRadius > 0;
    return border;
}

juce::Colour BorderPainter::getCurrentColour() const noexcept
{
    if (active && mouseOver && activeOverColour.isSet())
        return activeOverColour.getColour();

    if (mouseOver && overColour.isSet())
        return overColour.getColour();

    if (active && activeColour.isSet())
        return activeColour.getColour();

    return colour.getColour();
}

juce::Path BorderPainter::getOutlinePath (bool allSides) const
{
    constexpr float k = 0.45f;
    const auto fx = (float) x, fy = (float) y;
    const auto r = (float) (x + width), b = (float) (y + height);

    // A radius is cut to half the width (for both extents); a negative one is no radius.
    auto radius = [this] (int value) { return juce::jlimit (0.0f, juce::jmax (0.0f, (float) width * 0.5f), (float) value); };
    const auto rTL = radius (topLeftRadius), rTR = radius (topRightRadius);
    const auto rBL = radius (bottomLeftRadius), rBR = radius (bottomRightRadius);

    const bool drawTop = top > 0 || allSides, drawRight = right > 0 || allSides;
    const bool drawBottom = bottom > 0 || allSides, drawLeft = left > 0 || allSides;
    juce::Path path;
    bool open = false;

    if (drawTop)
    {
        if (rTL > 0.0f && drawLeft)
        {
            path.startNewSubPath (fx, fy + rTL);
            path.cubicTo (fx, fy + k * rTL, fx + k * rTL, fy, fx + rTL, fy);
        }
        else
        {
            path.startNewSubPath (fx, fy);
        }

        if (drawRight && rTR > 0.0f)
        {
            path.lineTo (r - rTR, fy);
            path.cubicTo (r - k * rTR, fy, r, fy + k * rTR, r, fy + rTR);
        }
        else
        {
            path.lineTo (r, fy);
        }

        open = true;
    }

    if (drawRight)
    {
        if (!open)
            path.startNewSubPath (r, fy);

        if (drawBottom && rBR > 0.0f)
        {
            path.lineTo (r, b - rBR);
            path.cubicTo (r, b - k * rBR, r - k * rBR, b, r - rBR, b);
        }
        else
        {
            path.lineTo (r, b);
        }
    }

    if (drawBottom)
    {
        if (!drawRight)
            path.startNewSubPath (r, b);

        if (drawLeft && rBL > 0.0f)
        {
            path.lineTo (fx + rBL, b);
            path.cubicTo (fx + k * rBL, b, fx, b - k * rBL, fx, b - rBL);
        }
        else
        {
            path.lineTo (fx, b);
        }
    }

    if (drawLeft)
    {
        if (!drawBottom)
            path.startNewSubPath (fx, b);

        path.lineTo (fx, drawTop && rTL > 0.0f ? fy + rTL : fy);
    }

    return path;
}

void BorderPainter::paint (juce::Graphics& g) const
{
    g.setColour (getCurrentColour());

    if (borderType == 0)
    {
        if (customPath.isEmpty())
        {
            const auto thickest = juce::jmax (top, bottom, left, right);

            if (thickest > 0)
                g.strokePath (getOutlinePath (false), juce::PathStrokeType ((float) thickest));
        }
        else if (top > 0)
        {
            g.strokePath (customPath, juce::PathStrokeType ((float) top));
        }
    }
    else if (borderType == 1)
    {
        const float dashes[] = {20.0f, 10.0f};

        auto dashed = [&dashes] (const juce::Path& line, int thickness)
        {
            juce::Path shape;
            juce::PathStrokeType ((float) thickness).createDashedStroke (shape, line, dashes, 2);
            return shape;
        };

        if (customPath.isEmpty())
        {
            const auto fx = (float) x, fy = (float) y, r = (float) (x + width), b = (float) (y + height);
            const std::tuple<int, juce::Line<float>> sides[] = {{top, {fx, fy, r, fy}},
                                                                {bottom, {fx, b, r, b}},
                                                                {left, {fx, fy, fx, b}},
                                                                {right, {r, fy, r, b}}};

            for (auto& [thickness, edge] : sides)
            {
                if (thickness <= 0)
                    continue;

                juce::Path along;
                along.startNewSubPath (edge.getStart());
                along.lineTo (edge.getEnd());
                g.fillPath (dashed (along, thickness));
            }
        }
        else if (top > 0)
        {
            g.strokePath (dashed (customPath, top), juce::PathStrokeType ((float) top));
        }
    }
}

} // namespace maquillage
