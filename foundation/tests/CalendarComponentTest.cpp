/*
 * Drives a month calendar through dates, clicks, the mouse wheel and typed years, and checks its
 * grid, its listeners and its painting. The fixture fixes the time zone and gives the calendar a
 * style that the tests edit before the next setDate refills the 42 day cells. Listeners are asked
 * before the month or year changes and told afterwards, and a recorder writes what they are told
 * to a shared log. Dates are compared as noon of their day, so tests build them with the same
 * helper. The last test shows the calendar inside a popup menu and picks a day.
 */
#include "foundation/vice/CalendarComponent.h"

#include "foundation/tests/ComponentTestSupport.h"
#include "foundation/tests/support/TestSupport.h"
#include "foundation/vice/PopupMenuCalendarComponent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace
{

using component_test_support::mouseEventOn;
using component_test_support::snapshotOver;
using Rect = juce::Rectangle<int>;

juce::Time noon (int year, int month, int day)
{
    // Tests count months from 1, noonOf counts them from 0.
    return vice::CalendarStyle::noonOf (year, month - 1, day);
}

struct Recorder final : vice::CalendarComponentListener
{
    // Recorders may share one log; the tag then shows who was called and in which order. The log
    // is held by reference and must outlive them.
    Recorder (std::vector<std::string>& sharedLog, std::string tagToUse)
        : log (sharedLog), tag (std::move (tagToUse))
    {
    }

    void dayMouseEntered (vice::CalendarComponent&, vice::ColouredTextComponent&,
                          const juce::MouseEvent&) override
    {
        log.push_back (tag + "entered");
    }
    void dayClicked (vice::CalendarComponent&, vice::ColouredTextComponent&, const juce::MouseEvent&) override
    {
        log.push_back (tag + "dayClicked");
    }
    void selectedDateChanged (vice::CalendarComponent&) override
    {
        log.push_back (tag + "selectedDateChanged");
    }
    // Questions are answered from the flags and not logged, so a refused change leaves the log
    // empty.
    bool canChangeMonth (vice::CalendarComponent&, juce::Time) override { return allowMonth; }
    void monthChanged (vice::CalendarComponent&) override { log.push_back (tag + "monthChanged"); }
    bool canChangeYear (vice::CalendarComponent&, juce::Time) override { return allowYear; }
    void yearChanged (vice::CalendarComponent&) override { log.push_back (tag + "yearChanged"); }

    std::vector<std::string>& log;
    std::string tag;
    bool allowMonth = true;
    bool allowYear = true;
};

} // namespace

// Every calendar test runs in a zone that changes its clocks, so that stepping by 24 hours would show.
class CalendarComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* old = std::getenv ("TZ");
        hadZone = old != nullptr;
        // Copied before setenv runs, since the pointer from getenv may not survive a change of the
        // environment. hadZone keeps an unset zone apart from an empty one.
        oldZone = hadZone ? old : "";
        setenv ("TZ", "Europe/Berlin", 1);
        // Makes the C library read the new zone, which has to happen before the calendar is
        // created and works out any dates.
        tzset();
        calendar = std::make_unique<vice::CalendarComponent> ("Calendar", style);
        calendar->setSize (200, 150);
    }

    void TearDown() override
    {
        // The calendar goes while its own zone is still in force; only then is the old zone
        // restored, or removed if there was none.
        calendar.reset();
        if (hadZone)
            setenv ("TZ", oldZone.c_str(), 1);
        else
            unsetenv ("TZ");
        tzset();
    }

    // The calendar works with this very object: tests change it after SetUp and see the effect at
    // the next setDate. It is declared first so that it is also destroyed after the calendar.
    vice::CalendarStyle style;
    std::unique_ptr<vice::CalendarComponent> calendar;
    bool hadZone = false;
    std::string oldZone;
};

