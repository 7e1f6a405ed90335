/*
 * Checks pack, session and column objects against a library created in a test folder. The Packs
 * fixture writes rows straight into the tables and builds objects from them; the tests then
 * compare the objects' answers with row counts and with the files on disk. Because the rows bypass
 * the objects, states such as a pack without a flagged default session are easy to set up. Some
 * rows are added or deleted by SQL while an object is alive, to see whether it notices. The save
 * delay is shared by the whole process, so the test that shortens it sets it again at its end.
 */
#include "library/SamplePack.h"

#include "library/SampleGrid.h"
#include "library/SamplePackColumn.h"
#include "library/SampleSession.h"
#include "library/tests/support/LibraryTestSupport.h"

#include <gtest/gtest.h>

namespace sample_pack_test
{

using library_testing::insertRow;
using library_testing::queryInt;
using library_testing::queryText;

// Holds one library for the length of a test. The insert helpers return the new row's id, which
// the next helper takes as its parent: pack to session to grid to pad.
struct Packs
{
    explicit Packs (bool video = false) : folder (video) { db = folder.open().getDatabase(); }

    juce::int64 pack (const juce::String& name) { return insertRow (*db, "samplePacks", {{"name", name}}); }

    // Writes the flag as given, without looking at the pack's other sessions, so a pack may end up
    // with no default at all.
    juce::int64 session (juce::int64 packId, int rows, int columns, bool isDefault = false)
    {
        return insertRow (*db, "sampleSessions",
                          {{"samplePackId", packId},
                           {"rowCount", rows},
                           {"columnCount", columns},
                           {"isDefault", isDefault ? 1 : 0}});
    }

    juce::int64 grid (juce::int64 sessionId, int type)
    {
        return insertRow (*db, "sampleGrids", {{"sampleSessionId", sessionId}, {"gridType", type}});
    }

    juce::int64 track (const juce::String& path)
    {
        return insertRow (*db, "sampleTracks", {{"name", "t"}, {"filePath", path}});
    }

    juce::int64 pad (juce::int64 gridId, juce::int64 trackId, int column)
    {
        return insertRow (*db, "samplePads",
                          {{"sampleTrackId", trackId},
                           {"sampleGridId", gridId},
                           {"columnNo", column},
                           {"rowNo", 0},
                           {"playModeId", 1}});
    }

    juce::int64 column (juce::int64 sessionId, int columnNo)
    {
        return insertRow (*db, "samplePackColumns", {{"sampleSessionId", sessionId}, {"columnNo", columnNo}});
    }

    std::unique_ptr<samples::SamplePack> object (juce::int64 id)
    {
        return std::make_unique<samples::SamplePack> (db->getSamplePackItem (id));
    }

    // The default condition 1 is true for each row, so leaving it out counts the whole table. Both
    // strings become part of the SQL, so text values in a condition need their own quotes.
    int count (const juce::String& table, const juce::String& where = "1")
    {
        return (int)queryInt (*db, "SELECT count(*) FROM " + table + " WHERE " + where);
    }

