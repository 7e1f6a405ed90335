/*
 * Runs pack, track and artwork documents through the importers and checks the database rows that
 * come out. A test writes JSON, WAV or PNG files into ReadRig's temporary folder, hands them to
 * PackDocumentReader, TrackImport or ArtworkImport, and queries the library afterwards. Results
 * come back by two ways: the returned id, with -1 where nothing was imported, and the fields and
 * path lists of the ImportRequest. The library is a process-wide singleton, so a rig opens it on
 * construction and deletes it on destruction, and two rigs must not be alive together. Several
 * tests read a document twice to show that rows are reused instead of doubled.
 */
#include "packs/ArtworkImport.h"
#include "packs/DocumentJson.h"
#include "packs/PackDocumentReader.h"
#include "packs/PackReaders.h"
#include "packs/TrackImport.h"
#include "packs/tests/support/PacksTestSupport.h"

#include "engine/import/ImportRequest.h"
#include "library/ArtworkFiles.h"
#include "library/SamplePack.h"

#include <gtest/gtest.h>

namespace packs_read_test
{

using torvane_engine::ImportRequest;
using torvane_engine::PackDocumentReader;
using torvane_engine::TrackImport;

/** A job that is only ever asked to stop: a request pointing at it reads as cancelled. */
class StoppedJob : public juce::ThreadPoolJob
{
public:
    // The exit flag is raised here, so shouldExit() is true without the job ever joining a pool;
    // runJob() exists because the base class declares it pure virtual.
    StoppedJob() : juce::ThreadPoolJob ("stopped") { signalJobShouldExit(); }
    JobStatus runJob() override { return jobHasFinished; }
};

/** A fresh library of the edition (with or without drumming), a Session double and a document folder. */
struct ReadRig
{
    // Members are built before this body runs, so the library folder for the chosen edition is
    // already in place when the database is opened.
    explicit ReadRig (bool video = false, bool drumming = false) : folder (video, drumming)
    {
        samples::Collection::getInstance()->openDatabase();
    }

    // The body runs before the members are destroyed: the singletons go while the library folder
    // and the Session double still exist. A test that loops over editions gets a new Collection
    // with its next rig.
    ~ReadRig()
    {
        samples::Collection::deleteInstance();
        torvane_engine::MediaReaderFactory::deleteInstance();
    }

    samples::Database& db() { return *samples::Collection::getInstance()->getDatabase(); }

    juce::File file (const juce::String& path) const { return documents.getFolder().getChildFile (path); }

    juce::File json (const juce::String& path, const juce::String& text) const
    {
        return packs_testing::writeText (file (path), text);
    }

    /** A media file with its track document in "samples". */
    void track (const juce::String& name, const juce::String& extraKeys = {}) const
    {
        // The length of half a second matters: the duration test expects 0.5 for a track document
        // that gives none.
        packs_testing::writeWav (file ("samples/" + name), 0.5);
        // The document lies beside the media file, "loop.take2.wav" giving "loop.take2.json". The
        // extra keys are pasted in before the closing brace, so a non-empty extraKeys must begin
        // with a comma.
        json ("samples/" + TrackImport::documentNameOf (name),
              "{\"name\": \"" + name + "\", \"attack\": 0.1" + extraKeys + "}");
    }

    // The reader takes both the parsed object and its file; the file's place is what the relative
    // names inside the document are resolved against.
    juce::int64 read (ImportRequest& request, const juce::File& document)
    {
        return PackDocumentReader::importDocument (
            request, torvane_engine::DocumentJson::readObject (document), document);
    }

    // Without a condition this counts the whole table, which is how the tests prove that no stray
    // row was added anywhere.
    int count (const juce::String& table, const juce::NamedValueSet& where = {})
    {
        return db().selectItems (table, where).size();
    }

    // A missing row gives a void var, which converts to 0 or an empty string. An expectation of 0
    // or "" therefore also holds for an id that names no row, so assert the id first where that
    // difference matters.
    juce::var value (const juce::String& table, juce::int64 id, const char* column)
    {
        auto item = db().getItem (table, id);
        return item != nullptr ? item->values[column] : juce::var();
    }