TEST_F (CalendarComponentTest, GridStartsOnTheFirstWeekdayAndFadesTheDaysOfOtherMonths)
{
    // Opaque colours for each weekday, so that the alpha values read below come from the fading
    // alone.
    style.weekdayColours.fill ({juce::Colours::black, juce::Colours::white});
    calendar->setDate (noon (2026, 2, 10), false);
    EXPECT_EQ (calendar->getDayCell (0).getDate(), noon (2026, 2, 1))
        << "the 1st is a Sunday: no January day";
    // The grid has 42 cells. Cell 27 is 28 February, so cell 41 is 14 days later, 14 March.
    EXPECT_EQ (calendar->getDayCell (41).getDate(), noon (2026, 3, 14));
    EXPECT_EQ (calendar->getDayCell (27).getTextColour().getAlpha(), 255);
    // Cell 28 is 1 March, the first day outside the shown month; both its text and its background
    // drop to an alpha of 0.2.
    EXPECT_NEAR (calendar->getDayCell (28).getTextColour().getFloatAlpha(), 0.2f, 0.01f);
    EXPECT_NEAR (calendar->getDayCell (28).getBackgroundColour().getFloatAlpha(), 0.2f, 0.01f);
    EXPECT_EQ (calendar->getYearLabel().getText(), "2026");
    EXPECT_EQ (calendar->getMonthLabel().getText(), "February");
    EXPECT_EQ (calendar->getWeekdayLabel (0).getText(), "Sun");

    calendar->setDate (noon (2024, 3, 10), false);
    // 1 March 2024 is a Friday, so five days of February, the 25th to the 29th, fill the row
    // before it.
    EXPECT_EQ (calendar->getDayCell (0).getDate(), noon (2024, 2, 25));

    // Weeks now begin on Monday. 1 December 2025 is one, so it takes cell 0, and the labels turn
    // with the grid, moving "Sun" to the last column.
    style.firstWeekday = 1;
    calendar->setDate (noon (2025, 12, 24), false);
    EXPECT_EQ (calendar->getDayCell (0).getDate(), noon (2025, 12, 1));
    EXPECT_EQ (calendar->getWeekdayLabel (0).getText(), "Mon");
    EXPECT_EQ (calendar->getWeekdayLabel (6).getText(), "Sun");
}

TEST_F (CalendarComponentTest, EveryCellHoldsNoonOfItsOwnDayAcrossTheClockChange)
{
    // Clocks go forward in this zone on 31 March 2024. Noon of the 30th plus 24 hours would be
    // 13:00 on the 31st, and later cells would keep that hour.
    calendar->setDate (noon (2024, 3, 31), true);
    for (int i = 0; i < vice::CalendarComponent::kNumDayCells; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (calendar->getDayCell (i).getDate().getHours(), 12);
    }

    auto* selected = calendar->getSelectedCell();
    ASSERT_NE (selected, nullptr);
    // The grid begins on 25 February, so cell 5 is 1 March and cell 35 is the 31st.
    EXPECT_EQ (selected, &calendar->getDayCell (35));
    EXPECT_TRUE (selected->isHighlighted());
    EXPECT_EQ (selected->getText(), "31");
    EXPECT_EQ (calendar->getDayCell (36).getText(), "1");
    EXPECT_EQ (calendar->getDayCell (36).getDate(), noon (2024, 4, 1));
    EXPECT_FALSE (calendar->getDayCell (36).isHighlighted());
}

TEST_F (CalendarComponentTest, LayoutAtThePopUpSize)
{
    EXPECT_EQ (calendar->getDayCell (0).getBounds(), Rect (13, 35, 24, 16));
    // Cells are 24 by 16 and begin at (13, 35). Cell 41 is column 6 of row 5: 13 + 6 * 24 = 157
    // and 35 + 5 * 16 = 115.
    EXPECT_EQ (calendar->getDayCell (41).getBounds(), Rect (157, 115, 24, 16));
    EXPECT_EQ (calendar->getDescriptionLabel().getBounds(), Rect (29, 131, 158, 16));
    EXPECT_EQ (calendar->getYearLabel().getBounds(), Rect (29, 3, 32, 16));
    EXPECT_EQ (calendar->getMonthLabel().getBounds(), Rect (109, 3, 62, 16));
    EXPECT_EQ (calendar->getYearDownButton().getBounds(), Rect (13, 3, 16, 16));
    EXPECT_EQ (calendar->getYearUpButton().getX(), 61);
    EXPECT_EQ (calendar->getMonthDownButton().getX(), 93);
    EXPECT_EQ (calendar->getMonthUpButton().getBounds(), Rect (171, 3, 16, 16));
    // The editor covers the whole year group from the left edge of the down button to the right
    // edge of the up button: 16 + 32 + 16 = 64.
    EXPECT_EQ (calendar->getYearEditor().getBounds(), Rect (13, 3, 64, 16));
    EXPECT_EQ (calendar->getWeekdayLabel (6).getBounds(), Rect (157, 19, 24, 16));
    EXPECT_EQ (calendar->getSeparator (0).getBounds(), Rect (6, 19, 187, 1));
    EXPECT_EQ (calendar->getSeparator (1).getBounds(), Rect (6, 33, 187, 1));
    EXPECT_EQ (calendar->getSeparator (2).getBounds(), Rect (6, 132, 187, 1));
}

