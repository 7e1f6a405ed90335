#include "sharing/SchemeHandlerEntry.h"

#include <cstdlib>

namespace remote_media
{

namespace
{
    bool hasControlCharacters (const juce::String& text)
    {
        for (auto c : text)
            if (c < 0x20 || c == 0x7f)
                return true;
        return false;
    }

    /** The path as one quoted argument of an Exec line, escaped for the entry's string type. */
    juce::String quotedArgument (const juce::String& path)
    {
        juce::String quoted ("\"");
        for (auto c : path)
        {
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                quoted << "\\";
            quoted << juce::String::charToString (c);
        }
        quoted << "\"";
        // The string type escapes each backslash once more; '%' opens a field code.
        return quoted.replace ("\\", "\\\\").replace ("%", "%%");
    }
} // namespace

juce::File SchemeHandlerEntry::getApplicationsFolder()
{
    // Only an absolute XDG_DATA_HOME counts; a relative one is to be ignored.
    const char* dataHome = std::getenv ("XDG_DATA_HOME");
    const juce::String given = dataHome != nullptr ? juce::String::fromUTF8 (dataHome) : juce::String();
    const auto base =
        given.startsWithChar ('/')
            ? juce::File (given)
            : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
    return base.getChildFile ("applications");
}

juce::File SchemeHandlerEntry::getEntryFile (const juce::String& scheme)
{
    return getApplicationsFolder().getChildFile (scheme.toLowerCase() + "-url-handler.desktop");
}

bool SchemeHandlerEntry::isValidScheme (const juce::String& scheme)
{
    if (scheme.isEmpty() || !juce::CharacterFunctions::isLetter (scheme[0]))
        return false;
    for (auto c : scheme)
        if (!(c < 0x80 &&
              (juce::CharacterFunctions::isLetterOrDigit (c) || c == '+' || c == '-' || c == '.')))
            return false;
    return true;
}

juce::String SchemeHandlerEntry::makeEntryText (const juce::String& scheme, const juce::File& executable,
                                                const juce::String& displayName)
{
    juce::String text;
    text << "[Desktop Entry]\n"
         << "Type=Application\n"
         << "Name=" << displayName << "\n"
         << "Exec=" << quotedArgument (executable.getFullPathName()) << " %u\n"
         << "NoDisplay=true\n"
         << "Terminal=false\n"
         << "MimeType=x-scheme-handler/" << scheme.toLowerCase() << ";\n";
    return text;
}

juce::Result SchemeHandlerEntry::install (const juce::String& scheme, const juce::File& executable,
                                          const juce::String& displayName)
{
    if (!isValidScheme (scheme))
        return juce::Result::fail ("\"" + scheme + "\" is not a URL scheme");
    if (hasControlCharacters (displayName) || hasControlCharacters (executable.getFullPathName()))
        return juce::Result::fail ("The program's name or path cannot go into a desktop entry");

    const auto entry = getEntryFile (scheme);
    const auto text = makeEntryText (scheme, executable, displayName);
    if (entry.existsAsFile() && entry.loadFileAsString() == text)
        return juce::Result::ok();

    const auto folder = entry.getParentDirectory();
    if (!folder.isDirectory() && !folder.createDirectory())
        return juce::Result::fail ("Couldn't make the folder " + folder.getFullPathName());
    juce::TemporaryFile temporary (entry);
    if (!temporary.getFile().replaceWithText (text, false, false, "\n") ||
        !temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("Couldn't write " + entry.getFullPathName());
    return juce::Result::ok();
}

} // namespace remote_media
