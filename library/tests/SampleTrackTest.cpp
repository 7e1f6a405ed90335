/*
 * Checks track objects and the schema steps of the track and pad tables, using a library in a test
 * folder. The Tracks fixture first points the process-wide environment at a packs folder of its
 * own, then opens the library, adds rows and builds objects from them. Some tests read the schema
 * or run upgrade statements on a table rebuilt in an older shape; others follow paths, saves,
 * removals and artwork through to the files on disk. Object lifetime matters in the save test,
 * where inner blocks end an object before its row is read.
 */
#include "library/SampleTrack.h"
#include "library/LibraryEnvironment.h"

#include "library/SamplePad.h"
#include "library/SchemaDriver.h"
#include "library/tests/support/LibraryTestSupport.h"

#include <gtest/gtest.h>

namespace sample_track_test
{

using library_testing::insertRow;
using library_testing::LibraryFolder;
using library_testing::queryInt;

struct Tracks
{
    // The environment is taken by reference, since changing a copy would have no effect. The
    // callback captures the folder by value, so it does not depend on a local variable that is
    // gone when it runs.
    explicit Tracks (bool video = false) : folder (video)
    {
        auto& e = samples::LibraryEnvironment::get();
        const auto packs = folder.folder.file ("app/packs");
        e.defaultSamplePacksFolder = [packs] { return packs; };
        db = folder.open().getDatabase();
    }

    // Extra columns are written one by one after the insert, so a test names only those it needs,
    // such as mediaTypeId 3.
    juce::int64 addTrack (const juce::String& path,
                          std::initializer_list<std::pair<const char*, juce::var>> more = {})
    {
        auto id = insertRow (*db, "sampleTracks", {{"name", "t"}, {"filePath", path}});
        for (const auto& [name, value] : more)
        {
            juce::NamedValueSet v, where;
            v.set (name, value);
            where.set ("id", id);
            db->update ("sampleTracks", v, where);
        }
        return id;
    }

    std::unique_ptr<samples::SampleTrack> track (juce::int64 id)
    {
        return std::make_unique<samples::SampleTrack> (db->getSampleTrackItem (id));
    }

    juce::File samples() const { return folder.folder.file ("Samples"); }

