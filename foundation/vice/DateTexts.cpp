/*
 * Formats times as local date and time texts through one shared helper, which takes a wide
 * strftime pattern. Each call creates and frees its own locale object, leaving the process-wide
 * locale untouched.
 */
#include "foundation/vice/DateTexts.h"

#include <clocale>
#include <ctime>
#include <cwchar>
#include <locale.h>

namespace vice
{

namespace date_texts_detail
{
    juce::String formatLocalTime (juce::Time time, const wchar_t* format)
    {
        const auto seconds = static_cast<std::time_t> (time.toMilliseconds() / 1000);
        std::tm local{};

        // A time that cannot be converted to local fields yields an empty text.
        if (localtime_r (&seconds, &local) == nullptr)
            return {};

        locale_t locale = newlocale (LC_TIME_MASK, "", static_cast<locale_t> (nullptr));

        if (locale == static_cast<locale_t> (nullptr))
            locale = newlocale (LC_TIME_MASK, "C", static_cast<locale_t> (nullptr));

        wchar_t buffer[256]{};
        // Without a locale object, the process's current locale is used. A result that does not
        // fit the buffer gives length 0, hence an empty text.
        const size_t length = locale != static_cast<locale_t> (nullptr)
                                  ? wcsftime_l (buffer, std::size (buffer), format, &local, locale)
                                  : std::wcsftime (buffer, std::size (buffer), format, &local);

        if (locale != static_cast<locale_t> (nullptr))
            freelocale (locale);

        // The cast relies on wchar_t being 32 bits wide, as on Linux.
        return juce::String (juce::CharPointer_UTF32 (reinterpret_cast<const juce::juce_wchar*> (buffer)),
                             length);
    }
} // namespace date_texts_detail

juce::String shortDateText (juce::Time time)
{
    return date_texts_detail::formatLocalTime (time, L"%x");
}

juce::String fullDateText (juce::Time time)
{
    return date_texts_detail::formatLocalTime (time, L"%A %d %B %Y");
}

juce::String timeText (juce::Time time, bool withoutSeconds)
{
    return date_texts_detail::formatLocalTime (time, withoutSeconds ? L"%H:%M" : L"%H:%M:%S");
}

} // namespace vice
