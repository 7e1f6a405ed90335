/*
 * Checks the pages that show settings: where rows are placed, which rows a search leaves visible,
 * and which settings SettingsManager puts on which page. The layout tests build pages by hand from
 * plain components of known size, so the expected pixels can be worked out. The later tests use
 * ManagerWithEverything, whose settings cover the editor kinds, and let the manager create the
 * pages and buttons. Searches and button clicks take effect through messages, so those tests wait
 * for the result before checking it.
 */
#include "settings/BoolPropertyEditor.h"
#include "settings/ColourPropertyValue.h"
#include "settings/DefaultPropertyEditor.h"
#include "settings/DoublePropertyEditor.h"
#include "settings/EnumerablePropertyEditor.h"
#include "settings/FilePropertyEditor.h"
#include "settings/IntPropertyEditor.h"
#include "settings/ListPropertyEditor.h"
#include "settings/ListPropertyEditorComponent.h"
#include "settings/OpaqueColourPropertyEditor.h"
#include "settings/PropertyPage.h"
#include "settings/SearchablePropertyPage.h"
#include "settings/SettingButton.h"
#include "settings/SettingsManager.h"
#include "settings/StringPropertyEditor.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace property_page_test
{
using settings::PropertyValue;

/** A component of a fixed starting size. */
std::unique_ptr<juce::Component> sized (int w, int h, const juce::String& name = {})
{
    auto c = std::make_unique<juce::Component> (name);
    c->setSize (w, h);
    return c;
}

/** A manager with one visible setting of every editor kind in group "Audio", one hidden setting and an
    int setting 7 for setting buttons. */
struct ManagerWithEverything
{
    settings::SettingsManager manager;

    ManagerWithEverything()
    {
        // Puts the setting into group "Audio" with a row height of 20. The section is empty unless
        // one is passed, and it decides which page of the group shows the setting.
        const auto add = [this] (int id, const char* name, const PropertyValue& value,
                                 const char* description, std::unique_ptr<settings::PropertyEditor> editor,
                                 const char* section = "")
        {
            settings::Setting setting (id);
            setting.declare (name, value, description, "Audio", std::move (editor), 20, section);
            manager.addSetting (setting);
        };

        add (1, "Output device", PropertyValue (juce::String ("Speakers")), "Where the audio goes",
             std::make_unique<settings::StringPropertyEditor>());
        add (2, "Mute output", PropertyValue (false), "",
             std::make_unique<settings::BoolPropertyEditor> ("", false, false));
        // The radio button test below drives this setting by its id, 3, so both have to change
        // together.
        add (3, "Latency", PropertyValue (5), "Audio block size",
             std::make_unique<settings::IntPropertyEditor> (0, 100));
        add (4, "Gain", PropertyValue (0.5), "",
             std::make_unique<settings::DoublePropertyEditor> (0, 0, 0.0, 1.0, 0.01));
        add (5, "Recordings folder", PropertyValue (juce::String ("/tmp")), "",
             std::make_unique<settings::FilePropertyEditor> ("...", true, "*"));
        add (6, "Meter colour", PropertyValue (settings::ColourPropertyValue (juce::Colours::orange)), "",
             std::make_unique<settings::OpaqueColourPropertyEditor>());
        add (7, "Sample rate", PropertyValue (1), "",
             std::make_unique<settings::ListPropertyEditor> (juce::StringArray{"44100", "48000"}));
        add (8, "Channels", PropertyValue (0), "",
             std::make_unique<settings::EnumerablePropertyEditor> (juce::StringArray{"Mono", "Stereo"},
                                                                   juce::StringArray{}, false));
        // The section "Expert" keeps this setting off the plain "Audio" page: that page has 8 rows
        // and the "Expert" page has 1.
        add (9, "Buffer text", PropertyValue (256), "", std::make_unique<settings::DefaultPropertyEditor>(),
             "Expert");

        settings::Setting hidden (20);
        // Declared with just a name and a value, without group or editor, which is what sends it
        // to the hidden settings page.
        hidden.declare ("launchCount", PropertyValue (3));
        manager.addSetting (hidden);
    }
};
/** Types the text into the page's search box; the box tells the page through a posted message. */
void search (settings::SearchablePropertyPage& page, const juce::String& text)
{
    page.getSearchBox().setText (text, true);
    // Waits for the page's own copy of the text and not the box's, since the box has the new text
    // at once while the page learns of it later.
    EXPECT_TRUE (testing_support::waitUntil ([&] { return page.getSearchText() == text; }));
}
} // namespace property_page_test

using property_page_test::search;
using property_page_test::sized;

