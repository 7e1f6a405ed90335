/*
 * Turns library rows into the sound and picture of one grid cell and keeps the cell's rows in step
 * when media are loaded, unloaded, copied, swapped or recorded. Work that touches rows is carried
 * to the message thread through a bounded queue that handleAsyncUpdate drains. A load runs from
 * loadFromRow through loadTrackRow or loadPadRow to loadMedia and requestReader, and ends in
 * readerCreated, at once or later. What belongs to the cell's occupant sits in content, so a swap
 * can exchange it whole while address, column and row stay with the pad.
 */
#include "engine/pads/Pad.h"

#include "engine/core/EngineServices.h"
#include "engine/graph/BeatClock.h"
#include "engine/graph/MediaReaderFactory.h"
#include "engine/graph/PadAudioProcessor.h"
#include "engine/pads/ListenerWalk.h"
#include "engine/pads/PadSession.h"

#include "audio/MediaSource.h"
#include "control/ControlCommand.h"
#include "control/ControlInfo.h"
#include "control/Modifiers.h"
#include "foundation/sys/DesktopOpener.h"
#include "library/Collection.h"
#include "library/SamplePad.h"
#include "library/SampleTrack.h"
#include "settings/TrackerBase.h"

#include <cmath>
#include <utility>

namespace torvane_engine
{

namespace
{

    // Takes the place of a destroyed pad as its processor's quantized-action target: does nothing.
    struct DetachedActionTarget final : brio::QuantizedActionTarget
    {
        bool quantizedActionDue() override { return true; }
    };

    // Has static lifetime, so a processor may keep its address after the pad is gone. It holds no
    // state, which lets several processors share it.
    DetachedActionTarget detachedTarget;

    constexpr double doubleTolerance = 2.220446049250313e-16;

    // The tolerance is an absolute bound. From 2.0 upwards neighbouring doubles lie further apart
    // than it, so there the test is an exact comparison; it forgives rounding for small values,
    // such as the loop fractions between 0 and 1.
    bool differs (double a, double b) noexcept
    {
        return std::abs (a - b) > doubleTolerance;
    }

    // Tells disk paths from other media names. loadFromRow hands a non-empty name of the other
    // sort to loadMedia without looking for a file, so a name that starts with neither character
    // is not reported as missing.
    bool isAbsoluteMediaPath (const juce::String& path)
    {
        return path.startsWithChar ('/') || path.startsWithChar ('~');
    }

    // The default repeat index of a beat count, as the pad row stores it (index / 10).
    double defaultRepeatForBeats (int beats) noexcept
    {
        // Just the exact counts listed have an index: 4 beats give index 7, stored as 0.7, while
        // 3, 32 or 0 beats give 0.0.
        switch (beats)
        {
        case 1:
            return 0.5;
        case 2:
            return 0.6;
        case 4:
            return 0.7;
        case 8:
            return 0.8;
        case 16:
            return 0.9;
        default:
            return 0.0;
        }
    }

    // Each type doubles the one before it: type 0 is an eighth of a beat, type 3 is 0.125 * 8 = 1
    // beat and type 8 is 32 beats. A type outside 0 to 8 gives 0.0.
    double beatsOfQuantizeType (int type) noexcept
    {
        return type >= 0 && type <= 8 ? 0.125 * std::pow (2.0, type) : 0.0;
    }

    // The position in the table is the media type id, so entries must keep their order; an id
    // outside 0 to 6 reads "Invalid".
    const char* mediaTypeName (int type) noexcept
    {
        static const char* const names[]{"Invalid", "Audio",     "Video",   "Live",
                                         "Picture", "Generator", "Sequence"};
        return type >= 0 && type <= 6 ? names[type] : "Invalid";
    }

    // A positive decimal id, or -1.
    juce::int64 parseRowId (const juce::String& text)
    {
        // Eighteen digits fit a signed 64-bit number, whose limit has nineteen, so the conversion
        // cannot overflow. Signs, blanks and an empty text are refused here, and "0" is refused by
        // the test below.
        if (text.isEmpty() || text.length() > 18 || !text.containsOnly ("0123456789"))
            return -1;
        const auto id = text.getLargeIntValue();
        return id > 0 ? id : -1;
    }

