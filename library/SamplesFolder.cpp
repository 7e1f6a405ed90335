/*
 * Removes media files from the library's own folder, along with folders left without visible
 * entries. Paths are resolved before they are compared, and a deletion can be tied to the end of a
 * database transaction, so that a rollback leaves the files in place.
 */
#include "library/SamplesFolder.h"

#include "library/Database.h"
#include "library/LibraryEnvironment.h"

#include <climits>
#include <cstdlib>

namespace samples
{

juce::File SamplesFolder::get()
{
    return LibraryEnvironment::getDataFolder().getChildFile ("Samples");
}

juce::File SamplesFolder::resolved (const juce::File& folder)
{
    char buffer[PATH_MAX];
    // realpath fails for a path that does not exist; the folder is then compared as written.
    if (realpath (folder.getFullPathName().toRawUTF8(), buffer) != nullptr)
        return juce::File (juce::String::fromUTF8 (buffer));
    return folder;
}

bool SamplesFolder::contains (const juce::File& file)
{
    if (file.getFullPathName().isEmpty())
        return false;
    const auto samples = resolved (get());
    const auto parent = resolved (file.getParentDirectory());
    return parent == samples || parent.isAChildOf (samples);
}

bool SamplesFolder::mayDeleteFolder (const juce::File& folder)
{
    const auto samples = resolved (get());
    const auto real = resolved (folder);
    // "Samples" itself is not its own child, so it is refused here, as is a folder reached through
    // a link.
    if (!real.isAChildOf (samples) || folder.isSymbolicLink())
        return false;
    const auto name = real.getFileName();
    return name != "_artworks" && name != "_downloads";
}

void SamplesFolder::deleteMedia (const juce::File& file, bool withArtworksBeside)
{
    if (!contains (file) || file.isDirectory())
        return;

    const auto folder = file.getParentDirectory();
    file.deleteFile();

    // If the file could not be deleted and is visible, it is found here and keeps the folder.
    const auto visible = folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*",
                                                juce::File::FollowSymlinks::no);
    for (const auto& entry : visible)
        if (!entry.isHidden() && !entry.getFileName().startsWithChar ('.'))
            return;

    if (!mayDeleteFolder (folder))
        return;
    folder.deleteRecursively (false);

    if (withArtworksBeside)
    {
        // For a file in "Samples/P/audio" this is "Samples/P/artworks". It gets its own check
        // because it may itself be a link.
        const auto artworks = folder.getSiblingFile ("artworks");
        if (artworks.isDirectory() && mayDeleteFolder (artworks))
            artworks.deleteRecursively (false);
    }
}

void SamplesFolder::afterCommit (Database* database, std::function<void()> function)
{
    if (database == nullptr)
    {
        function();
        return;
    }
    database->getConnection()->whenTransactionEnds (
        [function = std::move (function)] (bool committed)
        {
            if (committed)
                function();
        });
}

void SamplesFolder::deleteAfterCommit (Database* database, const juce::File& file, bool withArtworksBeside)
{
    // The lambda holds its own copy of the file, since it may run after the caller has returned.
    afterCommit (database, [file, withArtworksBeside] { deleteMedia (file, withArtworksBeside); });
}

} // namespace samples
