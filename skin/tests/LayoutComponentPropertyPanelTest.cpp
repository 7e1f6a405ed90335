/*
 * Drives a property panel that shows a layout node's values as rows in four sections and writes
 * edits back into the node. InspectedNode builds the node, lets the panel pick it and gives access
 * to text rows by section and label; the tests then read rows or change them and look at the node.
 * Edits reach the node through the message loop, so a test waits for an expected change, and
 * drains messages before it claims that nothing happened. The widget's count of applied styles is
 * the measure of write-backs.
 */
#include "skin/tests/support/DebuggedSkins.h"

#include "skin/properties/ColourPropertyComponent.h"
#include "skin/properties/ColourSelectorComp.h"
#include "skin/tools/ComponentFontSizeProperty.h"
#include "skin/tools/ComponentTextProperty.h"
#include "skin/tools/LayoutComponentPropertyPanel.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

using maquillage::ColourPropertyComponent;
using maquillage::ComponentFontSizeProperty;
using maquillage::ComponentTextProperty;
using maquillage::LayoutComponent;
using maquillage::LayoutComponentPropertyPanel;
using skin_testing::PressCountingWidget;

namespace property_panel_test
{
/** A node over a counting widget, with a few values set, inspected by a panel. */
struct InspectedNode
{
    // The node gets its values before the panel picks it, because the pick is what fills the rows.
    // Draining messages at the end lets work posted during the setup finish before a test starts
    // to count applied styles.
    InspectedNode() : node (std::make_unique<PressCountingWidget> ("button"))
    {
        node.setName ("go");
        node.setOwnText ("Go");
        node.onClick = juce::String ("play()");
        node.onSubmit = "submit()";
        node.dataSourceName = "data://pads";
        auto& style = node.describedStyle;
        style.x = juce::String ("12");
        style.width = juce::String ("30%");
        // A percentage with a number, so the tests can tell whether a new number keeps or loses
        // the unit.
        style.fontHeight = juce::String ("50%");
        style.backgroundColor = juce::Colour (0xff336699);
        style.marginLeft = 4;
        style.backgroundImageMap = juce::String ("1, 2, 3");
        style.textAlign = juce::String ("center");
        // Differs from the described width of 30%, so a "displayed style" row that read the
        // described value would show 30 and not 77.
        node.displayedStyle.width = 77;
        panel.setSize (400, 600);
        panel.setLayoutComponent (&node);
        testing_support::drainMessages();
    }

    // The result of findRow() is dereferenced unchecked, so section and label must name an
    // existing row. A row of another type makes the reference cast throw std::bad_cast.
    ComponentTextProperty& text (const juce::String& section, const juce::String& label)
    {
        return dynamic_cast<ComponentTextProperty&> (*panel.findRow (section, label));
    }

    // Confirms a text as a user would: the edited text reaches the row when it differs.
    void edit (const juce::String& section, const juce::String& label, const juce::String& newText)
    {
        text (section, label).setText (newText);
    }

    int styles() const { return dynamic_cast<PressCountingWidget&> (*node.getComponent()).styles; }

    // Declared before the panel, so the panel is destroyed first and does not outlive the node it
    // was given by pointer.
    LayoutComponent node;
    LayoutComponentPropertyPanel panel;
};
// Searches depth first: the component itself is tested before its children, and the first match
// ends the search. A subtree without a chooser gives nullptr.
maquillage::ColourSelectorComp* findIn (juce::Component& parent)
{
    if (auto* chooser = dynamic_cast<maquillage::ColourSelectorComp*> (&parent))
        return chooser;

    for (auto* child : parent.getChildren())
        if (auto* found = findIn (*child))
            return found;

    return nullptr;
}

// Starts from the desktop's top-level components because the chooser is not looked for inside the
// panel. A nullptr means that no chooser is open, which the last test also uses to wait for one to
// close.
maquillage::ColourSelectorComp* findOpenChooser()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* found = findIn (*desktop.getComponent (i)))
            return found;

    return nullptr;
}
} // namespace property_panel_test

using property_panel_test::InspectedNode;

// No node is picked here, so the sections and rows have to exist before the first pick. Two short
// sections are compared whole; the long ones are pinned by their size and a few indices.
TEST (LayoutComponentPropertyPanel, FourOpenSectionsWithTheirRowsInTableOrder)
{
    LayoutComponentPropertyPanel panel;
    EXPECT_EQ (panel.getSectionNames(),
               juce::StringArray ({"general", "action", "described style", "displayed style"}));

    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE (panel.isSectionOpen (i));

    EXPECT_EQ (panel.getRowLabels ("general"), juce::StringArray ({"ID", "text"}));
    EXPECT_EQ (panel.getRowLabels ("action").size(), 12);
    EXPECT_EQ (panel.getRowLabels ("action")[1], "onClick");
    EXPECT_EQ (panel.getRowLabels ("displayed style"), juce::StringArray ({"X", "Y", "Width", "Height"}));
    const auto described = panel.getRowLabels ("described style");
    // A wrong count ends the test here, since the fixed indices below would then point at shifted
    // rows. With 44 rows the last index is 43.
    ASSERT_EQ (described.size(), 44);
    EXPECT_EQ (described[7], "font height");
    EXPECT_EQ (described[13], "text elipsis");
    EXPECT_EQ (described[14], "background color");
    EXPECT_EQ (described[23], "border color");
    EXPECT_EQ (described[43], "stretch down/over image");

    // Closing the section at index 1 must leave its neighbours at 0 and 2 open.
    panel.setSectionOpen (1, false);
    EXPECT_TRUE (panel.isSectionOpen (0));
    EXPECT_FALSE (panel.isSectionOpen (1));
    EXPECT_TRUE (panel.isSectionOpen (2));
}

