#pragma once

#include "packs/ImportReaders.h"

#include <juce_core/juce_core.h>

namespace settings
{
class SettingsManager;
}

namespace torvane_engine
{

class Collection;
class ImportRequest;

/** Pack archives: zip files holding one pack document folder. Imports extract an archive into its own
    folder of "Samples" and read that folder into the library; exports write the document folder of packs
    into a fresh temporary folder and zip it. Entries of documents are deflated, media and artworks
    stored; the archive password of the settings decrypts entries written with it. The worker thread of
    the import, export or download job that calls them. */
struct PackArchives
{
    /** The password archives are read and written with unless the setting holds another. */
    static constexpr const char* kDefaultPassword = "7qRtWz2Kbe";
    /** The setting holding the archive password (persistent, on no page). */
    static constexpr const char* kPasswordSettingName = "packArchivePassword";
    static constexpr int kPasswordSettingId = 0x0e010002;
    /** The name of the temporary folder an export is written into (the next free one when taken). */
    static constexpr const char* kExportFolderName = "temp_torvaneExport";

    /** Extracts the archive into "Samples"/its name and reads that folder into the library: true when
        the archive was read whole and the folder imported. An error, a refused name or a cancellation
        imports nothing and leaves only what was there before; with `deleteArchiveAfterImport` the archive
        goes after a successful import only. */
    static bool unarchive (Collection& collection, ImportRequest& request, const juce::File& archive,
                           int sampleSourceId);

    /** Writes every pack of the product id into the archive; false (and no archive) when there are none
        or it cannot be written. */
    static bool exportProductArchive (ImportRequest& request, const juce::File& archive,
                                      const juce::String& productId);

    /** Writes the pack into the archive; false (and no archive) when there is none or it cannot be
        written. */
    static bool exportPackArchive (ImportRequest& request, const juce::File& archive, juce::int64 packId);

    /** Zips every file under the folder into the archive (written beside it and renamed over it), reveals
        it in the file manager, and deletes the folder when asked (also on failure). False, with the
        failure logged and no archive, when it cannot be written. */
    static bool zipFolder (const juce::File& archive, const juce::File& folder, bool deleteFolder);

    /** The folder an archive extracts into; a non-existent file for names that are no folder of their
        own in "Samples" (empty, ".", "..", "_artworks", "_downloads"). */
    static juce::File extractionFolder (const juce::File& archive);

    /** Creates a fresh, private export folder in the temporary folder: "temp_torvaneExport" or the first
        free of its numbered names; a non-existent file when none could be made. */
    static juce::File makeExportFolder();

    /** The archive password: the setting's when declared and not empty, else the default. Any thread. */
    static juce::String password();

    /** Declares the password setting on the manager, which password() then reads. Start-up, message
        thread. */
    static void declareSettings (settings::SettingsManager& manager);

    /** Stops reading the manager (the default password again), before it goes. Message thread. */
    static void forgetSettings();

    /** The table with the archive entries filled. */
    static ImportReaders addTo (ImportReaders readers);

    /** Installs the installed table with the archive entries filled. Start-up, message thread. */
    static void install();
};

} // namespace torvane_engine
