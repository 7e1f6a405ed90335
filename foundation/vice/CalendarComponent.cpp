/*
 * Builds, lays out and drives the month calendar. Spinners, wheel, typed years, clicks and setDate
 * lead to a change of displayedMonth or selectedDate; month and year changes are first put to the
 * listeners, who can refuse them. The new value is stored before listeners are told, and refresh
 * then refills the labels and the 42 cells from those two dates and the style. Dates are held at
 * noon, so that two values for the same day compare equal.
 */
#include "foundation/vice/CalendarComponent.h"

#include <limits>

namespace vice
{

namespace
{
    constexpr int kFirstYear = 1600;
    // Both ends are valid years; setYear jumps from one end to the other only when it is passed a
    // year beyond them.
    constexpr int kLastYear = 3000;

    /** A disc of 100 by 100 with a minus (or a plus) cut out, over a paler halo. */
    std::unique_ptr<juce::Drawable> makeSpinnerImage (bool plus, float discAlpha)
    {
        auto image = std::make_unique<juce::DrawableComposite>();

        juce::Path halo;
        halo.addEllipse (-10.0f, -10.0f, 120.0f, 120.0f);
        auto haloPath = std::make_unique<juce::DrawablePath>();
        haloPath->setPath (halo);
        haloPath->setFill (juce::Colours::white.withAlpha (0.6f));
        // The composite deletes its children when it is destroyed, so release hands the path over
        // to it.
        image->addAndMakeVisible (haloPath.release());

        juce::Path disc;
        disc.addEllipse (0.0f, 0.0f, 100.0f, 100.0f);
        disc.addRectangle (22.0f, 43.0f, 56.0f, 14.0f);
        if (plus)
        {
            // The upright is two pieces, y 22 to 43 and 57 to 78, that touch the horizontal bar
            // without overlapping it. Under the even-odd rule below, an overlap inside the disc
            // would be filled again.
            disc.addRectangle (43.0f, 22.0f, 14.0f, 21.0f);
            disc.addRectangle (43.0f, 57.0f, 14.0f, 21.0f);
        }
        // Even-odd filling turns the bars into holes: a point in a bar lies inside two shapes,
        // disc and rectangle, and stays empty.
        disc.setUsingNonZeroWinding (false);
        auto discPath = std::make_unique<juce::DrawablePath>();
        discPath->setPath (disc);
        discPath->setFill (juce::Colours::black.withAlpha (discAlpha));
        image->addAndMakeVisible (discPath.release());

        // Runs after both paths are added, so that the content area includes the halo, which
        // reaches 10 units beyond the disc on each side.
        image->resetContentAreaAndBoundingBoxToFitChildren();
        return image;
    }

    std::unique_ptr<juce::DrawableButton> makeSpinner (bool plus)
    {
        auto button = std::make_unique<juce::DrawableButton> ("tabs", juce::DrawableButton::ImageFitted);
        auto normal = makeSpinnerImage (plus, 0.35f);
        auto over = makeSpinnerImage (plus, 0.8f);
        // The button keeps its own copies of the drawables, so these two may go at the end of the
        // function.
        button->setImages (normal.get(), over.get());
        return button;
    }

