/*
 * Exports packs into archives, imports them back and checks both ways, including damaged,
 * cancelled and interrupted runs. An ArchiveRig fills a temporary library with rows and media,
 * PackArchives or PackDocumentWriter works on it, and the result is read with command-line tools
 * or by comparing describeLibrary() texts from before and after. The rig alters state of the whole
 * process, such as TMPDIR and the session's collection, and puts it back in its destructor, so
 * only one may live at a time. Tests that import usually remove the exported pack first, so that
 * the rows they find must come from the archive.
 */
#include "packs/ArtworkImport.h"
#include "packs/Collection.h"
#include "packs/PackArchives.h"
#include "packs/PackDocumentWriter.h"
#include "packs/PackReaders.h"
#include "packs/Store.h"
#include "packs/tests/support/PacksTestSupport.h"

#include "engine/core/DeviceMapper.h"
#include "engine/import/ImportRequest.h"
#include "foundation/tests/support/GoldenFile.h"
#include "foundation/tests/support/LoopbackHttpServer.h"
#include "foundation/tests/support/RunTool.h"
#include "foundation/tests/support/TestSupport.h"
#include "library/SamplePack.h"
#include "library/SampleTrack.h"
#include "library/SamplesFolder.h"
#include "settings/SettingsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>

namespace packs_archives_test
{

using torvane_engine::ImportRequest;
using torvane_engine::PackArchives;
using torvane_engine::PackDocumentWriter;

/** A job asked to stop before it runs: a request pointing at it reads as cancelled. */
class CancelledArchiveJob : public juce::ThreadPoolJob
{
public:
    // The flag is raised in the constructor, so code polling the request's job sees a stop at its
    // first look. The job is never given to a pool; runJob() exists because the base class demands
    // it.
    CancelledArchiveJob() : juce::ThreadPoolJob ("cancelled") { signalJobShouldExit(); }
    JobStatus runJob() override { return jobHasFinished; }
};

/** A tool's run to its end in the folder (this process's when none), its messages joined to its output. */
testing_support::ToolRun runArchiveTool (const juce::StringArray& command, const juce::File& folder = {})
{
    return testing_support::runToolForOutput (command, {.withErrors = true, .workingFolder = folder});
}

/** One entry as zipinfo lists it. */
struct ListedEntry
{
    juce::String name, method;
};

// Takes the listing apart by position. In a line such as "-rw---- 2.0 fat 1234 b- stor 24-Jan-02
// 10:00 samples/a b.wav" field 5 is the method, field 7 the time, and the name is whatever follows
// the time.
std::vector<ListedEntry> zipinfoEntries (const juce::File& archive)
{
    // Header two lines, one line per entry, a summary line: perm ver os size type method date time name.
    juce::StringArray lines;
    lines.addLines (runArchiveTool ({"zipinfo", archive.getFullPathName()}).output);
    std::vector<ListedEntry> entries;
    for (int i = 2; i < lines.size(); ++i)
    {
        juce::StringArray fields;
        fields.addTokens (lines[i], " ", {});
        fields.removeEmptyStrings();
        // The summary line needs the digits test: "13 files, 1000 bytes uncompressed, 900 bytes
        // compressed: 10.0%" also has nine fields, and its eighth, "compressed:", holds a colon.
        if (fields.size() < 9 || fields[0].containsOnly ("0123456789") || !fields[7].containsChar (':'))
            continue;
        // "deflated", "defX", ...: deflated at any level.
        const auto method = fields[5].startsWith ("def") ? juce::String ("deflated")
                            : fields[5] == "stor"        ? juce::String ("stored")
                                                         : fields[5];
        // The name is cut from the whole line and not taken from field 8, because the splitting
        // above would reduce "/Pack Two.json" to "/Pack".
        entries.push_back (
            {lines[i].fromFirstOccurrenceOf (" " + fields[7] + " ", false, false).trim(), method});
    }
    return entries;
}

/** A library of the edition with its Session double, a Collection over the real readers, a private
    temporary folder and a desktop opener that records what it was asked to show. */
struct ArchiveRig
{
    explicit ArchiveRig (bool video = false) : library (video)
    {
        session.videoEdition = video;
        // PackArchives::addTo() fills in the archive functions and leaves importDocument unset, so
        // PackReaders::addTo() is applied on top to give a collection that can do both.
        collection = std::make_unique<torvane_engine::Collection> (
            mapper, torvane_engine::PackReaders::addTo (PackArchives::addTo ({})));
        // The session gets a bare pointer; the rig keeps ownership and has to clear it when the
        // collection goes.
        session.collection = collection.get();

        // The old value is saved before it is replaced. Temporary files then land in a folder of
        // this rig alone, which lets exportFolders() count what an export left behind.
        savedTemporary = juce::SystemStats::getEnvironmentVariable ("TMPDIR", {});
        setenv ("TMPDIR", temporary.getFolder().getFullPathName().toRawUTF8(), 1);
        // Puts a script in the desktop opener's place that appends its first argument as a line to
        // the log. The log comes into being with the first call, so a missing file means nothing
        // was revealed.
        tools.add ("xdg-open", "printf '%s\\n' \"$1\" >> '" + revealLog().getFullPathName() + "'");
    }

    ~ArchiveRig()
    {
        // The collection goes while the library, mapper and folders it works with still exist, and
        // the session's pointer is cleared right after so that it does not dangle.
        collection.reset();
        session.collection = nullptr;
        // An empty saved value stands for a variable that was not set, so it is removed instead of
        // being set to nothing.
        if (savedTemporary.isEmpty())
            unsetenv ("TMPDIR");
        else
            setenv ("TMPDIR", savedTemporary.toRawUTF8(), 1);
        // The reader factory is one shared instance; dropping it keeps the next rig from
        // inheriting what this one used.
        torvane_engine::MediaReaderFactory::deleteInstance();
    }

    samples::Database& db() { return library.database(); }
    samples::Collection& lookups() { return *samples::Collection::getInstance(); }
    juce::File revealLog() const { return tools.file ("revealed.txt"); }
    juce::File samplesFolder() const { return samples::SamplesFolder::get(); }

    juce::int64 insert (const juce::String& table, const juce::NamedValueSet& values)
    {
        // A failed insert is reported but does not stop the test, so the caller then goes on with
        // a negative id.
        const auto id = db().insertOrFail (table, values);
        EXPECT_GE (id, 0) << table;
        return id;
    }

    /** A track of the media file (a "sound" of the library, not the user's). */
    juce::int64 track (const juce::String& name, const juce::File& file, int mediaType = 1,
                       const juce::String& artworkId = {})
    {
        // The file is recorded by its path and not opened, so a test may name one that does not
        // exist. The duration is 0.5 whatever the media's real length.
        return insert ("sampleTracks", {{"name", name},
                                        {"filePath", file.getFullPathName()},
                                        {"typeId", lookups().getTypeId ("sound")},
                                        {"styleId", lookups().getStyleId ("House")},
                                        {"keyId", lookups().getKeyId ("Am")},
                                        {"mediaTypeId", mediaType},
                                        {"duration", 0.5},
                                        {"bpm", 120.0},
                                        {"beats", 1},
                                        {"attack", 0.25},
                                        {"release", 0.75},
                                        {"isUser", 0},
                                        {"artworkId", artworkId}});
    }

    juce::int64 pack (const juce::String& name, const juce::String& productId, bool user = false)
    {
        // The product id is not required to be unique: one test inserts two packs with the same id
        // to export them together.
        return insert ("samplePacks", {{"name", name},
                                       {"productId", productId},
                                       {"shortDescription", "short"},
                                       {"longDescription", "long"},
                                       {"authorId", lookups().getAuthorId ("Ann")},
                                       {"keyId", lookups().getKeyId ("C")},
                                       {"version", 2.0},
                                       {"bpm", 124.0},
                                       {"quantize", 1.0},
                                       {"isUser", user ? 1 : 0}});
    }

    juce::int64 sessionOf (juce::int64 packId, int columns, int rows, bool isDefault = false)
    {
        return insert ("sampleSessions", {{"samplePackId", packId},
                                          {"columnCount", columns},
                                          {"rowCount", rows},
                                          {"isDefault", isDefault ? 1 : 0},
                                          {"effectId", lookups().getEffectId ("Delay")},
                                          {"effectXParam", 0.25}});
    }

    juce::int64 column (juce::int64 sessionId, int columnNo, double tone)
    {
        // Tone values are held on 0 to 1 here, while the documents carry them on -1 to 1.
        return insert ("samplePackColumns", {{"sampleSessionId", sessionId},
                                             {"columnNo", columnNo},
                                             {"level", 0.75},
                                             {"effectId", lookups().getEffectId ("Delay")},
                                             {"filter", tone},
                                             {"eqBass", 0.0},
                                             {"eqMid", 1.0},
                                             {"eqTreb", 0.5},
                                             {"colorId", 3}});
    }