    // Declared first, so it is built before the Session double and the document folder and
    // destroyed after them.
    library_testing::LibraryFolder folder;
    packs_testing::FakeImportSession session;
    testing_support::TempDirectory documents;
};

// The main grid mixes one usable pad with two that must give nothing: "none.wav" has no files, and
// "../loop.wav" points out of the samples folder. The second column has no settings of its own,
// and the grid of type 1 counts only with drumming.
const char* const kReadSessionDocument = R"({"column_number": 4, "row_number": 4, "effect_name": "Reverb",
    "tracks": [{"col": 0, "filter": -1, "eq_bass": 0, "eq_mid": 1, "colorId": 5}, {"col": 1}],
    "grids": [{"grid_type": 0, "pads": [{"col": 0, "line": 0, "sampleName": "loop.wav", "repeat": 0.75},
                                       {"col": 1, "line": 0, "sampleName": "none.wav"},
                                       {"col": 2, "line": 0, "sampleName": "../loop.wav"}]},
              {"grid_type": 1, "pads": [{"col": 0, "line": 0, "sampleName": "loop.wav"}]}]})";

TEST (PacksDocumentReader, ASessionsFormPackReadsIntoAFreshLibraryInBothEditions)
{
    // All four pairs of edition flags must give the same pack; the number of grids is the one
    // expectation below that depends on a flag.
    for (const auto video : {false, true})
        for (const auto drumming : {false, true})
        {
            SCOPED_TRACE (juce::String (video ? "video" : "audio") + (drumming ? " drumming" : ""));
            ReadRig rig (video, drumming);
            rig.track ("loop.wav");
            rig.json ("4x4.json", kReadSessionDocument);
            rig.json ("8x8.json", R"({"column_number": 8, "row_number": 8})");
            // Four session names but three expected rows: two real documents, one that doesn't
            // exist and an absolute path outside the pack's folder. The product id -1 counts as
            // none.
            const auto pack = rig.json ("Trap 6x4.json", R"({"name": "Trap 6x4", "author": "Ann",
                "productId": -1, "user": "1", "sessions": ["8x8.json", "4x4.json", "gone.json", "/etc/x.json"]})");

            ImportRequest request;
            const auto id = rig.read (request, pack);
            ASSERT_GE (id, 0);
            // The id is returned and also left in the request, so a caller holding just the
            // request can find the pack.
            EXPECT_EQ (id, request.packId);
            EXPECT_EQ ("Trap", rig.value ("samplePacks", id, "name").toString());
            // With no usable product id in the document the reader makes one up; only its prefix
            // is fixed, so the test can't compare the whole value.
            EXPECT_TRUE (
                rig.value ("samplePacks", id, "productId").toString().startsWith ("com.halvorn.import."));
            // The document gives "user" as the string "1", not as a number or a boolean, and it
            // still has to set the flag.
            EXPECT_EQ (1, (int)rig.value ("samplePacks", id, "isUser"));
            EXPECT_TRUE (request.importedDocuments.contains (pack.getFullPathName()));

            // The missing document still gives a 0 × 0 session; the one outside the folder none.
            const auto sessions = rig.db().selectItems ("sampleSessions", {{"samplePackId", id}});
            ASSERT_EQ (3, sessions.size());
            // The three sessions have different column counts (8, 4 and 0), so the count is enough
            // to find each one.
            const auto eight = rig.db().findId ("sampleSessions", {{"samplePackId", id}, {"columnCount", 8}});
            EXPECT_EQ (1, (int)rig.value ("sampleSessions", eight, "isDefault")); // the largest, not the last
            EXPECT_EQ (1, rig.count ("sampleSessions", {{"samplePackId", id}, {"isDefault", 1}}));
            EXPECT_EQ (1, rig.count ("sampleSessions", {{"samplePackId", id}, {"columnCount", 0}}));

            const auto four = rig.db().findId ("sampleSessions", {{"samplePackId", id}, {"columnCount", 4}});
            // The document says "Reverb", but the stored effect is the one that
            // effectOfDocumentName gives for that name.
            EXPECT_EQ (samples::Collection::getInstance()->getEffectId ("Infinite Delay"),
                       (juce::int64)rig.value ("sampleSessions", four, "effectId"));
            // The document has two grids; the one of type 1 is left out unless the edition has
            // drumming.
            EXPECT_EQ (drumming ? 2 : 1, rig.count ("sampleGrids", {{"sampleSessionId", four}}));

            // One pad of the main grid: no track document and a name leaving the folder give none.
            const auto grid = rig.db().findId ("sampleGrids", {{"sampleSessionId", four}, {"gridType", 0}});
            const auto pads = rig.db().selectItems ("samplePads", {{"sampleGridId", grid}});
            ASSERT_EQ (1, pads.size());
            // The document's 0.75 is a number of beats, stored as the repeat value that
            // TrackImport::repeatOfBeats gives for it.
            EXPECT_DOUBLE_EQ (0.4, (double)pads[0]->values["repeat"]);
            // With drumming, pads in both grids name loop.wav, yet there is one track row: the
            // second pad finds the track stored by the first.
            EXPECT_EQ (1, rig.count ("sampleTracks"));

            const auto first =
                rig.db().findId ("samplePackColumns", {{"sampleSessionId", four}, {"columnNo", 0}});
            // The document's values run from -1 to 1 and the stored ones from 0 to 1, which fits
            // (v + 1) / 2: the filter's -1 becomes 0, the bass's 0 becomes 0.5 and the mid's 1
            // stays 1.
            EXPECT_DOUBLE_EQ (0.0, (double)rig.value ("samplePackColumns", first, "filter"));
            EXPECT_DOUBLE_EQ (0.5, (double)rig.value ("samplePackColumns", first, "eqBass"));
            EXPECT_DOUBLE_EQ (1.0, (double)rig.value ("samplePackColumns", first, "eqMid"));
            EXPECT_EQ (5, (int)rig.value ("samplePackColumns", first, "colorId"));

            // Read again as a new request: same pack (by name), sessions replaced size by size.
            ImportRequest again;
            // Three sessions after the second read, not six, and still one pack row, although the
            // product id was made up: the document gives no key that could match.
            EXPECT_EQ (id, rig.read (again, pack));
            EXPECT_EQ (3, rig.count ("sampleSessions", {{"samplePackId", id}}));
            EXPECT_EQ (1, rig.count ("samplePacks"));
            // The pack remembers the path of the document it was read from.
            EXPECT_EQ (pack.getFullPathName(), rig.value ("samplePacks", id, "resetFile").toString());
        }
}

