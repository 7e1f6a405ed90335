/*
 * Checks the short date, full date and time texts of fixed local times while environment variables
 * switch the process's time zone. A scoped guard sets a variable, has the C library read the zone
 * again, and undoes both on leaving, so that one zone does not leak into the next pass.
 */
#include "foundation/vice/DateTexts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace
{
// Sets an environment variable for the test's duration and restores it afterwards.
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable (const char* variableName, const char* value) : name (variableName)
    {
        // The old text is copied because setenv may invalidate the pointer that getenv returned.
        if (const char* old = std::getenv (name))
            previous = old;

        ::setenv (name, value, 1);
        ::tzset();
    }

    ~ScopedEnvironmentVariable()
    {
        // A variable that was unset before is removed, as an empty value is not the same as none.
        if (previous)
            ::setenv (name, previous->c_str(), 1);
        else
            ::unsetenv (name);

        ::tzset();
    }

private:
    const char* name;
    std::optional<std::string> previous;
};
} // namespace

TEST (DateTexts, LocalMidnightGivesThatLocalDayInEveryZone)
{
    ScopedEnvironmentVariable cLocale ("LC_ALL", "C");

    for (const char* zone : {"UTC", "America/Los_Angeles", "Pacific/Kiritimati", "Asia/Kolkata"})
    {
        SCOPED_TRACE (zone);
        ScopedEnvironmentVariable timeZone ("TZ", zone);
        const juce::Time midnight (2026, 11, 18, 0, 0, 0, 0, true); // 18 December 2026, local
        EXPECT_EQ (vice::shortDateText (midnight), "12/18/26");
        EXPECT_EQ (vice::timeText (midnight, true), "00:00");
        EXPECT_EQ (vice::fullDateText (midnight), "Friday 18 December 2026");
    }
}

TEST (DateTexts, TimeTextsWithAndWithoutSeconds)
{
    ScopedEnvironmentVariable timeZone ("TZ", "UTC");
    // Month 0 is January. The 999 milliseconds must not round the seconds from 07 up to 08.
    const juce::Time time (2026, 0, 2, 9, 5, 7, 999, true);
    EXPECT_EQ (vice::timeText (time, true), "09:05");
    EXPECT_EQ (vice::timeText (time, false), "09:05:07");
}
