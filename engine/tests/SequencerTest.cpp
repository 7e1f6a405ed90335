/*
 * Tests the Sequencer's pad and note mapping, its MIDI files, and its playing and recording of
 * loops. The tests act as the audio thread by calling process() with a loop phase from 0 to 1,
 * which drives playback, and a running beat, which drives recording. Played events reach
 * RecordingOwner inside that call, whereas the ends of playback and of takes are posted and have
 * to be waited for. Times are in ticks, 500 to a beat, and recorded takes are checked by reading
 * their files back.
 */
#include "foundation/tests/support/RunTool.h"
#include "foundation/tests/support/TestSupport.h"
#include "engine/pads/Sequencer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <thread>

namespace
{

using testing_support::ScopedRealtimeCheck;
using testing_support::TempDirectory;
using testing_support::waitUntil;
using torvane_engine::Sequencer;

struct PlayedEvent
{
    bool pressed;
    int pad;
    double position; // the loop position (ticks) of the block that played it

    // Positions are compared exactly. That works because the tests that use it step through whole
    // ticks.
    bool operator== (const PlayedEvent&) const = default;
};

// Notes what the sequencer reports. Each event is stamped with `position`, which the test sets
// just before it calls process(). The list has no lock and may grow when an event is added, so
// tests that count allocations reserve room first.
class RecordingOwner : public Sequencer::SequenceOwner
{
public:
    void sequenceEvent (bool pressed, int padIndex) override
    {
        played.push_back ({pressed, padIndex, position});
    }
    void sequencePlaybackEnded() override { ++playbackEnded; }
    void sequenceRecorded (const juce::String& path) override { recorded.add (path); }
    void sequenceRecordingFailed() override { ++failed; }

    std::vector<PlayedEvent> played;
    double position = 0.0;
    int playbackEnded = 0;
    juce::StringArray recorded;
    int failed = 0;
};

// Gives the sequencer a play mode for each pad: 0 unless a test changes it, 2 for gate mode, -1
// for a pad that does not exist. The index is not checked, so it must lie within the table.
class ModeTable : public Sequencer::DrumPads
{
public:
    ModeTable() { modes.fill (0); }
    int getPlayModeId (int padIndex) const noexcept override { return modes[static_cast<size_t> (padIndex)]; }

    std::array<int, Sequencer::kNumPads> modes;
};

// Notes as (tick, note, velocity) on channel 2 unless given, written at the given resolution.
struct Note
{
    double tick;
    int note;
    // Zero makes the note a release; a larger value makes it a press.
    int velocity;
    int channel = 2;
};

// Builds a MIDI file with JUCE alone, so that the reader is tested against something other than
// the sequencer's own writer. The notes may be given in any order, as the track sorts them by
// time. `endTick` places the end of the track, which may lie well after the last note.
juce::File writeFile (const juce::File& file, const std::vector<Note>& notes, double endTick,
                      int ticksPerBeat = 500)
{
    juce::MidiMessageSequence track;

    for (const auto& n : notes)
    {
        auto m = n.velocity > 0 ? juce::MidiMessage::noteOn (n.channel, n.note, (juce::uint8)n.velocity)
                                : juce::MidiMessage::noteOff (n.channel, n.note, (juce::uint8)0);
        m.setTimeStamp (n.tick);
        track.addEvent (m);
    }

    auto end = juce::MidiMessage::endOfTrack();
    end.setTimeStamp (endTick);
    track.addEvent (end);

    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (ticksPerBeat);
    midi.addTrack (track);
    // An output stream on an existing file would append to it, so the old file goes first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    midi.writeTo (out, 1);
    return file;
}

class SequencerTest : public ::testing::Test
{
protected:
    // Plays the loop from phase `from` to `to` in steps of `step` ticks of a loop `length` ticks long.
    void playLoop (Sequencer& sequencer, double length, double from, double to, double step = 10.0)
    {
        // Both ends are played: 0 to 990 in steps of 10 makes 100 blocks. A position of 500 in a
        // loop of 1000 is passed on as phase 0.5, and the beat stays at 0 because playback does
        // not need it.
        for (auto position = from; position <= to; position += step)
        {
            owner.position = position;
            sequencer.process (position / length, 0.0);
        }
    }

    // Hands over the events so far and leaves the list empty, so that the next check sees new ones
    // alone. The storage goes with them, and so does any room that was reserved.
    std::vector<PlayedEvent> takePlayed() { return std::exchange (owner.played, {}); }

