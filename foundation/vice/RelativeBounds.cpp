/*
 * Converts between a child's pixel rectangle and values relative to its parent, one axis at a
 * time. Parsing fills a value and a mode byte for each coordinate and size; `resolveAxis` turns
 * them into a position and a size, and `updateAxis` is its inverse, storing new values under the
 * modes it is given. The public methods run these once for x with width and once for y with
 * height, so a change to the arithmetic of one function needs the matching change in the other.
 */
#include "foundation/vice/RelativeBounds.h"

#include <algorithm>
#include <cmath>

namespace vice
{
namespace
{
    // Lower-case letters choose the child's anchor and upper-case ones the parent's origin, so
    // case matters: "10Rr" gives 10 with mode 2 | 16 = 18, the child's end 10 pixels before the
    // parent's end.
    void parseCoordinate (const juce::String& token, double& value, uint8_t& mode)
    {
        const uint8_t anchor = token.containsChar ('r')   ? RelativeBounds::anchorEnd
                               : token.containsChar ('c') ? RelativeBounds::anchorCentre
                                                          : RelativeBounds::anchorStart;

        // A percentage is measured from the parent's start, so an R or C beside it is stripped and
        // has no effect: "50%c" gives 0.5 with mode 4 | 64 = 68.
        if (token.containsChar ('%'))
        {
            value = token.removeCharacters ("%rcRC").getDoubleValue() / 100.0;
            mode = static_cast<uint8_t> (anchor | RelativeBounds::proportional);
            return;
        }

        const uint8_t origin = token.containsChar ('R')   ? RelativeBounds::fromEnd
                               : token.containsChar ('C') ? RelativeBounds::fromCentre
                                                          : RelativeBounds::fromStart;
        value = token.removeCharacters ("rcRC").getDoubleValue();
        mode = static_cast<uint8_t> (anchor | origin);
    }

    void parseSize (const juce::String& token, double& value, uint8_t& mode)
    {
        if (token.containsChar ('%'))
        {
            value = token.removeCharacters ("%").getDoubleValue() / 100.0;
            mode = RelativeBounds::fractionOfParent;
        }
        else
        {
            value = token.getDoubleValue();
            mode = token.containsChar ('M') ? RelativeBounds::parentLess : RelativeBounds::fixedSize;
        }
    }

    double roundTo (double value, double factor)
    {
        return std::round (value * factor) / factor;
    }

    // Rounds to two decimals for pixels and three for percentages, so a round trip through text
    // can change the value: a third is written as "33.333%" and read back as 0.33333, which
    // `operator==` tells apart.
    juce::String coordinateText (double value, uint8_t mode)
    {
        juce::String text;

        if ((mode & RelativeBounds::proportional) != 0)
            text << juce::String (roundTo (value * 100.0, 1000.0)) << "%";
        else
            text << juce::String (roundTo (value, 100.0))
                 << ((mode & RelativeBounds::fromEnd) != 0      ? "R"
                     : (mode & RelativeBounds::fromCentre) != 0 ? "C"
                                                                : "");

        if ((mode & RelativeBounds::anchorEnd) != 0)
            text << "r";
        else if ((mode & RelativeBounds::anchorCentre) != 0)
            text << "c";

        return text;
    }

    juce::String sizeText (double value, uint8_t mode)
    {
        if (mode == RelativeBounds::fractionOfParent)
            return juce::String (roundTo (value * 100.0, 1000.0)) + "%";

        return juce::String (roundTo (value, 100.0)) + (mode == RelativeBounds::parentLess ? "M" : "");
    }

    void resolveAxis (double c, uint8_t mode, double s, uint8_t sizeMode, int p, int n, double& position,
                      double& size)
    {
        // The size comes first because the anchor step below subtracts it. A parent-less size
        // stops at zero when the parent is smaller than the amount.
        if (sizeMode == RelativeBounds::fractionOfParent)
            size = std::round (s * n);
        else if (sizeMode == RelativeBounds::parentLess)
            size = std::max (0.0, n - std::round (s));
        else
            size = std::round (s);

        // For "50%c" with size 540 in a parent at 0 of length 1000, the anchor lands on 500 and
        // the centre step moves the start back by 270, to 230.
        if ((mode & RelativeBounds::proportional) != 0)
            position = p + c * n;
        else if ((mode & RelativeBounds::fromEnd) != 0)
            position = (p + n) - c;
        else if ((mode & RelativeBounds::fromCentre) != 0)
            position = c + (p + n / 2);
        else
            position = c + p;

        if ((mode & RelativeBounds::anchorEnd) != 0)
            position -= size;
        else if ((mode & RelativeBounds::anchorCentre) != 0)
            position -= size / 2.0;
    }

