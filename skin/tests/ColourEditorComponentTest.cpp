/*
 * Checks what the colour editor paints and how its pop-up chooser reports colours back. The pop-up
 * tests put a real editor in a window, click it, and look for the new chooser among the desktop's
 * components. Choosers and notifications arrive through the message loop, so expected changes are
 * waited for, and messages are drained before checking that nothing more came. A counting editor
 * records each colour set, which tells one notification from two.
 */
#include "skin/properties/ColourEditorComponent.h"
#include "skin/properties/ColourPropertyComponent.h"
#include "skin/properties/ColourSelectorComp.h"

#include "foundation/tests/ComponentTestSupport.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using maquillage::ColourEditorComponent;
using maquillage::ColourSelectorComp;

namespace
{
/** An editor keeping its colour itself and counting what reaches it. */
class CountingColourEditor : public ColourEditorComponent
{
public:
    CountingColourEditor (bool canReset, juce::Colour initial, juce::Colour fallback)
        : ColourEditorComponent (canReset), value (initial), defaultValue (fallback)
    {
        // Called here and not left to the base constructor: only now are both colours set and this
        // class's overrides in force.
        updateColour();
    }

    void setColour (juce::Colour newColour) override
    {
        // Counts equal colours too, so a count that stays at 0 means the chooser made no call, not
        // that the editor ignored one.
        ++setCalls;
        value = newColour;
        updateColour();
    }

    // Goes through setColour, so a reset adds one to the count like any other change.
    void resetToDefault() override { setColour (defaultValue); }
    juce::Colour getColour() const override { return value; }
    juce::Colour getDefaultColour() const override { return defaultValue; }

    juce::Colour value, defaultValue;
    int setCalls = 0;
};

/** Every chooser on the desktop, showing or not. */
std::vector<ColourSelectorComp*> findOpenChoosers()
{
    std::vector<ColourSelectorComp*> found;
    // A std::function because the search calls itself for every child: the chooser sits somewhere
    // inside the pop-up's window, not on the desktop directly.
    std::function<void (juce::Component&)> search = [&] (juce::Component& parent)
    {
        if (auto* chooser = dynamic_cast<ColourSelectorComp*> (&parent))
            found.push_back (chooser);

        for (auto* child : parent.getChildren())
            search (*child);
    };

    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        search (*desktop.getComponent (i));

    return found;
}

ColourSelectorComp* findOpenChooser()
{
    const auto all = findOpenChoosers();
    return all.empty() ? nullptr : all.front();
}

/** An editor on a window, whose pop-up a click opens and the fixture's end closes. */
struct OpenEditor
{
    OpenEditor (bool canReset, bool swatchesOnly, juce::Array<juce::Colour> swatches)
        : editor (canReset, juce::Colours::red, juce::Colours::blue)
    {
        editor.swatchesOnly = swatchesOnly;
        editor.swatches = std::move (swatches);
        editor.setBounds (0, 0, 100, 25);
        window.setContentNonOwned (&editor, true);
        window.setVisible (true);
    }

    ~OpenEditor()
    {
        // This runs before the members are destroyed, so the pop-up is asked to go while the
        // editor still exists. Closing may finish only in later messages, hence the wait.
        juce::PopupMenu::dismissAllActiveMenus();
        testing_support::waitUntil ([] { return findOpenChooser() == nullptr; });
    }

    /** The chooser this click opened: one that another test's pop-up left on the desktop is not it. */
    ColourSelectorComp* open()
    {
        // The list must be taken before the click, since a chooser counts as new only by being
        // absent from it. The result is null if none shows up in time, which callers check first.
        const auto before = findOpenChoosers();
        editor.mouseDown (component_test_support::mouseEventOn (editor));
        ColourSelectorComp* opened = nullptr;
        testing_support::waitUntil (
            [&]
            {
                for (auto* chooser : findOpenChoosers())
                    if (std::find (before.begin(), before.end(), chooser) == before.end() && chooser->isShowing())
                        opened = chooser;

                return opened != nullptr;
            });
        return opened;
    }

    // Declared before the window, so it is destroyed after it: the window refers to the editor
    // without owning it.
    CountingColourEditor editor;
    juce::DocumentWindow window{"editor", juce::Colours::black, 0};
};

juce::Array<juce::Colour> threeSwatches()
{
    // The last one is half transparent, so a chooser that dropped the alpha would be noticed.
    return {juce::Colours::red, juce::Colours::green, juce::Colour (0x800000ffu)};
}
} // namespace

