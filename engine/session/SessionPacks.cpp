// How the Session makes a pack current (its default session, grids, pads and columns), creates user packs,
// files finished recordings, places dropped media on pads and reports media that could not be found.
// Writes that arrive on the MIDI or OSC threads, and the library's row notices, are carried to the main
// thread, where every row object of the current pack lives.

#include "engine/session/Session.h"

#include "engine/session/UserProductId.h"
#include "engine/session/Video.h"

#include "engine/graph/Autopilot.h"
#include "engine/graph/DrummingGrid.h"
#include "engine/graph/SessionAudioProcessor.h"
#include "engine/import/CollectionInterface.h"
#include "engine/import/ImportRequest.h"
#include "engine/mixer/FocusedFx.h"
#include "engine/mixer/Fx.h"
#include "engine/mixer/MixerChannel.h"
#include "engine/pads/FocusedPad.h"
#include "engine/pads/Pad.h"

#include "audio/BeatClock.h"
#include "control/ControlValue.h"
#include "library/Collection.h"
#include "library/DBInfo.h"
#include "library/SampleGrid.h"
#include "library/SamplePack.h"
#include "library/SampleSession.h"
#include "library/SampleTrack.h"
#include "library/SessionRecording.h"
#include "settings/TrackerBase.h"

#include <cmath>

namespace torvane_engine
{

namespace
{
    /** The work the Session carries to the main thread for the pack. */
    struct PackRequestMessage : juce::Message
    {
        // The first three kinds repeat a public call that arrived on another thread. The last two
        // carry a row notice, which handlePackMessage compares with the current pack and session.
        enum class Kind
        {
            openPackId,
            openProductId,
            createPack,
            elementChanged,
            elementDeleted
        };

        // Requests that need just the text pass -1 as the id, and openPackId passes an empty text.
        PackRequestMessage (Kind k, juce::int64 i, const juce::String& t) : kind (k), id (i), text (t) {}

        Kind kind;
        juce::int64 id;
        juce::String text; // the product id, the JSON text, or the changed row's table
    };

    // Without a message manager the answer is false, so the callers post their request instead of
    // touching the rows. Asking must not create the manager, as that could tie it to the wrong
    // thread.
    bool packsOnMessageThread()
    {
        auto* manager = juce::MessageManager::getInstanceWithoutCreating();
        return manager != nullptr && manager->isThisTheMessageThread();
    }

    // Null when there is no library, so the result has to be tested before use.
    samples::Database* packsDatabase (const EngineServices& services)
    {
        auto* library = services.getLibrary();
        return library != nullptr ? library->getDatabase() : nullptr;
    }

    int intOf (const samples::Database::DatabaseItem& item, const char* column)
    {
        return static_cast<int> (item.values[column]);
    }

