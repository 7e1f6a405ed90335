#pragma once

#include "packs/ImportReaders.h"

#include "control/Controlled.h"
#include "engine/import/CollectionInterface.h"
#include "engine/import/ImportRequest.h"
#include "foundation/task/JoiningThreadPool.h"

#include "program/OwnedAlerts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace torvane_engine
{

class DeviceMapper;

/** The sample library's command object, "Collection" (family 29, device 1): its fourteen controls (imports,
    the detail windows, deleting, duplicating, resetting and exporting packs, deleting and revealing tracks,
    deleting recordings, the import state), the import walk over files and folders, the job pool on which
    imports, exports and track analyses run, and the library folders.

    Threads. Commands may come on any thread; those not on the message thread are posted to this object and
    run there, so every box and window opens on the message thread. Jobs are queued from any thread and run
    on the pool's four threads; the walk runs on the thread that calls it (a job's). The import state is
    written from any thread and read from any (the state-out thread among them). */
class Collection : public control::Controlled, private juce::MessageListener, public CollectionInterface
{
public:
    /** Control ids. */
    struct Ids
    {
        static constexpr uint32_t importFile = 1, importAndLoadFile = 2, showRecordDetails = 3,
                                  showPackDetails = 4, showNewPackDialog = 5, deletePack = 6,
                                  duplicatePack = 7, resetPack = 8, exportPack = 9, deleteSampleTrack = 10,
                                  revealSampleTrack = 11, deleteSessionRecording = 12, importRunning = 13,
                                  importState = 14;
    };

    /** The detail windows the Show controls open. */
    enum class Window
    {
        record,
        pack,
        newPack
    };

    /** Makes a detail window's content for a row id (0 for a new pack) and whether alt is held; null for
        none. The window issues register one each from the user-interface layer. */
    using WindowFactory = std::function<std::unique_ptr<juce::Component> (juce::int64 id, bool altDown)>;

    /** Picks the archive an export writes from the proposed file and the wildcard, handing it to chosen
        (a null file cancels), at once or later on the message thread. Empty: JUCE's save chooser, owned by
        the collection and taken down with it. */
    using ExportChooser = std::function<void (const juce::File& proposed, const juce::String& wildcard,
                                              std::function<void (const juce::File&)> chosen)>;

    /** Registers with the engine the factory that makes the Session's Collection (over the installed
        readers). Start-up, message thread. */
    static void registerFactory();

    /** Registers the content factory of a window (empty: none). Start-up, message thread. */
    static void setWindowFactory (Window window, WindowFactory factory);

    /** Deletes every detail window the Show controls opened that is still open. Their content reads the
        session, the library and the skin, so the program's end calls it before any of them goes. Message
        thread. */
    static void closeWindows();

    /** Creates the library folders and the default thumbnails that are missing. Any thread. */
    static void createLibraryFolders();

    /** The built-in default artwork, 652 by 652 pixels. Any thread. */
    static juce::Image makeDefaultArtwork();

    /** The folder of the packs that ship with the application (the library environment's, else "Sample
        Packs" in "Resources" two levels above the executable, worked out once; none while the executable
        is unknown). Any thread. */
    static juce::File getBuiltInPacksFolder();
    /** Forgets the folder worked out, so that the next question works it out again (the process's tests,
        each with an executable of its own). Any thread. */
    static void forgetBuiltInPacksFolder();
    /** Threads of the job pool. */
    static constexpr int kPoolThreads = 4;

    /** How long destruction lets running jobs finish before it asks them to stop. */
    static constexpr int kShutdownGraceMs = 30000;

    /** A Collection with its pool and controls, registered with the control centre (when there is one) and
        the device mapper, handing files to the readers; makes the library folders. Message thread. */
    explicit Collection (DeviceMapper& mapper, ImportReaders readers = ImportReaders::installed());

    /** Removes the queued jobs, lets the running ones finish for up to kShutdownGraceMs, then asks them to
        stop and waits until they have; no job thread is ever killed. Message thread. */
    ~Collection() override;

    /** Ends every job and the pool's threads, so that no job (nor its request's end) reaches the
        Collection afterwards; the destructor does it, a subclass whose overrides the jobs call does it in
        its own destructor. Message thread. */
    void finishJobs();

    Collection (const Collection&) = delete;
    Collection& operator= (const Collection&) = delete;

    /** "ImportFile": imports the paths (separated by "|") with `overwrite`. Any thread. */
    void importFile (const juce::String& paths);
    /** "ImportAndLoadFile": as importFile, then makes the imported pack current. Any thread. */
    void importAndLoadFile (const juce::String& paths);
    /** "ShowRecordDetails": the recording details window of the recording id. Any thread. */
    void showRecordDetails (const juce::String& recordingIdText);
    /** "ShowNewPackDialog": the new pack window. Any thread. */
    void showNewPackDialog();
    /** "DeletePack": deletes the pack after confirmation, asking what becomes of its tracks; the questions
        are answered through the message loop, after this returns. Any thread. */
    void deletePack (int packId);
    /** "DuplicatePack": copies the pack as a user pack. Any thread. */
    void duplicatePack (int packId);
    /** "ResetPack": re-imports the pack from its reset files after confirmation. Any thread. */
    void resetPack (int packId);
    /** "ExportPack": writes the pack (or its product) into an archive the user picks. Any thread. */
    void exportPack (int packId);
    /** "DeleteSampleTrack": deletes the track after confirmation. Any thread. */
    void deleteSampleTrack (int trackId);
    /** "RevealSampleTrack": opens the folder of the track's media file. Any thread. */
    void revealSampleTrack (int trackId);
    /** "DeleteSessionRecorging": deletes the recording after confirmation. Any thread. */
    void deleteSessionRecording (int recordingId);

    /** Replaces the save chooser of exports (tests). Message thread. */
    void setExportChooser (ExportChooser chooser) { exportChooser = std::move (chooser); }

    bool importPath (const juce::String& paths, const ImportRequest& request) override;
    bool importSingleFile (const juce::File& file, ImportRequest& request) override;
    bool analyseTrack (juce::int64 trackId) override;
    void setImportState (bool running, const juce::String& text) override;
    double getMaximumSampleLength() const override;
    void showPackDetails (const juce::String& packIdText) override;

    /** Walks the folder: its "*.json" documents, with `importDefaults` its default documents, every entry,
        then every sub-folder. True when the folder was walked. Job threads. */
    bool importDirectory (const juce::File& folder, ImportRequest& request);

    /** Queues the export of every pack of the product id into the archive; true. Any thread. */
    bool exportByProductId (const juce::File& archive, const juce::String& productId,
                            const ImportRequest& request);

    /** Queues the export of the pack into the archive; true. Any thread. */
    bool exportByPackId (const juce::File& archive, juce::int64 packId, const ImportRequest& request);

    /** Adds a job that the pool deletes once finished. Any thread. */
    void addJob (juce::ThreadPoolJob* job);

    /** True while the pool holds a queued or running job. Any thread. */
    bool hasRunningJobs() const;

    /** The job pool. Any thread. */
    juce::ThreadPool& getPool() noexcept { return *pool; }

    /** The readers the walk and the jobs hand files to. Any thread. */
    const ImportReaders& getReaders() const noexcept { return readers; }

    /** The text of the running import step. Any thread. */
    juce::String getImportState() const;

    /** True while an import request is alive or reporting. Any thread. */
    bool isImportRunning() const { return importRunning.load(); }

    /** Shortens the time destruction lets running jobs finish (tests). Message thread. */
    void setShutdownGrace (int milliseconds) noexcept { shutdownGraceMs = milliseconds; }

    /** Splits an import text into its paths: tokens between "|", a token in double quotes unquoted. */
    static juce::StringArray splitPaths (const juce::String& text);

    /** Whether a question or notice of a deletion or reset is up. Message thread. */
    bool isAsking() const noexcept { return alerts.isShowing(); }

private:
    void askWhatBecomesOfTracks (int packId);
    void chooseExportArchive (int packId, ImportRequest request);
    void resetConfirmedPack (int packId);
    /** Asks with OK and Cancel through the owned alerts; confirmed runs after OK. Message thread. */
    void confirmThen (const juce::String& title, const juce::String& message,
                      std::function<void()> confirmed);
    bool walkDirectory (const juce::File& folder, ImportRequest& request);
    bool postIfNotOnMessageThread (uint32_t type, int integer, const juce::String& text);
    void queueImportCommand (const juce::String& paths, bool loadAfterImport);
    void handleMessage (const juce::Message& message) override;
    void showWindow (Window window, const juce::String& title, juce::int64 id, bool altDown);
    void postControlState (uint32_t id, const control::ControlValue& value) const;

    DeviceMapper& deviceMapper;
    ImportReaders readers;
    ExportChooser exportChooser;
    std::atomic<bool> importRunning{false};
    mutable std::mutex stateLock;
    juce::String importStateText;
    int shutdownGraceMs = kShutdownGraceMs;
    std::unique_ptr<task::JoiningThreadPool> pool;
    // The deletions' and the reset's boxes: answered through the message loop, taken down with the
    // collection.
    program::OwnedAlerts alerts;
    // JUCE's save chooser of an export, when no chooser is set; its answer is guarded by the token.
    std::unique_ptr<juce::FileChooser> saveChooser;
    std::shared_ptr<bool> token = std::make_shared<bool> (true);

    JUCE_LEAK_DETECTOR (Collection)
};

} // namespace torvane_engine