TEST_F (CalendarComponentTest, SpinnersWrapTheMonthWithinTheYearAndTheYearsBetween1600And3000)
{
    // Stepping up from December leads to January of the same year, not of the next.
    calendar->setDate (noon (2025, 12, 5), false);
    calendar->getMonthUpButton().triggerClick();
    // triggerClick only posts the click, so the queue has to run before the month can have
    // changed.
    testing_support::drainMessages();
    EXPECT_EQ (calendar->getDisplayedMonth(), noon (2025, 1, 1));

    calendar->getMonthDownButton().triggerClick();
    testing_support::drainMessages();
    EXPECT_EQ (calendar->getDisplayedMonth(), noon (2025, 12, 1));

    calendar->setDate (noon (3000, 6, 1), false);
    calendar->getYearUpButton().triggerClick();
    testing_support::drainMessages();
    // The years form a ring: one above 3000 is 1600, and one below 1600 is 3000 again. The month
    // stays as it was.
    EXPECT_EQ (calendar->getDisplayedMonth(), noon (1600, 6, 1));
    calendar->getYearDownButton().triggerClick();
    testing_support::drainMessages();
    EXPECT_EQ (calendar->getDisplayedMonth(), noon (3000, 6, 1));

    // A wheel movement of 0.5 moves one whole step, upwards in time when positive. The handler
    // runs within the call, so nothing is drained here.
    juce::MouseWheelDetails wheel{0.0f, 0.5f, false, false, false};
    calendar->getMonthLabel().mouseWheelMove (mouseEventOn (calendar->getMonthLabel()), wheel);
    EXPECT_EQ (calendar->getDisplayedMonth(), noon (3000, 7, 1));
    wheel.deltaY = -0.5f;
    calendar->getYearLabel().mouseWheelMove (mouseEventOn (calendar->getYearLabel()), wheel);
    EXPECT_EQ (calendar->getDisplayedMonth(), noon (2999, 7, 1));
}

TEST_F (CalendarComponentTest, YearEditorReadsTheTypedYearAndWrapsIt)
{
    // The year editor takes the keyboard focus, which needs a visible window. The window does not
    // own the calendar and goes before TearDown destroys it.
    juce::Component window;
    window.setSize (200, 150);
    window.addAndMakeVisible (*calendar);
    window.addToDesktop (0);
    window.setVisible (true);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return window.isShowing(); }));

    struct Case
    {
        const char* text;
        int year;
    };
    // Years outside 1600 to 3000 wrap to the other end: 99 is too small and gives 3000, 5000 is
    // too large and gives 1600. Empty text counts as too small. The thirty digits must count as
    // too large; an overflow to a negative number would give 3000.
    for (auto c : {Case{"99", 3000}, Case{"5000", 1600}, Case{"", 3000}, Case{"2031", 2031},
                   Case{"123456789012345678901234567890", 1600}})
    {
        SCOPED_TRACE (c.text);
        calendar->setDate (noon (2020, 5, 1), false);
        auto& label = calendar->getYearLabel();
        // A double click opens the editor with the shown year in it; Return commits and closes it.
        label.mouseDoubleClick (mouseEventOn (label, {2.0f, 2.0f}, {}, 2));
        auto& editor = calendar->getYearEditor();
        ASSERT_TRUE (editor.isVisible());
        EXPECT_EQ (editor.getText(), "2020");

        editor.setText (c.text, false);
        editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        testing_support::drainMessages();
        EXPECT_FALSE (editor.isVisible());
        EXPECT_EQ (calendar->getDisplayedMonth().getYear(), c.year);
    }

    for (bool escape : {true, false})
    {
        SCOPED_TRACE (escape ? "escape" : "focus loss");
        calendar->setDate (noon (2020, 5, 1), false);
        calendar->getYearLabel().mouseDoubleClick (
            mouseEventOn (calendar->getYearLabel(), {2.0f, 2.0f}, {}, 2));
        auto& editor = calendar->getYearEditor();
        editor.setText ("2100", false);
        // Both ways out discard the typed 2100; for this editor only Return takes the text over.
        if (escape)
            editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        else
            calendar->getYearEditor().giveAwayKeyboardFocus();
        // The loss of focus may arrive by message, so this waits up to two seconds. The result is
        // ignored because the next line makes the check.
        testing_support::waitUntil ([&] { return !editor.isVisible(); }, std::chrono::milliseconds (2000));
        EXPECT_FALSE (editor.isVisible());
        EXPECT_EQ (calendar->getDisplayedMonth().getYear(), 2020);
    }
}

