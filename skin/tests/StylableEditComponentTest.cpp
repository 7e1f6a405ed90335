/*
 * Drives an edit field through key presses, control values, styles and mouse events, then reads
 * back its text, selection, caret, font and pop-over. Most tests build a Field, which configures
 * the widget from an XML element and a style, puts it on the desktop and attaches a counting
 * listener. The editor reports to listeners asynchronously, so a test has to drain messages or
 * wait before it trusts a count. The last test compares the carets of two editors that get their
 * look-and-feel in different ways.
 */
#include "skin/widgets/StylableEditComponent.h"

#include "skin/style/LayoutComponentStyle.h"
#include "skin/style/TvnLookAndFeel.h"
#include "skin/tests/support/StyledProgramSkin.h"
#include "skin/tests/support/WidgetSkins.h"
#include "skin/widgets/StylableCalloutBox.h"

#include "foundation/tests/ComponentTestSupport.h"
#include "foundation/tests/support/TestSupport.h"
#include "foundation/vice/RestingCaret.h"

#include <gtest/gtest.h>

namespace stylable_edit_test
{

using control::ControlValue;
using maquillage::StylableEditComponent;

/** Counts what a text listener (the action manager's place) hears. */
struct HeardEvents : juce::TextEditor::Listener
{
    void textEditorTextChanged (juce::TextEditor&) override { ++changes; }
    void textEditorReturnKeyPressed (juce::TextEditor&) override { ++returns; }
    void textEditorEscapeKeyPressed (juce::TextEditor&) override { ++escapes; }
    int changes = 0, returns = 0, escapes = 0;
};

using Params = std::vector<std::pair<juce::String, juce::String>>;

/** An edit field of 200 x 40 on the desktop, with the style's properties and the parameters, heard by a
    listener. */
struct Field
{
    // The parameters travel in the XML element and the properties in the style, so a test can vary
    // either alone. Both default to nothing, which gives a plain single-line field.
    explicit Field (Params params = {},
                    std::initializer_list<std::pair<const char*, const char*>> properties = {})
    {
        maquillage::LayoutComponentStyle style;
        for (const auto& [name, value] : properties)
            style.setProperty (name, value);
        // The element is a temporary that dies at the end of this statement, so initialise has to
        // take what it needs from it before it returns.
        edit.initialise (style, "", nullptr, nullptr, skin_testing::widgetElement ("edit", params).get());
        edit.addListener (&heard);
        edit.setBounds (0, 0, 200, 40);
        edit.addToDesktop (0);
        edit.setVisible (true);
        // Setting up may leave messages in the queue. They are delivered first and the counts
        // cleared after, so that heard holds what the test itself causes; in the other order a
        // late message could be counted as the test's.
        testing_support::drainMessages();
        heard = {};
    }

    // Calls keyPressed directly, so the field needs no keyboard focus. A newline is sent as the
    // return key with no text character, while another character serves as both key code and text.
    // The modifiers go with each key of the string.
    void type (const juce::String& keys, juce::ModifierKeys mods = {})
    {
        for (auto c : keys)
            edit.keyPressed (
                juce::KeyPress (c == '\n' ? juce::KeyPress::returnKey : (int)c, mods, c == '\n' ? 0 : c));
    }

