/*
 * Lists one folder as rows of text values. The root is a template text whose program keys are
 * filled in first; listEntries then reads the folder, and refresh takes that listing as the rows,
 * drops the value cache and fills the common columns again. getValue answers from the cache and
 * computes a missing value from the held listing, so a cached value can lag behind the disk until
 * the next refresh. checkAccess settles access before it lists, and listeners hear of a refresh
 * when notify is set.
 */
#include "library/ui/FilesView.h"

#include "library/DatabaseView.h"
#include "library/LibraryEnvironment.h"

#include "settings/SecurityBookmarks.h"
#include "settings/Volume.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace samples
{

namespace
{
    const char* const kHomeKey = "APP_userHomeDirectory";
    const char* const kDrivesKey = "APP_computerDrives";

    // The account's home as the user database gives it, whatever HOME says.
    juce::String accountHome()
    {
        if (const auto* entry = getpwuid (getuid()); entry != nullptr && entry->pw_dir != nullptr)
            return juce::String::fromUTF8 (entry->pw_dir);

        // Reached when the user database has no entry or no directory for the account; this lookup
        // does consult HOME.
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName();
    }

    // The folder the machine's removable volumes are mounted in: /run/media/<user> where it exists.
    juce::String drivesFolder()
    {
        const auto folders = machine::Volume::mediaFolders();

        // Searched from the end, so of several existing folders the last one wins; when none
        // exists, the first entry is returned all the same. A trailing slash is cut either way:
        // "/media/" gives "/media".
        for (int i = folders.size(); --i >= 0;)
            if (juce::File (folders[i]).isDirectory())
                return folders[i].trimCharactersAtEnd ("/");

        return folders[0].trimCharactersAtEnd ("/");
    }

    juce::String mediaKind (const juce::File& entry, const char* patterns)
    {
        // A folder is never media, even when its name fits a pattern.
        if (entry.isDirectory())
            return "0";

        return FilesView::matchesPatterns (entry.getFileName(), patterns) ? "1" : "0";
    }

    // The result is still in milliseconds, cut to a whole second by integer division: 1234567 /
    // 1000 is 1234, and times 1000 gives 1234000.
    juce::String wholeSeconds (juce::Time time)
    {
        return juce::String (time.toMilliseconds() / 1000 * 1000);
    }
} // namespace

FilesView::FilesView() = default;

FilesView::~FilesView()
{
    // An update still pending could otherwise call handleAsyncUpdate on a destroyed view.
    cancelPendingUpdate();
}

void FilesView::setRootFolder (const juce::String& text, bool refreshNow)
{
    rootFolder.setText (text, true);
    templateKeys = rootFolder.getTemplateKeys();
    juce::StringPairArray arguments (true);

    // Other keys get no argument here; one that stays unfilled keeps its braces, and isListable
    // then refuses the root.
    for (const auto& key : templateKeys)
        if (isProgramKey (key))
            setProgramArgument (key, arguments);

    rootFolder.setArguments (arguments);

    if (rootFolder.isNotEmpty())
        checkAccess (true);

    if (refreshNow)
        refresh (true, true);
}

void FilesView::setup (const juce::String& newRoot, const juce::String& newFilter,
                       const juce::String& newSort, bool newAscending, bool newShowHidden)
{
    setRootFolder (newRoot, false);
    showHiddenFiles = newShowHidden;
    filesFilter = newFilter;
    sortColumn = newSort;
    ascending = newAscending;
    // Needed even when setRootFolder has refreshed already, because that listing ran before the
    // new filter was assigned.
    refresh (true, true);
}

bool FilesView::checkAccess (bool refreshNow)
{
    const auto root = getRootFolder();
    // Set before the refresh, since listEntries asks hasAccess. An empty root counts as granted
    // without a request.
    accessGranted = root.isEmpty() || machine::requestReadAccess (root, true);

    if (refreshNow)
        refresh (true, true);

    return accessGranted;
}

bool FilesView::hasAccess() const
{
    // The grant matters only while this feature is enabled; otherwise a refused request does not
    // stop the listing.
    return !LibraryEnvironment::isEnabled ("MacAppStoreRestrictions") || accessGranted;
}

void FilesView::setSort (const juce::String& column, bool newAscending, bool refreshNow)
{
    sortColumn = column;
    ascending = newAscending;

    if (refreshNow)
        refresh (true, true);
}

bool FilesView::isListable (const juce::String& root) const
{
    // A text that is not an absolute path once its keys are filled (an unknown key, a relative text from a
    // script) lists nothing, rather than a folder read against the working folder.
    return root.isNotEmpty() && !root.contains ("{{") && !root.contains ("}}") &&
           juce::File::isAbsolutePath (root);
}

juce::Array<juce::File> FilesView::listEntries() const
{
    const auto root = getRootFolder();
    juce::Array<juce::File> listed;

    // Answered before the path and access checks; the filter is not applied to the file system
    // roots.
    if (root == thisPc)
    {
        juce::File::findFileSystemRoots (listed);
        return listed;
    }

    if (!isListable (root) || !hasAccess())
        return listed;

    const juce::File folder (root);

    if (!folder.isDirectory())
        return listed;

    const auto hidden = showHiddenFiles ? 0 : juce::File::ignoreHiddenFiles;

    // Two passes put the folders ahead of the files. Only the files are filtered, so subfolders
    // stay listed whatever the filter says.
    for (const auto& entry :
         juce::RangedDirectoryIterator (folder, false, "*", juce::File::findDirectories | hidden))
        listed.add (entry.getFile());

    // The filter's patterns are matched here, ignoring case: the system's own iteration would match with it.
    for (const auto& entry :
         juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles | hidden))
        if (matchesPatterns (entry.getFile().getFileName(), filesFilter))
            listed.add (entry.getFile());

    return listed;
}

