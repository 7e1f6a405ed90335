#pragma once

#include <juce_core/juce_core.h>

namespace remote_media
{

/** The desktop entry that has the desktop start the program for addresses of its URL scheme, so that the
    services' redirect page can hand an authorisation code back: a hidden application entry of MIME type
    "x-scheme-handler/<scheme>" in the user's applications folder ($XDG_DATA_HOME/applications, else
    ~/.local/share/applications). Any thread. */
class SchemeHandlerEntry
{
public:
    /** The program's URL scheme unless the configuration names another ("URL_SCHEME"). */
    static constexpr const char* kDefaultScheme = "selkirt";

    /** The user's applications folder, where the desktop looks for entries. */
    static juce::File getApplicationsFolder();

    /** The entry's file for the scheme. */
    static juce::File getEntryFile (const juce::String& scheme);

    /** Whether the text is a URL scheme: a letter, then letters, digits, '+', '-' or '.'. */
    static bool isValidScheme (const juce::String& scheme);

    /** The entry's text: it starts the executable with the address as its argument. */
    static juce::String makeEntryText (const juce::String& scheme, const juce::File& executable,
                                       const juce::String& displayName);

    /** Writes the entry (beside it first, then renamed over it) unless it already reads so. An invalid
        scheme, a name or path with control characters, or a write that fails gives an error and leaves
        what was there. */
    static juce::Result install (const juce::String& scheme, const juce::File& executable,
                                 const juce::String& displayName);
};

} // namespace remote_media
