/*
 * Drives the date editors through their calendar pop-up as a user would. A test puts an editor in
 * a window, gives it a value and attaches a ValueLog to see what is stored. Opening the pop-up
 * returns at once, so a WhenCalendarShows helper must exist beforehand: its timer finds the
 * calendar while the test waits and lets messages run, then dismisses it or picks a day. What the
 * calendar shows has to be copied out inside that action, because the calendar goes away with the
 * pop-up.
 */
#include "foundation/lube/DateAndTimeEditor.h"
#include "foundation/lube/DateAndTimeType.h"
#include "foundation/lube/DateEditor.h"
#include "foundation/lube/DateType.h"
#include "foundation/tests/ComponentTestSupport.h"
#include "foundation/tests/EditorTestSupport.h"

#include "foundation/vice/CalendarComponent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace date_editor_test
{

using component_test_support::mouseEventOn;
using editor_test_support::EditorWindow;
using editor_test_support::makeValue;
using editor_test_support::ValueLog;

// Searches depth first, beginning with the component itself, and gives null when there is no
// calendar in the tree.
vice::CalendarComponent* findCalendarIn (juce::Component& component)
{
    if (auto* calendar = dynamic_cast<vice::CalendarComponent*> (&component))
        return calendar;

    for (auto* child : component.getChildren())
        if (auto* found = findCalendarIn (*child))
            return found;

    return nullptr;
}

/** Waits for a showing calendar and then acts on it once. */
struct WhenCalendarShows : juce::Timer
{
    explicit WhenCalendarShows (std::function<void (vice::CalendarComponent&)> actionToRun)
        : action (std::move (actionToRun))
    {
        // The timer fires on the message thread, so the action cannot run before the test lets
        // messages through. openAndClose relies on this to show that showPopup did not wait.
        startTimer (10);
    }

    void timerCallback() override
    {
        // An action that left the menu open must not hang the test: close it after a while.
        if (ran)
        {
            // Stopping first makes this rescue happen once.
            stopTimer();
            juce::PopupMenu::dismissAllActiveMenus();
            return;
        }

        auto& desktop = juce::Desktop::getInstance();
        // The pop-up is a desktop window of its own, not a child of the editor's window, so the
        // search goes through the top-level components.
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* calendar = findCalendarIn (*desktop.getComponent (i));
                calendar != nullptr && calendar->isShowing())
            {
                // Set before the action, so that a callback arriving while the action still runs
                // messages cannot act a second time. The slower timer is then the rescue above,
                // three seconds later.
                ran = true;
                startTimer (3000);
                action (*calendar);
                // The action may have closed the window, so neither the calendar nor the desktop's
                // list is touched again.
                return;
            }
    }

    std::function<void (vice::CalendarComponent&)> action;
    bool ran = false;
};

void dismiss (vice::CalendarComponent&)
{
    juce::PopupMenu::dismissAllActiveMenus();
}

/** Waits until the helper has acted and the editor's pop-up, opened by the caller, has closed again. */
bool closesAfter (const WhenCalendarShows& helper, const lube::CalendarValueEditor& editor)
{
    // Checking the pop-up alone would also accept one that closed without its calendar ever being
    // found.
    return testing_support::waitUntil ([&] { return helper.ran && !editor.isPopupOpen(); });
}

/** Opens the editor's pop-up, which must return with it up, unanswered; then waits as closesAfter. */
bool openAndClose (lube::CalendarValueEditor& editor, const WhenCalendarShows& helper)
{
    editor.showPopup();
    EXPECT_TRUE (editor.isPopupOpen() && !helper.ran) << "the pop-up is up and the call waited for nothing";
    return closesAfter (helper, editor);
}

/** Picks the day cell of the given date. */
void pickDay (vice::CalendarComponent& calendar, juce::Time day)
{
    for (int i = 0; i < vice::CalendarComponent::kNumDayCells; ++i)
    {
        auto& cell = calendar.getDayCell (i);
        // Times are compared to the millisecond, so the day must be given at noon, as the cells
        // hold it; another hour of the same day finds no cell.
        if (cell.getDate() == day)
        {
            cell.mouseDown (mouseEventOn (cell));
            // The click may close the pop-up and take the cells with it, so the loop must not go
            // on.
            return;
        }
    }
    ADD_FAILURE() << "no cell for the day";
    // Without this the pop-up would stay open and the caller would wait for it in vain.
    juce::PopupMenu::dismissAllActiveMenus();
}

