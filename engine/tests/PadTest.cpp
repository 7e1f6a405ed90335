/*
 * Drives Pad through loading, moving, recording and unloading, and checks the results in library
 * rows, readers, processors and posted outputs. A typical test writes a media file, inserts a
 * track row for it, hands the pad an address text such as "sampleTracks:5" and waits until the
 * reader has arrived through the message loop. Checks placed before such a wait cover what the pad
 * does at once when called on the message thread. PadLibrary owns the folder, the fake session and
 * the pads, and opens and deletes the process-wide samples::Collection, so two PadLibrary objects
 * must not live at the same time.
 */
#include "engine/pads/Pad.h"

#include "engine/core/EngineServices.h"
#include "engine/graph/MediaReaderFactory.h"
#include "engine/pads/PadSession.h"
#include "engine/tests/support/PadPackRows.h"
#include "engine/tests/support/PadSessionDouble.h"
#include "engine/tests/support/PadTestRig.h"
#include "library/SamplePad.h"
#include "library/SampleTrack.h"
#include "library/tests/support/LibraryTestSupport.h"
#include "settings/DummyTracker.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace pad_model_test
{

using torvane_engine::PadControlId;

using testing_support::waitUntil;
using torvane_engine::Pad;

using FakePadSession = pad_test::PadSessionDouble;

/** A pad with its own prepared processor, placed in the session's grid, recording its outputs. */
struct GridPad
{
    GridPad (FakePadSession& session, int column, int kind, int row)
        : processor ("Pad", false, session.context),
          owned (std::make_unique<Pad> (session, nullptr, column, kind, row)), pad (*owned)
    {
        processor.prepareToPlay (44100.0, 256);
        pad.setAudioProcessor (&processor);
        // The hook and the grid entry below both keep addresses into this object, so a GridPad
        // must stay where it was built. PadLibrary holds it by unique_ptr, which keeps the address
        // when its vector grows.
        pad.setOutputHook ([this] (juce::uint16 id, const juce::var& v) { outputs.push_back ({id, v}); });
        // Filed by display column, not by the column passed in: with a loop grid of eight columns,
        // a drum pad made with column 11 lies at 3, and the kind keeps it apart from the loop pad
        // in column 3.
        session.grid[{kind, pad.getDisplayColumn(), row}] = &pad;
    }

    /** The values posted on the output, in order. */
    std::vector<juce::var> posted (torvane_engine::PadControlId id) const
    {
        std::vector<juce::var> values;
        for (const auto& [outputId, value] : outputs)
            if (outputId == toNumber (id))
                values.push_back (value);
        return values;
    }

    /** Waits until the pad's processor plays from a source and no reader is on its way. */
    bool settled()
    {
        // Neither half is enough alone: a pad that never loaded anything is not loading either,
        // and a source from an earlier load says nothing about the reader being waited for. This
        // looks at the processor built here, so after a move, which exchanges processors, ask
        // pad.getAudioProcessor() instead.
        return waitUntil ([this] { return !pad.isMediaLoading() && processor.getMediaSource() != nullptr; });
    }

    std::vector<std::pair<juce::uint16, juce::var>> outputs; // outlives the pad, which posts as it goes
    // Declared before owned, so that it is destroyed after the pad that points to it.
    torvane_engine::PadAudioProcessor processor;
    std::unique_ptr<Pad> owned;
    // Refers to *owned and must not be used once owned has been reset, as ~PadLibrary does.
    Pad& pad;
};

/** A library in a temporary user data folder with a pack (loop grid 7, drum grid 8) and media files. */
struct PadLibrary
{
    PadLibrary() : session (folder.folder.getFolder())
    {
        samples::Collection::getInstance()->openDatabase();
        db = samples::Collection::getInstance()->getDatabase();
        pad_test::insertPackWithGrids (*db);
        session.loopGridId = pad_test::kPackLoopGridId;
        session.drumGridId = pad_test::kPackDrumGridId;
    }

    ~PadLibrary()
    {
        // Moved pads hold each other's processors: every pad goes before any processor.
        for (auto& p : pads)
            p->owned.reset();
        // What is left of each GridPad here is its processor and its recorded outputs, so the
        // processors may now go in whatever order the vector chooses.
        pads.clear();
        // Comes after the pads, whose row objects belong to this database, and before the members,
        // so the temporary folder still exists while the library closes.
        samples::Collection::deleteInstance();
    }

    /** A 16-bit stereo WAV of a second of tone. */
    juce::File wav (const juce::String& name)
    {
        const auto file = folder.folder.file (name);
        pad_test::writePadWav (file, 44100, pad_test::padSine());
        return file;
    }

    /** A ".mid" pattern of beats at 120 BPM. */
    juce::File midi (const juce::String& name, int beats)
    {
        juce::MidiMessageSequence track;
        // 500000 microseconds a quarter note is 120 BPM.
        track.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0.0);
        track.addEvent (juce::MidiMessage::noteOn (10, 36, (juce::uint8)100), 0.0);
        // At 480 ticks a beat this last event sets the length: 4 beats end at tick 1920, which is
        // 2 seconds at 120 BPM.
        track.addEvent (juce::MidiMessage::noteOff (10, 36), 480.0 * beats);
        juce::MidiFile file;
        file.setTicksPerQuarterNote (480);
        file.addTrack (track);
        const auto out = folder.folder.file (name);
        juce::FileOutputStream stream (out);
        // A juce::FileOutputStream opens an existing file at its end, so without these two calls a
        // second pattern of the same name would be appended to the first.
        stream.setPosition (0);
        stream.truncate();
        file.writeTo (stream);
        return out;
    }

    // Inserts a track row and returns its id for use in address texts. Duration, tempo and media
    // type are only what the row claims and need not match the file, which lets a one-second WAV
    // stand for a long track or a video.
    juce::int64 track (const juce::File& file, double seconds = 1.0, int mediaType = 1, double bpm = 120.0)
    {
        return library_testing::insertRow (*db, "sampleTracks",
                                           {{"name", file.getFileNameWithoutExtension()},
                                            {"filePath", file.getFullPathName()},
                                            {"duration", seconds},
                                            {"bpm", bpm},
                                            {"beats", 2},
                                            {"mediaTypeId", mediaType},
                                            {"partialStart", 0.0},
                                            {"partialLength", 1.0}});
    }

    // The reference stays valid while more pads are added, until the pad is popped or the library
    // is destroyed. A drum pad takes the width of the loop grid plus its own column, such as 8 +
    // 3.
    GridPad& pad (int column, int row, int kind = Pad::loopGrid)
    {
        pads.push_back (std::make_unique<GridPad> (session, column, kind, row));
        return *pads.back();
    }

    // The condition goes into the SQL as it stands; the default "1" is true for each row and so
    // counts the whole table.
    juce::int64 count (const juce::String& where = "1")
    {
        return library_testing::queryInt (*db, "SELECT count(*) FROM samplePads WHERE " + where);
    }

    // Declared first because the session is built from its path, and therefore destroyed last.
    library_testing::LibraryFolder folder;
    FakePadSession session;
    // Borrowed from the Collection; it dangles after deleteInstance().
    samples::Database* db = nullptr;
    std::vector<std::unique_ptr<GridPad>> pads;
};

