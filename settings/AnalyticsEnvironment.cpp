/*
 * Collects the language, screen size and user-agent text that describe the user's machine, from
 * the locale variables, JUCE and uname. What can't be determined becomes an empty string, not an
 * error.
 */
#include "settings/AnalyticsEnvironment.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <sys/utsname.h>

namespace google_analytics
{

juce::String userLanguageFromLocale (const char* lcAll, const char* lcMessages, const char* lang)
{
    juce::String locale;

    // The first variable that is set and not empty wins, so an empty LC_ALL falls through to
    // LC_MESSAGES.
    for (const auto* candidate : {lcAll, lcMessages, lang})
    {
        if (candidate != nullptr && *candidate != 0)
        {
            locale = juce::String::fromUTF8 (candidate);
            break;
        }
    }

    // "language_REGION.codeset@modifier": the codeset and the modifier say nothing about the language.
    locale = locale.upToFirstOccurrenceOf (".", false, false).upToFirstOccurrenceOf ("@", false, false);

    // Compared after the cut, so \"C.UTF-8\" counts as \"C\" and gives no language.
    if (locale.isEmpty() || locale == "C" || locale == "POSIX")
        return {};

    // \"de_DE.UTF-8@euro\" has become \"de_DE\" by now and is returned as \"de-de\".
    return locale.replaceCharacter ('_', '-').toLowerCase();
}

juce::String userLanguageFromEnvironment()
{
    return userLanguageFromLocale (std::getenv ("LC_ALL"), std::getenv ("LC_MESSAGES"), std::getenv ("LANG"));
}

juce::String primaryScreenResolution()
{
    // Without a message manager the desktop is not touched at all.
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return {};

    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return juce::String (display->totalArea.getWidth()) + "x" +
               juce::String (display->totalArea.getHeight());

    return {};
}

juce::String userAgentFor (const juce::String& platformPrefix, const juce::String& userLanguage)
{
    auto prefix = platformPrefix;

    // Adds the separating space only where it is missing, so an empty prefix leaves no double
    // space before \"Linux\".
    if (prefix.isNotEmpty() && !prefix.endsWithChar (' '))
        prefix << " ";

    struct utsname names
    {
    };
    const juce::String machine = ::uname (&names) == 0 ? juce::String (names.machine) : juce::String();
    return "Mozilla/5.0 (X11; " + prefix + "Linux " + machine + "; " + userLanguage + ") GAnalytics/1.0";
}

} // namespace google_analytics
