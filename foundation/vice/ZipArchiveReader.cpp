/*
 * Unpacks a libzip archive entry by entry, with nextIndex as the shared cursor: the lookups
 * describe the entry it points at and extractNext alone moves it on. An entry's name is turned
 * into a relative path, checked part by part and against the resolved destination, and only then
 * does writeEntry put data on disk. The destination and the flatten setting are read on each
 * extraction, so they have to be set before the first one.
 */
#include "foundation/vice/ZipArchiveReader.h"

#include "foundation/vice/FileUtilities.h"

#include <zip.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace vice
{

namespace zip_archive_reader_detail
{
    // Serves as both the read size and the output stream's buffer size, so memory use does not
    // grow with the entry.
    constexpr int pieceSize = 16384;

    // The path with symbolic links of its existing part resolved; the missing rest appended as it is.
    juce::String resolvedPath (const juce::File& file)
    {
        juce::File existing = file;
        juce::String rest;
        // realpath needs a path that exists, so the loop climbs to the nearest existing ancestor
        // and collects the missing names. With /a/link pointing to /b and x/y missing, /a/link/x/y
        // gives the rest "/x/y" and the result "/b/x/y". The root is its own parent, which ends
        // the climb.
        while (!pathExists (existing.getFullPathName(), false) && existing != existing.getParentDirectory())
        {
            rest = "/" + existing.getFileName() + rest;
            existing = existing.getParentDirectory();
        }

        char resolved[PATH_MAX];
        // An empty result means the path could not be resolved; liesInsideDestination takes it as
        // a refusal.
        if (::realpath (existing.getFullPathName().toRawUTF8(), resolved) == nullptr)
            return {};
        return juce::File (juce::String::fromUTF8 (resolved)).getFullPathName() + rest;
    }

    // Closes the entry on each of extractNext's many return paths after the open.
    struct OpenEntry
    {
        explicit OpenEntry (zip_file_t* file_) : file (file_) {}
        ~OpenEntry()
        {
            if (file != nullptr)
                zip_fclose (file);
        }
        zip_file_t* file;
        JUCE_DECLARE_NON_COPYABLE (OpenEntry)
    };
} // namespace zip_archive_reader_detail

ZipArchiveReader::ZipArchiveReader (const juce::String& path_, const juce::String& password_)
    : path (path_), password (password_)
{
    int error = 0;
    // The error code is not kept: a failed open shows only as a null archive, which the other
    // methods test for.
    archive = zip_open (path.toRawUTF8(), ZIP_CHECKCONS, &error);
    if (archive == nullptr)
        return;

    // libzip keeps the password as the archive's default, so the later zip_fopen needs no password
    // argument.
    if (password.isNotEmpty() && zip_set_default_password (archive, password.toRawUTF8()) != 0)
    {
        zip_discard (archive);
        archive = nullptr;
        return;
    }
    open = true;
}

ZipArchiveReader::~ZipArchiveReader()
{
    close();
}

int64_t ZipArchiveReader::getNumEntries() const
{
    return archive != nullptr ? zip_get_num_entries (archive, 0) : 0;
}

juce::String ZipArchiveReader::getComment() const
{
    if (archive == nullptr)
        return {};
    int length = 0;
    const char* comment = zip_get_archive_comment (archive, &length, 0);
    if (comment == nullptr || length <= 0)
        return {};
    return juce::String::fromUTF8 (comment, length);
}

bool ZipArchiveReader::lookUp (zip_stat_t& stat) const
{
    if (archive == nullptr || nextIndex < 0)
        return false;
    zip_stat_init (&stat);
    if (zip_stat_index (archive, static_cast<zip_uint64_t> (nextIndex), 0, &stat) != 0 ||
        stat.name == nullptr)
        return false;
    // The name is copied before stat is cleared and filled again by name. extractNext also opens
    // the entry by name, so the size found here belongs to the data that is read.
    const juce::String name = juce::String::fromUTF8 (stat.name);
    zip_stat_init (&stat);
    return zip_stat (archive, name.toRawUTF8(), 0, &stat) == 0 && stat.name != nullptr;
}

bool ZipArchiveReader::statCurrentEntry (zip_stat_t& stat) const
{
    return lookUp (stat);
}

bool ZipArchiveReader::getCurrentEntryName (juce::String& name) const
{
    zip_stat_t stat;
    if (!lookUp (stat))
        return false;
    name = juce::String::fromUTF8 (stat.name);
    return true;
}

// Flattened, "a/b/c.txt" becomes "c.txt". Otherwise one leading separator is dropped: "/a/b"
// becomes "a/b", while "//etc" becomes "/etc", still absolute, which extractNext refuses.
juce::String ZipArchiveReader::relativeTarget (const juce::String& name) const
{
    const juce::String separator (juce::File::getSeparatorString());
    auto relative = name.replace ("/", separator);
    if (flattenFolders)
        relative = relative.fromLastOccurrenceOf (separator, false, false);
    if (relative.startsWith (separator))
        relative = relative.substring (separator.length());
    return relative;
}

bool ZipArchiveReader::liesInsideDestination (const juce::File& target) const
{
    using namespace zip_archive_reader_detail;

    // This first test compares path texts only. With /out/d linking to /etc, the target /out/d/x
    // passes it, but its parent resolves to /etc and the last test refuses it.
    if (!target.isAChildOf (destination))
        return false;
    const auto folder = resolvedPath (destination);
    // The parent is resolved rather than the target, because a file is put in place by a rename,
    // which replaces a link at the target instead of following it.
    const auto resolved = resolvedPath (target.getParentDirectory());
    if (folder.isEmpty() || resolved.isEmpty())
        return false;
    // Equality covers entries placed directly in the destination, since a folder is not a child of
    // itself.
    return resolved == folder || juce::File (resolved).isAChildOf (juce::File (folder));
}

bool ZipArchiveReader::extractNext (juce::File& outFile)
{
    using namespace zip_archive_reader_detail;

    if (archive == nullptr)
        return false;

    zip_stat_t stat;
    if (!lookUp (stat))
        return false;

    const juce::String name = juce::String::fromUTF8 (stat.name);
    OpenEntry entry (zip_fopen (archive, stat.name, ZIP_FL_UNCHANGED));
    // Advanced before the checks, so a refused or unreadable entry is passed over and the next
    // call goes on with the one after it.
    ++nextIndex;
    if (entry.file == nullptr)
        return false;

    const bool isFolder = name.endsWith ("/");
    const auto relative = relativeTarget (name);
    if (flattenFolders && isFolder)
    {
        // Flattened, a folder entry names no file: there is nothing to make.
        outFile = destination;
        return true;
    }

    // Built part by part: a ".." part, an absolute remainder ("//etc") or a name that comes down to the
    // destination itself ("", "/", "./") is refused, and so is one that leads out through a link.
    juce::StringArray parts;
    parts.addTokens (relative, juce::File::getSeparatorString(), {});
    parts.removeEmptyStrings();
    parts.removeString (".");
    auto target = destination;
    for (const auto& part : parts)
        target = target.getChildFile (part);
    // Set before the refusal below, so the caller can report the target of a refused entry too.
    outFile = target;
    if (parts.isEmpty() || parts.contains ("..") || juce::File::isAbsolutePath (relative) ||
        !liesInsideDestination (target))
        return false;

    if (isFolder)
    {
        // Anything but a folder at this place would make createDirectory fail, so it is deleted
        // first; an existing folder keeps its contents.
        if (pathExists (target.getFullPathName(), false) && !target.isDirectory())
            target.deleteFile();
        return target.createDirectory().wasOk();
    }

    // Parent folders are made here because an archive need not list a folder before the files in
    // it.
    return target.getParentDirectory().createDirectory().wasOk() &&
           writeEntry (entry.file, static_cast<int64_t> (stat.size), target);
}

bool ZipArchiveReader::writeEntry (zip_file* file, int64_t size, const juce::File& target)
{
    using namespace zip_archive_reader_detail;

    // A short name of its own: one built from the entry's name could pass the file system's name limit.
    const auto temporary = target.getParentDirectory().getNonexistentChildFile (".unpacking", ".tmp", false);

    bool written = false;
    {
        // The enclosing block closes the stream before the size on disk is checked and the file is
        // renamed.
        juce::FileOutputStream stream (temporary, pieceSize);
        if (stream.openedOk())
        {
            juce::HeapBlock<char> piece (pieceSize);
            int64_t count = 0;
            bool ok = true;
            for (;;)
            {
                const auto got = zip_fread (file, piece.get(), pieceSize);
                if (got < 0)
                    ok = false;
                if (got <= 0)
                    break;
                count += got;
                // Counted before writing, so an entry that unpacks to more than its stated size
                // stops at the first piece too many. For 20000 bytes the pieces may be 16384 and
                // 3616; one further byte makes 20001 and fails.
                if (count > size || !stream.write (piece.get(), static_cast<size_t> (got)))
                {
                    ok = false;
                    break;
                }
            }
            if (ok)
            {
                stream.flush();
                // Flushing first brings a late write error into the status; the count test also
                // catches an entry that ends early.
                written = stream.getStatus().wasOk() && count == size && stream.getPosition() == size;
            }
        }
    }

    if (written && temporary.getSize() == size)
    {
        // A folder in the way is moved aside first and comes back when the file cannot take its place.
        juce::File aside;
        // A rename cannot put a file over a folder, but it does replace a link to one, so links
        // need no moving aside.
        if (target.isDirectory() && !target.isSymbolicLink())
        {
            aside = target.getParentDirectory().getNonexistentChildFile (".replaced", ".tmp", false);
            if (std::rename (target.getFullPathName().toRawUTF8(), aside.getFullPathName().toRawUTF8()) != 0)
            {
                temporary.deleteFile();
                return false;
            }
        }

        // Both names are in the same folder, so the rename replaces an existing file in one step
        // without copying.
        if (std::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
        {
            if (aside != juce::File())
                aside.deleteRecursively();
            return true;
        }

        if (aside != juce::File())
            std::rename (aside.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8());
    }
    // Reached after a failed or short write as well as a failed rename, so the temporary does not
    // stay behind.
    temporary.deleteFile();
    return false;
}

bool ZipArchiveReader::close()
{
    open = false;
    if (archive == nullptr)
        return false;

    // A failed zip_close leaves the handle allocated, so it has to be discarded; after a success
    // it is already freed.
    const bool closed = zip_close (archive) != -1;
    if (!closed)
        zip_discard (archive);
    archive = nullptr;
    return closed;
}

} // namespace vice