TEST (PropertyPage, RowsFollowTheFortyThreePixelPitch)
{
    settings::PropertyPage page;
    for (int i = 0; i < 3; ++i)
        page.addProperty ("Row " + juce::String (i), "", sized (100, 20), 20);

    // Three rows of 43 below a top margin of 10 give 10 + 3 * 43 = 139.
    EXPECT_EQ (page.getPreferredHeight(), 139);
    page.setSize (300, 200);

    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        // A label is 40 high and the next one starts 3 pixels below it, which makes the pitch of
        // 43. The component sits 6 pixels below the label's top and ends at 290, leaving a margin
        // of 10 in the page width of 300.
        EXPECT_EQ (page.getLabel (i)->getBounds(), juce::Rectangle<int> (10, 10 + 43 * i, 140, 40));
        EXPECT_EQ (page.getLabel (i)->getText(), "Row " + juce::String (i) + ":");
        const auto cell = page.getComponent (i)->getBounds();
        EXPECT_EQ (cell.getY(), 16 + 43 * i);
        EXPECT_EQ (cell.getHeight(), 20);
        EXPECT_GE (cell.getX(), 150);
        EXPECT_EQ (cell.getRight(), 290);
    }
}

TEST (PropertyPage, FullWidthRowsListsAndFittedComponents)
{
    settings::PropertyValue choice (0); // outlives the page, whose editor listens to it
    settings::PropertyPage page;
    // A name that starts with dashes makes a heading row: its label gets no width and its
    // component is centred over the whole row.
    page.addProperty ("--- Section ---", "", sized (40, 20), 20);
    page.addProperty (
        "List", "", std::make_unique<settings::ListPropertyEditorComponent> (choice, juce::StringArray{"A"}),
        20);
    page.addProperty ("Box", "a tip", sized (30, 30), 20);
    page.addProperty ("Unsized", "", sized (0, 0), 20);
    // A width of 540 centred in the 600-pixel page leaves 30 on either side, so rows run from x 30
    // to 570. The vertical start is 0, so the components lie at y 6, 49 and 92.
    page.setLayout ("50%c 0 540 590");
    page.setSize (600, 400);

    EXPECT_EQ (page.getLabel (0)->getWidth(), 0);
    // Centred: 30 + (540 - 40) / 2 = 280.
    EXPECT_EQ (page.getComponent (0)->getBounds(),
               juce::Rectangle<int> (280, 6, 40, 20)); // centred, full width
    // The cell is the right half of the row, from 300 to 570, and a list editor fills it instead
    // of keeping its own size.
    EXPECT_EQ (page.getComponent (1)->getBounds(),
               juce::Rectangle<int> (300, 49, 270, 20)); // the cell exactly
    // The 30 by 30 box is scaled down to the cell height of 20 and pushed to the right edge: 570 -
    // 20 = 550.
    EXPECT_EQ (page.getComponent (2)->getBounds(),
               juce::Rectangle<int> (550, 92, 20, 20));                     // kept square, right
    // A component of size zero has no proportions to scale, so it ends up with empty bounds.
    EXPECT_EQ (page.getComponent (3)->getBounds(), juce::Rectangle<int>()); // nothing to fit
    EXPECT_EQ (page.getLabel (2)->getTooltip(), "a tip");
    EXPECT_EQ (page.getLabel (0)->getX(), 30);
}

TEST (PropertyPage, ThePlacementIsMeasuredInThePageNotItsParent)
{
    juce::Component parent;
    parent.setSize (1000, 800);
    settings::PropertyPage page;
    parent.addAndMakeVisible (page);
    page.addProperty ("Row", "", sized (100, 20), 20);
    page.setLayout ("50%c 0 540 590");
    page.setBounds (200, 100, 600, 400);

    // Within the page, (600 - 540) / 2 gives 30. Measured in the 1000-pixel parent, the same
    // layout would start at 230.
    EXPECT_EQ (page.getLabel (0)->getPosition(), juce::Point<int> (30, 0));
    parent.removeChildComponent (&page);
}

TEST (SearchablePropertyPage, ShowsOnlyRowsWhereEveryWordOccursInOneText)
{
    settings::SearchablePropertyPage page;
    page.addProperty ("Audio output", "", sized (10, 10, "a"), 20);
    page.addProperty ("Video", "where audio goes out", sized (10, 10, "b"), 30);
    // Found by "out" through the component's name, as its label and description do not contain the
    // word. Upper case in the text does not matter.
    page.addProperty ("Misc", "", sized (10, 10, "OUTput level"), 20);
    // Has both words of "audio out", but one in the label and the other in the component's name.
    // Words must meet in one text, so that search leaves this row out.
    page.addProperty ("Audio", "", sized (10, 10, "output"), 20);
    page.setSize (300, 400);

    const auto visibleRows = [&page]
    {
        juce::StringArray rows;
        for (int i = 0; i < page.getNumProperties(); ++i)
            if (page.getComponent (i)->isVisible())
                rows.add (page.getComponent (i)->getName());
        return rows;
    };

    // Before the first search no row is shown, which differs from searching for blanks below.
    EXPECT_TRUE (visibleRows().isEmpty());

    struct Case
    {
        const char* search;
        juce::StringArray rows;
    };
    // The quotation marks are not part of what is looked for, as the text found by the third case
    // has none. A search of spaces alone contains no word to fail on, so it shows the four rows.
    const Case cases[] = {{"out", {"a", "b", "OUTput level", "output"}},
                          {"audio out", {"a", "b"}},
                          {"\"goes out\"", {"b"}},
                          {"  ", {"a", "b", "OUTput level", "output"}},
                          {"nothing", {}}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.search);
        search (page, c.search);
        EXPECT_EQ (visibleRows(), c.rows);
    }

    // A 30-pixel row is drawn 20 high and moves the next row down by 30.
    search (page, "out");
    // Row 0 lies at y 40 and is 20 high, so row 1 starts at 60. Row 1 was declared 30 high, which
    // puts row 2 at 60 + 30 = 90, although the component itself is drawn 20 high.
    EXPECT_EQ (page.getComponent (1)->getBounds(), juce::Rectangle<int> (140, 60, 140, 20));
    EXPECT_EQ (page.getLabel (2)->getBounds(), juce::Rectangle<int> (10, 90, 140, 20));
    EXPECT_EQ (page.getSearchBox().getBounds(), juce::Rectangle<int> (10, 10, 280, 20));
}