TEST (LayoutComponentPropertyPanel, APickFillsEveryRowWithoutWritingBack)
{
    InspectedNode inspected;
    struct Case
    {
        const char* section;
        const char* label;
        const char* shown;
    };

    // The width was set to "30%" but its row shows the bare number 30, and a text align of
    // "center" reads "center center". "X positioning", "stretch button image" and "background
    // image repeat" were not set by the fixture, so their rows show what an unset value reads as.
    const Case cases[] = {
        {"general", "ID", "go"},
        {"general", "text", "Go"},
        {"action", "onClick", "play()"},
        {"action", "onSubmit", "submit()"},
        {"action", "dataSource", "data://pads"},
        {"described style", "X", "12"},
        {"described style", "Width", "30"},
        {"described style", "X positioning", "absolute"},
        {"described style", "margin left", "4"},
        {"described style", "background image map", "1, 2, 3"},
        {"described style", "text align", "center center"},
        {"described style", "stretch button image", "0"},
        {"described style", "background image repeat", "no-repeat"},
        {"displayed style", "Width", "77"},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        EXPECT_EQ (inspected.text (c.section, c.label).getText(), c.shown);
    }

    // The colour and font size rows have typed getters, so they are checked apart from the table
    // of texts. The font height of 50% comes back as the number 50.0.
    auto& background = dynamic_cast<ColourPropertyComponent&> (
        *inspected.panel.findRow ("described style", "background color"));
    EXPECT_EQ (background.getColour(), juce::Colour (0xff336699));
    EXPECT_EQ (
        dynamic_cast<ComponentFontSizeProperty&> (*inspected.panel.findRow ("described style", "font height"))
            .getValue(),
        50.0);

    // Nothing was written back: the percentages stay, unset values stay unset.
    EXPECT_EQ (inspected.styles(), 0);
    // The row shows "30" without the percent sign, so writing the shown text back could turn the
    // width into an absolute one.
    EXPECT_TRUE (inspected.node.describedStyle.width.isRelative());
    EXPECT_FALSE (inspected.node.describedStyle.y.isSet());
    EXPECT_FALSE (inspected.node.describedStyle.color.isSet());
}

// A confirmed text edit makes the node apply its style once, so the count serves as the signal to
// wait for and as a check: 1 after the width, then 6 after five more edits.
TEST (LayoutComponentPropertyPanel, AnEditIsWrittenIntoTheNodeWhichReappliesItsStyle)
{
    InspectedNode inspected;
    auto& node = inspected.node;

    inspected.edit ("described style", "Width", "50%");
    ASSERT_TRUE (testing_support::waitUntil ([&] { return inspected.styles() == 1; }));
    EXPECT_EQ (node.describedStyle.width.getUnit(), maquillage::LayoutPosition::unitPercent);
    EXPECT_EQ (node.describedStyle.width.getValue(), 50);

    inspected.edit ("general", "ID", "start");
    inspected.edit ("general", "text", "Start");
    inspected.edit ("action", "onClick", "stop()");
    inspected.edit ("described style", "margin top", "7");
    inspected.edit ("described style", "stretch button image", "1");
    ASSERT_TRUE (testing_support::waitUntil ([&] { return inspected.styles() == 6; }));
    EXPECT_EQ (node.getComponentName(), "start");
    EXPECT_EQ (node.getOwnText(), "Start");
    EXPECT_EQ (node.onClick.getText(), "stop()");
    EXPECT_EQ (node.describedStyle.marginTop.getValue(), 7);
    EXPECT_TRUE (node.describedStyle.buttonStretchImage.getValue());

    // The font height takes the slider's value and keeps its unit.
    auto& fontHeight = dynamic_cast<ComponentFontSizeProperty&> (
        *inspected.panel.findRow ("described style", "font height"));
    // The synchronous notification makes the slider report the value as a user's drag would. The
    // node is still waited for, since it may take the value later.
    fontHeight.getSlider().setValue (14.0, juce::sendNotificationSync);
    ASSERT_TRUE (
        testing_support::waitUntil ([&] { return node.describedStyle.fontHeight.getValue() == 14; }));
    EXPECT_EQ (node.describedStyle.fontHeight.getUnit(), maquillage::LayoutPosition::unitPercent);

    // A text no value reads takes the value's own fallback.
    inspected.edit ("described style", "border top", "thick");
    ASSERT_TRUE (testing_support::waitUntil ([&] { return node.describedStyle.borderTop.isSet(); }));
    EXPECT_EQ (node.describedStyle.borderTop.getValue(), 0);

    // The next fill shows a percentage by its number.
    inspected.panel.setLayoutComponent (&node);
    // The node holds "50%" from the first edit of this test, and the row shows 50 after the second
    // pick.
    EXPECT_EQ (inspected.text ("described style", "Width").getText(), "50");
}