    juce::Time firstOfMonth (int year, int month)
    {
        return CalendarStyle::noonOf (year, month, 1);
    }
} // namespace

CalendarComponent::CalendarComponent (const juce::String& name, CalendarStyle& styleToUse)
    : juce::Component (name), style (&styleToUse)
{
    // Read once, so that the displayed month and the selected day cannot fall on different sides
    // of midnight.
    const auto now = juce::Time::getCurrentTime();
    displayedMonth = firstOfMonth (now.getYear(), now.getMonth());
    selectedDate = CalendarStyle::noonOf (now);

    monthDown = makeSpinner (false);
    monthUp = makeSpinner (true);
    yearDown = makeSpinner (false);
    yearUp = makeSpinner (true);

    for (auto& label : weekdayLabels)
        label = std::make_unique<ColouredTextComponent> ("DayOfWeek");
    for (auto& cell : dayCells)
        cell = std::make_unique<ColouredTextComponent> ("DayOfMonth");

    descriptionLabel.setTextColour (juce::Colour (0xff808080));
    // 0 means no length limit, so the text may hold more digits than an int can; parseYear copes
    // with that.
    yearEditor.setInputRestrictions (0, "0123456789");
    yearEditor.setSelectAllWhenFocused (true);

    addAndMakeVisible (*yearDown);
    addAndMakeVisible (yearLabel);
    addAndMakeVisible (*yearUp);
    // Starts hidden, and is added after the year spinners and label because it covers them when
    // shown.
    addChildComponent (yearEditor);
    addAndMakeVisible (*monthDown);
    addAndMakeVisible (monthLabel);
    addAndMakeVisible (*monthUp);
    addAndMakeVisible (descriptionLabel);
    for (auto& label : weekdayLabels)
        addAndMakeVisible (*label);
    for (auto& cell : dayCells)
        addAndMakeVisible (*cell);
    for (auto& separator : separators)
        addAndMakeVisible (separator);

    for (auto* button : {yearDown.get(), yearUp.get(), monthDown.get(), monthUp.get()})
        button->addListener (this);
    yearEditor.addListener (this);
    yearLabel.addListener (this);
    monthLabel.addListener (this);
    for (auto& cell : dayCells)
        cell->addListener (this);

    // Needs the cells and labels created above; it also sets selectedCell for today.
    refresh();
}

CalendarComponent::~CalendarComponent()
{
    // The editor may still hold the focus; it must not report its loss to a calendar being destroyed.
    yearEditor.removeListener (this);
}

void CalendarComponent::addListener (CalendarComponentListener* listener)
{
    if (listener != nullptr)
        listeners.insert (listener);
}

void CalendarComponent::removeListener (CalendarComponentListener* listener)
{
    listeners.erase (listener);
}

// Iterates over a copy, so a listener may add or remove listeners during its call. One removed
// meanwhile is skipped, and one added meanwhile waits for the next round.
void CalendarComponent::callListeners (const std::function<void (CalendarComponentListener&)>& call)
{
    const auto snapshot = listeners;
    for (auto* listener : snapshot)
        if (listeners.count (listener) != 0)
            call (*listener);
}

// Stops at the first refusal, so later listeners may not be asked. With no listeners the answer is
// yes.
bool CalendarComponent::allListenersAgree (const std::function<bool (CalendarComponentListener&)>& ask)
{
    const auto snapshot = listeners;
    for (auto* listener : snapshot)
        if (listeners.count (listener) != 0 && !ask (*listener))
            return false;

    return true;
}

bool CalendarComponent::isDayCell (const ColouredTextComponent& label) const noexcept
{
    for (auto& cell : dayCells)
        if (cell.get() == &label)
            return true;

    return false;
}

void CalendarComponent::setDate (juce::Time date, bool select)
{
    const auto first = firstOfMonth (date.getYear(), date.getMonth());
    const auto yearChanges = date.getYear() != displayedMonth.getYear();
    const auto monthChanges = date.getMonth() != displayedMonth.getMonth();
    auto monthShown = false;

    if (first != displayedMonth)
    {
        if (yearChanges)
        {
            // Each question changes one field of the month still shown. Going from March 2024 to
            // May 2025 asks about March 2025 here and May 2024 below. Either refusal returns
            // before anything is stored, so the selection stays as well.
            const auto proposed = firstOfMonth (date.getYear(), displayedMonth.getMonth());
            if (!allListenersAgree ([&] (CalendarComponentListener& l)
                                    { return l.canChangeYear (*this, proposed); }))
                return;
        }

        if (monthChanges)
        {
            const auto proposed = firstOfMonth (displayedMonth.getYear(), date.getMonth());
            if (!allListenersAgree ([&] (CalendarComponentListener& l)
                                    { return l.canChangeMonth (*this, proposed); }))
                return;
        }

        // Stored before the callbacks, so listeners that ask for the displayed month get the new
        // one; the cells are refilled only later.
        displayedMonth = first;
        monthShown = true;
        if (yearChanges)
            callListeners ([this] (CalendarComponentListener& l) { l.yearChanged (*this); });
        if (monthChanges)
            callListeners ([this] (CalendarComponentListener& l) { l.monthChanged (*this); });
    }

    // Brought to noon, since the comparison with selectedDate and with the cells' dates is exact.
    const auto day = CalendarStyle::noonOf (date);
    if (select && day != selectedDate)
    {
        selectedDate = day;
        callListeners ([this] (CalendarComponentListener& l) { l.selectedDateChanged (*this); });
        refresh();
    }
    else if (monthShown)
    {
        refresh();
    }
}

// Wraps to the other end without touching the year: 12 from December gives January of the same
// year. Any larger number also gives 0, as this is no modulo.
void CalendarComponent::setMonth (int month)
{
    if (month > 11)
        month = 0;
    else if (month < 0)
        month = 11;

    const auto proposed = firstOfMonth (displayedMonth.getYear(), month);
    if (!allListenersAgree ([&] (CalendarComponentListener& l)
                            { return l.canChangeMonth (*this, proposed); }))
        return;
    // Tested after the question, so listeners are asked even about the month already shown; only
    // the notification and the refill are skipped.
    if (month == displayedMonth.getMonth())
        return;

    displayedMonth = proposed;
    callListeners ([this] (CalendarComponentListener& l) { l.monthChanged (*this); });
    refresh();
}

// 3001 becomes 1600 and 1599 becomes 3000. Typed years come through here too, so an empty text,
// read as 0, also leads to 3000.
void CalendarComponent::setYear (int year)
{
    if (year > kLastYear)
        year = kFirstYear;
    if (year < kFirstYear)
        year = kLastYear;

    const auto proposed = firstOfMonth (year, displayedMonth.getMonth());
    if (!allListenersAgree ([&] (CalendarComponentListener& l) { return l.canChangeYear (*this, proposed); }))
        return;
    if (year == displayedMonth.getYear())
        return;

    displayedMonth = proposed;
    callListeners ([this] (CalendarComponentListener& l) { l.yearChanged (*this); });
    refresh();
}

void CalendarComponent::refresh()
{
    yearLabel.setText (juce::String (displayedMonth.getYear()));
    monthLabel.setText (style->monthNames[static_cast<size_t> (displayedMonth.getMonth())]);

    for (int i = 0; i < 7; ++i)
    {
        // With firstWeekday 1, column 0 takes entry 1 of the style and column 6 takes entry 0.
        const auto d = static_cast<size_t> ((style->firstWeekday + i) % 7);
        auto& label = *weekdayLabels[static_cast<size_t> (i)];
        label.setText (style->dayNames[d]);
        label.setTextColour (style->weekdayColours[d].text);
        label.setBackgroundColour (style->weekdayColours[d].background);
    }

    // Number of cells before the first of the month. A month starting on weekday 3 with
    // firstWeekday 1 gives (3 - 1 + 7) % 7 = 2, so cell 2 shows day 1. Adding 7 keeps the sum from
    // going negative. At most 6 cells precede the month, and 6 + 31 = 37 fits in 42.
    const auto back = (displayedMonth.getDayOfWeek() - style->firstWeekday + 7) % 7;
    const auto year = displayedMonth.getYear();
    const auto month = displayedMonth.getMonth();

    // Stays null when the selected date is not among the 42 days shown.
    selectedCell = nullptr;
    for (int i = 0; i < kNumDayCells; ++i)
    {
        // Each cell is built from its calendar fields: stepping by 24 hours would leave noon at a clock
        // change.
        const auto day = CalendarStyle::noonOf (year, month, 1 - back + i);
        const auto look = style->lookUp (day);
        const auto inMonth = day.getMonth() == month && day.getYear() == year;
        auto& cell = *dayCells[static_cast<size_t> (i)];

        cell.setText (juce::String (day.getDayOfMonth()));
        // Days of the neighbouring months keep their style colours at a fifth of the opacity.
        cell.setTextColour (inMonth ? look.colours.text : look.colours.text.withMultipliedAlpha (0.2f));
        cell.setBackgroundColour (inMonth ? look.colours.background
                                          : look.colours.background.withMultipliedAlpha (0.2f));
        cell.setHighlighted (day == selectedDate);
        cell.setDate (day);
        cell.setDescription (look.description);
        cell.repaint();

        if (selectedCell == nullptr && day == selectedDate)
            selectedCell = &cell;
    }
}

void CalendarComponent::setBackgroundColour (juce::Colour colour)
{
    backgroundColour = colour;
    repaint();
}

void CalendarComponent::setHeaderBand (bool shown, juce::Colour colour)
{
    headerBandShown = shown;
    headerBandColour = colour;
    repaint();
}

void CalendarComponent::setBorder (bool shown, juce::Colour colour)
{
    borderShown = shown;
    borderColour = colour;
    repaint();
}

void CalendarComponent::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    // The band's height repeats the row height of resized, top margin plus one ninth of the rest,
    // so it ends where the navigation row ends. Change both together.
    if (headerBandShown)
        juce::LookAndFeel_V2::drawGlassLozenge (
            g, 0.0f, 0.0f, static_cast<float> (getWidth()),
            static_cast<float> (verticalMargin + (getHeight() - 2 * verticalMargin) / 9), headerBandColour,
            0.0f, 0.0f, true, true, true, true);

