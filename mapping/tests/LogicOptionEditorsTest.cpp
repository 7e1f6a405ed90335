/*
 * Checks the option editors for logic values, auto-repeat and auto-reset: how they paint and lay
 * out their rows, how they turn widgets into text parameters and back, and when they tell their
 * listeners. HeardEditor pairs an editor with an ear that counts option changes. Loading and
 * changing by hand are kept apart, because some widgets report at once and others later through
 * the message queue. Tests therefore wait for a first change and then drain the queue before they
 * count.
 */
#include "mapping/presets/LogicOptionEditors.h"
#include "mapping/tests/support/OptionEditorTesting.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace logic_option_editors_test
{

using mapping::AutoRepeatOptionEditor;
using mapping::AutoResetOptionEditor;
using mapping::InvertOptionEditor;
using mapping::LogicOptionEditor;
using mapping::MappingOptionEditor;
using mapping::ObjectParameters;
using mapping::OnTheEdgeOptionEditor;
using mapping_testing::HeardEditor;
using mapping_testing::OptionEar;
using mapping_testing::paintOf;

namespace
{

    /** The bounding box of the pixels that differ from the colour inside an area of the image. */
    juce::Rectangle<int> inkBox (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
    {
        // Starts with the edges crossed over, so the first differing pixel sets all four. For the
        // area {1, 1, 138, 19} left starts at 139 and right at 0; if no pixel differs, right stays
        // below left and the result is empty.
        int left = area.getRight(), right = area.getX() - 1, top = area.getBottom(), bottom = area.getY() - 1;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getARGB() != background.getARGB())
                {
                    left = std::min (left, x);
                    right = std::max (right, x);
                    top = std::min (top, y);
                    bottom = std::max (bottom, y);
                }
        // Right and bottom are the last inked pixels themselves, so the sizes need the + 1.
        return right < left ? juce::Rectangle<int>()
                            : juce::Rectangle<int> (left, top, right - left + 1, bottom - top + 1);
    }

} // namespace

TEST (LogicOptionEditors, ThePanelPaintsItsFillFrameLineAndCentredBoldTitle)
{
    AutoRepeatOptionEditor editor;
    editor.setSize (140, 300);
    const auto image = paintOf (editor);
    const juce::Colour grey (0xffd3d3d3), black (0xff000000);

    struct Pixel
    {
        const char* name;
        int x, y;
        juce::Colour colour;
    };
    // With a size of 140 by 300 the last column is 139 and the last row 299. The line under the
    // title runs at y 20 between the side frames, so the fill is probed one pixel above and below
    // it.
    const Pixel pixels[] = {{"top frame", 70, 0, black},
                            {"bottom frame", 70, 299, black},
                            {"left frame", 0, 150, black},
                            {"right frame", 139, 150, black},
                            {"band line left", 1, 20, black},
                            {"band line right", 138, 20, black},
                            {"fill above the line", 1, 19, grey},
                            {"fill below the line", 1, 21, grey},
                            {"fill beside the rows", 5, 200, grey},
                            {"fill above the rows", 70, 27, grey}};
    for (const auto& p : pixels)
    {
        SCOPED_TRACE (p.name);
        EXPECT_EQ (image.getPixelAt (p.x, p.y).getARGB(), p.colour.getARGB());
    }

    // The area leaves out the frame and the line at y 20, so whatever is not grey in it must be
    // title text.
    const auto title = inkBox (image, {1, 1, 138, 19}, grey);
    ASSERT_FALSE (title.isEmpty());
    const juce::Font bold (13.0f, juce::Font::bold);
    // Inked pixels and the font's measured width differ slightly through smoothing and letter
    // spacing, so the widths and centres are compared with a tolerance.
    EXPECT_NEAR (title.getWidth(), bold.getStringWidthFloat ("AUTO-REPEAT"), 3.0);
    EXPECT_NEAR (title.getCentreX(), 70, 2);
    EXPECT_NEAR (title.getCentreY(), 10, 2);
}

TEST (LogicOptionEditors, RowsStackInACentredColumn)
{
    struct Case
    {
        int width;
        int columnX;
    };
    // The odd and narrow widths pin down the rounding. The values fit width / 2 - 60 in integers:
    // 121 gives 60 - 60 = 0 and 99 gives 49 - 60 = -11, where (99 - 120) / 2 would give -10. A
    // panel narrower than the column lets it stick out on both sides.
    for (const auto& c : {Case{140, 10}, Case{120, 0}, Case{121, 0}, Case{100, -10}, Case{99, -11}})
    {
        SCOPED_TRACE (c.width);
        AutoRepeatOptionEditor editor;
        editor.setSize (c.width, 300);

        ASSERT_EQ (editor.getNumRows(), 4);
        // Rows are 5 apart: 30 + 25 + 5 = 60, then 60 + 35 + 5 = 100 and 100 + 35 + 5 = 140.
        const juce::Rectangle<int> expected[] = {{c.columnX, 30, 120, 25},
                                                 {c.columnX, 60, 120, 35},
                                                 {c.columnX, 100, 120, 35},
                                                 {c.columnX, 140, 120, 35}};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (editor.getRow (i)->getBounds(), expected[i]) << "row " << i;
        EXPECT_EQ (editor.getRow (0)->getLabel(), nullptr);
        EXPECT_EQ (editor.getRow (1)->getLabel()->getText(), "Repeat time:");
    }
}

TEST (LogicOptionEditors, AutoRepeatSavesItsThreeKeysAndZeroWhileOff)
{
    HeardEditor<AutoRepeatOptionEditor> repeat;
    EXPECT_EQ (
        repeat.saved(),
        (ObjectParameters{{"Repeat Time", "0"}, {"Start Time", "500"}, {"Repeat Acceleration", "0.1"}}));

    // A repeat time of 0 stands for off, while the slider keeps its 100; turning the toggle on
    // makes that value appear in the saved text.
    repeat.widget.getToggle().setToggleState (true);
    EXPECT_EQ (repeat.saved().at ("Repeat Time"), "100");

    // Saving only fills gaps: the 77 survives and the two other keys are added, which makes three.
    ObjectParameters present{{"Start Time", "77"}};
    repeat.widget.saveValues (present);
    EXPECT_EQ (present.at ("Start Time"), "77") << "a key already in the map keeps its text";
    EXPECT_EQ (present.size(), 3u);
}

TEST (LogicOptionEditors, AutoRepeatLoadsItsToggleFromTheRepeatTime)
{
    struct Case
    {
        const char* repeatTime;
        bool on;
        double repeatValue;
    };
    // Text that reads as zero or as no number turns the toggle off and leaves the slider at 100,
    // so a later switch-on has a usable time. Signs and leading zeros are accepted, and a number
    // too large for the slider ends at its top, 5000.
    const Case cases[] = {{"0", false, 100},
                          {"250", true, 250},
                          {"abc", false, 100},
                          {" -0", false, 100},
                          {"+7", true, 7},
                          {"00012", true, 12},
                          {"99999999999999999999", true, 5000}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.repeatTime);
        HeardEditor<AutoRepeatOptionEditor> repeat;
        // Sets the opposite state first, so that loading really has to change the toggle and the
        // single change counted below comes from it.
        repeat.widget.getToggle().setToggleState (!c.on);
        repeat.widget.loadValues (
            {{"Repeat Time", c.repeatTime}, {"Start Time", "600"}, {"Repeat Acceleration", "0.5"}});

        EXPECT_EQ (repeat.widget.getToggle().getToggleState(), c.on);
        EXPECT_EQ (repeat.widget.getRepeatSlider().getValue(), c.repeatValue);
        EXPECT_EQ (repeat.widget.getFirstRepeatSlider().getValue(), 600.0);
        EXPECT_EQ (repeat.widget.getAccelerationSlider().getValue(), 0.5);
        // The sliders are usable only while the toggle is on, yet their values are loaded in both
        // states.
        for (auto* slider : {&repeat.widget.getRepeatSlider(), &repeat.widget.getFirstRepeatSlider(),
                             &repeat.widget.getAccelerationSlider()})
            EXPECT_EQ (slider->isEnabled(), c.on) << slider->getSlider().getName();
        EXPECT_EQ (repeat.ear.changes, 1) << "the toggle's change is told at once";
    }
}

