/*
 * Drives the option editors by loading texts, moving knobs and clicking, then compares the saved
 * texts, the knobs' values and ranges, and the number of changes heard. HeardEditor pairs an
 * editor with an ear that counts its changes. Knobs that limit each other do so partly through
 * posted messages, so these tests load or move first, then call settle, and read ranges only after
 * that. The menu tests work the same way with waitUntil, because a click returns before the menu
 * is answered.
 */
#include "mapping/presets/ValueOptionEditors.h"
#include "mapping/tests/support/OptionEditorTesting.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace value_option_editors_test
{

using mapping::HexaValue2OptionEditor;
using mapping::IntegerValueOptionEditor;
using mapping::NormalValueOptionEditor;
using mapping::ObjectParameters;
using mapping::ParameterSliderBase;
using mapping::RangeOptionEditor;
using mapping::SelectorValueOptionEditor;
using mapping::TakeOverOptionEditor;
using mapping::Value2OptionEditor;
using mapping::Value2OptionEditorBase;
using mapping::ValueOptionEditor;
using mapping_testing::HeardEditor;
using mapping_testing::MenuAnswerer;
using mapping_testing::OptionEar;
using mapping_testing::textBoxOf;

namespace
{

    /** The knobs' values and ranges, what the editor saves and the changes heard, as one text. */
    template <typename Editor> juce::String stateOf (HeardEditor<Editor>& heard)
    {
        juce::String text;
        for (const auto& [key, value] : heard.saved())
            text << key << "=" << value << ";";
        // Decided at compile time, so that stateOf can also be built for editors that do not have
        // the two knob getters.
        if constexpr (std::is_base_of_v<Value2OptionEditorBase, Editor>)
            for (auto* knob : {&heard.widget.getFirstSlider(), &heard.widget.getSecondSlider()})
                text << knob->getValue() << " " << knob->getSlider().getMinimum() << " "
                     << knob->getSlider().getMaximum() << ";";
        // The change count belongs to the state, so a round that told a change but moved nothing
        // still counts as unsettled.
        return text + juce::String (heard.ear.changes);
    }

    /** Runs the message loop until one round posts no change of the knobs' values or ranges. */
    template <typename Editor> void settle (HeardEditor<Editor>& heard)
    {
        // One round can post messages that the next has to handle, so draining once may not be
        // enough. The limit turns two knobs that keep pushing each other into a failure instead of
        // an endless loop.
        for (int round = 0; round < 100; ++round)
        {
            const auto before = stateOf (heard);
            testing_support::drainMessages();
            if (stateOf (heard) == before)
                return;
        }
        // Not fatal: the test goes on, and its later checks show where the knobs were left.
        ADD_FAILURE() << "the knobs never settled";
    }

    /** Loads the values, then lets the knobs' notifications settle. */
    template <typename Editor> void loadAndSettle (HeardEditor<Editor>& heard, const ObjectParameters& values)
    {
        heard.widget.loadValues (values);
        settle (heard);
    }

    struct Range
    {
        double minimum, maximum;

        // Knob bounds come from snapped values: equal within rounding.
        bool operator== (const Range& other) const
        {
            return std::abs (minimum - other.minimum) < 1.0e-9 && std::abs (maximum - other.maximum) < 1.0e-9;
        }

        // GoogleTest prints a Range through this when a comparison fails, for example as 0..0.7.
        friend std::ostream& operator<< (std::ostream& out, const Range& r)
        {
            return out << r.minimum << ".." << r.maximum;
        }
    };

    Range rangeOf (ParameterSliderBase& knob)
    {
        return {knob.getSlider().getMinimum(), knob.getSlider().getMaximum()};
    }

    /** Moves a knob as the user does: the change is told at once. */
    void userMoves (ParameterSliderBase& knob, double value)
    {
        // The synchronous notification means listeners have run on return. What they post, such as
        // the other knob's new range, still needs settle.
        knob.getSlider().setValue (value, juce::sendNotificationSync);
    }

} // namespace

TEST (ValueOptionEditors, ARangeIsSavedAsFractionsAndMayBeInverted)
{
    HeardEditor<RangeOptionEditor> range ("RANGE");
    EXPECT_EQ (range.widget.getTitle(), "RANGE");
    EXPECT_EQ (range.saved(), (ObjectParameters{{"range begin", "0"}, {"range end", "1"}}));

    // The knobs show percent and the saved texts are fractions, so 35 is saved as "0.35".
    range.widget.getBeginSlider().setInitialValue (35.0);
    EXPECT_EQ (range.saved(), (ObjectParameters{{"range begin", "0.35"}, {"range end", "1"}}));

    // In doubles 0.29 times 100 is slightly below 29, so the exact comparison holds only because
    // the knob snaps to its step. The begin is loaded above the end on purpose.
    range.widget.loadValues ({{"range begin", "0.29"}, {"range end", "0.2"}});
    EXPECT_EQ (range.widget.getBeginSlider().getValue(), 29.0);
    EXPECT_EQ (range.widget.getEndSlider().getValue(), 20.0);
    settle (range);
    EXPECT_EQ (range.widget.getBeginSlider().getValue(), 29.0) << "begin above end is kept";
    // Counted since the editor was made, so it takes in both the initial value set above and this
    // load.
    EXPECT_EQ (range.ear.changes, 2);

    // Unreadable text loads as 0, and 7 would be 700 percent, which the knob limits to 100.
    range.widget.loadValues ({{"range begin", "abc"}, {"range end", "7"}});
    EXPECT_EQ (range.widget.getBeginSlider().getValue(), 0.0);
    EXPECT_EQ (range.widget.getEndSlider().getValue(), 100.0);
}

TEST (ValueOptionEditors, TakeOverSavesItsActionAndLoadsOnlyTheTwoKnownOnes)
{
    HeardEditor<TakeOverOptionEditor> takeOver;
    EXPECT_EQ (takeOver.widget.getTitle(), "TAKE-OVER");
    EXPECT_EQ (takeOver.saved(), (ObjectParameters{{"action", "SetNormalTakeOver"}}));
    EXPECT_EQ (takeOver.widget.getRow (0)->getLabel(), nullptr);
    EXPECT_EQ (takeOver.widget.getRow (0)->getHeight(), 25);

    struct Case
    {
        const char* action;
        bool on;
    };
    // The cases share one editor, so their order matters: the last two are not known action names
    // and come after the toggle has been switched on, where it is expected to stay. The names are
    // compared with regard to case, so "setnormal" does not switch it off as "SetNormal" does.
    for (const auto& c : {Case{"SetNormal", false}, Case{"Trigger", false}, Case{"SetNormalTakeOver", true},
                          Case{"setnormal", true}, Case{"", true}})
    {
        takeOver.widget.loadValues ({{"action", c.action}});
        EXPECT_EQ (takeOver.widget.getToggle().getToggleState(), c.on) << c.action;
    }
    // Loading must not be told as a change. Draining first gives a posted notification the chance
    // to arrive before the count is read.
    testing_support::drainMessages();
    EXPECT_EQ (takeOver.ear.changes, 0);
}

TEST (ValueOptionEditors, ValuesAreSavedTimesTheirFactor)
{
    HeardEditor<NormalValueOptionEditor> normal;
    EXPECT_EQ (normal.widget.getTitle(), "VALUE");
    // The knob starts at 1 and the factor is 0.01, which gives "0.01".
    EXPECT_EQ (normal.saved(), (ObjectParameters{{"normal", "0.01"}}));
    normal.widget.getSlider().setInitialValue (50.0);
    EXPECT_EQ (normal.saved(), (ObjectParameters{{"normal", "0.5"}}));
    normal.widget.loadValues ({{"normal", "0.25"}});
    EXPECT_EQ (normal.widget.getSlider().getValue(), 25.0);

    // Saving does not replace a key that is already there: the knob stands at 25 and would write
    // "0.25", but "0.9" stays.
    ObjectParameters present{{"normal", "0.9"}};
    normal.widget.saveValues (present);
    EXPECT_EQ (present.at ("normal"), "0.9");

    struct Case
    {
        const char* name;
        std::unique_ptr<ValueOptionEditor> editor;
        const char* key;
        const char* loaded;
        double shown;
        const char* saved;
    };
    // Loading divides by the factor, then snaps and limits; saving multiplies again. So "0.5" with
    // a factor of 0.01 shows 50 and is saved as "0.5", "3.6" snaps to 4, and -9 is limited to the
    // minimum of 1.
    Case cases[] = {
        {"integer snapped", std::make_unique<IntegerValueOptionEditor> ("STEP", "integer", -100, 100),
         "integer", "3.6", 4.0, "4"},
        {"integer limited", std::make_unique<IntegerValueOptionEditor> ("STEP", "integer", 1, 7), "integer",
         "-9", 1.0, "1"},
        {"selector", std::make_unique<SelectorValueOptionEditor> ("SELECT", "index", 0u, 7u), "index", "5",
         5.0, "5"},
        {"scaled", std::make_unique<ValueOptionEditor> ("FACTOR", "factor", 0.01, 100.0, 0.01, 0.01),
         "factor", "0.5", 50.0, "0.5"},
        {"unreadable", std::make_unique<ValueOptionEditor> ("V", "normal", -1.0, 1.0, 0.01, 1.0), "normal",
         "x", 0.0, "0"},
    };
    // Taken by reference because the unique_ptr in a case cannot be copied.
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.editor->loadValues ({{c.key, c.loaded}});
        EXPECT_EQ (c.editor->getSlider().getValue(), c.shown);
        // Starts empty, since a key that was present would keep its old value and hide what the
        // editor saves.
        ObjectParameters values;
        c.editor->saveValues (values);
        EXPECT_EQ (values, (ObjectParameters{{c.key, c.saved}}));
    }

    IntegerValueOptionEditor aboveOne ("STEP", "integer", 5, 10);
    EXPECT_EQ (aboveOne.getSlider().getValue(), 5.0) << "the start at 1 is limited to the range";
}

