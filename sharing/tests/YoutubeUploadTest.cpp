#include "sharing/YoutubeUpload.h"
#include "sharing/tests/support/MediaTools.h"
#include "sharing/tests/support/YoutubeTestSupport.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace sharing_youtube_upload_test
{

using namespace sharing_youtube_testing;
using remote_media::GoogleAuthToken;
using remote_media::YoutubeUploadDetails;
using remote_media::YoutubeUploadTask;
using sharing_recording::Raw;

struct YoutubeUploadTest : testing::Test
{
    RecordingServer server;
    ServerInfos infos{server};
    GoogleAuthToken token{infos.infos, documentOf ("A", "3600", "R", juce::Time::currentTimeMillis())};
    RunningTask runner;
    testing_support::TempDirectory folder;
    YoutubeUploadDetails details;
    int before = 0;

    /** The upload's requests so far, and its n-th (from 1). */
    int count() const { return server.count() - before; }
    Raw request (int n) { return Raw (server.request (before + n)); }

    void SetUp() override
    {
        ASSERT_NE (0, server.port) << "needs python3";
        details.filePath = details.sourceFilePath = folder.file ("take.webm").getFullPathName();
        juce::File (details.filePath).replaceWithText ("VIDEO");
        details.title = "T";
        details.description = "D";
        details.extraTags = {"Halvorn", "Selkirt"};
        details.categoryId = 10;
        details.privacyStatus = "public";
        // The token loads its account at once: the upload's requests come after that one.
        ASSERT_TRUE (testing_support::waitUntil ([&] { return !token.isThreadRunning(); }));
        before = server.count();
    }
    void TearDown() override
    {
        testing_support::waitUntil ([&] { return !token.isThreadRunning(); });
    }

    remote_media::YoutubeUploadResult run()
    {
        YoutubeUploadTask task (infos.infos, token);
        return task.run (details, &runner);
    }
};

// The session request keeps its query, sends the metadata exactly and the token; a lower-case "location"
// is followed by a PUT of the file alone as "video/*"; the reply gives the watch link and thumbnail.
TEST_F (YoutubeUploadTest, TheSessionAndThePutGiveTheWatchLink)
{
    server.reply ("/upload/youtube/v3/videos",
                  "200 OK\nlocation: http://127.0.0.1:PORT/upload/session?upload_id=9\n\n");
    server.reply (
        "/upload/session",
        "200 OK\n\n{\"id\":\"abc\",\"snippet\":{\"thumbnails\":{\"default\":{\"url\":\"http://t/1.jpg\"}}}}");
    const auto result = run();
    ASSERT_EQ (2, count());
    const auto session = request (1);
    EXPECT_EQ ("POST /upload/youtube/v3/videos?uploadType=resumable&part=snippet%2Cstatus HTTP/1.1",
               session.line);
    EXPECT_EQ (
        R"({"snippet": {"title": "T","description": "D","tags": ["","Halvorn","Selkirt"],"categoryId": 10},)"
        R"("status": {"privacyStatus": "public"}})",
        session.body);
    EXPECT_EQ ("Content-Type: application/json", session.header ("Content-Type"));
    EXPECT_EQ ("Authorization: Bearer A", session.header ("Authorization"));
    const auto put = request (2);
    EXPECT_EQ ("PUT /upload/session?upload_id=9 HTTP/1.1", put.line);
    EXPECT_EQ ("Content-Type: video/*", put.header ("Content-Type"));
    EXPECT_EQ ("Authorization: Bearer A", put.header ("Authorization"));
    EXPECT_EQ ("VIDEO\r\n", put.body);
    EXPECT_FALSE (result.failed);
    EXPECT_EQ ("abc", result.id);
    EXPECT_EQ (server.origin() + "/watch?v=abc", result.links["Watch"]);
    EXPECT_EQ ("http://t/1.jpg", result.thumbnailUrl);
    EXPECT_TRUE (juce::File (details.filePath).existsAsFile()) << "the recording itself is never deleted";
}

// Quotes, backslashes and line feeds are escaped; user tags come before the fixed ones.
TEST_F (YoutubeUploadTest, TheMetadataEscapesItsTexts)
{
    details.title = "a \"b\" \\c";
    details.description = "one\ntwo";
    details.tags = {"x", "y"};
    details.extraTags = {};
    details.privacyStatus = "private";
    const auto metadata = YoutubeUploadTask::makeMetadata (details);
    EXPECT_EQ (R"({"snippet": {"title": "a \"b\" \\c","description": "one\ntwo","tags": ["x","y",""],)"
               R"("categoryId": 10},"status": {"privacyStatus": "private"}})",
               metadata);
    EXPECT_EQ ("a \"b\" \\c", juce::JSON::parse (metadata)["snippet"]["title"].toString());
}

// The failures: no Location ("message" header added), an error object, an empty reply; a Location on
// another host gets the file without the token.
TEST_F (YoutubeUploadTest, FailedStepsGiveTheirTexts)
{
    server.reply ("/upload/youtube/v3/videos", "403 Forbidden\nmessage: quota\n\n");
    auto result = run();
    EXPECT_TRUE (result.failed);
    EXPECT_EQ ("Informations upload failled.\nquota", result.message);
    EXPECT_EQ (1, count());

    server.reply ("/upload/youtube/v3/videos", "200 OK\nLocation: http://localhost:PORT/upload/session\n\n");
    server.reply ("/upload/session", "200 OK\n\n{\"error\":{\"message\":\"Bad\",\"code\":400}}");
    result = run();
    EXPECT_TRUE (result.failed);
    EXPECT_EQ ("Bad", result.message);
    EXPECT_EQ ("400", result.code);
    const auto foreign = request (3);
    EXPECT_EQ ("PUT /upload/session HTTP/1.1", foreign.line);
    EXPECT_EQ ("", foreign.header ("Authorization")) << "not the configured upload host";

    server.reply ("/upload/session", "200 OK\n\n");
    result = run();
    EXPECT_TRUE (result.failed);
    EXPECT_EQ ("Upload has been cancelled.", result.message);
}