void FilesView::refresh (bool recount, bool notify)
{
    entries = listEntries();

    // Without a recount, rowCount keeps its old value while entries changes, so the two can
    // differ.
    if (recount)
        rowCount = entries.size();

    // The keys hold row numbers, and a new listing may put another file at the same row, so no old
    // value may survive.
    cache.clear();
    cacheOrder.clear();

    static const char* const eagerColumns[] = {"id",       "filePath",         "fileName",
                                               "isFolder", "isVideoFile",      "isAudioFile",
                                               "size",     "modificationTime", "creationTime"};

    for (int row = 0; row < entries.size(); ++row)
        for (const auto* column : eagerColumns)
            cacheValue (row, column, computeValue (entries.getReference (row), column));

    // Runs backwards so that a listener can remove itself during the call; an index past the end
    // yields null.
    if (notify)
        for (int i = listeners.size(); --i >= 0;)
            if (auto* listener = listeners[i])
                listener->filesViewChanged();
}

juce::String FilesView::getValue (int row, const juce::String& column)
{
    if (auto found = cache.find (cacheKey (row, column)); found != cache.end())
        return found->second;

    // The lazy columns come from the refresh's listing, which the view holds until the next refresh.
    if (!juce::isPositiveAndBelow (row, entries.size()))
        return {};

    // An unknown column gives an empty text, which is cached like any other value.
    const auto text = computeValue (entries.getReference (row), column);
    cacheValue (row, column, text);
    return text;
}

juce::String FilesView::computeValue (const juce::File& entry, const juce::String& column) const
{
    if (column == "id")
    {
        // The inode number is the id. stat follows symbolic links, so a link has its target's id,
        // and a dangling link has an empty one.
        struct stat info;
        return stat (entry.getFullPathName().toRawUTF8(), &info) == 0
                   ? juce::String (static_cast<juce::uint64> (info.st_ino))
                   : juce::String();
    }
    if (column == "filePath")
        return entry.getFullPathName();
    // "/music/a.wav" gives "a.wav"; the root "/" gives an empty name.
    if (column == "fileName")
        return entry.getFullPathName().fromLastOccurrenceOf ("/", false, false);
    if (column == "isFolder")
        return entry.isDirectory() ? "1" : "0";
    if (column == "isVideoFile")
        return mediaKind (entry, videoPatterns);
    if (column == "isAudioFile")
        return mediaKind (entry, audioPatterns);
    if (column == "isLiveFile")
        return mediaKind (entry, livePatterns);
    if (column == "isPictureFile")
        return mediaKind (entry, picturePatterns);
    if (column == "isSequenceFile")
        return mediaKind (entry, sequencePatterns);
    if (column == "size")
        return juce::String (entry.getSize());
    if (column == "modificationTime")
        return wholeSeconds (entry.getLastModificationTime());
    if (column == "creationTime")
        return wholeSeconds (entry.getCreationTime());
    return {};
}

void FilesView::cacheValue (int row, const juce::String& column, const juce::String& text)
{
    // Drops the value inserted longest ago; reading a value does not renew its place. A capacity
    // of -1 turns the limit off.
    if (cacheCapacity != -1 && static_cast<int> (cache.size()) > cacheCapacity && !cacheOrder.empty())
    {
        cache.erase (cacheOrder.back());
        cacheOrder.pop_back();
    }

    const auto key = cacheKey (row, column);

    // A key enters the order once, so overwriting a value keeps its place and the order lists the
    // same keys as the cache.
    if (cache.find (key) == cache.end())
        cacheOrder.push_front (key);

    cache[key] = text;
}

juce::int64 FilesView::cacheKey (int row, const juce::String& column)
{
    // The row fills the upper 32 bits and the column's hash the lower. The unsigned cast keeps a
    // negative hash from spreading its sign over the row: row 2 with hash -1 gives 0x2FFFFFFFF.
    return (static_cast<juce::int64> (row) << 32) |
           static_cast<juce::int64> (static_cast<juce::uint32> (column.hashCode()));
}

bool FilesView::matchesPatterns (const juce::String& name, const juce::String& patterns)
{
    juce::StringArray wildcards;
    wildcards.addTokens (patterns, ";,", "\"'");
    wildcards.trim();
    wildcards.removeEmptyStrings();

    // "*.wav; *.aif" gives two trimmed wildcards, and one match is enough. An empty list matches
    // nothing, so an empty filter leaves only the folders in a listing.
    for (const auto& wildcard : wildcards)
        if (name.matchesWildcard (wildcard, true))
            return true;

    return false;
}

bool FilesView::isProgramKey (const juce::String& key)
{
    return key.startsWith (kDrivesKey) || DatabaseView::isProgramKey (key);
}

bool FilesView::setProgramArgument (const juce::String& key, juce::StringPairArray& arguments)
{
    // These two keys are settled here before DatabaseView is asked; for other keys its result is
    // passed on.
    if (key == kHomeKey)
        arguments.set (key, accountHome());
    else if (key == kDrivesKey)
        arguments.set (key, drivesFolder());
    else
        return DatabaseView::setProgramArgument (key, arguments);

    return true;
}

void FilesView::addListener (Listener* listener)
{
    if (listener == nullptr)
        return;

    listeners.addIfNotAlreadyThere (listener);
    // Called at once, so a new listener need not wait for a refresh. Adding it again repeats this
    // call but not the entry.
    listener->filesViewChanged();
}

void FilesView::removeListener (Listener* listener)
{
    listeners.removeAllInstancesOf (listener);
}

void FilesView::handleAsyncUpdate()
{
    refresh (false, true);
}

} // namespace samples