    library_testing::LibraryFolder folder;
    samples::Database* db = nullptr;
};

TEST (SamplePack, ANewLibraryHasEveryTableAndCleanChecks)
{
    for (const auto video : {true, false})
    {
        SCOPED_TRACE (video ? "video edition" : "other edition");
        Packs p (video);
        // Names beginning with sqlite_ belong to SQLite itself, sqlite_sequence for example, and
        // would distort the count.
        EXPECT_EQ (queryInt (*p.db, "SELECT count(*) FROM sqlite_schema WHERE type='table' AND name NOT LIKE "
                                    "'sqlite_%'"),
                   video ? 20 : 19);
        // The check yields the single row ok when it finds nothing wrong; the wanted text is the
        // second column, behind a filler 0.
        EXPECT_EQ (queryText (*p.db, "SELECT 0, integrity_check FROM pragma_integrity_check"), "ok");
        EXPECT_EQ (queryInt (*p.db, "SELECT count(*) FROM pragma_foreign_key_check"), 0);
    }
}

// The 4x4 session starts as the default. After a delete the flag must sit on the first 8x8 one: 64
// cells beat 16, and of two equal sizes the earlier wins.
TEST (SamplePack, ADeletedSessionElectsTheFirstOfTheLargest)
{
    Packs p;
    const auto packId = p.pack ("P");
    p.session (packId, 4, 4, true);
    const auto firstLarge = p.session (packId, 8, 8);
    p.session (packId, 8, 8);
    auto pack = p.object (packId);
    EXPECT_EQ (pack->getNumSessions(), 3);

    const auto otherPack = p.pack ("Other");
    const auto gone = p.session (otherPack, 2, 2);
    // The deleted session belongs to another pack and goes by plain SQL, yet the flag of P must
    // move too, without a session object taking part.
    p.db->getConnection()->execute ("DELETE FROM sampleSessions WHERE id=" + juce::String (gone));
    EXPECT_EQ (pack->getDefaultSessionId(), firstLarge);
    EXPECT_EQ (p.count ("sampleSessions", "isDefault=1"), 1);

    // Sizes all 0: no election, the flags stay.
    const auto zeroPack = p.pack ("Zero");
    // 0 x 4 counts as size 0 just as 0 x 0 does, so this pack has no largest session to choose.
    p.session (zeroPack, 0, 4);
    const auto flagged = p.session (zeroPack, 0, 0, true);
    auto zero = p.object (zeroPack);
    p.db->getConnection()->execute ("DELETE FROM sampleSessions WHERE id=" +
                                    juce::String (p.session (otherPack, 1, 1)));
    EXPECT_EQ (zero->getDefaultSessionId(), flagged);
}

TEST (SamplePack, TheDefaultSessionIsFlaggedOnDemand)
{
    // Shortened so that the flag reaches the table while waitUntil below is still polling.
    samples::CollectionGenericElement::setDefaultSaveDelay (20);
    Packs p;
    auto empty = p.object (p.pack ("Empty"));
    EXPECT_EQ (empty->getDefaultSessionId(), -1);

    const auto packId = p.pack ("P");
    const auto first = p.session (packId, 2, 2);
    p.session (packId, 3, 3);
    auto pack = p.object (packId);
    // The 2x2 session wins although 3x3 is larger: here the first one counts, unlike in the
    // election after a delete.
    EXPECT_EQ (pack->getDefaultSessionId(), first);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return p.count ("sampleSessions", "isDefault=1") == 1; }));

    pack->setDefaultSession (pack->getSession (0));
    pack->setDefaultSession (nullptr);
    // Added after the object has already answered from two sessions; the count of 3 shows that it
    // does not cling to an old list.
    p.session (packId, 5, 5);
    EXPECT_EQ (pack->getNumSessions(), 3);
    // The delay is static and would otherwise stay at 20 for later tests. Only EXPECT checks stand
    // above, so a failed one does not skip this line.
    samples::CollectionGenericElement::setDefaultSaveDelay (5000);
}

TEST (SamplePack, GridSizeSuffixes)
{
    // 10x10 is taken as a grid size and dropped, while 11x2 is not and stays. Dropping repeats, so
    // "Pack 2x3 2x3" loses both sizes with the spaces before them, and a name without a size comes
    // back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"Deep House 6x6", "Deep House"}, {"Pack 11x2", "Pack 11x2"}, {"Pack 2x3 2x3", "Pack"},
        {"Pack 10x10", "Pack"},           {"Pack", "Pack"},
    };
    for (const auto& [name, stripped] : cases)
        EXPECT_EQ (samples::SamplePack::stripGridSizeSuffix (name), stripped) << name;
}

