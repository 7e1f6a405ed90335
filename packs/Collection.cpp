/*
 * Carries out the library's commands: importing, exporting, resetting, duplicating and deleting
 * packs, tracks and recordings. A command called off the message thread posts itself as a
 * CollectionCommand, and handleMessage calls the same method again there; it then looks up the
 * row, asks the user where needed, and changes the library or queues a job. Jobs run on a
 * low-priority pool and use the import methods here, with each thread keeping its own set of
 * walked folders. The import state is shared between threads under stateLock. The pool has to be
 * finished before the object goes, as its jobs refer back to it.
 */
#include "packs/Collection.h"

#include "packs/AnalyseTrackJob.h"
#include "packs/DocumentJson.h"
#include "packs/ExporPackIdJob.h"
#include "packs/ExporProductIdJob.h"
#include "packs/ImportFilters.h"
#include "packs/ImportPathJob.h"
#include "packs/LibraryTransaction.h"

#include "control/ControlCenter.h"
#include "control/ControlInfo.h"
#include "control/ControlState.h"
#include "control/ControllableHost.h"
#include "control/MethodInputControl.h"
#include "control/MethodOutputControl.h"
#include "control/TriggerMethodInputControl.h"
#include "engine/core/DeviceMapper.h"
#include "engine/import/ImportSession.h"
#include "engine/session/UserProductId.h"
#include "foundation/sys/DesktopOpener.h"
#include "foundation/vice/FileChoosers.h"
#include "library/Collection.h"
#include "library/LibraryEnvironment.h"
#include "library/SamplePack.h"
#include "library/SampleTrack.h"
#include "library/SessionRecording.h"

#include <algorithm>
#include <climits>
#include <map>
#include <cstdlib>
#include <unordered_set>
#include <utility>
#include <vector>

namespace torvane_engine
{

namespace
{
    /** The sample source number of files that come with a document or an archive. */
    constexpr int kDocumentSampleSource = 4;

    /** The folders the outermost walk of this thread has entered, by resolved path; null outside a walk. */
    thread_local std::unordered_set<juce::String>* walkedFolders = nullptr;

    /** The folder's path with every link resolved, or its full path when that fails. */
    juce::String resolvedFolderPath (const juce::File& folder)
    {
        char resolved[PATH_MAX];
        // realpath fails when, for example, the folder does not exist; the unresolved path then
        // has to serve.
        if (::realpath (folder.getFullPathName().toRawUTF8(), resolved) != nullptr)
            return juce::String::fromUTF8 (resolved);

        return folder.getFullPathName();
    }

    bool isArchiveExtension (const juce::String& extension)
    {
        return extension == ".zip" || extension == ".tvnl" || extension == ".tvnv";
    }

    // Used for the object's own address and for the states postControlState sends, so the two have
    // to stay the same pair.
    constexpr uint32_t kCollectionFamily = 29;
    constexpr uint32_t kCollectionDevice = 1;

    /** A command posted to the message thread: its control id and argument. */
    struct CollectionCommand : juce::Message
    {
        // A command uses either the integer or the text; the other is passed as 0 or empty.
        CollectionCommand (uint32_t commandType, int commandInteger, juce::String commandText)
            : type (commandType), integer (commandInteger), text (std::move (commandText))
        {
        }

        uint32_t type;
        int integer;
        juce::String text;
    };

    std::mutex& windowFactoryLock()
    {
        // Created on first use, so a factory can be registered during static initialisation
        // without depending on its order.
        static std::mutex lock;
        return lock;
    }

    std::map<Collection::Window, Collection::WindowFactory>& windowFactories()
    {
        static std::map<Collection::Window, Collection::WindowFactory> factories;
        return factories;
    }

    /** The detail windows shown so far (those closed since are null). Message thread. */
    std::vector<juce::Component::SafePointer<juce::Component>>& openWindows()
    {
        static std::vector<juce::Component::SafePointer<juce::Component>> windows;
        return windows;
    }

    samples::Database* libraryDatabase()
    {
        auto* library = samples::Collection::getInstance();
        return library != nullptr ? library->getDatabase() : nullptr;
    }

    samples::Database::DatabaseItem::Ptr libraryRow (const juce::String& table, juce::int64 id)
    {
        // An id of 0 or less is never looked up. Text that is no number converts to 0, so it ends
        // here as a missing row.
        auto* database = libraryDatabase();
        return database != nullptr && id > 0 ? database->getItem (table, id) : nullptr;
    }