    juce::int64 grid (juce::int64 sessionId, int type = 0)
    {
        return insert ("sampleGrids", {{"sampleSessionId", sessionId}, {"gridType", type}});
    }

    juce::int64 pad (juce::int64 gridId, juce::int64 trackId, int columnNo, int rowNo, double repeat = 0.0,
                     juce::int64 substituteId = -1)
    {
        // A substitute id of -1 means there is none; describeTrack() finds no row for it and
        // prints "none". The mixer channel simply follows the column.
        return insert ("samplePads", {{"sampleGridId", gridId},
                                      {"sampleTrackId", trackId},
                                      {"audioSubstituteSampleTrackId", substituteId},
                                      {"columnNo", columnNo},
                                      {"rowNo", rowNo},
                                      {"mixerChannel", columnNo},
                                      {"playModeId", 2},
                                      {"gain", 0.5},
                                      {"repeat", repeat}});
    }

    /** An artwork in the library's folder; its id. */
    juce::String artwork (const juce::String& source)
    {
        // One import stores both a picture and a thumbnail, which is why a single artwork gives
        // two entries in an exported archive.
        juce::Image image (juce::Image::RGB, 40, 30, true);
        image.clear (image.getBounds(), juce::Colours::teal);
        return torvane_engine::ArtworkImport::importArtworkImage (image, source);
    }

    /** The pack of the issue's example: sessions 8 × 8 and 4 × 4 over WAVs with artworks, and in the video
        edition a "clip.mp4" pad with the substitute "clip.wav". */
    juce::int64 examplePack (bool video)
    {
        const auto id = pack ("Pack", "store.pack");
        // Inserted first, so in a new library this is track 1; a test fetches the loop's artwork
        // by that id. The kick has no artwork, which covers both cases.
        const auto loop =
            track ("Loop", packs_testing::writeWav (media.file ("a/loop.wav"), 0.5), 1, artwork ("loop"));
        const auto kick = track ("Kick", packs_testing::writeWav (media.file ("a/kick.wav"), 0.25));
        // The order of insertion shows in the documents: the 8 × 8 session is listed before the 4
        // × 4 one.
        const auto big = sessionOf (id, 8, 8, true), small = sessionOf (id, 4, 4);
        column (big, 0, 0.25);
        column (big, 1, 1.0);
        column (small, 0, 0.0);
        const auto bigGrid = grid (big), smallGrid = grid (small);
        // The float literal widens to a double slightly above 0.4, and that is what the library
        // holds. A round trip has to bring back a value that prints the same.
        pad (bigGrid, loop, 0, 0, 0.4f);
        pad (bigGrid, kick, 1, 0, 0.0);
        pad (smallGrid, loop, 0, 1, 0.7f);
        if (video)
        {
            // The clip's content is just the text "mp4". Export has to go by the name and media
            // type and copy it without decoding it.
            const auto clip =
                track ("Clip picture", packs_testing::writeText (media.file ("v/clip.mp4"), "mp4"), 2);
            // Shares its base name with the picture, so both would want the document clip.json.
            // This forces the numbered name "clip(2)" for one of them.
            const auto sound = track ("Clip sound", packs_testing::writeWav (media.file ("v/clip.wav"), 0.5));
            pad (bigGrid, clip, 2, 0, 0.0, sound);
        }
        return id;
    }

    /** The example pack of the edition with its documents written into "out/documents"; that folder. */
    juce::File exampleDocuments (bool video)
    {
        const auto packId = examplePack (video);
        const auto folder = out.file ("documents");
        ImportRequest request;
        // A failure here is noted without ending the test, so callers assert that the folder
        // exists before they read from it.
        EXPECT_TRUE (PackDocumentWriter::writePackDocumentsForPack (folder, packId, request));
        return folder;
    }

    /** The example pack (audio edition) exported into the archive of the name in "out". */
    juce::File exportedExample (const juce::String& fileName)
    {
        // The id is kept in the rig because callers get only the archive back, yet need the pack
        // to remove it before importing.
        examplePackId = examplePack (false);
        ImportRequest request;
        const auto archive = out.file (fileName);
        EXPECT_TRUE (PackArchives::exportPackArchive (request, archive, examplePackId));
        return archive;
    }

    /** Every pack of the library with its sessions, columns, grids, pads and tracks, as sorted lines; ids,
        paths, artwork ids and what documents do not carry are left aside. */
    juce::StringArray describeLibrary()
    {
        // Gives a text that is equal for two libraries with the same content even though an import
        // gives rows new ids. Tests take it before removing a pack and compare it after the
        // import.
        juce::StringArray lines;
        for (auto* packRow : db().selectItems ("samplePacks", {}, "name"))
        {
            lines.add ("pack " +
                       describe (packRow->values, {"dateAdded", "resetFile", "artworkId", "drumQuantize"}));
            juce::StringArray sessions;
            for (auto* sessionRow : db().getSampleSessionItems (packRow->getId()))
            {
                // A session's columns, grids and pads are gathered in one block, so the sorting
                // below moves them together with their session.
                juce::StringArray block{"session " +
                                        describe (sessionRow->values, {"samplePackId", "resetFile"})};
                for (auto* row : db().selectItems ("samplePackColumns",
                                                   {{"sampleSessionId", sessionRow->getId()}}, "columnNo"))
                    block.add ("column " + describe (row->values, {"sampleSessionId"}));
                for (auto* gridRow :
                     db().selectItems ("sampleGrids", {{"sampleSessionId", sessionRow->getId()}}, "gridType"))
                {
                    block.add ("grid " + gridRow->values["gridType"].toString());
                    // Pads are read in column and row order, and their tracks are printed by
                    // content in place of the ids, which differ after an import.
                    for (auto* row : db().selectItems ("samplePads", {{"sampleGridId", gridRow->getId()}},
                                                       "columnNo, rowNo"))
                        block.add ("pad " +
                                   describe (row->values, {"sampleGridId", "sampleTrackId",
                                                           "audioSubstituteSampleTrackId", "colorId"}) +
                                   " track " + describeTrack (row->values["sampleTrackId"]) + " substitute " +
                                   describeTrack (row->values["audioSubstituteSampleTrackId"]));
                }
                sessions.add (block.joinIntoString ("\n"));
            }
            // Sorting by text makes the result independent of the order in which the sessions were
            // inserted.
            sessions.sort (false);
            lines.addArray (sessions);
        }
        return lines;
    }

    juce::String describeTrack (const juce::var& id)
    {
        auto row = db().getItem ("sampleTracks", (juce::int64)id);
        // An id without a row, such as the -1 of a pad without substitute, is an ordinary case and
        // not an error.
        if (row == nullptr)
            return "none";
        // Of the artwork only its presence is printed, because its id is among the fields left
        // aside.
        return "{" +
               describe (row->values, {"filePath", "resetFile", "artworkId", "sampleSourceId", "dateAdded"}) +
               (row->values["artworkId"].toString().isNotEmpty() ? " artwork" : "") + "}";
    }

    static juce::String describe (const juce::NamedValueSet& values, const std::set<juce::String>& aside)
    {
        juce::StringArray parts;
        // Doubles go through the writer's own shortest form, so equal numbers always print alike;
        // other values use their plain text.
        for (const auto& value : values)
            if (aside.count (value.name.toString()) == 0)
                parts.add (value.name.toString() + "=" +
                           (value.value.isDouble() ? PackDocumentWriter::shortestNumber ((double)value.value)
                                                   : value.value.toString()));
        return parts.joinIntoString (" ");
    }

    /** The folders named after the export folder in the temporary folder. */
    int exportFolders() const
    {
        // Matches by prefix and looks for files, folders and links alike, so numbered names such
        // as those ending in "(2)" count too. It does not look into subfolders.
        return temporary.getFolder()
            .findChildFiles (juce::File::findFilesAndDirectories, false,
                             juce::String (PackArchives::kExportFolderName) + "*")
            .size();
    }

