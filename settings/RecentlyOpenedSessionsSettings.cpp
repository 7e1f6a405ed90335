/*
 * Keeps the recent session paths in memory and moves them to and from one property set entry.
 * Adding a file reorders the list and notifies the manager, while removing and loading leave the
 * manager untold.
 */
#include "settings/RecentlyOpenedSessionsSettings.h"

#include "settings/SettingsManager.h"

namespace settings
{

namespace recent_sessions_detail
{
    const char* const key = "recentCollections";

    void removePath (juce::StringArray& paths, const juce::File& file)
    {
        paths.removeString (file.getFullPathName(), false);
    }
} // namespace recent_sessions_detail

RecentlyOpenedSessionsSettings::RecentlyOpenedSessionsSettings (SettingsManager& owner) : manager (owner) {}

void RecentlyOpenedSessionsSettings::addFile (const juce::File& file)
{
    // Removing first prevents a duplicate and moves a known path to the front: with A, B, C,
    // adding C gives C, A, B.
    recent_sessions_detail::removePath (paths, file);
    paths.insert (0, file.getFullPathName());

    while (paths.size() > kMaxEntries)
        paths.remove (paths.size() - 1);

    manager.settingsModified();
}

void RecentlyOpenedSessionsSettings::removeFile (const juce::File& file)
{
    recent_sessions_detail::removePath (paths, file);
}

juce::File RecentlyOpenedSessionsSettings::getFile (int index) const
{
    return juce::isPositiveAndBelow (index, paths.size()) ? juce::File (paths[index]) : juce::File();
}

void RecentlyOpenedSessionsSettings::store (juce::PropertySet& set) const
{
    set.setValue (recent_sessions_detail::key, paths.joinIntoString ("\n"));
}

void RecentlyOpenedSessionsSettings::clear (juce::PropertySet& set) const
{
    set.removeValue (recent_sessions_detail::key);
}

void RecentlyOpenedSessionsSettings::load (const juce::PropertySet& set)
{
    loading = true;

    juce::StringArray lines;
    // Both line-end characters split, so a CR LF pair leaves an empty token between them, which
    // the next step removes.
    lines.addTokens (set.getValue (recent_sessions_detail::key), "\n\r", {});
    lines.removeEmptyStrings();

    // Only full paths name a session: anything else in a damaged entry is dropped.
    for (int i = lines.size(); --i >= 0;)
        if (!juce::File::isAbsolutePath (lines[i]))
            lines.remove (i);

    // Trimmed after the filtering, so dropped lines use up no places: ten lines with two relative
    // paths still give eight entries.
    while (lines.size() > kMaxEntries)
        lines.remove (lines.size() - 1);

    paths = lines;
    loading = false;
}

} // namespace settings