TEST (PacksDocumentReader, TheSingleSessionFormUpdatesItsSessionAndTakesRowZeroColours)
{
    ReadRig rig;
    rig.track ("a.wav");
    rig.track ("b.wav");
    // This document carries its grid itself and also has a "sessions" list. That list is not
    // followed: a missing document listed in the other form would add a 0 × 0 session, but here
    // one session is all there is.
    const auto pack = rig.json ("Default.json", R"({"name": "Hip Hop 8x8", "productId": "store.hiphop",
        "short_description": "first", "column_number": 2, "row_number": 2, "sessions": ["x.json"],
        "pads": [{"col": 0, "line": 1, "sampleName": "a.wav", "colorId": 9},
                 {"col": 1, "line": 0, "sampleName": "b.wav", "colorId": 3},
                 {"col": 0, "line": 0, "sampleName": "a.wav"}],
        "tracks": [{"col": 0, "colorId": 7}, {"col": 1}, 12, {"col": 2}]})");

    ImportRequest request;
    request.importDefaults = true;
    const auto id = rig.read (request, pack);
    ASSERT_GE (id, 0);
    // The grid size is cut off the end of the name before it is stored, so "Hip Hop 8x8" becomes
    // "Hip Hop".
    EXPECT_EQ ("Hip Hop", rig.value ("samplePacks", id, "name").toString());
    // With importDefaults set, the Session double ends up holding exactly this pack's id.
    EXPECT_EQ (std::vector<juce::int64>{id}, rig.session.packs());
    const auto session = rig.db().findId ("sampleSessions", {{"samplePackId", id}});
    ASSERT_GE (session, 0);
    EXPECT_EQ (3, rig.count ("samplePads"));

    // Element i takes the colour of the i-th row-0 pad: 3, then -1 (none given), then 0 beyond; a
    // non-object element is skipped.
    for (const auto& [column, colour] : {std::pair{0, 3}, {1, -1}, {2, 0}})
    {
        const auto row =
            rig.db().findId ("samplePackColumns", {{"sampleSessionId", session}, {"columnNo", column}});
        EXPECT_EQ (colour, (int)rig.value ("samplePackColumns", row, "colorId")) << column;
    }

    // A re-import keeps the pack's descriptions, updates the session in place and rebuilds its grid.
    rig.json ("Default.json", pack.loadFileAsString().replace ("first", "second"));
    ImportRequest again;
    EXPECT_EQ (id, rig.read (again, pack));
    EXPECT_EQ ("first", rig.value ("samplePacks", id, "shortDescription").toString());
    // The session keeps its id, so rows that refer to it stay valid. Its grid is replaced: three
    // pads and one grid remain where adding would have left six and two.
    EXPECT_EQ (session, rig.db().findId ("sampleSessions", {{"samplePackId", id}}));
    EXPECT_EQ (1, rig.count ("sampleSessions"));
    EXPECT_EQ (3, rig.count ("samplePads"));
    EXPECT_EQ (1, rig.count ("sampleGrids"));
}

