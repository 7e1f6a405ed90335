/*
 * Turns a folder into rows of text for a list: one pass over the folder, with one stat per entry,
 * fills the entries, and the column texts are worked out from them into a cache. A new root has
 * its program keys filled first, then access to it is asked for, then the folder is read. New rows
 * come from one place, the refresh, which replaces the entries, drops the old cache and tells the
 * listeners before it returns. Between refreshes the rows are a snapshot, so reading a value
 * touches the cache and the held entries, not the disk.
 */
#include "librarywindows/FilesView.h"

#include "library/DatabaseView.h"
#include "library/LibraryEnvironment.h"

#include "settings/SecurityBookmarks.h"
#include "settings/Volume.h"

#include <dirent.h>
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
        // getpwuid returns storage that a later call may overwrite, so the path is copied into a
        // String at once. An account without an entry or a home falls through to JUCE's home
        // folder.
        if (const auto* entry = getpwuid (getuid()); entry != nullptr && entry->pw_dir != nullptr)
            return juce::String::fromUTF8 (entry->pw_dir);

        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName();
    }

    // The folder the machine's removable volumes are mounted in: /run/media/<user> where it exists.
    juce::String drivesFolder()
    {
        const auto folders = machine::Volume::mediaFolders();

        // Counts down, so the last listed folder that exists wins. When none exists the first is
        // used, and an empty list gives an empty text.
        for (int i = folders.size(); --i >= 0;)
            if (juce::File (folders[i]).isDirectory())
                return folders[i].trimCharactersAtEnd ("/");

        return folders[0].trimCharactersAtEnd ("/");
    }

} // namespace

// What one stat (links followed, as the system's file calls read them) tells of the path; nothing when it
// cannot be read.
std::optional<FilesView::Entry> FilesView::statEntry (const juce::String& path)
{
    struct stat info;

    // As links are followed, a link to a folder counts as a folder and carries its target's size
    // and times, while a dangling link fails here and gets no row.
    if (stat (path.toRawUTF8(), &info) != 0)
        return std::nullopt;

    Entry entry;
    entry.path = path;
    // "/music/a.wav" gives "a.wav"; the root "/" gives an empty name.
    entry.name = path.fromLastOccurrenceOf ("/", false, false);
    entry.folder = S_ISDIR (info.st_mode);
    entry.inode = static_cast<juce::uint64> (info.st_ino);
    entry.size = static_cast<juce::int64> (info.st_size);
    entry.modifiedSeconds = static_cast<juce::int64> (info.st_mtime);
    // The creation time as the system reports it: on this system the inode change time.
    entry.changedSeconds = static_cast<juce::int64> (info.st_ctime);
    return entry;
}

FilesView::FilesView() = default;

FilesView::~FilesView()
{
    // An update still waiting in the message queue must not run on a view whose members are going
    // away.
    cancelPendingUpdate();
}

void FilesView::setRootFolder (const juce::String& text, bool refreshNow)
{
    rootFolder.setText (text, true);
    templateKeys = rootFolder.getTemplateKeys();
    juce::StringPairArray arguments (true);

    for (const auto& key : templateKeys)
        if (isProgramKey (key))
            setProgramArgument (key, arguments);

    rootFolder.setArguments (arguments);

    // A non-empty root is read, and the listeners told, even when refreshNow is false. For an
    // empty root the refresh below is the only one, and it leaves no rows.
    if (rootFolder.isNotEmpty())
        checkAccess (true);

    if (refreshNow)
        refresh (true, true);
}

void FilesView::setup (const juce::String& newRoot, const juce::String& newFilter,
                       const juce::String& newSort, bool newAscending, bool newShowHidden)
{
    // The refresh at the end must stay last: for a non-empty root this call has already listed the
    // folder, but with the previous filter and hidden-files switch.
    setRootFolder (newRoot, false);
    showHiddenFiles = newShowHidden;
    filesFilter = newFilter;
    sortColumn = newSort;
    ascending = newAscending;
    refresh (true, true);
}

