#pragma once

#include "foundation/vice/CalendarComponentListener.h"
#include "foundation/vice/CalendarStyle.h"
#include "foundation/vice/ColouredTextComponent.h"
#include "foundation/vice/StaticGradientComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <set>

namespace vice
{

/** A month calendar: year and month spinners, weekday names, six weeks of day cells coloured from a
    shared style, and a description line. It keeps one selected date (at noon, local time) and tells its
    listeners, in address order, of hovering, clicks, selection and month or year changes, which they
    may veto. Years run from 1600 to 3000 and wrap around. Message thread only. */
class CalendarComponent : public juce::Component,
                          public juce::Button::Listener,
                          public ColouredTextComponentListener,
                          public juce::TextEditor::Listener
{
public:
    /** Number of day cells: six weeks. */
    static constexpr int kNumDayCells = 42;

    /** Shows the current month with today selected, on the style (not owned, outlives the calendar).
        Message thread only. */
    CalendarComponent (const juce::String& name, CalendarStyle& style);

    ~CalendarComponent() override;

    /** Adds a listener (not owned); a null is ignored. Message thread only. */
    void addListener (CalendarComponentListener* listener);

    /** Removes a listener. Message thread only. */
    void removeListener (CalendarComponentListener* listener);

    /** Shows the month of the date (unless a listener vetoes it) and, when asked, selects the date.
        Message thread only. */
    void setDate (juce::Time date, bool select);

    /** Shows month m (0-11, wrapping) of the displayed year, unless a listener vetoes. Message thread. */
    void setMonth (int month);

    /** Shows the displayed month in year y (wrapping between 1600 and 3000), unless a listener vetoes.
        Message thread only. */
    void setYear (int year);

    /** Refills every label from the displayed month, the selected date and the style. Message thread. */
    void refresh();

    /** The first day of the displayed month, at noon. Message thread only. */
    juce::Time getDisplayedMonth() const noexcept { return displayedMonth; }

    /** The selected day, at noon. Message thread only. */
    juce::Time getSelectedDate() const noexcept { return selectedDate; }

    /** The day cell showing the selected date, or null. Message thread only. */
    ColouredTextComponent* getSelectedCell() const noexcept { return selectedCell; }

    /** The day cell at the index (0-41, row by row). Message thread only. */
    ColouredTextComponent& getDayCell (int index) { return *dayCells[static_cast<size_t> (index)]; }

    /** The weekday header label at the column. Message thread only. */
    ColouredTextComponent& getWeekdayLabel (int column)
    {
        return *weekdayLabels[static_cast<size_t> (column)];
    }

    /** The navigation row's labels, the description label and the year editor. Message thread only. */
    ColouredTextComponent& getYearLabel() noexcept { return yearLabel; }
    ColouredTextComponent& getMonthLabel() noexcept { return monthLabel; }
    ColouredTextComponent& getDescriptionLabel() noexcept { return descriptionLabel; }
    juce::TextEditor& getYearEditor() noexcept { return yearEditor; }

    /** The spinner buttons. Message thread only. */
    juce::Button& getYearDownButton() noexcept { return *yearDown; }
    juce::Button& getYearUpButton() noexcept { return *yearUp; }
    juce::Button& getMonthDownButton() noexcept { return *monthDown; }
    juce::Button& getMonthUpButton() noexcept { return *monthUp; }

    /** The separator lines, top to bottom. Message thread only. */
    StaticGradientComponent& getSeparator (int index) { return separators[static_cast<size_t> (index)]; }

    /** The colour the calendar is filled with (white at first). Message thread only. */
    void setBackgroundColour (juce::Colour colour);

    /** Shows a band behind the navigation row in the colour (light grey at first). Message thread only. */
    void setHeaderBand (bool shown, juce::Colour colour);

    /** Shows a one-pixel border around the calendar in the colour. Message thread only. */
    void setBorder (bool shown, juce::Colour colour);

    /** Background, header band and border. Message thread only. */
    void paint (juce::Graphics& g) override;

    /** Places the rows and cells for the new size. Message thread only. */
    void resized() override;

    /** The spinners step the month or the year. Message thread only. */
    void buttonClicked (juce::Button* button) override;

    /** Day cells highlight and describe themselves, and select; the labels spin on the wheel; the year
        label opens the year editor. Message thread only. */
    void textMouseEnter (ColouredTextComponent& label, const juce::MouseEvent& e) override;
    void textMouseExit (ColouredTextComponent& label, const juce::MouseEvent& e) override;
    void textMouseDown (ColouredTextComponent& label, const juce::MouseEvent& e) override;
    void textMouseWheelMove (ColouredTextComponent& label, const juce::MouseEvent& e,
                             const juce::MouseWheelDetails& wheel) override;
    void textMouseDoubleClick (ColouredTextComponent& label, const juce::MouseEvent& e) override;

    /** Return takes the typed year; Escape and focus loss only hide the editor. Message thread only. */
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;

    /** The year a typed text stands for: its digits read as a number that saturates instead of
        overflowing (an empty text gives 0). Any thread. */
    static int parseYear (const juce::String& text) noexcept;

private:
    void callListeners (const std::function<void (CalendarComponentListener&)>& call);
    bool allListenersAgree (const std::function<bool (CalendarComponentListener&)>& ask);
    bool isDayCell (const ColouredTextComponent& label) const noexcept;

    CalendarStyle* style;
    std::set<CalendarComponentListener*> listeners;
    ColouredTextComponent yearLabel{"Year"};
    ColouredTextComponent monthLabel{"Month"};
    std::array<std::unique_ptr<ColouredTextComponent>, 7> weekdayLabels;
    std::array<std::unique_ptr<ColouredTextComponent>, kNumDayCells> dayCells;
    ColouredTextComponent descriptionLabel{"Description"};
    juce::TextEditor yearEditor;
    std::array<StaticGradientComponent, 3> separators;
    std::unique_ptr<juce::DrawableButton> monthDown, monthUp, yearDown, yearUp;
    juce::Colour backgroundColour{juce::Colours::white};
    int verticalMargin = 5;
    int horizontalMargin = 15;
    juce::Time displayedMonth;
    juce::Time selectedDate;
    ColouredTextComponent* selectedCell = nullptr;
    bool headerBandShown = false;
    bool borderShown = false;
    juce::Colour headerBandColour{juce::Colours::lightgrey};
    juce::Colour borderColour{juce::Colours::lightgrey};
};

} // namespace vice