// With removeSelf set it leaves the list from inside the callback. In a plain loop by index that
// would move the next listener into the freed place and skip it.
struct CountingListener : Pad::Listener
{
    void mediaChanged (Pad* pad) override
    {
        ++calls;
        if (removeSelf)
            pad->removeListener (this);
    }

    int calls = 0;
    bool removeSelf = false;
};

TEST (PadModel, AddressesKindsAndNewPadValues)
{
    testing_support::TempDirectory data;
    FakePadSession session (data.getFolder());

    struct Case
    {
        int column, row, family, device;
    };
    // The pairs -1, -1 and -2, -2 lie outside the grid and have family and device bytes of their
    // own. Other tests use -2, -2 for the preview pad.
    for (const auto& c : {Case{3, 0, 9, 1}, Case{-1, -1, 5, 0}, Case{-2, -2, 4, 255}})
    {
        Pad pad (session, nullptr, c.column, Pad::loopGrid, c.row);
        EXPECT_EQ (pad.getFamilyByte(), c.family) << c.column;
        EXPECT_EQ (pad.getDeviceByte(), c.device) << c.column;
    }

    for (const bool selkirt : {true, false})
    {
        session.features = selkirt ? juce::StringArray{"Selkirt", "Drumming"} : juce::StringArray{"Drumming"};
        // Drum columns are numbered after the loop columns, so the first drum column is 8 with the
        // "Selkirt" feature and 10 without it. Both must come out as display column 0.
        const int width = selkirt ? 8 : 10;
        Pad drum (session, nullptr, width + 0, Pad::drumGrid, 0);
        EXPECT_EQ (drum.getColumn(), width);
        EXPECT_EQ (drum.getDisplayColumn(), 0);
        EXPECT_EQ (drum.getSequencer(), nullptr);
        EXPECT_FALSE (drum.getContent().envelope.getSnapToBeat());
        Pad loop (session, nullptr, 0, Pad::loopGrid, 0);
        EXPECT_NE (loop.getSequencer(), nullptr);
        EXPECT_TRUE (loop.getContent().envelope.getSnapToBeat());
    }
    // Without "Drumming" a loop pad gets no sequencer. The feature list is set before the pad is
    // made, as in the loop above.
    session.features = {"Selkirt"};
    Pad plain (session, nullptr, 1, Pad::loopGrid, 1);
    EXPECT_EQ (plain.getSequencer(), nullptr);

    const auto& c = plain.getContent();
    // No play mode has been chosen yet. Loading a track chooses one: the tests below see 0 for a
    // short track on a loop pad, 1 for a long one and 3 on a drum pad.
    EXPECT_EQ (plain.getPlayModeId(), -1);
    EXPECT_EQ (c.volume, 1.0);
    EXPECT_EQ (c.speedFactor, 1.0);
    EXPECT_TRUE (c.tempoFollow);
    EXPECT_EQ (c.ownQuantizeType, 9);
    EXPECT_EQ (c.loopStart, 0.0);
    EXPECT_EQ (c.loopLength, 1.0);
    EXPECT_EQ (c.recordLengthBeats, 4);
    EXPECT_EQ (c.recordLengthIndex, 7);
}