// That nothing happens cannot be waited for by a condition, so each part runs the message loop for
// 30 milliseconds and then checks that the node or the count is unchanged.
TEST (LayoutComponentPropertyPanel, TheSameTextOrNoNodeChangesNothing)
{
    InspectedNode inspected;
    // The row already shows 12 from the fixture, so the confirmed text does not differ and no
    // style is applied.
    inspected.edit ("described style", "X", "12");
    testing_support::drainMessages (std::chrono::milliseconds (30));
    EXPECT_EQ (inspected.styles(), 0);

    // After a reload and before the next pick, edits go nowhere.
    inspected.panel.clearLayoutComponent();
    inspected.edit ("described style", "X", "99");
    testing_support::drainMessages (std::chrono::milliseconds (30));
    EXPECT_EQ (inspected.node.describedStyle.x.getValue(), 12);
    EXPECT_EQ (inspected.styles(), 0);

    // A node deleted while inspected turns edits into nothing.
    LayoutComponentPropertyPanel panel;
    auto doomed = std::make_unique<LayoutComponent>();
    panel.setLayoutComponent (doomed.get());
    // The panel is not told by the test that the node goes. It has to notice by itself, so that
    // the edit below does not reach a deleted object and getLayoutComponent() gives nullptr.
    doomed.reset();
    dynamic_cast<ComponentTextProperty&> (*panel.findRow ("described style", "X")).setText ("5");
    testing_support::drainMessages (std::chrono::milliseconds (30));
    EXPECT_EQ (panel.getLayoutComponent(), nullptr);
}

// The text goes through the label's own editor, as typing would, and not through setText(). Of 150
// characters inserted 100 remain, first in the row and then in the node.
TEST (LayoutComponentPropertyPanel, ATextLongerThanTheRowsMaximumCannotBeTyped)
{
    InspectedNode inspected;
    auto& row = inspected.text ("described style", "font family");
    row.setSize (300, 25);
    auto* label = dynamic_cast<juce::Label*> (row.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    label->showEditor();
    auto* editor = label->getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->selectAll();
    editor->insertTextAtCaret (juce::String::repeatedString ("a", 150));
    // The argument says whether to discard the editor's contents, so false confirms the text.
    label->hideEditor (false);
    EXPECT_EQ (row.getText().length(), 100);
    ASSERT_TRUE (
        testing_support::waitUntil ([&] { return inspected.node.describedStyle.fontFamily.isSet(); }));
    EXPECT_EQ (inspected.node.describedStyle.fontFamily.getValue().length(), 100);
}

TEST (LayoutComponentPropertyPanel, OnlyBackgroundColourRowsOfferResetToDefault)
{
    InspectedNode inspected;
    // The window is declared after the fixture and does not own the panel, so it is destroyed
    // first and leaves the panel to the fixture. Being visible puts the rows on screen before they
    // are clicked.
    juce::DocumentWindow window ("panel", juce::Colours::black, 0);
    window.setContentNonOwned (&inspected.panel, true);
    window.setVisible (true);

    for (auto [label, resets] : {std::pair{"background color", true}, std::pair{"text color", false},
                                 std::pair{"border color", false}})
    {
        SCOPED_TRACE (label);
        auto& row =
            dynamic_cast<ColourPropertyComponent&> (*inspected.panel.findRow ("described style", label));
        row.getEditor().mouseDown (component_test_support::mouseEventOn (row.getEditor()));
        maquillage::ColourSelectorComp* chooser = nullptr;
        // The condition also stores the chooser it finds. That pointer is good for this round
        // only, as the menu is dismissed at the end of the loop body.
        ASSERT_TRUE (testing_support::waitUntil (
            [&] { return (chooser = property_panel_test::findOpenChooser()) != nullptr; }));
        EXPECT_EQ (chooser->getResetButton().isVisible(), resets);

        if (resets)
        {
            // triggerClick() posts the click and returns, so the colour has to be waited for.
            // Resetting turns the fixture's blue into opaque black.
            chooser->getResetButton().triggerClick();
            ASSERT_TRUE (testing_support::waitUntil (
                [&] {
                    return inspected.node.describedStyle.backgroundColor.getColour() ==
                           juce::Colour (0xff000000);
                }));
        }

        juce::PopupMenu::dismissAllActiveMenus();
        // Without this wait the next round could find the chooser of this one and check the wrong
        // reset button.
        testing_support::waitUntil ([] { return property_panel_test::findOpenChooser() == nullptr; });
    }
}
