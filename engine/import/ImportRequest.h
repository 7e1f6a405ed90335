#pragma once

#include "engine/import/ImportPathList.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace torvane_engine
{

/** The record that travels with one import or export: what the caller asks (flags, imposed product id,
    target pad, export codec) and what the walk and the readers collected (lists of paths, the resulting
    pack and track ids). Copyable; each job holds its own copy, whose `job` points back at that job.

    Making a request (copies excepted) sets the Collection's import state to running with the empty text;
    destroying any copy clears it and, when asked to, makes the produced pack current. Both reach the
    Session only while it hands out its Collection (see ImportSession). A copy is used by one thread at a
    time. */
class ImportRequest
{
public:
    /** Initial values; sets the import state to running and reads the held modifier keys. Any thread. */
    ImportRequest();

    /** Copies every member, `job` included, leaving the import state alone. Any thread. */
    ImportRequest (const ImportRequest&) = default;
    ImportRequest& operator= (const ImportRequest&) = default;

    /** Clears the import state; makes `packId` current with `loadAfterImport`. Any thread. */
    ~ImportRequest();

    /** True once the owning job has been asked to stop. The owning job's thread. */
    bool isCancelled() const;

    /** Sets the import state to running with the text. Any thread. */
    void setProgress (const juce::String& text) const;

    /** Marks the request failed because the library refused to keep a read (a full disk, say): the walk
        stops and the import answers false. Shows it once in an "Import error:" alert, posted to the message
        thread, unless `reportLibraryFailure` is off. The owning job's thread. */
    void failLibraryWrite (const juce::String& path);

    /** True once the library refused to keep a read of this request. The owning job's thread. */
    bool hasLibraryFailed() const { return libraryFailed; }

    /** Shows the files refused for their length in an "Import error:" alert, posted to the message thread;
        nothing when there are none. Any thread. */
    void reportIgnoredFiles() const;

    /** Called by the import commands once their job is queued; it does nothing. Any thread. */
    void onFinished() {}

    /** The media import's length rule: true when a file of that duration is taken (no limit, within the
        limit, or a modifier key was held), else the path joins `lengthIgnored` and the answer is false. */
    bool admitLength (const juce::String& path, double durationSeconds);

    /** The longest sample in milliseconds: the Session's Collection's answer, else the edition's. Any
        thread. */
    static double getMaximumSampleLength();

    /** The text of the length report for the file names and the limit in milliseconds. */
    static juce::String makeIgnoredFilesMessage (const juce::StringArray& fileNames, double maximumMs);

    /** Media files and track documents read into the library. */
    ImportPathList imported;
    /** Pack documents read. */
    ImportPathList importedDocuments;
    /** Files not imported: already in the library, no media file, or a ".json" file that is no object. */
    ImportPathList rejected;
    /** Pack documents whose pack could not be inserted. */
    ImportPathList duplicateDocuments;
    /** Update existing rows instead of inserting. */
    bool overwrite = false;
    /** Import a folder's default documents first. */
    bool importDefaults = false;
    /** Product id imposed on the imported pack. */
    juce::String productId;
    /** Delete the archive once imported. */
    bool deleteArchiveAfterImport = false;
    /** Store media paths in portable form. */
    bool portablePaths = false;
    /** Grid kind of the pad that receives the import (0 loop grid, 1 drum grid), -1 for none. */
    int targetGrid = -1;
    /** That pad's position: column << 16 | row (row as a signed 16-bit value), -1 for none. */
    int targetCell = -1;
    /** Make the imported pack current when done. */
    bool loadAfterImport = false;
    /** Show a library failure in the import's own "Import error:" alert. Off for a caller that tells the
        user itself from `whenImported` (by `hasLibraryFailed`), so that one failure gives one message. */
    bool reportLibraryFailure = true;
    /** The pack produced by the last pack document read, -1 for none. */
    juce::int64 packId = -1;
    /** The track produced by the last media file or track document read, -1 for none. */
    juce::int64 trackId = -1;
    /** Media files refused for exceeding the maximum sample length. */
    ImportPathList lengthIgnored;
    /** Paths the walk skips. */
    ImportPathList excluded;
    /** Export only: "" copies audio as it is, "ogg" or "flac" converts audio tracks. */
    juce::String codec;
    /** Export only: name exported media after their tracks. */
    bool cleanupNames = false;
    /** A modifier key was held when the request was made; lifts the maximum sample length. */
    bool modifierHeld = false;
    /** Called once by an import job whose walk has ended (not one that was stopped), with the job's copy
        (its `packId` tells whether a pack went into the library), on the job's thread; empty: nothing. */
    std::function<void (const ImportRequest&)> whenImported;
    /** The job that owns this copy, not owned; null for none. */
    juce::ThreadPoolJob* job = nullptr;

private:
    /** Shows the message in an "Import error:" alert, posted to the message thread. Any thread. */
    static void postImportError (const juce::String& message);

    bool libraryFailed = false;
};

} // namespace torvane_engine