    TempDirectory folder;
    RecordingOwner owner;
};

TEST_F (SequencerTest, PadsAndNotesMapBothWaysAndLowNotesAreDropped)
{
    struct Case
    {
        int pad;
        int note;
    };

    // The cases fit note = 12 + 10 * (pad % 10) + pad / 10: pad 23 gives 12 + 30 + 2 = 44 and pad
    // 9 gives 12 + 90 + 0 = 102.
    for (const auto& c : {Case{0, 12}, Case{23, 44}, Case{9, 102}, Case{99, 111}, Case{10, 13}})
    {
        EXPECT_EQ (c.note, Sequencer::noteForPad (c.pad)) << c.pad;
        EXPECT_EQ (c.pad, Sequencer::padForNote (c.note)) << c.note;
    }

    for (int note = 0; note < 12; ++note)
        EXPECT_EQ (-1, Sequencer::padForNote (note));

    // Past 111 the mapping is no longer one to one. For 112, 112 - 12 = 100 gives 0 * 10 + 10 =
    // pad 10, which note 13 gives as well; for 121, 109 gives 9 * 10 + 10 = 100.
    EXPECT_EQ (10, Sequencer::padForNote (112));
    EXPECT_EQ (100, Sequencer::padForNote (121));
}

TEST_F (SequencerTest, ReadingRescalesTicksKeepsChannelTwoAndTakesTheLengthFromTheEndOfTrack)
{
    const auto file =
        writeFile (folder.file ("96.mid"),
                   {{96, 44, 100}, {96, 45, 100, 1}, {144, 44, 0}, {192, 5, 100}, {48, 13, 90}}, 384, 96);
    const auto sequence = Sequencer::readMidiFile (file);
    ASSERT_NE (nullptr, sequence);

    // Two of the five notes are gone: 45 is on channel 1, and 5 lies below the lowest pad note.
    // The one listed last comes first, as it is the earliest.
    ASSERT_EQ (3u, sequence->events.size());
    EXPECT_EQ (10, sequence->events[0].pad); // note 13, at 48 ticks of 96
    EXPECT_DOUBLE_EQ (250.0, sequence->events[0].time);
    EXPECT_EQ (23, sequence->events[1].pad);
    EXPECT_DOUBLE_EQ (500.0, sequence->events[1].time);
    EXPECT_EQ (0, sequence->events[1].kind);
    EXPECT_EQ (1, sequence->events[2].kind);
    EXPECT_DOUBLE_EQ (750.0, sequence->events[2].time);
    // The end of the track at tick 384 of 96 a beat is 4 beats, so 384 * 500 / 96 = 2000. The last
    // note alone would have given less.
    EXPECT_DOUBLE_EQ (2000.0, sequence->length);
    // A sequence fresh from a file carries -1 here, which differs from 0, the quantum that leaves
    // times as they are.
    EXPECT_DOUBLE_EQ (-1.0, sequence->quantum);
}

TEST_F (SequencerTest, FilesThatGiveNoBeatTimeOrNoTrackAreRefused)
{
    Sequencer sequencer (owner);

    const auto good = writeFile (folder.file ("good.mid"), {{0, 12, 127}}, 500);
    juce::MemoryBlock bytes;
    good.loadFileAsData (bytes);

    const auto truncated = folder.file ("truncated.mid");
    // Six bytes are missing at the end, so the track is shorter than the length its chunk
    // announces.
    truncated.replaceWithData (bytes.getData(), bytes.getSize() - 6);

    const auto text = folder.file ("text.mid");
    text.replaceWithText ("not a MIDI file at all");

    const auto frames = folder.file ("frames.mid");
    {
        juce::MidiFile midi;
        // Frames of 25 a second with 40 parts each measure real time, so there is no number of
        // ticks per beat to rescale from.
        midi.setSmpteTimeFormat (25, 40);
        juce::MidiMessageSequence track;
        track.addEvent (juce::MidiMessage::noteOn (2, 12, (juce::uint8)100));
        midi.addTrack (track);
        juce::FileOutputStream out (frames);
        midi.writeTo (out);
    }

    // A header that counts zero ticks a beat.
    auto zero = bytes;
    // Bytes 12 and 13 hold the time division: they follow the 4-byte name, the 4-byte length, and
    // two bytes each for the format and the track count.
    static_cast<juce::uint8*> (zero.getData())[12] = 0;
    static_cast<juce::uint8*> (zero.getData())[13] = 0;
    const auto zeroFormat = folder.file ("zero.mid");
    zeroFormat.replaceWithData (zero.getData(), zero.getSize());

    // A header announcing no track.
    const auto noTrack = folder.file ("notrack.mid");
    // The fields after the name are length 6, format 1, 0 tracks, and 0x01f4 = 500 ticks a beat,
    // so the track count is the one thing wrong.
    const juce::uint8 header[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 0, 1, 0xf4};
    noTrack.replaceWithData (header, sizeof (header));

    for (const auto& file : {truncated, text, frames, zeroFormat, noTrack, folder.file ("missing.mid")})
    {
        EXPECT_EQ (nullptr, Sequencer::readMidiFile (file)) << file.getFileName();
        EXPECT_FALSE (sequencer.loadSequence (file)) << file.getFileName();
        EXPECT_FALSE (sequencer.hasSequence());
    }

    // The refusals leave the sequencer usable: the same object now takes a good file, whose 500
    // ticks are one beat.
    EXPECT_TRUE (sequencer.loadSequence (good));
    EXPECT_DOUBLE_EQ (1.0, sequencer.getLengthInBeats());
}

TEST_F (SequencerTest, AWrittenFileIsOneTrackOfNotesOnChannelTwoAsJuceAndMidicsvReadIt)
{
    Sequencer::Sequence sequence;
    sequence.length = 1500;
    // Each event lists its kind (0 for a press, 1 for a release), two flags, the pad and the time
    // in ticks. The release at 250 stands before the press at 250 on purpose.
    sequence.events = {{0, true, false, 0, 0}, {1, true, false, 0, 250}, {0, true, false, 23, 250}};

    const auto file = folder.file ("written.mid");
    // This text is 5000 bytes long, so a writer that did not cut the file would leave old text
    // after the last track.
    file.replaceWithText (juce::String::repeatedString ("old bytes ", 500)); // longer than the new file
    ASSERT_TRUE (Sequencer::writeMidiFile (file, sequence));

    const auto back = Sequencer::readMidiFile (file);
    ASSERT_NE (nullptr, back);
    ASSERT_EQ (3u, back->events.size());
    EXPECT_DOUBLE_EQ (1500.0, back->length);
    // The release of pad 0 was written first, so it is the reader that puts the press ahead of it.
    EXPECT_EQ (23, back->events[1].pad); // presses before releases at one time

    const auto midicsv = testing_support::runToolForOutput ({"midicsv", file.getFullPathName()});
    ASSERT_TRUE (midicsv.succeeded());
    const auto lines = juce::StringArray::fromLines (midicsv.output.trim());

    // The tool counts channels from 0, so channel 2 shows as 1. Here the release at tick 250 still
    // precedes the press, as in the sequence: the writer keeps the order it is given.
    const juce::StringArray expected{"0, 0, Header, 1, 1, 500",
                                     "1, 0, Start_track",
                                     "1, 0, Note_on_c, 1, 12, 127",
                                     "1, 250, Note_off_c, 1, 12, 0",
                                     "1, 250, Note_on_c, 1, 44, 127",
                                     "1, 1500, End_track",
                                     "0, 0, End_of_file"};
    EXPECT_EQ (expected, lines);

    // The writer does not create missing folders; it reports failure.
    EXPECT_FALSE (Sequencer::writeMidiFile (folder.file ("no/such/folder/x.mid"), sequence));

    // A folder of the file's name is refused and kept, empty or not.
    for (const bool empty : {true, false})
    {
        SCOPED_TRACE (empty ? "empty folder" : "folder with a file");
        const auto standing = folder.file (empty ? "empty.mid" : "full.mid");
        ASSERT_TRUE (standing.createDirectory());
        if (!empty)
        {
            ASSERT_TRUE (standing.getChildFile ("kept.txt").replaceWithText ("kept"));
        }
        EXPECT_FALSE (Sequencer::writeMidiFile (standing, sequence));
        EXPECT_TRUE (standing.isDirectory());
        EXPECT_EQ (standing.getNumberOfChildFiles (juce::File::findFiles), empty ? 0 : 1);
    }
}

TEST_F (SequencerTest, RecordingStampsPressesOnTheBeatAndClosesOpenNotesAtTheLength)
{
    Sequencer sequencer (owner);
    const auto file = folder.file ("take.mid");

    // The take starts quantised and lasts 4 beats. It counts as recording from this call on,
    // though no block has run yet.
    sequencer.startRecording (file, true, 4.0);
    EXPECT_TRUE (sequencer.isRecording());
    sequencer.recordEvent (3, true); // before the first block
    sequencer.process (0.0, 10.0);   // Idle -> Recording
    sequencer.recordEvent (4, true); // before the quantised start
    sequencer.process (0.0, 10.25);
    // The blocks before this call do not move the take's start. The beat of the next block, 10.5,
    // becomes time 0, and the presses of pads 3 and 4 made earlier are stamped 0.
    sequencer.quantizedStartReached();
    sequencer.process (0.0, 10.5); // the start is latched here
    // An event gets its time from the block that takes it in: the one at beat 11.0 stamps this
    // release (11.0 - 10.5) * 500 = 250.
    sequencer.recordEvent (3, false);
    sequencer.process (0.0, 11.0); // one beat in
    // Half a beat has passed since the start at 10.5, and 0.5 / 4 = 0.125.
    EXPECT_DOUBLE_EQ (0.125, sequencer.getRecordProgress());
    // The block at 12.5 takes this press in, 2 beats after the start, hence 1000.
    sequencer.recordEvent (5, true);
    sequencer.process (0.0, 12.5);

    // The take ends when the position goes past its length, not when it reaches it, so the loop
    // runs until the sequencer itself stops recording.
    for (auto beat = 13.0; sequencer.isRecording(); beat += 0.5)
        sequencer.process (0.0, beat);

    sequencer.process (0.0, 20.0); // the block after posts the end
    ASSERT_TRUE (waitUntil ([&] { return owner.recorded.size() == 1; }));
    EXPECT_EQ (file.getFullPathName(), owner.recorded[0]);

    const auto back = Sequencer::readMidiFile (file);
    ASSERT_NE (nullptr, back);
    EXPECT_DOUBLE_EQ (2000.0, back->length);

    struct Expected
    {
        int kind;
        int pad;
        double time;
    };

    // Pads 4 and 5 were never released by the test. Their releases at 2000 are added when the take
    // closes, so that no note stays open in the file.
    const std::vector<Expected> expected{{0, 3, 0},    {0, 4, 0},    {1, 3, 250},
                                         {1, 4, 2000}, {0, 5, 1000}, {1, 5, 2000}};
    std::vector<Expected> actual;

    for (const auto& e : back->events)
        actual.push_back ({e.kind, e.pad, e.time});

    // Read back sorted by time, presses first.
    std::stable_sort (actual.begin(), actual.end(), [] (auto& a, auto& b) { return a.time < b.time; });
    auto sortedExpected = expected;
    // Equal times are ordered by kind, and the stable sort keeps the two releases at 2000 in the
    // order listed, pad 4 before pad 5.
    std::stable_sort (sortedExpected.begin(), sortedExpected.end(),
                      [] (auto& a, auto& b) { return a.time != b.time ? a.time < b.time : a.kind < b.kind; });
    ASSERT_EQ (sortedExpected.size(), actual.size());

    for (size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_EQ (sortedExpected[i].kind, actual[i].kind) << i;
        EXPECT_EQ (sortedExpected[i].pad, actual[i].pad) << i;
        EXPECT_DOUBLE_EQ (sortedExpected[i].time, actual[i].time) << i;
    }
}

TEST_F (SequencerTest, FinishingEndsAtTheNextBlockAndAStandingClockNeverEnds)
{
    Sequencer sequencer (owner);
    const auto file = folder.file ("finish.mid");

    sequencer.startRecording (file, false, 16.0);
    sequencer.process (0.0, 2.0);
    sequencer.process (0.0, 2.5);
    // This call does not end the take at once: the next block turns its position into the length,
    // (3.0 - 2.0) * 500 = 500.
    sequencer.finishRecording();
    sequencer.process (0.0, 3.0); // length becomes 500

    // The clock stands: the position never passes the length.
    for (int i = 0; i < 20; ++i)
        sequencer.process (0.0, 3.0);

    // The position equals the length but is not past it, and equality is not enough to end the
    // take.
    EXPECT_TRUE (sequencer.isRecording());
    sequencer.recordEvent (7, true); // waits in the block that finds the length passed
    // The position is now 550, past 500, so recording ends in this block. The waiting press is
    // still taken in and is held to the length instead of 550.
    sequencer.process (0.0, 3.1);
    EXPECT_FALSE (sequencer.isRecording());
    // Gives a post made too early the time to arrive. The end is announced by the following block,
    // not by the one that stops recording.
    testing_support::drainMessages (std::chrono::milliseconds (30));
    EXPECT_TRUE (owner.recorded.isEmpty());

    sequencer.process (0.0, 3.2);
    ASSERT_TRUE (waitUntil ([&] { return owner.recorded.size() == 1; }));

    const auto back = Sequencer::readMidiFile (file);
    ASSERT_NE (nullptr, back);
    EXPECT_DOUBLE_EQ (500.0, back->length);
    ASSERT_EQ (2u, back->events.size()); // the press, stamped at the length, and its closing release
    EXPECT_DOUBLE_EQ (500.0, back->events[0].time);
    EXPECT_DOUBLE_EQ (500.0, back->events[1].time);
}

TEST_F (SequencerTest, AFailedWriteIsReportedAndAFreshRecordingMayStartAtOnce)
{
    Sequencer sequencer (owner);
    // The folder does not exist, so the take records normally and fails when it is written.
    sequencer.startRecording (folder.file ("missing/take.mid"), false, 0.5);
    sequencer.process (0.0, 0.0);
    sequencer.recordEvent (1, true);
    sequencer.process (0.0, 0.25);
    // The position is 1 beat against a length of half a beat, which ends the first take; its end
    // has not been posted yet.
    sequencer.process (0.0, 1.0);
    EXPECT_FALSE (sequencer.isRecording());

    // Started again before the block that ends the first: both end and are written in order.
    const auto second = folder.file ("second.mid");
    // The first take still waits for its closing block, so its events and file must be kept apart
    // from those of the new one.
    sequencer.startRecording (second, false, 1.0);
    sequencer.recordEvent (2, true);
    sequencer.process (0.0, 1.0);
    sequencer.process (0.0, 1.0);
    sequencer.process (0.0, 1.5);
    // The second take starts at beat 1.0, so 2.5 is 1.5 beats in and past its length of 1. The
    // block after this one posts the end.
    sequencer.process (0.0, 2.5);
    sequencer.process (0.0, 2.5);

    // One failure and one success show that each take reported its own result.
    ASSERT_TRUE (waitUntil ([&] { return owner.failed == 1 && owner.recorded.size() == 1; }));
    const auto back = Sequencer::readMidiFile (second);
    ASSERT_NE (nullptr, back);
    ASSERT_FALSE (back->events.empty());
    EXPECT_EQ (2, back->events[0].pad);
    EXPECT_DOUBLE_EQ (0.0, back->events[0].time);
}

TEST_F (SequencerTest, QuantisingMovesPressesToTheNearestMultipleAndTheirReleasesWithThem)
{
    Sequencer::Sequence sequence;
    sequence.length = 2000;
    sequence.events = {{0, true, false, 3, 260}, {1, true, false, 3, 360}, {0, true, false, 4, 750}};

    const auto file = folder.file ("q.mid");
    ASSERT_TRUE (Sequencer::writeMidiFile (file, sequence));

    struct Case
    {
        double quantum;
        double press3;
        double press4;
    };

    // 750 / 500 = 1.5 rounds to even (2); with 0 times stay.
    for (const auto& c : {Case{1.0, 500, 1000}, Case{0.0, 260, 750}, Case{0.25, 250, 750}})
    {
        Sequencer sequencer (owner);
        ASSERT_TRUE (sequencer.loadSequence (file));
        sequencer.setQuantize (c.quantum);
        sequencer.startPlayback();
        // The owner is shared by all the rounds, so anything an earlier one left is dropped first.
        takePlayed();
        // The last block lies before the loop's end, so no wrap adds a release or a second press.
        playLoop (sequencer, 2000, 0, 1990);

        const auto played = takePlayed();
        ASSERT_EQ (2u, played.size()) << c.quantum; // the release ends a press: not played
        EXPECT_EQ ((PlayedEvent{true, 3, c.press3}), played[0]) << c.quantum;
        EXPECT_EQ ((PlayedEvent{true, 4, c.press4}), played[1]) << c.quantum;
    }

    // A change of quantum while playing applies from the next block on.
    Sequencer sequencer (owner);
    ASSERT_TRUE (sequencer.loadSequence (file));
    sequencer.setQuantize (0.0);
    sequencer.startPlayback();
    // Stops at 100, before the press at 260 has played, so the new quantum can still move that
    // press to 500.
    playLoop (sequencer, 2000, 0, 100);
    sequencer.setQuantize (1.0);
    playLoop (sequencer, 2000, 110, 1990);
    const auto played = takePlayed();
    ASSERT_EQ (2u, played.size());
    EXPECT_DOUBLE_EQ (500.0, played[0].position);
}

TEST_F (SequencerTest, PressesAtTheLoopsEndPlayOncePerPassAtTheWrapWhateverTheBlocks)
{
    struct Case
    {
        const char* name;
        double press, release, quantum;
        size_t expected; // over 20 wraps
    };

    // A press on the last tick plays at each wrap; one quantised onto the loop's length belongs to the
    // start of each pass, the first pass included.
    for (const auto& c :
         {Case{"the last tick", 1999, 2000, 0.0, 20}, Case{"onto the length", 1800, 1850, 1.0, 21}})
    {
        SCOPED_TRACE (c.name);
        Sequencer::Sequence sequence;
        sequence.length = 2000;
        sequence.events = {{0, true, false, 4, c.press}, {1, true, false, 4, c.release}};
        const auto file = folder.file ("end.mid");
        ASSERT_TRUE (Sequencer::writeMidiFile (file, sequence));

        Sequencer sequencer (owner);
        ASSERT_TRUE (sequencer.loadSequence (file));
        sequencer.setQuantize (c.quantum);
        sequencer.startPlayback();
        takePlayed();

        // Blocks of 5.8 ticks from a phase of 1 tick, over 20 wraps.
        for (auto ticks = 1.0; ticks < 20.0 * 2000.0 + 10.0; ticks += 5.8)
        {
            owner.position = std::fmod (ticks, 2000.0);
            sequencer.process (owner.position / 2000.0, 0.0);
        }

        const auto played = takePlayed();
        std::vector<PlayedEvent> presses;
        // A wrap releases the pads that are held, so the releases are left out of the count.
        std::copy_if (played.begin(), played.end(), std::back_inserter (presses),
                      [] (const PlayedEvent& e) { return e.pressed; });
        EXPECT_EQ (c.expected, presses.size());
        // Each within one block of its time, across the wrap too.
        const auto time = c.quantum > 0.0 ? 0.0 : c.press;
        for (const auto& press : presses)
        {
            EXPECT_EQ (4, press.pad);
            // The delay is taken modulo the loop. A press for 1999 that plays at position 3 gives
            // 3 - 1999 + 2000 = 4 ticks, not -1996. The tiny addition allows for rounding in the
            // summed positions.
            EXPECT_LE (std::fmod (press.position - time + 2000.0, 2000.0), 5.8 + 1.0e-9) << press.position;
        }
    }
}

TEST_F (SequencerTest, ATakeStoppedEarlyKeepsItsLengthRoundedUpToTheQuantum)
{
    struct Case
    {
        double quantum, lengthTicks;
    };

    // 3.7 beats played: 4 beats with a beat's quantum (or a finer one), 8 with two bars'.
    for (const auto& c : {Case{1.0, 2000.0}, Case{0.25, 2000.0}, Case{8.0, 4000.0}})
    {
        SCOPED_TRACE (c.quantum);
        // The wait further down expects exactly one recorded file, so the one from the previous
        // round must go.
        owner.recorded.clear();
        Sequencer sequencer (owner);
        sequencer.setQuantize (c.quantum);
        const auto file = folder.file ("early.mid");
        sequencer.startRecording (file, false, 16.0);
        sequencer.process (0.0, 1.0);
        sequencer.recordEvent (2, true);
        sequencer.process (0.0, 1.5);
        sequencer.process (0.0, 4.7);
        sequencer.finishRecording();
        sequencer.process (0.0, 4.7);

        // The take runs on until the clock is past the rounded length, at beat 5 or 9 here. The
        // limit of 40 keeps a take that never ends from hanging the test.
        for (auto beat = 4.8; sequencer.isRecording() && beat < 40.0; beat += 0.1)
            sequencer.process (0.0, beat);
        sequencer.process (0.0, 40.0);
        ASSERT_TRUE (waitUntil ([&] { return owner.recorded.size() == 1; }));

        const auto back = Sequencer::readMidiFile (file);
        ASSERT_NE (nullptr, back);
        EXPECT_DOUBLE_EQ (c.lengthTicks, back->length);
    }
}

TEST_F (SequencerTest, MarkingKeepsOnePressATickAndGateModeSkipsTheGroup)
{
    Sequencer::Sequence sequence;
    sequence.length = 1000;
    sequence.events = {{0, true, false, 6, 100.2},
                       {0, true, false, 6, 100.7},
                       {1, true, false, 6, 300},
                       {1, true, false, 8, 50},
                       {0, true, false, 8, 400}};
    // The caller supplies this list along with the sequence. The events themselves are flagged in
    // place and keep their indices: the release at 50 is the earliest, yet it is still found at
    // index 3.
    std::vector<int> order;
    // For this comparison times are cut to whole ticks, so 100.2 and 100.7 both count as 100.
    Sequencer::markEvents (sequence, order);

    EXPECT_TRUE (sequence.events[0].active);
    EXPECT_TRUE (sequence.events[0].sameTick);
    EXPECT_FALSE (sequence.events[1].active); // same kind, same whole tick
    EXPECT_TRUE (sequence.events[1].sameTick);
    EXPECT_FALSE (sequence.events[2].active); // ends a press
    EXPECT_TRUE (sequence.events[3].active);  // a release with no open press
    EXPECT_TRUE (sequence.events[4].active);
    EXPECT_FALSE (sequence.events[4].sameTick);

    // On whole ticks for the file, which stores whole ticks.
    sequence.events[0].time = 100;
    sequence.events[1].time = 100;
    const auto file = folder.file ("marks.mid");
    ASSERT_TRUE (Sequencer::writeMidiFile (file, sequence));

    for (const auto gate : {false, true})
    {
        ModeTable modes;
        // In gate mode the whole group of presses on one tick is left out, the active one too, so
        // pad 6 stays silent. In mode 0 the active press plays once.
        modes.modes[6] = gate ? 2 : 0;
        Sequencer sequencer (owner, &modes);
        ASSERT_TRUE (sequencer.loadSequence (file));
        sequencer.startPlayback();
        playLoop (sequencer, 1000, 0, 990);

        const auto played = takePlayed();
        const auto pad6 = std::count_if (played.begin(), played.end(), [] (auto& e) { return e.pad == 6; });
        EXPECT_EQ (gate ? 0 : 1, pad6) << gate;
    }
}

TEST_F (SequencerTest, AWrapReleasesHeldPadsInOrderAndStoppingEndsOneBlockLater)
{
    Sequencer::Sequence sequence;
    sequence.length = 1000;
    sequence.events = {{0, true, false, 5, 0}, {0, true, false, 2, 100}, {0, true, false, 9, 200}};
    const auto file = folder.file ("wrap.mid");
    ASSERT_TRUE (Sequencer::writeMidiFile (file, sequence));

    ModeTable modes;
    modes.modes[9] = -1; // no such pad
    Sequencer sequencer (owner, &modes);
    ASSERT_TRUE (sequencer.loadSequence (file));
    sequencer.startPlayback();
    playLoop (sequencer, 1000, 0, 990);
    // A single block at position 0 after 990 makes the phase fall back, which is how the loop's
    // wrap is seen.
    playLoop (sequencer, 1000, 0, 0);

    // At the wrap the held pads are released by rising number, 2 before 5, although 5 was pressed
    // first, and the press at 0 follows. Pad 9 does not appear, because its mode is -1.
    const std::vector<PlayedEvent> expected{
        {true, 5, 0}, {true, 2, 100}, {false, 2, 0}, {false, 5, 0}, {true, 5, 0}};
    EXPECT_EQ (expected, takePlayed());

    // Pad 5 is the one pad held now. The stop call plays nothing itself; the next block, at
    // position 10, sends the release.
    sequencer.stopPlayback();
    owner.position = 10;
    sequencer.process (0.01, 0.0);
    EXPECT_EQ ((std::vector<PlayedEvent>{{false, 5, 10}}), takePlayed());
    ASSERT_TRUE (waitUntil ([&] { return owner.playbackEnded == 1; }));

    // Idle now: further blocks play nothing.
    playLoop (sequencer, 1000, 0, 990);
    EXPECT_TRUE (takePlayed().empty());
}

TEST_F (SequencerTest, TheBlockAllocatesNothingWhilePlayingQuantisingAndRecording)
{
    Sequencer::Sequence sequence;
    sequence.length = 8000;

    // Presses and releases alternate, two in a row on the same pad, at times that fall between
    // whole ticks. The last lies at 399 * 19.7 = 7860.3, inside the length.
    for (int i = 0; i < 400; ++i)
        sequence.events.push_back ({i % 2, true, false, (i / 2) % 100, i * 19.7});

    const auto file = folder.file ("busy.mid");
    ASSERT_TRUE (Sequencer::writeMidiFile (file, sequence));

    Sequencer sequencer (owner);
    ASSERT_TRUE (sequencer.loadSequence (file));
    // Without this room the owner's own list would grow during the check and be counted against
    // the sequencer.
    owner.played.reserve (10000);
    sequencer.startPlayback();
    sequencer.process (0.0, 0.0);

    {
        const ScopedRealtimeCheck check;

        for (int block = 0; block < 600; ++block)
        {
            // The quantum switches between 0.25 and 0 every 50 blocks, so requantising is measured
            // in the middle of playback too.
            if (block % 50 == 0)
                sequencer.setQuantize (block % 100 == 0 ? 0.25 : 0.0);

            // The phase runs through the loop every 200 blocks, so 600 blocks make three passes,
            // with the wraps between them.
            sequencer.process ((block % 200) / 200.0, block * 0.01);
        }

        EXPECT_EQ (0, check.getAllocationCount());
    }

    sequencer.stopPlayback();
    // This block lets playback end before the recording is started.
    sequencer.process (0.0, 6.0);
    sequencer.startRecording (folder.file ("busy-take.mid"), false, 64.0);
    sequencer.process (0.0, 6.0);

    {
        const ScopedRealtimeCheck check;

        for (int block = 0; block < 600; ++block)
        {
            // Taking an event in is measured as well, not just the block that stamps it. The 600
            // blocks cover about 6 of the 64 beats, so the take does not end inside the check.
            sequencer.recordEvent (block % 100, block % 3 != 0);
            sequencer.process (0.0, 6.0 + block * 0.01);
        }

        EXPECT_EQ (0, check.getAllocationCount());
    }
}

TEST_F (SequencerTest, StartsOnTheAudioThreadTakeACopyMadeAheadAndAllocateNothing)
{
    Sequencer::Sequence sequence;
    sequence.length = 1000;
    sequence.events = {{0, true, false, 5, 0}, {0, true, false, 7, 500}};
    const auto file = folder.file ("ahead.mid");
    ASSERT_TRUE (Sequencer::writeMidiFile (file, sequence));
    Sequencer sequencer (owner);
    ASSERT_TRUE (sequencer.loadSequence (file));

    // A start, a stop, and a start again before the message thread made the next copy: the copy played
    // last plays again from its start.
    for (int start = 0; start < 2; ++start)
    {
        SCOPED_TRACE (start);
        // takePlayed() gave the storage away at the end of the previous round, so room is reserved
        // again each time.
        owner.played.reserve (100);
        {
            const ScopedRealtimeCheck check;
            sequencer.startPlayback();
            playLoop (sequencer, 1000, 0, 600);
            sequencer.stopPlayback();
            // The block at 600 releases both pads; the two after it must add nothing.
            playLoop (sequencer, 1000, 600, 620);
            EXPECT_EQ (0, check.getAllocationCount());
        }
        const std::vector<PlayedEvent> expected{
            {true, 5, 0}, {true, 7, 500}, {false, 5, 600}, {false, 7, 600}};
        EXPECT_EQ (expected, takePlayed());
    }
    // Lets what the two rounds posted be handled while the sequencer and its owner still exist.
    testing_support::drainMessages();
}

TEST_F (SequencerTest, PressesFromTwoThreadsAreEachStampedOnceWhileTheAudioThreadRuns)
{
    Sequencer sequencer (owner);
    const auto file = folder.file ("threads.mid");
    // A length of a million beats is never reached here, so the take ends through
    // finishRecording() alone.
    sequencer.startRecording (file, false, 1.0e6);

    std::atomic<bool> stop{false};
    std::thread audio (
        [&]
        {
            auto beat = 0.0;

            while (!stop.load())
            {
                sequencer.process (0.0, beat);
                beat += 0.001;
                std::this_thread::yield();
            }

            // Three more blocks: the length is set (when not yet), passed, then the end posted.
            for (int i = 1; i <= 3; ++i)
                sequencer.process (0.0, beat + i);
        });

    constexpr int kPerThread = 3000;
    // Presses without releases, with a yield now and then so that the threads interleave
    // differently. The two threads use different pads and share nothing but the sequencer.
    auto press = [&] (int pad)
    {
        for (int i = 0; i < kPerThread; ++i)
        {
            sequencer.recordEvent (pad, true);

            if (i % 64 == 0)
                std::this_thread::yield();
        }
    };

    std::thread first (press, 11);
    std::thread second (press, 22);
    first.join();
    second.join();
    // The finish is requested before the flag is set, so the last blocks of the audio thread are
    // certain to see it and can close the take.
    sequencer.finishRecording();
    stop.store (true);
    audio.join();

    ASSERT_TRUE (waitUntil ([&] { return owner.recorded.size() == 1; }));
    const auto back = Sequencer::readMidiFile (file);
    ASSERT_NE (nullptr, back);

    int presses = 0;

    // Counts presses alone, since closing the take adds releases that neither thread sent.
    for (const auto& e : back->events)
        presses += e.kind == 0 ? 1 : 0;

    // An event may be dropped when the blocks do not keep up, but it must be counted: the presses
    // in the file and the dropped ones add up to 6000. A lost press would give less, one stamped
    // twice more.
    EXPECT_EQ (2 * kPerThread, presses + sequencer.getDroppedEventCount());
}

} // namespace