    LibraryFolder folder;
    samples::Database* db = nullptr;
};

TEST (SampleTrack, TheTableHasTheEditionsColumns)
{
    for (const auto video : {true, false})
    {
        SCOPED_TRACE (video ? "video edition" : "other edition");
        Tracks t (video);
        EXPECT_EQ (queryInt (*t.db, "SELECT count(*) FROM pragma_table_info('sampleTracks')"),
                   video ? 40 : 26);
        // SQLite keeps the CREATE text as it was written, so the checks below also depend on its
        // quoting and spacing.
        const auto create =
            library_testing::queryText (*t.db, "SELECT 0, sql FROM sqlite_schema WHERE name='sampleTracks'");
        EXPECT_TRUE (create.contains ("\"end\" double DEFAULT(1.0),\"release\" double DEFAULT(0),") ||
                     create.contains ("\"release\""));
        EXPECT_EQ (create.contains ("sampleVideoCategory"), video);
        EXPECT_TRUE (
            library_testing::queryText (*t.db, "SELECT 0, sql FROM sqlite_schema WHERE name='samplePads'")
                .contains ("mixerChannel integer, replaySequenceQuantize"));
    }
}

TEST (SampleTrack, UpgradeStatementsByOldVersion)
{
    // One upgrade start: the old version, the edition, the exact statements expected for tracks
    // and pads, and only the number of the late track statements.
    struct Case
    {
        const char* name;
        bool video;
        int version;
        juce::StringArray tracks;
        int lateCount;
        juce::StringArray pads;
    };
    const Case cases[] = {
        {"tracks from 5, video",
         true,
         5,
         {"ALTER TABLE sampleTracks ADD videoHue float DEFAULT(0.5)",
          "ALTER TABLE sampleTracks ADD isUser int DEFAULT(0)"},
         8,
         {"ALTER TABLE samplePads ADD tempoFollow integer DEFAULT(1) NOT NULL",
          "ALTER TABLE samplePads ADD speedFactor double DEFAULT(1) NOT NULL",
          "ALTER TABLE samplePads ADD muteAudio integer DEFAULT(0) NOT NULL",
          "ALTER TABLE samplePads ADD audioSubstituteSampleTrackId integer DEFAULT(-1)",
          "ALTER TABLE samplePads ADD sampleGridId integer",
          "ALTER TABLE samplePads ADD mixerChannel integer",
          "ALTER TABLE samplePads ADD replaySequenceQuantize double DEFAULT(-1)",
          "ALTER TABLE samplePads ADD generatorState text"}},
        {"from 10", false, 10, {}, 0, {"ALTER TABLE samplePads ADD generatorState text"}},
        {"from 13", true, 13, {}, 0, {"ALTER TABLE samplePads ADD generatorState text"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The edition enters the round only through this object. The library is not opened,
        // because the statements are compared as text and not run.
        LibraryFolder folder (c.video);
        juce::StringArray tracks;
        for (const auto& s : samples::SampleTrack::getUpgradeStatements (c.version))
            tracks.add (s.sql);
        // Joined with line breaks, the lists must agree in number and order as well as in wording.
        EXPECT_EQ (tracks.joinIntoString ("\n"), c.tracks.joinIntoString ("\n"));
        EXPECT_EQ ((int)samples::SampleTrack::getLateUpgradeStatements (c.version).size(), c.lateCount);
        juce::StringArray pads;
        for (const auto& s : samples::SamplePad::getUpgradeStatements (c.version))
            pads.add (s.sql);
        EXPECT_EQ (pads.joinIntoString ("\n"), c.pads.joinIntoString ("\n"));
    }
    // A start from version 1 begins with timeStretch; a start from 2 no longer has it and begins
    // with tempoFollow.
    EXPECT_EQ (samples::SamplePad::getUpgradeStatements (1).front().sql,
               "ALTER TABLE samplePads ADD timeStretch integer DEFAULT(1) NOT NULL");
    EXPECT_EQ (samples::SamplePad::getUpgradeStatements (2).front().sql,
               "ALTER TABLE samplePads ADD tempoFollow integer DEFAULT(1) NOT NULL");
    EXPECT_EQ (samples::SamplePad::getLateUpgradeStatements (11).size(), 4u);
    EXPECT_TRUE (samples::SamplePad::getLateUpgradeStatements (13).empty());
}

TEST (SampleTrack, TheRebuildKeepsEveryRowAndEverySharedColumn)
{
    Tracks t;
    auto* c = t.db->getConnection();
    // With foreign keys enforced, dropping a table first deletes its rows and can fail on rows
    // that refer to them.
    c->execute ("PRAGMA foreign_keys = OFF");
    ASSERT_TRUE (c->execute ("DROP TABLE sampleTracks"));
    ASSERT_TRUE (
        c->execute ("CREATE TABLE sampleTracks (id integer PRIMARY KEY, name text, filePath text, "
                    "dateAdded integer(4), duration double, bpm double, typeId int, beats int, styleId int, "
                    "instrumentId int, keyId int, start double, \"end\" double, attack double, decay double, "
                    "sustain double, \"release\" double, sampleGenreId int, sampleSourceId int, resetFile "
                    "text, artworkId text, mediaTypeId int, isSilent int, partialStart double, "
                    "partialLength double)"));
    // Each row's id equals its typeId, so the queries below can tell which old type a row had. The
    // old table has no isUser column.
    for (int type : {1, 2, 3, 7})
        ASSERT_TRUE (c->execute ("INSERT INTO sampleTracks VALUES (" + juce::String (type) + ", 'n', '/p" +
                                 juce::String (type) + "', 0, 1, 120, " + juce::String (type) +
                                 ", 4, 0, 0, 0, 0, 1, 0, 0.5, 1, 0, 0, 3, '', '', 1, 1, 0.25, 0.5)"));
    c->execute ("PRAGMA foreign_keys = OFF");
    t.db->beginTransaction();
    samples::SqlStatements statements;
    for (const auto& s : samples::SampleTrack::getLateUpgradeStatements (9))
        statements.push_back (s);
    ASSERT_TRUE (samples::SchemaDriver::executeStatements (*t.db, statements));
    ASSERT_TRUE (t.db->commitTransaction());

    EXPECT_EQ (queryInt (*t.db, "SELECT count(*) FROM sampleTracks"), 4);
    EXPECT_EQ (queryInt (*t.db, "SELECT typeId FROM sampleTracks WHERE id=2"), 2);
    // Old type 3 turns into type 1 with isUser set: 1 * 10 + 1 = 11.
    EXPECT_EQ (queryInt (*t.db, "SELECT typeId * 10 + isUser FROM sampleTracks WHERE id=3"), 11);
    // The unknown type 7 also becomes 1, but without the user mark: 1 * 10 + 0 = 10.
    EXPECT_EQ (queryInt (*t.db, "SELECT typeId * 10 + isUser FROM sampleTracks WHERE id=7"), 10);
    // Three columns in one number: isSilent 1, partialStart 0.25 * 100 = 25 and partialLength 0.5
    // * 10 = 5 make 31. A column lost in the rebuild would change the sum.
    EXPECT_EQ (
        queryInt (*t.db,
                  "SELECT isSilent + partialStart * 100 + partialLength * 10 FROM sampleTracks WHERE id=1"),
        31);
}

TEST (SampleTrack, MediaPathsAndTypeNames)
{
    Tracks t;
    const auto packs = t.folder.folder.file ("app/packs");
    // For media type 3 the stored text comes back as it is, placeholder included; the audio track
    // below gets it expanded.
    auto live = t.track (t.addTrack ("%DEFAULTSAMPLEPACKSPATH%/x", {{"mediaTypeId", 3}}));
    EXPECT_EQ (live->getFilePath(), "%DEFAULTSAMPLEPACKSPATH%/x");
    auto audio = t.track (t.addTrack ("%DEFAULTSAMPLEPACKSPATH%/a/x.wav"));
    EXPECT_EQ (audio->getFilePath(), packs.getChildFile ("a/x.wav").getFullPathName());
    // The ".." is resolved as well: app/packs/../y.wav becomes app/y.wav.
    EXPECT_EQ (samples::SampleTrack::expandDefaultSamplePacksPath ("%DEFAULTSAMPLEPACKSPATH%/../y.wav"),
               packs.getSiblingFile ("y.wav").getFullPathName());
    // The placeholder counts only at the start of a path; further in it is ordinary text.
    EXPECT_EQ (samples::SampleTrack::expandDefaultSamplePacksPath ("/a/%DEFAULTSAMPLEPACKSPATH%/y"),
               "/a/%DEFAULTSAMPLEPACKSPATH%/y");
    EXPECT_EQ (samples::SampleTrack::makeDefaultSamplePacksPath (packs.getChildFile ("a/b.wav")),
               "%DEFAULTSAMPLEPACKSPATH%/a/b.wav");
    EXPECT_EQ (samples::SampleTrack::mediaTypeName (7), "Unknown (7)");
    EXPECT_EQ (samples::SampleTrack::mediaTypeName (-1), "Unknown (-1)");
    EXPECT_EQ (samples::SampleTrack::mediaTypeName (2), "Video");
}

// Inside a plug-in before the application recorded its place, the default packs' folder is unknown: their
// paths stay as stored rather than pointing into the host's folders.
TEST (SampleTrack, DefaultPathsResolveBesideTheApplicationAndStayUnresolvedWithoutOne)
{
    auto& environment = samples::LibraryEnvironment::get();
    // A real copy, since auto drops the reference; it keeps the callbacks that are replaced below.
    const auto saved = environment;
    // With this callback emptied, the folder has to be worked out from the executable's place.
    environment.defaultSamplePacksFolder = {};
    const juce::String stored ("%DEFAULTSAMPLEPACKSPATH%/../Resources/Sample Packs/a.wav");

    // An empty file stands for an application whose place is not known.
    environment.executableFile = [] { return juce::File(); };
    EXPECT_EQ (samples::SampleTrack::getDefaultSamplePacksFolder(), juce::File());
    EXPECT_EQ (samples::SampleTrack::expandDefaultSamplePacksPath (stored), stored);
    EXPECT_TRUE (samples::SampleTrack::isUnresolvedDefaultSamplePacksPath (stored));

    // The placeholder now stands for a folder directly below /opt/selkirt, so the ".." in the
    // stored path leads to Resources beside it.
    environment.executableFile = [] { return juce::File ("/opt/selkirt/bin/selkirt"); };
    EXPECT_EQ (samples::SampleTrack::expandDefaultSamplePacksPath (stored),
               "/opt/selkirt/Resources/Sample Packs/a.wav");
    EXPECT_FALSE (samples::SampleTrack::isUnresolvedDefaultSamplePacksPath ("/opt/selkirt/Resources/a.wav"));
    // The environment is shared by the process. Only EXPECT checks stand above, so a failed one
    // still lets this line run.
    environment = saved;
}

TEST (SampleTrack, SettersAndSaves)
{
    Tracks t (true);
    const auto id = t.addTrack ("/m.wav", {{"mediaTypeId", 2}, {"sampleGenreId", 0}, {"sampleSourceId", 6}});
    {
        auto track = t.track (id);
        // A start that differs by about 1.1e-16 counts as equal, so the setter reports no change.
        EXPECT_FALSE (track->setStart (std::ldexp (1.0, -53), true));
        EXPECT_FALSE (track->isDirty());
        EXPECT_TRUE (track->setVideoHue (std::numeric_limits<float>::quiet_NaN(), false));
        // NaN is not equal even to itself, so setting it again is reported as a change once more.
        EXPECT_TRUE (track->setVideoHue (std::numeric_limits<float>::quiet_NaN(), false));

        track->setMediaTypeId (0, false);
        track->setSampleSourceId (0, false);
        track->setBpm (120.0, false);
    }
    // The three values were set with false, so the object ended without writing them and bpm is
    // still 0.
    EXPECT_EQ (queryInt (*t.db, "SELECT bpm FROM sampleTracks WHERE id=" + juce::String (id)), 0);
    {
        auto track = t.track (id);
        track->setMediaTypeId (0, false);
        track->setSampleSourceId (0, false);
        // With true the change is written by the time the object ends, which is why the block
        // closes before the query.
        track->setBpm (120.0, true);
    }
    EXPECT_EQ (queryInt (*t.db, "SELECT bpm FROM sampleTracks WHERE id=" + juce::String (id)), 120);
    // The stored 2 and 6 give 2 * 10 + 6 = 26. Both were set to 0 before the save that wrote bpm,
    // so a 0 in these two fields does not replace what the row holds.
    EXPECT_EQ (queryInt (*t.db, "SELECT mediaTypeId * 10 + sampleSourceId FROM sampleTracks WHERE id=" +
                                    juce::String (id)),
               26);

    // A track without a row holds the column defaults and cannot be saved.
    samples::SampleTrack detached (nullptr);
    EXPECT_EQ (detached.getTypeId(), 1);
    EXPECT_EQ (detached.getSampleSourceId(), 3);
    EXPECT_EQ (detached.getEnd(), 1.0);
    EXPECT_FALSE (detached.saveNow());
}

TEST (SampleTrack, RemovalDeletesOnlyWhatLiesInsideSamples)
{
    Tracks t;
    const auto pack = t.samples().getChildFile ("Pack");
    const auto inside = pack.getChildFile ("a.wav");
    inside.create();
    // A hidden file beside the media must not keep the folder alive once the media is deleted.
    pack.getChildFile (".hidden").create();
    const auto outsideFolder = t.folder.folder.file ("outside");
    const auto outside = outsideFolder.getChildFile ("b.wav");
    outside.create();
    t.samples().getChildFile ("_artworks/art.png").create();
    t.samples().getChildFile ("_artworks/art_thumb.png").create();

    // remove (false): the row and the artwork only.
    const auto keptId = t.addTrack (inside.getFullPathName(), {{"artworkId", "art"}});
    t.track (keptId)->remove (false);
    EXPECT_EQ (t.db->getSampleTrackItem (keptId), nullptr);
    EXPECT_TRUE (inside.existsAsFile());
    EXPECT_FALSE (t.samples().getChildFile ("_artworks/art.png").exists());

    // remove (true): media inside "Samples" with its folder (only hidden entries left); outside stays.
    t.track (t.addTrack (inside.getFullPathName()))->remove (true);
    EXPECT_FALSE (pack.exists());
    t.track (t.addTrack (outside.getFullPathName()))->remove (true);
    EXPECT_TRUE (outside.existsAsFile());

    // A link under "Samples" towards a folder outside it leads nowhere.
    ASSERT_TRUE (outsideFolder.createSymbolicLink (t.samples().getChildFile ("Linked"), true));
    // The path reads as if it were inside Samples, but the link leads out. Whether a file lies
    // inside has to be judged by where it really is, or b.wav would be lost.
    t.track (t.addTrack (t.samples().getChildFile ("Linked/b.wav").getFullPathName()))->remove (true);
    EXPECT_TRUE (outside.existsAsFile());

    // Media lying directly in "Samples" goes, "Samples" stays.
    const auto direct = t.samples().getChildFile ("c.wav");
    direct.create();
    // The media's parent is Samples itself here, so clearing away an emptied folder has to stop at
    // it.
    t.track (t.addTrack (direct.getFullPathName()))->remove (true);
    EXPECT_FALSE (direct.exists());
    EXPECT_TRUE (t.samples().isDirectory());

    // Inside a rolled-back transaction nothing is deleted.
    const auto again = t.samples().getChildFile ("Other/d.wav");
    again.create();
    const auto againId = t.addTrack (again.getFullPathName());
    t.db->beginTransaction();
    // The row's delete can still be undone at this point, but a file's cannot, so the file has to
    // wait for a commit that never comes.
    t.track (againId)->remove (true);
    t.db->rollbackTransaction();
    EXPECT_TRUE (again.existsAsFile());
    EXPECT_NE (t.db->getSampleTrackItem (againId), nullptr);
}

TEST (SampleTrack, ArtworksAreMadeUniquelyAndOnlyFromPicturesThatDecode)
{
    Tracks t;
    const auto picture = library_testing::makePicture (t.folder.folder.file ("wide.png"), 1000, 500);
    ASSERT_TRUE (picture.existsAsFile());
    const auto first = samples::SampleTrack::makeArtwork (picture);
    const auto second = samples::SampleTrack::makeArtwork (picture);
    EXPECT_FALSE (first.isEmpty());
    // A second artwork from the same picture gets a new name instead of replacing files that
    // another row may use.
    EXPECT_EQ (second, first + "(2)");
    const auto thumb =
        juce::ImageFileFormat::loadFrom (t.samples().getChildFile ("_artworks/" + first + "_thumb.png"));
    // The thumbnail keeps the proportions: 1000 x 500 divided by 5 gives 200 x 100.
    EXPECT_EQ (thumb.getWidth(), 200);
    EXPECT_EQ (thumb.getHeight(), 100);

    auto track = t.track (t.addTrack ("/m.wav"));
    track->setArtworkFromFile (picture, false);
    const auto kept = track->getArtworkId();
    EXPECT_FALSE (kept.isEmpty());

    const auto garbage = t.folder.folder.file ("garbage.png");
    // The name ends in .png but the content does not decode, and the content decides.
    garbage.replaceWithText ("not a picture");
    EXPECT_EQ (samples::SampleTrack::makeArtwork (garbage), "");
    track->setArtworkFromFile (garbage, false);
    // A failed change must leave the earlier artwork in place, both the id and its file.
    EXPECT_EQ (track->getArtworkId(), kept);
    EXPECT_TRUE (juce::File (track->getArtworkFilePath (false)).existsAsFile());
    // makeArtwork returns an empty id here, so the path checked is _artworks/.png, which must not
    // have been written.
    EXPECT_FALSE (t.samples()
                      .getChildFile ("_artworks/" + samples::SampleTrack::makeArtwork (garbage) + ".png")
                      .existsAsFile());
}

} // namespace sample_track_test