TEST (PadModel, AListenerRemovingItselfDoesNotStopTheOthers)
{
    PadLibrary lib;
    auto& p = lib.pad (0, 0);
    CountingListener first, middle, last;
    // The one in the middle removes itself, so that a listener still waits behind it when the list
    // changes.
    middle.removeSelf = true;
    p.pad.addListener (&first);
    p.pad.addListener (&middle);
    p.pad.addListener (&middle); // no duplicates
    p.pad.addListener (&last);
    EXPECT_EQ (p.pad.getNumListeners(), 3);

    // An empty pad reports an unload too, once to each listener, which makes this the simplest way
    // to trigger the callback without any media.
    p.pad.unload (false);
    EXPECT_EQ (first.calls, 1);
    EXPECT_EQ (middle.calls, 1);
    EXPECT_EQ (last.calls, 1);
    EXPECT_EQ (p.pad.getNumListeners(), 2);
}

TEST (PadModel, ATrackOnAnEmptyPadMakesItsPadRowAndLoads)
{
    PadLibrary lib;
    const auto shortTrack = lib.track (lib.wav ("short.wav"));
    // The file holds one second like the other; the 46 seconds stand only in the row. The
    // different play mode below therefore comes from the row's duration and not from the audio.
    const auto longTrack = lib.track (lib.wav ("long.wav"), 46.0);
    auto& p = lib.pad (2, 5);

    const auto text = "sampleTracks:" + juce::String (shortTrack);
    p.pad.setMediaId (text);
    ASSERT_TRUE (p.settled());
    // On the loop grid the mixer channel follows the column, here 2 for both.
    EXPECT_EQ (lib.count ("sampleGridId=7 AND columnNo=2 AND rowNo=5 AND mixerChannel=2 AND playModeId=0 "
                          "AND sampleTrackId=" +
                          juce::String (shortTrack)),
               1);
    EXPECT_EQ (p.pad.getMediaId(), text);
    EXPECT_EQ (p.pad.getMediaPath(), lib.folder.folder.file ("short.wav").getFullPathName());
    EXPECT_TRUE (waitUntil ([&] { return lib.session.padChanges > 0; }));

    // A long track played by the user: one-shot.
    p.pad.setMediaId ("sampleTracks:" + juce::String (longTrack));
    ASSERT_TRUE (p.settled());
    // Read from the row object and not by SQL, because changes to an existing row wait for the
    // deferred save. The new row of the next pad is inserted at once and can be counted without
    // waiting for its reader.
    EXPECT_EQ (p.pad.getPadRow()->getPlayModeId(), 1);
    auto& fresh = lib.pad (3, 5);
    fresh.pad.setMediaId ("sampleTracks:" + juce::String (longTrack));
    EXPECT_EQ (lib.count ("columnNo=3 AND playModeId=1"), 1);

    // Drum pads: the first half of the columns mixes into channel 0, the rest into the last.
    auto& drum3 = lib.pad (8 + 3, 0, Pad::drumGrid);
    // Columns 3 and 4 lie on either side of the middle of eight: 3 is the last that goes to
    // channel 0, and 4 the first that goes to 7.
    auto& drum4 = lib.pad (8 + 4, 0, Pad::drumGrid);
    drum3.pad.setMediaId ("sampleTracks:" + juce::String (shortTrack));
    drum4.pad.setMediaId ("sampleTracks:" + juce::String (shortTrack));
    EXPECT_EQ (lib.count ("sampleGridId=8 AND columnNo=3 AND mixerChannel=0 AND playModeId=3"), 1);
    EXPECT_EQ (lib.count ("sampleGridId=8 AND columnNo=4 AND mixerChannel=7 AND playModeId=3"), 1);
}

