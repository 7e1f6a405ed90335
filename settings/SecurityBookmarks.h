#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace machine
{

/** Stored folder grants: each path text as the caller gave it, with the folder it resolved to. */
using SecurityBookmarkList = std::vector<std::pair<juce::String, juce::String>>;

/** Stores a grant for a path this process may read, replacing an earlier one of the same text; gives
    whether the path is readable, stored or not. Main thread. */
bool saveSecurityBookmark (const juce::String& path);

/** Renews the stored grants: only the one of "/" when there is one, else every one; gives the folders
    whose access was renewed. Main thread. */
juce::StringArray restoreSecurityBookmarks();

/** True when the folder, with links resolved, may be read. No panel is shown: this system has no
    sandbox whose grants a panel could widen. Main thread. */
bool requestReadAccess (const juce::String& path, bool tryStoredAccessFirst = false);

/** The folder shared by the maker's programs, named after the group identifier (team id,
    ".com.halvorn.", product word) in the user's data folder; a non-empty word that differs from the
    current one replaces it. Main thread. */
juce::File getAppGroupFolder (const juce::String& productWord = {});

/** The file holding the stored grants. Main thread. */
juce::File getSecurityBookmarksFile();

/** The stored grants, in file order; empty (and logged) when the file is missing or does not parse.
    Main thread. */
SecurityBookmarkList loadSecurityBookmarks();

} // namespace machine