// A file made from the recording is deleted after the run; a transcoding that fails, or is stopped, sends
// nothing and leaves no file.
TEST_F (YoutubeUploadTest, TheTranscodedFileIsRemovedAndAFailedTranscodingSendsNothing)
{
    const auto wav = folder.file ("take.wav");
    ASSERT_TRUE (sharing_media_tools::makeSine (wav, 44100, 44100)) << "needs ffmpeg";
    details.sourceFilePath = wav.getFullPathName();
    details.filePath = folder.file ("made.ogg").getFullPathName();
    server.reply ("/upload/youtube/v3/videos", "200 OK\nLocation: http://127.0.0.1:PORT/upload/session\n\n");
    server.reply ("/upload/session", "200 OK\n\n{\"id\":\"v\"}");
    EXPECT_FALSE (run().failed);
    EXPECT_EQ (2, count());
    EXPECT_TRUE (request (2).body.startsWith ("OggS")) << "the transcoded file was sent";
    EXPECT_FALSE (juce::File (details.filePath).exists());
    EXPECT_TRUE (wav.existsAsFile());

    juce::MemoryBlock bytes;
    wav.loadFileAsData (bytes);
    const auto cut = folder.file ("cut.wav");
    cut.replaceWithData (bytes.getData(), bytes.getSize() / 2);
    details.sourceFilePath = cut.getFullPathName();
    const auto result = run();
    EXPECT_TRUE (result.failed);
    EXPECT_EQ ("Transcoding failed.", result.message);
    EXPECT_EQ (2, count()) << "no request";
    EXPECT_FALSE (juce::File (details.filePath).exists());

    // A stop during the transcoding ends the run at once.
    details.sourceFilePath = wav.getFullPathName();
    runner.requestStop();
    const auto stopped = run();
    EXPECT_TRUE (stopped.failed);
    EXPECT_EQ ("Upload has been cancelled.", stopped.message);
    EXPECT_EQ (2, count()) << "no request";
    EXPECT_FALSE (juce::File (details.filePath).exists());
}

// A shared WAV take arrives as a WebM slideshow, and the made file is removed afterwards.
TEST_F (YoutubeUploadTest, AWavTakeArrivesAsAWebmSlideshow)
{
    const auto wav = folder.file ("take.wav");
    ASSERT_TRUE (sharing_media_tools::makeSine (wav, 44100, 44100)) << "needs ffmpeg";
    details.sourceFilePath = wav.getFullPathName();
    details.filePath = folder.file ("made.webm").getFullPathName();
    server.reply ("/upload/youtube/v3/videos", "200 OK\nLocation: http://127.0.0.1:PORT/upload/session\n\n");
    server.reply ("/upload/session", "200 OK\n\n{\"id\":\"v\"}");
    EXPECT_FALSE (run().failed);
    ASSERT_EQ (2, count());
    EXPECT_EQ ("PUT /upload/session HTTP/1.1", request (2).line);
    const auto sent = server.bytes (before + 2);
    EXPECT_TRUE (sharing_recording::holdsBytes (sent, "\r\n\r\n\x1a\x45\xdf\xa3")) << "a WebM file";
    EXPECT_TRUE (sharing_recording::holdsBytes (sent, "V_VP9")) << "with the pictures as video";
    EXPECT_FALSE (juce::File (details.filePath).exists());
}

// A stop in the middle of the PUT ends the run cancelled and removes the made file.
TEST_F (YoutubeUploadTest, AStopDuringThePutCancels)
{
    const auto wav = folder.file ("take.wav");
    ASSERT_TRUE (sharing_media_tools::makeSine (wav, 44100, 44100 * 4)) << "needs ffmpeg";
    details.sourceFilePath = wav.getFullPathName();
    details.filePath = folder.file ("made.webm").getFullPathName();
    server.reply ("/upload/youtube/v3/videos", "200 OK\nLocation: http://127.0.0.1:PORT/upload/session\n\n");
    server.reply ("/upload/session", "200 OK\n\n{\"id\":\"v\"}");
    // Armed once the session has arrived: the next body to go is the PUT's.
    StopWhileSending stopper ([&] { return count() >= 1; });
    runner.addListener (&stopper);
    const auto result = run();
    runner.removeListener (&stopper);
    EXPECT_TRUE (result.failed);
    EXPECT_EQ ("Upload has been cancelled.", result.message);
    EXPECT_TRUE (request (1).line.startsWith ("POST /upload/youtube/v3/videos"));
    // The PUT's connection is made and then dropped before its body is through.
    EXPECT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return count() == 2; }));
    EXPECT_LT (server.bytes (before + 2).getSize(), (size_t)juce::File (details.sourceFilePath).getSize());
    EXPECT_FALSE (juce::File (details.filePath).exists());
}

} // namespace sharing_youtube_upload_test