/** Services of a test's own: the library it is given (or none) and a tracker that keeps its events. */
struct OwnServices : torvane_engine::EngineServices
{
    struct Events : google_analytics::DummyTracker
    {
        void sendEvent (const juce::String& category, const juce::String& action, const juce::String& label,
                        int, bool) override
        {
            // The lock allows events from another thread than the one reading them. For the same
            // reason get() returns a copy made under the lock and no reference into sent.
            const std::lock_guard<std::mutex> locked (mutex);
            sent.add (category + "/" + action + "/" + label);
        }

        juce::StringArray get()
        {
            const std::lock_guard<std::mutex> locked (mutex);
            return sent;
        }

        std::mutex mutex;
        juce::StringArray sent;
    };

    control::ControlCenter* getControlCenter() const noexcept override { return nullptr; }
    samples::Collection* getLibrary() const override { return library; }
    google_analytics::TrackerBase* getTracker() const noexcept override { return &events; }

    // Borrowed, and null for "no library". getLibrary() reads it on each call, so a test can
    // switch it between pads.
    samples::Collection* library = nullptr;
    // Mutable because getTracker() is const but has to hand out a tracker that records.
    mutable Events events;
};

TEST (PadModel, APadReachesOnlyTheLibraryAndTrackerItsSessionGives)
{
    OwnServices services; // outlives the pads
    PadLibrary lib;
    const auto track = lib.track (lib.wav ("tone.wav"));
    lib.session.services = &services;

    // Without a library of its session's the pad finds no row, though the program's library has it.
    auto& blind = lib.pad (2, 5);
    blind.pad.setMediaId ("sampleTracks:" + juce::String (track));
    EXPECT_EQ (blind.pad.getMediaId(), "");
    EXPECT_EQ (lib.count(), 0);
    // A load that found no row sends no event either.
    EXPECT_TRUE (services.events.get().isEmpty());

    services.library = samples::Collection::getInstance();
    auto& seeing = lib.pad (3, 5);
    seeing.pad.setMediaId ("sampleTracks:" + juce::String (track));
    ASSERT_TRUE (seeing.settled());
    EXPECT_EQ (lib.count ("columnNo=3 AND sampleTrackId=" + juce::String (track)), 1);
    // Events joins category, action and label with slashes, so this is one event with the label
    // "Audio".
    EXPECT_TRUE (services.events.get().contains ("SESSION/MediaType/Audio"));
}

TEST (PadModel, AddressTextsUnloadAndKeepRowsAsAsked)
{
    PadLibrary lib;
    const auto track = lib.track (lib.wav ("a.wav"));
    const auto text = "sampleTracks:" + juce::String (track);
    auto& p = lib.pad (0, 0);

    // Texts that name nothing change nothing.
    for (const auto* bad : {"sampleTracks:1:2", "sampleTracks:-3", "sampleTracks:0x1", "sampleTracks:999",
                            "otherTable:1", "move:C9", "duplicate:C1L1", "move:C20L20"})
        p.pad.setMediaId (bad);
    // The texts cover an extra field, a negative and a hexadecimal id, an id without a row, an
    // unknown table, a move address without its row part, the pad's own place (C1L1 is column 0,
    // row 0) and a place where no pad stands.
    EXPECT_EQ (lib.count(), 0);
    EXPECT_EQ (p.pad.getMediaId(), "");

    p.pad.setMediaId (text);
    ASSERT_TRUE (p.settled());
    // An empty text unloads the pad and also deletes its row, unlike requestUnload (false) further
    // down, which only makes the pad let go of the row.
    p.pad.setMediaId ("");
    EXPECT_EQ (lib.count(), 0);
    EXPECT_EQ (p.processor.getMediaSource(), nullptr);
    EXPECT_EQ (p.pad.getTrackRow(), nullptr);

    p.pad.setMediaId (text);
    ASSERT_TRUE (p.settled());
    p.pad.requestUnload (false);
    EXPECT_EQ (lib.count(), 1);
    EXPECT_EQ (p.pad.getPadRow(), nullptr);

    // Loading it again from its row, then destroying the pad, keeps the row.
    auto& q = lib.pad (1, 0);
    q.pad.setMediaId (text);
    ASSERT_TRUE (q.settled());
    lib.pads.pop_back();
    // One row was left by p after its unload and one belongs to q, whose destruction must not
    // delete it.
    EXPECT_EQ (lib.count(), 2);

    // The preview pad never makes a row.
    auto& preview = lib.pad (-2, -2);
    // Has to come before the media is set, since a track on an empty pad otherwise inserts its row
    // at once.
    preview.pad.setSaveRowChanges (false);
    preview.pad.setMediaId (text);
    ASSERT_TRUE (preview.settled());
    EXPECT_EQ (lib.count(), 2);
    EXPECT_EQ (preview.pad.getPadRow(), nullptr);
}