/** Berlin time (it changes its clocks) and the C locale for every date editor test. */
class DateEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Bound by reference, so the old values land in the fixture's own array, where TearDown
        // finds them.
        for (auto& [name, value, saved, had] : environment)
        {
            const auto* old = std::getenv (name);
            had = old != nullptr;
            // Copied before setenv, which may overwrite the text that getenv points to.
            saved = had ? old : "";
            setenv (name, value, 1);
        }
        // Makes the C library take up the new TZ; without it local times could still follow the
        // old zone.
        tzset();
    }

    void TearDown() override
    {
        // A variable that was not set before is removed, not left as an empty string, which is why
        // had is kept beside saved.
        for (auto& [name, value, saved, had] : environment)
            if (had)
                setenv (name, saved.c_str(), 1);
            else
                unsetenv (name);
        tzset();
    }

    struct Variable
    {
        const char* name;
        const char* value;
        std::string saved;
        bool had;
    };
    Variable environment[2] = {{"TZ", "Europe/Berlin", {}, false}, {"LC_ALL", "C", {}, false}};

    // As a member it is built before SetUp and destroyed after TearDown, so it outlives the
    // editors, which are locals of the test bodies.
    EditorWindow ui;
};

TEST_F (DateEditorTest, EmptyDateOpensOnTodayAndDismissingStoresTheUnchangedCopy)
{
    lube::DateEditor editor;
    ui.add (editor, {10, 10, 160, 24});
    // A date of 0 is the empty date: it prints as nothing, yet the calendar opens on today.
    auto value = makeValue ([] (lube::Value& v) { v.setDate (0); });
    ASSERT_TRUE (editor.edit (value));
    EXPECT_EQ ("", value->prettyPrint());
    ValueLog log (*value);

    juce::Time selected;
    WhenCalendarShows helper (
        [&] (vice::CalendarComponent& calendar)
        {
            selected = calendar.getSelectedDate();
            component_test_support::keepSnapshot (component_test_support::snapshotOver (calendar),
                                                  "editor_date_popup");
            dismiss (calendar);
        });
    ASSERT_TRUE (openAndClose (editor, helper));
    EXPECT_EQ (vice::CalendarStyle::noonOf (juce::Time::getCurrentTime()), selected);
    // Dismissing still stores once, but it stores the empty date and not the day the calendar had
    // selected.
    EXPECT_EQ ("d", log.events);
    EXPECT_EQ (0, value->getInt64());
    EXPECT_FALSE (editor.isPopupOpen());
}

TEST_F (DateEditorTest, DayPickedInADateAndTimeEditorIsStoredAtNoon)
{
    lube::DateAndTimeEditor editor;
    ui.add (editor, {10, 10, 160, 24});
    // Months count from 0, so this is 20 March at 15:00. The odd hour shows later that the old
    // time of day is not kept.
    const auto start = vice::CalendarStyle::noonOf (2024, 2, 20).toMilliseconds() + 3 * 3600 * 1000;
    auto value = makeValue ([&] (lube::Value& v) { v.setDateAndTime (start); });
    ASSERT_TRUE (editor.edit (value));
    ValueLog log (*value);

    // Berlin goes over to summer time on 31 March 2024, so this noon is one hour less than eleven
    // full days after noon on the 20th. Adding days of 24 hours would give 13:00.
    const auto day = vice::CalendarStyle::noonOf (2024, 2, 31);
    WhenCalendarShows helper ([&] (vice::CalendarComponent& calendar) { pickDay (calendar, day); });
    ASSERT_TRUE (openAndClose (editor, helper));
    // Its rescue timer is still running and would dismiss the second pop-up below.
    helper.stopTimer();

    EXPECT_EQ ("d", log.events);
    EXPECT_TRUE (value->getType() == &lube::DateAndTimeType::getInstance());
    const juce::Time stored (value->getInt64());
    EXPECT_EQ (12, stored.getHours());
    EXPECT_EQ (0, stored.getMinutes());
    EXPECT_EQ (31, stored.getDayOfMonth());
    EXPECT_EQ (2, stored.getMonth());

    // A value of another type starts on today and becomes a date-and-time value.
    auto text = makeValue ([] (lube::Value& v) { v.setString ("not a date"); });
    ASSERT_TRUE (editor.edit (text));
    ValueLog textLog (*text);
    juce::Time opened;
    WhenCalendarShows again (
        [&] (vice::CalendarComponent& calendar)
        {
            opened = calendar.getSelectedDate();
            const auto first = calendar.getDayCell (0).getDate();
            // Picks a day other than the one already selected: the first cell, or the second if
            // the first is today.
            pickDay (calendar, first == opened ? calendar.getDayCell (1).getDate() : first);
        });
    ASSERT_TRUE (openAndClose (editor, again));
    EXPECT_EQ (vice::CalendarStyle::noonOf (juce::Time::getCurrentTime()), opened);
    // The change of type is logged as well, ahead of the date.
    EXPECT_EQ ("td", textLog.events);
    EXPECT_TRUE (text->getType() == &lube::DateAndTimeType::getInstance());
}