TEST (LogicOptionEditors, KeysMissingFromTheMapLeaveTheirWidgets)
{
    HeardEditor<AutoRepeatOptionEditor> repeat;
    repeat.widget.getToggle().setToggleState (true);
    repeat.widget.loadValues ({{"Start Time", "700"}});
    EXPECT_TRUE (repeat.widget.getToggle().getToggleState());
    EXPECT_EQ (repeat.widget.getRepeatSlider().getValue(), 100.0);
    EXPECT_EQ (repeat.widget.getFirstRepeatSlider().getValue(), 700.0);
    EXPECT_EQ (repeat.ear.changes, 0);

    HeardEditor<InvertOptionEditor> invert;
    invert.widget.getToggle().setToggleState (true);
    // The invert editor reads the key "on"; this map holds only "off", so the toggle keeps its
    // state.
    invert.widget.loadValues ({{"off", "off"}});
    EXPECT_TRUE (invert.widget.getToggle().getToggleState());
}

TEST (LogicOptionEditors, AutoResetSavesAndLoadsItsTimeOut)
{
    HeardEditor<AutoResetOptionEditor> reset;
    EXPECT_EQ (reset.widget.getTitle(), "AUTO-RESET");
    EXPECT_EQ (reset.saved(), (ObjectParameters{{"TimeOut", "0"}}));

    reset.widget.loadValues ({{"TimeOut", "1500"}});
    EXPECT_EQ (reset.widget.getSlider().getValue(), 1500.0);
    EXPECT_EQ (reset.ear.changes, 0) << "loading itself tells nothing";
    // The slider reports its new value through the message queue. Draining the queue after the
    // first change shows that no second one follows.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return reset.ear.changes > 0; }));
    testing_support::drainMessages();
    EXPECT_EQ (reset.ear.changes, 1) << "the slider's own change, later";
    EXPECT_EQ (reset.saved(), (ObjectParameters{{"TimeOut", "1500"}}));
}

