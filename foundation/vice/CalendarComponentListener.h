#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

class CalendarComponent;
class ColouredTextComponent;

/** Hears a calendar's hovering, clicks, selection and month or year changes, and may veto a change of
    month or year. Every operation does nothing (or allows) by default. Message thread only. */
class CalendarComponentListener
{
public:
    /** The pointer entered a day cell. Message thread only. */
    virtual void dayMouseEntered (CalendarComponent&, ColouredTextComponent&, const juce::MouseEvent&) {}

    /** The pointer left a day cell. Message thread only. */
    virtual void dayMouseExited (CalendarComponent&, ColouredTextComponent&, const juce::MouseEvent&) {}

    /** A day cell was pressed, after any change of month or selection it caused. Message thread only. */
    virtual void dayClicked (CalendarComponent&, ColouredTextComponent&, const juce::MouseEvent&) {}

    /** Another date is selected. Message thread only. */
    virtual void selectedDateChanged (CalendarComponent&) {}

    /** Whether the calendar may show the month starting on the given day; false stops the change.
        Message thread only. */
    virtual bool canChangeMonth (CalendarComponent&, juce::Time /*firstOfProposedMonth*/) { return true; }

    /** The calendar shows another month. Message thread only. */
    virtual void monthChanged (CalendarComponent&) {}

    /** Whether the calendar may show the given month of another year; false stops the change.
        Message thread only. */
    virtual bool canChangeYear (CalendarComponent&, juce::Time /*firstOfProposedMonth*/) { return true; }

    /** The calendar shows a month of another year. Message thread only. */
    virtual void yearChanged (CalendarComponent&) {}

protected:
    ~CalendarComponentListener() = default;
};

} // namespace vice
