/*
 * Holds one content component as the first child and draws a box around it whose lines run halfway
 * through the insets. Each change of size, insets or content ends in the same placement step,
 * which keeps the content within the insets. The title affects painting only, so changing it asks
 * for a repaint and leaves the layout alone.
 */
#include "foundation/vice/Frame.h"

namespace vice
{

Frame::Frame (juce::Component* content, const juce::String& titleToShow, juce::BorderSize<int> insetsToUse)
    : title (titleToShow), insets (insetsToUse)
{
    // The frame has no size yet, so the content gets its real bounds later, through resized().
    if (content != nullptr)
    {
        addAndMakeVisible (content);
        placeContent();
    }
}

Frame::~Frame()
{
    // Covers only the children present now; content that setContent removed earlier is the
    // caller's to delete.
    deleteAllChildren();
}

void Frame::setTitle (const juce::String& newTitle)
{
    if (title == newTitle)
        return;

    title = newTitle;
    repaint();
}

void Frame::setInsets (juce::BorderSize<int> newInsets)
{
    if (insets == newInsets)
        return;

    insets = newInsets;
    placeContent();
}

void Frame::setContent (juce::Component* content)
{
    if (content == getContent() && (content != nullptr || getNumChildComponents() == 0))
        return;

    removeAllChildren();
    if (content != nullptr)
    {
        addAndMakeVisible (content);
        placeContent();
    }
}

void Frame::placeContent()
{
    if (auto* content = getContent())
        content->setBounds (insets.subtractedFrom (getLocalBounds()));
}

void Frame::resized()
{
    placeContent();
}

void Frame::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff555555).withAlpha (0.5f));
    // The bold font is set before measuring, so the gap in the line matches the text drawn.
    const auto font = g.getCurrentFont().boldened();
    g.setFont (font);

    const auto w = getWidth();
    const auto h = getHeight();
    const auto l = juce::roundToInt (insets.getLeft() * 0.5);
    const auto r = juce::roundToInt (insets.getRight() * 0.5);
    const auto t = juce::roundToInt (insets.getTop() * 0.5);
    const auto b = juce::roundToInt (insets.getBottom() * 0.5);
    const auto lineWidth = w - l - r;
    const auto titleWidth = font.getStringWidth (title);
    const auto gap = (insets.getLeft() + insets.getRight()) / 2;

    const auto line = [&g] (int y, int from, int to)
    { g.drawHorizontalLine (y, static_cast<float> (from), static_cast<float> (to)); };

    // The title needs one gap of line and one of space on each side. With default insets and a
    // width of 300, l is 10, gap is 20 and the line is 280 long; a 60 wide title needs 140. The
    // line then covers 10 to 30 and 130 to 290, with the title from 50 to 110. A narrower frame
    // gets an unbroken line and no title.
    if (title.isNotEmpty() && lineWidth >= titleWidth + 4 * gap)
    {
        line (t, l, l + gap);
        line (t, l + titleWidth + 3 * gap, l + lineWidth);
        g.drawText (title, l + 2 * gap, 1, titleWidth, insets.getTop(), juce::Justification::centred, false);
    }
    else
    {
        line (t, l, l + lineWidth);
    }

    g.drawVerticalLine (l, static_cast<float> (t), static_cast<float> (h - b));
    g.drawVerticalLine (l + lineWidth, static_cast<float> (t), static_cast<float> (h - b));
    line (h - b, l, l + lineWidth);
}

} // namespace vice
