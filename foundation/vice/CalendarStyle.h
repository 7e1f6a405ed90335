#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <map>
#include <vector>

namespace vice
{

/** How calendars colour and name their days: first weekday, weekday colours, special dates and periods
    (those in the year 1000 recur every year), day and month names. One process-wide default is shared
    by every calendar, so a change made for one shows in all. Message thread only. */
struct CalendarStyle
{
    /** A text colour over a background colour. */
    struct ColourPair
    {
        juce::Colour text;
        juce::Colour background;
    };

    /** One marked day. */
    struct SpecialDate
    {
        juce::String label;
        ColourPair colours;
    };

    /** A run of days from first to last, both included. */
    struct Period
    {
        juce::Time first;
        juce::Time last;
        juce::String label;
        ColourPair colours;
    };

    /** How one day looks. */
    struct DayLook
    {
        ColourPair colours;
        juce::String description;
    };

    /** Sunday first, black on transparent white every day, no marked days. Message thread only. */
    CalendarStyle();

    /** The process-wide style, built on first use and destroyed at exit. Message thread only. */
    static CalendarStyle& getDefault();

    /** Noon (local time) of the date's day. Any thread. */
    static juce::Time noonOf (juce::Time date);

    /** Noon of the given day (month 0-11); a day past the month's end runs into the next. Any thread. */
    static juce::Time noonOf (int year, int month, int day);

    /** The colours and description of the day: a special date's colours, a period's (the last matching),
        or the special date's drawn over the period's when both match; the weekday's otherwise. The
        description is the special date's, else the first matching period's. Message thread only. */
    DayLook lookUp (juce::Time date) const;

    int firstWeekday = 0;
    std::array<ColourPair, 7> weekdayColours;
    std::map<juce::Time, SpecialDate> specialDates;
    std::vector<Period> periods;
    std::array<juce::String, 7> dayNames;
    std::array<juce::String, 12> monthNames;
};

} // namespace vice