TEST (PadModel, AnAudioTrackOnAVideoPadBecomesItsSubstitute)
{
    PadLibrary lib;
    // The file is a plain WAV; the media type in the row alone makes the pad treat it as video.
    const auto video = lib.track (lib.wav ("video.wav"), 1.0, Pad::videoMedia);
    const auto audio = lib.track (lib.wav ("sound.wav"));
    auto& p = lib.pad (0, 0);

    p.pad.setMediaId ("sampleTracks:" + juce::String (video));
    ASSERT_TRUE (p.settled());
    EXPECT_TRUE (p.pad.isVisualMedia());

    p.pad.setMediaId ("sampleTracks:" + juce::String (audio));
    // The reader path is part of the wait because the video's own source already satisfies the
    // second half of settled().
    ASSERT_TRUE (
        waitUntil ([&] { return !p.pad.isMediaLoading() && p.pad.getReaderPath().endsWith ("sound.wav"); }));
    // Must hold before back() is called, which is undefined on an empty vector.
    ASSERT_FALSE (p.posted (PadControlId::hasAudioSubstitute).empty());
    EXPECT_TRUE ((bool)p.posted (PadControlId::hasAudioSubstitute).back());
    // The pad keeps two paths apart: the media path still names the video, while the reader path
    // names the file that is heard.
    EXPECT_TRUE (p.pad.getMediaPath().endsWith ("video.wav"));
    EXPECT_TRUE (p.pad.getAudioSubstitutePath().endsWith ("sound.wav"));
    EXPECT_EQ (p.pad.getPadRow()->getAudioSubstituteSampleTrackId(), audio);

    // The same file again: no request.
    p.pad.setMediaId ("sampleTracks:" + juce::String (audio));
    EXPECT_EQ (lib.session.factory.getNumAwaitedRequests(), 0);
    EXPECT_FALSE (p.pad.isMediaLoading());

    p.pad.requestUnloadAudioSubstitute();
    ASSERT_TRUE (
        waitUntil ([&] { return !p.pad.isMediaLoading() && p.pad.getReaderPath().endsWith ("video.wav"); }));
    EXPECT_FALSE ((bool)p.posted (PadControlId::hasAudioSubstitute).back());
    EXPECT_EQ (p.pad.getAudioSubstitutePath(), "");

    // Deleting the substitute's track row restores the video's sound too.
    p.pad.setMediaId ("sampleTracks:" + juce::String (audio));
    ASSERT_TRUE (waitUntil ([&] { return p.pad.getReaderPath().endsWith ("sound.wav") && p.settled(); }));
    // Plain SQL goes past the pad, so it has to learn of the deletion from the database. It drops
    // the substitute but keeps the video and its own row, hence the count of 1 at the end.
    lib.db->getConnection()->execute ("DELETE FROM sampleTracks WHERE id=" + juce::String (audio));
    ASSERT_TRUE (waitUntil ([&] { return p.pad.getReaderPath().endsWith ("video.wav") && p.settled(); }));
    EXPECT_FALSE ((bool)p.posted (PadControlId::hasAudioSubstitute).back());
    EXPECT_EQ (lib.count(), 1);
}

TEST (PadModel, AMidiPatternGetsASilentReaderAt120)
{
    PadLibrary lib;
    lib.session.features = {"Selkirt", "Drumming"};
    // The row claims 0 BPM and 2 beats, yet the pad must report 120 and 4, so neither value can be
    // copied from the row. Four beats at 120 BPM last 4 * 60000 / 120 = 2000 ms.
    const auto pattern = lib.track (lib.midi ("beat.mid", 4), 2.0, Pad::sequenceMedia, 0.0);
    auto& p = lib.pad (0, 0);
    p.pad.setMediaId ("sampleTracks:" + juce::String (pattern));
    ASSERT_TRUE (p.settled());
    EXPECT_TRUE (p.pad.isSilentMedia());
    EXPECT_TRUE (p.pad.isSequenceMedia());
    EXPECT_EQ (p.pad.getContent().mediaBpm, 120.0);
    EXPECT_EQ (p.pad.getContent().mediaBeats, 4);
    EXPECT_NEAR (p.pad.getMediaDurationMs(), 2000.0, 1.0);
}