TEST (SettingButton, ButtonsOfOneSettingActAsARadioGroup)
{
    property_page_test::ManagerWithEverything everything;
    auto& manager = everything.manager;
    manager.setValue (3, settings::PropertyValue (2));
    auto two = manager.createSettingButton (3, 2, "Two");
    auto three = manager.createSettingButton (3, 3, "Three");
    EXPECT_TRUE (two->getToggleState());
    EXPECT_FALSE (three->getToggleState());
    EXPECT_EQ (three->getTooltip(), "Three");

    int clicksOfTwo = 0;
    two->onClick = [&] { ++clicksOfTwo; };
    // triggerClick() posts the click, so the new value and the button states arrive while messages
    // are pumped.
    three->triggerClick();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return manager.getValueCopy (3).getInt() == 3; }));
    EXPECT_TRUE (
        testing_support::waitUntil ([&] { return !two->getToggleState() && three->getToggleState(); }));
    // The button was switched off by the change of the setting and not by a user, so its click
    // handler must not run.
    EXPECT_EQ (clicksOfTwo, 0);
}

TEST (SettingsManagerPages, PagesHoldTheSettingsOfTheirKind)
{
    property_page_test::ManagerWithEverything everything;
    auto& manager = everything.manager;

    auto audio = manager.createPropertyPage ("Audio", nullptr, "");
    // Of the nine visible settings, the one in section "Expert" is missing here. The searchable
    // page below ignores sections and has all nine, but not the hidden one.
    EXPECT_EQ (audio->getNumProperties(), 8);
    EXPECT_EQ (manager.createPropertyPage ("Audio", nullptr, "Expert")->getNumProperties(), 1);
    EXPECT_EQ (manager.createPropertyPage ("Nothing", nullptr, "")->getNumProperties(), 0);
    EXPECT_EQ (manager.createHiddenSettingsPage()->getNumProperties(), 1);
    EXPECT_EQ (manager.createSearchablePage()->getNumProperties(), 9);
    EXPECT_NE (manager.createEditorComponent (3), nullptr);
    // An id that no setting has gives null, so callers have to test the result.
    EXPECT_EQ (manager.createEditorComponent (99), nullptr);

    // Every editor has a size of its own, so that fitting it gives it a place on the page.
    audio->setSize (600, audio->getPreferredHeight());
    for (int i = 0; i < audio->getNumProperties(); ++i)
        EXPECT_FALSE (audio->getComponent (i)->getBounds().isEmpty()) << audio->getLabel (i)->getText();
}

TEST (SettingsManagerPages, ASearchablePageWithEveryEditorKindDraws)
{
    property_page_test::ManagerWithEverything everything;
    auto page = everything.manager.createSearchablePage();
    page->setSize (500, 300);
    // Rows stay hidden until something is searched for, so without this there would be no editors
    // to draw.
    property_page_test::search (*page, "e");

    // Drawn over the window background the pages sit on, so that their light texts show.
    juce::Image image (juce::Image::ARGB, page->getWidth(), page->getHeight(), true);
    {
        // The inner scope ends the graphics context before the pixels are read back.
        juce::Graphics g (image);
        g.fillAll (page->getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
        page->paintEntireComponent (g, false);
    }
    int inked = 0;
    // Samples every second pixel in both directions, 250 * 150 = 37500 in total, and counts the
    // bright ones. The count says something about the rows just as long as the background itself
    // stays at or below half brightness.
    for (int y = 0; y < image.getHeight(); y += 2)
        for (int x = 0; x < image.getWidth(); x += 2)
            inked += image.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;
    EXPECT_GT (inked, 100);

    const auto folder = juce::SystemStats::getEnvironmentVariable ("SELKIRT_SCREENSHOT_DIR", {});
    // Writing the picture is optional: without the environment variable the folder text is empty
    // and the test leaves no file behind.
    if (folder.isNotEmpty())
    {
        juce::FileOutputStream out (juce::File (folder).getChildFile ("searchable-page.png"));
        // A FileOutputStream opens an existing file at its end. Going back to 0 and cutting the
        // file there keeps an earlier picture from staying in front of the new one.
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
}