TEST (ValueOptionEditors, TwoValuesInOrderNarrowTheirKnobs)
{
    // Mode 1 keeps the first value at or below the second.
    HeardEditor<Value2OptionEditor> pair ("RANGE", "range", 1, 0.0, 1.0, 0.01);
    auto& first = pair.widget.getFirstSlider();
    auto& second = pair.widget.getSecondSlider();
    EXPECT_EQ (pair.saved(), (ObjectParameters{{"range", "0 1"}}));

    loadAndSettle (pair, {{"range", "0.3 0.7"}});
    EXPECT_EQ (pair.saved(), (ObjectParameters{{"range", "0.3 0.7"}}));
    // Each knob's value becomes a bound of the other: the second's 0.7 is the first's maximum, and
    // the first's 0.3 is the second's minimum.
    EXPECT_EQ (rangeOf (first), (Range{0.0, 0.7}));
    EXPECT_EQ (rangeOf (second), (Range{0.3, 1.0}));
    EXPECT_GT (pair.ear.changes, 0);

    // With equal values both knobs get their full range back; narrowing them would leave the first
    // no room upwards and the second none downwards. The order is then kept by correcting the
    // value after a move instead.
    loadAndSettle (pair, {{"range", "0.5 0.5"}});
    EXPECT_EQ (rangeOf (first), (Range{0.0, 1.0}));
    userMoves (first, 0.6);
    settle (pair);
    EXPECT_EQ (first.getValue(), 0.5) << "moved across the second, the first returns";
    EXPECT_EQ (second.getValue(), 0.5);

    // With both values at the minimum the outcome is the reverse of the 0.5 case: the move stands
    // and the second knob follows to 0.6.
    loadAndSettle (pair, {{"range", "0 0"}});
    userMoves (first, 0.6);
    settle (pair);
    EXPECT_DOUBLE_EQ (first.getValue(), 0.6);
    EXPECT_DOUBLE_EQ (second.getValue(), 0.6) << "the first pulls the second along";

    // A text with one number sets the second value to 0, which would break the order, so the
    // second is raised to 0.4.
    loadAndSettle (pair, {{"range", "0.4"}});
    EXPECT_DOUBLE_EQ (first.getValue(), 0.4) << "the first loaded above the second's 0 pulls it up";
    EXPECT_DOUBLE_EQ (second.getValue(), 0.4);
}