TEST (SamplePack, RemovalTakesEverythingTheNoLongerUsedTracksAndTheFilesInsideSamples)
{
    Packs p;
    const auto samplesFolder = p.folder.folder.file ("Samples");
    const auto packFolder = samplesFolder.getChildFile ("Pack");
    const auto reset = packFolder.getChildFile ("reset.xml");
    reset.create();
    const auto outside = p.folder.folder.file ("elsewhere/keep.xml");
    outside.create();
    const auto media = packFolder.getChildFile ("a.wav");
    media.create();
    samplesFolder.getChildFile ("_artworks/art.png").create();

    const auto packId = p.pack ("P");
    juce::NamedValueSet v, where;
    // The value is a list of paths divided by line breaks. The first lies inside Samples and must
    // go, the second lies outside and must survive.
    v.set ("resetFile", reset.getFullPathName() + "\n" + outside.getFullPathName());
    v.set ("artworkId", "art");
    where.set ("id", packId);
    p.db->update ("samplePacks", v, where);
    const auto sessionId = p.session (packId, 1, 2);
    const auto gridId = p.grid (sessionId, 0);
    const auto used = p.track (media.getFullPathName());
    const auto shared = p.track ("/shared.wav");
    p.pad (gridId, used, 0);
    p.pad (gridId, shared, 1);
    p.column (sessionId, 0);
    // This pad of another pack keeps the shared track in use once the pads of P are gone.
    const auto otherGrid = p.grid (p.session (p.pack ("Q"), 1, 1), 0);
    p.pad (otherGrid, shared, 0);

    // A session's own removal keeps every track.
    const auto keptTrack = p.track ("/kept.wav");
    const auto lone = p.session (packId, 1, 1);
    p.pad (p.grid (lone, 0), keptTrack, 0);
    // The only pad of /kept.wav goes with this session; the track then has no user left and stays
    // nevertheless.
    samples::SampleSession (p.db->getItem ("sampleSessions", lone)).remove();
    EXPECT_EQ (p.count ("sampleTracks", "id=" + juce::String (keptTrack)), 1);

    p.object (packId)->removeWithContents (true, true);
    EXPECT_EQ (p.count ("samplePacks", "id=" + juce::String (packId)), 0);
    EXPECT_EQ (p.count ("sampleSessions", "samplePackId=" + juce::String (packId)), 0);
    EXPECT_EQ (p.count ("sampleGrids", "id=" + juce::String (gridId)), 0);
    EXPECT_EQ (p.count ("samplePads", "sampleGridId=" + juce::String (gridId)), 0);
    EXPECT_EQ (p.count ("samplePackColumns", "sampleSessionId=" + juce::String (sessionId)), 0);
    EXPECT_EQ (p.count ("sampleTracks", "id=" + juce::String (used)), 0);
    EXPECT_EQ (p.count ("sampleTracks", "id=" + juce::String (shared)), 1);
    // The folder held only reset.xml and a.wav, so it goes as well once both are deleted.
    EXPECT_FALSE (packFolder.exists());
    EXPECT_TRUE (outside.existsAsFile());
    EXPECT_FALSE (samplesFolder.getChildFile ("_artworks/art.png").exists());
}

