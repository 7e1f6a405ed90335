/*
 * Checks pad objects against a library with one pack, one session and one grid, into which the
 * Pads fixture puts tracks and pads. The tests cover which tracks leave with a pad, copying into a
 * free or taken cell, the values written to an archive, and which setter calls count as a change.
 * Pads built on a null row show what works without a database behind them.
 */
#include "library/SamplePad.h"

#include "library/tests/support/LibraryTestSupport.h"

#include <gtest/gtest.h>

namespace sample_pad_test
{

using library_testing::insertRow;
using library_testing::queryInt;

struct Pads
{
    Pads()
    {
        db = folder.open().getDatabase();
        const auto pack = insertRow (*db, "samplePacks", {{"name", "pack"}});
        const auto session =
            insertRow (*db, "sampleSessions", {{"samplePackId", pack}, {"rowCount", 1}, {"columnCount", 8}});
        // The id is forced to 1 because pad() below writes 1 as its grid; the check catches a
        // failed insert before pads refer to it.
        EXPECT_EQ (insertRow (*db, "sampleGrids", {{"id", 1}, {"sampleSessionId", session}}), 1);
    }

    juce::int64 track (const juce::String& path)
    {
        return insertRow (*db, "sampleTracks", {{"name", "t"}, {"filePath", path}});
    }

    // A substitute of -1 means none. The row is fixed at 0, so pads of the grid need different
    // columns.
    juce::int64 pad (juce::int64 trackId, int column, juce::int64 substitute = -1)
    {
        return insertRow (*db, "samplePads",
                          {{"sampleTrackId", trackId},
                           {"sampleGridId", 1},
                           {"columnNo", column},
                           {"rowNo", 0},
                           {"playModeId", 1},
                           {"audioSubstituteSampleTrackId", substitute}});
    }

    bool trackExists (juce::int64 id) { return db->getSampleTrackItem (id) != nullptr; }

    std::unique_ptr<samples::SamplePad> object (juce::int64 id)
    {
        return std::make_unique<samples::SamplePad> (db->getSamplePadItem (id));
    }

    library_testing::LibraryFolder folder;
    samples::Database* db = nullptr;
};

TEST (SamplePad, RemovingAPadRemovesOnlyTracksNoPadUses)
{
    Pads p;
    const auto only = p.track ("/only.wav");
    const auto shared = p.track ("/shared.wav");
    const auto substitute = p.track ("/substitute.wav");
    const auto a = p.pad (only, 0);
    const auto b = p.pad (shared, 1);
    p.pad (shared, 2);
    const auto d = p.pad (substitute, 3);
    p.pad (shared, 4, substitute); // plays "shared", with "substitute" as its audio

    p.object (a)->removeWithTracks (true, true);
    EXPECT_FALSE (p.trackExists (only));
    // The pads in columns 2 and 4 still play this track.
    p.object (b)->removeWithTracks (true, true);
    EXPECT_TRUE (p.trackExists (shared));
    // No pad plays this track any more, but column 4 still names it as substitute audio, and that
    // counts as use.
    p.object (d)->removeWithTracks (true, true);
    EXPECT_TRUE (p.trackExists (substitute));

    const auto lonely = p.track ("/lonely.wav");
    // Without arguments a pad's removal takes the unused track along, whereas a session's plain
    // removal keeps it.
    p.object (p.pad (lonely, 5))->remove();
    EXPECT_FALSE (p.trackExists (lonely));

    const auto kept = p.track ("/kept.wav");
    p.object (p.pad (kept, 6))->removeWithTracks (false, false);
    EXPECT_TRUE (p.trackExists (kept));
}

TEST (SamplePad, DuplicateIntoATakenCellFails)
{
    Pads p;
    const auto t = p.track ("/a.wav");
    auto pad = p.object (p.pad (t, 0));
    juce::NamedValueSet sameCell, otherCell;
    sameCell.set ("columnNo", 0);
    otherCell.set ("columnNo", 7);
    // The set overrides copied values. Column 0 is where the original sits, so the cell is taken;
    // 7 is the last of the eight columns and free.
    EXPECT_EQ (pad->duplicate (sameCell), -1);
    const auto copy = pad->duplicate (otherCell);
    EXPECT_GT (copy, 0);
    EXPECT_EQ (queryInt (*p.db, "SELECT sampleTrackId FROM samplePads WHERE id=" + juce::String (copy)), t);
    EXPECT_EQ (samples::SamplePad (nullptr).duplicate ({}), -1);
}

TEST (SamplePad, ArchiveValues)
{
    // 0.3 gives 0.25, while 0.9 and even 5.0 give 16. Zero, a negative value and NaN give -1; NaN
    // needs its own case because comparisons with it are false.
    const std::pair<float, float> repeats[] = {{0.3f, 0.25f}, {0.0f, -1.0f},  {0.9f, 16.0f},
                                               {5.0f, 16.0f}, {-1.0f, -1.0f}, {std::nanf (""), -1.0f}};
    for (const auto& [repeat, length] : repeats)
        EXPECT_EQ (samples::SamplePad::archiveRepeat (repeat), length) << repeat;

    Pads p;
    auto pad = p.object (p.pad (p.track ("/a.wav"), 2));
    pad->setRepeat (0.3f, false);
    const auto values = pad->toArchiveValues();
    juce::StringArray keys;
    for (const auto& v : values)
        keys.add (v.name.toString());
    // Joining the names checks their order as well as their presence.
    EXPECT_EQ (keys.joinIntoString (","),
               "col,line,gain,playMode,quantize,reverse,pan,pitch,repeat,timeStretch,"
               "tempoFollow,speedFactor,muteAudio,mixerChannel,replaySequenceQuantize,"
               "generatorState");
    EXPECT_EQ (static_cast<double> (values["repeat"]), 0.25);
    EXPECT_EQ (static_cast<int> (values["col"]), 2);
}

TEST (SamplePad, GeneratorStateParsesOnlyJson)
{
    samples::SamplePad pad (nullptr);
    // Returns true because the stored text changed, even though it does not parse and the state
    // therefore reads as void.
    EXPECT_TRUE (pad.setGeneratorState ("not json {", false));
    EXPECT_TRUE (pad.getGeneratorState().isVoid());
    EXPECT_TRUE (pad.setGeneratorState ("{\"a\": 1}", false));
    EXPECT_EQ (static_cast<int> (pad.getGeneratorState()["a"]), 1);
    EXPECT_FALSE (pad.setGeneratorState ("{\"a\": 1}", false));
    EXPECT_EQ (pad.getSampleTrackId(), -1);
    EXPECT_FALSE (pad.saveNow());
}

TEST (SamplePad, SettersSkipEqualValues)
{
    Pads p;
    auto pad = p.object (p.pad (p.track ("/a.wav"), 0));
    pad->setRepeat (pad->getRepeat(), true);
    // The added step is about 1.1e-16, no more than a rounding difference, and must not mark the
    // pad as changed.
    pad->setGain (pad->getGain() + std::ldexp (1.0, -53), true);
    EXPECT_FALSE (pad->isDirty());
    pad->setPan (0.25, true);
    EXPECT_TRUE (pad->isDirty());
}

} // namespace sample_pad_test