    // The canonical form of a path from a command: an existing regular file (or a folder when allowed), else
    // an empty file.
    juce::File canonicalMediaFile (const juce::String& path, bool allowFolder)
    {
        // A relative path is refused because it would be resolved against the process's working
        // directory, which has nothing to do with the sender of the command.
        if (!juce::File::isAbsolutePath (path))
            return {};
        char resolved[PATH_MAX];
        // Resolves symbolic links and ".." parts, and fails when the path does not exist. The
        // checks below and the callers therefore work with the real target, not with the spelling
        // that was sent.
        if (realpath (path.toRawUTF8(), resolved) == nullptr)
            return {};
        const juce::File file (juce::String::fromUTF8 (resolved));
        if (file.existsAsFile() || (allowFolder && file.isDirectory()))
            return file;
        return {};
    }

} // namespace

// Content

Pad::Content::Content() = default;

// Destroying the owned rows and the sequencer needs their complete types, which the includes above
// provide.
Pad::Content::~Content() = default;

Pad::Content::Content (Content&&) noexcept = default;

Pad::Content& Pad::Content::operator= (Content&&) noexcept = default;

// The owned rows change hands as pointers, so their addresses stay the same. elementChanged and
// elementDeleted depend on that, as they recognise a row by its address.
void Pad::Content::swap (Content& other) noexcept
{
    auto held = std::move (other);
    other = std::move (*this);
    *this = std::move (held);
}

// Life cycle

Pad::Pad (PadSession& padSession, DeviceMapper* mapper, int padColumn, int kind, int padRow,
          PadMediaImporter* mediaImporter)
    : control::Controlled (nullptr), session (padSession), importer (mediaImporter),
      familyByte (static_cast<juce::uint8> (padColumn + 6)),
      deviceByte (static_cast<juce::uint8> (padRow + 1)), deviceMapper (mapper), gridKind (kind),
      column (padColumn), row (padRow)
{
    // The pad at column 0, row 0 starts with address bytes (6, 1). A pad outside the loop grid
    // does not snap its envelope to beats and gets no sequencer here; a loop pad gets one if
    // "Drumming" is enabled at this moment, so users of content.sequencer test it for null.
    if (gridKind != loopGrid)
        content.envelope.setSnapToBeat (false);
    else if (session.isFeatureEnabled ("Drumming"))
        content.sequencer = std::make_unique<Sequencer> (*this);
}

Pad::~Pad()
{
    // Whatever could call back later is stopped first: the timers, the pending update and the
    // reader request, which was given this pad as its receiver.
    for (const int timer : {progressTimer, seekTimer, regionTimer})
        stopTimer (timer);
    cancelPendingUpdate();
    cancelReaderJob();

    if (auto* processor = content.processor)
    {
        if (processor->isRecording())
            session.cancelSampleRecording();
        if (auto* clock = session.getBeatClock())
            clock->removeListener (this);
        // With false the pad row stays in the pack, so destroying the pad does not take its media
        // out of the pack.
        if (processor->getMediaSource() != nullptr)
            unload (false);

        // The processor outlives the pad: it must never call back into it.
        processor->removeListener (this);
        processor->cancelQuantizedAction();
        processor->createQuantizedAction (&detachedTarget);
    }

    // Also covers a pad whose processor is null or held no source: unload did not run then, and
    // its rows may still have this pad as a listener.
    detach();
}

// Replaces the bytes derived from the grid place. Column and row are untouched, so grid lookups
// and the rows the pad writes do not depend on them.
void Pad::setAddressBytes (juce::uint8 family, juce::uint8 device) noexcept
{
    familyByte = family;
    deviceByte = device;
}

// Drum columns are counted after this width, which is read from the feature on each call. A change
// of the feature while drum pads exist would move the display column of each of them.
int Pad::getLoopGridWidth() const
{
    return session.isFeatureEnabled ("Selkirt") ? 8 : 10;
}

// The column within the pad's own grid, from 0, as the pad rows store it. With a loop grid 8 wide,
// the drum pad at column 9 has display column 1.
int Pad::getDisplayColumn() const noexcept
{
    return gridKind == drumGrid ? column - getLoopGridWidth() : column;
}

// The row whose file is heard: the substitute goes before the pad's own track. Null when the pad
// holds neither, which the callers test.
samples::SampleTrack* Pad::getAudioRow() const noexcept
{
    return content.substituteTrack != nullptr ? content.substituteTrack.get() : content.track.get();
}

void Pad::setAudioProcessor (PadAudioProcessor* processor)
{
    content.processor = processor;
    if (processor == nullptr)
        return;

    // The pad's own registrations made here, as processor listener, quantized-action target and
    // clock listener, are undone in the destructor. One added here needs its counterpart there,
    // because the processor outlives the pad.
    processor->addListener (this);
    processor->createQuantizedAction (this);
    if (gridKind == loopGrid && content.sequencer != nullptr)
        processor->setSequencer (content.sequencer.get());
    if (auto* clock = session.getBeatClock())
    {
        clock->addListener (processor);
        clock->addListener (this);
    }
}

// Listeners

void Pad::addListener (Listener* listener)
{
    // A listener added twice is told once, and one removal is enough to drop it.
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void Pad::removeListener (Listener* listener)
{
    listeners.removeAllInstancesOf (listener);
}

void Pad::notifyListeners (const std::function<void (Listener&)>& f)
{
    callListenersLastToFirst (listeners, f);
}

// Commands carried to the message thread

bool Pad::onMessageThread (std::function<void()> command)
{
    {
        // True tells the caller to do the work itself now; false means it was queued and the
        // caller must return. On the message thread work runs directly if nothing waits before it,
        // which keeps the order of arrival, or if a queued command is running, which lets that
        // command call its own operation without queueing again.
        const juce::ScopedLock sl (commandLock);
        // The running flag is the message thread's own: another thread does not read it.
        if (onTheMessageThread() && (commands.empty() || runningCommands))
            return true; // run it now, in the caller
        // A thread that sends faster than the message thread applies (a flooding device or remote) would
        // grow the queue without end: past its bound the oldest command goes, so the latest still arrive.
        if (commands.size() >= maxCarriedCommands)
            commands.pop_front();
        commands.push_back (std::move (command));
    }
    // JUCE merges requests made before the callback runs, so several queued commands may share one
    // update. That is why handleAsyncUpdate runs as many as it finds, not one.
    triggerAsyncUpdate();
    return false;
}

namespace
{
    // The controls that play, stop or set the level of the pad: what a player's hand expects to act at once.
    // (Play / Pause names the pad's rows in its outputs: it is carried with the settings.)
    bool padControlActsAtOnce (uint32_t controlId) noexcept
    {
        // A control listed here has its setter run on the sending thread, so the setter must not
        // touch the pad's rows, which the message thread may be replacing. An id the pad does not
        // know falls to the default.
        switch (static_cast<PadControlId> (controlId))
        {
        case PadControlId::state:
        case PadControlId::directPlayState:
        case PadControlId::play:
        case PadControlId::playAndVolume:
        case PadControlId::volume:
        case PadControlId::normalPlay:
            return true;
        default:
            return false;
        }
    }
} // namespace

bool Pad::onTheMessageThread() noexcept
{
    // Asks without creating a manager, since JUCE takes the creating thread as the message thread.
    // With none present the answer is false and work is queued.
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    return messages != nullptr && messages->isThisTheMessageThread();
}

bool Pad::carriedToMessageThread (const control::ControlCommand& command)
{
    // A setting's setter reads and writes the pad's rows, which the message thread replaces at a load and a
    // pack switch. The command travels rather than its result, so that a relative move (an encoder's step)
    // counts from the value the control has when it is applied.
    if (padControlActsAtOnce (command.getAddress().getControlId()))
        return false;
    // A command for a control the pad does not know, or for one that is not an input, is not
    // queued; applyCommand then passes it to the base class on the calling thread.
    control::ControlInfo info;
    info.enabled = false;
    if (!getControlInfo (command.getAddress(), info) || !info.isInput())
        return false;
    // The pad's controls take no part of the modifier state, which stays with its thread: a fresh one goes.
    return !onMessageThread ([this, command] { applyCommand (command, control::Modifiers()); });
}

bool Pad::applyCommand (const control::ControlCommand& command, const control::Modifiers& modifiers)
{
    // Tested when the command arrives and again when a queued copy runs, so a pad disabled in
    // between drops the copy.
    if (!isControllableEnabled())
        return false;
    // True here means accepted, not yet applied: a sender that reads the value at once may still
    // see the old one. The queued copy enters this method again on the message thread;
    // onMessageThread then lets it through and it reaches the base class.
    if (carriedToMessageThread (command))
        return true;
    return control::Controlled::applyCommand (command, modifiers);
}

void Pad::handleAsyncUpdate()
{
    // The commands queued when this callback began run now; those another thread adds meanwhile wait for
    // the next one (each addition asks for it), so a thread that floods the pad cannot hold the message
    // thread here while it lasts.
    size_t due = 0;
    {
        const juce::ScopedLock sl (commandLock);
        due = commands.size();
    }
    for (; due > 0; --due)
    {
        // The command is taken out under the lock and run without it, so other threads can go on
        // queueing while a slow one, such as a load, is at work.
        std::function<void()> command;
        {
            const juce::ScopedLock sl (commandLock);
            if (commands.empty())
                break;
            command = std::move (commands.front());
            commands.pop_front();
        }
        // The command calls its own operation again, which must now run instead of queueing.
        const juce::ScopedValueSetter<bool> running (runningCommands, true);
        command();
    }

    deliverOffThreadRequests();

    if (content.refreshAfterMove)
    {
        // Cleared before the call, so a move made in answer to it can ask again. focusPad gets the
        // column counted across both grids, while notifyPadChanged below gets the display column:
        // with a loop grid 8 wide, drum column 9 is passed as 10 here and as 2 there.
        content.refreshAfterMove = false;
        if (row >= 0)
            session.focusPad (column + 1, row + 1);
    }

    if (content.refreshPending)
    {
        // readerCreated sets this flag and leaves the reading of rows to this thread. If the media
        // were unloaded in the meantime, the flag is dropped and nobody is told of a change.
        content.refreshPending = false;
        if (hasMedia())
        {
            refreshFromRows();
            session.notifyPadChanged (this, getDisplayColumn() + 1, row + 1);
        }
    }
}

void Pad::setMediaPath (const juce::String& path)
{
    // False means the path was queued and this same method will run again with it on the message
    // thread. The request methods below follow the same pattern with the test turned round.
    if (!onMessageThread ([this, path] { setMediaPath (path); }))
        return;

    const auto file = canonicalMediaFile (path, true);
    if (file == juce::File() || importer == nullptr)
        return;

    ImportRequest request;
    request.targetGrid = gridKind;
    // Display column in the upper 16 bits, row in the lower: column 2, row 3 gives 2 * 65536 + 3 =
    // 131075. The mask keeps a negative row from spilling into the column's bits.
    request.targetCell = (getDisplayColumn() << 16) | (row & 0xFFFF);
    request.loadAfterImport = true;
    importer->importPath (file.getFullPathName(), request);
}

void Pad::setMediaId (const juce::String& text)
{
    if (onMessageThread ([this, text] { setMediaId (text); }))
        parseAndApplyMediaId (text);
}

void Pad::requestUnload (bool removeFromPack)
{
    if (onMessageThread ([this, removeFromPack] { requestUnload (removeFromPack); }))
        unload (removeFromPack);
}

void Pad::requestUnloadAudioSubstitute()
{
    if (onMessageThread ([this] { requestUnloadAudioSubstitute(); }))
        unloadAudioSubstitute();
}

void Pad::requestReloadMedia()
{
    if (onMessageThread ([this] { requestReloadMedia(); }))
        reloadMedia();
}

void Pad::requestArtworkPath (const juce::String& imageFile)
{
    if (onMessageThread ([this, imageFile] { requestArtworkPath (imageFile); }))
        setArtworkPath (imageFile);
}

void Pad::requestResetArtwork()
{
    if (onMessageThread ([this] { requestResetArtwork(); }))
        resetArtwork();
}

// The media address text

bool Pad::parseGridPosition (const juce::String& text, int& displayColumn, int& gridRow) const
{
    // Reads a 1-based position into 0-based numbers: "C3L2" gives column 2, row 1. "C0L1" would
    // give column -1 and is refused at the end, after the output values were written, so callers
    // must go by the result. Four digits at most keep the numbers small.
    if (!text.startsWithChar ('C') || !text.containsChar ('L'))
        return false;
    const auto columnText = text.substring (1).upToFirstOccurrenceOf ("L", false, false);
    const auto rowText = text.fromFirstOccurrenceOf ("L", false, false);
    if (columnText.isEmpty() || rowText.isEmpty() || !columnText.containsOnly ("0123456789") ||
        !rowText.containsOnly ("0123456789") || columnText.length() > 4 || rowText.length() > 4)
        return false;
    displayColumn = columnText.getIntValue() - 1;
    gridRow = rowText.getIntValue() - 1;
    return displayColumn >= 0 && gridRow >= 0;
}

void Pad::parseAndApplyMediaId (const juce::String& text)
{
    // An empty text clears the cell and takes its row out of the pack.
    if (text.isEmpty())
    {
        unload (true);
        return;
    }

    juce::StringArray tokens;
    // Colons inside quotes do not split. A path that contains one must therefore be quoted:
    // filesystem:"/media/a:b.wav" gives two tokens, while the same text without quotes gives three
    // and is ignored.
    tokens.addTokens (text, ":", "\"");
    tokens.removeEmptyStrings (false);
    if (tokens.size() != 2)
        return;

    const auto& kind = tokens[0];
    const auto value = tokens[1].unquoted();

    if (kind == "duplicate" || kind == "move")
    {
        int otherColumn = 0, otherRow = 0;
        if (!parseGridPosition (value, otherColumn, otherRow))
            return;
        if (otherColumn == getDisplayColumn() && otherRow == row)
            return;
        auto* other = session.getGridPad (gridKind, otherColumn, otherRow);
        if (other == nullptr || other == this)
            return;
        if (kind == "duplicate")
        {
            duplicateFrom (*other);
        }
        else
        {
            session.requestPadSwap (column, row, other->getColumn(), other->getRow());
            swapWith (*other);
        }
        return;
    }

    if (kind == "filesystem")
    {
        // A path is imported into the library first; the pad loads it once it has a row. Nothing
        // more is to be done here, as the import carries this pad's cell as its target.
        setMediaPath (value);
        return;
    }

    const auto id = parseRowId (value);
    auto* db = database();
    // The first token becomes a table name in the lookup below, so it is held to the two tables a
    // pad can load from.
    if (id < 0 || db == nullptr || (kind != "sampleTracks" && kind != "samplePads"))
        return;
    auto item = db->getItem (kind, id);
    if (item == nullptr)
        return;
    // Loaded as the user's choice, which makes a new main track drop a stored substitute. The
    // output is set when the load succeeded, so it does not name media the pad failed to take.
    if (loadFromRow (item, false, true))
        setStringOutput (PadControlId::mediaId, kind + ":" + juce::String (id));
}

// Loading rows

samples::Database* Pad::database() const
{
    auto* collection = session.getServices().getLibrary();
    return collection != nullptr ? collection->getDatabase() : nullptr;
}

juce::int64 Pad::currentGridId() const
{
    return gridKind == drumGrid ? session.getDrumGridId() : session.getLoopGridId();
}

bool Pad::loadFromRow (samples::Database::DatabaseItem::Ptr item, bool refreshOnly, bool byUser)
{
    // What a load writes to its rows can come back through elementChanged, which calls this method
    // again. The guard turns that nested call away, so each way out of this method has to clear
    // it.
    if (item == nullptr || content.loadGuard)
        return false;

    const auto& table = item->getTableName();
    if (table != samples::SampleTrack::getTableName() && table != samples::SamplePad::getTableName())
        return false;

    content.loadGuard = true;
    const auto substituteBefore = content.substituteTrack != nullptr;
    const bool loaded = table == samples::SamplePad::getTableName() ? loadPadRow (item, refreshOnly, byUser)
                                                                    : loadTrackRow (item, byUser);
    if (!loaded)
    {
        content.loadGuard = false;
        return false;
    }
    // A track alone has no place in the pack, so it gets a pad row for this cell. This comes after
    // the track was set, because createPadRow copies its id and duration.
    if (table == samples::SampleTrack::getTableName() && !isPreviewPosition() && content.padRow == nullptr)
        createPadRow (refreshOnly);
    juce::ignoreUnused (substituteBefore);

    const auto* audio = getAudioRow();
    const auto path = audio != nullptr ? audio->getFilePath() : juce::String();
    bool result = false;

    if (!isAbsoluteMediaPath (path) && path.isNotEmpty())
    {
        if (!refreshOnly)
            loadMedia (path);
        result = !refreshOnly;
    }
    else if (path.isNotEmpty() && juce::File (path).existsAsFile() && !refreshOnly)
    {
        loadMedia (path);
        result = true;
    }
    else if (path.isNotEmpty() && juce::File (path).existsAsFile())
    {
        // A refresh keeps the media already loaded and takes over what the row says about them.
        setMediaPaths (getTrackFilePath(),
                       content.substituteTrack != nullptr ? path : content.audioSubstitutePath);
        bool changed = false;
        if (audio != nullptr)
        {
            content.mediaBpm = audio->getBpm();
            content.mediaBeats = audio->getBeats();
            const auto take = [&changed] (double& member, double value)
            {
                if (differs (member, value))
                {
                    member = value;
                    changed = true;
                }
            };
            take (content.mediaDurationMs, audio->getDuration() * 1000.0);
            take (content.loopStart, audio->getPartialStart());
            take (content.loopLength, audio->getPartialLength());
        }
        // A new duration, loop start or loop length changes which part of the file has to be read,
        // for example a start moved from 0.0 to 0.25; a new tempo or beat count alone does not.
        // While the loop region is being edited no new reader is asked for.
        if (changed && !content.editLoopMode)
            requestReader();
        result = true;
    }
    else
    {
        // A missing file: reported, and the pad unloads while the pack keeps its place.
        session.reportMissingMedia (juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File());
        // An empty path, as when the pad row names no track, ends here too.
        content.loadGuard = false;
        unload (false);
        return false;
    }

    content.loadGuard = false;
    return result;
}

bool Pad::loadTrackRow (samples::Database::DatabaseItem::Ptr item, bool byUser)
{
    // Audio put on a pad that shows a picture does not replace it: the track stays and the audio
    // is taken as its substitute sound.
    const int type = static_cast<int> (item->values["mediaTypeId"]);
    const bool asSubstitute = content.visualMedia && type == audioMedia;

    if (asSubstitute)
    {
        // Rows are compared by id, so loading the row the pad already holds keeps the object and
        // its single listener registration.
        if (content.substituteTrack == nullptr || content.substituteTrack->getId() != item->getId())
        {
            if (content.substituteTrack != nullptr)
                content.substituteTrack->removeListener (this);
            content.substituteTrack = std::make_unique<samples::SampleTrack> (item);
            content.substituteTrack->addListener (this);
            postLogic (PadControlId::hasAudioSubstitute, true);
        }
    }
    else if (content.track == nullptr || content.track->getId() != item->getId())
    {
        if (content.substituteTrack != nullptr)
        {
            content.substituteTrack->removeListener (this);
            content.substituteTrack.reset();
        }
        if (content.track != nullptr)
            content.track->removeListener (this);
        content.track = std::make_unique<samples::SampleTrack> (item);
        content.track->addListener (this);
    }

    if (content.padRow != nullptr && !isPreviewPosition())
    {
        // Stays 0.0 when the main track is loaded without the user asking, so such a reload leaves
        // the play mode as it is. A substitute, or a track the user chose, that lasts longer than
        // longMediaSeconds turns the pad to one-shot.
        double seconds = 0.0;
        if (asSubstitute)
        {
            content.padRow->setAudioSubstituteSampleTrackId (content.substituteTrack->getId(),
                                                             saveRowChanges);
            seconds = content.substituteTrack->getDuration();
        }
        else
        {
            if (byUser)
            {
                // The new track comes with its own sound, so the stored substitute is cleared; -1
                // stands for none. A load that is not the user's keeps it.
                content.padRow->setAudioSubstituteSampleTrackId (-1, saveRowChanges);
                seconds = content.track->getDuration();
            }
            content.padRow->setSampleTrackId (content.track->getId(), saveRowChanges);
        }
        if (seconds > longMediaSeconds)
            content.padRow->setPlayModeId (toNumber (PadPlayMode::oneShot), true);
    }
    return true;
}

bool Pad::loadPadRow (samples::Database::DatabaseItem::Ptr item, bool refreshOnly, bool byUser)
{
    juce::ignoreUnused (refreshOnly, byUser);
    auto* db = item->getDatabase();
    samples::SamplePad source (item);
    const bool sameGrid = source.getSampleGridId() == session.getLoopGridId() ||
                          source.getSampleGridId() == session.getDrumGridId();
    // Brings the row's column to the pad's way of counting: with a loop grid 8 wide, a row with
    // columnNo 2 belongs to the drum pad at column 10.
    const int sourceColumn = source.getColumnNo() + (gridKind == drumGrid ? getLoopGridWidth() : 0);
    const bool ownCell = sameGrid && sourceColumn == column && source.getRowNo() == row;

    if (ownCell || isPreviewPosition())
    {
        // The object already on this row stays: it may be the one telling the pad about its change.
        const bool keep = content.padRow != nullptr &&
                          (content.padRow->getId() == item->getId() ||
                           (!sameGrid && source.getColumnNo() == column && source.getRowNo() == row));
        if (!keep)
        {
            if (content.padRow != nullptr)
                content.padRow->removeListener (this);
            content.padRow = std::make_unique<samples::SamplePad> (item);
            content.padRow->addListener (this);
        }
    }
    else
    {
        // Another cell's row: this pad takes a copy of its settings at its own place.
        juce::NamedValueSet overrides;
        overrides.set ("sampleGridId", currentGridId());
        overrides.set ("columnNo", getDisplayColumn());
        overrides.set ("rowNo", row);
        overrides.set ("mixerChannel", column);
        if (content.padRow != nullptr)
        {
            // The source's values go in first and the overrides last, so the settings are copied
            // while grid, column, row and mixer channel are this pad's own. The pad's existing row
            // object takes them, with no new row.
            auto values = source.toRowValues();
            for (const auto& v : overrides)
                values.set (v.name, v.value);
            content.padRow->loadValues (values, saveRowChanges);
        }
        else
        {
            const auto id = source.duplicate (overrides);
            auto copy = id >= 0 ? db->getSamplePadItem (id) : nullptr;
            if (copy == nullptr)
                return false;
            content.padRow = std::make_unique<samples::SamplePad> (copy);
            content.padRow->addListener (this);
        }
    }

    // The track and the substitute the pad row names.
    auto trackItem = db->getSampleTrackItem (content.padRow->getSampleTrackId());
    // A pad row may name a track that is no longer in the library. The pad then holds no track,
    // and the empty path makes loadFromRow unload it.
    if (trackItem == nullptr)
    {
        if (content.track != nullptr)
            content.track->removeListener (this);
        content.track.reset();
    }
    else if (content.track == nullptr || content.track->getId() != trackItem->getId())
    {
        if (content.track != nullptr)
            content.track->removeListener (this);
        content.track = std::make_unique<samples::SampleTrack> (trackItem);
        content.track->addListener (this);
    }

    const auto substituteId = content.padRow->getAudioSubstituteSampleTrackId();
    auto substituteItem = substituteId > 0 ? db->getSampleTrackItem (substituteId) : nullptr;
    if (substituteItem != nullptr)
    {
        if (content.substituteTrack == nullptr || content.substituteTrack->getId() != substituteId)
        {
            if (content.substituteTrack != nullptr)
                content.substituteTrack->removeListener (this);
            content.substituteTrack = std::make_unique<samples::SampleTrack> (substituteItem);
            content.substituteTrack->addListener (this);
            postLogic (PadControlId::hasAudioSubstitute, true);
        }
    }
    else
    {
        if (content.substituteTrack != nullptr)
            content.substituteTrack->removeListener (this);
        content.substituteTrack.reset();
        postLogic (PadControlId::hasAudioSubstitute, false);
    }
    return true;
}

void Pad::createPadRow (bool refreshOnly)
{
    auto* db = database();
    if (db == nullptr || content.track == nullptr)
        return;

    juce::NamedValueSet values;
    values.set ("sampleTrackId", content.track->getId());
    values.set ("sampleGridId", currentGridId());
    values.set ("columnNo", getDisplayColumn());
    values.set ("rowNo", row);

    // A loop pad plays into the mixer channel of its column, a drum pad into the first or last
    // channel by its half of the grid. With 8 columns the half is 4: display columns 0 to 3 go to
    // channel 0, and 4 to 7 go to channel 7.
    int channel = column;
    if (gridKind == drumGrid)
    {
        const auto columns = session.getColumnCount();
        const auto half = static_cast<int> (std::nearbyint (columns * 0.5));
        channel = getDisplayColumn() < half ? 0 : columns - 1;
    }
    values.set ("mixerChannel", channel);

    if (refreshOnly)
    {
        // The quantization the pad has now, in beats: -1.0 when it follows the pack or holds no
        // media, 0.0 when its own is off. Its own type 4 is stored as 0.125 * 16 = 2.0.
        double quantize = 0.0;
        if (content.usePackQuantize || content.processor == nullptr ||
            content.processor->getMediaSource() == nullptr)
            quantize = -1.0;
        else if (content.ownQuantizeOn &&
                 content.ownQuantizeType <= clocks::toNumber (clocks::QuantizeType::thirtyTwoBeats))
            quantize = beatsOfQuantizeType (content.ownQuantizeType);
        values.set ("quantize", quantize);
    }

    // A refresh keeps the play mode the pad already has. Otherwise the duration decides before the
    // grid does, so a long track gets mode 1 on a drum pad as well.
    int playMode = 0;
    if (refreshOnly && content.playModeId != -1)
        playMode = content.playModeId;
    else if (content.track->getDuration() > longMediaSeconds)
        playMode = 1;
    else
        playMode = gridKind == drumGrid ? 3 : 0;
    values.set ("playModeId", playMode);

    const auto* audio = getAudioRow();
    // Set for audio without a tempo, where the beat count alone gives the repeat: 8 beats give
    // 0.8. With a known tempo the value is left out of the insert.
    if (audio == nullptr || audio->getBpm() == 0.0)
        values.set ("repeat", defaultRepeatForBeats (audio != nullptr ? audio->getBeats() : 0));

    const auto id = db->insertOrFail (samples::SamplePad::getTableName(), values);
    auto item = id >= 0 ? db->getSamplePadItem (id) : nullptr;
    if (item == nullptr)
        return; // a failed insert leaves the pad without a pad row
    content.padRow = std::make_unique<samples::SamplePad> (item);
    content.padRow->addListener (this);
}

// Loading media

void Pad::loadMedia (const juce::String& path)
{
    auto* processor = content.processor;
    const bool holdsMedia = processor != nullptr && processor->getMediaSource() != nullptr;

    // Media already held or on their way are not read again; a finished load just shows its rows
    // afresh. When a substitute is removed, the path to load is the track's own, which equals
    // mediaPath, and substituteRemoval keeps that from being taken for media already loaded.
    if ((content.audioSubstitutePath.isNotEmpty() && content.audioSubstitutePath == path) ||
        (path == content.mediaPath && !content.substituteRemoval && path.isNotEmpty()))
    {
        if (holdsMedia || content.mediaLoading)
        {
            if (holdsMedia)
                refreshFromRows();
            return;
        }
    }

    // New media drop a waiting start or stop.
    cancelQuantizedRequest();
    if (holdsMedia)
        clearMedia();

    // The request still on its way is for other media, so it is withdrawn before its result could
    // be installed under the new rows.
    if (content.mediaLoading)
    {
        cancelReaderJob();
        setMediaLoading (false);
    }

    content.mediaDurationMs = -1.0;
    content.visualMedia = content.sequenceMedia = false;
    // The text may be a name that is not a disk path, which the plain juce::File constructor
    // asserts against.
    const bool isMidi = juce::File::createFileWithoutCheckingPath (path).hasFileExtension ("mid");
    content.silentMedia = content.sequenceMedia = isMidi;

    const auto* audio = getAudioRow();
    if (isMidi)
    {
        // Sequences count at a fixed 120 beats per minute, or 500 ms per beat: 16 beats last 8000
        // ms. Without a sequencer, or when the file does not load, beats and duration are 0. A
        // fraction of a beat is cut off.
        double beats = 0.0;
        if (content.sequencer != nullptr && content.sequencer->loadSequence (juce::File (path)))
            beats = content.sequencer->getLengthInBeats();
        content.loopStart = 0.0;
        content.loopLength = 1.0;
        content.mediaBeats = static_cast<int> (beats);
        content.mediaBpm = 120.0;
        content.mediaDurationMs = content.mediaBeats * 500.0;
    }
    else if (audio != nullptr)
    {
        content.mediaBpm = audio->getBpm();
        content.mediaBeats = audio->getBeats();
        content.loopStart = audio->getPartialStart();
        content.loopLength = audio->getPartialLength();
    }
    else
    {
        content.mediaBpm = 0.0;
        content.mediaBeats = 0;
        // A negative start marks that no region is known; readerCreated then takes the duration
        // from the source.
        content.loopStart = -1.0;
    }

    if (content.overdub && content.mediaBeats > 0)
        content.recordLengthBeats = content.mediaBeats;

    // A tempo of -1 marks media whose length follows the pack's tempo, so the duration comes from
    // the beats: 8 beats at 120 last 8 * 60000 / 120 = 4000 ms.
    const auto packBpm = session.getPackBpm();
    if (packBpm > 0.0 && std::round (content.mediaBpm) == -1.0 && content.mediaBeats >= 1)
        content.mediaDurationMs = content.mediaBeats * 60000.0 / packBpm;
    else if (!isMidi && audio != nullptr)
        content.mediaDurationMs = audio->getDuration() * 1000.0;

    if (const auto* track = content.track.get())
    {
        const auto type = track->getMediaTypeId();
        // The test depends on the ids from video to generator lying next to each other, with audio
        // and sequence outside. Live and generator media bring no sound of their own, so without a
        // substitute they are read as silent.
        content.visualMedia = type >= videoMedia && type <= generatorMedia;
        if (content.substituteTrack == nullptr && (type == liveMedia || type == generatorMedia))
            content.silentMedia = true;
        if (type == sequenceMedia)
            content.sequenceMedia = true;
        if (auto* tracker = session.getServices().getTracker())
            tracker->sendEvent ("SESSION", "MediaType", mediaTypeName (type), type, false);
    }

    // The paths must be in place before the reader is requested, because a pad without rows takes
    // the file to read from mediaPath.
    if (content.substituteTrack != nullptr && content.track != nullptr)
        setMediaPaths (content.track->getFilePath(), path);
    else
        setMediaPaths (path, content.audioSubstitutePath);
    requestReader();
}

void Pad::requestReader()
{
    // readerCreated takes the same lock, so a result from another thread waits until the job
    // number is stored. On this thread the lock can be taken again, which the direct calls below
    // need.
    const juce::ScopedLock sl (lock);

    cancelReaderJob();
    // True for a real part of the file, not for the whole of it and not while the region is being
    // edited. Start 0.25 and length 0.5 of 8000 ms ask for 4000 ms from 2000 ms on.
    const bool subRange = content.loopStart >= 0.0 && content.loopLength > 0.0 &&
                          content.mediaDurationMs > 0.0 &&
                          !(content.loopStart == 0.0 && content.loopLength == 1.0) && !content.editLoopMode;
    // These four describe the request and are read again in readerCreated, so the source is built
    // from what was asked for even if content has changed by then.
    readerError = 0;
    readerPath = getAudioFilePath();
    readerSubRange = subRange;
    readerSilent = content.silentMedia;

    double startMs = -1.0, lengthMs = 0.0;
    if (content.silentMedia || subRange)
    {
        startMs = content.mediaDurationMs * content.loopStart;
        lengthMs = content.mediaDurationMs * content.loopLength;
    }

    // There are three outcomes: a reader at once, a job number for one that comes later through
    // readerCreated, or neither when the request failed.
    juce::int64 job = 0;
    auto* reader = session.getReaderFactory().createReader (readerPath, readerError, content.visualMedia,
                                                            readerSilent, readerSubRange, startMs, lengthMs,
                                                            !content.silentMedia, this, job);
    if (reader != nullptr)
    {
        readerCreated (reader, readerError);
        return;
    }

    content.readerJob = job;
    if (job == 0)
    {
        // Failed at once: no reader will come (readerError tells why), also for a pad that awaited one.
        readerCreated (nullptr, readerError);
        return;
    }
    setMediaLoading (true);
    if (content.processor != nullptr)
        content.processor->setMediaPending (true);
}

void Pad::cancelReaderJob()
{
    if (content.readerJob != 0)
    {
        session.getReaderFactory().cancelRequest (content.readerJob);
        content.readerJob = 0;
    }
}

// A repeated state is dropped, so listeners and the output hear of changes and callers need not
// test first.
void Pad::setMediaLoading (bool loading)
{
    if (loading == content.mediaLoading)
        return;
    content.mediaLoading = loading;
    postLogic (PadControlId::mediaLoading, loading);
    notifyListeners ([this] (Listener& l) { l.mediaChanged (this); });
}

void Pad::readerCreated (juce::AudioFormatReader* reader, int error)
{
    const juce::ScopedLock sl (lock);

    content.readerJob = 0;
    setMediaLoading (false);
    readerError = error;
    auto* processor = content.processor;
    // The processor stays pending until its source is installed: a start asked for while the file was
    // read waits in it and plays with the new source, where clearing it first would drop that start.
    const auto noSource = [processor]
    {
        if (processor != nullptr)
            processor->setMediaPending (false);
    };
    if (reader == nullptr)
    {
        noSource();
        return;
    }
    if (processor == nullptr)
    {
        // The reader was handed to this pad; without a processor to play it, it has to be given
        // back here or it would leak.
        MediaReaderFactory::releaseReader (reader);
        return;
    }

    double startMs = -1.0, lengthMs = 0.0;
    if (readerSubRange)
    {
        startMs = content.mediaDurationMs * content.loopStart;
        lengthMs = content.mediaDurationMs * content.loopLength;
    }
    auto* source = session.getReaderFactory().createMediaSource (
        readerPath, reader, readerError, readerSilent, readerSubRange, startMs, lengthMs, -1);
    if (reader != nullptr)
        MediaReaderFactory::releaseReader (reader);
    if (source == nullptr)
    {
        noSource();
        return; // a failed request: the pad keeps no playable media
    }

    // Has to come before setMediaSource below, which replaces the take a running sample recording
    // still writes.
    endSampleRecordingBeforeMediaChange();
    auto* clock = session.getBeatClock();
    const double clockTempo = clock != nullptr ? clock->getValue (0) : 120.0;

    // Set by clearMedia when the pad was playing while its substitute was removed or replaced. The
    // processor is marked pending first, so that the start waits for the source installed below
    // instead of running without one.
    if (content.restartAfterLoad)
    {
        content.restartAfterLoad = false;
        processor->setMediaPending (true);
        processor->startPlayback (true);
    }

    // Tempos within 0.1 of -1 mean a length that follows the session. The next line passes on
    // tempos between 50 and 300, both ends excluded, and sends 0.0 for the rest, so the marker
    // value does not reach the processor as a tempo.
    processor->setLengthFromSessionTempo (std::abs (content.mediaBpm + 1.0) <= 0.1);
    const double bpm = content.mediaBpm > 50.0 && content.mediaBpm < 300.0 ? content.mediaBpm : 0.0;
    processor->setMediaSource (source, content.mediaBeats, bpm);
    processor->setFollowTempo (clockTempo);

    // A sequence left from earlier media must not play along with a sound file.
    if (content.sequencer != nullptr && !content.mediaPath.endsWithIgnoreCase (".mid"))
        content.sequencer->unloadSequence();

    const auto len = processor->getLengthMs();
    // Loop start and length are fractions of the whole file, so with a real region the duration
    // must stay the file's: half of 8000 ms gives a source of 4000 ms, and storing that would
    // halve the region at the next request. For whole files the source's length is the better
    // duration.
    if (content.loopStart < 0.0 || content.loopLength <= 0.0 || content.mediaDurationMs <= 0.0 ||
        (content.loopStart == 0.0 && content.loopLength == 1.0))
        content.mediaDurationMs = len;
    content.mediaLengthMs = len;

    const auto seconds = static_cast<int> (len / 1000.0);
    setStringOutput (PadControlId::mediaDuration, formatPlayPosition (seconds));

    // This may run on a thread other than the message thread, so the rows are read later, in
    // handleAsyncUpdate.
    if (processor->getMediaSource() == source)
    {
        content.refreshPending = true;
        triggerAsyncUpdate();
        scheduleRegionUpdate();
    }
}

void Pad::endSampleRecordingBeforeMediaChange()
{
    // While the session records a sample into this pad, the pad's media is the recorder's take, and the
    // media it had is the recorder's to delete: neither may go from under the recorder. The recording ends
    // here, as at the pad's end, and the pad's recording state with it.
    auto* processor = content.processor;
    if (processor == nullptr || !session.isSampleRecordingInto (processor))
        return;
    session.cancelSampleRecording();
    finishRecording();
}

void Pad::setMediaPaths (const juce::String& media, const juce::String& substitute)
{
    content.mediaPath = media;
    content.audioSubstitutePath = substitute;
    // Derived from the two paths, so they have to be changed through this method to keep the flag
    // true to them.
    content.mediaNamed = media.isNotEmpty() || substitute.isNotEmpty();
}

bool Pad::clearMedia()
{
    endSampleRecordingBeforeMediaChange();
    stopTimer (regionTimer);
    setMediaPaths ({}, {});
    content.lastPositionSeconds = -1;
    content.playing = false;
    content.visualMedia = content.sequenceMedia = false;
    postPlayStateOutputs();
    setStringOutput (PadControlId::playPosition, juce::String());

    auto* processor = content.processor;
    if (content.substituteTrack != nullptr || content.substituteRemoval)
    {
        content.substituteRemoval = false;
        // Has to be read before the source is cleared below. readerCreated uses it to go on
        // playing when just the sound of the pad was exchanged.
        content.restartAfterLoad = processor != nullptr && processor->isPlaying();
    }
    // Tells whether the processor gave up its source. Without a processor the result is false, a
    // case unload tests separately.
    return processor != nullptr && processor->clearMediaSource();
}

bool Pad::unload (bool removeFromPack)
{
    cancelQuantizedRequest();

    // A reader still on its way must not fill the unloaded pad, and a start that waited for it goes with it:
    // left waiting, it would start the media of the pad's next load by itself.
    cancelReaderJob();
    setMediaLoading (false);
    if (content.processor != nullptr)
        content.processor->setMediaPending (false);

    const bool free = clearMedia();
    // While the processor still holds its source the rows stay, so the pad does not lose the
    // description of media it is still attached to.
    if (free || content.processor == nullptr)
    {
        if (removeFromPack && content.padRow != nullptr && saveRowChanges && !isPreviewPosition())
        {
            // The pad stops listening first, so the removal of its row is not reported back to it
            // in the middle of the unload.
            content.padRow->removeListener (this);
            content.padRow->removeWithTracks (false, false);
        }
        deleteRows();
        refreshFromRows();
    }
    content.usePackQuantize = true;
    notifyListeners ([this] (Listener& l) { l.mediaChanged (this); });
    // Also false for a pad without a processor, although its rows were dropped.
    return free;
}

void Pad::deleteRows()
{
    // Drops the pad's objects for the rows, not the rows in the library; removal from the pack
    // happens in unload before this call.
    for (auto* element : rowElements())
        if (element != nullptr)
            element->removeListener (this);
    content.track.reset();
    content.substituteTrack.reset();
    content.padRow.reset();
}

void Pad::unloadAudioSubstitute()
{
    if (content.padRow == nullptr || content.substituteTrack == nullptr)
        return;
    // The flag has to be set before the row changes: the reload started at the end finds the path
    // it already knows, and without the flag loadMedia would keep the old sound. clearMedia resets
    // it.
    content.substituteRemoval = true;
    content.padRow->setAudioSubstituteSampleTrackId (-1, saveRowChanges);
    content.padRow->saveNow();
    elementChanged (content.padRow.get());
}

// Reads no file: it tells the listeners once more about media, play state, video parameters and
// shader values. An empty pad tells nothing.
void Pad::reloadMedia()
{
    if (content.mediaPath.isEmpty() && content.audioSubstitutePath.isEmpty())
        return;
    notifyListeners ([this] (Listener& l) { l.mediaChanged (this); });
    tellListenersPlayState (content.playing);
    notifyListeners ([this] (Listener& l) { l.videoParametersChanged (this); });
    notifyListeners ([this] (Listener& l) { l.shaderValuesChanged (this); });
}

juce::String Pad::getAudioFilePath() const
{
    // Same precedence as getAudioRow, with the stored path as the last resort for a pad without
    // rows.
    if (content.substituteTrack != nullptr)
        return content.substituteTrack->getFilePath();
    if (content.track != nullptr)
        return content.track->getFilePath();
    return content.mediaPath;
}

juce::String Pad::getTrackFilePath() const
{
    return content.track != nullptr ? content.track->getFilePath() : juce::String();
}

// Reveal, edit and artwork

void Pad::revealMediaPath()
{
    const auto file = canonicalMediaFile (content.mediaPath, false);
    if (file != juce::File())
        sys::openWithDesktop (file.getParentDirectory());
}

void Pad::revealAudioSubstituteMediaPath()
{
    const auto file = canonicalMediaFile (getAudioFilePath(), false);
    if (file != juce::File())
        sys::openWithDesktop (file.getParentDirectory());
}

bool Pad::isMediaEditable() const
{
    return content.track != nullptr && content.track->getMediaTypeId() == generatorMedia;
}

// Opens the track's own file, even when a substitute is heard. Media that are not generators, and
// files that no longer exist, are passed over without a message.
void Pad::editMedia()
{
    if (!isMediaEditable())
        return;
    const auto file = canonicalMediaFile (content.track->getFilePath(), false);
    if (file != juce::File())
        sys::openWithDesktop (file);
}

void Pad::setArtworkPath (const juce::String& imageFile)
{
    if (content.track == nullptr)
        return;
    const auto file = canonicalMediaFile (imageFile, false);
    if (file == juce::File())
        return;
    content.track->setArtworkFromFile (file, saveRowChanges);
    content.track->saveNow();
    // Read back from the track after saving, so the output shows the path the row holds, which
    // need not be the one given.
    setStringOutput (PadControlId::artworkPath, content.track->getArtworkFilePath (false));
}

void Pad::resetArtwork()
{
    // Nothing is cleared here: the importer analyses the track again. Without a track or an
    // importer the call has no effect.
    if (content.track != nullptr && importer != nullptr)
        importer->analyseTrack (content.track->getId());
}

// Row changes

void Pad::elementChanged (samples::CollectionGenericElement* element)
{
    if (element == nullptr)
        return;
    // Rows are told apart by object, so news from one the pad has since replaced is ignored.
    if (element != content.padRow.get() && element != content.track.get() &&
        element != content.substituteTrack.get())
        return;
    // A full load, not a refresh, so a changed file path is followed; with the same path loadMedia
    // stops early and just refreshes. It does not count as the user's choice, which keeps the
    // substitute.
    if (auto item = element->getItem())
        loadFromRow (item, false, false);
}

void Pad::elementDeleted (samples::CollectionGenericElement* element)
{
    if (element == nullptr)
        return;
    if (element == content.track.get())
    {
        // Without its track the pad row has nothing to show, so it leaves the pack as well.
        unload (true);
    }
    else if (element == content.substituteTrack.get() && content.padRow != nullptr)
    {
        // Same course as unloadAudioSubstitute: the pad goes back to the track's own sound and
        // keeps playing if it was.
        content.substituteRemoval = true;
        content.padRow->setAudioSubstituteSampleTrackId (-1, saveRowChanges);
        elementChanged (content.padRow.get());
    }
}

// Moving and copying

std::array<samples::CollectionGenericElement*, 3> Pad::rowElements() const noexcept
{
    // Entries may be null, so each loop over them tests first. The three classes are listed once,
    // which keeps attach, detach and deleteRows in agreement.
    return {content.track.get(), content.substituteTrack.get(), content.padRow.get()};
}

void Pad::detach()
{
    if (content.processor != nullptr)
        content.processor->removeListener (this);
    for (auto* element : rowElements())
        if (element != nullptr)
            element->removeListener (this);
}

void Pad::attach()
{
    if (content.processor != nullptr)
        content.processor->addListener (this);
    for (auto* element : rowElements())
        if (element != nullptr)
            element->addListener (this);
}

void Pad::duplicateFrom (Pad& source)
{
    if (&source == this || (source.getDisplayColumn() == getDisplayColumn() && source.getRow() == row))
        return;

    // Frees the cell first, including its row in the pack, so that the copy inserted below is the
    // one row for this place.
    unload (true);
    content.refreshAfterMove = true;

    if (auto* sourceRow = source.getPadRow())
    {
        juce::NamedValueSet overrides;
        overrides.set ("columnNo", getDisplayColumn());
        overrides.set ("rowNo", row);
        const auto id = sourceRow->duplicate (overrides);
        if (id < 0)
            return;
        // The copy already carries this pad's column and row, so for the same grid loadPadRow
        // takes that row as it is and makes no second copy.
        parseAndApplyMediaId (samples::SamplePad::getTableName() + ":" + juce::String (id));
    }
    triggerAsyncUpdate();
}

void Pad::swapWith (Pad& other)
{
    if (&other == this)
        return;

    // A reader on its way names the pad that asked for it, not the content it is for: both requests are
    // withdrawn here and asked again below by the pad that then holds that content.
    const bool thisAwaitedReader = content.readerJob != 0, otherAwaitedReader = other.content.readerJob != 0;
    cancelReaderJob();
    other.cancelReaderJob();

    // Both pads stop listening until their rows hold the final places. Otherwise the saves below
    // could come back through elementChanged and start a load halfway through the swap.
    other.detach();
    detach();

    // Listeners: null entries dropped, duplicates removed.
    const auto clean = [] (juce::Array<Listener*>& list)
    {
        juce::Array<Listener*> result;
        for (auto* l : list)
            if (l != nullptr)
                result.addIfNotAlreadyThere (l);
        list.swapWith (result);
    };
    // Listeners move along with the content they follow. Address, column and row are not part of
    // it and stay with each pad.
    listeners.swapWith (other.listeners);
    clean (listeners);
    clean (other.listeners);

    content.swap (other.content);
    std::swap (readerPath, other.readerPath); // what the content's reader was made of
    std::swap (readerError, other.readerError);
    std::swap (readerSilent, other.readerSilent);
    std::swap (readerSubRange, other.readerSubRange);

    // Through a free place first, so no two rows hold one cell in between.
    const auto width = getLoopGridWidth();
    for (auto* pad : {this, &other})
        if (auto* padRow = pad->content.padRow.get())
        {
            // With a width of 8, cells (1, 2) and (3, 0) are parked at (9, 10) and (11, 8). The
            // setters do not save by themselves, so column and row are written together by
            // saveNow.
            padRow->setColumnNo (pad->getDisplayColumn() + width, false);
            padRow->setRowNo (pad->row + width, false);
            padRow->saveNow();
        }
    for (auto* pad : {this, &other})
        if (auto* padRow = pad->content.padRow.get())
        {
            padRow->setColumnNo (pad->getDisplayColumn(), false);
            padRow->setRowNo (pad->row, false);
            padRow->saveNow();
        }

    other.attach();
    attach();

    refreshFromRows();
    other.refreshFromRows();

    // Makes handleAsyncUpdate focus this pad, the one the command was given to.
    content.refreshAfterMove = true;
    triggerAsyncUpdate();

    reloadMedia();
    other.reloadMedia();
    if (otherAwaitedReader)
        requestReader();
    if (thisAwaitedReader)
        other.requestReader();
}

// Recordings

void Pad::prepareRecordedTrack (int beats, bool pattern)
{
    auto& values = content.pendingTrackValues;
    // Recording goes in this order: the values are prepared here, createRecordingFile adds the
    // file path, and insertRecordedTrack writes the row. Clearing them starts a new take, so
    // preparing again after the file was made would lose its path.
    values.clear();
    auto* db = database();
    auto* collection = session.getServices().getLibrary();
    const juce::String base = pattern ? "Pattern" : "Record";
    values.set ("name",
                db != nullptr ? db->makeUniqueName (samples::SampleTrack::getTableName(), base) : base);

    auto* clock = session.getBeatClock();
    const double tempo = clock != nullptr ? clock->getValue (0) : 0.0;
    // In seconds: 8 beats at 120 last 8 * 60 / 120 = 4. Without a clock or a tempo the duration is
    // 0.
    values.set ("duration", tempo > 0.0 ? beats * 60.0 / tempo : 0.0);
    values.set ("bpm", tempo);
    values.set ("typeId", 1);
    values.set ("isUser", 1);
    values.set ("beats", beats);
    values.set ("sampleSourceId", 6);
    if (collection != nullptr && db != nullptr)
    {
        values.set ("styleId", collection->getStyleId ({}));
        values.set ("keyId", collection->getKeyId ({}));
    }
}

juce::File Pad::makeRecordingFile (const juce::String& extension, juce::Time when) const
{
    const auto folder = session.getUserDataFolder().getChildFile ("Samples").getChildFile ("_recordings");
    if (!folder.isDirectory() && !folder.createDirectory().wasOk())
        return {};
    const auto name = content.pendingTrackValues["name"].toString() + when.toString (true, true, true, true);
    // The time's text holds characters such as ":" that are removed for a legal file name, and a
    // second take with the same name gets a number added instead of overwriting the first.
    return folder.getNonexistentChildFile (juce::File::createLegalFileName (name), extension, true);
}

std::unique_ptr<juce::FileOutputStream> Pad::createRecordingFile()
{
    const auto file = makeRecordingFile (".wav");
    if (file == juce::File())
        return nullptr;
    auto stream = std::make_unique<juce::FileOutputStream> (file, 32768);
    if (stream->failedToOpen())
        return nullptr;
    // Stored once the file could be opened, so after a failure the pending values name no file.
    content.pendingTrackValues.set ("filePath", file.getFullPathName());
    return stream;
}

juce::int64 Pad::insertRecordedTrack()
{
    // Inserts the row and does not load it into the pad. The result is -1 when there is no library
    // database.
    auto* db = database();
    return db != nullptr ? db->insertOrFail (samples::SampleTrack::getTableName(), content.pendingTrackValues)
                         : -1;
}

} // namespace torvane_engine