    // Members are destroyed in reverse order, so the library, declared first, outlasts everything
    // that works on it, and the collection, declared last, goes before the rest.
    packs_testing::OpenLibrary library;
    packs_testing::FakeImportSession session;
    // Three separate folders keep source media, temporary files and results apart, so a check on
    // one cannot be upset by files of another.
    testing_support::TempDirectory media, temporary, out;
    const testing_support::StandInTools tools;
    torvane_engine::DeviceMapper mapper;
    juce::String savedTemporary;
    // Stays -1 until exportedExample() has run; examplePack() alone does not set it.
    juce::int64 examplePackId = -1;
    std::unique_ptr<torvane_engine::Collection> collection;
};

// Uses the video edition because its example has one pad more, with a picture and a substitute
// sound, and so covers all kinds of entry.
TEST (PacksArchives, AnExportedPackListsItsDocumentsDeflatedAndItsMediaStored)
{
    ArchiveRig rig (true);
    const auto packId = rig.examplePack (true);
    const auto loopArtwork = samples::SampleTrack (rig.db().getSampleTrackItem (1)).getArtworkId();
    ASSERT_TRUE (loopArtwork.isNotEmpty());

    ImportRequest request;
    const auto archive = rig.out.file ("Pack.tvnv");
    ASSERT_TRUE (PackArchives::exportPackArchive (request, archive, packId));

    std::map<juce::String, juce::String> methods;
    for (const auto& entry : zipinfoEntries (archive))
        methods[entry.name] = entry.method;
    // Documents in the root are named with a leading "/", those below it without. Media and
    // pictures are stored as they are and only the JSON is deflated. The substitute sound becomes
    // "clip(2)" because the picture already owns clip.json.
    const std::map<juce::String, juce::String> expected{{"/Pack.json", "deflated"},
                                                        {"/8x8.json", "deflated"},
                                                        {"/4x4.json", "deflated"},
                                                        {"samples/loop.wav", "stored"},
                                                        {"samples/loop.json", "deflated"},
                                                        {"samples/kick.wav", "stored"},
                                                        {"samples/kick.json", "deflated"},
                                                        {"samples/clip.mp4", "stored"},
                                                        {"samples/clip.json", "deflated"},
                                                        {"samples/clip(2).wav", "stored"},
                                                        {"samples/clip(2).json", "deflated"},
                                                        {"artworks/" + loopArtwork + ".png", "stored"},
                                                        {"artworks/" + loopArtwork + "_thumb.png", "stored"}};
    // Comparing whole maps catches an unexpected entry as well as a missing one.
    EXPECT_EQ (expected, methods);
    // Lets unzip read every entry and compare its checksum, an opinion that does not rest on the
    // code under test.
    EXPECT_EQ (0, runArchiveTool ({"unzip", "-tq", archive.getFullPathName()}).exitCode);

    // The folder is revealed, the export folder is gone.
    EXPECT_TRUE (
        testing_support::waitUntil ([&] { return rig.revealLog().loadFileAsString().endsWithChar ('\n'); }));
    // The opener is a process of its own, so the log is read only once it ends with a line break
    // and its line is complete. What it is shown is the folder, not the archive.
    EXPECT_EQ (rig.out.getFolder().getFullPathName() + "\n", rig.revealLog().loadFileAsString());
    EXPECT_EQ (0, rig.exportFolders());
}

// Runs for both editions, since the video edition adds keys that the audio edition must not write.
TEST (PacksArchives, DocumentsHoldTheTablesKeysInOrderOnSeveralLines)
{
    for (const auto video : {false, true})
    {
        SCOPED_TRACE (video ? "video" : "audio");
        ArchiveRig rig (video);
        const auto folder = rig.exampleDocuments (video);
        ASSERT_TRUE (folder.isDirectory());

        const auto text = folder.getChildFile ("Pack.json").loadFileAsString();
        EXPECT_TRUE (text.startsWith ("{")); // no byte-order mark
        EXPECT_TRUE (text.containsChar ('\n'));
        // Each key has to appear after the one before it. A missing key is found at -1, which is
        // never greater than the last position, so absence fails the same check, even for the
        // first key.
        int last = -1;
        for (const auto* key :
             {"name", "short_description", "long_description", "author", "copyright", "about_this_bank_url",
              "author_url", "video_preview_url", "audio_preview_url", "version", "key", "bpm", "quantize",
              "user", "productId", "image", "drumQuantize", "samples", "sessions"})
        {
            const auto at = text.indexOf ("\"" + juce::String (key) + "\":");
            EXPECT_GT (at, last) << key;
            last = at;
        }

        const auto pack = juce::JSON::parse (text);
        EXPECT_EQ ("Ann", pack["author"].toString());
        EXPECT_EQ ("8x8.json", pack["sessions"][0].toString());
        EXPECT_EQ ("4x4.json", pack["sessions"][1].toString());
        juce::StringArray samples;
        for (const auto& name : *pack["samples"].getArray())
            samples.add (name.toString());
        // The substitute is listed ahead of the track it belongs to, although the picture got the
        // plain name and the sound the numbered one.
        EXPECT_EQ (video ? juce::StringArray ({"loop.wav", "kick.wav", "clip(2).wav", "clip.mp4"})
                         : juce::StringArray ({"loop.wav", "kick.wav"}),
                   samples);

        // Repeats as lengths in beats, tones on -1 to 1, "releas", "user" false in a store pack.
        const auto session = juce::JSON::parse (folder.getChildFile ("8x8.json"));
        const auto& pads = *session["grids"][0]["pads"].getArray();
        // The first pad was stored with a repeat of about 0.4 and comes out as half a beat. The
        // second was stored with 0.0, which is written as -1.
        EXPECT_DOUBLE_EQ (0.5, (double)pads[0]["repeat"]);
        EXPECT_DOUBLE_EQ (-1.0, (double)pads[1]["repeat"]);
        EXPECT_EQ ("Delay", session["effect_name"].toString());
        // Tones are spread from 0..1 to -1..1 as twice the value minus one: 0.25 gives -0.5, 0.0
        // gives -1 and 1.0 stays 1.
        EXPECT_DOUBLE_EQ (-0.5, (double)session["tracks"][0]["filter"]);
        EXPECT_DOUBLE_EQ (-1.0, (double)session["tracks"][0]["eq_bass"]);
        EXPECT_DOUBLE_EQ (1.0, (double)session["tracks"][1]["filter"]);
        EXPECT_EQ (video, session.hasProperty ("video_effect_name"));
        EXPECT_EQ (video, pads[0].hasProperty ("generatorState"));
        // The audio example has only two pads here, so the size is checked before the third is
        // read and the expected name is then empty.
        EXPECT_EQ (video ? "clip(2).wav" : "",
                   pads.size() > 2 ? pads[2]["sampleAudioSubstituteName"].toString() : "");

        const auto loop = juce::JSON::parse (folder.getChildFile ("samples/loop.json"));
        EXPECT_EQ ("loop.wav", loop["name"].toString());
        EXPECT_EQ ("Loop", loop["displayName"].toString());
        EXPECT_DOUBLE_EQ (0.75, (double)loop["releas"]);
        // The documents spell this key "releas". Writing the full word would change the format, so
        // its absence is checked too.
        EXPECT_FALSE (loop.hasProperty ("release"));
        EXPECT_FALSE ((bool)loop["user"]);
        EXPECT_EQ (video, loop.hasProperty ("videoWidth"));
        if (video)
        {
            EXPECT_EQ ("clip.mp4",
                       juce::JSON::parse (folder.getChildFile ("samples/clip.json"))["name"].toString());
            EXPECT_EQ ("clip(2).wav",
                       juce::JSON::parse (folder.getChildFile ("samples/clip(2).json"))["name"].toString());
        }
    }
}

// Pins the exact text of the documents, so a change in key order, number format or line breaks
// shows up even where the parsed values stay equal.
TEST (PacksArchives, TheExamplePacksDocumentsMatchTheirStoredCopiesByteForByte)
{
    for (const auto video : {false, true})
    {
        SCOPED_TRACE (video ? "video" : "audio");
        ArchiveRig rig (video);
        const auto folder = rig.exampleDocuments (video);
        ASSERT_TRUE (folder.isDirectory());

        const auto stored =
            juce::File (SELKIRT_TEST_DATA_DIR).getChildFile (video ? "golden/video" : "golden/audio");
        // The file system returns files in no fixed order, so they are sorted before their names
        // are compared as a list.
        auto documents = folder.findChildFiles (juce::File::findFiles, true, "*.json");
        documents.sort();
        juce::StringArray names;
        for (const auto& document : documents)
        {
            const auto name = document.getRelativePathFrom (folder);
            names.add (name);
            // Raw bytes are loaded because loadFileAsString() would interpret a byte-order mark
            // and hide it from a comparison that is meant to be exact.
            juce::MemoryBlock bytes;
            ASSERT_TRUE (document.loadFileAsData (bytes));
            EXPECT_TRUE (testing_support::matchesGolden (
                stored.getChildFile (name),
                juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int)bytes.getSize())));
        }
        // The list of names catches a document that is no longer written, which the loop over the
        // existing files cannot notice.
        EXPECT_TRUE (testing_support::matchesGolden (stored.getChildFile ("documents.txt"),
                                                     names.joinIntoString ("\n") + "\n"));
    }
}

// The counterpart to the store pack, whose documents say false: here both the pack and its track
// belong to the user and have to say so.
TEST (PacksArchives, AUserPacksTracksKeepTheirUserFlag)
{
    ArchiveRig rig;
    const auto packId = rig.pack ("Mine", "user.mine", true);
    const auto id = rig.track ("Take", packs_testing::writeWav (rig.media.file ("take.wav"), 0.25));
    // track() always inserts the flag as 0, so it is raised afterwards.
    rig.db().update ("sampleTracks", {{"isUser", 1}}, {{"id", id}});
    rig.pad (rig.grid (rig.sessionOf (packId, 2, 2)), id, 0, 0);

    const auto folder = rig.out.file ("documents");
    ImportRequest request;
    ASSERT_TRUE (PackDocumentWriter::writePackDocumentsForPack (folder, packId, request));
    EXPECT_TRUE ((bool)juce::JSON::parse (folder.getChildFile ("samples/take.json"))["user"]);
    EXPECT_EQ (1, (int)juce::JSON::parse (folder.getChildFile ("Mine.json"))["user"]);
}