TEST (ValueOptionEditors, TwoValuesWithoutASpaceLoadTheFirstAndZero)
{
    HeardEditor<Value2OptionEditor> free ("RANGE", "range", 0, -100.0, 100.0, 1.0);
    loadAndSettle (free, {{"range", "40"}});
    EXPECT_EQ (free.widget.getFirstSlider().getValue(), 40.0);
    EXPECT_EQ (free.widget.getSecondSlider().getValue(), 0.0);

    // The first value is above the second, which modes 1 and 2 would treat differently; here both
    // are kept and the ranges stay full.
    loadAndSettle (free, {{"range", "60 -20"}});
    EXPECT_EQ (free.saved(), (ObjectParameters{{"range", "60 -20"}})) << "mode 0 constrains nothing";
    EXPECT_EQ (rangeOf (free.widget.getFirstSlider()), (Range{-100.0, 100.0}));

    // As with single values, saving leaves a key that is already present alone.
    ObjectParameters present{{"range", "1 2"}};
    free.widget.saveValues (present);
    EXPECT_EQ (present.at ("range"), "1 2");
}

TEST (ValueOptionEditors, TwoValuesKeptNotBelowInModeTwo)
{
    HeardEditor<Value2OptionEditor> pair ("RANGE", "range", 2, 0.0, 10.0, 1.0);
    loadAndSettle (pair, {{"range", "7 3"}});
    // Mode 2 is the mirror of mode 1: the second's 3 is the first's minimum, and the first's 7 is
    // the second's maximum.
    EXPECT_EQ (rangeOf (pair.widget.getFirstSlider()), (Range{3.0, 10.0}));
    EXPECT_EQ (rangeOf (pair.widget.getSecondSlider()), (Range{0.0, 7.0}));

    userMoves (pair.widget.getSecondSlider(), 5.0);
    settle (pair);
    // Moves the second knob right up to the first. Equal values are allowed, so the check below
    // asks for the order and not for exact numbers.
    userMoves (pair.widget.getSecondSlider(), 7.0);
    settle (pair);
    EXPECT_LE (pair.widget.getSecondSlider().getValue(), pair.widget.getFirstSlider().getValue());
}