TEST (SamplePack, ARefusedDeleteAnywhereKeepsThePackWholeWithItsFiles)
{
    for (const auto* refusing :
         {"samplePacks", "sampleSessions", "sampleGrids", "samplePads", "sampleTracks"})
    {
        SCOPED_TRACE (refusing);
        // A new library per round keeps the rows and the trigger of one table out of the next
        // round.
        Packs p;
        const auto samplesFolder = p.folder.folder.file ("Samples");
        const auto reset = samplesFolder.getChildFile ("Pack/reset.xml");
        const auto media = samplesFolder.getChildFile ("Pack/a.wav");
        const auto artwork = samplesFolder.getChildFile ("_artworks/art.png");
        for (const auto& file : {reset, media, artwork})
            file.create();

        const auto packId = p.pack ("P");
        juce::NamedValueSet v, where;
        v.set ("resetFile", reset.getFullPathName());
        v.set ("artworkId", "art");
        where.set ("id", packId);
        p.db->update ("samplePacks", v, where);
        const auto sessionId = p.session (packId, 1, 2);
        const auto gridId = p.grid (sessionId, 0);
        p.pad (gridId, p.track (media.getFullPathName()), 0);
        p.pad (gridId, p.track ("/b.wav"), 1);
        p.column (sessionId, 0);
        // FAIL ends the statement with an error, but neither undoes the rows it has already
        // changed nor ends the transaction. The rows can be whole again only if the removal itself
        // rolls back.
        p.db->getConnection()->execute ("CREATE TRIGGER refuse BEFORE DELETE ON " + juce::String (refusing) +
                                        " BEGIN SELECT RAISE(FAIL, 'refused'); END");

        EXPECT_FALSE (p.object (packId)->removeWithContents (true, true));
        EXPECT_EQ (p.count ("samplePacks"), 1);
        EXPECT_EQ (p.count ("sampleSessions"), 1);
        EXPECT_EQ (p.count ("sampleGrids"), 1);
        EXPECT_EQ (p.count ("samplePads"), 2);
        EXPECT_EQ (p.count ("samplePackColumns"), 1);
        EXPECT_EQ (p.count ("sampleTracks"), 2);
        // Deleted files cannot be rolled back, so they may go only once the rows are surely gone.
        for (const auto& file : {reset, media, artwork})
            EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();
        EXPECT_FALSE (p.db->isInTransaction());

        // Without the trigger the same removal goes through.
        p.db->getConnection()->execute ("DROP TRIGGER refuse");
        EXPECT_TRUE (p.object (packId)->removeWithContents (true, true));
        // Counts are never negative, so a sum of 0 means that all three tables are empty.
        EXPECT_EQ (p.count ("samplePacks") + p.count ("samplePads") + p.count ("sampleTracks"), 0);
        EXPECT_FALSE (media.exists());
        EXPECT_FALSE (artwork.exists());
    }
}

TEST (SamplePack, CopiesOfSessionsColumnsAndPacks)
{
    Packs p;
    const auto packId = p.pack ("P");
    const auto sessionId = p.session (packId, 1, 2);
    const auto main = p.grid (sessionId, 0);
    const auto drums = p.grid (sessionId, 1);
    const auto t = p.track ("/t.wav");
    p.pad (main, t, 0);
    p.pad (drums, t, 1);
    p.column (sessionId, 0);
    p.column (sessionId, 1);

    const auto copy = samples::SampleSession (p.db->getItem ("sampleSessions", sessionId)).duplicate ({});
    ASSERT_GT (copy, 0);
    EXPECT_EQ (p.count ("sampleGrids", "sampleSessionId=" + juce::String (copy)), 2);
    // Pads know only their grid, so the copy's pads are found through its grids.
    EXPECT_EQ (p.count ("samplePads", "sampleGridId IN (SELECT id FROM sampleGrids WHERE sampleSessionId=" +
                                          juce::String (copy) + ")"),
               2);
    EXPECT_EQ (p.count ("samplePackColumns", "sampleSessionId=" + juce::String (copy)), 2);

    auto columnRow = p.db->selectItems ("samplePackColumns")[0];
    juce::NamedValueSet intoCopy;
    intoCopy.set ("sampleSessionId", copy);
    // The copied session already holds columns 0 and 1, so whichever row came first above, its
    // number is taken there and the result is -1.
    EXPECT_EQ (samples::SamplePackColumn (columnRow).duplicate (intoCopy), -1);

    // A pack copy needs a new name, dates itself now and owns new artwork files.
    const auto picture = library_testing::makePicture (p.folder.folder.file ("art.png"), 64, 32);
    auto pack = p.object (packId);
    pack->setArtworkFromFile (picture, false);
    ASSERT_TRUE (pack->saveNow());
    EXPECT_EQ (pack->duplicate ({}), -1);
    EXPECT_EQ (p.count ("samplePacks"), 1);
    juce::NamedValueSet renamed;
    renamed.set ("name", "P copy");
    // The copy is dated while it is made, in whole seconds: between these two times, however long it takes.
    const auto beforeCopying = juce::Time::currentTimeMillis() / 1000 * 1000;
    const auto packCopy = pack->duplicate (renamed);
    const auto afterCopying = juce::Time::currentTimeMillis();
    ASSERT_GT (packCopy, 0);
    auto copied = p.object (packCopy);
    EXPECT_EQ (copied->getNumSessions(), 2);
    // With a shared id, removing one pack with its artwork would take the picture from the other.
    EXPECT_NE (copied->getArtworkId(), pack->getArtworkId());
    EXPECT_TRUE (copied->getArtworkFile (false).existsAsFile());
    EXPECT_GE (copied->getDateAdded(), beforeCopying);
    EXPECT_LE (copied->getDateAdded(), afterCopying);
}