// Covers how the name of an exported sample is chosen: from the media file, numbered on a clash,
// from the track's name when cleaning up, and with a codec's extension.
TEST (PacksArchives, SampleNamesFollowTheFirstFileTheCodecAndTheTrackNames)
{
    ArchiveRig rig;
    const auto packId = rig.pack ("Names", "store.names");
    const auto grid = rig.grid (rig.sessionOf (packId, 4, 1));
    const auto first = rig.track ("First", packs_testing::writeWav (rig.media.file ("a/loop.wav"), 0.5));
    // Has the same file name as the first track but lies in another folder and is half as long, so
    // the two files can be told apart by size.
    const auto second = rig.track ("Second", packs_testing::writeWav (rig.media.file ("b/loop.wav"), 0.25));
    // Another file whose document name is the same: it must not take the first one's document.
    const auto other = rig.track ("Other", packs_testing::writeText (rig.media.file ("c/loop.mp3"), "mp3"));
    rig.pad (grid, first, 0, 0);
    rig.pad (grid, second, 1, 0);
    rig.pad (grid, other, 2, 0);

    const auto folder = rig.out.file ("documents");
    ImportRequest request;
    ASSERT_TRUE (PackDocumentWriter::writePackDocumentsForPack (folder, packId, request));
    const auto session = juce::JSON::parse (folder.getChildFile ("4x1.json"));
    const auto& pads = *session["grids"][0]["pads"].getArray();
    EXPECT_EQ ("loop.wav", pads[0]["sampleName"].toString());
    // A second track with the same file name refers to the first one's sample and gets no entry of
    // its own.
    EXPECT_EQ ("loop.wav", pads[1]["sampleName"].toString());
    // "loop.mp3" itself would be free, but its document would be loop.json, which belongs to the
    // WAV. The number therefore goes on both the media and its document.
    EXPECT_EQ ("loop(2).mp3", pads[2]["sampleName"].toString());
    // The sizes differ between 0.5 s and 0.25 s of audio, so this shows that the first file was
    // the one copied.
    EXPECT_EQ (rig.media.file ("a/loop.wav").getSize(), folder.getChildFile ("samples/loop.wav").getSize());
    EXPECT_EQ ("First",
               juce::JSON::parse (folder.getChildFile ("samples/loop.json"))["displayName"].toString());
    EXPECT_EQ ("loop(2).mp3",
               juce::JSON::parse (folder.getChildFile ("samples/loop(2).json"))["name"].toString());
    EXPECT_TRUE (folder.getChildFile ("samples/loop(2).mp3").existsAsFile());

    // Track names made legal (at most 128 characters) keep the media's extension.
    const auto longName = "Beat: \"one\"/two?" + juce::String::repeatedString ("x", 200);
    // Works on an object built from the row, so the long name can be tried directly on
    // exportSampleName() without another export.
    samples::SampleTrack named (rig.db().getSampleTrackItem (first));
    named.setName (longName, false);
    ImportRequest cleanup;
    cleanup.cleanupNames = true;
    const auto cleaned = PackDocumentWriter::exportSampleName (cleanup, named);
    EXPECT_EQ (juce::File::createLegalFileName (longName) + ".wav", cleaned);
    EXPECT_TRUE (cleaned.startsWith ("Beat oneytwo") || cleaned.startsWith ("Beat onetwo"));
    // The limit applies to the name alone; the four characters of ".wav" are added after the cut
    // and so can never be lost to it.
    EXPECT_LE (cleaned.length(), 128 + 4);

    // With a codec, Audio tracks take its extension; the others keep theirs.
    ImportRequest ogg;
    ogg.codec = "ogg";
    EXPECT_EQ ("loop.ogg", PackDocumentWriter::exportSampleName (
                               ogg, samples::SampleTrack (rig.db().getSampleTrackItem (second))));
    // The same MP3 row is now given the other media type, so the codec no longer applies and the
    // file keeps its extension.
    rig.db().update ("sampleTracks", {{"mediaTypeId", 2}}, {{"id", other}});
    EXPECT_EQ ("loop.mp3", PackDocumentWriter::exportSampleName (
                               ogg, samples::SampleTrack (rig.db().getSampleTrackItem (other))));
}

// Two sessions of 4 × 4 would both want 4x4.json, and one of the tracks points to a file that is
// not there. Neither may make the export fail.
TEST (PacksArchives, SessionsOfOneSizeKeepDocumentsOfTheirOwnAndMissingMediaLeaveOnlyTheirFile)
{
    ArchiveRig rig;
    const auto packId = rig.pack ("Twice", "store.twice");
    const auto present = rig.track ("Here", packs_testing::writeWav (rig.media.file ("here.wav"), 0.25));
    // The file is never written, only named in the row.
    const auto missing = rig.track ("Gone", rig.media.file ("gone.wav"));
    rig.pad (rig.grid (rig.sessionOf (packId, 4, 4)), present, 0, 0);
    rig.pad (rig.grid (rig.sessionOf (packId, 4, 4)), missing, 0, 0);

    ImportRequest request;
    const auto archive = rig.out.file ("Twice.tvnl");
    ASSERT_TRUE (PackArchives::exportPackArchive (request, archive, packId));
    juce::StringArray names;
    for (const auto& entry : zipinfoEntries (archive))
        names.add (entry.name);
    // The absent media still gets its document, so the pad keeps a track it can refer to; only the
    // WAV itself is left out.
    for (const auto* name : {"/4x4.json", "/4x4(2).json", "samples/here.wav", "samples/gone.json"})
        EXPECT_TRUE (names.contains (name)) << name;
    EXPECT_FALSE (names.contains ("samples/gone.wav"));

    const auto unpacked = rig.out.file ("unpacked");
    EXPECT_GE (1,
               runArchiveTool ({"unzip", "-q", archive.getFullPathName(), "-d", unpacked.getFullPathName()})
                   .exitCode);
    const auto pack = juce::JSON::parse (unpacked.getChildFile ("Twice.json"));
    // The pack's document has to list the names the sessions were really written under, or an
    // importer would read the first one twice.
    EXPECT_EQ ("4x4.json", pack["sessions"][0].toString());
    EXPECT_EQ ("4x4(2).json", pack["sessions"][1].toString());
}

// Tries one lossy and one lossless codec on a pack that also holds a clip the conversion must not
// touch.
TEST (PacksArchives, AnOggExportConvertsAudioBesideItsDocument)
{
    for (const auto* codec : {"ogg", "flac"})
    {
        SCOPED_TRACE (codec);
        ArchiveRig rig;
        const auto packId = rig.pack ("Coded", "store.coded");
        const auto beat =
            rig.track ("Beat", packs_testing::writeWav (rig.media.file ("beat.wav"), 1.0, 44100.0));
        // Given media type 2, so it is copied as it is; its text content could not be converted
        // anyway.
        const auto clip =
            rig.track ("Clip", packs_testing::writeText (rig.media.file ("clip.mov"), "mov"), 2);
        const auto grid = rig.grid (rig.sessionOf (packId, 2, 1));
        rig.pad (grid, beat, 0, 0);
        rig.pad (grid, clip, 1, 0);

        ImportRequest request;
        request.codec = codec;
        const auto archive = rig.out.file ("Coded.tvnl");
        ASSERT_TRUE (PackArchives::exportPackArchive (request, archive, packId));
        std::map<juce::String, juce::String> methods;
        for (const auto& entry : zipinfoEntries (archive))
            methods[entry.name] = entry.method;
        // Looking up a missing name in the map yields an empty method, so this line also fails
        // when the entry does not exist.
        EXPECT_EQ ("stored", methods["samples/beat." + juce::String (codec)]);
        EXPECT_EQ ("deflated", methods["samples/beat.json"]);
        EXPECT_EQ ("stored", methods["samples/clip.mov"]);
        // Uses count() because the index operator would add the very entry whose absence is being
        // checked.
        EXPECT_EQ (0u, methods.count ("samples/beat.wav"));

        // The converted file reads back as a second of audio.
        const auto unpacked = rig.out.file ("unpacked");
        // Info-ZIP warns (exit code 1) that it strips the leading "/" of root entries.
        EXPECT_GE (
            1, runArchiveTool ({"unzip", "-q", archive.getFullPathName(), "-d", unpacked.getFullPathName()})
                   .exitCode);
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (
            formats.createReaderFor (unpacked.getChildFile ("samples/beat." + juce::String (codec))));
        ASSERT_NE (nullptr, reader);
        // Compares seconds and not samples, with some room, as an encoder may change the rate or
        // pad the end.
        EXPECT_NEAR (1.0, (double)reader->lengthInSamples / reader->sampleRate, 0.05);
    }
}