TEST_F (DateEditorTest, ReturnUpAndDownOpenThePopUpOtherKeysPassOn)
{
    lube::DateEditor editor;
    ui.add (editor, {10, 10, 160, 24});
    ASSERT_TRUE (editor.edit (makeValue ([] (lube::Value& v) { v.setDate (0); })));

    for (const int key : {juce::KeyPress::returnKey, juce::KeyPress::upKey, juce::KeyPress::downKey})
    {
        // A new helper for each key, since one acts only once; its destructor stops the timer
        // before the next round.
        WhenCalendarShows helper (dismiss);
        EXPECT_TRUE (editor.keyPressed (juce::KeyPress (key)));
        EXPECT_TRUE (closesAfter (helper, editor));
    }

    WhenCalendarShows unused (dismiss);
    // Returning false lets JUCE offer the key to the parent component.
    EXPECT_FALSE (editor.keyPressed (juce::KeyPress ('a')));
    EXPECT_FALSE (editor.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_FALSE (unused.ran);
    unused.stopTimer();

    // Without a value nothing opens.
    editor.stopEditing();
    // The key counts as handled even though there is no value to edit.
    EXPECT_TRUE (editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (editor.isPopupOpen());
}

TEST_F (DateEditorTest, PopUpIsDarkAndRecoloursTheSharedWeekdays)
{
    lube::DateEditor editor;
    ui.add (editor, {10, 10, 160, 24});
    ASSERT_TRUE (editor.edit (makeValue ([] (lube::Value& v) { v.setDate (0); })));

    int headerPixels = 0, backgroundPixels = 0;
    juce::Colour highlight;
    WhenCalendarShows helper (
        [&] (vice::CalendarComponent& calendar)
        {
            const auto image = calendar.createComponentSnapshot (calendar.getLocalBounds(), true, 1.0f);
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                {
                    // The header band is a glass lozenge shaded round its grey: count mid greys in the top
                    // rows.
                    const auto pixel = image.getPixelAt (x, y);
                    const bool grey =
                        pixel.getRed() == pixel.getGreen() && pixel.getGreen() == pixel.getBlue();
                    // Only the top twelve rows count, with equal channels from 0x40 to 0x90, so
                    // the much darker background is left out.
                    headerPixels +=
                        y < 12 && grey && pixel.getRed() >= 0x40 && pixel.getRed() <= 0x90 ? 1 : 0;
                    backgroundPixels += pixel.getARGB() == 0xff151515u ? 1 : 0;
                }
            highlight = calendar.getDayCell (17).getHighlightColour();
            dismiss (calendar);
        });
    ASSERT_TRUE (openAndClose (editor, helper));
    EXPECT_GT (headerPixels, 100);
    EXPECT_GT (backgroundPixels, 100);
    EXPECT_EQ (juce::Colour (230, 230, 230), highlight);
    // Read after the pop-up has closed: the colours were changed in the shared default style and
    // stay changed for later calendars.
    for (const auto& pair : vice::CalendarStyle::getDefault().weekdayColours)
    {
        EXPECT_EQ (juce::Colour (230, 230, 230), pair.text);
        // An alpha of zero means the weekdays have no background of their own.
        EXPECT_EQ (0x00ffffffu, pair.background.getARGB());
    }
}

/** A look-and-feel that records the combo-box drawing and the value's text area. */
struct RecordingLookAndFeel : juce::LookAndFeel_V4, lube::StyledTextLookAndFeelMethods
{
    void drawComboBox (juce::Graphics& g, int width, int height, bool down, int x, int y, int w, int h,
                       juce::ComboBox& box) override
    {
        buttonArea = {x, y, w, h};
        // Still draws, because the test samples pixels as well as the recorded area.
        LookAndFeel_V4::drawComboBox (g, width, height, down, x, y, w, h, box);
    }

    void measureStyledText (lube::SizeRange&, const juce::String&, const lube::Style&) override {}
    // Records and draws nothing, so no text can cover the sampled pixels.
    void drawStyledText (juce::Graphics&, const juce::Rectangle<int>& area, const juce::String& text,
                         const lube::Style&) override
    {
        textArea = area;
        drawnText = text;
    }

    juce::Rectangle<int> buttonArea, textArea;
    juce::String drawnText;
};

TEST_F (DateEditorTest, PaintsAComboBoxWithTheValueAndAFocusFrame)
{
    // Declared before the editor so that it is destroyed after it.
    RecordingLookAndFeel lookAndFeel;
    lookAndFeel.setColour (juce::TextButton::buttonColourId, juce::Colours::red);
    lube::DateEditor editor;
    editor.setLookAndFeel (&lookAndFeel);
    ui.add (editor, {10, 10, 160, 24});
    const auto day = vice::CalendarStyle::noonOf (2024, 2, 31);
    ASSERT_TRUE (editor.edit (makeValue ([&] (lube::Value& v) { v.setDate (day.toMilliseconds()); })));

    auto unfocused = component_test_support::snapshotOver (editor);
    // In a 160 by 24 editor the button takes the last 20 pixels. The text gets the rest, one pixel
    // in from the left, top and bottom: 140 - 1 = 139 wide and 24 - 2 = 22 high.
    EXPECT_EQ (juce::Rectangle<int> (140, 0, 20, 24), lookAndFeel.buttonArea);
    EXPECT_EQ (juce::Rectangle<int> (1, 1, 139, 22), lookAndFeel.textArea);
    EXPECT_EQ (editor.getValue().prettyPrint(), lookAndFeel.drawnText);
    EXPECT_NE (juce::Colours::red, unfocused.getPixelAt (1, 12));

    ASSERT_TRUE (EditorWindow::focus (editor));
    const auto focused = component_test_support::snapshotOver (editor);
    // The frame is at least two pixels thick on the left and reaches the last row, 23.
    EXPECT_EQ (juce::Colours::red, focused.getPixelAt (0, 12));
    EXPECT_EQ (juce::Colours::red, focused.getPixelAt (1, 12));
    EXPECT_EQ (juce::Colours::red, focused.getPixelAt (80, 23));
    // Back to the normal look, so that the kept snapshot shows the text the recorder leaves out.
    editor.setLookAndFeel (nullptr);

    component_test_support::keepSnapshot (component_test_support::snapshotOver (editor), "editor_date");

    // createEditor hands over a new editor that the caller must delete.
    std::unique_ptr<lube::ValueEditor> made (editor.getValue().createEditor());
    EXPECT_NE (nullptr, dynamic_cast<lube::DateEditor*> (made.get()));
    EXPECT_TRUE (editor.getValue().acceptsEditor (made.get()));
    const lube::DateAndTimeEditor sibling;
    // The two editor types are not interchangeable, although both use the calendar pop-up.
    EXPECT_FALSE (editor.getValue().acceptsEditor (&sibling));
}

TEST_F (DateEditorTest, EditorDeletedWhileItsPopUpIsOpenHearsNothingMore)
{
    auto editor = std::make_unique<lube::DateEditor>();
    ui.add (*editor, {10, 10, 160, 24});
    auto value = makeValue ([] (lube::Value& v) { v.setDate (0); });
    ASSERT_TRUE (editor->edit (value));
    ValueLog log (*value);

    WhenCalendarShows helper (
        [&] (vice::CalendarComponent& calendar)
        {
            // The editor goes first and the day is picked afterwards, so the click reaches a
            // calendar whose editor no longer exists.
            editor.reset();
            pickDay (calendar, calendar.getSelectedDate());
        });
    editor->showPopup();
    ASSERT_TRUE (editor != nullptr && editor->isPopupOpen())
        << "the pop-up is up and the call waited for nothing";

    ASSERT_TRUE (testing_support::waitUntil ([&] { return helper.ran; }));
    EXPECT_EQ (nullptr, editor);
    // closesAfter needs a living editor, so the end of the pop-up is read from JUCE's count of
    // modal components.
    auto* modal = juce::ModalComponentManager::getInstance();
    EXPECT_TRUE (testing_support::waitUntil ([modal] { return modal->getNumModalComponents() == 0; }))
        << "the pop-up went with the editor";
    // Gives a late callback time to arrive, so that an empty log means nothing was stored.
    testing_support::drainMessages (std::chrono::milliseconds (50));
    EXPECT_EQ ("", log.events);
}

} // namespace date_editor_test