    if (borderShown)
    {
        g.setColour (borderColour);
        g.drawRect (getLocalBounds(), 1);
    }
}

void CalendarComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto mx = static_cast<int> (w * 0.067);
    const auto my = static_cast<int> (h * 0.022);
    // Nine rows: navigation, weekday names, six weeks, description. At 600 by 400, mx is 40, my is
    // 8, r is 384 / 9 = 42 and c is 520 / 7 = 74; the pixels lost in rounding stay free at the
    // right and bottom.
    const auto r = (h - 2 * my) / 9;
    const auto c = (w - 2 * mx) / 7;
    horizontalMargin = mx;
    verticalMargin = my;

    yearDown->setBounds (mx, my, r, r);
    yearLabel.setBounds (mx + r, my, 2 * r, r);
    yearUp->setBounds (mx + 3 * r, my, r, r);
    monthDown->setBounds (mx + 5 * r, my, r, r);
    monthLabel.setBounds (mx + 6 * r, my, w - 2 * mx - 7 * r, r);
    monthUp->setBounds (w - r - mx, my, r, r);
    // Four squares wide, exactly over the down button, the double-width label and the up button.
    yearEditor.setBounds (mx, my, 4 * r, r);
    yearEditor.applyFontToAllText (yearLabel.getFont());

    for (int i = 0; i < 7; ++i)
        weekdayLabels[static_cast<size_t> (i)]->setBounds (mx + i * c, my + r, c, r);

    // Row-by-row order must match refresh, where index i is i days after the first cell. Weeks
    // start at row 2, below navigation and weekday names.
    for (int k = 0; k < 6; ++k)
        for (int i = 0; i < 7; ++i)
            dayCells[static_cast<size_t> (k * 7 + i)]->setBounds (mx + i * c, my + (2 + k) * r, c, r);

    descriptionLabel.setBounds (mx + r, my + 8 * r, w - r - 2 * mx, r);

    separators[0].setBounds (mx / 2, my + r, w - mx, 1);
    separators[1].setBounds (mx / 2, my + 2 * r - 2, w - mx, 1);
    separators[2].setBounds (mx / 2, my + 8 * r + 1, w - mx, 1);
}