// The round trip: describe, export, remove, import, describe again. Both texts have to be equal,
// in either edition.
TEST (PacksArchives, AnExportedArchiveImportsAsTheSamePack)
{
    for (const auto video : {false, true})
    {
        SCOPED_TRACE (video ? "video" : "audio");
        ArchiveRig rig (video);
        const auto packId = rig.examplePack (video);
        const auto before = rig.describeLibrary();

        ImportRequest request;
        const auto archive = rig.out.file (video ? "Pack.tvnv" : "Pack.tvnl");
        ASSERT_TRUE (PackArchives::exportPackArchive (request, archive, packId));
        samples::SamplePack (rig.db().getSamplePackItem (packId)).removeWithContents (true, false);
        // With no track left, the import cannot succeed by matching rows that were there before.
        ASSERT_EQ (0, rig.db().selectItems ("sampleTracks").size());

        ImportRequest import;
        import.deleteArchiveAfterImport = true;
        ASSERT_TRUE (PackArchives::unarchive (*rig.collection, import, archive, 4));
        EXPECT_EQ (before.joinIntoString ("\n"), rig.describeLibrary().joinIntoString ("\n"));
        // Deleted because the request asked for it and the import succeeded; the tests of bad
        // archives show that a failure keeps the file.
        EXPECT_FALSE (archive.exists());
        const auto folder = rig.samplesFolder().getChildFile ("Pack");
        EXPECT_TRUE (folder.getChildFile ("Pack.json").existsAsFile());
        EXPECT_TRUE (folder.getChildFile ("samples/loop.wav").existsAsFile());

        // "artworks" never becomes tracks; a track's artwork is taken over.
        for (auto* row : rig.db().selectItems ("sampleTracks"))
            EXPECT_FALSE (row->values["filePath"].toString().contains ("artworks"))
                << row->values["filePath"].toString();

        // The same archive name again extracts into the same folder and matches the pack.
        ImportRequest exportAgain;
        // The pack is looked up by name because packId named the row that was removed, and the
        // import made a new one.
        ASSERT_TRUE (PackArchives::exportPackArchive (exportAgain, archive,
                                                      rig.db().findId ("samplePacks", {{"name", "Pack"}})));
        ImportRequest again;
        ASSERT_TRUE (PackArchives::unarchive (*rig.collection, again, archive, 4));
        // The pack is present this time, so an import that added to it instead of matching it
        // would show up as extra lines.
        EXPECT_EQ (before.joinIntoString ("\n"), rig.describeLibrary().joinIntoString ("\n"));
        EXPECT_TRUE (archive.exists()); // kept without deleteArchiveAfterImport
        // One folder only: the second import went into "Pack" again and did not open a numbered
        // one beside it.
        EXPECT_EQ (1,
                   rig.samplesFolder().findChildFiles (juce::File::findDirectories, false, "Pack*").size());
    }
}

// Takes the same round trip as above, but through the collection's own jobs, which find the
// archive functions in the readers it was built with.
TEST (PacksArchives, TheCollectionsJobsExportAndImportThroughTheArchiveEntries)
{
    ArchiveRig rig;
    const auto packId = rig.examplePack (false);
    const auto before = rig.describeLibrary();
    const auto archive = rig.out.file ("Jobs.tvnl");
    ImportRequest request;
    rig.collection->exportByPackId (archive, packId, request);
    // The export runs as a job and the call returns at once, so the archive is looked for only
    // when no job is left.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return !rig.collection->hasRunningJobs(); }));
    ASSERT_TRUE (archive.existsAsFile());

    samples::SamplePack (rig.db().getSamplePackItem (packId)).removeWithContents (true, false);
    ImportRequest import;
    rig.collection->importPath (archive.getFullPathName(), import);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return !rig.collection->hasRunningJobs(); }));
    EXPECT_EQ (before.joinIntoString ("\n"), rig.describeLibrary().joinIntoString ("\n"));
    // The folder is named after the archive, "Jobs", while the document in it is named after the
    // pack.
    EXPECT_TRUE (rig.samplesFolder().getChildFile ("Jobs/Pack.json").existsAsFile());
}

// Shows that an archive made by another program can be read, with entries named and encrypted by
// that tool and not by the exporter.
TEST (PacksArchives, AnArchiveZippedWithAPasswordByInfoZipImports)
{
    ArchiveRig rig;
    const auto packId = rig.examplePack (false);
    const auto folder = rig.out.file ("documents");
    ImportRequest request;
    ASSERT_TRUE (PackDocumentWriter::writePackDocumentsForPack (folder, packId, request));
    samples::SamplePack (rig.db().getSamplePackItem (packId)).removeWithContents (true, false);

    const auto archive = rig.out.file ("Encrypted.zip");
    // zip names the entries relative to its working folder.
    const auto zipped = runArchiveTool (
        {"zip", "-q", "-r", "-P", PackArchives::kDefaultPassword, archive.getFullPathName(), "."}, folder);
    ASSERT_EQ (0, zipped.exitCode) << zipped.output;
    // Proves that the archive is really encrypted. If a wrong password opened it, the import below
    // would say nothing about decryption.
    ASSERT_NE (0, runArchiveTool ({"unzip", "-tq", "-P", "wrong", archive.getFullPathName()}).exitCode);

    ImportRequest import;
    ASSERT_TRUE (PackArchives::unarchive (*rig.collection, import, archive, 4));
    EXPECT_EQ (1, rig.db().selectItems ("samplePacks", {{"productId", "store.pack"}}).size());
    EXPECT_EQ (2, rig.db().selectItems ("sampleSessions").size());
    // Two pads in the 8 × 8 session and one in the 4 × 4 one; the audio example has no others.
    EXPECT_EQ (3, rig.db().selectItems ("samplePads").size());
    EXPECT_TRUE (rig.samplesFolder().getChildFile ("Encrypted/samples/loop.wav").existsAsFile());
}