TEST (SamplePack, ValuesAndArchiveEntries)
{
    Packs p (true);
    const auto packId = p.pack ("P");
    const auto sessionId = p.session (packId, 4, 4);
    {
        samples::SampleSession session (p.db->getItem ("sampleSessions", sessionId));
        // Fails only if the row values contain effectId while the id is negative; a missing entry
        // passes, and so does an id from 0 up.
        EXPECT_FALSE (session.toRowValues().contains ("effectId") && session.getEffectId() < 0);
        session.setVideoEffectYParam (0.25, false);
        EXPECT_TRUE (session.saveNow());
    }
    EXPECT_EQ (queryText (*p.db, "SELECT 0, videoEffectYParam FROM sampleSessions"), "0.25");

    // No fixed offset links the two numbers: 0 gives 9, but 9 gives 7. The values tried outside 0
    // to 9, which are -3, -2, -1 and 10, give 0.
    for (const auto& [colour, index] :
         std::vector<std::pair<int, int>>{{-1, 0}, {-2, 0}, {10, 0}, {-3, 0}, {0, 9}, {9, 7}})
        EXPECT_EQ (samples::SamplePackColumn::paletteIndexForColorId (colour), index) << colour;

    const auto columnId = p.column (sessionId, 0);
    // Has to run before the object is built from the row. The NULL colour is there to be read back
    // as 0.
    p.db->getConnection()->execute ("UPDATE samplePackColumns SET colorId=NULL, filter=0.75, eqBass=0.5");
    samples::SamplePackColumn column (p.db->getItem ("samplePackColumns", columnId));
    EXPECT_EQ (column.getColorId(), 0);
    const auto archived = column.toArchiveValues();
    // Both archived values fit 2 * v - 1, which moves the middle 0.5 to 0: filter 0.75 becomes 0.5
    // and eqBass 0.5 becomes 0.
    EXPECT_EQ (static_cast<double> (archived["filter"]), 0.5);
    EXPECT_EQ (static_cast<double> (archived["eq_bass"]), 0.0);
    EXPECT_FALSE (archived.contains ("isMute") || archived.contains ("isSolo"));

    auto pack = p.object (packId);
    pack->setAuthorId (-1, false);
    pack->setKeyId (-1, false);
    pack->setBpm (128.0, false);
    EXPECT_TRUE (pack->saveNow());
    const auto packValues = pack->toArchiveValues();
    EXPECT_EQ (packValues["author"].toString(), "");
    EXPECT_EQ (packValues["image"].toString(), "");

    const auto picture = library_testing::makePicture (p.folder.folder.file ("cover.png"), 40, 20);
    pack->setArtworkFromFile (picture, true);
    juce::MemoryBlock bytes;
    ASSERT_TRUE (pack->getArtworkFile (false).loadFileAsData (bytes));
    // This is JUCE's own text form, with the byte count in front and a different alphabet from
    // standard base64, so a standard decoder cannot read it.
    EXPECT_EQ (pack->toArchiveValues()["image"].toString(), bytes.toBase64Encoding());
}

TEST (SamplePack, RemovingASessionByGridSizeLeavesTheOthers)
{
    Packs p;
    const auto packId = p.pack ("P");
    p.session (packId, 4, 4);
    const auto kept = p.session (packId, 8, 8);
    auto pack = p.object (packId);
    EXPECT_TRUE (pack->removeSessionWithGrid (4, 4, false, false));
    EXPECT_FALSE (pack->removeSessionWithGrid (4, 4, false, false));
    // ASSERT, because the next line dereferences the first session.
    ASSERT_EQ (pack->getNumSessions(), 1);
    EXPECT_EQ (pack->getSession (0)->getId(), kept);
    EXPECT_EQ (pack->findSessionIdWithGrid (8, 8), kept);
}

} // namespace sample_pack_test