void CalendarComponent::buttonClicked (juce::Button* button)
{
    // May pass -1 or 12, which setMonth wraps.
    if (button == monthDown.get())
        setMonth (displayedMonth.getMonth() - 1);
    else if (button == monthUp.get())
        setMonth (displayedMonth.getMonth() + 1);
    else if (button == yearDown.get())
        setYear (displayedMonth.getYear() - 1);
    else if (button == yearUp.get())
        setYear (displayedMonth.getYear() + 1);
}

void CalendarComponent::textMouseEnter (ColouredTextComponent& label, const juce::MouseEvent& e)
{
    if (!isDayCell (label))
        return;

    label.setHighlighted (true);
    descriptionLabel.setText (label.getDescription());
    callListeners ([&] (CalendarComponentListener& l) { l.dayMouseEntered (*this, label, e); });
}

void CalendarComponent::textMouseExit (ColouredTextComponent& label, const juce::MouseEvent& e)
{
    if (!isDayCell (label))
        return;

    // The selected day keeps its highlight when the mouse leaves.
    if (label.getDate() != selectedDate)
        label.setHighlighted (false);
    descriptionLabel.setText ({});
    callListeners ([&] (CalendarComponentListener& l) { l.dayMouseExited (*this, label, e); });
}

void CalendarComponent::textMouseDown (ColouredTextComponent& label, const juce::MouseEvent& e)
{
    if (!isDayCell (label))
        return;

    const auto date = label.getDate();
    // For a day of the displayed month only two cells change, so their highlights are switched
    // directly, without a refresh.
    if (date.getMonth() == displayedMonth.getMonth() && date.getYear() == displayedMonth.getYear())
    {
        if (date != selectedDate)
        {
            selectedDate = date;
            // Null when the old selection lies outside the days shown.
            if (selectedCell != nullptr)
                selectedCell->setHighlighted (false);
            label.setHighlighted (true);
            selectedCell = &label;
            callListeners ([this] (CalendarComponentListener& l) { l.selectedDateChanged (*this); });
        }
    }
    else
    {
        // A day of a neighbouring month also turns the page, so listeners can refuse it, and then
        // month and selection both stay.
        setDate (date, true);
    }

    // Sent for every press on a day cell, even if the day was already selected or the change was
    // refused.
    callListeners ([&] (CalendarComponentListener& l) { l.dayClicked (*this, label, e); });
}

