#include "packs/PackArchives.h"

#include "packs/Collection.h"
#include "packs/PackDocumentWriter.h"

#include "engine/import/ImportRequest.h"
#include "foundation/sys/DesktopOpener.h"
#include "foundation/vice/ZipArchiveReader.h"
#include "foundation/vice/ZipArchiveWriter.h"
#include "library/Collection.h"
#include "library/SamplePack.h"
#include "library/SamplesFolder.h"
#include "settings/SettingsManager.h"

#include <zip.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <sys/stat.h>

namespace torvane_engine
{

namespace
{
    std::atomic<settings::SettingsManager*> archiveSettings{nullptr};

    void logArchive (const juce::String& text)
    {
        juce::Logger::writeToLog ("Packs: " + text);
    }

    enum class Extraction
    {
        whole,
        failed,
        cancelled
    };

    /** The bytes the archive's entries declare in its central directory; -1 when it cannot be read. */
    juce::int64 declaredSize (const juce::File& archive)
    {
        int error = 0;
        auto* handle = zip_open (archive.getFullPathName().toRawUTF8(), ZIP_RDONLY, &error);
        if (handle == nullptr)
            return -1;
        juce::int64 total = 0;
        const auto count = zip_get_num_entries (handle, 0);
        for (zip_int64_t i = 0; i < count && total >= 0; ++i)
        {
            zip_stat_t stat;
            zip_stat_init (&stat);
            if (zip_stat_index (handle, (zip_uint64_t)i, 0, &stat) != 0 ||
                (stat.valid & ZIP_STAT_SIZE) == 0 ||
                stat.size > (zip_uint64_t)std::numeric_limits<juce::int64>::max() - (zip_uint64_t)total)
                total = -1;
            else
                total += (juce::int64)stat.size;
        }
        zip_discard (handle);
        return total;
    }

    /** The most an archive may expand to: a hundred times its size (at least 16 MB, for small archives of
        documents that pack well), and never more than the folder's volume has free. */
    juce::int64 expansionBound (const juce::File& archive, const juce::File& folder)
    {
        const auto bySize = juce::jmax ((juce::int64)16 * 1024 * 1024, archive.getSize() * 100);
        return juce::jmin (bySize, folder.getBytesFreeOnVolume());
    }

    /** Extracts every entry into the folder; whole only when each entry of the archive was written (the
        reader answers false both at the end and on an error: the count tells them apart). */
    Extraction extractInto (const juce::File& archive, const juce::File& folder, const ImportRequest& request)
    {
        vice::ZipArchiveReader reader (archive.getFullPathName(), PackArchives::password());
        if (!reader.isOpen())
            return Extraction::failed;

        // A bomb is refused before its first byte is written; an entry that writes past its declared
        // size fails in the reader.
        const auto declared = declaredSize (archive);
        const auto bound = expansionBound (archive, folder);
        if (declared < 0 || declared > bound)
        {
            logArchive ("the archive " + archive.getFullPathName().quoted() + " declares " +
                        juce::String (declared) + " bytes, more than the " + juce::String (bound) +
                        " it may expand to; nothing of it was extracted");
            return Extraction::failed;
        }
        reader.setDestinationFolder (folder);

        const auto total = reader.getNumEntries();
        int64_t extracted = 0;
        for (;;)
        {
            if (request.isCancelled())
                return Extraction::cancelled;
            juce::File written;
            if (!reader.extractNext (written))
                break;
            ++extracted;
        }
        return extracted == total ? Extraction::whole : Extraction::failed;
    }

    /** Moves the staged tree into the target: files replace what has their name, other files stay. A
        link in the way is replaced by a folder of its own, never followed. */
    bool moveTree (const juce::File& from, const juce::File& to)
    {
        if (to.isSymbolicLink() || (to.exists() && !to.isDirectory()))
            to.deleteFile();
        if (!to.createDirectory().wasOk())
            return false;

        for (const auto& entry : from.findChildFiles (juce::File::findFilesAndDirectories, false, "*",
                                                      juce::File::FollowSymlinks::no))
        {
            const auto destination = to.getChildFile (entry.getFileName());
            if (entry.isDirectory())
            {
                if (!moveTree (entry, destination))
                    return false;
                continue;
            }
            if (destination.isSymbolicLink())
                destination.deleteFile();
            else if (destination.isDirectory())
                destination.deleteRecursively();
            if (std::rename (entry.getFullPathName().toRawUTF8(),
                             destination.getFullPathName().toRawUTF8()) != 0)
                return false;
        }
        return true;
    }