TEST (ColourEditorComponent, PaintsTheColourOverACheckerboardWithItsText)
{
    maquillage::ColourPropertyComponent row ("Colour", true, "0x00000000", "");
    auto& editor = row.getEditor();
    editor.setSize (300, 25);

    for (auto [colour, name] : {std::pair{juce::Colour (0xff000000u), "opaque"},
                                std::pair{juce::Colour (0x00000000u), "transparent"}})
    {
        // Opaque black must hide both shades of the board, while the transparent colour must leave
        // them as they are.
        row.setColour (colour);
        const auto image = component_test_support::snapshotOver (editor);
        component_test_support::keepSnapshot (image, juce::String ("ColourEditor-") + name);
        // The frame is checked at the top-left corner and in the last of the 25 rows.
        EXPECT_EQ (image.getPixelAt (0, 0).getARGB(), 0xff808080u) << name;
        EXPECT_EQ (image.getPixelAt (1, 24).getARGB(), 0xff808080u) << name;

        // The two squares of the board in the corners of the first row of squares, away from the text.
        EXPECT_EQ (image.getPixelAt (3, 3), juce::Colour (0xffdddddd).overlaidWith (colour)) << name;
        EXPECT_EQ (image.getPixelAt (15, 3), juce::Colour (0xffffffff).overlaidWith (colour)) << name;

        // The text: "FF000000" or "00000000", in the contrasting colour, somewhere in the middle.
        const auto textColour = juce::Colours::white.overlaidWith (colour).contrasting (1.0f);
        // Only exact matches count, so smoothed glyph edges are left out and the test asks for a
        // minimum, not a fixed number. The text colour differs from both board shades, so the
        // board adds nothing.
        int textPixels = 0;
        for (int x = 100; x < 200; ++x)
            for (int y = 2; y < 23; ++y)
                textPixels += image.getPixelAt (x, y) == textColour ? 1 : 0;

        EXPECT_GT (textPixels, 20) << name;
    }

    // Swatches only: the board alone.
    editor.swatchesOnly = true;
    // The loop ended on the transparent colour, so the board shows through unchanged and any trace
    // of text would give a third shade.
    const auto board = component_test_support::snapshotOver (editor);
    const auto dark = juce::Colour (0xffdddddd).overlaidWith ({}),
               light = juce::Colours::white.overlaidWith ({});
    for (int x = 2; x < 298; ++x)
        for (int y = 2; y < 23; ++y)
        {
            const auto pixel = board.getPixelAt (x, y);
            // An assertion, so the first wrong pixel ends the test instead of thousands being
            // reported.
            ASSERT_TRUE (pixel == dark || pixel == light)
                << x << "," << y << ": " << pixel.toDisplayString (true);
        }
}

TEST (ColourEditorComponent, TheFullChooserOffersTheSwatchesItWasGiven)
{
    // The selector's own child count is measured, not assumed. The inner scope closes the first
    // pop-up before the second opens.
    int childrenWithout = 0;
    {
        OpenEditor plain (false, false, {});
        auto* chooser = plain.open();
        ASSERT_NE (chooser, nullptr);
        EXPECT_EQ (chooser->getWidth(), 300);
        EXPECT_EQ (chooser->getHeight(), 400);
        EXPECT_TRUE (chooser->getFullSelector().isVisible());
        EXPECT_FALSE (chooser->getSwatchRow().isVisible());
        EXPECT_FALSE (chooser->getResetButton().isVisible());
        EXPECT_EQ (chooser->getFullSelector().getBounds(), juce::Rectangle<int> (0, 0, 300, 400));
        EXPECT_EQ (chooser->getFullSelector().getCurrentColour(), juce::Colours::red);
        EXPECT_EQ (chooser->getFullSelector().getName(), "Colour");
        childrenWithout = chooser->getFullSelector().getNumChildComponents();
    }

    OpenEditor swatched (true, false, threeSwatches());
    auto* chooser = swatched.open();
    ASSERT_NE (chooser, nullptr);
    auto& selector = chooser->getFullSelector();
    EXPECT_EQ (selector.getNumChildComponents(), childrenWithout + 3);
    // The reset button takes a strip of 30 from the 400: it starts at 374 and ends at 396, with 4
    // pixels above and below.
    EXPECT_EQ (selector.getBounds(), juce::Rectangle<int> (0, 0, 300, 370));
    EXPECT_EQ (chooser->getResetButton().getPosition(), juce::Point<int> (10, 374));
    EXPECT_EQ (chooser->getResetButton().getHeight(), 22);

    // A swatch set to the current colour lasts while the pop-up is open; the editor's list stays.
    selector.setSwatchColour (1, juce::Colours::yellow);
    // Index 7 is past the three swatches: setting it must do nothing, and reading it gives the
    // default colour.
    selector.setSwatchColour (7, juce::Colours::yellow);
    EXPECT_EQ (selector.getSwatchColour (1), juce::Colours::yellow);
    EXPECT_EQ (selector.getSwatchColour (7), juce::Colour());
    EXPECT_EQ (swatched.editor.swatches, threeSwatches());

    // The colour the editor has already calls nothing; another one does, once.
    selector.setCurrentColour (juce::Colours::red, juce::sendNotification);
    // A call that should not happen cannot be waited for, so a late one gets 20 ms to arrive
    // before the count is read.
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_EQ (swatched.editor.setCalls, 0);
    selector.setCurrentColour (juce::Colours::orange, juce::sendNotification);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return swatched.editor.setCalls == 1; }));
    EXPECT_EQ (swatched.editor.value, juce::Colours::orange);

    // "Reset to Default": one notification with the default.
    chooser->getResetButton().triggerClick();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return swatched.editor.setCalls == 2; }));
    // The wait stops at the second call; draining afterwards lets a surplus third one show.
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_EQ (swatched.editor.setCalls, 2);
    EXPECT_EQ (swatched.editor.value, juce::Colours::blue);
}