TEST_F (CalendarComponentTest, VetoesKeepMonthYearAndSelectionAndListenersAreCalledInAddressOrder)
{
    std::vector<std::string> log;
    // Neighbours in a vector, so the first recorder has the lower address. They are added in
    // reverse, which shows that the order of adding does not decide the order of calls.
    std::vector<Recorder> recorders{{log, "a:"}, {log, "b:"}};
    calendar->addListener (&recorders[1]);
    calendar->addListener (&recorders[0]);
    // A null listener has to be ignored; if it were stored, the next notification would call
    // through it.
    calendar->addListener (nullptr);

    calendar->setDate (noon (2025, 5, 7), true);
    log.clear();

    // One refusal is enough, although the other recorder allows everything.
    recorders[0].allowMonth = false;
    calendar->setMonth (6);
    calendar->setDate (noon (2025, 8, 3), true);
    // Here the year would change as well. The refused month must hold back the whole step: the
    // year, the shown month and the selection stay, and no listener is told of a part of it.
    calendar->setDate (noon (2026, 8, 3), true);
    EXPECT_EQ (calendar->getDisplayedMonth(), noon (2025, 5, 1));
    EXPECT_EQ (calendar->getSelectedDate(), noon (2025, 5, 7));
    EXPECT_TRUE (log.empty());

    recorders[0].allowMonth = true;
    recorders[1].allowYear = false;
    calendar->setYear (2030);
    EXPECT_EQ (calendar->getDisplayedMonth(), noon (2025, 5, 1));

    // The day lies in the month already shown, so the year veto still in force does not matter,
    // and the selection is the only change reported.
    calendar->setDate (noon (2025, 5, 9), true);
    EXPECT_EQ (log, (std::vector<std::string>{"a:selectedDateChanged", "b:selectedDateChanged"}));
}

TEST_F (CalendarComponentTest, ClickingAFaintDayOfTheNextYearMovesThereBeforeTheClickIsTold)
{
    std::vector<std::string> log;
    Recorder recorder (log, "");
    calendar->addListener (&recorder);
    calendar->setDate (noon (2025, 12, 10), true);
    log.clear();

    auto& cell = calendar->getDayCell (41);
    // The grid starts on 30 November 2025, which makes cell 1 the first of December, cell 32 the
    // first of January and cell 41 the 10th.
    ASSERT_EQ (cell.getDate(), noon (2026, 1, 10));
    cell.mouseDown (mouseEventOn (cell));
    // The click is reported last, so a listener that reacts to it already finds the new month and
    // the new selection.
    EXPECT_EQ (
        log, (std::vector<std::string>{"yearChanged", "monthChanged", "selectedDateChanged", "dayClicked"}));
    EXPECT_EQ (calendar->getDisplayedMonth(), noon (2026, 1, 1));
    EXPECT_EQ (calendar->getSelectedDate(), noon (2026, 1, 10));
    // The move refilled the grid: it now begins on 28 December, 10 January sits in cell 13, and
    // the clicked cell 41 shows 7 February. The selection has to follow the date, not the cell.
    EXPECT_EQ (calendar->getSelectedCell()->getDate(), noon (2026, 1, 10));

    log.clear();
    // Cell 20 is 17 January, inside the shown month, so no change of month or year is reported and
    // the clicked cell itself stays selected.
    auto& inMonth = calendar->getDayCell (20);
    inMonth.mouseDown (mouseEventOn (inMonth));
    EXPECT_EQ (log, (std::vector<std::string>{"selectedDateChanged", "dayClicked"}));
    EXPECT_EQ (calendar->getSelectedCell(), &inMonth);
    EXPECT_TRUE (inMonth.isHighlighted());
    // Counts over the whole grid, since a highlight left behind on the previous day would not show
    // in the checks above.
    int highlighted = 0;
    for (int i = 0; i < vice::CalendarComponent::kNumDayCells; ++i)
        highlighted += calendar->getDayCell (i).isHighlighted() ? 1 : 0;
    EXPECT_EQ (highlighted, 1);
}