TEST (PacksDocumentReader, APackIsWrittenIntoOnlyWhenFoundByItsKey)
{
    ReadRig rig;
    // This pack shares its name, but not its product id, with the store document read below; the
    // session added to it shows whether that read touched it.
    const auto own =
        rig.db().insertOrFail ("samplePacks", {{"name", "Deep House"}, {"productId", "user.me"}});
    // An empty product id stored in the library is bait: a reader that compared keys without first
    // checking for empty ones would match this row.
    const auto blank = rig.db().insertOrFail ("samplePacks", {{"name", "Blank"}, {"productId", ""}});
    rig.db().insertOrFail ("sampleSessions", {{"samplePackId", own}, {"columnCount", 4}, {"rowCount", 4}});
    rig.json ("4x4.json", R"({"column_number": 4, "row_number": 4})");

    const auto store = rig.json ("store/Deep House.json",
                                 R"({"name": "Deep House", "productId": "store.deep", "sessions": []})");
    ImportRequest request;
    const auto id = rig.read (request, store);
    // A matching name is not enough to write into a pack. The new one gets " (1)" after its name,
    // its document is noted as a duplicate, and the existing pack keeps its session.
    EXPECT_NE (own, id);
    EXPECT_EQ ("Deep House (1)", rig.value ("samplePacks", id, "name").toString());
    EXPECT_TRUE (request.duplicateDocuments.contains (store.getFullPathName()));
    EXPECT_EQ (1, rig.count ("sampleSessions", {{"samplePackId", own}}));

    // An empty product id is none: the pack gets a made one instead of merging into "Blank".
    for (const auto* productId : {"\"\"", "null"})
    {
        const auto document =
            rig.json (juce::String ("e") + productId[0] + ".json",
                      juce::String (R"({"name": "Empty", "productId": )") + productId + "}");
        ImportRequest empty;
        const auto emptyId = rig.read (empty, document);
        EXPECT_NE (blank, emptyId);
        EXPECT_TRUE (
            rig.value ("samplePacks", emptyId, "productId").toString().startsWith ("com.halvorn.import."));
    }

    // The request's product id comes first.
    const auto other = rig.json ("other.json", R"({"name": "Other", "productId": "x"})");
    ImportRequest byRequest;
    // Both the request and the document carry a product id. The request's finds the existing pack,
    // which is then renamed to the document's "Other"; with the document's "x" no pack would have
    // been found.
    byRequest.productId = "user.me";
    EXPECT_EQ (own, rig.read (byRequest, other));
    EXPECT_EQ ("Other", rig.value ("samplePacks", own, "name").toString());
}

TEST (PacksDocumentReader, CancellationReturnsMinusOneAndLeavesThePackIdUnset)
{
    ReadRig rig;
    const auto pack = rig.json ("p.json", R"({"name": "P", "sessions": []})");
    // The request holds a plain pointer to the job, so the job is declared before it and outlives
    // it.
    StoppedJob job;
    ImportRequest request;
    request.job = &job;
    // The document itself is readable, so -1 can only come from the stopped job. No pack row may
    // be left behind, and packId keeps its unset value.
    EXPECT_EQ (-1, rig.read (request, pack));
    EXPECT_EQ (-1, request.packId);
    EXPECT_EQ (0, rig.count ("samplePacks"));
    // The track and column readers check for the stop themselves, since they can be called without
    // going through importDocument.
    EXPECT_EQ (-1, TrackImport::importMediaFile (request, packs_testing::writeWav (rig.file ("a.wav"), 0.5)));
    EXPECT_EQ (-1, PackDocumentReader::importColumn (request, juce::JSON::parse ("{\"col\": 0}"), 1));
    EXPECT_EQ (0, rig.count ("sampleTracks"));
}

