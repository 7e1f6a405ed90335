/*
 * These tests run a SoundcloudUploadTask directly, without service or forms, and check what it
 * sends to a recording server and what result it returns. The fixture prepares the details of one
 * upload, which each test changes before calling run(). Requests are counted from a mark set once
 * the token has loaded its account, so request 1 is the first that the upload itself makes. The
 * folder for temporary artwork is static state of the task class, set before and reset after each
 * test.
 */
#include "sharing/SoundcloudUpload.h"
#include "sharing/tests/support/MediaTools.h"
#include "sharing/tests/support/SoundcloudTestSupport.h"
#include "sharing/tests/support/YoutubeTestSupport.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace sharing_soundcloud_upload_test
{

using namespace sharing_soundcloud_testing;
using remote_media::SoundcloudAuthToken;
using remote_media::SoundcloudServiceInfos;
using remote_media::SoundcloudUploadDetails;
using remote_media::SoundcloudUploadTask;
using sharing_recording::Raw;
using sharing_youtube_testing::RunningTask;

struct SoundcloudUploadTest : testing::Test
{
    // The order of these members matters: infos is configured from the running server and token is
    // built on infos. Destruction goes the other way round, so the token goes first and the server
    // after it.
    RecordingServer server;
    SoundcloudServiceInfos infos{configurationFor (server)};
    SoundcloudAuthToken token{infos, documentOf ("A&=#")};
    RunningTask runner;
    testing_support::TempDirectory folder;
    SoundcloudUploadDetails details;
    // The number of requests made before the test proper. count() and request() are relative to
    // it: with one account request before, request (1) reads the server's second.
    int before = 0;

    int count() const { return server.count() - before; }
    Raw request (int n) { return Raw (server.request (before + n)); }
    void SetUp() override
    {
        ASSERT_NE (0, server.port) << "needs python3";
        details.filePath = details.sourceFilePath = folder.file ("take.ogg").getFullPathName();
        juce::File (details.filePath).replaceWithText ("AUDIO");
        details.title = "T&x=1#";
        details.description = "D";
        details.sharing = "private";
        details.trackTags = {"x", "y"};
        details.extraTags = {"soundcloud:source=halvorn"};
        // Static, so it would carry over into other tests if TearDown did not reset it. Pointing
        // it at the test's folder lets a test see whether an artwork file was left behind.
        SoundcloudUploadTask::artworkFolder = folder.getFolder();
        server.reply (
            "/tracks.json",
            "201 Created\n\n{\"id\":7,\"permalink_url\":\"http://sc/t\",\"artwork_url\":\"http://a\"}");
        // The token loads its account at once: the upload's requests come after that one.
        ASSERT_TRUE (testing_support::waitUntil ([&] { return !token.isThreadRunning(); }));
        before = server.count();
    }
    void TearDown() override
    {
        SoundcloudUploadTask::artworkFolder = juce::File();
        // The account thread uses the token and the server, so it has to end before the fixture's
        // members are destroyed.
        testing_support::waitUntil ([&] { return !token.isThreadRunning(); });
    }

    // The task runs on the calling thread, so its requests have all been made when this returns.
    // Every call builds a new task but shares the token, the details and the runner, whose stop
    // request therefore stays in force.
    remote_media::SoundcloudUploadResult run()
    {
        SoundcloudUploadTask task (infos, token);
        return task.run (details, &runner);
    }

    /** The width and height of the PNG the upload's n-th request carries; zeros without one. */
    std::pair<int, int> pngSizeOf (int n) { return sharing_recording::pngSizeIn (server.bytes (before + n)); }
};

// One multipart POST with the metadata in order, the file and then the artwork; the texts arrive
// escaped and intact; each slide becomes a timed comment; the reply gives the link and thumbnail.
TEST_F (SoundcloudUploadTest, TheTrackGoesWithItsMetadataArtworkAndComments)
{
    details.useDefaultArtwork = true;
    details.slides.add ({});
    details.slides.getReference (0).text1 = "One & two";
    details.slides.getReference (0).text2 = "=3";
    // Not a whole second, so any rounding of the comment's time would show.
    details.slides.getReference (0).startMs = 61999;
    details.slides.add ({});
    details.slides.getReference (1).text1 = "B";
    details.slides.getReference (1).startMs = 120000;

    const auto result = run();
    // The upload itself and one comment for each of the two slides.
    ASSERT_EQ (3, count());
    const auto upload = request (1);
    EXPECT_EQ ("POST /tracks.json HTTP/1.1", upload.line);
    EXPECT_EQ ("oauth_token,track[title],track[description],track[sharing],track[tag_list],track[genre],"
               "track[track_type],track[asset_data],track[artwork_data]",
               partNamesOf (upload.body));
    EXPECT_EQ ("A&=#", partValueOf (upload.body, "oauth_token"));
    EXPECT_EQ ("T&x=1#", partValueOf (upload.body, "track[title]"));
    EXPECT_EQ ("private", partValueOf (upload.body, "track[sharing]"));
    EXPECT_EQ ("x y soundcloud:source=halvorn", partValueOf (upload.body, "track[tag_list]"));
    // The fixture sets neither genre nor track type; both values come without being asked for.
    EXPECT_EQ ("mix", partValueOf (upload.body, "track[genre]"));
    EXPECT_EQ ("recording", partValueOf (upload.body, "track[track_type]"));
    EXPECT_TRUE (
        upload.body.contains ("Content-Type: audio/*\r\nContent-Transfer-Encoding: binary\r\n\r\nAUDIO"));
    EXPECT_TRUE (upload.body.contains ("artwork.png\"\r\nContent-Type: image/png"));
    EXPECT_EQ (std::make_pair (500, 500), pngSizeOf (1)) << "the default artwork";

    const auto first = request (2), second = request (3);
    // The 7 is the id from the upload's reply, so comments can only follow a reply that has been
    // read.
    EXPECT_EQ ("POST /tracks/7/comments HTTP/1.1", first.line);
    // A slide's two texts are joined with " - ". The second slide has no second text and still
    // keeps the separator, which gives "B - ".
    EXPECT_EQ (
        "oauth_token=A%26%3D%23&comment%5Bbody%5D=One%20%26%20two%20-%20%3D3&comment%5Btimestamp%5D=61999",
        first.body);
    EXPECT_TRUE (second.body.endsWith ("comment%5Bbody%5D=B%20-%20&comment%5Btimestamp%5D=120000"))
        << second.body;

    EXPECT_FALSE (result.failed);
    EXPECT_EQ ("7", result.trackId);
    EXPECT_EQ ("http://sc/t", result.links["View"]);
    EXPECT_EQ ("http://a", result.thumbnailUrl);
    EXPECT_EQ ("take.ogg", folder.getFolder().findChildFiles (juce::File::findFiles, false)[0].getFileName())
        << "the artwork file is gone, the recording kept";
}

// Tall artworks are halved while both sides exceed 1000; others go unchanged. No user tags: the tag list
// starts with one space.
TEST_F (SoundcloudUploadTest, ArtworksAreHalvedWhileBothSidesAreTooLarge)
{
    details.trackTags = {};
    const struct
    {
        // The size given and the size expected in the request. 3000 x 2000 is halved once and
        // stops, since 1000 is not above the limit; 4000 x 4000 is halved twice; 3000 x 800 stays
        // because only one side is too large.
        int width, height, sentWidth, sentHeight;
    } cases[] = {{3000, 2000, 1500, 1000}, {3000, 800, 3000, 800}, {4000, 4000, 1000, 1000}};
    // No slides are set, so each run makes exactly one request and the n-th case is found in the
    // n-th request.
    int n = 0;
    for (const auto& c : cases)
    {
        details.artwork = juce::Image (juce::Image::RGB, c.width, c.height, true);
        run();
        ++n;
        EXPECT_EQ (std::make_pair (c.sentWidth, c.sentHeight), pngSizeOf (n)) << c.width << " x " << c.height;
    }
    EXPECT_EQ (" soundcloud:source=halvorn", partValueOf (request (1).body, "track[tag_list]"));
}

// An error object wins over a link; no link is a failure; neither posts comments; an empty reply reads
// as cancelled.
TEST_F (SoundcloudUploadTest, FailedRepliesGiveTheirTextsAndNoComments)
{
    // Gives the upload something to comment on; without a slide the check that no comment was sent
    // would prove nothing.
    details.slides.add ({});
    const struct
    {
        // The first reply has an id and a link beside its error, all that a success would need,
        // and still fails with the error's own message. A reply with only an id fails as well, so
        // the link is what decides.
        const char* reply;
        const char* message;
    } cases[] = {
        {"{\"error\":{\"message\":\"Bad\",\"code\":401},\"permalink_url\":\"http://sc/t\",\"id\":7}", "Bad"},
        {"{\"id\":7}", "Upload failled"},
        {"[1,2]", "Upload failled"},
        {"not json", "Upload failled"},
        {"", "Upload has been cancelled."}};
    for (const auto& c : cases)
    {
        server.reply ("/tracks.json", juce::String ("200 OK\n\n") + c.reply);
        // Requests add up over the cases, so each case is measured from its own start: one more
        // means the upload alone.
        const auto requestsBefore = count();
        const auto result = run();
        EXPECT_TRUE (result.failed) << c.reply;
        EXPECT_EQ (c.message, result.message) << c.reply;
        EXPECT_EQ (requestsBefore + 1, count()) << "no comment after " << c.reply;
    }
}

// A WAV take is sent as Ogg Vorbis and the made file removed; a transcoding that fails sends nothing.
TEST_F (SoundcloudUploadTest, AWavTakeGoesAsOggAndAFailedTranscodingSendsNothing)
{
    const auto wav = folder.file ("take.wav");
    ASSERT_TRUE (sharing_media_tools::makeSine (wav, 44100, 44100)) << "needs ffmpeg";
    // Source and upload path differ here, unlike in SetUp where both name the recording. The task
    // makes the second file from the first and removes it afterwards, while the source has to
    // stay.
    details.sourceFilePath = wav.getFullPathName();
    details.filePath = folder.file ("made.ogg").getFullPathName();
    EXPECT_FALSE (run().failed);
    ASSERT_EQ (1, count());
    // An Ogg stream starts with the letters "OggS", so the body holds the transcoded file and not
    // the WAV.
    EXPECT_TRUE (request (1).body.contains ("Content-Transfer-Encoding: binary\r\n\r\nOggS"));
    EXPECT_FALSE (juce::File (details.filePath).exists());
    EXPECT_TRUE (wav.existsAsFile());

    juce::MemoryBlock bytes;
    wav.loadFileAsData (bytes);
    const auto cut = folder.file ("cut.wav");
    // Half of the file keeps the header but lacks much of the sound that the header announces,
    // which must count as a failed transcoding and not as a shorter take.
    cut.replaceWithData (bytes.getData(), bytes.getSize() / 2);
    details.sourceFilePath = cut.getFullPathName();
    const auto result = run();
    EXPECT_TRUE (result.failed);
    EXPECT_EQ ("Transcoding failed.", result.message);
    EXPECT_EQ (1, count()) << "no request";
    EXPECT_FALSE (juce::File (details.filePath).exists());

    // The intact recording is put back so that only the stop request can end this run. The stop is
    // asked for before the task starts, and the count shows that nothing is sent after it.
    details.sourceFilePath = wav.getFullPathName();
    runner.requestStop();
    EXPECT_EQ ("Upload has been cancelled.", run().message);
    EXPECT_EQ (1, count()) << "no request";
}

} // namespace sharing_soundcloud_upload_test
