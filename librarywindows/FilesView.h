#pragma once

#include "skin/layout/TemplatedString.h"

#include <juce_events/juce_events.h>

#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

namespace samples
{

/** One folder presented as a table for the file browser: a row per entry (subfolders first, then the
    files the filter lets through, hidden ones only when asked) and a column per property ("filePath",
    "fileName", "isFolder", "size", times and media kind tests), as texts from a cache. The root may hold
    the program's {{key}} placeholders or be "%THIS_PC%" (the file system roots). The view does not watch
    the folder: its rows change at a refresh. Message thread only. */
class FilesView : public juce::AsyncUpdater
{
public:
    /** Hears the view's rows change. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The rows were read again. Message thread only. */
        virtual void filesViewChanged() = 0;
    };

    /** The root that lists the file system roots. */
    static constexpr const char* thisPc = "%THIS_PC%";

    /** Wildcard patterns of the media kinds. */
    static constexpr const char* videoPatterns =
        "*.mp4;*.avi;*.mpg;*.mpeg;*.m2v;*.m4v;*.mkv;*.vob;*.flv;*.divx;*.mov;*.webm;*.wmv;";
    static constexpr const char* audioPatterns = "*.wav;*.aif;*.aiff;*.mp3;*.m4a;*.aac;*.flac;*.ogg;*.wma;";
    static constexpr const char* livePatterns = "*.glsl";
    static constexpr const char* picturePatterns = "*.jpg;*.jpeg;*.png;*.bmp;*.gif;";
    static constexpr const char* sequencePatterns = "*.mid;*.midi";

    /** An empty view: no root, no rows. Message thread only. */
    FilesView();

    ~FilesView() override;

    /** Takes a root text, fills its program keys and checks access to it (refreshing) when not empty; then
        refreshes when asked. Message thread only. */
    void setRootFolder (const juce::String& text, bool refresh);

    /** Sets root, filter, sort and the hidden-files switch, then refreshes. Message thread only. */
    void setup (const juce::String& rootFolder, const juce::String& filesFilter,
                const juce::String& sortColumn, bool ascending, bool showHiddenFiles);

    /** Asks for read access to the root (granted for an empty root), refreshing when asked; the answer.
        Message thread only. */
    bool checkAccess (bool refresh);

    /** Whether the folder may be listed: always, unless the build restricts file access, then the last
        access check's answer. Message thread only. */
    bool hasAccess() const;

    /** Stores a sort, which the listing does not use; refreshes when asked. Message thread only. */
    void setSort (const juce::String& column, bool ascending, bool refresh);

    /** The filter's wildcard patterns, separated by ";" or ",". Message thread only. */
    const juce::String& getFilesFilter() const noexcept { return filesFilter; }

    /** The root with its keys filled in. Message thread only. */
    juce::String getRootFolder() const { return rootFolder.toString(); }

    /** Whether hidden entries are listed. Message thread only. */
    bool isShowingHiddenFiles() const noexcept { return showHiddenFiles; }

    /** The stored sort. Message thread only. */
    const juce::String& getSortColumn() const noexcept { return sortColumn; }
    bool isSortAscending() const noexcept { return ascending; }

    /** The number of rows found by the last refresh. Message thread only. */
    int getRowCount() const noexcept { return rowCount; }

    /** The text of the row's column; "" for an unknown column or a row outside the listing. Message thread
        only. */
    juce::String getValue (int row, const juce::String& column);

    /** The row's "filePath". Message thread only. */
    juce::String getFilePath (int row) { return getValue (row, "filePath"); }

    /** Lists the folder again, counting the rows when asked, and tells the listeners when asked. Message
        thread only. */
    void refresh (bool recount, bool notify);

    /** True for the APP_ template keys the view fills in. Any thread. */
    static bool isProgramKey (const juce::String& key);

    /** Sets the value of a known key in the arguments; false (nothing set) for any other. Any thread. */
    static bool setProgramArgument (const juce::String& key, juce::StringPairArray& arguments);

    /** Whether the name matches one of the ";"- or ","-separated wildcard patterns, ignoring case. Any
        thread. */
    static bool matchesPatterns (const juce::String& name, const juce::String& patterns);

    /** Adds a listener unless listed (null ignored) and tells it at once. Message thread only. */
    void addListener (Listener* listener);

    /** Removes a listener. Message thread only. */
    void removeListener (Listener* listener);

    /** The cache's bound: -1 is none. */
    int cacheCapacity = -1;

private:
    /** One listed entry with what a single stat of it told. */
    struct Entry
    {
        juce::String path, name;
        bool folder = false;
        juce::uint64 inode = 0;
        juce::int64 size = 0, modifiedSeconds = 0, changedSeconds = 0;
    };

    void handleAsyncUpdate() override;
    std::vector<Entry> listEntries() const;
    bool isListable (const juce::String& root) const;
    static juce::String computeValue (const Entry& entry, const juce::String& column);
    static std::optional<Entry> statEntry (const juce::String& path);
    /** Wildcard patterns split into plain "*.ext" suffixes and the others. */
    struct Patterns
    {
        juce::StringArray suffixes, wildcards;
    };

    static Patterns parsePatterns (const juce::String& text);
    static bool matchesAny (const juce::String& name, const Patterns& patterns);
    void cacheValue (int row, const juce::String& column, const juce::String& text);
    static juce::int64 cacheKey (int row, const juce::String& column);

    juce::Array<Listener*> listeners;
    maquillage::TemplatedString rootFolder;
    juce::String filesFilter;
    juce::String sortColumn;
    bool ascending = false;
    bool showHiddenFiles = false;
    juce::StringArray templateKeys;
    bool accessGranted = false;
    int rowCount = 0;
    std::vector<Entry> entries;
    std::unordered_map<juce::int64, juce::String> cache;
    std::deque<juce::int64> cacheOrder; // newest first

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilesView)
};

} // namespace samples