TEST (PacksDocumentReader, EffectNamesRepeatsAndNames)
{
    // Several document names share one effect, and some keep their own. No name and an unknown
    // name differ: an empty one gives "Delay", while "Unknown" gives an empty name, that is no
    // effect.
    for (const auto& [document, effect] :
         std::vector<std::pair<juce::String, juce::String>>{{"Reverb", "Infinite Delay"},
                                                            {"Filter", "Infinite Delay"},
                                                            {"ping pong delay", "Infinite Delay"},
                                                            {"Flanger", "Flangus"},
                                                            {"Whoosh", "Bliss"},
                                                            {"Low Phaser", "Low Phaser"},
                                                            {"", "Delay"},
                                                            {"Unknown", ""}})
        EXPECT_EQ (effect, PackDocumentReader::effectOfDocumentName (document)) << document;

    // The expected values rise by 0.1 for each doubling, with 1 beat at 0.5: 0.0625 is four
    // halvings below, so 0.1, and 16 is four doublings above, so 0.9. A length between two steps
    // takes the lower one, so 0.75 gets the 0.4 of half a beat. Anything above 16 stays at 0.9,
    // and zero or less means no repeat.
    for (const auto& [beats, repeat] : std::vector<std::pair<float, double>>{{0.75f, 0.4},
                                                                             {16.0f, 0.9},
                                                                             {100.0f, 0.9},
                                                                             {-1.0f, 0.0},
                                                                             {0.0f, 0.0},
                                                                             {0.0625f, 0.1},
                                                                             {1.0f, 0.5}})
        EXPECT_DOUBLE_EQ (repeat, TrackImport::repeatOfBeats (beats)) << beats;

    // Just one size is cut, and only at the end: "Drums 4x4 8x8" keeps its first "4x4".
    for (const auto& [name, stripped] : std::vector<std::pair<juce::String, juce::String>>{
             {"Trap 6x4", "Trap"}, {"Hip Hop 8x8", "Hip Hop"}, {"Drums 4x4 8x8", "Drums 4x4"}})
        EXPECT_EQ (stripped, samples::SamplePack::stripGridSizeSuffix (name));

    // Hand-written documents give flags as booleans, strings or numbers. The results fit a
    // conversion to int: 1.7 is cut to 1 and passes, while "yes" and a missing value become 0.
    EXPECT_TRUE (PackDocumentReader::isOne (true));
    EXPECT_TRUE (PackDocumentReader::isOne ("1"));
    EXPECT_TRUE (PackDocumentReader::isOne (1.7));
    EXPECT_FALSE (PackDocumentReader::isOne (juce::var()));
    EXPECT_FALSE (PackDocumentReader::isOne ("yes"));
}

TEST (PacksDocumentReader, PadsTakeTheirDefaultsAndOverwriteInPlace)
{
    ReadRig rig;
    rig.track ("a.wav");
    // The parent rows are inserted by hand so that importPad runs alone, without a pack document
    // around it.
    const auto pack = rig.db().insertOrFail ("samplePacks", {{"name", "P"}});
    const auto session = rig.db().insertOrFail (
        "sampleSessions", {{"samplePackId", pack}, {"columnCount", 8}, {"rowCount", 8}});
    const auto grid = rig.db().insertOrFail ("sampleGrids", {{"sampleSessionId", session}, {"gridType", 0}});
    const auto samples = rig.file ("samples");
    ImportRequest request;
    // Only the position and the sample are given; every value checked below must come from the
    // importer's defaults.
    const auto pad = TrackImport::importPad (
        request, juce::JSON::parse (R"({"col": 3, "line": 2, "sampleName": "a.wav"})"), grid, samples);
    ASSERT_GE (pad, 0);
    EXPECT_EQ (1, (int)rig.value ("samplePads", pad, "timeStretch"));
    EXPECT_EQ (1, (int)rig.value ("samplePads", pad, "tempoFollow"));
    EXPECT_DOUBLE_EQ (1.0, (double)rig.value ("samplePads", pad, "speedFactor"));
    // The default mixer channel is the pad's column, 3 here, not a fixed number.
    EXPECT_EQ (3, (int)rig.value ("samplePads", pad, "mixerChannel"));
    EXPECT_DOUBLE_EQ (-1.0, (double)rig.value ("samplePads", pad, "replaySequenceQuantize"));
    // No repeat in the document gives 0.0, the same as repeatOfBeats gives for 0 beats.
    EXPECT_DOUBLE_EQ (0.0, (double)rig.value ("samplePads", pad, "repeat"));

    ImportRequest overwrite;
    overwrite.overwrite = true;
    // Same grid, column and line, so the existing pad is updated and keeps its id; the gain proves
    // that the new document was really applied.
    EXPECT_EQ (pad, TrackImport::importPad (
                        overwrite,
                        juce::JSON::parse (R"({"col": 3, "line": 2, "sampleName": "a.wav", "gain": 0.25})"),
                        grid, samples));
    EXPECT_DOUBLE_EQ (0.25, (double)rig.value ("samplePads", pad, "gain"));
    EXPECT_EQ (1, rig.count ("samplePads"));
}