    /** Writes the default thumbnail when the file is missing: through a temporary beside it, renamed when
        whole, so a failed write leaves nothing. */
    void writeDefaultThumbnail (const juce::File& folder)
    {
        const auto thumbnail = folder.getChildFile ("_thumb.png");
        const auto missing = !thumbnail.existsAsFile();
        // The folder is created even when no thumbnail has to be written.
        folder.createDirectory();
        if (!missing)
            return;

        const auto temporary = folder.getChildFile ("_thumb.png.writing");
        {
            juce::FileOutputStream out (temporary, 32768);
            if (!out.openedOk())
                return;
            // The stream opens an existing file at its end. A temporary left by an interrupted run
            // would otherwise stay in front of the new picture, so writing starts at 0 and the old
            // content is cut off.
            out.setPosition (0);
            out.truncate();
            juce::PNGImageFormat png;
            const auto image =
                Collection::makeDefaultArtwork().rescaled (200, 200, juce::Graphics::mediumResamplingQuality);
            const auto written = png.writeImageToStream (image, out);
            // Flushed before the status is read, so an error in writing the last buffer counts as
            // well.
            out.flush();
            if (!written || out.getStatus().failed())
            {
                temporary.deleteFile();
                return;
            }
        }

        // The block above has closed the stream, so the file is complete when it gets its final
        // name.
        if (!temporary.moveFileTo (thumbnail))
            temporary.deleteFile();
    }
} // namespace

Collection::Collection (DeviceMapper& mapper, ImportReaders importReaders)
    : control::Controlled (nullptr), deviceMapper (mapper), readers (std::move (importReaders)),
      pool (std::make_unique<task::JoiningThreadPool> (kPoolThreads, 0, juce::Thread::Priority::low))
{
    using Direction = control::ControlInfo::Direction;
    using Self = Collection;

    setAddress (kCollectionFamily, kCollectionDevice, "Collection");
    addControl (new control::StringMethodInputControl<Self> (this, &Self::importFile), Ids::importFile,
                "ImportFile", "Import file or directory", Direction::in);
    addControl (new control::StringMethodInputControl<Self> (this, &Self::importAndLoadFile),
                Ids::importAndLoadFile, "ImportAndLoadFile", "Import And Load file or directory",
                Direction::in);
    addControl (new control::StringMethodInputControl<Self> (this, &Self::showRecordDetails),
                Ids::showRecordDetails, "ShowRecordDetails", "Show Record Details", Direction::in);
    addControl (new control::TriggerMethodInputControl<Self> (this, &Self::showNewPackDialog),
                Ids::showNewPackDialog, "ShowNewPackDialog", "Show New Pack Dialog", Direction::in);
    addControl (new control::StringMethodInputControl<Self> (this, &Self::showPackDetails),
                Ids::showPackDetails, "ShowPackDetails", "Show Pack Details", Direction::in);
    addControl (new control::IntegerMethodInputControl<Self> (this, &Self::deletePack), Ids::deletePack,
                "DeletePack", "Delete Pack", Direction::in);
    addControl (new control::IntegerMethodInputControl<Self> (this, &Self::exportPack), Ids::exportPack,
                "ExportPack", "Export Pack", Direction::in);
    addControl (new control::IntegerMethodInputControl<Self> (this, &Self::deleteSessionRecording),
                Ids::deleteSessionRecording, "DeleteSessionRecorging", "Delete Session Recorging",
                Direction::in);
    addControl (new control::IntegerMethodInputControl<Self> (this, &Self::duplicatePack), Ids::duplicatePack,
                "DuplicatePack", "Duplicate Pack", Direction::in);
    addControl (new control::IntegerMethodInputControl<Self> (this, &Self::resetPack), Ids::resetPack,
                "ResetPack", "Reset Pack", Direction::in);
    addControl (new control::StringMethodOutputControl<Self> (this, &Self::getImportState), Ids::importState,
                "ImportState", "Import State", Direction::out);
    addControl (new control::LogicMethodOutputControl<Self> (this, &Self::isImportRunning),
                Ids::importRunning, "ImportRunning", "Import is Running", Direction::out);
    addControl (new control::IntegerMethodInputControl<Self> (this, &Self::deleteSampleTrack),
                Ids::deleteSampleTrack, "DeleteSampleTrack", "Delete Sample Track", Direction::in);
    addControl (new control::IntegerMethodInputControl<Self> (this, &Self::revealSampleTrack),
                Ids::revealSampleTrack, "RevealSampleTrack", "Reveal Sample Track", Direction::in);

    // The control centre is optional: without one the object is still registered with the device
    // mapper below.
    if (auto* centre = control::ControlCenter::getInstance())
        centre->registerControllable (*this);

    deviceMapper.registerControlled (*this, kCollectionFamily, kCollectionDevice);

    createLibraryFolders();
}

Collection::~Collection()
{
    // Done before the members are destroyed, since running jobs hold a reference to this object
    // and use its readers and state.
    finishJobs();
}

// May be called more than once: the first call drops the pool and later ones return at once.
// addJob and hasRunningJobs use the pool without a check, so neither may be called after this.
void Collection::finishJobs()
{
    if (pool == nullptr)
        return;

    // Queued jobs go at once; running ones get the grace time to end on their own, then are asked to stop
    // (their requests' cancellation polls end them) and waited for. JUCE's own pool teardown would kill a
    // thread that outlives its stop, perhaps inside a library transaction. A finished job is deleted on
    // its thread after the wait ends: the pool goes last, when its threads have ended too.
    if (!pool->removeAllJobs (false, shutdownGraceMs))
        pool->removeAllJobs (true, -1);

    pool.reset();
}

// Cuts the text at each bar outside quotes and takes the quotes off, so a path that contains a bar
// can be given in quotes: "a|b.wav"|c.wav gives a|b.wav and c.wav. Two bars in a row give an empty
// entry between them.
juce::StringArray Collection::splitPaths (const juce::String& text)
{
    juce::StringArray tokens;
    tokens.addTokens (text, "|", "\"");

    for (auto& token : tokens)
        token = token.unquoted();

    return tokens;
}

// Returns true once the job is queued, which says nothing about how the import ends.
bool Collection::importPath (const juce::String& paths, const ImportRequest& request)
{
    addJob (new ImportPathJob (*this, paths, request));
    return true;
}

// Sorts a file by extension into document, archive or media and hands it to the matching reader.
// False means it was skipped or refused, or that the archive reader failed or is not set. True for
// a document or a media file only means it was dealt with: a read that was rolled back also
// returns true, and the failure is kept in the request.
bool Collection::importSingleFile (const juce::File& file, ImportRequest& request)
{
    const auto path = file.getFullPathName();
    if (request.excluded.contains (path))
        return false;

    const auto extension = file.getFileExtension();

    if (extension == ".json")
    {
        // A document read before (the folder walk passes its "*.json" files twice) is not read again.
        if (request.importedDocuments.contains (path) || request.imported.contains (path))
            return false;

        const auto document = DocumentJson::readObject (file);
        // Not a JSON object, so no reader is asked.
        if (!document.isObject())
        {
            request.rejected.add (path);
            return false;
        }

        // A session document (with "grids") is read through its pack document.
        if (!document.hasProperty ("grids"))
        {
            // A pack read that fails or is stopped half-way keeps nothing of it: no pack with only some
            // of its sessions or pads is left to read as installed.
            LibraryTransaction transaction;
            // The reader may set the pack id while it works. After a rollback that id would name a
            // row that does not exist, so the earlier value is put back.
            const auto packBefore = request.packId;
            auto failed = false;
            // The "attack" property marks a track document; others are read as pack documents. The
            // track reader's result is not looked at, so its transaction is rolled back only on
            // cancellation or a library error.
            if (document.hasProperty ("attack"))
            {
                if (readers.importTrackDocument)
                    readers.importTrackDocument (request, document, file, kDocumentSampleSource);
            }
            else if (readers.importDocument)
            {
                // A negative result means the pack could not be read.
                failed = readers.importDocument (request, document, file) < 0;
            }
            if (failed || request.isCancelled() || transaction.isBroken())
            {
                // Only a broken transaction counts as a library failure, which stops the folder
                // walk. A failed or cancelled read is undone without it.
                if (transaction.isBroken())
                    request.failLibraryWrite (path);
                transaction.rollBack();
                request.packId = packBefore;
            }
            else if (!transaction.commit())
            {
                // A commit that fails is a library failure as well, even though the reader
                // succeeded.
                request.failLibraryWrite (path);
                request.packId = packBefore;
            }
        }

        return true;
    }

    // Archives go to their reader without a transaction being opened here. A folder whose name
    // ends in ".zip" is no file and goes on to be rejected below.
    if (file.existsAsFile() && isArchiveExtension (extension))
        return readers.unarchive && readers.unarchive (*this, request, file, kDocumentSampleSource);

    if (request.imported.contains (path))
        return false;

    // A folder met by the walk's pass over all entries also ends here, since it does not exist as
    // a file.
    if (!file.existsAsFile() || !ImportFilters::media().isFileSuitable (file))
    {
        request.rejected.add (path);
        return false;
    }

    LibraryTransaction transaction;
    // Without a reader, or when the reader answers -1, the file is not marked as imported, but the
    // transaction is still committed.
    const auto read = readers.importMediaFile && readers.importMediaFile (request, file) != -1;
    // The order matters: a broken transaction is not committed at all, and one whose commit fails
    // is rolled back too.
    if (transaction.isBroken() || !transaction.commit())
    {
        transaction.rollBack();
        request.failLibraryWrite (path);
        // The reader may have set the id of a row that has just been undone.
        request.trackId = -1;
    }
    else if (read)
    {
        request.imported.add (path);
    }

    return true;
}

// Starts a folder walk or joins the one this thread is already in. The outermost call owns the set
// of walked folders and nested calls share it, so a folder is entered once in the whole walk.
// Import jobs on different threads do not share sets.
bool Collection::importDirectory (const juce::File& folder, ImportRequest& request)
{
    if (request.excluded.contains (folder.getFullPathName()))
        return false;

    if (walkedFolders != nullptr)
        return walkDirectory (folder, request);

    std::unordered_set<juce::String> walked;
    // Points into this stack frame, so it has to be cleared again before the function returns.
    walkedFolders = &walked;
    const auto result = walkDirectory (folder, request);
    walkedFolders = nullptr;
    return result;
}

// Needs walkedFolders to be set, so it is entered through importDirectory. If /music/loops/back
// links to /music, its resolved path is already in the set, the insert reports no new entry, and
// the link is not followed. A folder reached by two different links is likewise walked once.
bool Collection::walkDirectory (const juce::File& folder, ImportRequest& request)
{
    // A link back to an ancestor would otherwise be walked for ever.
    if (!walkedFolders->insert (resolvedFolderPath (folder)).second)
        return false;

    // Once the library refused to keep a read (a full disk, say), nothing more is read: the pack's media
    // would otherwise come in as loose tracks of their own.
    const auto read = [&request, this] (const juce::File& file)
    {
        if (!request.hasLibraryFailed())
            importSingleFile (file, request);
    };

    // Documents come first: media already in the request's imported list by the time of the pass
    // over all entries is not read a second time as a loose file.
    for (const auto& document : folder.findChildFiles (juce::File::findFiles, false, "*.json"))
        read (document);

    // The default packs are read only on request, in this order, and ahead of the loose files.
    if (request.importDefaults)
        for (const auto* name : {"default.tvnl", "default.tvnv", "default.json"})
            if (const auto child = folder.getChildFile (name); child.existsAsFile())
                read (child);

    for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        read (entry);

    // Subfolders are walked after the files of this folder. Their results are not collected, as a
    // library failure stays marked in the shared request.
    for (const auto& subFolder : folder.findChildFiles (juce::File::findDirectories, false, "*"))
        if (!request.hasLibraryFailed())
            importDirectory (subFolder, request);

    // Only a library failure makes the answer false; rejected files do not.
    return !request.hasLibraryFailed();
}

bool Collection::analyseTrack (juce::int64 trackId)
{
    addJob (new AnalyseTrackJob (*this, trackId));
    return true;
}

bool Collection::exportByProductId (const juce::File& archive, const juce::String& productId,
                                    const ImportRequest& request)
{
    addJob (new ExporProductIdJob (*this, archive, productId, request));
    return true;
}

bool Collection::exportByPackId (const juce::File& archive, juce::int64 packId, const ImportRequest& request)
{
    addJob (new ExporPackIdJob (*this, archive, packId, request));
    return true;
}

void Collection::addJob (juce::ThreadPoolJob* job)
{
    // The true hands the job over to the pool, which deletes it when it has finished, so it has to
    // be created with new and not used by the caller afterwards.
    pool->addJob (job, true);
}

bool Collection::hasRunningJobs() const
{
    return pool->getNumJobs() > 0;
}

// Posts the running flag on each call but the text only when it has changed. Two calls with
// "Exporting A" post that text once; an empty text is the exception and is posted each time.
void Collection::setImportState (bool running, const juce::String& text)
{
    importRunning = running;
    postControlState (Ids::importRunning, control::ControlValue (control::ControlValue::logicTag, running));

    {
        // Released before the text is posted below, so whoever receives the state may call
        // getImportState without waiting for this thread.
        const std::lock_guard<std::mutex> lock (stateLock);
        if (importStateText.isNotEmpty() && importStateText == text)
            return;

        importStateText = text;
    }

    postControlState (Ids::importState, control::ControlValue (control::ControlValue::stringTag, text));
}

void Collection::postControlState (uint32_t id, const control::ControlValue& value) const
{
    // Without a current host the state is not sent to anyone; the stored values are still up to
    // date.
    if (auto* host = control::ControllableHost::getCurrent())
        host->postState (
            control::ControlState (control::ControlAddress (control::ControlAddress::controlTag,
                                                            kCollectionFamily, kCollectionDevice, 0, id),
                                   value));
}

juce::String Collection::getImportState() const
{
    // The text is copied under the lock, because another thread may be replacing it.
    const std::lock_guard<std::mutex> lock (stateLock);
    return importStateText;
}

double Collection::getMaximumSampleLength() const
{
    return editionMaximumSampleLength();
}

// Commands

bool Collection::postIfNotOnMessageThread (uint32_t type, int integer, const juce::String& text)
{
    // False tells the caller to carry on here, true that the command was posted and the caller
    // must return. The posted command comes back through handleMessage into the same method, which
    // then finds itself on the message thread and does the work.
    if (juce::MessageManager::existsAndIsCurrentThread())
        return false;

    // The message queue takes over the message, so it is not deleted here.
    postMessage (new CollectionCommand (type, integer, text));
    return true;
}

void Collection::handleMessage (const juce::Message& message)
{
    // Messages of another type are ignored.
    const auto* command = dynamic_cast<const CollectionCommand*> (&message);
    if (command == nullptr)
        return;

    // A command that posts itself needs a case here: without one it falls to the default and is
    // lost without a trace when called from another thread.
    switch (command->type)
    {
    case Ids::importFile:
        importFile (command->text);
        break;
    case Ids::importAndLoadFile:
        importAndLoadFile (command->text);
        break;
    case Ids::showRecordDetails:
        showRecordDetails (command->text);
        break;
    case Ids::showPackDetails:
        showPackDetails (command->text);
        break;
    case Ids::showNewPackDialog:
        showNewPackDialog();
        break;
    case Ids::deletePack:
        deletePack (command->integer);
        break;
    case Ids::duplicatePack:
        duplicatePack (command->integer);
        break;
    case Ids::resetPack:
        resetPack (command->integer);
        break;
    case Ids::exportPack:
        exportPack (command->integer);
        break;
    case Ids::deleteSampleTrack:
        deleteSampleTrack (command->integer);
        break;
    case Ids::revealSampleTrack:
        revealSampleTrack (command->integer);
        break;
    case Ids::deleteSessionRecording:
        deleteSessionRecording (command->integer);
        break;
    default:
        break;
    }
}

void Collection::importFile (const juce::String& paths)
{
    // The other commands return early when they were posted; here the work is done only when
    // nothing was posted.
    if (!postIfNotOnMessageThread (Ids::importFile, 0, paths))
        queueImportCommand (paths, false);
}

void Collection::importAndLoadFile (const juce::String& paths)
{
    if (!postIfNotOnMessageThread (Ids::importAndLoadFile, 0, paths))
        queueImportCommand (paths, true);
}

void Collection::queueImportCommand (const juce::String& paths, bool loadAfterImport)
{
    // Both import commands end here and differ only in loadAfterImport.
    ImportRequest request;
    request.overwrite = true;
    request.loadAfterImport = loadAfterImport;
    importPath (paths, request);
    request.onFinished();
    request.reportIgnoredFiles();
}

void Collection::registerFactory()
{
    // Collections made through this factory get the constructor's default readers.
    CollectionInterface::setFactory (
        [] (DeviceMapper& mapper) { return std::unique_ptr<CollectionInterface> (new Collection (mapper)); });
}

void Collection::setWindowFactory (Window window, WindowFactory factory)
{
    const std::lock_guard<std::mutex> lock (windowFactoryLock());
    // A second factory for the same window replaces the first.
    windowFactories()[window] = std::move (factory);
}

void Collection::showWindow (Window window, const juce::String& title, juce::int64 id, bool altDown)
{
    // The factory is copied under the lock and called after it is released, so building the
    // window's content may itself register a factory without a deadlock.
    WindowFactory factory;
    {
        const std::lock_guard<std::mutex> lock (windowFactoryLock());
        if (const auto found = windowFactories().find (window); found != windowFactories().end())
            factory = found->second;
    }

    // No factory and a factory that returns null are treated alike: the log gets a line and no
    // window opens.
    auto content = factory ? factory (id, altDown) : nullptr;
    if (content == nullptr)
    {
        juce::Logger::writeToLog ("Collection: no \"" + title + "\" window to show");
        return;
    }

    juce::DialogWindow::LaunchOptions options;
    // The dialog takes over the content and deletes it with itself.
    options.content.setOwned (content.release());
    options.dialogTitle = title;
    options.dialogBackgroundColour = juce::Colour (0xff1f1f1f);
    options.resizable = false;
    auto& open = openWindows();
    // Windows closed since the last call have turned into null pointers and are dropped here, so
    // the list does not grow with each window shown.
    open.erase (std::remove (open.begin(), open.end(), nullptr), open.end());
    open.emplace_back (options.launchAsync());
}

// Deletes the detail windows still open. The list is emptied before the first deletion, so nothing
// that happens while a window goes can disturb the loop, and windows already closed are null,
// which delete ignores.
void Collection::closeWindows()
{
    // A modal window deleted while it is shown leaves the modal stack at once and is not deleted again.
    for (auto& window : std::exchange (openWindows(), {}))
        delete window.getComponent();
}

void Collection::showRecordDetails (const juce::String& recordingIdText)
{
    if (postIfNotOnMessageThread (Ids::showRecordDetails, 0, recordingIdText))
        return;

    // Text that is not a number gives 0, for which no row is found and no window opens.
    const auto id = recordingIdText.getLargeIntValue();
    if (libraryRow ("sessionRecordings", id) != nullptr)
        showWindow (Window::record, "Record", id, false);
}

void Collection::showPackDetails (const juce::String& packIdText)
{
    if (postIfNotOnMessageThread (Ids::showPackDetails, 0, packIdText))
        return;

    const auto id = packIdText.getLargeIntValue();
    // The Alt key is read when the window is shown. For a command posted from another thread that
    // is when the message is handled, not when the command was called.
    if (libraryRow ("samplePacks", id) != nullptr)
        showWindow (Window::pack, "Pack", id, juce::ModifierKeys::currentModifiers.isAltDown());
}

void Collection::showNewPackDialog()
{
    if (postIfNotOnMessageThread (Ids::showNewPackDialog, 0, {}))
        return;

    // A new pack has no row yet, so the id is 0 and no lookup is made.
    showWindow (Window::newPack, "New Pack", 0, juce::ModifierKeys::currentModifiers.isAltDown());
}

namespace
{
    /** The built-in packs folder once worked out. */
    struct BuiltInPacksCache
    {
        std::mutex lock;
        juce::File folder;
    };