TEST (ValueOptionEditors, HexadecimalPairsShowHexadecimalAndSaveDecimal)
{
    // The arguments are ordered differently from Value2OptionEditor: the bounds come before the
    // mode, and the last one allows the menu.
    HeardEditor<HexaValue2OptionEditor> pair ("RANGE", "range", 0, 16383, 1, true);
    EXPECT_EQ (textBoxOf (pair.widget.getFirstSlider().getSlider())->getText(), "0x0");
    EXPECT_EQ (textBoxOf (pair.widget.getSecondSlider().getSlider())->getText(), "0x3FFF");
    EXPECT_EQ (pair.saved(), (ObjectParameters{{"range", "0 16383"}}));

    // The saved text is decimal whatever the knobs display: 16 is shown as 0x10 but saved as "16".
    // 127.4 snaps to 127, as the step is 1.
    loadAndSettle (pair, {{"range", "16 127.4"}});
    EXPECT_EQ (pair.saved(), (ObjectParameters{{"range", "16 127"}}));
    EXPECT_EQ (textBoxOf (pair.widget.getFirstSlider().getSlider())->getText(), "0x10")
        << "narrowing keeps the display mode";
    EXPECT_EQ (pair.widget.getSecondSlider().getSlider().getInterval(), 1.0);
}

