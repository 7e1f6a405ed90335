#pragma once

#include <juce_core/juce_core.h>

namespace settings
{

class SettingsManager;

/** The sessions opened last, most recent first, at most eight full paths. The settings file stores it
    under "recentCollections" (one path per line) before anything else, and loads it first. Paths are
    compared exactly: two paths that differ only in case name two files. Message thread. */
class RecentlyOpenedSessionsSettings
{
public:
    /** The most entries the list keeps. */
    static constexpr int kMaxEntries = 8;

    /** An empty list belonging to the manager. */
    explicit RecentlyOpenedSessionsSettings (SettingsManager& manager);

    virtual ~RecentlyOpenedSessionsSettings() = default;

    RecentlyOpenedSessionsSettings (const RecentlyOpenedSessionsSettings&) = delete;
    RecentlyOpenedSessionsSettings& operator= (const RecentlyOpenedSessionsSettings&) = delete;

    /** Puts the file first, removing an earlier entry of the same path and dropping the entries beyond the
        eighth, and tells the manager the settings changed. */
    void addFile (const juce::File& file);

    /** Removes every entry naming the file, keeping the order; does not mark the settings modified. */
    void removeFile (const juce::File& file);

    /** The entry at the index (0 is the most recent); a default file for an index out of range. */
    juce::File getFile (int index) const;

    /** The number of entries. */
    int getNumFiles() const noexcept { return paths.size(); }

    /** Every entry's full path, most recent first. */
    const juce::StringArray& getPaths() const noexcept { return paths; }

    /** Writes the paths, joined with line feeds, under "recentCollections". */
    void store (juce::PropertySet& set) const;

    /** Removes "recentCollections". */
    void clear (juce::PropertySet& set) const;

    /** Replaces the list by the first eight lines stored under "recentCollections" (empty when absent). */
    void load (const juce::PropertySet& set);

    /** True while the list is read. */
    bool isLoading() const noexcept { return loading; }

private:
    bool loading = false;
    juce::StringArray paths;
    SettingsManager& manager;

    JUCE_LEAK_DETECTOR (RecentlyOpenedSessionsSettings)
};

} // namespace settings