    /** Makes a new folder of the parent, private to this process: the base name, else the first free of
        base(2), base(3), ...; never one that was there before, nor a link. A non-existent file when none
        could be made. */
    juce::File makeFreshFolder (const juce::File& parent, const juce::String& base)
    {
        for (int n = 1; n <= 10000; ++n)
        {
            const auto folder =
                parent.getChildFile (base + (n == 1 ? juce::String() : "(" + juce::String (n) + ")"));
            if (::mkdir (folder.getFullPathName().toRawUTF8(), 0700) == 0)
                return folder;
            if (errno != EEXIST)
                return {};
        }
        return {};
    }

    /** Writes the archive beside its place and renames it over it; false leaves no archive of this call. */
    bool writeArchive (const juce::File& archive, const juce::File& folder)
    {
        const auto temporary = archive.getParentDirectory().getNonexistentChildFile (
            "." + archive.getFileName() + ".writing", "", false);
        const auto fail = [&] (const juce::String& why)
        {
            logArchive ("the archive " + archive.getFullPathName().quoted() +
                        " could not be written: " + why);
            temporary.deleteFile();
            return false;
        };

        vice::ZipArchiveWriter writer;
        if (!writer.open (temporary.getFullPathName(), archive.getFileName(), PackArchives::password()))
            return fail ("it cannot be created");

        juce::Array<juce::File> files;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles,
                                                                juce::File::FollowSymlinks::no))
            files.add (entry.getFile());
        files.sort();

        for (const auto& file : files)
        {
            const auto parent = file.getParentDirectory();
            const auto entryFolder = parent == folder ? juce::String() : parent.getRelativePathFrom (folder);
            if (!writer.addFile (file, entryFolder, file.getFileExtension() == ".json"))
            {
                writer.close();
                return fail (file.getFullPathName().quoted() + " cannot be added");
            }
        }

        if (!writer.close())
            return fail ("it cannot be closed");
        if (!temporary.existsAsFile())
            return fail ("there is nothing to write");
        if (std::rename (temporary.getFullPathName().toRawUTF8(), archive.getFullPathName().toRawUTF8()) != 0)
            return fail ("it cannot replace the file there");
        return true;
    }

    samples::Database* archiveLibrary()
    {
        auto* library = samples::Collection::getInstance();
        return library != nullptr ? library->getDatabase() : nullptr;
    }

    juce::int64 productRowId (const juce::String& productId)
    {
        auto* database = archiveLibrary();
        return database != nullptr ? database->findId ("samplePacks", {{"productId", productId}}) : -1;
    }

    /** Removes what a stopped or failed import left of a product new to the library: its packs with their
        sessions and the tracks no other pad uses (their files stay: the extraction folder holds them). */
    void removeProduct (const juce::String& productId)
    {
        auto* database = archiveLibrary();
        if (database == nullptr)
            return;
        for (auto* row : database->selectItems ("samplePacks", {{"productId", productId}}))
            if (!samples::SamplePack (row).removeWithContents (true, false))
                logArchive ("what the import left of " + productId.quoted() + " could not be removed");
    }

    bool exportArchive (const juce::File& archive, const std::function<bool (const juce::File&)>& write)
    {
        const auto folder = PackArchives::makeExportFolder();
        if (folder == juce::File())
        {
            logArchive ("no export folder could be made for " + archive.getFullPathName().quoted());
            return false;
        }
        if (!write (folder))
        {
            logArchive ("the packs of " + archive.getFullPathName().quoted() + " could not be written");
            folder.deleteRecursively();
            return false;
        }
        return PackArchives::zipFolder (archive, folder, true);
    }
} // namespace

juce::String PackArchives::password()
{
    if (auto* manager = archiveSettings.load();
        manager != nullptr && manager->hasSetting (kPasswordSettingId))
        if (const auto text = manager->getValueCopy (kPasswordSettingId).getString(); text.isNotEmpty())
            return text;
    return kDefaultPassword;
}