TEST_F (CalendarComponentTest, HoveringHighlightsWhileUnderThePointerAndTheSelectedDayKeepsItsHighlight)
{
    style.specialDates[noon (2025, 5, 12)] = {"Market day", {juce::Colours::red, juce::Colours::white}};
    calendar->setDate (noon (2025, 5, 7), true);
    auto& selected = *calendar->getSelectedCell();
    // The grid starts on 27 April 2025, so cell 4 is 1 May and cell 15 is the 12th.
    auto& other = calendar->getDayCell (15);
    ASSERT_EQ (other.getDate(), noon (2025, 5, 12));

    selected.mouseEnter (mouseEventOn (selected));
    // Leaving the cell takes away only a highlight that came from hovering; the selected day has
    // to keep its own.
    selected.mouseExit (mouseEventOn (selected));
    EXPECT_TRUE (selected.isHighlighted());

    other.mouseEnter (mouseEventOn (other));
    EXPECT_TRUE (other.isHighlighted());
    EXPECT_EQ (calendar->getDescriptionLabel().getText(), "Market day");
    other.mouseExit (mouseEventOn (other));
    EXPECT_FALSE (other.isHighlighted());
    EXPECT_EQ (calendar->getDescriptionLabel().getText(), "");
}

TEST_F (CalendarComponentTest, RecurringSpecialDatesAndPeriodsBlendWithTheSpecialDateOnTop)
{
    // Half transparent, so that a blend with the colour of a period differs from either colour
    // alone.
    const auto special = juce::Colours::red.withAlpha (0.5f);
    const auto periodText = juce::Colours::blue;
    const auto periodBack = juce::Colours::yellow;
    // A date in the year 1000 recurs: the lookups in 1990 and 2031 both find it. The same holds
    // for the "Summer" period below.
    style.specialDates[noon (1000, 12, 24)] = {"Eve", {juce::Colours::green, special}};
    style.periods.push_back ({noon (2025, 12, 20), noon (2026, 1, 6), "Holidays", {periodText, periodBack}});
    style.periods.push_back (
        {noon (1000, 7, 1), noon (1000, 7, 3), "Summer", {juce::Colours::orange, periodBack}});

    for (int year : {1990, 2031})
    {
        const auto look = style.lookUp (noon (year, 12, 24));
        EXPECT_EQ (look.description, "Eve");
        EXPECT_EQ (look.colours.background, special);
        EXPECT_EQ (style.lookUp (noon (year, 7, 2)).colours.text, juce::Colours::orange);
    }

    const auto both = style.lookUp (noon (2025, 12, 24));
    EXPECT_EQ (both.description, "Eve");
    // Both entries match this day, and the special date lies on top. Its opaque green hides the
    // blue text of the period, its half-transparent red mixes with the yellow, and the description
    // is its own.
    EXPECT_EQ (both.colours.text, periodText.overlaidWith (juce::Colours::green));
    EXPECT_EQ (both.colours.background, periodBack.overlaidWith (special));
    // The last day of a period still belongs to it; one day later the lookup returns plain black
    // text.
    EXPECT_EQ (style.lookUp (noon (2026, 1, 6)).description, "Holidays");
    EXPECT_EQ (style.lookUp (noon (2026, 1, 7)).colours.text, juce::Colours::black);

    calendar->setDate (noon (2025, 12, 1), false);
    EXPECT_EQ (calendar->getDayCell (24).getDate(), noon (2025, 12, 24));
    EXPECT_EQ (calendar->getDayCell (24).getBackgroundColour(), periodBack.overlaidWith (special));
    EXPECT_EQ (calendar->getDayCell (24).getDescription(), "Eve");
}