TEST (PadModel, MovingExchangesContentsAndRowPositions)
{
    PadLibrary lib;
    const auto a = lib.track (lib.wav ("a.wav"));
    const auto b = lib.track (lib.wav ("b.wav"));
    auto& first = lib.pad (0, 0);
    auto& second = lib.pad (1, 0);
    first.pad.setMediaId ("sampleTracks:" + juce::String (a));
    second.pad.setMediaId ("sampleTracks:" + juce::String (b));
    ASSERT_TRUE (first.settled() && second.settled());
    CountingListener onFirst, onSecond;
    first.pad.addListener (&onFirst);
    second.pad.addListener (&onSecond);
    auto* firstProcessor = first.pad.getAudioProcessor();

    // Started after both loads, so that it counts the statements of the move alone: two rows, each
    // written twice.
    library_testing::StatementTrace trace (*lib.db->getConnection());
    // Places in the text count from 1: C2L1 is column 1, row 0, which the session records as the
    // swap {0, 0, 1, 0}.
    first.pad.setMediaId ("move:C2L1");
    EXPECT_EQ (trace.count ("UPDATE samplePads"), 4); // through free cells, then to their places, at once
    EXPECT_EQ (lib.session.swaps, (std::vector<std::vector<int>>{{0, 0, 1, 0}}));
    EXPECT_EQ (first.pad.getTrackRow()->getId(), b);
    EXPECT_EQ (second.pad.getTrackRow()->getId(), a);
    // The processor travels with the content, so from here on each GridPad's own processor member
    // serves the other pad.
    EXPECT_EQ (second.pad.getAudioProcessor(), firstProcessor);
    EXPECT_EQ (first.pad.getNumListeners(), 1);
    EXPECT_EQ (onSecond.calls, 1); // now listening to the first pad, told as a reload does
    EXPECT_EQ (lib.count ("columnNo=0 AND rowNo=0 AND sampleTrackId=" + juce::String (b)), 1);
    EXPECT_EQ (lib.count ("columnNo=1 AND rowNo=0 AND sampleTrackId=" + juce::String (a)), 1);

    // Deleting a loaded pad's track unloads it and deletes its pad row.
    lib.db->getConnection()->execute ("DELETE FROM sampleTracks WHERE id=" + juce::String (b));
    // Nothing is waited for: the pad is already unloaded when execute() returns. Its processor is
    // asked for through the pad because of the exchange above.
    EXPECT_EQ (first.pad.getTrackRow(), nullptr);
    EXPECT_EQ (first.pad.getAudioProcessor()->getMediaSource(), nullptr);
    EXPECT_EQ (lib.count(), 1);
}

TEST (PadModel, PadsMovedWhileTheirReadersAreOnTheWayGetTheMediaTheyNowHold)
{
    // Both pads asked for a reader and no message has been handled when they exchange places: each ends
    // with the media of the content it holds, also when one of them is given other media at once.
    const std::map<juce::String, juce::int64> framesOf{{"a.wav", 44100}, {"b.wav", 22050}, {"c.wav", 11025}};
    for (const bool reloadFirst : {false, true})
    {
        SCOPED_TRACE (reloadFirst ? "the first pad loads other media after the move" : "the move alone");
        PadLibrary lib;
        std::map<juce::String, juce::int64> tracks;
        for (const auto& [name, frames] : framesOf)
        {
            const auto file = lib.folder.folder.file (name);
            ASSERT_TRUE (pad_test::writePadWav (file, frames, pad_test::padSine()));
            tracks[name] = lib.track (file, (double)frames / 44100.0);
        }
        auto& first = lib.pad (0, 0);
        auto& second = lib.pad (1, 0);
        first.pad.setMediaId ("sampleTracks:" + juce::String (tracks["a.wav"]));
        second.pad.setMediaId ("sampleTracks:" + juce::String (tracks["b.wav"]));
        // The case under test exists only while both readers are pending, so nothing before this
        // point may run the message loop.
        ASSERT_TRUE (first.pad.isMediaLoading() && second.pad.isMediaLoading());

        first.pad.setMediaId ("move:C2L1");
        // The rows change places at once, although neither reader has arrived.
        ASSERT_EQ (first.pad.getTrackRow()->getId(), tracks["b.wav"]);
        if (reloadFirst)
            first.pad.setMediaId ("sampleTracks:" + juce::String (tracks["c.wav"]));

        // settled() would look at the processors as they were built, which the move has exchanged,
        // so the wait asks each pad for its current one.
        EXPECT_TRUE (waitUntil (
            [&]
            {
                for (auto* p : {&first, &second})
                    if (p->pad.isMediaLoading() || p->pad.getAudioProcessor()->getMediaSource() == nullptr)
                        return false;
                return true;
            }))
            << "a pad still loads";
        for (auto* p : {&first, &second})
        {
            const auto held = juce::File (p->pad.getTrackRow()->getFilePath());
            EXPECT_EQ (p->pad.getReaderPath(), held.getFullPathName());
            const auto* source = p->pad.getAudioProcessor()->getMediaSource();
            // A missing source counts as 0 frames, which no file here has, so the check fails
            // without following a null pointer.
            EXPECT_EQ (source != nullptr ? source->getReader()->lengthInSamples : 0,
                       framesOf.at (held.getFileName()))
                << held.getFileName();
        }
        // Requests overtaken by the move or the reload must not be left waiting either.
        EXPECT_EQ (lib.session.factory.getNumAwaitedRequests(), 0);
    }
}