TEST (ValueOptionEditors, APopupClickOffersTheHexadecimalToggle)
{
    const auto popupClick = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

    // Clicks that must open no menu. Each case departs from a working popup click in one respect,
    // so a failure points to the condition that was missed.
    struct Quiet
    {
        const char* name;
        bool menuAllowed, enabled;
        juce::ModifierKeys mods;
    };
    for (const auto& c :
         {Quiet{"menu not allowed", false, true, popupClick}, Quiet{"disabled", true, false, popupClick},
          Quiet{"left click", true, true, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)}})
    {
        SCOPED_TRACE (c.name);
        HexaValue2OptionEditor editor ("RANGE", "range", 0, 127, 0, c.menuAllowed);
        // Gives the editor an area, so that the click at 5, 5 lies inside it.
        editor.setSize (140, 300);
        editor.setEnabled (c.enabled);
        // Answering with 0 dismisses a menu, so one that opened by mistake would be counted
        // without changing the display.
        MenuAnswerer answerer (0);
        editor.mouseDown (mapping_testing::mouseAt (editor, {5.0f, 5.0f}, c.mods));
        EXPECT_EQ (answerer.menusSeen, 0);
        EXPECT_TRUE (editor.isHexadecimal());
    }

    HexaValue2OptionEditor editor ("RANGE", "range", 0, 16383, 0, true);
    editor.setSize (140, 300);
    auto& first = editor.getFirstSlider().getSlider();
    auto& second = editor.getSecondSlider().getSlider();
    auto* modal = juce::ModalComponentManager::getInstance();
    // The click returns with the menu up, unanswered; the answer comes once the menu closes.
    const auto click = [&] (MenuAnswerer& answerer)
    {
        editor.mouseDown (mapping_testing::mouseAt (editor, {5.0f, 5.0f}, popupClick));
        EXPECT_EQ (answerer.menusSeen, 0) << "the click waits for no answer";
        EXPECT_NE (juce::Component::getCurrentlyModalComponent(), nullptr) << "the menu is up";
        // Waits for both the answerer to have seen the menu and the menu to be gone, so that the
        // next click does not meet one still closing.
        EXPECT_TRUE (testing_support::waitUntil (
            [&] { return answerer.menusSeen > 0 && modal->getNumModalComponents() == 0; }));
    };

    {
        MenuAnswerer dismisser (0);
        click (dismisser);
        // Nothing is expected to change, so there is no condition to wait for; the 50 milliseconds
        // give a late answer time to arrive.
        testing_support::drainMessages (std::chrono::milliseconds (50));
        EXPECT_TRUE (editor.isHexadecimal()) << "a dismissed menu changes nothing";
    }
    {
        MenuAnswerer chooser (1);
        click (chooser);
        // The choice reaches the editor through a message after the menu has closed, so the
        // display mode is waited for and not read at once.
        EXPECT_TRUE (testing_support::waitUntil ([&] { return !editor.isHexadecimal(); }));
        ASSERT_FALSE (chooser.items.empty());
        EXPECT_EQ (chooser.items.front().text, "Hexadecimal");
        // The items were recorded while the menu was up, so the tick shows the mode before the
        // choice switched it.
        EXPECT_TRUE (chooser.items.front().ticked);
    }
    EXPECT_EQ (textBoxOf (first)->getText(), "0");
    EXPECT_EQ (textBoxOf (second)->getText(), "16383");

    {
        // The same item works as a toggle: it is now unticked, and choosing it brings back the
        // hexadecimal display with the value 16383 unchanged.
        MenuAnswerer chooser (1);
        click (chooser);
        EXPECT_TRUE (testing_support::waitUntil ([&] { return editor.isHexadecimal(); }));
        ASSERT_FALSE (chooser.items.empty());
        EXPECT_FALSE (chooser.items.front().ticked);
    }
    EXPECT_EQ (textBoxOf (second)->getText(), "0x3FFF");
}

TEST (ValueOptionEditors, AnEditorDeletedWhileItsMenuIsUpTakesTheMenuDown)
{
    // A plug-in's host may delete the editor while the menu is up: the menu goes, and no answer comes.
    auto editor = std::make_unique<HexaValue2OptionEditor> ("RANGE", "range", 0, 127, 0, true);
    editor->setSize (140, 300);
    editor->mouseDown (mapping_testing::mouseAt (
        *editor, {5.0f, 5.0f}, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    // Without an open menu the wait below would succeed at once and prove nothing.
    ASSERT_NE (juce::Component::getCurrentlyModalComponent(), nullptr) << "the menu is up";
    // Deletes the editor with the menu still unanswered, so from here on a callback must not reach
    // it.
    editor.reset();
    auto* modal = juce::ModalComponentManager::getInstance();
    EXPECT_TRUE (testing_support::waitUntil ([modal] { return modal->getNumModalComponents() == 0; }))
        << "the menu went with the editor";
    // Lets messages that are still queued run inside this test, so an answer delivered to the
    // deleted editor would show up here and not in a later test.
    testing_support::drainMessages (std::chrono::milliseconds (50));
}

} // namespace value_option_editors_test
