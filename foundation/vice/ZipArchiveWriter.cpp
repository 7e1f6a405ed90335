/*
 * Gathers files from disk into a libzip archive. Both addFile forms settle the entry's name and go
 * through addEntry, which only registers the file as a source, so added files have to stay in
 * place until close writes the archive. The destructor closes too but drops the result, so a
 * caller who needs to know calls close itself.
 */
#include "foundation/vice/ZipArchiveWriter.h"

#include <zip.h>

namespace vice
{

ZipArchiveWriter::ZipArchiveWriter (const juce::String& path_, const juce::String& label_,
                                    const juce::String& password_)
{
    open (path_, label_, password_);
}

ZipArchiveWriter::~ZipArchiveWriter()
{
    close();
}

bool ZipArchiveWriter::open (const juce::String& path_, const juce::String& label_,
                             const juce::String& password_)
{
    // Writes out an archive that is still open; its result is dropped here.
    close();
    path = path_;
    label = label_;
    password = password_;

    int error = 0;
    archive = zip_open (path.toRawUTF8(), ZIP_CREATE, &error);
    if (archive == nullptr)
        return false;

    if (password.isNotEmpty() && zip_set_default_password (archive, password.toRawUTF8()) != 0)
    {
        // Discarding instead of closing leaves the file on disk untouched.
        zip_discard (archive);
        archive = nullptr;
        return false;
    }
    return true;
}

bool ZipArchiveWriter::addFile (const juce::File& file, bool compress)
{
    return addEntry (file, file.getFileName(), compress);
}

bool ZipArchiveWriter::addFile (const juce::File& file, const juce::String& folder, bool compress)
{
    return addEntry (file, folder + "/" + file.getFileName(), compress);
}

bool ZipArchiveWriter::addEntry (const juce::File& file, const juce::String& name, bool compress)
{
    // libzip reads the file only when the archive is written: a missing one would fail the whole archive.
    if (archive == nullptr || !file.existsAsFile())
        return false;

    auto* source = zip_source_file (archive, file.getFullPathName().toRawUTF8(), 0, file.getSize());
    if (source == nullptr)
        return false;

    // On success the archive takes over the source; on failure it still belongs to this method,
    // which has to free it.
    const auto index = zip_file_add (archive, name.toRawUTF8(), source, ZIP_FL_OVERWRITE);
    if (index < 0)
    {
        zip_source_free (source);
        return false;
    }

    if (!compress)
        zip_set_file_compression (archive, static_cast<zip_uint64_t> (index), ZIP_CM_STORE, 0);
    return true;
}

bool ZipArchiveWriter::close()
{
    if (archive == nullptr)
        return false;

    // zip_close frees the handle only on success, so a failure needs the discard.
    const bool written = zip_close (archive) != -1;
    if (!written)
        zip_discard (archive);
    archive = nullptr;
    return written;
}

} // namespace vice