TEST_F (CalendarComponentTest, HighlightFrameAndSpinnerDiscsAreDrawn)
{
    calendar->setDate (noon (2025, 5, 7), true);
    const auto image = snapshotOver (*calendar);
    const auto cell = calendar->getSelectedCell()->getBounds();
    // One pixel right of the corner, on the top edge of the frame. Black at 0.4 over white leaves
    // 255 * 0.6 = 153.
    const auto frame = image.getPixelAt (cell.getX() + 1, cell.getY());
    EXPECT_NEAR (frame.getRed(), 153, 3) << "black at alpha 0.4 over white";
    EXPECT_NEAR (image.getPixelAt (cell.getX(), cell.getY() + 3).getRed(), 153, 3);

    // A large spinner shows its shapes: the centre is cut out of both, the upper bar only out of "plus".
    auto& minus = calendar->getYearDownButton();
    auto& plus = calendar->getYearUpButton();
    juce::Component holder;
    for (auto* button : {&minus, &plus})
    {
        // Moving the buttons to a holder of their own frees them from the calendar's layout, which
        // would keep them at 16 by 16.
        holder.addAndMakeVisible (*button);
        button->setBounds (0, 0, 132, 132);
    }
    const auto minusImage = snapshotOver (minus);
    const auto plusImage = snapshotOver (plus);
    // Frame point (x, y) of the 120-pixel drawing lands at 3 + (x + 10) * 1.05 in the button.
    const auto at = [] (float frameCoordinate)
    { return juce::roundToInt (3.0f + (frameCoordinate + 10.0f) * 1.05f); };
    // at (50) is 66, the middle of the 132-pixel button; at (30) is 45, a point on the upper bar;
    // at (10) is 24, on the disc to the left of the shapes.
    EXPECT_GT (minusImage.getPixelAt (at (50), at (50)).getRed(), 245);
    EXPECT_GT (plusImage.getPixelAt (at (50), at (50)).getRed(), 245);
    EXPECT_NEAR (minusImage.getPixelAt (at (50), at (30)).getRed(), 166, 4) << "black at 0.35 over the halo";
    // The same point tells the two apart: white where "plus" has its upper bar cut out, grey where
    // the disc of "minus" goes on.
    EXPECT_GT (plusImage.getPixelAt (at (50), at (30)).getRed(), 245);
    EXPECT_NEAR (minusImage.getPixelAt (at (10), at (50)).getRed(), 166, 4);
}

TEST_F (CalendarComponentTest, PopUpClosesWithItsItemIdWhenADateIsPicked)
{
    style.specialDates[noon (2025, 5, 12)] = {"Market day", {juce::Colours::white, juce::Colours::darkred}};
    style.specialDates[noon (1000, 5, 1)] = {"Labour day", {juce::Colours::black, juce::Colours::orange}};
    style.periods.push_back (
        {noon (2025, 5, 19), noon (2025, 5, 23), "Trip", {juce::Colours::navy, juce::Colours::lightblue}});
    style.periods.push_back (
        {noon (2025, 5, 12), noon (2025, 5, 13), "Fair", {juce::Colours::black, juce::Colours::lightgreen}});
    calendar->setHeaderBand (true, juce::Colours::lightgrey);
    calendar->setBorder (true, juce::Colours::grey);
    calendar->setDate (noon (2025, 5, 7), true);

    // Reference counted, as the test and the menu entry both hold the item. It is given a calendar
    // that the fixture goes on owning.
    juce::ReferenceCountedObjectPtr<vice::PopupMenuCalendarComponent> item (
        new vice::PopupMenuCalendarComponent (*calendar));
    int idealWidth = 0, idealHeight = 0;
    item->getIdealSize (idealWidth, idealHeight);
    EXPECT_EQ (idealWidth, 200);
    EXPECT_EQ (idealHeight, 150);

    juce::PopupMenu menu;
    juce::PopupMenu::Item entry;
    entry.itemID = 17;
    entry.customComponent = item;
    menu.addItem (std::move (entry));

    // A menu dismissed without a choice reports 0, so -1 can only mean that the callback has not
    // run yet.
    int result = -1;
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({100, 100, 10, 10}),
                        [&result] (int chosen) { result = chosen; });
    ASSERT_TRUE (testing_support::waitUntil ([&] { return calendar->isShowing(); }));
    EXPECT_EQ (calendar->getBounds(), Rect (0, 0, 200, 150));

    component_test_support::keepSnapshot (snapshotOver (*calendar->getTopLevelComponent()), "calendar-popup");

    // Cell 16 is 13 May, counted from 27 April.
    auto& cell = calendar->getDayCell (16);
    cell.mouseDown (mouseEventOn (cell));
    ASSERT_TRUE (testing_support::waitUntil ([&] { return result != -1; }));
    // The menu reports just the id of its entry; which day was picked has to be read from the
    // calendar.
    EXPECT_EQ (result, 17);
    EXPECT_EQ (calendar->getSelectedDate(), noon (2025, 5, 13));
}