    // Undoes `resolveAxis` in steps: the size first, then the anchor point `q`, then its distance
    // from the chosen origin.
    void updateAxis (double position, double size, int p, int n, uint8_t mode, uint8_t sizeMode, double& c,
                     double& s)
    {
        if (sizeMode == RelativeBounds::fractionOfParent)
        {
            // No fraction can be derived from an empty parent, so the stored one stays and a
            // division by zero is avoided.
            if (n > 0)
                s = size / n;
        }
        else if (sizeMode == RelativeBounds::parentLess)
        {
            // Negative when the child is larger than the parent: 100 - 120 stores -20, which
            // resolves to 120 again.
            s = n - size;
        }
        else
        {
            s = size;
        }

        auto q = position;

        if ((mode & RelativeBounds::anchorEnd) != 0)
            q += size;
        else if ((mode & RelativeBounds::anchorCentre) != 0)
            q += size / 2.0;

        if ((mode & RelativeBounds::proportional) != 0)
        {
            if (n > 0)
                c = (q - p) / n;
        }
        else if ((mode & RelativeBounds::fromEnd) != 0)
        {
            c = (p + n) - q;
        }
        else if ((mode & RelativeBounds::fromCentre) != 0)
        {
            // `n / 2` is an integer division, as in `resolveAxis`: a parent length of 101 puts the
            // centre at 50 in both, so the value resolves back to the same place.
            c = q - (p + n / 2);
        }
        else
        {
            c = q - p;
        }
    }
} // namespace

RelativeBounds::RelativeBounds (const juce::String& text)
{
    // Empty strings are removed so that runs of blanks do not shift the tokens. Missing tokens
    // leave the member defaults, and tokens after the fourth are ignored.
    juce::StringArray tokens;
    tokens.addTokens (text, " \t\r\n", "");
    tokens.removeEmptyStrings();

    if (tokens.size() > 0)
        parseCoordinate (tokens[0], x, xMode);
    if (tokens.size() > 1)
        parseCoordinate (tokens[1], y, yMode);
    if (tokens.size() > 2)
        parseSize (tokens[2], width, widthMode);
    if (tokens.size() > 3)
        parseSize (tokens[3], height, heightMode);
}

bool RelativeBounds::operator== (const RelativeBounds& other) const noexcept
{
    return x == other.x && y == other.y && width == other.width && height == other.height &&
           xMode == other.xMode && yMode == other.yMode && widthMode == other.widthMode &&
           heightMode == other.heightMode;
}

juce::String RelativeBounds::toString() const
{
    return coordinateText (x, xMode) + " " + coordinateText (y, yMode) + " " + sizeText (width, widthMode) +
           " " + sizeText (height, heightMode);
}

void RelativeBounds::getRectangleDouble (juce::Rectangle<int> parent, double& xOut, double& yOut,
                                         double& widthOut, double& heightOut) const
{
    resolveAxis (x, xMode, width, widthMode, parent.getX(), parent.getWidth(), xOut, widthOut);
    resolveAxis (y, yMode, height, heightMode, parent.getY(), parent.getHeight(), yOut, heightOut);
}

juce::Rectangle<int> RelativeBounds::getRectangle (juce::Rectangle<int> parent) const
{
    double rx = 0, ry = 0, rw = 0, rh = 0;
    getRectangleDouble (parent, rx, ry, rw, rh);
    return {juce::roundToInt (rx), juce::roundToInt (ry), juce::roundToInt (rw), juce::roundToInt (rh)};
}

void RelativeBounds::applyToComponent (juce::Component& component) const
{
    const auto* parent = component.getParentComponent();
    // Without a parent the area is empty, so fractional sizes resolve to 0 while fixed pixel sizes
    // still hold.
    const auto area = parent != nullptr ? juce::Rectangle<int> (parent->getWidth(), parent->getHeight())
                                        : juce::Rectangle<int>();
    component.setBounds (getRectangle (area));
}

void RelativeBounds::updateFrom (juce::Rectangle<int> bounds, juce::Rectangle<int> parent)
{
    updateFromDouble (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), parent);
}

void RelativeBounds::updateFromDouble (double newX, double newY, double newWidth, double newHeight,
                                       juce::Rectangle<int> parent)
{
    updateAxis (newX, newWidth, parent.getX(), parent.getWidth(), xMode, widthMode, x, width);
    updateAxis (newY, newHeight, parent.getY(), parent.getHeight(), yMode, heightMode, y, height);
}

void RelativeBounds::updateFromComponent (const juce::Component& component)
{
    juce::Rectangle<int> parent;

    if (const auto* p = component.getParentComponent())
        parent = {p->getWidth(), p->getHeight()};

    updateFrom (component.getBounds(), parent);
}

void RelativeBounds::setModes (uint8_t xAnchor, uint8_t xOrigin, uint8_t yAnchor, uint8_t yOrigin,
                               uint8_t newWidthMode, uint8_t newHeightMode, juce::Rectangle<int> parent)
{
    // Each axis whose modes change is resolved with the old modes and stored again with the new ones.
    const auto changeAxis = [] (double& c, uint8_t& mode, double& s, uint8_t& sizeMode, uint8_t newMode,
                                uint8_t newSizeMode, int p, int n)
    {
        // An unchanged axis is left alone, since resolving rounds its size and could alter a
        // stored fraction.
        if (newMode == mode && newSizeMode == sizeMode)
            return;

        double position = 0, size = 0;
        resolveAxis (c, mode, s, sizeMode, p, n, position, size);
        // The modes change between the two calls: start 100 and size 200 in a parent of 1000,
        // switched to the end anchor and end origin, store 1000 - 300 = 700.
        mode = newMode;
        sizeMode = newSizeMode;
        updateAxis (position, size, p, n, mode, sizeMode, c, s);
    };

    changeAxis (x, xMode, width, widthMode, static_cast<uint8_t> (xAnchor | xOrigin), newWidthMode,
                parent.getX(), parent.getWidth());
    changeAxis (y, yMode, height, heightMode, static_cast<uint8_t> (yAnchor | yOrigin), newHeightMode,
                parent.getY(), parent.getHeight());
}

bool RelativeBounds::isAbsolute() const noexcept
{
    return xMode == (anchorStart | fromStart) && yMode == (anchorStart | fromStart) &&
           widthMode == fixedSize && heightMode == fixedSize;
}

} // namespace vice