    // The same constants go into the queries and into the comparison with the table name a notice
    // carries, so both must be the table's exact name.
    const juce::String kPacksTable = "samplePacks";
    const juce::String kSessionsTable = "sampleSessions";
} // namespace

//==============================================================================
// Opening packs

void Session::setSamplePackId (juce::int64 packId)
{
    // handlePackMessage calls this method again with the same id on the main thread, where the
    // test passes and the work is done.
    if (!packsOnMessageThread())
    {
        postMessage (new PackRequestMessage (PackRequestMessage::Kind::openPackId, packId, {}));
        return;
    }

    // An unknown id ends here: the current pack stays open and no control is posted.
    auto* db = packsDatabase (services);
    auto row = db != nullptr ? db->getSamplePackItem (packId) : nullptr;
    if (row == nullptr)
        return;

    const bool force = currentPack != nullptr && currentPack->getId() != packId;
    setCurrentPack (row, force);
    // setCurrentPack posts the id on a full load. This post also covers its early return, when the
    // pack asked for is already current.
    postControl (Ids::samplePackId,
                 control::ControlValue (control::ControlValue::integerTag, (int)getPackRowId()));
}

void Session::openPackByProductId (const juce::String& productId)
{
    if (!packsOnMessageThread())
    {
        postMessage (new PackRequestMessage (PackRequestMessage::Kind::openProductId, -1, productId));
        return;
    }

    if (auto* db = packsDatabase (services))
    {
        // The text reaches SQLite as a bound value: whatever it holds, it only ever matches itself.
        const auto rows = db->selectItems (kPacksTable, {{"productId", productId}});
        // If several packs share the product id, the first row wins. Without a match the current
        // pack stays.
        if (!rows.isEmpty())
            setCurrentPack (rows.getFirst(), false);
    }

    // This runs even when nothing matched, so the control goes back to the product id of the pack
    // that is really open.
    if (currentPack != nullptr)
        setStringControl (Ids::samplePackInappId, currentPack->getProductId());
}

// Replaces the pack, its session and its grid rows, then fills pads and columns from the new rows.
// The row is a counted pointer taken by value: callers may pass currentPack->getItem(), and the
// row must outlive the pack object that is destroyed on the way.
void Session::setCurrentPack (samples::Database::DatabaseItem::Ptr row, bool force)
{
    if (row == nullptr || row->getTableName() != kPacksTable)
        return;

    // The same pack is loaded again if forced or if its default session has moved. With session 3
    // loaded and the default now 4, for instance, the code goes on to a full load.
    if (currentPack != nullptr && currentPack->getId() == row->getId())
    {
        if (currentSession != nullptr && currentSession->getId() == currentPack->getDefaultSessionId() &&
            !force)
            return;
    }
    else
    {
        // Another pack is coming, so the pads are stopped before their rows are replaced.
        stopAllPads (toNumber (clocks::QuantizeType::none));
    }

    loopGridRow.reset();
    drumGridRow.reset();
    // The Session takes itself off as listener while the old object still exists; the next step
    // destroys it.
    if (currentPack != nullptr)
        currentPack->removeListener (this);
    // This is the overload that takes ownership of a pack object. Null empties the current pack
    // before the new one is built.
    setCurrentPack (std::unique_ptr<samples::SamplePack>());
    if (currentSession != nullptr)
        currentSession->removeListener (this);
    currentSession.reset();

    auto pack = std::make_unique<samples::SamplePack> (row);
    pack->addListener (this);
    // The pack has to be in place before loadDefaultSession, which reads currentPack without a
    // null test.
    setCurrentPack (std::move (pack));
    loadDefaultSession();

    if (currentSession != nullptr)
    {
        auto* db = packsDatabase (services);
        const auto grids =
            db != nullptr ? db->getSampleGridItems (currentSession->getId()) : samples::Database::ItemArray();
        // With three or more grid rows none is taken. Both grid pointers then stay null and
        // loadPads fills no pad.
        if (grids.size() <= 2)
            for (const auto& item : grids)
            {
                auto grid = std::make_unique<samples::SampleGrid> (item);
                // Type 0 is the loop grid and type 1 the drum grid. Other types are dropped, and
                // of two rows with the same type the later one is kept.
                if (grid->getGridType() == 0)
                    loopGridRow = std::move (grid);
                else if (grid->getGridType() == 1)
                    drumGridRow = std::move (grid);
            }
    }

    // The focus returns to fixed positions before the new size and pads arrive, so none carries
    // over from the last pack.
    for (auto& focused : focusedPads)
        focused->setFocus (1, 1);
    if (features.torvaneAudioFx && focusedFx != nullptr)
        focusedFx->setFocus (0);

    // The size comes before the pads, because loadPads skips every loop pad row outside the
    // current column and row counts.
    updateGridSize();
    applyPackTempo();
    postPackStrings();
    postControl (Ids::samplePackId,
                 control::ControlValue (control::ControlValue::integerTag, (int)currentPack->getId()));
    postControl (Ids::quantizeValue,
                 control::ControlValue (control::ControlValue::realTag, currentPack->getQuantize()));
    postControl (Ids::drumQuantizeValue,
                 control::ControlValue (control::ControlValue::realTag, currentPack->getDrumQuantize()));

    loadPads (true);
    // updateGridSize has already bound the columns, but loadPads (true) releases the channel and
    // effect rows again through unloadAll. Without this second call the mixer would stay unbound.
    loadColumns();
    if (drummingGrid != nullptr)
        drummingGrid->updateChannelRoutes();

    if (dbInfo != nullptr)
    {
        dbInfo->setLastLoadedPackId (currentPack->getId(), true);
        // Said once the library records the pack as the one the next start shows.
        juce::Logger::writeToLog ("Session: pack " + juce::String (currentPack->getId()) + " loaded");
    }

    postGridSize();
    startLaunchAnimation();

    // A running autopilot picks up the new grid.
    if (isAutopilotRunning())
        autopilot->restart();
}

// Needs a current pack. currentSession stays null when there is no database, when the default id
// is -1 or when its row is not found, so later steps test it.
void Session::loadDefaultSession()
{
    if (currentSession != nullptr)
        currentSession->removeListener (this);
    currentSession.reset();

    auto* db = packsDatabase (services);
    const auto sessionId = currentPack->getDefaultSessionId();
    if (db == nullptr || sessionId == -1)
        return;

    if (auto row = db->getItem (kSessionsTable, sessionId))
    {
        currentSession = std::make_unique<samples::SampleSession> (row);
        currentSession->addListener (this);
    }
}

void Session::applyPackTempo()
{
    // The tempo comes from the atomic packTempo, not from the row, so a caller with a new tempo
    // must store it first. While Ableton Link is on, the beat controller is left as it is.
    if (beatController != nullptr && !isAbletonLinkEnabled())
        beatController->setBpm (packTempo.load (std::memory_order_relaxed));
}

void Session::postPackStrings()
{
    // Without a pack all three strings are posted empty, which clears what the last pack showed.
    setStringControl (Ids::samplePackName, getPackName());
    setStringControl (Ids::samplePackArtworkThumbPath,
                      currentPack != nullptr ? currentPack->getArtworkFile (true).getFullPathName() : "");
    setStringControl (Ids::samplePackArtworkPath,
                      currentPack != nullptr ? currentPack->getArtworkFile (false).getFullPathName() : "");
}

void Session::postGridSize()
{
    // The processor reads the grid's extent as two fractions: columns over every column there can be.
    const auto allColumns = (float)(gridMaximum + drumColumnsMaximum);
    // The casts to float matter: as integers, any count below the maximum would divide to 0.
    audioProcessor->setLocalParameter (SessionAudioProcessor::activeColumnsParam, false,
                                       (float)getColumnCount() / allColumns);
    // Rows are measured against gridMaximum alone, so a grid with every row in use gives exactly
    // 1.
    audioProcessor->setLocalParameter (SessionAudioProcessor::activePadsPerColumnParam, false,
                                       (float)getRowCount() / (float)gridMaximum);
}

// A grid needs both a pack and a session; if either is missing the size becomes 0 by 0. Callers
// that also fill pads call this first.
void Session::updateGridSize()
{
    if (currentPack != nullptr && currentSession != nullptr)
    {
        setGridSize ((int)currentSession->getColumnCount(), (int)currentSession->getRowCount());
        loadColumns();
    }
    else
    {
        setGridSize (0, 0);
    }

    postGridSize();
    // The counts are read back after setGridSize, so the controls and listeners get the size the
    // Session holds, not the raw numbers from the row.
    const int columns = getColumnCount(), rows = getRowCount();
    postControl (Ids::columnCount, control::ControlValue (control::ControlValue::integerTag, columns));
    postControl (Ids::rowCount, control::ControlValue (control::ControlValue::integerTag, rows));
    // This value depends on the pack alone: a pack without a session still posts getGridSizeValue,
    // and no pack posts 0.
    postControl (Ids::gridSize, control::ControlValue (control::ControlValue::integerTag,
                                                       currentPack != nullptr ? getGridSizeValue() : 0));
    notifyGridSizeChanged (columns, rows);
}

void Session::loadPads (bool unloadFirst)
{
    // Pads that have no row in the new grid are not visited below. Without this step they would
    // keep what they held before.
    if (unloadFirst)
        unloadAll (true, true);

    auto* db = packsDatabase (services);
    if (db == nullptr)
        return;

    const int columns = getColumnCount(), rows = getRowCount();
    if (loopGridRow != nullptr)
        for (const auto& item : db->getSamplePadItems (loopGridRow->getId()))
        {
            const int c = intOf (*item, "columnNo"), r = intOf (*item, "rowNo");
            // Rows outside the current size are skipped, not moved: on a grid of 4 columns, a pad
            // row with columnNo 4 is not loaded.
            if (c >= 0 && c < columns && r >= 0 && r < rows)
                if (auto* pad = getPad (c, r))
                    pad->loadFromRow (item, false, false);
        }

    if (drumGridRow != nullptr && drummingGrid != nullptr)
        for (const auto& item : db->getSamplePadItems (drumGridRow->getId()))
        {
            // Drum pads are checked against gridMaximum, not the session's size, so a small loop
            // grid does not cut off the drum grid.
            const int c = intOf (*item, "columnNo"), r = intOf (*item, "rowNo");
            if (c >= 0 && c < gridMaximum && r >= 0 && r < gridMaximum)
                if (auto* pad = drummingGrid->getPad (r + c * gridMaximum))
                    pad->loadFromRow (item, false, false);
        }
}

void Session::loadColumns()
{
    auto* db = packsDatabase (services);
    if (currentPack == nullptr || currentSession == nullptr || db == nullptr)
        return;

    const auto columns = db->getSamplePackColumnItems (currentSession->getId());
    // Effect slot 0 is the master and takes the pack's own row. Column c therefore uses slot c +
    // 1, here and in unloadAll.
    if (features.torvaneAudioFx)
        if (auto* master = getFx (0))
            master->bindRow (currentPack->getItem());

    for (const auto& item : columns)
    {
        const int c = intOf (*item, "columnNo");
        // The column number comes from the database, so it is checked before it picks a channel or
        // an effect slot.
        if (c < 0 || c >= gridMaximum)
            continue;
        if (auto* channel = getMixerChannel (c))
            channel->bindRow (item);
        if (features.torvaneAudioFx)
            if (auto* slot = getFx (c + 1))
                slot->bindRow (item);
    }
}

// The channel and effect rows of the columns are released whatever the two flags say, so a caller
// that wants the columns kept has to bind them again with loadColumns.
void Session::unloadAll (bool pads, bool drumPads)
{
    for (int c = 0; c < gridMaximum; ++c)
    {
        if (auto* channel = getMixerChannel (c))
            channel->releaseRow();
        if (features.torvaneAudioFx)
            if (auto* slot = getFx (c + 1))
                slot->releaseRow();
    }

    // The loops cover the largest grid, not the current one, so pads loaded under a larger size
    // are emptied too.
    if (pads)
        for (int c = 0; c < gridMaximum; ++c)
            for (int r = 0; r < gridMaximum; ++r)
                if (auto* pad = getPad (c, r))
                    pad->unload (false);

    if (drumPads && drummingGrid != nullptr)
        for (int i = 0; i < gridMaximum * gridMaximum; ++i)
            if (auto* pad = drummingGrid->getPad (i))
                pad->unload (false);
}

//==============================================================================
// The current pack's values

juce::String Session::getPackName() const
{
    return currentPack != nullptr ? currentPack->getName() : juce::String();
}

juce::int64 Session::getPackKeyId() const
{
    // Without a pack the key id is 0, while getSessionRowId below answers -1 without a session.
    // Tests for a missing value must not mix the two.
    return currentPack != nullptr ? currentPack->getKeyId() : 0;
}

juce::int64 Session::getSessionRowId() const
{
    return currentSession != nullptr ? currentSession->getId() : -1;
}

//==============================================================================
// User packs

void Session::createUserPack (const juce::String& json)
{
    if (!packsOnMessageThread())
    {
        postMessage (new PackRequestMessage (PackRequestMessage::Kind::createPack, -1, json));
        return;
    }

    juce::int64 packId = -1;
    // The new pack is opened after its rows are committed. If the insert fails, the current pack
    // stays open.
    if (insertUserPackRows (json, packId))
        setSamplePackId (packId);
}

// Inserts the pack, its default session, its columns and its grids in one transaction, parents
// first because the later rows carry their ids. packId means something only when the result is
// true: it may already be set when a later insert fails.
bool Session::insertUserPackRows (const juce::String& json, juce::int64& packId)
{
    auto* library = services.getLibrary();
    auto* db = library != nullptr ? library->getDatabase() : nullptr;
    const auto request = juce::JSON::parse (json);
    // Text that is not JSON, or whose top level is not an object, is turned away before the
    // transaction begins.
    if (db == nullptr || request.getDynamicObject() == nullptr)
        return false;

    // Counts arrive from OSC and MIDI as they are: a pack never has more columns or rows than the grid.
    const auto count = [this, &request] (const char* key)
    {
        const auto value = (double)request.getProperty (key, 0);
        // The value is limited as a double before the cast, since casting a huge double to int is
        // undefined. A missing key, -3 and NaN all give 0, and 2.9 gives 2.
        return std::isfinite (value) ? (int)juce::jlimit (0.0, (double)gridMaximum, value) : 0;
    };
    const int columns = count ("columnCount");
    const int rows = count ("rowCount");
    const auto requestedName = request.getProperty ("name", juce::String()).toString();

    // Every row of the pack or none: the first failed insert rolls the others back.
    db->beginTransaction();
    // Always returns false, so a failing step can roll back, log its name and leave in one
    // statement.
    const auto fail = [db] (const juce::String& what)
    {
        db->rollbackTransaction();
        juce::Logger::writeToLog ("Session: the new pack was not created (" + what + ")");
        return false;
    };

    // The unique name, not the requested one, is also the base of the product id below.
    const auto name = db->makeUniqueName (kPacksTable, requestedName);
    const auto user = UserProductId::userFullName();
    const auto authorId = library->getAuthorId (user);
    if (authorId == -1)
        return fail ("author");

    packId = db->insertOrFail (kPacksTable,
                               {{"name", name},
                                {"authorId", authorId},
                                {"version", 1},
                                {"isUser", 1},
                                {"productId", UserProductId::makeUnique (name, "com.halvorn.user.", db)}});
    if (packId == -1)
        return fail ("pack");

    // isDefault marks this as the session to open with the pack. The counts stored here are the
    // limited ones.
    const auto sessionId = db->insertOrFail (
        kSessionsTable,
        {{"samplePackId", packId}, {"isDefault", 1}, {"rowCount", rows}, {"columnCount", columns}});
    if (sessionId == -1)
        return fail ("session");

    // The effect is optional: if the library does not know it, the columns are inserted without an
    // effectId and the pack is still created.
    const auto effectId = library->getEffectId ("Infinite Delay");
    for (int column = 0; column < columns; ++column)
    {
        juce::NamedValueSet values{{"sampleSessionId", sessionId}, {"columnNo", column}};
        if (effectId != -1)
            values.set ("effectId", effectId);
        if (db->insertOrFail ("samplePackColumns", values) == -1)
            return fail ("column " + juce::String (column));
    }

    if (db->insertOrFail ("sampleGrids", {{"gridType", 0}, {"sampleSessionId", sessionId}}) == -1)
        return fail ("grid");
    // One grid without drumming and two with it: reloadForPackChange expects the same numbers
    // before it reloads a pack.
    if (features.drumming &&
        db->insertOrFail ("sampleGrids", {{"gridType", 1}, {"sampleSessionId", sessionId}}) == -1)
        return fail ("drum grid");

    if (!db->commitTransaction())
        return fail ("commit");
    return true;
}

//==============================================================================
// Recordings

void Session::addRecording (const juce::String& path, bool isVideo, double durationMs)
{
    auto* db = packsDatabase (services);
    // A relative path is replaced by an empty one, so it fails the file test below instead of
    // being resolved against the working directory.
    const juce::File file (juce::File::isAbsolutePath (path) ? path : juce::String());
    if (db == nullptr || path.isEmpty() || !file.existsAsFile())
        return;

    // The recording is named after the pack, made unique among the recordings. The duration is
    // stored in milliseconds.
    juce::NamedValueSet values{{"name", db->makeUniqueName ("sessionRecordings", getPackName())},
                               {"bpm", currentPack != nullptr ? currentPack->getBpm() : 0.0},
                               {"duration", durationMs},
                               {"size", file.getSize()},
                               {"filePath", path}};

    // A video's picture is its first frame, taken before the insert so that artworkId goes into
    // the same row. Audio has to wait for its row and gets the pack's artwork below.
    if (isVideo && features.selkirt && video != nullptr)
    {
        const auto image = video->extractImage (file, 0.0);
        const auto artwork = samples::SessionRecording::makeArtworkFromImage (
            image, juce::String ((juce::int64)path.hashCode64()));
        if (artwork.isNotEmpty())
            values.set ("artworkId", artwork);
    }

    const auto id = db->insertOrFail ("sessionRecordings", values);
    if (!isVideo && currentPack != nullptr && id != -1)
        if (auto row = db->getSessionRecordingItem (id))
        {
            // This object lives just for this block, so the artwork change is saved at once and
            // not left pending.
            samples::SessionRecording recording (row);
            recording.setArtworkFromFile (currentPack->getArtworkFile (false));
            recording.flushPendingSave();
        }

    // The event counts whole seconds, cut and not rounded: 12900 ms is sent as 12.
    sendUsageEvent ("Record", "Record Stop", (int)(durationMs / 1000.0));
}

void Session::sendUsageEvent (const juce::String& action, const juce::String& label, int value)
{
    // An override takes the place of the services' tracker. With neither, the event is dropped.
    auto* tracker = trackerOverride != nullptr ? trackerOverride : services.getTracker();
    if (tracker != nullptr)
        tracker->sendEvent ("SESSION", action, label, value, true);
}

//==============================================================================
// Dropped files

void Session::loadImportedFiles (const ImportRequest& request, int gridKind, int column, int row,
                                 juce::ThreadPoolJob* job)
{
    // The paths are imported once more on the way, because placeImportedFiles needs the track id
    // that importSingleFile leaves in its request.
    placeImportedFiles (request.imported.getPaths(), gridKind, column, row, job);
}

// Steps along the row or down the column and wraps at the end. With 4 columns and 2 rows, (3, 0)
// goes to (0, 1) by row, and (0, 1) goes to (1, 0) by column. The step after the last cell lies
// outside the grid, which the caller must test.
juce::Point<int> Session::nextDropPosition (juce::Point<int> position, int columns, int rows, bool byRow)
{
    if (byRow)
        return position.x + 1 < columns ? juce::Point<int> (position.x + 1, position.y)
                                        : juce::Point<int> (0, position.y + 1);
    return position.y + 1 < rows ? juce::Point<int> (position.x, position.y + 1)
                                 : juce::Point<int> (position.x + 1, 0);
}

void Session::placeImportedFiles (const juce::StringArray& paths, int gridKind, int column, int row,
                                  juce::ThreadPoolJob* job)
{
    ImportRequest local;
    local.job = job;
    // The keys are read once, so the direction stays the same for the whole drop even if a key is
    // released during a long import.
    const auto modifiers = juce::ModifierKeys::getCurrentModifiers();
    const bool byRow = modifiers.isShiftDown() || modifiers.isCtrlDown() || modifiers.isAltDown() ||
                       modifiers.isCommandDown();
    const int columns = getColumnCount(), rows = getRowCount();
    juce::Point<int> position (column, row);

    const auto place = [&] (const juce::File& file)
    {
        auto* packs = getCollection();
        if (packs == nullptr)
            return;

        // The request is reused for every file. Without this reset, a failed import could place
        // the previous file's track again.
        local.trackId = -1;
        packs->importSingleFile (file, local);
        const auto trackId = local.trackId;
        const bool inside = position.x >= 0 && position.x < columns && position.y >= 0 && position.y < rows;
        // A failed import does not use up a cell, so no gap is left. Files that come after the
        // grid is full are still imported, just not placed.
        if (trackId == -1 || !inside)
            return;

        // Pads load on the main thread; the job only imports.
        const auto target = position;
        juce::MessageManager::callAsync (
            [this, trackId, target, gridKind]
            {
                // The Session may have been destroyed before this call runs, so the instance is
                // compared before any member is touched.
                if (Session::getInstance() != this)
                    return;
                auto* db = packsDatabase (services);
                if (db == nullptr)
                    return;
                if (auto* pad = getGridPad (gridKind, target.x, target.y))
                    pad->loadFromRow (db->getSampleTrackItem (trackId), false, true);
            });
        // Moves on as soon as the load is queued. The queued call holds its own copy of the cell
        // in target.
        position = nextDropPosition (position, columns, rows, byRow);
    };

    for (const auto& path : paths)
    {
        if (!juce::File::isAbsolutePath (path))
            continue;
        const juce::File file (path);
        if (file.isDirectory())
        {
            // Folders are searched through all their levels, and noCycles keeps links that point
            // back up from looping forever.
            for (const auto& entry : juce::RangedDirectoryIterator (file, true, "*", juce::File::findFiles,
                                                                    juce::File::FollowSymlinks::noCycles))
                place (entry.getFile());
        }
        else
        {
            place (file);
        }
    }

    // All files of the drop share one request, so this is called once at the end and not for each
    // file.
    local.reportIgnoredFiles();
}

//==============================================================================
// Missing media

void Session::reportMissingFile (const juce::String& fullPath)
{
    // The default packs' sounds of a plug-in that does not know yet where the application is: one line in
    // the log has said so, a window listing each of them would not help.
    if (samples::SampleTrack::isUnresolvedDefaultSamplePacksPath (fullPath))
        return;
    {
        // The list is shared between the reporting threads and the main thread. The lock ends
        // before the message is posted.
        const std::lock_guard<std::mutex> lock (missingFilesLock);
        missingFileNames.addIfNotAlreadyThere (fullPath);
    }
    // Posted even when the name was already listed; showMissingFiles does nothing on an empty
    // list.
    postToSelf (kMissingFilesMessage, 0);
}

void Session::showMissingFiles()
{
    // One window at a time: names reported while it is up wait for it to close.
    if (showingMissingFiles)
        return;

    // While held, names go to the log but stay in the list for the window that follows.
    if (missingFilesHeld)
    {
        const std::lock_guard<std::mutex> lock (missingFilesLock);
        // missingFilesLogged counts the names already written. If 3 were logged and 2 more arrive,
        // only entries 3 and 4 are written now.
        for (; missingFilesLogged < missingFileNames.size(); ++missingFilesLogged)
            juce::Logger::writeToLog ("Missing file: " + missingFileNames[missingFilesLogged]);
        return;
    }

    juce::StringArray names;
    {
        const std::lock_guard<std::mutex> lock (missingFilesLock);
        // The swap takes all names and leaves the list empty, so the lock is not held while the
        // window opens. The log count restarts with the list.
        names.swapWith (missingFileNames);
        missingFilesLogged = 0;
    }
    if (names.isEmpty())
        return;

    showingMissingFiles = true;
    auto& window = getMissingFilesWindow();
    missingFilesShownText = names.joinIntoString ("\n");
    ++missingFilesShownCount;
    window.setMessage (missingFilesShownText);
    // The window can close after the Session is gone, hence the weak reference. The final false
    // keeps the window from being deleted on closing, since missingFilesClosed hides it and the
    // next report uses it again.
    window.enterModalState (true,
                            juce::ModalCallbackFunction::create (
                                [owner = juce::WeakReference<Session> (this)] (int)
                                {
                                    if (auto* session = owner.get())
                                        session->missingFilesClosed();
                                }),
                            false);
}

void Session::holdMissingFiles (bool held)
{
    missingFilesHeld = held;
    // Called for both values: when the hold begins, waiting names are logged, and when it ends,
    // they are shown.
    showMissingFiles();
}

void Session::missingFilesClosed()
{
    // Must be cleared before the last call here, which would otherwise return at once and leave
    // names reported in the meantime waiting.
    showingMissingFiles = false;
    if (missingFilesWindow != nullptr)
    {
        missingFilesWindow->setVisible (false);
        missingFilesWindow->setMessage ({});
    }
    showMissingFiles();
}

//==============================================================================
// The library's notices about the current pack and session

void Session::elementChanged (samples::CollectionGenericElement* element)
{
    // The reaction may replace the very object that is telling: it always runs later, on the main thread.
    if (element != nullptr && element->getItem() != nullptr)
        postMessage (new PackRequestMessage (PackRequestMessage::Kind::elementChanged, element->getId(),
                                             element->getItem()->getTableName()));
}

// Posted for the same reason as a change: forgetDeletedPack destroys the object that is telling.
// The message carries the id and table name, not the element, which may be gone when it is
// handled.
void Session::elementDeleted (samples::CollectionGenericElement* element)
{
    if (element != nullptr && element->getItem() != nullptr)
        postMessage (new PackRequestMessage (PackRequestMessage::Kind::elementDeleted, element->getId(),
                                             element->getItem()->getTableName()));
}

bool Session::handlePackMessage (const juce::Message& message)
{
    const auto* request = dynamic_cast<const PackRequestMessage*> (&message);
    // False tells the caller that the message is of another type and still needs handling.
    if (request == nullptr)
        return false;

    // The comparison is made when the message is handled, not when it was sent. A notice about a
    // pack that has been replaced since then matches nothing and is ignored. The table name is
    // needed too, because a pack and a session can have the same id.
    const bool isPack =
        currentPack != nullptr && request->text == kPacksTable && request->id == currentPack->getId();
    const bool isSession = currentSession != nullptr && request->text == kSessionsTable &&
                           request->id == currentSession->getId();

    switch (request->kind)
    {
    case PackRequestMessage::Kind::openPackId:
        setSamplePackId (request->id);
        break;
    case PackRequestMessage::Kind::openProductId:
        openPackByProductId (request->text);
        break;
    case PackRequestMessage::Kind::createPack:
        createUserPack (request->text);
        break;
    case PackRequestMessage::Kind::elementChanged:
        if (isPack)
            reloadForPackChange();
        else if (isSession)
            reloadForSessionChange();
        break;
    case PackRequestMessage::Kind::elementDeleted:
        if (isPack)
            forgetDeletedPack();
        else if (isSession)
            forgetDeletedSession();
        break;
    }
    return true;
}

// Needs a current pack, which the isPack test ensures. Plain values are posted again each time;
// the pack is reloaded only if its default session or its grids changed.
void Session::reloadForPackChange()
{
    postPackStrings();
    // A quantize from a control thread that the row has yet to get is newer than the row.
    if (!packQuantizeOnItsWay.load (std::memory_order_acquire))
        setQuantizeValue (currentPack->getQuantize());
    setDrumQuantizeValue (currentPack->getDrumQuantize());
    // Stored first, because applyPackTempo reads this value and not the row.
    packTempo.store (currentPack->getBpm(), std::memory_order_relaxed);
    applyPackTempo();

    const auto sessionId = currentSession != nullptr ? currentSession->getId() : juce::int64 (-1);
    if (sessionId != currentPack->getDefaultSessionId())
    {
        // No force is needed: the default session differs from the loaded one, so setCurrentPack
        // does not return early.
        setCurrentPack (currentPack->getItem(), false);
        return;
    }

    // exchange reads and clears the flag in one step, so a change set by another thread in between
    // is not lost.
    if (!gridsChanged.exchange (false))
        return;

    // Getting here without a session means that the pack's default session id is -1 as well.
    if (currentSession == nullptr)
    {
        setCurrentPack (currentPack->getItem(), false);
        return;
    }

    // A pack reset rebuilt the grids: reload once when they are whole again.
    auto* db = packsDatabase (services);
    const auto grids =
        db != nullptr ? db->getSampleGridItems (currentSession->getId()) : samples::Database::ItemArray();
    bool known = false;
    for (const auto& grid : grids)
    {
        const int type = intOf (*grid, "gridType");
        known = known || type == 0 || (type == 1 && features.drumming);
    }
    // The number of grids must fit the drumming feature, and at least one must be of a usable
    // type: without drumming, a single grid of type 1 does not reload. Force is needed because
    // pack and session are unchanged.
    if (grids.size() == (features.drumming ? 2 : 1) && known)
        setCurrentPack (currentPack->getItem(), true);
}

void Session::reloadForSessionChange()
{
    if (currentPack != nullptr)
    {
        const auto defaultId = currentPack->getDefaultSessionId();
        // The pack now points to another default session, so the pack is loaded again. With a
        // default of -1 the loaded session is kept.
        if (defaultId != -1 && defaultId != currentSession->getId())
        {
            setCurrentPack (currentPack->getItem(), false);
            return;
        }
    }

    // Limited before the comparison, so a row that asks for more than gridMaximum is no change
    // when the grid is already that large.
    const int columns = juce::jlimit (0, gridMaximum, (int)currentSession->getColumnCount());
    const int rows = juce::jlimit (0, gridMaximum, (int)currentSession->getRowCount());
    if (columns == getColumnCount() && rows == getRowCount())
        return;

    // The new size has to be set first, because loadPads filters the rows by it.
    updateGridSize();
    loadPads (true);
    if (drummingGrid != nullptr)
        drummingGrid->updateChannelRoutes();
}

void Session::forgetDeletedPack()
{
    // Pads and channels let go of their rows before the pack object is destroyed.
    unloadAll (true, true);
    currentPack->removeListener (this);
    setCurrentPack (std::unique_ptr<samples::SamplePack>());
    for (const auto id : {Ids::samplePackName, Ids::samplePackArtworkPath, Ids::samplePackArtworkThumbPath,
                          Ids::samplePackInappId})
        setStringControl (id, {});
    postControl (Ids::quantizeValue, control::ControlValue (control::ControlValue::realTag, 0.0));
    postControl (Ids::drumQuantizeValue, control::ControlValue (control::ControlValue::realTag, 0.0));
    // Comes after the pack is cleared: with no pack it sets the grid to 0 by 0 and posts a grid
    // size of 0.
    updateGridSize();
    if (drummingGrid != nullptr)
        drummingGrid->updateChannelRoutes();
}

void Session::forgetDeletedSession()
{
    // The pack stays open here. Once the session is gone, updateGridSize below sets the grid to 0
    // by 0, while the pack's name and artwork remain posted.
    currentSession->removeListener (this);
    currentSession.reset();
    loopGridRow.reset();
    drumGridRow.reset();
    unloadAll (true, true);
    updateGridSize();
    if (drummingGrid != nullptr)
        drummingGrid->updateChannelRoutes();
}

} // namespace torvane_engine