TEST (PadModel, AMissingFileUnloadsAndIsReported)
{
    PadLibrary lib;
    const auto file = lib.wav ("gone.wav");
    const auto track = lib.track (file);
    // The pad row is inserted directly so that the file can be deleted before a pad ever loads it.
    const auto padRow = library_testing::insertRow (
        *lib.db, "samplePads",
        {{"sampleTrackId", track}, {"sampleGridId", 7}, {"columnNo", 0}, {"rowNo", 0}, {"playModeId", 0}});
    file.deleteFile();
    auto& p = lib.pad (0, 0);
    EXPECT_FALSE (p.pad.loadFromRow (lib.db->getSamplePadItem (padRow), false, false));
    EXPECT_EQ (lib.session.missing, juce::StringArray (file.getFullPathName()));
    EXPECT_EQ (p.pad.getTrackRow(), nullptr);
    EXPECT_EQ (lib.count(), 1); // the pack keeps its layout
}

TEST (PadModel, RecordingsNameTheirTracksAndFiles)
{
    PadLibrary lib;
    // Takes the name "Record", which forces the recorded track to become "Record (1)".
    lib.track (lib.wav ("Record.wav"));
    lib.session.context.clock.setTempo (false, 120.0);
    auto& p = lib.pad (0, 0);

    p.pad.prepareRecordedTrack (4, false);
    EXPECT_EQ (p.pad.getPendingTrackValues()["name"].toString(), "Record (1)");
    // Four beats at 120 BPM: 4 * 60 / 120 = 2 seconds.
    EXPECT_EQ ((double)p.pad.getPendingTrackValues()["duration"], 2.0);
    auto stream = p.pad.createRecordingFile();
    ASSERT_NE (stream, nullptr);
    // The path is read only now, because createRecordingFile() is what enters it into the pending
    // values.
    const juce::File written (p.pad.getPendingTrackValues()["filePath"].toString());
    EXPECT_EQ (written.getParentDirectory(),
               lib.folder.folder.getFolder().getChildFile ("Samples").getChildFile ("_recordings"));
    EXPECT_EQ (written.getFileExtension(), ".wav");
    // Closes the file before its track is inserted into the library.
    stream.reset();
    EXPECT_GT (p.pad.insertRecordedTrack(), 0);

    p.pad.prepareRecordedTrack (4, true);
    // juce::Time counts months from 0, so 11 is December. The hour is written without a leading
    // zero: 9:05:07 becomes 90507.
    const juce::Time when (2026, 11, 16, 9, 5, 7, 0, true);
    const auto name = p.pad.makeRecordingFile (".mid", when);
    EXPECT_EQ (name.getFileName(), "Pattern16 Dec 2026 90507.mid");
    // The file has to exist for the next call to find the name taken and add "(2)".
    name.create();
    EXPECT_EQ (p.pad.makeRecordingFile (".mid", when).getFileName(), "Pattern16 Dec 2026 90507(2).mid");

    // A stopped clock at tempo 0 gives no infinite duration; a folder that cannot be made arms nothing.
    lib.session.context.clock.setTempo (false, 0.0);
    p.pad.prepareRecordedTrack (4, false);
    EXPECT_EQ ((double)p.pad.getPendingTrackValues()["duration"], 0.0);
    const auto blocker = lib.folder.folder.file ("blocker");
    blocker.create();
    // A plain file now stands where the data folder should be, so no "Samples" folder can be made
    // below it.
    lib.session.dataFolder = blocker;
    EXPECT_EQ (p.pad.createRecordingFile(), nullptr);
}

TEST (PadModel, CommandsFromOtherThreadsRunOnTheMessageThreadInOrder)
{
    PadLibrary lib;
    const auto a = lib.track (lib.wav ("a.wav"));
    auto& p = lib.pad (0, 0);
    std::thread midi (
        [&]
        {
            p.pad.setMediaId ("sampleTracks:" + juce::String (a));
            p.pad.requestUnload (true);
            p.pad.setMediaId ("sampleTracks:" + juce::String (a));
        });
    // This thread is the message thread and has not run its loop, so after the join the three
    // commands are queued but none has been carried out.
    midi.join();
    EXPECT_EQ (p.pad.getTrackRow(), nullptr); // nothing ran on the command thread
    EXPECT_EQ (lib.count(), 0);
    ASSERT_TRUE (p.settled());
    // Had the unload run last, the pad would be empty; a loaded track and a single row show that
    // the order was kept.
    EXPECT_EQ (p.pad.getTrackRow()->getId(), a);
    EXPECT_EQ (lib.count(), 1);
}

