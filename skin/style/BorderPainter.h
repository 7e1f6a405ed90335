#pragma once

#include "skin/style/LayoutColor.h"

#include <juce_graphics/juce_graphics.h>

namespace maquillage
{

class LayoutComponentStyle;

/** Paints a widget's border from its style (colours by state, a type, four side widths and four corner
    radii) and gives the outline that widgets clip their contents to. Type 0 is solid, 1 dashed; any other
    type, and a style that never set one, draws nothing. A value member of its widget. Message thread. */
class BorderPainter
{
public:
    virtual ~BorderPainter() = default;

    /** Takes the border properties the style sets (the others keep their values); true when a side width
        or a corner radius is above 0. */
    virtual bool applyStyle (const LayoutComponentStyle& style);

    /** Whether a side width or a corner radius was above 0 at the last applyStyle. */
    bool hasBorder() const noexcept { return border; }

    void setColour (const juce::String& text) { colour = text; }
    void setOverColour (const juce::String& text) { overColour = text; }
    void setPosition (int newX, int newY) noexcept { x = newX, y = newY; }
    void setSize (int newWidth, int newHeight) noexcept { width = newWidth, height = newHeight; }
    void setActive (bool isNowActive) noexcept { active = isNowActive; }
    bool isActive() const noexcept { return active; }
    void setMouseOver (bool isNowOver) noexcept { mouseOver = isNowOver; }
    bool isMouseOver() const noexcept { return mouseOver; }

    /** A shape stroked in place of the rectangle (the call-out's balloon). */
    void appendPath (const juce::Path& path) { customPath.addPath (path); }

    /** Strokes the shape alone in place of the rectangle; an empty one brings the rectangle back. */
    void setOutlinePath (const juce::Path& path) { customPath = path; }

    /** The outline, clockwise from the top left and never closed: every side with allSides, else only the
        sides with a width; a corner is rounded where both its sides appear. */
    juce::Path getOutlinePath (bool allSides) const;

    /** The colour of the current state. */
    juce::Colour getCurrentColour() const noexcept;

    /** Strokes or dashes the border. */
    void paint (juce::Graphics& g) const;

private:
    int x = 0, y = 0, width = 0, height = 0;
    bool active = false, mouseOver = false;
    LayoutColor colour, activeColour, overColour, activeOverColour;
    int borderType = -1;
    int top = 0, bottom = 0, left = 0, right = 0;
    int topLeftRadius = 0, bottomLeftRadius = 0, topRightRadius = 0, bottomRightRadius = 0;
    juce::Path customPath;
    bool border = false;
};

} // namespace maquillage
