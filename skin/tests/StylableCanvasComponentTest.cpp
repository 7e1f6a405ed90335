/*
 * Feeds drawing commands to a canvas through a data source and reads single pixels of the rendered
 * widget back. The rig stores each command as an item of the source and then registers the canvas
 * as its listener, and it is this link that gives the canvas something to draw. The tests cover
 * the look without commands, how bounds and colours are read, the painting order, and the repaint
 * that follows a posted change.
 */
#include "skin/widgets/StylableCanvasComponent.h"

#include "datasources/DataSource.h"
#include "skin/style/LayoutComponentStyle.h"
#include "skin/tests/support/WidgetSkins.h"
#include "skin/widgets/TimedRepainter.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace canvas_test
{

using maquillage::DataSource;
using maquillage::StylableCanvasComponent;

/** A canvas of 100 by 60 following a list of drawing commands (command, bounds, colour). */
struct DrawnCanvas
{
    // The items go in before the canvas listens, so a canvas has to draw what its source already
    // holds and not only what is added later.
    DrawnCanvas (std::initializer_list<std::array<const char*, 3>> commands = {}, bool attached = true)
    {
        canvas.initialise ({}, {}, nullptr, nullptr, nullptr);
        canvas.setBounds (0, 0, 100, 60);
        for (const auto& [command, bounds, colour] : commands)
            add (command, bounds, colour);
        if (attached)
            source.addListener (&canvas);
    }

    // Runs before the members are destroyed, so the source drops its pointer to the canvas while
    // both still exist. An unattached canvas takes the same path.
    ~DrawnCanvas() { source.removeListener (&canvas); }

    void add (const char* command, const char* bounds, const char* colour)
    {
        juce::PropertySet item;
        item.setValue ("default", command);
        item.setValue ("bounds", bounds);
        item.setValue ("colour", colour);
        source.addItem (item, false);
    }

    juce::Colour at (int x, int y) { return skin_testing::pixelOfWidget (canvas, x, y); }

    DataSource source{"data://canvas", 0, 0};
    StylableCanvasComponent canvas;
};

} // namespace canvas_test

using namespace canvas_test;

TEST (StylableCanvasComponent, WithoutASourceItIsClearAndWithAnEmptyOneBlack)
{
    // The source holds a red fill of the whole canvas, so a transparent pixel shows that the
    // missing link, not a missing command, leaves it clear.
    DrawnCanvas unattached ({{"fillRect", "0,0,100,60", "ffff0000"}}, false);
    EXPECT_TRUE (unattached.at (50, 30).isTransparent());
    DrawnCanvas empty;
    EXPECT_EQ (empty.at (50, 30), juce::Colour (0xff000000));
}

TEST (StylableCanvasComponent, ItDrawsEachItemsCommandInOrder)
{
    // Every separator ends a number, so a comma followed by a space leaves an empty one that
    // counts as 0.
    DrawnCanvas drawn (
        {{"fillRect", "10,20;30 40", "ffff0000"},
         {"fillrect", "0,0,100,60", "ff00ff00"}, // not a command: nothing, the rest still draws
         {"fillEllipse", "60,0,40,40", "ff0000ff"},
         {"fillRect", "50, 20, 30, 40", "ffffffff"}, // (50, 0, 20, 0): nothing to fill
         {"fillRect", "0,50,10,10", "#ffff00"},      // six digits: alpha 0
         {"drawVerticalLine", "7,1,99,50", "ffffff00"},
         {"drawLine", "0,59,99,59", "ff00ffff"},
         {"fillRect", "15,25,5,5", "ffffffff"}});
    const auto black = juce::Colour (0xff000000);
    EXPECT_EQ (drawn.at (12, 22), juce::Colour (0xffff0000)) << "10,20;30 40 is (10, 20, 30, 40)";
    EXPECT_EQ (drawn.at (39, 50), juce::Colour (0xffff0000));
    // The red rectangle starts at x 10 and is 30 wide, so column 39 is its last.
    EXPECT_EQ (drawn.at (41, 30), black);
    EXPECT_EQ (drawn.at (80, 20), juce::Colour (0xff0000ff));
    EXPECT_EQ (drawn.at (61, 1), black) << "outside the ellipse";
    // Would be white if "50, 20, 30, 40" were read as x, y, width and height.
    EXPECT_EQ (drawn.at (55, 45), black);
    EXPECT_EQ (drawn.at (5, 55), black) << "a colour of six digits shows nothing";
    EXPECT_EQ (drawn.at (7, 1), juce::Colour (0xffffff00));
    EXPECT_EQ (drawn.at (7, 49), juce::Colour (0xffffff00));
    EXPECT_EQ (drawn.at (7, 0), black);
    // The 99 in the vertical line's bounds does not widen it: column 8 stays black.
    EXPECT_EQ (drawn.at (8, 25), black);
    // A line one pixel thick centred on y 59 covers only part of that row, so the green is checked
    // against a lower limit.
    EXPECT_GT (drawn.at (50, 59).getGreen(), 100) << "a line";
    EXPECT_EQ (drawn.at (50, 56), black);
    EXPECT_EQ (drawn.at (17, 27), juce::Colour (0xffffffff)) << "later items paint over earlier ones";

    EXPECT_EQ (juce::Rectangle<int>::fromString ("5"), juce::Rectangle<int> (5, 0, 0, 0));
}

TEST (StylableCanvasComponent, AChangeOfItsSourceRepaintsItThroughTheRepainter)
{
    DrawnCanvas drawn;
    std::vector<juce::Component*> repainted;
    // The observer outlives the test unless it is reset, and it holds a reference to the local
    // vector. The wait below is an EXPECT, so a failed one still reaches the reset.
    maquillage::TimedRepainter::setRepaintObserver ([&] (juce::Component& c) { repainted.push_back (&c); });
    drawn.add ("fillRect", "0,0,10,10", "ffffffff");
    drawn.source.postDataSourceChanged();
    EXPECT_TRUE (testing_support::waitUntil ([&] { return !repainted.empty(); }));
    maquillage::TimedRepainter::setRepaintObserver ({});
    EXPECT_EQ (repainted.front(), &drawn.canvas);
    EXPECT_EQ (drawn.at (5, 5), juce::Colour (0xffffffff));
}