bool FilesView::checkAccess (bool refreshNow)
{
    const auto root = getRootFolder();
    // Stored before the refresh, because listEntries asks hasAccess and would otherwise judge this
    // root by the previous answer.
    accessGranted = root.isEmpty() || machine::requestReadAccess (root, true);

    if (refreshNow)
        refresh (true, true);

    return accessGranted;
}

bool FilesView::hasAccess() const
{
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

std::vector<FilesView::Entry> FilesView::listEntries() const
{
    const auto root = getRootFolder();
    std::vector<Entry> listed;

    if (root == thisPc)
    {
        // The file system roots are listed without the access check, the filter or the
        // hidden-files rule.
        juce::Array<juce::File> roots;
        juce::File::findFileSystemRoots (roots);

        for (const auto& folder : roots)
            if (auto entry = statEntry (folder.getFullPathName()))
                listed.push_back (*entry);

        return listed;
    }

    if (!isListable (root) || !hasAccess())
        return listed;

    auto* directory = opendir (root.toRawUTF8());

    if (directory == nullptr)
        return listed;

    // One pass with one stat per entry; the folders come first, in the order read, then the files.
    std::vector<Entry> files;
    // An empty filter holds no pattern, so no file passes and only folders are listed.
    const auto filter = parsePatterns (filesFilter);
    // Keeps the root "/" from giving "//etc" in place of "/etc".
    const auto prefix = root.endsWithChar ('/') ? root : root + "/";

    while (const auto* item = readdir (directory))
    {
        const auto name = juce::String::fromUTF8 (item->d_name);

        // Tested on the name alone, before the stat, so a skipped entry costs no further file
        // system call.
        if (name == "." || name == ".." || (!showHiddenFiles && name.startsWithChar ('.')))
            continue;

        // An entry deleted since readdir named it is left out and the pass goes on; the loop has
        // no return, so closedir is reached.
        auto entry = statEntry (prefix + name);

        if (!entry)
            continue;

        // The filter's patterns are matched here, ignoring case: the system's own iteration would match
        // with it.
        if (entry->folder)
            listed.push_back (std::move (*entry));
        else if (matchesAny (name, filter))
            files.push_back (std::move (*entry));
    }

    closedir (directory);
    listed.insert (listed.end(), std::make_move_iterator (files.begin()),
                   std::make_move_iterator (files.end()));
    return listed;
}

void FilesView::refresh (bool recount, bool notify)
{
    entries = listEntries();

    // Without a recount, rowCount keeps its value while entries may have grown or shrunk. getValue
    // checks the row against entries, so a row past their end does not read outside them.
    if (recount)
        rowCount = static_cast<int> (entries.size());

    // The keys hold row numbers, and a row may now stand for another entry, so no old text may
    // stay.
    cache.clear();
    cacheOrder.clear();
    // One slot per eager column: 100 entries reserve room for 900 texts. The factor follows the
    // length of eagerColumns.
    cache.reserve (entries.size() * 9);

    static const char* const eagerColumns[] = {"id",       "filePath",         "fileName",
                                               "isFolder", "isVideoFile",      "isAudioFile",
                                               "size",     "modificationTime", "creationTime"};

    for (int row = 0; row < static_cast<int> (entries.size()); ++row)
        for (const auto* column : eagerColumns)
            cacheValue (row, column, computeValue (entries[static_cast<size_t> (row)], column));

    // Counting down with the bounds-checked operator lets a listener remove itself during the
    // call: an index past the end gives null and is skipped.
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
    if (!juce::isPositiveAndBelow (row, static_cast<int> (entries.size())))
        return {};

    // Kinds outside the eager columns, such as "isPictureFile", are worked out at their first
    // reading, and so is a text the cache's bound pushed out. An unknown column's empty text is
    // cached too.
    const auto text = computeValue (entries[static_cast<size_t> (row)], column);
    cacheValue (row, column, text);
    return text;
}

juce::String FilesView::computeValue (const Entry& entry, const juce::String& column)
{
    // The kinds' patterns, split once.
    static const Patterns video = parsePatterns (videoPatterns), audio = parsePatterns (audioPatterns),
                          live = parsePatterns (livePatterns), picture = parsePatterns (picturePatterns),
                          sequence = parsePatterns (sequencePatterns);
    // A folder is of no kind: one named "a.mp4" gives "0" for video, while a file "A.MP4" gives
    // "1".
    const auto kind = [&entry] (const Patterns& patterns)
    { return !entry.folder && matchesAny (entry.name, patterns) ? juce::String ("1") : juce::String ("0"); };

    if (column == "id")
        return juce::String (entry.inode);
    if (column == "filePath")
        return entry.path;
    if (column == "fileName")
        return entry.name;
    if (column == "isFolder")
        return entry.folder ? "1" : "0";
    if (column == "isVideoFile")
        return kind (video);
    if (column == "isAudioFile")
        return kind (audio);
    if (column == "isLiveFile")
        return kind (live);
    if (column == "isPictureFile")
        return kind (picture);
    if (column == "isSequenceFile")
        return kind (sequence);
    if (column == "size")
        return juce::String (entry.size);
    // From seconds to the milliseconds juce::Time counts in: 1700000000 becomes "1700000000000".
    if (column == "modificationTime")
        return juce::String (entry.modifiedSeconds * 1000);
    if (column == "creationTime")
        return juce::String (entry.changedSeconds * 1000);
    return {};
}

void FilesView::cacheValue (int row, const juce::String& column, const juce::String& text)
{
    // The back of cacheOrder is the key stored first; reading a text does not renew its place. The
    // key must leave both containers together.
    if (cacheCapacity != -1 && static_cast<int> (cache.size()) > cacheCapacity && !cacheOrder.empty())
    {
        cache.erase (cacheOrder.back());
        cacheOrder.pop_back();
    }

    const auto key = cacheKey (row, column);

    // Only a new key joins the order, so each cached key stands in it once and storing a text
    // again keeps its place.
    if (cache.find (key) == cache.end())
        cacheOrder.push_front (key);

    cache[key] = text;
}

juce::int64 FilesView::cacheKey (int row, const juce::String& column)
{
    // The row takes the upper 32 bits and the column's hash the lower: keys of row 2 start at
    // 8589934592. The cast through uint32 keeps a negative hash from spreading its sign over the
    // row's bits.
    return (static_cast<juce::int64> (row) << 32) |
           static_cast<juce::int64> (static_cast<juce::uint32> (column.hashCode()));
}

FilesView::Patterns FilesView::parsePatterns (const juce::String& text)
{
    juce::StringArray wildcards;
    wildcards.addTokens (text, ";,", "\"'");
    wildcards.trim();
    wildcards.removeEmptyStrings();
    Patterns patterns;

    // "*.ext" is the common form: a suffix test serves for it.
    for (const auto& wildcard : wildcards)
    {
        // "*.midi" becomes the suffix ".midi"; "*.m?d" still holds a wildcard after its star, so
        // it stays whole for matchesWildcard.
        const auto suffix = wildcard.substring (1);

        if (wildcard.startsWith ("*.") && !suffix.containsAnyOf ("*?"))
            patterns.suffixes.add (suffix);
        else
            patterns.wildcards.add (wildcard);
    }

    return patterns;
}

bool FilesView::matchesAny (const juce::String& name, const Patterns& patterns)
{
    for (const auto& suffix : patterns.suffixes)
        if (name.endsWithIgnoreCase (suffix))
            return true;

    for (const auto& wildcard : patterns.wildcards)
        if (name.matchesWildcard (wildcard, true))
            return true;

    return false;
}

bool FilesView::matchesPatterns (const juce::String& name, const juce::String& patterns)
{
    return matchesAny (name, parsePatterns (patterns));
}

bool FilesView::isProgramKey (const juce::String& key)
{
    return key.startsWith (kDrivesKey) || DatabaseView::isProgramKey (key);
}

bool FilesView::setProgramArgument (const juce::String& key, juce::StringPairArray& arguments)
{
    // The view's own two keys come first; DatabaseView decides on the others, and its answer is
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
    // The call comes before addListener returns, also for a listener already listed, so the
    // listener must be ready for it.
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