// A good import comes first, so each bad archive of the same name has an earlier extraction it
// could harm. After every case the library, the files and the archive have to be as they were.
TEST (PacksArchives, BadArchivesImportNothingAndLeaveEarlierExtractionsAlone)
{
    ArchiveRig rig;
    const auto good = rig.exportedExample ("Pack.zip");
    samples::SamplePack (rig.db().getSamplePackItem (rig.examplePackId)).removeWithContents (true, false);
    ImportRequest first;
    ASSERT_TRUE (PackArchives::unarchive (*rig.collection, first, good, 4));
    const auto before = rig.describeLibrary();
    const auto earlier = rig.samplesFolder().getChildFile ("Pack/samples/loop.wav");
    const auto earlierBytes = earlier.loadFileAsString();
    // A file no archive contains. It would vanish if a failed import cleared the folder instead of
    // undoing only its own work.
    const auto extra = packs_testing::writeText (rig.samplesFolder().getChildFile ("Pack/notes.txt"), "mine");

    // Each bad archive is named "Pack" too, so it would extract over the earlier extraction.
    const auto bad = rig.out.file ("bad/Pack.zip");
    bad.getParentDirectory().createDirectory();
    // Builds archives that an ordinary zip command would not write; the script receives the
    // target's path as its first argument.
    const auto python = [&] (const juce::String& script) {
        return runArchiveTool ({"python3", "-c", script, bad.getFullPathName()}).exitCode;
    };
    juce::MemoryBlock goodBytes;
    good.loadFileAsData (goodBytes);

    struct Case
    {
        const char* name;
        // Returns nothing because ASSERT_ macros can only be used in functions without a result.
        // Each call writes the bad archive anew.
        std::function<void()> make;
    };
    const std::vector<Case> cases{
        {"truncated", [&] { bad.replaceWithData (goodBytes.getData(), goodBytes.getSize() / 2); }},
        {"no zip", [&] { bad.replaceWithText ("not an archive"); }},
        {"corrupt entry",
         [&]
         {
             // The stored WAV's bytes are altered in place: its checksum no longer matches.
             juce::MemoryBlock bytes (goodBytes);
             const auto* begin = static_cast<const char*> (bytes.getData());
             const char tag[] = "data";
             // The WAV lies uncompressed in the archive, so its "data" tag can be found directly
             // in the file's bytes.
             const auto found = std::search (begin, begin + bytes.getSize(), tag, tag + 4);
             // The bytes changed below reach 164 past the tag, so 200 bytes of room keep the loop
             // inside the block.
             ASSERT_LT (found + 200, begin + bytes.getSize());
             const auto at = found - begin;
             // XOR with a non-zero value changes each byte it touches, while all lengths stay the
             // same. The structure is therefore intact and only the checksum can give the damage
             // away.
             for (int i = 0; i < 64; ++i)
                 static_cast<char*> (bytes.getData())[at + 100 + i] ^= 0x5a;
             bad.replaceWithData (bytes.getData(), bytes.getSize());
         }},
        {"wrong password",
         [&]
         {
             // Removed first because zip would add to an existing archive, leaving entries of the
             // previous case in it.
             bad.deleteFile();
             const auto folder = rig.out.file ("plain");
             // The name "Other" serves as a marker: the checks below look for it in the earlier
             // extraction's document.
             packs_testing::writeText (folder.getChildFile ("Pack.json"),
                                       "{\"name\": \"Other\", \"sessions\": []}");
             ASSERT_EQ (
                 0, runArchiveTool ({"zip", "-q", "-r", "-P", "wrong", bad.getFullPathName(), "."}, folder)
                        .exitCode);
         }},
        {"climbing entry",
         [&]
         {
             bad.deleteFile();
             // The first entry is a proper pack document, so the archive has to be turned down as
             // a whole for its second entry and not merely skip that one.
             ASSERT_EQ (0, python ("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w')\n"
                                   "z.writestr('Pack.json', '{\"name\": \"Other\", \"sessions\": []}')\n"
                                   "z.writestr('../evil.json', '{}')\nz.close()\n"));
         }},
        {"absolute entry",
         [&]
         {
             bad.deleteFile();
             ASSERT_EQ (0, python ("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w')\n"
                                   "z.writestr('Pack.json', '{\"name\": \"Other\", \"sessions\": []}')\n"
                                   "z.writestr('//tmp/evil.json', '{}')\nz.close()\n"));
         }},
        {"a bomb of zeros",
         [&]
         {
             bad.deleteFile();
             ASSERT_EQ (0, python ("import sys, zipfile\n"
                                   "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
                                   "z.writestr('Pack.json', '{\"name\": \"Other\", \"sessions\": []}')\n"
                                   "z.writestr('samples/zeros.wav', bytes(64 * 1024 * 1024))\nz.close()\n"));
             // Confirms that the 64 MiB of zeros really shrank to under 1 MiB, since the case is
             // about that ratio.
             ASSERT_LT (bad.getSize(), 1024 * 1024);
         }},
        {"an entry longer than it declares", [&]
         {
             // Both headers of the second entry say 10 bytes; it inflates to 100,000.
             bad.deleteFile();
             // In the ZIP format the uncompressed size stands at offset 22 of an entry's local
             // header and at offset 24 of its central one. Searching from the end finds the
             // headers of the second entry, and both are set so that they agree with each other.
             ASSERT_EQ (0, python ("import sys, zipfile, struct\n"
                                   "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
                                   "z.writestr('Pack.json', '{\"name\": \"Other\", \"sessions\": []}')\n"
                                   "z.writestr('samples/long.wav', bytes(100000))\nz.close()\n"
                                   "b = bytearray(open(sys.argv[1], 'rb').read())\n"
                                   "l = b.rfind(b'PK\\x03\\x04'); c = b.rfind(b'PK\\x01\\x02')\n"
                                   "b[l + 22:l + 26] = struct.pack('<I', 10)\n"
                                   "b[c + 24:c + 28] = struct.pack('<I', 10)\n"
                                   "open(sys.argv[1], 'wb').write(b)\n"));
         }}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.make();
        // Deletion after import is asked for on purpose, to show that a failed import keeps the
        // archive all the same.
        ImportRequest import;
        import.deleteArchiveAfterImport = true;
        EXPECT_FALSE (PackArchives::unarchive (*rig.collection, import, bad, 4));
        EXPECT_EQ (before.joinIntoString ("\n"), rig.describeLibrary().joinIntoString ("\n"));
        EXPECT_TRUE (bad.existsAsFile());
        // The earlier extraction has a file of the same name as one in the truncated and corrupt
        // archives, so the full content is compared, not just its existence.
        EXPECT_EQ (earlierBytes, earlier.loadFileAsString());
        EXPECT_TRUE (extra.existsAsFile());
        EXPECT_FALSE (
            rig.samplesFolder().getChildFile ("Pack/Pack.json").loadFileAsString().contains ("Other"));
        EXPECT_FALSE (rig.samplesFolder().getSiblingFile ("evil.json").exists());
        // No folder with a name starting with a dot may stay behind in the samples folder, where
        // an ordinary listing would not show it.
        EXPECT_EQ (0, rig.samplesFolder().findChildFiles (juce::File::findDirectories, false, ".*").size());
    }
}

// Cancels twice: once with no "Pack" folder, which must not appear, and once with a filled one,
// which must keep its files.
TEST (PacksArchives, ACancelledExtractionLeavesOnlyWhatWasThere)
{
    ArchiveRig rig;
    const auto archive = rig.exportedExample ("Pack.tvnl");

    CancelledArchiveJob job;
    ImportRequest cancelled;
    // The request only points to the job, so the job is declared before it and lives until the end
    // of the test.
    cancelled.job = &job;
    cancelled.deleteArchiveAfterImport = true;
    EXPECT_FALSE (PackArchives::unarchive (*rig.collection, cancelled, archive, 4));
    EXPECT_FALSE (rig.samplesFolder().getChildFile ("Pack").exists());
    EXPECT_TRUE (archive.existsAsFile());

    // A folder an earlier import filled keeps its files, which that pack's tracks still use.
    const auto earlier =
        packs_testing::writeWav (rig.samplesFolder().getChildFile ("Pack/samples/old.wav"), 0.1);
    EXPECT_FALSE (PackArchives::unarchive (*rig.collection, cancelled, archive, 4));
    EXPECT_TRUE (earlier.existsAsFile());
    // The folder existed beforehand, so its presence proves nothing; the missing document shows
    // that nothing was extracted into it.
    EXPECT_FALSE (rig.samplesFolder().getChildFile ("Pack/Pack.json").exists());
    EXPECT_EQ (0, rig.samplesFolder().findChildFiles (juce::File::findDirectories, false, ".*").size());
}

/** Asks its import to stop at the first pad written. */
class StopAtFirstPad : public juce::ThreadPoolJob, private sqlite_wrapper::Database::TableListener
{
public:
    explicit StopAtFirstPad (samples::Database& db) : juce::ThreadPoolJob ("stop at first pad"), database (db)
    {
        // From here on a change to the pads table raises the stop flag. The database must outlive
        // this object, which unregisters itself in its destructor.
        database.addTableListener ("samplePads", this);
    }
    ~StopAtFirstPad() override { database.removeTableListener ("samplePads", this); }
    JobStatus runJob() override { return jobHasFinished; }

private:
    // Only the flag is raised; the write that caused the call goes on, and the import has to
    // notice the flag by itself and undo what it has written.
    void tableChanged (int, const juce::String&, const juce::String&, juce::int64) override
    {
        signalJobShouldExit();
    }

    samples::Database& database;
};

// Stops an import when part of the pack is already in the library, the point at which leftovers
// would be visible as an incomplete pack.
TEST (PacksArchives, AnInstallStoppedAfterItsFirstPadLeavesNoPackOfItsProduct)
{
    ArchiveRig rig;
    const auto archive = rig.exportedExample ("Two.zip");
    samples::SamplePack (rig.db().getSamplePackItem (rig.examplePackId)).removeWithContents (true, false);
    ASSERT_EQ (0, rig.db().selectItems ("samplePacks").size());

    // Created only after the example pack was removed, because the deletion of its pads could set
    // the flag too early.
    StopAtFirstPad job (rig.db());
    ImportRequest request;
    request.job = &job;
    // The pack is to be stored under this id and not under the "store.pack" of its document, so
    // the lookups below use it.
    request.productId = "store.two";
    EXPECT_FALSE (PackArchives::unarchive (*rig.collection, request, archive, 2));
    // Shows that the import really got as far as writing a pad and did not fail for some earlier
    // reason.
    EXPECT_TRUE (job.shouldExit());
    EXPECT_EQ (-1, rig.db().findId ("samplePacks", {{"productId", "store.two"}}));
    EXPECT_EQ (0, rig.db().selectItems ("sampleSessions").size());
    EXPECT_EQ (0, rig.db().selectItems ("samplePads").size());
    // An import that gives up has to end its transaction, or the next one would start inside it.
    EXPECT_FALSE (rig.db().isInTransaction());

    // The same archive then installs whole.
    ImportRequest again;
    again.productId = "store.two";
    EXPECT_TRUE (PackArchives::unarchive (*rig.collection, again, archive, 2));
    const auto packId = rig.db().findId ("samplePacks", {{"productId", "store.two"}});
    ASSERT_GE (packId, 0);
    EXPECT_EQ (2, rig.db().getSampleSessionItems (packId).size());
}

/** A layer over SQLite's own files whose disk fills up after a number of journal writes: later journal
    writes answer SQLITE_FULL, while the library file itself is still rewritten in place (so SQLite's own
    rollback works). The library's connection opened after it uses it. */
