#include "settings/SecurityBookmarks.h"

#include "settings/Machine.h"

#include <juce_events/juce_events.h>

#include <climits>
#include <cstdlib>

#ifndef SELKIRT_TEAM_ID
#define SELKIRT_TEAM_ID "0000000000"
#endif

namespace machine
{
namespace
{
    const juce::String kRootKey ("SecurityBookmarks");

    /** The text with each "%s" in turn replaced by the next value. */
    juce::String fillIn (juce::String text, std::initializer_list<juce::String> values)
    {
        int from = 0;

        for (const auto& value : values)
        {
            const auto at = text.indexOf (from, "%s");

            if (at < 0)
                break;

            text = text.replaceSection (at, 2, value);
            from = at + value.length();
        }

        return text;
    }

    juce::String& productWord()
    {
        static juce::String word ("selkirt");
        return word;
    }

    juce::String resolvedPath (const juce::String& path)
    {
        char resolved[PATH_MAX];

        if (path.isEmpty() || ::realpath (path.toRawUTF8(), resolved) == nullptr)
            return {};

        return juce::String (juce::CharPointer_UTF8 (resolved));
    }

    juce::String bundleName()
    {
        if (auto* app = juce::JUCEApplicationBase::getInstance())
            if (app->getApplicationName().isNotEmpty())
                return app->getApplicationName();

        return "unknownBundle";
    }

    std::unique_ptr<juce::XmlElement> toPropertyList (const SecurityBookmarkList& bookmarks)
    {
        auto plist = std::make_unique<juce::XmlElement> ("plist");
        plist->setAttribute ("version", "1.0");
        auto* root = plist->createNewChildElement ("dict");
        root->createNewChildElement ("key")->addTextElement (kRootKey);
        auto* entries = root->createNewChildElement ("dict");

        for (const auto& [path, target] : bookmarks)
        {
            entries->createNewChildElement ("key")->addTextElement (path);
            entries->createNewChildElement ("string")->addTextElement (target);
        }

        return plist;
    }

    /** The value of "SecurityBookmarks" in a property list, or nothing with the reason. */
    std::optional<SecurityBookmarkList> fromPropertyList (const juce::XmlElement& plist, juce::String& error)
    {
        const auto* root = plist.hasTagName ("plist") ? plist.getChildByName ("dict") : nullptr;

        if (root == nullptr)
        {
            error = "the file is not a property list with a dictionary";
            return std::nullopt;
        }

        for (const auto* key = root->getChildByName ("key"); key != nullptr;
             key = key->getNextElementWithTagName ("key"))
        {
            if (key->getAllSubText() != kRootKey)
                continue;

            const auto* entries = key->getNextElement();

            if (entries == nullptr || !entries->hasTagName ("dict"))
                break;

            SecurityBookmarkList bookmarks;

            for (const auto* path = entries->getFirstChildElement(); path != nullptr;
                 path = path->getNextElement())
            {
                const auto* target = path->getNextElement();

                if (!path->hasTagName ("key") || target == nullptr || !target->hasTagName ("string"))
                {
                    error = "an entry of \"" + kRootKey + "\" is not a path with its folder";
                    return std::nullopt;
                }

                bookmarks.emplace_back (path->getAllSubText(), target->getAllSubText());
                path = target;
            }

            return bookmarks;
        }

        error = "the property list has no \"" + kRootKey + "\" dictionary";
        return std::nullopt;
    }

    void storeBookmarks (const SecurityBookmarkList& bookmarks)
    {
        const auto file = getSecurityBookmarksFile();
        juce::XmlElement::TextFormat format;
        format.customHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
        format.dtd = "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                     "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">";
        const auto text = toPropertyList (bookmarks)->toString (format);

        // Written beside the file and renamed over it, so that a failed write keeps the stored grants.
        const auto created = file.getParentDirectory().createDirectory();
        juce::TemporaryFile temporary (file);
        const bool written = created.wasOk() &&
                             temporary.getFile().replaceWithText (text, false, false, "\n") &&
                             temporary.overwriteTargetFileWithTemporary();

        if (!written)
            juce::Logger::writeToLog (fillIn (
                "Error writing plist to file '%s', error = '%s'",
                {file.getFullPathName(), created.failed() ? created.getErrorMessage()
                                                          : juce::String ("the file could not be written")}));
    }
} // namespace

SecurityBookmarkList loadSecurityBookmarks()
{
    const auto file = getSecurityBookmarksFile();

    if (!file.existsAsFile() || !isReadable (file))
    {
        juce::Logger::writeToLog (
            fillIn ("Error loading plist from file, error = '%s'",
                    {file.existsAsFile() ? "the file cannot be read" : "the file does not exist"}));
        return {};
    }

    juce::XmlDocument document (file.loadFileAsString());
    const auto plist = document.getDocumentElement();
    juce::String error = document.getLastParseError();
    std::optional<SecurityBookmarkList> bookmarks;

    if (plist != nullptr)
        bookmarks = fromPropertyList (*plist, error);
    else if (error.isEmpty())
        error = "the file holds no XML document";

    if (!bookmarks.has_value())
    {
        juce::Logger::writeToLog (
            fillIn ("Error reading plist from file '%s', error = '%s'", {file.getFullPathName(), error}));
        return {};
    }

    return *bookmarks;
}

bool saveSecurityBookmark (const juce::String& path)
{
    const auto target = resolvedPath (path);
    const bool readable = target.isNotEmpty() && isReadable (target);

    if (!readable)
        return false;

    auto bookmarks = loadSecurityBookmarks();
    const auto existing = std::find_if (bookmarks.begin(), bookmarks.end(),
                                        [&path] (const auto& entry) { return entry.first == path; });

    if (existing != bookmarks.end())
        existing->second = target;
    else
        bookmarks.emplace_back (path, target);

    storeBookmarks (bookmarks);
    return true;
}

juce::StringArray restoreSecurityBookmarks()
{
    const auto bookmarks = loadSecurityBookmarks();
    juce::StringArray renewed;

    const auto renew = [&renewed] (const juce::String& target)
    {
        // A folder that moved or went away is skipped.
        if (isReadable (target))
            renewed.add (target);
    };

    const auto root = std::find_if (bookmarks.begin(), bookmarks.end(),
                                    [] (const auto& entry) { return entry.first == "/"; });

    if (root != bookmarks.end())
    {
        renew (root->second);
        return renewed;
    }

    for (const auto& entry : bookmarks)
        renew (entry.second);

    return renewed;
}

bool requestReadAccess (const juce::String& path, bool tryStoredAccessFirst)
{
    juce::ignoreUnused (tryStoredAccessFirst);
    const auto target = resolvedPath (path);
    return target.isNotEmpty() && isReadable (target);
}

juce::File getAppGroupFolder (const juce::String& word)
{
    if (word.isNotEmpty() && word != productWord())
        productWord() = word;

    const auto dataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    const auto base =
        juce::File::isAbsolutePath (dataHome)
            ? juce::File (dataHome)
            : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
    return base.getChildFile (juce::String (SELKIRT_TEAM_ID) + ".com.halvorn." + productWord());
}

juce::File getSecurityBookmarksFile()
{
    return getAppGroupFolder().getChildFile ("security-bookmarks-" + bundleName() + ".plist");
}

} // namespace machine