    BuiltInPacksCache& builtInPacksCache()
    {
        static BuiltInPacksCache cache;
        return cache;
    }
} // namespace

void Collection::forgetBuiltInPacksFolder()
{
    auto& cache = builtInPacksCache();
    const std::lock_guard<std::mutex> lock (cache.lock);
    // The next getBuiltInPacksFolder call works the folder out again.
    cache.folder = juce::File();
}

juce::File Collection::getBuiltInPacksFolder()
{
    // A folder supplied by the environment is asked for on each call and never enters the cache.
    if (const auto& folder = samples::LibraryEnvironment::get().defaultSamplePacksFolder)
        return folder();

    // The executable does not move while the process runs; only an empty answer (the plug-in before it
    // learnt where the application is) is asked again.
    auto& cache = builtInPacksCache();
    const std::lock_guard<std::mutex> lock (cache.lock);
    auto& cached = cache.folder;
    // Goes up two levels from the executable: /opt/app/bin/player gives /opt/app/Resources/Sample
    // Packs.
    if (cached == juce::File())
        if (const auto executable = samples::LibraryEnvironment::getExecutableFile();
            executable != juce::File())
            cached = executable.getParentDirectory()
                         .getParentDirectory()
                         .getChildFile ("Resources")
                         .getChildFile ("Sample Packs");
    return cached;
}

// Deletes in two steps: the user first confirms, then chooses what becomes of the tracks. Nothing
// is removed before the second answer.
void Collection::deletePack (int packId)
{
    if (postIfNotOnMessageThread (Ids::deletePack, packId, {}))
        return;

    auto row = libraryRow ("samplePacks", packId);
    if (row == nullptr)
        return;

    samples::SamplePack pack (row);
    // Only the id goes into the callback, not the row read here, because the answer comes later
    // and the row may have gone by then.
    confirmThen (TRANS ("Delete pack"),
                 TRANS ("Are you sure you want to delete this sample pack?" + juce::String (" (") +
                        pack.getName() + ")"),
                 [this, packId] { askWhatBecomesOfTracks (packId); });
}

void Collection::askWhatBecomesOfTracks (int packId)
{
    // The pack is read again: the library may have changed while the first question was up.
    auto row = libraryRow ("samplePacks", packId);
    if (row == nullptr)
        return;

    // A pack counts as built in when its first reset file lies inside the built-in packs folder;
    // further reset files are not looked at. A relative path is ruled out before a File is made
    // from it.
    const auto resetFiles = samples::SamplePack (row).getResetFiles();
    const auto builtIn = !resetFiles.isEmpty() && juce::File::isAbsolutePath (resetFiles[0]) &&
                         juce::File (resetFiles[0]).isAChildOf (getBuiltInPacksFolder());

    // Answers count the buttons from 1, except that the last one gives 0. For a built-in pack 1
    // removes the tracks and 0 keeps them. For others 1 removes them from the app only, 2 deletes
    // their files as well, and 0 keeps them. Changing the order of the buttons changes what the
    // tests on choice below mean.
    const auto buttons = builtIn
                             ? juce::StringArray{TRANS ("Remove tracks from app"), TRANS ("Keep tracks")}
                             : juce::StringArray{TRANS ("Remove tracks from app only"),
                                                 TRANS ("Delete tracks from disk"), TRANS ("Keep tracks")};
    alerts.show (juce::MessageBoxIconType::WarningIcon, TRANS ("Delete tracks"),
                 TRANS ("Remove track files ?"), buttons,
                 [this, packId, builtIn] (int choice)
                 {
                     // Read once more, as the pack may have been deleted while this question was
                     // open.
                     auto current = libraryRow ("samplePacks", packId);
                     if (current == nullptr)
                         return;

                     samples::SamplePack pack (current);
                     // A shipped pack's files stay on disk; only the app's rows go.
                     const auto removed = builtIn ? pack.removeWithContents (choice == 1, false)
                                                  : pack.removeWithContents (choice != 0, choice == 2);

                     // A refused removal keeps the whole pack; the user learns that nothing was deleted.
                     if (!removed)
                         alerts.show (juce::MessageBoxIconType::WarningIcon, TRANS ("Delete pack"),
                                      TRANS ("The pack could not be deleted; nothing of it was removed."));
                 });
}

void Collection::duplicatePack (int packId)
{
    if (postIfNotOnMessageThread (Ids::duplicatePack, packId, {}))
        return;

    auto row = libraryRow ("samplePacks", packId);
    if (row == nullptr)
        return;

    samples::SamplePack pack (row);
    // Not null here: the row above was found through the same database.
    auto* database = libraryDatabase();
    // A pack called "House" is copied as "House copy", changed further if that name is taken.
    const auto name = database->makeUniqueName ("samplePacks", pack.getName() + " copy");

    juce::NamedValueSet overrides;
    overrides.set ("name", name);
    overrides.set ("isUser", true);
    // The copy does not take over the original's reset file.
    overrides.set ("resetFile", juce::String());
    // The copy needs a product id of its own, because packs that have one are exported and reset
    // by it.
    overrides.set ("productId", UserProductId::makeUnique (name, "com.halvorn.user.", database));
    pack.duplicate (overrides);
}

// Asks first; resetConfirmedPack then looks the pack up again by its id.
void Collection::resetPack (int packId)
{
    if (postIfNotOnMessageThread (Ids::resetPack, packId, {}))
        return;

    auto row = libraryRow ("samplePacks", packId);
    if (row == nullptr)
        return;

    samples::SamplePack pack (row);
    confirmThen (TRANS ("Reset pack ?"),
                 TRANS ("Are you sure you want to reset this sample pack?") + " (" + pack.getName() + ")",
                 [this, packId] { resetConfirmedPack (packId); });
}

void Collection::resetConfirmedPack (int packId)
{
    auto row = libraryRow ("samplePacks", packId);
    if (row == nullptr)
        return;

    samples::SamplePack pack (row);
    const auto resetFiles = pack.getResetFiles();
    // A pack without reset files stays as it is, even after the user has confirmed.
    if (resetFiles.isEmpty())
        return;

    ImportRequest request;
    request.overwrite = true;
    // Ties the import to this pack's product id.
    request.productId = pack.getProductId();
    // Only a session that already exists is told; none is created for this.
    if (auto* session = ImportSession::getExistingInstance())
        session->markGridsChanged();
    // Joined with the bar that splitPaths cuts at: a.json and b.json become a.json|b.json.
    importPath (resetFiles.joinIntoString ("|"), request);
}

void Collection::exportPack (int packId)
{
    if (postIfNotOnMessageThread (Ids::exportPack, packId, {}))
        return;

    auto row = libraryRow ("samplePacks", packId);
    if (row == nullptr)
        return;

    // A plain click exports with a default request. With a modifier key held, two questions about
    // codec and file names come first. The keys are read when the command runs on the message
    // thread.
    if (!juce::ModifierKeys::currentModifiers.isAnyModifierKeyDown())
    {
        chooseExportArchive (packId, {});
        return;
    }

    // Through the owned alerts: the questions go with the collection.
    alerts.show (juce::MessageBoxIconType::QuestionIcon, TRANS ("Convert"), TRANS ("Convert AUDIO samples ?"),
                 {TRANS ("Keep original"), "Encode to OGG", "Encode to FLAC"},
                 [this, packId] (int choice)
                 {
                     ImportRequest request;
                     // The buttons give 1, 2 and, for the last, 0: 1 keeps the original format
                     // with an empty codec, 2 means "ogg", and 0 means "flac".
                     request.codec = choice == 1 ? "" : (choice == 2 ? "ogg" : "flac");
                     // The request is copied into the second callback, since this one has returned
                     // long before the answer comes. The callback is mutable because it completes
                     // its own copy.
                     alerts.show (juce::MessageBoxIconType::QuestionIcon, TRANS ("Cleanup ?"),
                                  TRANS ("Cleanup filenames ?"), {TRANS ("OK"), TRANS ("Cancel")},
                                  [this, packId, request] (int cleanup) mutable
                                  {
                                      request.cleanupNames = cleanup == 1;
                                      chooseExportArchive (packId, request);
                                  });
                 });
}

void Collection::chooseExportArchive (int packId, ImportRequest request)
{
    auto row = libraryRow ("samplePacks", packId);
    if (row == nullptr)
        return;

    samples::SamplePack pack (row);
    const juce::String extension = samples::LibraryEnvironment::isVideoEdition() ? ".tvnv" : ".tvnl";
    const auto proposed = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                              .getChildFile (pack.getNameWithoutGridSize() + extension);

    // The pack is read again once the archive is chosen: it may have gone meanwhile.
    auto chosen = [this, alive = std::weak_ptr<bool> (token), packId, request] (const juce::File& archive)
    {
        // The test of the token comes first, because this object may have gone by the time the
        // callback runs and must not be touched then. An empty file means that the user cancelled.
        if (alive.expired() || archive == juce::File())
            return;
        auto current = libraryRow ("samplePacks", packId);
        if (current == nullptr)
            return;
        samples::SamplePack chosenPack (current);
        // The product id is preferred; the row id serves only for a pack that has none.
        if (chosenPack.getProductId().isNotEmpty())
            exportByProductId (archive, chosenPack.getProductId(), request);
        else
            exportByPackId (archive, packId, request);
    };

    // When set, this function takes the place of the file dialog and gets the same proposal,
    // filter and callback.
    if (exportChooser)
    {
        exportChooser (proposed, "*" + extension, std::move (chosen));
        return;
    }

    // Kept in a member because the dialog runs asynchronously and its chooser has to live until
    // the user has answered.
    saveChooser = vice::makeFileChooser (TRANS ("Please choose save path"), proposed, "*" + extension);
    saveChooser->launchAsync (
        juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
            juce::FileBrowserComponent::warnAboutOverwriting,
        [chosen = std::move (chosen)] (const juce::FileChooser& chooser) { chosen (chooser.getResult()); });
}

void Collection::deleteSampleTrack (int trackId)
{
    if (postIfNotOnMessageThread (Ids::deleteSampleTrack, trackId, {}))
        return;

    auto row = libraryRow ("sampleTracks", trackId);
    if (row == nullptr)
        return;

    samples::SampleTrack track (row);
    confirmThen (TRANS ("Delete sample track"),
                 TRANS ("Are you sure you want to delete this sample track?" + juce::String (" (") +
                        track.getName() + ")"),
                 [this, trackId]
                 {
                     // Looked up again after the question; a track that has gone meanwhile needs
                     // no removal.
                     if (auto current = libraryRow ("sampleTracks", trackId))
                         samples::SampleTrack (current).remove();
                 });
}

void Collection::revealSampleTrack (int trackId)
{
    if (postIfNotOnMessageThread (Ids::revealSampleTrack, trackId, {}))
        return;

    auto row = libraryRow ("sampleTracks", trackId);
    if (row == nullptr)
        return;

    const auto path = samples::SampleTrack (row).getFilePath();
    // Live sources have no file to show.
    for (const auto* live : {"syphon://", "device://", "frameshare://"})
        if (path.startsWith (live))
            return;

    // Opens the folder that holds the file, not the file itself. The file may be missing as long
    // as its folder exists; a relative path is ignored.
    if (juce::File::isAbsolutePath (path) && juce::File (path).getParentDirectory().isDirectory())
        sys::openWithDesktop (juce::File (path).getParentDirectory());
}

void Collection::deleteSessionRecording (int recordingId)
{
    if (postIfNotOnMessageThread (Ids::deleteSessionRecording, recordingId, {}))
        return;

    auto row = libraryRow ("sessionRecordings", recordingId);
    if (row == nullptr)
        return;

    samples::SessionRecording recording (row);
    confirmThen (TRANS ("Delete recording ?"),
                 TRANS ("Are you sure you want to delete this recording?") + "(" + recording.getName() + ")",
                 [this, recordingId]
                 {
                     // Looked up again, as the recording may have gone while the question was
                     // open.
                     if (auto current = libraryRow ("sessionRecordings", recordingId))
                         samples::SessionRecording (current).remove();
                 });
}

// Returns at once and calls confirmed later, when the user answers. What the callback needs
// therefore has to be captured by value, as the callers do with their ids, and looked up anew.
void Collection::confirmThen (const juce::String& title, const juce::String& message,
                              std::function<void()> confirmed)
{
    alerts.show (juce::MessageBoxIconType::WarningIcon, title, message, {TRANS ("OK"), TRANS ("Cancel")},
                 [confirmed = std::move (confirmed)] (int sure)
                 {
                     // OK is the first button and gives 1; with any other answer nothing is
                     // called.
                     if (sure == 1)
                         confirmed();
                 });
}

// Library folders

juce::Image Collection::makeDefaultArtwork()
{
    constexpr int size = 652;
    juce::Image artwork (juce::Image::ARGB, size, size, true);
    juce::Graphics g (artwork);
    // Both ends have x = 0, so the colour changes from top to bottom only.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2b2d33), 0.0f, 0.0f, juce::Colour (0xff121317),
                                             0.0f, static_cast<float> (size), false));
    g.fillAll();

    // Three rings and a dot: a record seen from above.
    const auto centre = static_cast<float> (size) / 2.0f;
    g.setColour (juce::Colour (0xff3c3f47));
    // The centre is at 326, so the largest ring, with half of its 10-pixel line outside the
    // radius, reaches from 71 to 581 and stays inside the 652-pixel square.
    for (const auto radius : {250.0f, 190.0f, 130.0f})
        g.drawEllipse (centre - radius, centre - radius, radius * 2.0f, radius * 2.0f, 10.0f);
    g.setColour (juce::Colour (0xffe0a030));
    g.fillEllipse (centre - 46.0f, centre - 46.0f, 92.0f, 92.0f);
    return artwork;
}

// Runs at each construction: existing folders and thumbnails are left as they are, and only what
// is missing is made.
void Collection::createLibraryFolders()
{
    const auto data = samples::LibraryEnvironment::getDataFolder();
    data.getChildFile ("Samples").getChildFile ("_downloads").createDirectory();
    writeDefaultThumbnail (data.getChildFile ("Samples").getChildFile ("_artworks"));
    writeDefaultThumbnail (data.getChildFile ("Recordings").getChildFile ("_artworks"));
}

} // namespace torvane_engine
