#pragma once

#include <juce_core/juce_core.h>

namespace samples
{

class Database;

/** Deletion of media files that the library owns: only files that really lie inside the user data
    folder's "Samples" folder (checked on the resolved parent folder, so a symbolic link cannot lead
    outside it), and of their folders only those strictly inside "Samples" other than "_artworks" and
    "_downloads". Inside a transaction the deletions wait for the outermost commit and are dropped on a
    rollback. Any thread. */
class SamplesFolder
{
public:
    /** The "Samples" folder of the user data folder. */
    static juce::File get();

    /** True when the file lies inside "Samples" (at any depth), judged on its resolved parent folder. */
    static bool contains (const juce::File& file);

    /** Deletes the file when it lies inside "Samples", then its folder when only hidden entries remain
        there and it may go; with withArtworksBeside also a folder "artworks" beside that folder. */
    static void deleteMedia (const juce::File& file, bool withArtworksBeside);

    /** Runs the deletion after the database's outermost commit (at once outside a transaction). */
    static void deleteAfterCommit (Database* database, const juce::File& file, bool withArtworksBeside);

    /** Runs the function after the database's outermost commit (at once outside a transaction or
        without a database); never after a rollback. */
    static void afterCommit (Database* database, std::function<void()> function);

private:
    static juce::File resolved (const juce::File& folder);
    static bool mayDeleteFolder (const juce::File& folder);
};

} // namespace samples