TEST (PacksDocumentReader, AudioSubstitutesAndVideoKeysComeOnlyWithTheVideoEdition)
{
    for (const auto video : {false, true})
    {
        SCOPED_TRACE (video ? "video" : "audio");
        ReadRig rig (video);
        rig.track ("v.wav", R"(, "videoWidth": 640, "videoHue": 0.25)");
        rig.track ("sub.wav");
        // This file gets no track document, so as a substitute it has to be imported as plain
        // media.
        packs_testing::writeWav (rig.file ("samples/loose.wav"), 0.5);
        const auto pack = rig.db().insertOrFail ("samplePacks", {{"name", "P"}});
        const auto session = rig.db().insertOrFail (
            "sampleSessions", {{"samplePackId", pack}, {"columnCount", 8}, {"rowCount", 8}});
        const auto grid =
            rig.db().insertOrFail ("sampleGrids", {{"sampleSessionId", session}, {"gridType", 0}});

        ImportRequest request;
        const auto withDocument = TrackImport::importPad (
            request, juce::JSON::parse (R"({"col": 0, "line": 0, "sampleName": "v.wav",
                                   "sampleAudioSubstituteName": "sub.wav", "generatorState": "g"})"),
            grid, rig.file ("samples"));
        const auto withMedia = TrackImport::importPad (
            request,
            juce::JSON::parse (
                R"({"col": 1, "line": 0, "sampleName": "v.wav", "sampleAudioSubstituteName": "loose.wav"})"),
            grid, rig.file ("samples"));
        // The third pad's substitute exists on no allowed path: the name leaves the samples
        // folder, so the pad is expected to have none in either edition.
        const auto outside = TrackImport::importPad (
            request,
            juce::JSON::parse (
                R"({"col": 2, "line": 0, "sampleName": "v.wav", "sampleAudioSubstituteName": "../v.wav"})"),
            grid, rig.file ("samples"));

        // In the audio edition the substitutes are not imported at all, so these two lookups find
        // nothing; the expectations below then compare with -1.
        const auto sub = rig.db().findId ("sampleTracks", {{"name", "sub"}});
        const auto loose = rig.db().findId ("sampleTracks", {{"name", "loose"}});
        const auto main = rig.db().findId ("sampleTracks", {{"name", "v"}});
        EXPECT_EQ (video ? sub : -1,
                   (juce::int64)rig.value ("samplePads", withDocument, "audioSubstituteSampleTrackId"));
        EXPECT_EQ (video ? loose : -1,
                   (juce::int64)rig.value ("samplePads", withMedia, "audioSubstituteSampleTrackId"));
        EXPECT_EQ (-1, (juce::int64)rig.value ("samplePads", outside, "audioSubstituteSampleTrackId"));
        EXPECT_EQ (video ? "g" : "", rig.value ("samplePads", withDocument, "generatorState").toString());
        if (video)
        {
            EXPECT_EQ (640, (int)rig.value ("sampleTracks", main, "videoWidth"));
            EXPECT_NEAR (0.25, (double)rig.value ("sampleTracks", main, "videoHue"), 1e-6);
        }
        // Three pads use v.wav but it is stored once. The video edition adds the two substitutes,
        // which makes three tracks.
        EXPECT_EQ (video ? 3 : 1, rig.count ("sampleTracks"));
    }
}

TEST (PacksDocumentReader, TrackDocumentsNameTypeAndReleaseTheirTracks)
{
    for (const auto video : {false, true})
    {
        SCOPED_TRACE (video ? "video" : "audio");
        ReadRig rig (video);
        // The release time is read from the key "releas", and "type": "user" sets both typeId 1
        // and the user flag.
        rig.track ("loop.take2.wav", R"(, "releas": 0.3, "type": "user")");
        // Here the key is spelled "release", and its 0.3 must not reach the row. The document also
        // gives a display name and a media type, which take the place of the file name and the
        // analyser's result.
        rig.track ("hit.wav", R"(, "release": 0.3, "type": "sound", "displayName": "Hit", "mediaTypeId": 2)");
        ImportRequest request;
        // Only the last extension is swapped for ".json", so the inner dot stays in the document's
        // name and in the track's.
        const auto loopDocument = rig.file ("samples/loop.take2.json");
        const auto loop = TrackImport::importMediaFile (request, loopDocument); // a ".json" is a document
        ASSERT_GE (loop, 0);
        EXPECT_EQ ("loop.take2", rig.value ("sampleTracks", loop, "name").toString());
        EXPECT_DOUBLE_EQ (0.3, (double)rig.value ("sampleTracks", loop, "release"));
        EXPECT_EQ (1, (int)rig.value ("sampleTracks", loop, "typeId"));
        EXPECT_EQ (1, (int)rig.value ("sampleTracks", loop, "isUser"));
        EXPECT_EQ (1, (int)rig.value ("sampleTracks", loop, "mediaTypeId")); // the analyser's kind
        // A track read from its document gets source 4, while a bare media file gets 3, as the
        // test of media files shows.
        EXPECT_EQ (4, (int)rig.value ("sampleTracks", loop, "sampleSourceId"));
        // The row points at the media file, not at the document that was passed in.
        EXPECT_EQ (rig.file ("samples/loop.take2.wav").getFullPathName(),
                   rig.value ("sampleTracks", loop, "filePath").toString());

        const auto hitDocument = rig.file ("samples/hit.json");
        const auto hit = TrackImport::importTrackDocument (
            request, torvane_engine::DocumentJson::readObject (hitDocument), hitDocument, 4);
        EXPECT_EQ ("Hit", rig.value ("sampleTracks", hit, "name").toString());
        EXPECT_EQ (2, (int)rig.value ("sampleTracks", hit, "typeId"));
        EXPECT_EQ (2, (int)rig.value ("sampleTracks", hit, "mediaTypeId"));
        EXPECT_NE (0.3, (double)rig.value ("sampleTracks", hit, "release"));

        // Read again: the existing track's id; a name leaving the folder: no track.
        EXPECT_EQ (loop, TrackImport::importMediaFile (request, loopDocument));
        EXPECT_EQ (loop, request.trackId);
        // The media name climbs two folders up, so the import is refused, and the count stays at
        // the two tracks from before.
        const auto escape = rig.json ("samples/escape.json", R"({"name": "../../x.wav", "attack": 0})");
        EXPECT_EQ (-1, TrackImport::importMediaFile (request, escape));
        EXPECT_EQ (2, rig.count ("sampleTracks"));
    }
}

