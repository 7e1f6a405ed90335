#pragma once

#include <juce_core/juce_core.h>

namespace vice
{

// Date and time texts in the user's locale (the C library's locale support, from the environment's
// LC_ALL, LC_TIME and LANG; the "C" locale when none is usable). The time is taken in local time after
// truncating its milliseconds toward zero to whole seconds, so a local midnight gives that local day in
// every time zone.

/** The local date in the locale's short date form, without a time. Any thread. */
juce::String shortDateText (juce::Time time);

/** The local date in a long form with the locale's weekday and month names, without a time. Any thread. */
juce::String fullDateText (juce::Time time);

/** The local time as "%H:%M" (withoutSeconds) or "%H:%M:%S". Any thread. */
juce::String timeText (juce::Time time, bool withoutSeconds);

} // namespace vice