TEST (LogicOptionEditors, LogicEditorsWriteOnOrOffUnderTheirKey)
{
    struct Case
    {
        const char* name;
        std::unique_ptr<LogicOptionEditor> editor;
        const char* title;
        const char* key;
    };
    Case cases[] = {{"invert", std::make_unique<InvertOptionEditor>(), "INVERT", "on"},
                    {"on the edge", std::make_unique<OnTheEdgeOptionEditor>(), "ON-THE-EDGE", "on"},
                    {"given", std::make_unique<LogicOptionEditor> ("GATE", "forward"), "GATE", "forward"}};

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& editor = *c.editor;
        OptionEar ear;
        editor.addListener (&ear);
        EXPECT_EQ (editor.getTitle(), c.title);
        EXPECT_EQ (editor.getToggle().getButton().getButtonText(), "Enable");

        ObjectParameters values;
        editor.saveValues (values);
        EXPECT_EQ (values, (ObjectParameters{{c.key, "off"}}));

        // Only the exact text "on" switches the toggle on; "ON" and "1" count as off.
        for (const auto* text : {"on", "ON", "1", "on", "off"})
        {
            // Puts the toggle in the opposite state before loading, so a load that did nothing
            // would fail for every text.
            editor.getToggle().setToggleState (juce::String (text) != "on");
            editor.loadValues ({{c.key, text}});
            EXPECT_EQ (editor.getToggle().getToggleState(), juce::String (text) == "on") << text;
        }
        testing_support::drainMessages();
        EXPECT_EQ (ear.changes, 0) << "loading tells nothing";
        // The ear ends with this pass of the loop but the editor lives on in cases, so it must not
        // keep a pointer to the ear.
        editor.removeListener (&ear);
    }
}

TEST (LogicOptionEditors, AClickOnALogicEditorsToggleIsOneOptionChange)
{
    HeardEditor<InvertOptionEditor> invert;
    // JUCE posts this click as a message, so nothing has happened yet when the call returns.
    invert.widget.getToggle().getButton().triggerClick();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return invert.ear.changes > 0; }));
    testing_support::drainMessages();
    EXPECT_EQ (invert.ear.changes, 1);
    EXPECT_EQ (invert.saved(), (ObjectParameters{{"on", "on"}}));
}

// Leaver takes itself off the list while that list is being called. The editor must cope with this
// and still reach its other listener.
TEST (LogicOptionEditors, AListenerMayLeaveDuringItsOwnCall)
{
    struct Leaver : mapping::MappingOptionEditorListener
    {
        MappingOptionEditor* editor = nullptr;
        int calls = 0;
        void optionChanged (const MappingOptionEditor*) override
        {
            ++calls;
            editor->removeListener (this);
        }
    };

    HeardEditor<InvertOptionEditor> invert;
    Leaver leaver;
    leaver.editor = &invert.widget;
    invert.widget.addListener (&leaver);
    invert.widget.parameterChanged (nullptr);
    invert.widget.parameterChanged (nullptr);
    EXPECT_EQ (leaver.calls, 1);
    // The leaver hears the first change only, while the ear hears both, so the removal neither
    // skipped the other listener nor cut the round short.
    EXPECT_EQ (invert.ear.changes, 2);
}

} // namespace logic_option_editors_test