TEST (PacksDocumentReader, ATrackDocumentWithoutADurationGetsTheMediasAndOneWithItKeepsIt)
{
    ReadRig rig;
    rig.track ("measured.wav");
    // The document's 3.0 contradicts the real length of half a second on purpose, to show which of
    // the two wins.
    rig.track ("given.wav", R"(, "duration": 3.0)");
    ImportRequest request;
    const auto measured = TrackImport::importMediaFile (request, rig.file ("samples/measured.json"));
    const auto given = TrackImport::importMediaFile (request, rig.file ("samples/given.json"));
    ASSERT_GE (measured, 0);
    ASSERT_GE (given, 0);
    // The measured length comes from the audio file, hence the tolerance; the given one is stored
    // as it stands and is compared exactly.
    EXPECT_NEAR (0.5, (double)rig.value ("sampleTracks", measured, "duration"), 1e-3);
    EXPECT_DOUBLE_EQ (3.0, (double)rig.value ("sampleTracks", given, "duration"));
}

TEST (PacksDocumentReader, AnArtworkInTheArtworksFolderIsTakenOver)
{
    ReadRig rig;
    // The picture lies in "artworks", beside the "samples" folder, and the track document names it
    // without its extension.
    packs_testing::writePng (rig.file ("artworks/art1.png"), 40, 30);
    rig.track ("v.wav", R"(, "artworkId": "art1")");
    ImportRequest request;
    const auto document = rig.file ("samples/v.json");
    const auto id = TrackImport::importMediaFile (request, document);
    const auto artwork = rig.value ("sampleTracks", id, "artworkId").toString();
    // The document's "art1" is not kept: the copy in the library is named after the hash of the
    // media file's full path.
    EXPECT_EQ (torvane_engine::ArtworkImport::hashOf (rig.file ("samples/v.wav").getFullPathName()), artwork);
    const auto folder = samples::ArtworkFiles::folderIn ("Samples");
    EXPECT_TRUE (folder.getChildFile (artwork + ".png").existsAsFile());
    // The source is just 40 pixels wide, so thumbnails are brought to a width of 200 even when
    // that means enlarging.
    EXPECT_EQ (200,
               juce::ImageFileFormat::loadFrom (folder.getChildFile (artwork + "_thumb.png")).getWidth());
}

TEST (PacksDocumentReader, MediaFilesAreStoredOnceWithinTheLengthLimit)
{
    ReadRig rig;
    // Two seconds give round numbers: 4 beats at 120 BPM last 4 × 60 / 120 = 2 s.
    const auto wav = packs_testing::writeWav (rig.file ("two.wav"), 2.0);
    ImportRequest request;
    const auto id = TrackImport::importMediaFile (request, wav);
    ASSERT_GE (id, 0);
    EXPECT_NEAR (2.0, (double)rig.value ("sampleTracks", id, "duration"), 1e-6);
    EXPECT_DOUBLE_EQ (120.0, (double)rig.value ("sampleTracks", id, "bpm"));
    EXPECT_EQ (4, (int)rig.value ("sampleTracks", id, "beats"));
    EXPECT_EQ (1, (int)rig.value ("sampleTracks", id, "mediaTypeId"));
    EXPECT_EQ (3, (int)rig.value ("sampleTracks", id, "sampleSourceId"));
    EXPECT_TRUE (request.imported.contains (wav.getFullPathName()));

    // The second import still answers the existing id, so a caller can use the track; that it
    // wasn't new is told by the path in request.rejected.
    EXPECT_EQ (id, TrackImport::importMediaFile (request, wav));
    EXPECT_TRUE (request.rejected.contains (wav.getFullPathName()));
    EXPECT_EQ (1, rig.count ("sampleTracks"));

    // 101 seconds is over the length limit. The file is skipped and listed apart from the rejected
    // ones, and no row is written.
    const auto longWav = packs_testing::writeWav (rig.file ("long.wav"), 101.0);
    EXPECT_EQ (-1, TrackImport::importMediaFile (request, longWav));
    EXPECT_TRUE (request.lengthIgnored.contains (longWav.getFullPathName()));
    EXPECT_EQ (1, rig.count ("sampleTracks"));
    ImportRequest held;
    // Holding the modifier lifts the limit, so the very same file is now imported.
    held.modifierHeld = true;
    EXPECT_GE (TrackImport::importMediaFile (held, longWav), 0);
}