void CalendarComponent::textMouseWheelMove (ColouredTextComponent& label, const juce::MouseEvent&,
                                            const juce::MouseWheelDetails& wheel)
{
    // Only the direction counts: one wheel event is one step, however large its delta.
    const auto step = (wheel.deltaX > 0.0f || wheel.deltaY > 0.0f) ? 1 : -1;
    if (&label == &monthLabel)
        setMonth (displayedMonth.getMonth() + step);
    else if (&label == &yearLabel)
        setYear (displayedMonth.getYear() + step);
}

void CalendarComponent::textMouseDoubleClick (ColouredTextComponent& label, const juce::MouseEvent&)
{
    if (&label != &yearLabel)
        return;

    yearEditor.setText (juce::String (displayedMonth.getYear()), false);
    yearEditor.setVisible (true);
    // Comes after setVisible, as a hidden component cannot take the focus. Gaining it selects the
    // whole year, so typing replaces it.
    yearEditor.grabKeyboardFocus();
}

void CalendarComponent::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // Hiding the focused editor can trigger textEditorFocusLost, which merely hides it again; the
    // text remains readable for the next line.
    editor.setVisible (false);
    setYear (parseYear (editor.getText()));
}

void CalendarComponent::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    editor.setVisible (false);
}

void CalendarComponent::textEditorFocusLost (juce::TextEditor& editor)
{
    editor.setVisible (false);
}

int CalendarComponent::parseYear (const juce::String& text) noexcept
{
    constexpr auto largest = std::numeric_limits<int>::max();
    int value = 0;
    for (auto ch : text)
    {
        // Reading ends at the first other character: "12a4" gives 12.
        if (!juce::CharacterFunctions::isDigit (ch))
            break;

        const auto digit = static_cast<int> (ch - '0');
        // Tests before multiplying, so the int never overflows. With 214748364 read so far, a 7
        // still gives 2147483647, while an 8 saturates; further digits then keep the largest
        // value.
        value = value > (largest - digit) / 10 ? largest : value * 10 + digit;
    }
    return value;
}

} // namespace vice
