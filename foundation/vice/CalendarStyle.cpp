/*
 * Works out how a calendar day looks by combining marked dates, periods and weekday colours.
 * lookUp normalises the given time to noon, finds a special date by that exact time, then tests
 * the periods by integer day keys. It tries the day both in its own year and moved to the
 * recurring year. Calendars share the instance from getDefault, which has no lock.
 */
#include "foundation/vice/CalendarStyle.h"

#include <optional>

namespace vice
{

namespace
{
    constexpr int kRecurringYear = 1000;

    // A day as one ordered number: comparing these is comparing the days' noons, without building a time
    // (which asks the time-zone rules again on every call).
    int dayKey (int year, int month, int day) noexcept
    {
        // Months run 0 to 11 and days stay below 32, so keys keep calendar order: 31 January 1000
        // gives 384031 and 1 February gives 384033. Keys are for comparing, as their differences
        // are not day counts.
        return (year * 12 + month) * 32 + day;
    }

    int dayKey (juce::Time t)
    {
        return dayKey (t.getYear(), t.getMonth(), t.getDayOfMonth());
    }
} // namespace

CalendarStyle::CalendarStyle()
    : dayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
      monthNames{"January", "February", "March",     "April",   "May",      "June",
                 "July",    "August",   "September", "October", "November", "December"}
{
    weekdayColours.fill ({juce::Colours::black, juce::Colours::transparentWhite});
}

CalendarStyle& CalendarStyle::getDefault()
{
    static CalendarStyle style;
    return style;
}

juce::Time CalendarStyle::noonOf (juce::Time date)
{
    return noonOf (date.getYear(), date.getMonth(), date.getDayOfMonth());
}

juce::Time CalendarStyle::noonOf (int year, int month, int day)
{
    // Built from the calendar fields, so that days before and after a clock change are both at noon.
    return juce::Time (year, month, day, 12, 0, 0, 0, true);
}

CalendarStyle::DayLook CalendarStyle::lookUp (juce::Time date) const
{
    const auto day = noonOf (date);
    const auto month = day.getMonth();
    const auto dayOfMonth = day.getDayOfMonth();
    const auto recurring = noonOf (kRecurringYear, month, dayOfMonth);
    const auto key = dayKey (day.getYear(), month, dayOfMonth);
    const auto recurringKey = dayKey (kRecurringYear, month, dayOfMonth);

    DayLook look;
    std::optional<ColourPair> special, period;

    // The map is matched on the exact time, so an entry is found only if its key is noon of its
    // day. An entry for the actual year hides a recurring one.
    auto found = specialDates.find (day);
    if (found == specialDates.end())
        found = specialDates.find (recurring);
    if (found != specialDates.end())
    {
        look.description = found->second.label;
        special = found->second.colours;
    }

    for (auto& p : periods)
    {
        const auto first = dayKey (p.first);
        const auto last = dayKey (p.last);
        const auto inside = [&] (int k) { return first <= k && k <= last; };
        // A period from 24 to 26 December 1000 matches 25 December 2024 through recurringKey,
        // though key itself lies far outside it.
        if (!inside (key) && !inside (recurringKey))
            continue;

        period = p.colours;
        if (look.description.isEmpty())
            look.description = p.label;
    }

    // An opaque special colour hides the period's, while a translucent one lets it show through.
    if (special && period)
        look.colours = {period->text.overlaidWith (special->text),
                        period->background.overlaidWith (special->background)};
    else if (special)
        look.colours = *special;
    else if (period)
        look.colours = *period;
    else
        look.colours = weekdayColours[static_cast<size_t> (day.getDayOfWeek())];

    return look;
}

} // namespace vice