TEST (PadModel, UnloadAndDestructionCancelAPendingReader)
{
    PadLibrary lib;
    const auto a = lib.track (lib.wav ("a.wav"));
    {
        auto& p = lib.pad (0, 0);
        p.pad.setMediaId ("sampleTracks:" + juce::String (a));
        p.pad.unload (false);
        EXPECT_FALSE (p.pad.isMediaLoading());
        testing_support::drainMessages (std::chrono::milliseconds (50));
        // Once the factory has no job left, the second drain gives a late reader the chance to be
        // delivered. Only then does the null source below show that the cancelled reader was
        // dropped and not merely slow.
        EXPECT_TRUE (waitUntil ([&] { return lib.session.factory.getNumPendingJobs() == 0; }));
        testing_support::drainMessages (std::chrono::milliseconds (50));
        EXPECT_EQ (p.processor.getMediaSource(), nullptr);
    }
    auto& q = lib.pad (1, 0);
    q.pad.setMediaId ("sampleTracks:" + juce::String (a));
    lib.pads.pop_back(); // no reader reaches the destroyed pad
    EXPECT_TRUE (waitUntil ([&] { return lib.session.factory.getNumPendingJobs() == 0; }));
    testing_support::drainMessages (std::chrono::milliseconds (50));
    EXPECT_EQ (lib.session.factory.getNumAwaitedRequests(), 0);
}

// A press that comes while the pad's file is still being read is kept: the loop starts once the reader
// is in, whether the press went through the block's steps from a clock at rest or to the processor of a
// running clock.
TEST (PadModel, APressWhileTheMediaLoadsStartsThePadOnceItIsIn)
{
    for (const bool clockRuns : {false, true})
    {
        SCOPED_TRACE (clockRuns ? "clock running" : "clock at rest");
        PadLibrary lib;
        lib.session.packQuantize = 0.0; // a running clock's press goes straight to the processor
        if (clockRuns)
            lib.session.context.clock.start (0.0);
        const auto a = lib.track (lib.wav ("a.wav"));
        auto& p = lib.pad (0, 0);
        p.pad.setPlayModeId (toNumber (torvane_engine::PadPlayMode::loop));
        p.pad.setMediaId ("sampleTracks:" + juce::String (a));
        ASSERT_TRUE (p.pad.isMediaLoading()) << "the reader is delivered by the message loop";
        p.pad.setState (true);
        juce::AudioBuffer<float> block (2, 256);
        // Rendered before any message is handled, so the press reaches the processor while it has
        // no source. No second press follows, and playing must begin from the one that was kept.
        lib.session.render ({&p.processor}, block);
        ASSERT_TRUE (p.settled());
        EXPECT_TRUE (p.processor.isPlaying());
    }
}

TEST (PadModel, RowWritesWaitForTheDeferredSave)
{
    PadLibrary lib;
    const auto shortTrack = lib.track (lib.wav ("short.wav"));
    const auto longTrack = lib.track (lib.wav ("long.wav"), 46.0);
    auto& p = lib.pad (0, 0);
    p.pad.setMediaId ("sampleTracks:" + juce::String (shortTrack));
    ASSERT_TRUE (p.settled());
    // The delay is a default for the whole process, so it is put back at the end. The check for
    // zero updates has to come before the 300 ms are over.
    samples::CollectionGenericElement::setDefaultSaveDelay (300);
    library_testing::StatementTrace trace (*lib.db->getConnection());
    p.pad.setMediaId ("sampleTracks:" + juce::String (longTrack));
    ASSERT_TRUE (p.settled());
    EXPECT_EQ (trace.count ("UPDATE samplePads"), 0);
    EXPECT_TRUE (waitUntil ([&] { return trace.count ("UPDATE samplePads") > 0; }));
    // Waits longer than the delay, so that a second write would show up. The new track and the new
    // play mode must go out together in one UPDATE.
    testing_support::drainMessages (std::chrono::milliseconds (400));
    EXPECT_EQ (trace.count ("UPDATE samplePads"), 1) << trace.get().joinIntoString ("\n");
    EXPECT_EQ (lib.count ("playModeId=1 AND sampleTrackId=" + juce::String (longTrack)), 1);

    // The preview pad's row objects never write.
    trace.clear();
    auto& preview = lib.pad (-2, -2);
    preview.pad.setSaveRowChanges (false);
    // A "samplePads:" text loads from an existing pad row, so this pad holds a row object and
    // could write, unlike one given a track.
    preview.pad.setMediaId ("samplePads:" + juce::String (p.pad.getPadRow()->getId()));
    ASSERT_TRUE (preview.settled());
    testing_support::drainMessages (std::chrono::milliseconds (400));
    // Destroyed before the counts are read, so that a save made on destruction would be caught as
    // well.
    lib.pads.pop_back();
    EXPECT_EQ (trace.count ("UPDATE"), 0);
    EXPECT_EQ (trace.count ("INSERT"), 0);
    samples::CollectionGenericElement::setDefaultSaveDelay (5000);
}

} // namespace pad_model_test