    StylableEditComponent edit;
    HeardEvents heard;
};

TEST (StylableEdit, RealValuesShowWithTheirPlacesAndAPoint)
{
    struct Case
    {
        // Null leaves the parameter out altogether, which is a different case from "0", although
        // both show 120 as "120.".
        const char* places;
        double value;
        const char* shown;
    };
    // With one place 99.26 is rounded to "99.3". Without the parameter 1.5 keeps its own digit,
    // and a whole number still ends in a point.
    for (const auto& c : {Case{"2", 120.0, "120.00"}, Case{nullptr, 120.0, "120."}, Case{"0", 120.0, "120."},
                          Case{"1", 99.26, "99.3"}, Case{nullptr, 1.5, "1.5"}})
    {
        SCOPED_TRACE (c.shown);
        Field field (
            c.places != nullptr
                ? std::vector<std::pair<juce::String, juce::String>>{{"numberOfDecimalPlaces", c.places}}
                : Params{});
        field.edit.setControlValue ({}, ControlValue (ControlValue::realTag, c.value));
        EXPECT_EQ (field.edit.getText(), c.shown);
        // A change would be reported by a message, so the queue is emptied before the count is
        // compared with zero; otherwise the check could pass just because the report had not
        // arrived yet.
        testing_support::drainMessages();
        EXPECT_EQ (field.heard.changes, 0) << "a value from a control goes back nowhere";
    }
}

// The presence of "numberOfDecimalPlaces" decides the kind read back: a string without it, a real
// with it. The kind that was set does not matter, as the number field is given strings here.
TEST (StylableEdit, ReportsAStringForTextAndARealForNumbers)
{
    Field text;
    text.edit.setControlValue ({}, ControlValue (ControlValue::stringTag, "abc"));
    auto value = text.edit.getControlValue ({});
    ASSERT_TRUE (value.isString());
    EXPECT_EQ (*value.getString(), "abc");

    Field number (Params{{"numberOfDecimalPlaces", "2"}});
    // Text that is no number reads as 0.0 and is still a real, so a receiver gets one kind
    // whatever the field shows.
    for (const auto& [shown, expected] : {std::pair{"128.5", 128.5}, std::pair{"abc", 0.0}})
    {
        number.edit.setControlValue ({}, ControlValue (ControlValue::stringTag, shown));
        value = number.edit.getControlValue ({});
        ASSERT_TRUE (value.isReal());
        EXPECT_DOUBLE_EQ (value.getReal(), expected);
    }

    // A count of places that cannot be read as a number becomes 0.
    Field bad (Params{{"numberOfDecimalPlaces", "many"}});
    EXPECT_EQ (bad.edit.getNumberOfDecimalPlaces(), 0);
}

TEST (StylableEdit, TheBpmFilterKeepsTempoCharactersOfTypedAndPastedText)
{
    Field field (Params{{"formater", "BpmFormater"}});
    // The comma turns into a point and the letter is dropped, so "1,5a" leaves "1.5".
    field.type ("1,5a");
    EXPECT_EQ (field.edit.getText(), "1.5");
    // The count is waited for, not read at once, because the report comes by a message.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return field.heard.changes > 0; }));

    // The caret stands behind "1.5", so the kept part is appended: from "x-2,0 bpm" and the
    // newline, the minus, the digits and the comma as a point remain, giving "-2.0".
    field.edit.insertTextAtCaret ("x-2,0 bpm\n"); // as a paste does
    EXPECT_EQ (field.edit.getText(), "1.5-2.0");
    EXPECT_EQ (StylableEditComponent::filterBpmText (""), "");

    // The filter depends on the parameter's value, not on its presence: with another name the same
    // keys stay as typed.
    Field plain (Params{{"formater", "Other"}});
    plain.type ("1,5a");
    EXPECT_EQ (plain.edit.getText(), "1,5a");
}

TEST (StylableEdit, LogicValuesSelectAllOrPutTheCaretAtTheEnd)
{
    stylable_edit_test::Field field;
    field.edit.setControlValue ({}, ControlValue (ControlValue::stringTag, "hello"));
    // The caret starts in the middle of "hello", so the later position 5 cannot be where the text
    // setting left it.
    field.edit.setCaretPosition (2);
    field.edit.setControlValue ({}, ControlValue (ControlValue::logicTag, true));
    EXPECT_EQ (field.edit.getHighlightedRegion(), juce::Range<int> (0, 5));
    // False has to undo the selection as well as move the caret; a caret at 5 with all five
    // characters still marked would let the next key replace the text.
    field.edit.setControlValue ({}, ControlValue (ControlValue::logicTag, false));
    EXPECT_TRUE (field.edit.getHighlightedRegion().isEmpty());
    EXPECT_EQ (field.edit.getCaretPosition(), 5);
}

TEST (StylableEdit, ReturnAddsALineOnlyInMultiLineFieldsAsTheModifierSettingSays)
{
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    struct Case
    {
        const char* name;
        Params params;
        juce::ModifierKeys mods;
        const char* text;
        int returns;
    };
    // In a multi-line field a plain return is reported and adds nothing, while shift with return
    // adds a line and reports nothing. With "needsModifierToCreateNewline" at "false" a plain
    // return does both. In a single-line field shift with return does neither.
    const Case cases[] = {
        {"single line", {}, {}, "a", 1},
        {"single line with shift", {}, shift, "a", 0},
        {"multi-line", {{"setMultiLine", "true"}}, {}, "a", 1},
        {"multi-line with shift", {{"setMultiLine", "true"}}, shift, "a\n", 0},
        {"no modifier needed",
         {{"setMultiLine", "true"}, {"needsModifierToCreateNewline", "false"}},
         {},
         "a\n",
         1},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Field field (c.params);
        field.type ("a");
        field.type ("\n", c.mods);
        EXPECT_EQ (field.edit.getText(), c.text);
        testing_support::drainMessages(); // the editor tells its listeners asynchronously
        EXPECT_EQ (field.heard.returns, c.returns);
    }

    Field escaping;
    escaping.edit.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (testing_support::waitUntil ([&] { return escaping.heard.escapes == 1; }));
}

TEST (StylableEdit, ThePlaceholderTakesTheBorderColourAndIsTransparentWithoutOne)
{
    // Scans a snapshot for red at least 4 pixels from the edges, which keeps a red border out of
    // the search and leaves the placeholder's glyphs. The alpha limit passes over faint pixels.
    const auto redInside = [] (Field& field)
    {
        const auto image = field.edit.createComponentSnapshot (field.edit.getLocalBounds(), true, 1.0f);
        for (int y = 4; y < 36; ++y)
            for (int x = 4; x < 196; ++x)
                if (skin_testing::coloursAlike (image.getPixelAt (x, y), juce::Colours::red) &&
                    image.getPixelAt (x, y).getAlpha() > 100)
                    return true;
        return false;
    };

    // The two fields differ in the border colour alone, so red found inside the second must come
    // from the placeholder.
    Field without (Params{{"textToShowWhenEmpty", "Search"}}, {{"background-color", "ff000000"}});
    EXPECT_FALSE (redInside (without));
    Field with (Params{{"textToShowWhenEmpty", "Search"}},
                {{"background-color", "ff000000"}, {"border-color", "ffff0000"}});
    EXPECT_TRUE (redInside (with));
}

TEST (StylableEdit, AFontHeightInPercentFollowsTheHeightWithinTheToolkitsLimits)
{
    struct Case
    {
        const char* fontHeight;
        int height;
        float expected;
    };
    // 50% of 40 gives 20 and of 80 gives 40, while "18" is taken as it is. The last two run into
    // the limits: 0% is raised to 0.1 and 100000 is cut to 10000.
    for (const auto& c : {Case{"50%", 40, 20.0f}, Case{"50%", 80, 40.0f}, Case{"18", 40, 18.0f},
                          Case{"0%", 40, 0.1f}, Case{"100000", 40, 10000.0f}})
    {
        SCOPED_TRACE (juce::String (c.fontHeight) + " at " + juce::String (c.height));
        Field field (Params{}, {{"font-height", c.fontHeight}});
        // Field has already made the editor 40 high, so the case of 80 shows that the font is
        // worked out again on a resize and not just once in initialise.
        field.edit.setSize (200, c.height);
        EXPECT_FLOAT_EQ (field.edit.getFont().getHeight(), c.expected);
    }
}

TEST (StylableEdit, ADoubleClickWithoutAPopOverOnlySelects)
{
    stylable_edit_test::Field field;
    field.edit.setControlValue ({}, ControlValue (ControlValue::stringTag, "one two"));
    const auto event = skin_testing::mouseEventAt (field.edit, {5.0f, 20.0f});
    field.edit.mouseDoubleClick (event);
    EXPECT_FALSE (field.edit.getHighlightedRegion().isEmpty());
    // Without a popover element there is nothing to open, so no component may have become modal.
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST (StylableEdit, ADoubleClickOpensThePopOverModallyOnTheDesktop)
{
    skin_testing::StyledProgramSkin skin ("<pop width='90' height='50'/>");
    ASSERT_EQ (skin.loaded, 0);
    const auto element =
        juce::parseXML (R"(<edit><popover class="pop"><block id="inside"/></popover></edit>)");
    StylableEditComponent edit;
    edit.initialise ({}, "one two", nullptr, nullptr, element.get());
    // The panel does not own the edit. Being declared after it, the panel is destroyed first and
    // lets go of its child while that still exists.
    juce::Component panel;
    panel.setBounds (200, 200, 240, 80);
    panel.addAndMakeVisible (edit);
    // The offsets of panel and edit are both non-zero, so the edit's screen bounds differ from its
    // local bounds and from its bounds in the panel. The target area check at the end would catch
    // a mix-up of these.
    edit.setBounds (20, 20, 200, 30);
    panel.addToDesktop (0);
    panel.setVisible (true);

    // The box exists as soon as initialise has run but stays hidden; the double click shows it.
    auto* box = edit.getPopoverBox();
    ASSERT_NE (box, nullptr);
    EXPECT_FALSE (box->isVisible());
    edit.mouseDoubleClick (skin_testing::mouseEventAt (edit, {5.0f, 10.0f}));
    EXPECT_FALSE (edit.getHighlightedRegion().isEmpty()) << "the editor's own selection first";
    EXPECT_TRUE (box->isCurrentlyModal());
    EXPECT_TRUE (box->isOnDesktop());
    EXPECT_EQ (box->getTargetArea(), edit.getScreenBounds());
}

TEST (StylableEdit, RestylingSwapsTheLookAndFeelSafely)
{
    Field field (Params{}, {{"color", "ff00ff00"}});
    // The first two passes apply the same colour again and the third a new one. Each style object
    // dies with its pass, so the colour read after the loop cannot depend on it.
    for (int i = 0; i < 3; ++i)
    {
        maquillage::LayoutComponentStyle style;
        style.setProperty ("color", i == 2 ? "ff0000ff" : "ff00ff00");
        field.edit.applyStyle (style, nullptr, true);
    }
    EXPECT_EQ (field.edit.findColour (juce::TextEditor::textColourId), juce::Colour (0xff0000ff));
}

} // namespace stylable_edit_test

TEST (StylableEdit, TheCaretsOfAFieldAndOfTheProgramsDefaultLookRestWhileTheirEditorHasNoFocus)
{
    stylable_edit_test::Field field;
    // Declared before the editor that uses it, so it outlives that editor; the editor is also
    // detached from it at the end of the test.
    torvane_program::TvnLookAndFeel programLook;
    juce::TextEditor plain;
    plain.setLookAndFeel (&programLook);
    plain.setBounds (0, 0, 200, 40);
    plain.addToDesktop (0);
    plain.setVisible (true);

    const std::pair<const char*, juce::TextEditor*> editors[] = {{"a skin field", &field.edit},
                                                                 {"the program's default look", &plain}};
    for (const auto& [name, editor] : editors)
    {
        editor->setText ("moved", false);
        // The caret is moved on purpose: juce's stock caret restarts its blinking when it is
        // positioned, so an editor that was left untouched would prove little.
        editor->moveCaretToEnd();
        // The cast gives null both for a missing caret and for one of another type, and the
        // assertion stops the test before the pointer is used.
        auto* caret = dynamic_cast<vice::RestingCaret*> (component_test_support::caretOf (*editor));
        ASSERT_NE (caret, nullptr) << name;
        EXPECT_FALSE (editor->hasKeyboardFocus (false)) << name;
        EXPECT_FALSE (caret->isBlinking()) << name;
        EXPECT_FALSE (caret->isVisible()) << name;
    }

    // A restyle gives the field a new look-and-feel, and with it a new caret, which rests too.
    field.edit.applyStyle ({}, nullptr, false);
    // The caret is looked up again, as a pointer from the loop would belong to the caret before
    // the restyle.
    auto* caret = dynamic_cast<vice::RestingCaret*> (component_test_support::caretOf (field.edit));
    ASSERT_NE (caret, nullptr);
    EXPECT_FALSE (caret->isBlinking());
    plain.setLookAndFeel (nullptr);
}
