#pragma once

#include <juce_core/juce_core.h>

namespace google_analytics
{

/** The user's language from the locale name in LC_ALL, LC_MESSAGES or LANG ("de_AT.UTF-8" gives
    "de-at"); empty for none, "C" or "POSIX". Any thread. */
juce::String userLanguageFromEnvironment();

/** The same from the three texts, the first non-empty one deciding. Any thread. */
juce::String userLanguageFromLocale (const char* lcAll, const char* lcMessages, const char* lang);

/** The primary display's total area as "1440x900"; empty without a display. Message thread. */
juce::String primaryScreenResolution();

/** "Mozilla/5.0 (X11; " + prefix (a space added when missing) + "Linux " + the machine name + "; " +
    language + ") GAnalytics/1.0". Any thread. */
juce::String userAgentFor (const juce::String& platformPrefix, const juce::String& userLanguage);

} // namespace google_analytics