void PackArchives::declareSettings (settings::SettingsManager& manager)
{
    if (!manager.hasSetting (kPasswordSettingId))
    {
        settings::Setting setting (kPasswordSettingId);
        setting.declare (kPasswordSettingName, settings::PropertyValue (juce::String (kDefaultPassword)));
        setting.setSecret (true);
        manager.addSetting (setting);
    }
    archiveSettings = &manager;
}

void PackArchives::forgetSettings()
{
    archiveSettings = nullptr;
}

juce::File PackArchives::extractionFolder (const juce::File& archive)
{
    const auto name = archive.getFileNameWithoutExtension();
    for (const auto* refused : {"", ".", "..", "_artworks", "_downloads"})
        if (name == refused)
            return {};
    return samples::SamplesFolder::get().getChildFile (name);
}

juce::File PackArchives::makeExportFolder()
{
    return makeFreshFolder (juce::File::getSpecialLocation (juce::File::tempDirectory), kExportFolderName);
}

bool PackArchives::unarchive (Collection& collection, ImportRequest& request, const juce::File& archive, int)
{
    request.setProgress (TRANS ("Unarchiving ") + archive.getFileNameWithoutExtension());
    const auto target = extractionFolder (archive);
    if (target == juce::File())
    {
        logArchive ("the archive " + archive.getFullPathName().quoted() + " names no folder of its own");
        return false;
    }

    // The entries are staged beside the target, which changes only once the archive has been read whole.
    const auto samplesFolder = target.getParentDirectory();
    if (!samplesFolder.createDirectory().wasOk())
        return false;
    const auto staging = makeFreshFolder (samplesFolder, ".unpacking");
    if (staging == juce::File())
        return false;

    const auto extraction = extractInto (archive, staging, request);
    if (extraction != Extraction::whole || request.isCancelled())
    {
        if (extraction == Extraction::failed)
            logArchive ("the archive " + archive.getFullPathName().quoted() + " could not be read");
        staging.deleteRecursively();
        return false;
    }

    const auto created = !target.exists();
    const auto moved = moveTree (staging, target);
    staging.deleteRecursively();
    if (!moved)
    {
        logArchive ("the archive " + archive.getFullPathName().quoted() + " could not be moved into place");
        if (created)
            target.deleteRecursively();
        return false;
    }

    // Artwork images come in through their track documents, never as media of their own.
    request.excluded.add (target.getChildFile ("artworks").getFullPathName());
    request.excluded.add (
        target.getChildFile (archive.getFileName()).getChildFile ("artworks").getFullPathName());

    // A product that was not in the library before reads as installed only when the whole import went.
    const auto productWasThere = request.productId.isEmpty() || productRowId (request.productId) >= 0;
    const auto imported = collection.importDirectory (target, request) && !request.isCancelled();
    if (!imported && !productWasThere)
        removeProduct (request.productId);
    if (imported && request.deleteArchiveAfterImport)
        archive.deleteFile();
    return imported;
}

bool PackArchives::exportProductArchive (ImportRequest& request, const juce::File& archive,
                                         const juce::String& productId)
{
    const auto rows = PackDocumentWriter::productRows (productId);
    if (rows.isEmpty())
    {
        logArchive ("no pack bears the product id of " + archive.getFullPathName().quoted());
        return false;
    }
    return exportArchive (archive, [&] (const juce::File& folder)
                          { return PackDocumentWriter::writePackDocuments (folder, rows, request); });
}

bool PackArchives::exportPackArchive (ImportRequest& request, const juce::File& archive, juce::int64 packId)
{
    return exportArchive (archive,
                          [&] (const juce::File& folder) {
                              return PackDocumentWriter::writePackDocumentsForPack (folder, packId, request);
                          });
}

bool PackArchives::zipFolder (const juce::File& archive, const juce::File& folder, bool deleteFolder)
{
    const auto written = writeArchive (archive, folder);
    if (written)
        sys::openWithDesktop (archive.getParentDirectory());
    if (deleteFolder)
        folder.deleteRecursively();
    return written;
}

ImportReaders PackArchives::addTo (ImportReaders readers)
{
    readers.unarchive = &PackArchives::unarchive;
    readers.exportProductArchive = &PackArchives::exportProductArchive;
    readers.exportPackArchive = &PackArchives::exportPackArchive;
    return readers;
}

void PackArchives::install()
{
    ImportReaders::install (addTo (ImportReaders::installed()));
}

} // namespace torvane_engine
