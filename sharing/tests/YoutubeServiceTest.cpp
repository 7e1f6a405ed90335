/*
 * Drives the YouTube service from stored grant or login to finished upload, and from watch link to
 * playable address, against a local server that replays canned answers and records what it is
 * sent. The fixture prepares the token and upload answers, and a test adds to them or replaces
 * them before the call that needs them. Tests with dialogs run the flow in one function and answer
 * its modal forms from a list of steps in the order the forms open. What happened is then read
 * back from the recorded requests, the token setting and the service manager's task.
 */
#include "sharing/RemoteSettings.h"
#include "sharing/ServiceManager.h"
#include "sharing/YoutubeService.h"
#include "sharing/tests/support/FormTestSupport.h"
#include "sharing/tests/support/ServiceTestSupport.h"
#include "sharing/tests/support/YoutubeTestSupport.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace sharing_youtube_service_test
{

using namespace sharing_youtube_testing;
using namespace sharing_form_testing;
using remote_media::ServiceManager;
using remote_media::YoutubeService;
using sharing_recording::Raw;
using testing_support::waitUntil;

/** The program's service manager with YouTube on the recording server, its tokens in a folder of the
    test. */
struct YoutubeServiceTest : sharing_service_testing::ServiceOnServerTest
{
    YoutubeServiceTest() : ServiceOnServerTest ("Youtube") {}

    void SetUp() override
    {
        ServiceOnServerTest::SetUp();
        // A fatal assertion in the base set-up only leaves that function, so without this check
        // the replies would be set on a server that may not be running.
        if (HasFatalFailure())
            return;
        // Answers the exchange of a login code for a grant.
        server.reply ("/o/oauth2/token",
                      "200 OK\n\n{\"access_token\":\"A\",\"expires_in\":\"3600\",\"refresh_token\":\"R\"}");
        // The upload's PUT goes to this Location, so it has to lead back to the recording server,
        // where the next reply is waiting.
        server.reply ("/upload/youtube/v3/videos",
                      "200 OK\nLocation: http://127.0.0.1:PORT/upload/session\n\n");
        server.reply ("/upload/session", "200 OK\n\n{\"id\":\"v\"}");
    }

    // Starts the service with its addresses pointing at the recording server. A stored grant is
    // picked up here, so a test that wants one writes the token setting before calling this.
    core::Ref<remote_media::Service> start()
    {
        auto configuration = ServerInfos::configurationFor (server);
        configuration.set ("YOUTUBE_ENABLED", "true");
        return sharing_service_testing::startService (configuration, "Youtube");
    }

    // The cast's result is used unchecked: the service must be non-null and really the YouTube
    // one. The reference holds only as long as the caller keeps the service.
    YoutubeService& youtube (const core::Ref<remote_media::Service>& service)
    {
        return *dynamic_cast<YoutubeService*> (service.get());
    }

    // Source and upload path are the same file, so there is nothing to transcode and its few bytes
    // are sent as they are. The privacy is left unset, which lets a test see what the form fills
    // in.
    remote_media::UploadDetails details()
    {
        remote_media::UploadDetails given;
        given.filePath = given.sourceFilePath = folder.file ("take.webm").getFullPathName();
        juce::File (given.filePath).replaceWithText ("VIDEO");
        given.title = "T";
        given.extraTags = {"Halvorn", "Selkirt"};
        return given;
    }
};

// The service's fixed answers.
TEST_F (YoutubeServiceTest, TheServiceTakesVideos)
{
    auto service = start();
    ASSERT_NE (nullptr, service);
    EXPECT_EQ (juce::StringArray ({"vob", "mov", "m4v", "mp4", "mpeg4", "avi", "wmv", "mpegps", "mpeg", "mpg",
                                   "flv", "3gpp", "3gp", "webm"}),
               service->getAcceptedExtensions());
    EXPECT_EQ (8, service->getKindMask());
    EXPECT_TRUE (service->supportsRemoteTracks() && service->supportsUpload() && service->hasLogin());
}

// A stored valid grant goes straight to the details form, storing the token again first; the form's
// layout; Ok starts the upload with the untouched privacy "public".
TEST_F (YoutubeServiceTest, AStoredGrantGoesStraightToTheDetailsAndUploads)
{
    // Stamped with the current time and 3600 seconds of life, the grant is still valid when the
    // upload asks for it, so no login form comes first.
    tokens.setText (YoutubeService::kTokenSettingId,
                    documentOf ("A", "3600", "R", juce::Time::currentTimeMillis()));
    auto service = start();
    // The service already holds the grant. Emptying the setting means that an "access_token" found
    // there later can only have been written by the upload flow.
    tokens.setText (YoutubeService::kTokenSettingId, {});
    bool storedAgain = false;
    juce::Rectangle<int> description, privacy, ok;
    runWithSteps (
        [&]
        {
            EXPECT_FALSE (service->upload (details()).failed);
            return 0;
        },
        {onModal<remote_media::YoutubeUploadDetailsForm> (
            [&] (auto& form)
            {
                // Read while the form is open, which proves that the token was stored before the
                // form appeared and not by its Ok button.
                storedAgain = tokens.getText (YoutubeService::kTokenSettingId).contains ("access_token");
                // A fixed size makes the expected bounds exact: 298 wide less a margin of 20 on
                // both sides leaves the 258 of the description and privacy rows. The bounds are
                // copied out because the form is gone when they are compared.
                form.setSize (298, 572);
                description = named<juce::Component> (form, "description")->getBounds();
                privacy = named<juce::Component> (form, "privacy")->getBounds();
                ok = named<juce::Component> (form, "Ok")->getBounds();
                named<juce::Button> (form, "Ok")->triggerClick();
            })});
    EXPECT_TRUE (storedAgain);
    EXPECT_EQ (juce::Rectangle<int> (20, 286, 258, 162), description);
    EXPECT_EQ (juce::Rectangle<int> (20, 460, 258, 20), privacy);
    EXPECT_EQ (juce::Rectangle<int> (20, 530, 119, 30), ok);
    // The flow returns before the transfer is through, so the PUT has to be waited for.
    ASSERT_TRUE (waitUntil ([&] { return server.linesStartingWith ("PUT /upload/session").size() == 1; }));
    const auto sessions = server.linesStartingWith ("POST /upload/youtube");
    ASSERT_EQ (1, sessions.size());
    // Requests are numbered from 1, and token traffic is recorded among them, so the session
    // request is found by its line and not by its position.
    for (int i = 1; i <= server.count(); ++i)
    {
        const Raw raw (server.request (i));
        if (raw.line.startsWith ("POST /upload/youtube"))
        {
            EXPECT_TRUE (raw.body.contains ("\"privacyStatus\": \"public\"")) << raw.body;
        }
    }
    // The manager lists the task until it has ended; waiting here keeps the server and the folder
    // alive for as long as the upload uses them.
    ASSERT_TRUE (waitUntil ([&] { return !ServiceManager::getInstance()->getServiceTask (service.get()); }));
}

// "Logout" in the form revokes the grant, stores the empty token and shows the Google login, whose
// cancel ends the flow with nothing uploaded.
TEST_F (YoutubeServiceTest, LogoutShowsTheLoginWhoseCancelFails)
{
    tokens.setText (YoutubeService::kTokenSettingId,
                    documentOf ("A", "3600", "R", juce::Time::currentTimeMillis()));
    auto service = start();
    juce::String loginTitle;
    bool failed = false;
    runWithSteps (
        [&]
        {
            // This result only says whether the flow could start. A cancel in a later form doesn't
            // turn it into a failure, so the missing task is what shows that nothing uploads.
            failed = service->upload (details()).failed;
            return 0;
        },
        {onModal<remote_media::YoutubeUploadDetailsForm> (
             [] (auto& form) { named<juce::Button> (form, "Logout")->triggerClick(); }),
         onModal<remote_media::GoogleLoginForm> (
             [&] (auto& form)
             {
                 // The title belongs to the dialog window around the form, and has to be read
                 // before Cancel closes it.
                 loginTitle = form.template findParentComponentOfClass<juce::DialogWindow>()->getName();
                 named<juce::Button> (form, "Cancel")->triggerClick();
             })});
    EXPECT_FALSE (failed) << "the flow started";
    EXPECT_FALSE (remote_media::ServiceManager::getInstance()->getServiceTask (service.get()))
        << "the login was cancelled: nothing uploads";
    EXPECT_EQ ("Google", loginTitle);
    EXPECT_EQ (1, server.linesStartingWith ("GET /o/oauth2/revoke?token=A").size());
    const auto stored =
        remote_media::AuthInfo::readTokenDocument (tokens.getText (YoutubeService::kTokenSettingId));
    EXPECT_EQ ("", stored["access_token"]);
}

// A code arriving while the Google login is open completes it; a callback for another service is
// declined.
TEST_F (YoutubeServiceTest, ACodeArrivingDuringTheLoginCompletesIt)
{
    // No grant is stored, so the flow opens with the login and not with the details.
    auto service = start();
    bool failed = false, declined = false;
    runWithSteps (
        [&]
        {
            failed = service->upload (details()).failed;
            return 0;
        },
        {onModal<remote_media::GoogleLoginForm> (
             [&] (auto&)
             {
                 // The foreign callback comes first, while the login is still waiting; the
                 // matching one then ends the login without a click, and the details form follows.
                 declined = !service->handleAuthCallback (juce::URL ("selkirt://auth/dailymotion/?code=x"));
                 EXPECT_TRUE (service->handleAuthCallback (juce::URL ("selkirt://auth/youtube/?code=abc")));
             }),
         onModal<remote_media::YoutubeUploadDetailsForm> (
             [] (auto& form) { named<juce::Button> (form, "Cancel")->triggerClick(); })});
    EXPECT_FALSE (failed) << "the flow started";
    EXPECT_FALSE (remote_media::ServiceManager::getInstance()->getServiceTask (service.get()))
        << "the details were cancelled: nothing uploads";
    EXPECT_TRUE (declined);
    bool exchanged = false;
    // The last token request decides, since the flag is set anew for each one. The "&" after the
    // code makes sure that "abc" is the whole value.
    for (int i = 1; i <= server.count(); ++i)
        if (const Raw raw (server.request (i)); raw.line.startsWith ("POST /o/oauth2/token"))
            exchanged = raw.body.startsWith ("code=abc&");
    EXPECT_TRUE (exchanged);
    EXPECT_FALSE (youtube (service).getToken().isEmpty());
}

// With a limit of 3 and one fixed tag two typed tags are kept.
TEST_F (YoutubeServiceTest, TheDetailsFormCutsTagsToTheLimit)
{
    auto service = start();
    auto& infos = const_cast<remote_media::YoutubeServiceInfos&> (youtube (service).getServiceInfos());
    remote_media::YoutubeUploadDetails edited;
    // The fixed tag counts towards the limit: 3 less 1 leaves room for two, so "a,b,c,d" is cut to
    // "a,b".
    edited.maxTags = 3;
    edited.extraTags = {"Halvorn"};
    remote_media::YoutubeUploadDetailsForm form (infos, &edited, nullptr);
    // The change message has to be sent, as the form reacts to it; the edited details follow a
    // little later, hence the wait.
    named<juce::TextEditor> (form, "tags")->setText ("a,b,c,d", true);
    ASSERT_TRUE (waitUntil ([&] { return edited.tags.size() == 2; }));
    EXPECT_EQ ("a,b", named<juce::TextEditor> (form, "tags")->getText());
    ASSERT_TRUE (waitUntil ([&] { return edited.privacyStatus == "public"; }));
}

// A watch link gives one record from the feed; without "v" an empty id; a stream entry of the wanted
// type, else the first, resolves the playable form; "fail" and the identity form give nothing.
TEST_F (YoutubeServiceTest, WatchLinksAreRemoteTracks)
{
    auto service = start();
    auto& youtubeService = youtube (service);
    server.reply (
        "/feeds/api/videos/abc",
        "200 OK\n\n{\"entry\":{\"title\":{\"$t\":\"Song\"},\"author\":[{\"name\":{\"$t\":\"Kim\"}}]}}");
    auto list = youtubeService.getRemoteTracks ("https://www.youtube.com/watch?v=abc", true, true, {}, 0, 10,
                                                nullptr, nullptr);
    ASSERT_EQ (1, list.tracks.size());
    // Refers into the list, so it must not be used once the list is assigned again below.
    const auto& track = list.tracks.getReference (0);
    EXPECT_EQ ("remote-track://Youtube/id/abc", track.identityUrl);
    EXPECT_EQ ("remote-track://Youtube/abc", track.url);
    EXPECT_EQ ("remote-track://Youtube/abc", track.playableUrl);
    EXPECT_EQ ("Song", track.title);
    EXPECT_EQ (juce::var ("Kim"), track.properties["artist"]);
    EXPECT_EQ (juce::var ("Song"), track.properties["title"]);
    EXPECT_EQ ("GET /feeds/api/videos/abc?fields=title,author&alt=json HTTP/1.1",
               Raw (server.request (server.count())).line);

    // The id decodes to "a/../b?c#d&e". Sent unescaped, its slashes would change the path and its
    // "?" would start the query early.
    youtubeService.getRemoteTracks ("https://www.youtube.com/watch?v=a%2F..%2Fb%3Fc%23d%26e", true, true, {},
                                    0, 10, nullptr, nullptr);
    EXPECT_EQ ("GET /feeds/api/videos/a%2F..%2Fb%3Fc%23d%26e?fields=title,author&alt=json HTTP/1.1",
               Raw (server.request (server.count())).line)
        << "the link's id stays one segment of the path";

    // With no id the request ends at the slash. This entry has no author, which leaves the artist
    // void instead of an empty text.
    server.reply ("/feeds/api/videos/", "200 OK\n\n{\"entry\":{\"title\":{\"$t\":\"X\"}}}");
    list = youtubeService.getRemoteTracks ("https://www.youtube.com/watch", true, true, {}, 0, 10, nullptr,
                                           nullptr);
    ASSERT_EQ (1, list.tracks.size());
    EXPECT_EQ ("remote-track://Youtube/", list.tracks[0].url);
    EXPECT_TRUE (list.tracks[0].properties["artist"].isVoid());
    EXPECT_EQ (
        0, youtubeService.getRemoteTracks ("ftp://x", true, true, {}, 0, 10, nullptr, nullptr).tracks.size());

    // Escaped twice because the formats nest: the address is one value inside an entry, and the
    // entry is one item of the map. "x=1" becomes "x%3D1" and then "x%253D1", while the comma that
    // joins the entries stays plain.
    const auto first = juce::URL::addEscapeChars (
        "type=video/mp4&url=" + juce::URL::addEscapeChars ("http://cdn.invalid/a?x=1", true), true);
    const auto second = juce::URL::addEscapeChars (
        "type=video/webm&url=" + juce::URL::addEscapeChars ("http://cdn.invalid/b", true), true);
    server.reply ("/get_video_info",
                  "200 OK\n\nstatus=ok&url_encoded_fmt_stream_map=" + first + "," + second);
    EXPECT_EQ ("http://cdn.invalid/a?x=1", youtubeService.resolve ("abc", {}));
    EXPECT_EQ ("http://cdn.invalid/b", youtubeService.resolve ("abc", "video/webm"));
    juce::String headers;
    EXPECT_EQ ("http://cdn.invalid/a?x=1",
               youtubeService.getRemoteTrackURL ("remote-track://Youtube/abc", headers).toString (true));
    EXPECT_EQ ("GET /get_video_info?video_id=abc&el=vevo&el=embedded&asv=2&sts=15902 HTTP/1.1",
               Raw (server.request (server.count())).line);
    // What follows the service's name is taken whole as the video id, so the identity form asks
    // for "id/abc".
    youtubeService.getRemoteTrackURL ("remote-track://Youtube/id/abc", headers);
    EXPECT_TRUE (
        Raw (server.request (server.count())).line.startsWith ("GET /get_video_info?video_id=id/abc&"));
    // The stream map is still usable, so the empty answer comes from the status alone.
    server.reply ("/get_video_info", "200 OK\n\nstatus=fail&url_encoded_fmt_stream_map=" + first);
    EXPECT_EQ ("", youtubeService.resolve ("abc", {}));
}

} // namespace sharing_youtube_service_test