TEST (ColourEditorComponent, TheSwatchesOnlyChooserShowsARowOfSwatches)
{
    OpenEditor editor (true, true, threeSwatches());
    auto* chooser = editor.open();
    ASSERT_NE (chooser, nullptr);
    EXPECT_EQ (chooser->getWidth(), 300);
    // The row's 20 pixels plus the same strip of 30 for the reset button.
    EXPECT_EQ (chooser->getHeight(), 50);
    EXPECT_FALSE (chooser->getFullSelector().isVisible());
    auto& row = chooser->getSwatchRow();
    EXPECT_TRUE (row.isVisible());
    EXPECT_EQ (row.getName(), "Colour");
    EXPECT_EQ (row.getBounds(), juce::Rectangle<int> (0, 0, 300, 20));

    const auto& swatches = row.getSwatchComponents();
    ASSERT_EQ (swatches.size(), 3);
    for (int i = 0; i < 3; ++i)
    {
        // Each swatch is 20 wide with a gap of 4, so they start at 4, 28 and 52.
        EXPECT_EQ (swatches[i]->getBounds(), juce::Rectangle<int> (4 + 24 * i, 4, 20, 15)) << i;
        EXPECT_EQ (swatches[i]->getSwatchColour(), threeSwatches()[i]) << i;
    }

    // The editor's own colour calls nothing; a click on another swatch sets it.
    swatches[0]->mouseDown (component_test_support::mouseEventOn (*swatches[0]));
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_EQ (editor.editor.setCalls, 0);
    swatches[2]->mouseDown (component_test_support::mouseEventOn (*swatches[2]));
    ASSERT_TRUE (testing_support::waitUntil ([&] { return editor.editor.setCalls == 1; }));
    // Alpha included: the half-transparent swatch arrives unchanged.
    EXPECT_EQ (editor.editor.value, juce::Colour (0x800000ffu));

    chooser->getResetButton().triggerClick();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return editor.editor.setCalls == 2; }));
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_EQ (editor.editor.setCalls, 2);
    EXPECT_EQ (editor.editor.value, juce::Colours::blue);
    // The row must follow the reset as well, not only the editor.
    EXPECT_EQ (row.getColor(), juce::Colours::blue);
}

TEST (ColourEditorComponent, AnEmptySwatchListGivesAnEmptyRow)
{
    ColourSelectorComp::SwatchesColourSelector row;
    // Starts at a width of 100 so that the 0 below can only come from setSwatches.
    row.setSize (100, 20);
    row.setSwatches ({});
    EXPECT_EQ (row.getWidth(), 0);
    EXPECT_TRUE (row.getSwatchComponents().isEmpty());
    row.setSwatches (threeSwatches());
    // Three steps of 24, which is also where the last swatch ends: 52 plus 20.
    EXPECT_EQ (row.getWidth(), 72);
    EXPECT_EQ (row.getNumChildComponents(), 3);
}