class FillingDisk
{
public:
    FillingDisk()
    {
        // A null name asks SQLite for its default file layer. The copy made of it keeps all
        // functions except the one for opening, so everything else goes on as usual.
        systemFiles = sqlite3_vfs_find (nullptr);
        fillingFiles = *systemFiles;
        fillingFiles.zName = "selkirt-test-filling";
        // The link belongs to SQLite's own list of layers, so the copied one is cleared before the
        // copy is registered.
        fillingFiles.pNext = nullptr;
        fillingFiles.xOpen = open;
        // The 1 makes this layer the default, so it takes effect for connections opened from now
        // on and not for those already open.
        sqlite3_vfs_register (&fillingFiles, 1);
    }

    ~FillingDisk()
    {
        // Connections using the layer have to be closed by now. The system's layer becomes the
        // default again, so later tests open their files as before.
        sqlite3_vfs_unregister (&fillingFiles);
        sqlite3_vfs_register (systemFiles, 1);
        empty();
    }

    /** The disk fills up once that many more journal writes went. */
    void fillAfter (int journalWrites) { room = journalWrites; }

    /** Room again. */
    void empty() { room = -1; }

    /** Journal writes refused so far. */
    static int refused() { return refusedWrites; }

private:
    static int write (sqlite3_file* file, const void* data, int size, sqlite3_int64 offset)
    {
        // A room of 0 refuses, a positive one counts down and -1 lets everything through. After
        // fillAfter (2) two journal writes succeed, and the third and all later ones are refused
        // until empty() is called.
        if (room == 0)
        {
            ++refusedWrites;
            return SQLITE_FULL;
        }
        if (room > 0)
            --room;
        return systemMethods->xWrite (file, data, size, offset);
    }

    static int open (sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
    {
        // The system's layer is passed on in place of this one, as its function expects its own
        // structure.
        const auto result = systemFiles->xOpen (systemFiles, name, file, flags, outFlags);
        // Only rollback journals get the altered functions. A failed opening, a file without a
        // function table and every other kind of file are handed back untouched.
        if (result != SQLITE_OK || file->pMethods == nullptr || (flags & SQLITE_OPEN_MAIN_JOURNAL) == 0)
            return result;
        // The system's table is constant and shared, so it is copied once, at the first journal
        // opened, and only the copy's write function is exchanged.
        if (systemMethods == nullptr)
        {
            systemMethods = file->pMethods;
            fillingMethods = *systemMethods;
            fillingMethods.xWrite = write;
        }
        // A file with a different table keeps it, since the copy would call functions that were
        // not made for that file.
        if (file->pMethods == systemMethods)
            file->pMethods = &fillingMethods;
        return result;
    }

    // SQLite calls plain functions that carry no pointer to this object, so the state is static.
    // That allows one such disk at a time, and the count of refused writes carries on from one to
    // the next.
    static inline sqlite3_vfs* systemFiles = nullptr;
    static inline sqlite3_vfs fillingFiles{};
    static inline const sqlite3_io_methods* systemMethods = nullptr;
    static inline sqlite3_io_methods fillingMethods{};
    static inline int room = -1;
    static inline int refusedWrites = 0;
};

TEST (PacksArchives, APackImportedOntoAFullDiskFailsKeepingNothingAndImportsWholeWithRoomAgain)
{
    // Has to come before the rig: the library's connection must open after the layer is registered
    // and be closed before it is removed.
    FillingDisk disk;
    ArchiveRig rig;
    const auto archive = rig.exportedExample ("Pack.zip");
    samples::SamplePack (rig.db().getSamplePackItem (rig.examplePackId)).removeWithContents (true, false);
    ImportRequest first;
    first.productId = "user.pack";
    ASSERT_TRUE (PackArchives::unarchive (*rig.collection, first, archive, 4));
    // Describes the pack as imported under this product id while the disk had room; the last
    // import is measured against it.
    const auto whole = rig.describeLibrary().joinIntoString ("\n");
    const auto packId = rig.db().findId ("samplePacks", {{"productId", "user.pack"}});
    samples::SamplePack (rig.db().getSamplePackItem (packId)).removeWithContents (true, false);
    // Written pages go to the file as they come, and the journal starts empty, so the import's own writes
    // meet the full disk half-way.
    ASSERT_TRUE (rig.db().getConnection()->execute ("PRAGMA cache_size = 1;"));
    ASSERT_TRUE (rig.db().getConnection()->execute ("PRAGMA journal_size_limit = 0;"));
    // Counted after the removal, as the baseline that a failed import has to return to.
    const auto tracksBefore = rig.db().selectItems ("sampleTracks").size();

    // The disk is full when the import writes its pads.
    disk.fillAfter (40);
    ImportRequest request;
    request.productId = "user.pack";
    EXPECT_FALSE (PackArchives::unarchive (*rig.collection, request, archive, 4));
    EXPECT_FALSE (rig.db().isInTransaction());
    // Ties the failure to the disk. Without a refused write the import would have failed for a
    // reason this test is not about.
    EXPECT_GT (FillingDisk::refused(), 0);
    disk.empty();
    // The user is told in an "Import error:" box.
    auto* modals = juce::ModalComponentManager::getInstance();
    // The box appears through the message loop some time after the import returned, so it is
    // waited for.
    EXPECT_TRUE (testing_support::waitUntil ([modals] { return modals->getNumModalComponents() > 0; }));
    // The box is closed and its remaining messages are handled here, so that nothing of it reaches
    // the checks that follow or the next test.
    modals->cancelAllModalComponents();
    testing_support::drainMessages();
    EXPECT_EQ (0, rig.db().selectItems ("samplePacks").size());
    EXPECT_EQ (0, rig.db().selectItems ("samplePads").size());
    EXPECT_EQ (tracksBefore, rig.db().selectItems ("sampleTracks").size()) << "no media read as loose tracks";

    // With room again the same archive imports as the pack it was, its pads playing its own tracks.
    ImportRequest again;
    again.productId = "user.pack";
    EXPECT_TRUE (PackArchives::unarchive (*rig.collection, again, archive, 4));
    EXPECT_EQ (whole, rig.describeLibrary().joinIntoString ("\n"));
}

// The folder is named by the archive's name without its extension: "...zip" leaves "..", the
// parent folder, and "..tvnv" leaves ".", the samples folder itself. The two names with an
// underscore are also refused as pack folders.
TEST (PacksArchives, ArchivesNamingNoFolderOfTheirOwnAreRefused)
{
    ArchiveRig rig;
    const auto made = rig.exportedExample ("made.zip");

    for (const auto* name : {"...zip", "_downloads.zip", "_artworks.tvnl", "..tvnv"})
    {
        SCOPED_TRACE (name);
        const auto archive = rig.out.file (name);
        ASSERT_TRUE (made.copyFileTo (archive));
        // An empty File is the answer for "no folder"; unarchive() then has to fail before it
        // writes anything.
        EXPECT_EQ (juce::File(), PackArchives::extractionFolder (archive));
        ImportRequest import;
        EXPECT_FALSE (PackArchives::unarchive (*rig.collection, import, archive, 4));
        EXPECT_FALSE (rig.samplesFolder().getChildFile ("_downloads/Pack.json").exists());
        // This is where the document would land if ".." were followed.
        EXPECT_FALSE (rig.samplesFolder().getParentDirectory().getChildFile ("Pack.json").exists());
    }
    // An ordinary name still gives a folder directly below the samples folder.
    EXPECT_EQ (rig.samplesFolder().getChildFile ("Pack"),
               PackArchives::extractionFolder (rig.out.file ("Pack.zip")));
}

// The target's parent folder does not exist. The export has to fail without creating it, leave no
// export folder and reveal nothing.
TEST (PacksArchives, AnArchiveThatCannotBeWrittenIsAFailureWithNothingLeft)
{
    ArchiveRig rig;
    const auto packId = rig.examplePack (false);
    ImportRequest request;
    const auto archive = rig.out.file ("missing/folder/Pack.tvnl");
    EXPECT_FALSE (PackArchives::exportPackArchive (request, archive, packId));
    EXPECT_FALSE (archive.exists());
    EXPECT_FALSE (archive.getParentDirectory().exists());
    EXPECT_EQ (0, rig.exportFolders());
    EXPECT_FALSE (rig.revealLog().exists());

    // No pack, no product: nothing is written either.
    EXPECT_FALSE (PackArchives::exportPackArchive (request, rig.out.file ("none.tvnl"), 4242));
    // An unknown pack id and an unknown product id take different entry points, but both end
    // without an archive or a leftover folder.
    EXPECT_FALSE (PackArchives::exportProductArchive (request, rig.out.file ("none.tvnl"), "no.such"));
    EXPECT_FALSE (rig.out.file ("none.tvnl").exists());
    EXPECT_EQ (0, rig.exportFolders());
}

TEST (PacksArchives, AnExistingArchiveIsReplacedAndTakenExportFoldersAreLeftAlone)
{
    ArchiveRig rig;
    const auto packId = rig.examplePack (false);
    // A second pack with the same product id, so that exporting by product has to gather both into
    // one archive.
    rig.pack ("Pack Two", "store.pack");
    const auto archive = rig.out.file ("Pack.tvnl");
    {
        // Its entry would still be listed afterwards if the export added to the existing archive
        // instead of replacing it.
        const auto old = packs_testing::writeText (rig.out.file ("old.json"), "{}");
        ASSERT_EQ (
            0,
            runArchiveTool ({"zip", "-q", "-j", archive.getFullPathName(), old.getFullPathName()}).exitCode);
    }

    // An export folder of another export, and a link where the next one would go.
    const auto taken = packs_testing::writeText (
        rig.temporary.file (juce::String (PackArchives::kExportFolderName) + "/theirs.txt"), "theirs");
    // The link leads to the folder with the source media. An export that took it for its own
    // folder would write there, and its clean-up could delete the tracks' files.
    ASSERT_TRUE (rig.media.getFolder().createSymbolicLink (
        rig.temporary.file (juce::String (PackArchives::kExportFolderName) + "(2)"), true));
    // The plain name is taken by a folder and "(2)" by the link, so the next free one is "(3)". A
    // link counts as taken even though it is no folder of its own.
    EXPECT_EQ (rig.temporary.file (juce::String (PackArchives::kExportFolderName) + "(3)"),
               PackArchives::makeExportFolder());
    // Removed again so that the export finds the same situation and the final count of two stays
    // right.
    rig.temporary.file (juce::String (PackArchives::kExportFolderName) + "(3)").deleteRecursively();

    ImportRequest request;
    ASSERT_TRUE (PackArchives::exportProductArchive (request, archive, "store.pack"));
    juce::StringArray names;
    for (const auto& entry : zipinfoEntries (archive))
        names.add (entry.name);
    EXPECT_FALSE (names.contains ("old.json"));
    EXPECT_TRUE (names.contains ("/Pack.json"));
    EXPECT_TRUE (names.contains ("/Pack Two.json"));
    EXPECT_TRUE (names.contains ("/8x8.json"));
    EXPECT_TRUE (taken.existsAsFile());
    // The media behind the link are still there, so the clean-up did not go through it.
    EXPECT_TRUE (rig.media.file ("a/loop.wav").existsAsFile());
    EXPECT_EQ (2, rig.exportFolders()); // the other export's and the link, untouched
    juce::ignoreUnused (packId);
}

// Follows the setting through its life: the built-in value before it is declared, the user's value
// while it is set, and the built-in one again when it is blank or forgotten.
TEST (PacksArchives, TheArchivePasswordIsASettingOnNoPage)
{
    EXPECT_EQ (juce::String ("7qRtWz2Kbe"), PackArchives::password());
    {
        settings::SettingsManager manager;
        PackArchives::declareSettings (manager);
        EXPECT_TRUE (manager.hasSetting (PackArchives::kPasswordSettingId));
        EXPECT_EQ (juce::String ("7qRtWz2Kbe"), PackArchives::password());
        manager.setValue (PackArchives::kPasswordSettingId,
                          settings::PropertyValue (juce::String ("Zz9Yy8Xx7W")));
        EXPECT_EQ (juce::String ("Zz9Yy8Xx7W"), PackArchives::password());
        manager.setValue (PackArchives::kPasswordSettingId, settings::PropertyValue (juce::String()));
        EXPECT_EQ (juce::String ("7qRtWz2Kbe"), PackArchives::password());
        // Called while the manager still exists; after this the password no longer depends on it,
        // as the check after the block shows.
        PackArchives::forgetSettings();
    }
    EXPECT_EQ (juce::String ("7qRtWz2Kbe"), PackArchives::password());
    // The archive functions are filled in and importDocument stays empty, which is why the rig
    // adds the document readers separately.
    const auto readers = PackArchives::addTo ({});
    EXPECT_TRUE (readers.unarchive && readers.exportPackArchive && readers.exportProductArchive);
    EXPECT_FALSE (readers.importDocument);
}

/** A row of the store's lists that keeps the last state told per product id. */
class LastStateRow : public torvane_engine::Store::StoreItemListener
{
public:
    void storeItemChanged (torvane_engine::Store&, const juce::String& productId, double state) override
    {
        // States may be told from a download's thread while the test asks for them, so both sides
        // take the lock.
        const std::lock_guard<std::mutex> guard (mutex);
        states[productId] = state;
    }

