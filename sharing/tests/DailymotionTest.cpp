/*
 * Drives the Dailymotion service, its token and its upload task against a local server that
 * answers each path with a prepared reply and records the requests. The fixture prepares a
 * successful upload, and a test replaces single replies to make a step fail. Tests either run the
 * upload task directly with a fresh token or start the whole service through its manager, then
 * read the recorded requests, which are numbered from 1. A logged-in token also asks for its
 * account on its own thread, so tests wait for that thread and allow for its request when they
 * count.
 */
#include "sharing/DailymotionService.h"
#include "sharing/RemoteSettings.h"
#include "sharing/ServiceManager.h"
#include "sharing/tests/support/FormTestSupport.h"
#include "sharing/tests/support/MediaTools.h"
#include "sharing/tests/support/ServiceTestSupport.h"
#include "sharing/tests/support/YoutubeTestSupport.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace sharing_dailymotion_test
{

using namespace sharing_form_testing;
using remote_media::DailymotionAuthToken;
using remote_media::DailymotionService;
using remote_media::DailymotionServiceInfos;
using remote_media::DailymotionUploadDetails;
using remote_media::ServiceManager;
using sharing_recording::Raw;
using sharing_recording::RecordingServer;
using testing_support::waitUntil;

/** Dailymotion on the recording server, its tokens in a folder of the test. */
struct DailymotionTest : sharing_service_testing::ServiceOnServerTest
{
    DailymotionTest() : ServiceOnServerTest ("Dailymotion") {}

    DailymotionUploadDetails details;
    // Handed to the task on each run. A test can add a listener to it to stop the upload halfway.
    sharing_youtube_testing::RunningTask runner;

    void SetUp() override
    {
        ServiceOnServerTest::SetUp();
        // A fatal failure in the base's SetUp returns from that function only, so it has to be
        // asked for here before the server is used.
        if (HasFatalFailure())
            return;
        // The refreshed grant is N and R2 while the stored ones in the tests use other names, so a
        // request shows which grant it was sent with.
        server.reply ("/oauth/token",
                      "200 OK\n\n{\"access_token\":\"N\",\"expires_in\":\"3600\",\"refresh_token\":\"R2\"}");
        server.reply ("/file/upload", "200 OK\n\n{\"upload_url\":\"http://127.0.0.1:PORT/upload?id=9\"}");
        // The file's address has a query of its own, so the next step must escape it to pass it on
        // as one parameter.
        server.reply ("/upload", "200 OK\n\n{\"url\":\"http://file/1?a=b\"}");
        server.reply ("/videos", "200 OK\n\n{\"id\":\"x7\"}");
        server.reply ("/video/x7",
                      "200 OK\n\n{\"id\":\"x7\",\"url\":\"http://dm/x7\",\"thumbnail_url\":\"http://t\"}");
        // Source and upload path are the same WebM file here, so the take is sent as it is. The
        // WAV test sets them apart to get a transcoding.
        details.filePath = details.sourceFilePath = folder.file ("take.webm").getFullPathName();
        juce::File (details.filePath).replaceWithText ("VIDEO");
        // Sent unescaped, this title would end at "T" and add a parameter "x" to the query.
        details.title = "T&x=1";
        details.description = "D";
        details.extraTags = {"a", "b"};
        details.channel = "music";
    }

    juce::StringPairArray configuration()
    {
        // Points the three origins at the recording server, so that the token, upload and redirect
        // addresses lead there and not to the public service.
        return sharing_service_testing::enabledOnServer (server, "DAILYMOTION",
                                                         {"API_ORIGIN", "UPLOAD_ORIGIN", "REDIRECT_ORIGIN"});
    }

    core::Ref<remote_media::Service> start()
    {
        return sharing_service_testing::startService (configuration(), "Dailymotion");
    }

    DailymotionService& dailymotion (const core::Ref<remote_media::Service>& service)
    {
        // The reference belongs to the service and is valid only while the caller holds the
        // service's Ref.
        return *dynamic_cast<DailymotionService*> (service.get());
    }

    // Builds a stored token document. The lifetime is in seconds and the generation time in
    // milliseconds; an empty lifetime stands for a grant that came without one.
    static juce::String grantOf (const juce::String& access, const juce::String& lifetime,
                                 const juce::String& refresh, juce::int64 generatedMs)
    {
        juce::StringPairArray grant;
        grant.set ("access_token", access);
        grant.set ("expires_in", lifetime);
        grant.set ("refresh_token", refresh);
        // Written with one decimal, so 1000 becomes "1000.0".
        grant.set ("generationTime", juce::String ((double)generatedMs, 1));
        return remote_media::AuthInfo::writeTokenDocument ("DailymotionAuth", grant);
    }

    /** The request lines so far that start with the text. */
    juce::StringArray linesStartingWith (const juce::String& start)
    {
        return server.linesStartingWith (start);
    }

    /** Runs the recipe with a logged-in token; the result. */
    remote_media::DailymotionUploadResult run()
    {
        DailymotionServiceInfos infos (configuration());
        // Generated now with an hour to live, so the upload goes out with A and no refresh comes
        // first.
        DailymotionAuthToken token (infos, grantOf ("A", "3600", "R", juce::Time::currentTimeMillis()));
        // Lets the account request finish before the task starts, so it cannot fall between the
        // recorded steps. The second wait keeps the token alive until its thread is done.
        waitUntil ([&] { return !token.isThreadRunning(); });
        remote_media::DailymotionUploadTask task (infos, token);
        auto result = task.run (details, &runner);
        waitUntil ([&] { return !token.isThreadRunning(); });
        return result;
    }
};

// The authorize page's parameters; the document's keys in order; a stored expired grant is refreshed by
// the service's construction; without a lifetime every asking refreshes; a reply without a refresh token
// leaves none; an error logs out with the revocation; the account asks with the OAuth header.
TEST_F (DailymotionTest, TheGrantRefreshesAndLogsOutOnAnError)
{
    DailymotionServiceInfos shipped ({});
    const auto page = DailymotionAuthToken (shipped, {}).getLoginPageURL();
    EXPECT_EQ (juce::StringArray ({"client_id", "redirect_uri", "response_type", "scope", "state"}),
               page.getParameterNames());
    // Names and values are parallel lists, and index 3 is "scope" in the names checked above.
    EXPECT_EQ ("userinfo manage_videos", page.getParameterValues()[3]);
    // Plain text, an element left open and a declaration without a root each give an empty token
    // instead of an error.
    for (const auto* broken : {"not a document", "<DailymotionAuth>", "<?xml version=\"1.0\"?>"})
        EXPECT_TRUE (DailymotionAuthToken (shipped, broken).isEmpty()) << broken;

    // Generated 120 seconds ago with a lifetime of 60, so it expired a minute ago. It must be
    // stored before the service starts, because the refresh happens during construction.
    tokens.setText (DailymotionService::kTokenSettingId,
                    grantOf ("old", "60", "R", juce::Time::currentTimeMillis() - 120000));
    auto service = start();
    auto& token = dailymotion (service).getToken();
    EXPECT_FALSE (token.isExpired()) << "refreshed at construction";
    EXPECT_EQ ("N", token.getAccessToken (false));
    bool loggedIn = false;
    // The callback must run inside login itself: the flag is read on the next line, with no
    // message loop in between.
    service->login (true, false, [&] (bool in) { loggedIn = in; });
    EXPECT_TRUE (loggedIn) << "at once, with no login form";
    const auto stored = tokens.getText (DailymotionService::kTokenSettingId);
    EXPECT_TRUE (stored.indexOf ("access_token") < stored.indexOf ("expires_in") &&
                 stored.indexOf ("expires_in") < stored.indexOf ("refresh_token") &&
                 stored.indexOf ("refresh_token") < stored.indexOf ("generationTime"))
        << stored;
    // Request 1 is the refresh, sent ahead of the account request, which needs the new token. R is
    // the refresh token from the stored grant.
    EXPECT_EQ ("client_id=I&client_secret=S&refresh_token=R&grant_type=refresh_token",
               Raw (server.request (1)).body);

    ASSERT_TRUE (waitUntil ([&] { return !token.isThreadRunning(); }));
    // The space at the end closes the request target, so a line with further parameters would not
    // match.
    EXPECT_FALSE (linesStartingWith ("GET /user/me?fields=fullname ").isEmpty());
    for (int i = 1; i <= server.count(); ++i)
    {
        if (const Raw raw (server.request (i)); raw.line.startsWith ("GET /user/me"))
        {
            EXPECT_EQ ("Authorization: OAuth N", raw.header ("Authorization"));
        }
    }

    server.reply ("/oauth/token", "200 OK\n\n{\"access_token\":\"M\"}");
    // No lifetime, so the next asking refreshes and takes the reply M. That reply has no refresh
    // token, and R must not be kept from the old grant.
    token.loadFromText (grantOf ("A", "", "R", juce::Time::currentTimeMillis()));
    EXPECT_EQ ("M", token.getAccessToken (true));
    EXPECT_EQ ("", token.getRefreshToken()) << "the reply held none";
    EXPECT_EQ ("M", token.getAccessToken (true)) << "without a refresh token the token is sent as it is";

    // This reply brings a refresh token but no lifetime, so the grant stays refreshable and each
    // of the two askings below sends one more request.
    server.reply ("/oauth/token", "200 OK\n\n{\"access_token\":\"L\",\"refresh_token\":\"R\"}");
    token.loadFromText (grantOf ("A", "", "R", juce::Time::currentTimeMillis()));
    const auto refreshes = linesStartingWith ("POST /oauth/token").size();
    token.getAccessToken (true);
    token.getAccessToken (true);
    EXPECT_EQ (refreshes + 2, linesStartingWith ("POST /oauth/token").size()) << "no lifetime: every asking";

    server.reply ("/oauth/token", "400 Bad Request\n\n{\"error\":\"invalid_grant\"}");
    token.getAccessToken (true);
    EXPECT_TRUE (token.isEmpty());
    // The revocation carries L, the last token granted, so it must be sent before the grant is
    // cleared.
    EXPECT_EQ (1, linesStartingWith ("GET /logout?access_token=L ").size());
    ASSERT_TRUE (waitUntil ([&] { return !token.isThreadRunning(); }));
}

// The four steps in order, the grant's header on each, the metadata in the last step's query; a
// successful reply gives View and the thumbnail.
TEST_F (DailymotionTest, TheVideoGoesInFourSteps)
{
    const auto result = run();
    const auto lines = linesStartingWith ("");
    // "POST /video/" with its slash does not match "POST /videos", so each step is counted once.
    // The assertion stops the test before the lists are indexed below.
    ASSERT_EQ (4, linesStartingWith ("GET /file/upload").size() + linesStartingWith ("POST /upload").size() +
                      linesStartingWith ("POST /videos").size() + linesStartingWith ("POST /video/").size());
    EXPECT_EQ ("POST /upload?id=9 HTTP/1.1", linesStartingWith ("POST /upload")[0]);
    EXPECT_EQ ("POST /videos?url=http%3A%2F%2Ffile%2F1%3Fa%3Db HTTP/1.1",
               linesStartingWith ("POST /videos")[0]);
    // The fixture leaves the privacy unset, and that is sent as private=false. The id x7 in the
    // path comes from the reply to the step before.
    EXPECT_EQ (
        "POST /video/x7?title=T%26x%3D1&description=D&tags=a%2Cb&private=false&channel=music&published=true&"
        "fields=url%2Cthumbnail_url HTTP/1.1",
        linesStartingWith ("POST /video/")[0]);
    for (int i = 1; i <= server.count(); ++i)
    {
        const Raw raw (server.request (i));
        // The account request is sent by the token and is no step of the upload.
        if (raw.line.startsWith ("GET /user/me"))
            continue;
        EXPECT_EQ ("Authorization: OAuth A", raw.header ("Authorization")) << raw.line;
        if (raw.line.startsWith ("POST /upload"))
        {
            EXPECT_TRUE (
                raw.body.contains ("name=\"file\"; filename=\"take.webm\"\r\nContent-Type: video/*"));
            EXPECT_TRUE (raw.header ("Content-Type").contains ("multipart/form-data"));
        }
        if (raw.line.startsWith ("POST /videos"))
        {
            // This step has its data in the query, so it is a POST with an empty body that still
            // names a content type.
            EXPECT_EQ ("", raw.body);
            EXPECT_EQ ("Content-Type: application/octet-stream", raw.header ("Content-Type"));
        }
    }
    EXPECT_FALSE (result.failed);
    EXPECT_EQ ("http://dm/x7", result.links["View"]);
    EXPECT_EQ ("http://t", result.thumbnailUrl);
}

// Tags and privacy as sent; the last reply's failures; an empty step ends the run with no further request;
// an upload address on another host gets the file without the grant.
TEST_F (DailymotionTest, TagsPrivacyAndFailedSteps)
{
    // Without tags the extra ones go alone, with no comma in front. With tags a comma follows them
    // even when there are no extra ones, so "x" is sent as "x,". The privacy is compared with its
    // case: "Private" is not "private" and goes out as public.
    const struct
    {
        juce::StringArray tags, extraTags;
        juce::String privacy, sentTags, sentPrivate;
    } cases[] = {{{}, {"a", "b"}, "public", "a%2Cb", "false"},
                 {{"x", "y"}, {"a"}, "private", "x%2Cy%2Ca", "true"},
                 {{"x"}, {}, "Private", "x%2C", "false"}};
    for (const auto& c : cases)
    {
        details.tags = c.tags;
        details.extraTags = c.extraTags;
        details.privacy = c.privacy;
        run();
        // The server keeps the lines of the earlier runs, so the last one belongs to this case.
        // The "&" on both sides of the expected text makes the values match whole.
        const auto line = linesStartingWith ("POST /video/").strings.getLast();
        EXPECT_TRUE (line.contains ("&tags=" + c.sentTags + "&private=" + c.sentPrivate + "&")) << line;
    }

    // The rows go from the last step back to the first, and must stay so: a bad reply remains set
    // for the rows after it, and an earlier step that fails would keep the later ones from being
    // reached. An empty last reply counts as a cancellation, an empty first one as a failure.
    const struct
    {
        const char* path;
        const char* reply;
        int requests;
        const char* message;
        const char* code;
    } failures[] = {{"/video/x7", "{\"error\":{\"message\":\"Bad\",\"code\":403}}", 4, "Bad", "403"},
                    {"/video/x7", "{\"error\":{}}", 4, "", ""},
                    {"/video/x7", "{\"url\":\"http://dm\"}", 4, "Upload failled", ""},
                    {"/video/x7", "", 4, "Upload has been cancelled.", ""},
                    {"/videos", "[]", 3, "Upload failled", ""},
                    {"/upload", "not json", 2, "Upload failled", ""},
                    {"/file/upload", "", 1, "Upload failled", ""}};
    for (const auto& f : failures)
    {
        server.reply (f.path, juce::String ("200 OK\n\n") + f.reply);
        const auto before = server.count();
        const auto result = run();
        EXPECT_TRUE (result.failed) << f.path << " " << f.reply;
        EXPECT_EQ (f.message, result.message) << f.path << " " << f.reply;
        EXPECT_EQ (f.code, result.code) << f.path << " " << f.reply;
        // The 1 taken off is the account request of the token made in run(). For "/videos" the
        // server sees 4 new requests, of which 3 are upload steps.
        EXPECT_EQ (f.requests, server.count() - before - 1) << "no step after the empty one, " << f.path;
    }

    // "localhost" reaches the same server under a host name other than the configured one, and
    // that difference alone must keep the grant back. The bad reply for "/videos" is still set, so
    // this run ends after the file is sent, which is enough here.
    server.reply ("/file/upload", "200 OK\n\n{\"upload_url\":\"http://localhost:PORT/upload\"}");
    server.reply ("/upload", "200 OK\n\n{\"url\":\"http://file/1\"}");
    run();
    for (int i = 1; i <= server.count(); ++i)
    {
        // The address has no "?id=9" this time, so the exact line picks out this run's upload and
        // passes over the earlier ones.
        if (const Raw raw (server.request (i)); raw.line == "POST /upload HTTP/1.1")
        {
            EXPECT_EQ ("", raw.header ("Authorization")) << "not a configured host";
        }
    }
}

// A WAV take goes as WebM and the made file is removed; a stop while the file is sent ends with the
// cancellation and removes it too; a failed transcoding sends nothing.
TEST_F (DailymotionTest, AWavTakeGoesAsWebmAndAStopWhileSendingCancels)
{
    const auto wav = folder.file ("take.wav");
    ASSERT_TRUE (sharing_media_tools::makeSine (wav, 44100, 44100)) << "needs ffmpeg";
    // With the source apart from the upload path, the task transcodes the take into the upload
    // path and sends that file.
    details.sourceFilePath = wav.getFullPathName();
    details.filePath = folder.file ("made.webm").getFullPathName();
    EXPECT_FALSE (run().failed);
    for (int i = 1; i <= server.count(); ++i)
    {
        if (const Raw raw (server.request (i)); raw.line.startsWith ("POST /upload"))
        {
            // Compares raw bytes, since the file is no text. The blank line in the pattern ends
            // the part's headers, so the four bytes after it are the first of the sent file.
            EXPECT_TRUE (sharing_recording::holdsBytes (server.bytes (i), "binary\r\n\r\n\x1a\x45\xdf\xa3"));
        }
    }
    EXPECT_FALSE (juce::File (details.filePath).exists());

    juce::MemoryBlock bytes;
    wav.loadFileAsData (bytes);
    // Half of the file keeps the WAV header, which still states the full length, so the data ends
    // too early for the transcoding.
    const auto cut = folder.file ("cut.wav");
    cut.replaceWithData (bytes.getData(), bytes.getSize() / 2);
    details.sourceFilePath = cut.getFullPathName();
    const auto count = server.count();
    EXPECT_EQ ("Transcoding failed.", run().message);
    EXPECT_EQ (count + 1, server.count()) << "only the token's account request";

    // Back to the whole take, so that the transcoding succeeds and the stop falls into the
    // sending. The counts are taken first because the run at the top has already added its own
    // lines.
    details.sourceFilePath = wav.getFullPathName();
    sharing_youtube_testing::StopWhileSending stopper;
    runner.addListener (&stopper);
    const auto before = linesStartingWith ("POST /video/").size();
    const auto uploads = linesStartingWith ("POST /upload").size();
    const auto stopped = run();
    // The runner belongs to the fixture and outlives this local listener, so it must not keep a
    // pointer to it.
    runner.removeListener (&stopper);
    EXPECT_TRUE (stopped.failed);
    EXPECT_EQ ("Upload has been cancelled.", stopped.message);
    // The server writes a request cut short once its connection closes, which may come after the task ends.
    testing_support::waitUntilWithoutMessageLoop (
        [&] { return linesStartingWith ("POST /upload").size() > uploads; });
    EXPECT_EQ (uploads + 1, linesStartingWith ("POST /upload").size()) << "stopped while sending the file";
    EXPECT_EQ (before, linesStartingWith ("POST /video/").size()) << "nothing after the stopped step";
    EXPECT_FALSE (juce::File (details.filePath).exists());
}

// The service's fixed answers; a code arriving while the login shows completes it, one for another
// service is declined; the untouched privacy uploads as public.
TEST_F (DailymotionTest, TheLoginCompletesByCallbackAndTheUploadIsPublic)
{
    auto service = start();
    ASSERT_NE (nullptr, service);
    EXPECT_EQ (8, service->getKindMask());
    EXPECT_EQ ("webm", service->getAcceptedExtensions().strings.getLast());
    bool declined = false;
    // The upload runs in modal forms, and the steps answer them in order. No grant is stored, so
    // the login form comes first and the details form after it.
    runWithSteps (
        [&]
        {
            EXPECT_FALSE (service->upload (details).failed);
            return 0;
        },
        {onModal<remote_media::DailymotionLoginForm> (
             [&] (auto&)
             {
                 // The declined code must leave the login form open, because the second address is
                 // then accepted and completes that same login.
                 declined = !service->handleAuthCallback (juce::URL ("selkirt://auth/mixcloud/?code=x"));
                 EXPECT_TRUE (
                     service->handleAuthCallback (juce::URL ("selkirt://auth/dailymotion/?code=abc")));
             }),
         onModal<remote_media::DailymotionUploadDetailsForm> (
             [] (auto& form) { named<juce::Button> (form, "Ok")->triggerClick(); })});
    EXPECT_TRUE (declined);
    // upload() returns before the video is through, so the last step has to be waited for.
    ASSERT_TRUE (waitUntil ([&] { return linesStartingWith ("POST /video/").size() == 1; }));
    EXPECT_TRUE (linesStartingWith ("POST /video/")[0].contains ("&private=false&channel=music&"));
    EXPECT_TRUE (linesStartingWith ("POST /oauth/token")[0].isNotEmpty());
    // The manager still holds the task for a while after its last request. Waiting for it to go
    // keeps the service and the server from being torn down under a running upload.
    ASSERT_TRUE (waitUntil ([&] { return !ServiceManager::getInstance()->getServiceTask (service.get()); }));
}

} // namespace sharing_dailymotion_test