TEST (PacksDocumentReader, ArtworksAreNamedAfterTheHashAndGetThumbnails)
{
    ReadRig rig;
    using torvane_engine::ArtworkImport;
    // The value fits a hash that multiplies by 101 for each character, written in hex: 97 × 101 +
    // 98 = 9895 = 0x26a7.
    EXPECT_EQ ("26a7", ArtworkImport::hashOf ("ab"));
    juce::Image image (juce::Image::RGB, 400, 300, true);
    EXPECT_EQ ("26a7", ArtworkImport::importArtworkImage (image, "ab"));
    // The same text gives the same hash, so a number is added to keep the first picture from being
    // overwritten.
    EXPECT_EQ ("26a7(2)", ArtworkImport::importArtworkImage (image, "ab"));
    const auto folder = samples::ArtworkFiles::folderIn ("Samples");
    const auto thumb = juce::ImageFileFormat::loadFrom (folder.getChildFile ("26a7(2)_thumb.png"));
    // 400 × 300 is scaled to the thumbnail width of 200 and keeps its proportions, so the height
    // is 300 / 2 = 150.
    EXPECT_EQ (200, thumb.getWidth());
    EXPECT_EQ (150, thumb.getHeight());
    // An invalid image is answered with an empty id.
    EXPECT_TRUE (ArtworkImport::importArtworkImage ({}, "ab").isEmpty());

    // Base64 data: a PNG is stored as it came, text that is no image leaves nothing.
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (image, png);
    const auto data = juce::Base64::toBase64 (png.getData(), png.getDataSize());
    const auto id = ArtworkImport::importArtworkData (data);
    ASSERT_TRUE (id.isNotEmpty());
    // Equal sizes show that the received bytes went to disk; encoding the picture again could give
    // another length.
    EXPECT_EQ (png.getDataSize(), (size_t)folder.getChildFile (id + ".png").getSize());
    // The file count is taken after the good import, so the two failing ones below must leave it
    // unchanged, with no partly written file.
    const auto before = folder.findChildFiles (juce::File::findFiles, false).size();
    EXPECT_TRUE (ArtworkImport::importArtworkData (juce::Base64::toBase64 ("not an image")).isEmpty());
    EXPECT_TRUE (ArtworkImport::importArtworkData ("").isEmpty());
    EXPECT_EQ (before, folder.findChildFiles (juce::File::findFiles, false).size());

    // A header claiming a picture past the bound is refused before decoding.
    juce::MemoryBlock huge (png.getData(), png.getDataSize());
    auto* bytes = static_cast<juce::uint8*> (huge.getData());
    // In a PNG, bytes 16 to 19 hold the width, highest byte first: 0x00003000 is 0x30 × 256 =
    // 12288. The picture data behind the header is still that of the 400 pixel image, so it is the
    // claimed size that has to be judged.
    bytes[16] = 0;
    bytes[17] = 0;
    bytes[18] = 0x30;
    bytes[19] = 0x00; // 12288 pixels wide
    EXPECT_FALSE (ArtworkImport::decodeBounded (huge).isValid());
}

TEST (PacksDocumentReader, TheReaderTableTakesThePackReaders)
{
    // Starting from an empty table shows exactly what addTo fills in: the four import entries,
    // while unarchive is left null for someone else to set.
    const auto table = torvane_engine::PackReaders::addTo ({});
    EXPECT_TRUE (table.importDocument != nullptr);
    EXPECT_TRUE (table.importTrackDocument != nullptr);
    EXPECT_TRUE (table.importMediaFile != nullptr);
    EXPECT_TRUE (table.importArtworkImage != nullptr);
    EXPECT_TRUE (table.unarchive == nullptr);
}

} // namespace packs_read_test