    double stateOf (const juce::String& productId) const
    {
        const std::lock_guard<std::mutex> guard (mutex);
        const auto found = states.find (productId);
        // The value for an id never heard of differs from the 1.0 and -1.0 the test looks for, so
        // a missing call cannot pass for a result.
        return found != states.end() ? found->second : -100.0;
    }

private:
    mutable std::mutex mutex;
    std::map<juce::String, double> states;
};

// Runs the whole chain: catalogue from the server, click, download, import through the session's
// collection, state told to the rows. The second product goes the same way with a cut archive.
TEST (PacksArchives, AStoreDownloadIsInstalledThroughTheSessionsCollection)
{
    ArchiveRig rig;
    const auto archive = rig.exportedExample ("Deep.zip");
    // The rig's library starts without the pack, so the one found later was installed by the
    // store.
    samples::SamplePack (rig.db().getSamplePackItem (rig.examplePackId)).removeWithContents (true, false);
    juce::MemoryBlock bytes;
    ASSERT_TRUE (archive.loadFileAsData (bytes));

    testing_support::LoopbackHttpServer server;
    const juce::String catalogue = R"({"inapp": [{"type": "pack", "title": "Deep", "inapplink": "store.deep"},
                                                {"type": "pack", "title": "Broken", "inapplink": "store.broken"}]})";
    server.addFile ("quellon/inapp/inapplist_desktop.json",
                    juce::MemoryBlock (catalogue.toRawUTF8(), catalogue.getNumBytesAsUTF8()));
    server.addFile ("quellon/inapp/pack/Deep/Deep.zip", bytes);
    // Only the first 1000 bytes of the good archive: the download itself succeeds and the failure
    // comes from the import.
    server.addFile ("quellon/inapp/pack/Broken/Broken.zip", juce::MemoryBlock (bytes.getData(), 1000));

    auto environment = torvane_engine::Store::defaultEnvironment();
    // Addresses are built by adding a path with a leading slash, hence the trimming.
    environment.serverAddress = server.url ({}).trimCharactersAtEnd ("/");
    // Replaced by a function that does nothing, so no message about cancelled downloads can come
    // up during the test.
    environment.showDownloadsCancelled = [] {};
    torvane_engine::Store store (std::move (environment));
    LastStateRow row;
    store.addItemListener (&row);
    // The store finds a product's address in its catalogue, so nothing may be clicked before that
    // has loaded.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return store.getInapplist().isLoaded(); }));

    // The pack bears the catalogue's product id; the download is gone once imported.
    store.packButtonClicked ("store.deep");
    // The number of jobs falls to 0 only when download and import are both over, so the states
    // below are final.
    ASSERT_TRUE (
        testing_support::waitUntil ([&] { return store.getNumJobs() == 0; }, std::chrono::seconds (20)));
    EXPECT_EQ (1.0, row.stateOf ("store.deep"));
    EXPECT_EQ (1.0, store.getPackState ("store.deep"));
    // The archive's document says "store.pack", but the installed pack has to bear the id the
    // catalogue sells it under.
    EXPECT_EQ (1, rig.db().selectItems ("samplePacks", {{"productId", "store.deep"}}).size());
    EXPECT_EQ (3, rig.db().selectItems ("samplePads").size());
    const auto downloads = rig.samplesFolder().getChildFile ("_downloads");
    EXPECT_FALSE (downloads.getChildFile ("store.deep.zip").exists());
    // The folder is named after the download, which is named after the product id and not after
    // the title "Deep".
    EXPECT_TRUE (rig.samplesFolder().getChildFile ("store.deep/samples/loop.wav").existsAsFile());

    // A broken archive: not installed, nothing imported, and not kept to be resumed and refused again.
    store.packButtonClicked ("store.broken");
    ASSERT_TRUE (
        testing_support::waitUntil ([&] { return store.getNumJobs() == 0; }, std::chrono::seconds (20)));
    EXPECT_EQ (-1.0, row.stateOf ("store.broken"));
    EXPECT_FALSE (downloads.getChildFile ("store.broken.zip").exists());
    EXPECT_FALSE (rig.samplesFolder().getChildFile ("store.broken").exists());
    // Still only the first pack: the failed import left no row behind.
    EXPECT_EQ (1, rig.db().selectItems ("samplePacks").size());

    // Without a Collection to import through, a download is not installed either.
    rig.session.collection = nullptr;
    EXPECT_FALSE (torvane_engine::Store::installWithSessionCollection (
        downloads.getChildFile ("store.broken.zip"), "store.broken", "Importing Broken"));
    // The row was declared after the store and is therefore destroyed before it, so it has to be
    // taken off the list first.
    store.removeItemListener (&row);
}

} // namespace packs_archives_test
