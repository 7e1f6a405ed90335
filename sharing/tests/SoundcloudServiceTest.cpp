/*
 * These tests run the SoundCloud service as the program does, started by the service manager, with
 * a recording server as the remote side and its tokens in a settings folder of the test. They
 * follow a login from its page address through the exchange of the code to the stored document,
 * and an upload through its modal forms to the request sent. runWithSteps() starts a flow and
 * works its forms step by step. The results are read from the server's requests and the stored
 * token, so replies and stored tokens must be in place before the service starts or the flow needs
 * them.
 */
#include "sharing/RemoteSettings.h"
#include "sharing/ServiceManager.h"
#include "sharing/SoundcloudService.h"
#include "sharing/tests/support/FormTestSupport.h"
#include "sharing/tests/support/ServiceTestSupport.h"
#include "sharing/tests/support/SoundcloudTestSupport.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace sharing_soundcloud_service_test
{

using namespace sharing_soundcloud_testing;
using namespace sharing_form_testing;
using remote_media::ServiceManager;
using remote_media::SoundcloudAuthToken;
using remote_media::SoundcloudService;
using remote_media::SoundcloudServiceInfos;
using sharing_recording::Raw;
using testing_support::waitUntil;

/** The program's service manager with SoundCloud on the recording server, its tokens in a folder of the
    test. */
struct SoundcloudServiceTest : sharing_service_testing::ServiceOnServerTest
{
    SoundcloudServiceTest() : ServiceOnServerTest ("SoundCloud") {}

    void SetUp() override
    {
        // An ASSERT that fails in the base class returns only from the base's SetUp, so the
        // failure has to be looked for here before the server is used.
        ServiceOnServerTest::SetUp();
        if (HasFatalFailure())
            return;
        // Replies for the ordinary course: a code is exchanged for the token "N", and an upload
        // gets an id and a link. A test that needs another answer sets the same path again, which
        // replaces the reply.
        server.reply ("/oauth2/token", "200 OK\n\n{\"access_token\":\"N\"}");
        server.reply ("/tracks.json", "201 Created\n\n{\"id\":7,\"permalink_url\":\"http://sc/t\"}");
    }

    // A test that wants to begin logged in writes the token document before calling this;
    // otherwise the first upload shows the login form.
    core::Ref<remote_media::Service> start()
    {
        auto configuration = configurationFor (server);
        configuration.set ("SOUNDCLOUD_ENABLED", "true");
        return sharing_service_testing::startService (configuration, "SoundCloud");
    }

    SoundcloudService& soundcloud (const core::Ref<remote_media::Service>& service)
    {
        return *dynamic_cast<SoundcloudService*> (service.get());
    }

    /** The bodies of the requests so far whose request line starts with the text. */
    juce::StringArray bodiesOf (const juce::String& start)
    {
        // Bodies are kept in order of arrival and nothing is ever cleared, so index 0 is the
        // test's first matching request and index 1 the second, even after a logout. A space at
        // the end of the searched text also fixes where the request's address ends.
        juce::StringArray bodies;
        for (int i = 1; i <= server.count(); ++i)
            if (const Raw raw (server.request (i)); raw.line.startsWith (start))
                bodies.add (raw.body);
        return bodies;
    }

    // Reads the settings and not the service's memory, so it shows what would survive a restart. A
    // document that is missing or has been emptied gives an empty text, which is what the logout
    // checks expect.
    juce::String storedToken()
    {
        return remote_media::AuthInfo::readTokenDocument (
            tokens.getText (SoundcloudService::kTokenSettingId))["access_token"];
    }

    // The recording is really written, since an upload reads it. The one extra tag and the limit
    // of five matter to the form test, where they decide how many of the user's tags remain.
    remote_media::UploadDetails details()
    {
        remote_media::UploadDetails given;
        given.filePath = given.sourceFilePath = folder.file ("take.ogg").getFullPathName();
        juce::File (given.filePath).replaceWithText ("AUDIO");
        given.title = "T";
        given.extraTags = {"Halvorn"};
        given.maxTags = 5;
        return given;
    }
};

// The connect page's parameters in order over https by default; the exchange's form in order; the
// document's one key; a document without it is logged out; logout asks nothing; the account's fields.
TEST_F (SoundcloudServiceTest, TheTokenAsksForANonExpiringGrantAndKeepsOneKey)
{
    // With an empty configuration the built-in addresses apply, so the connect page is checked as
    // the program ships it and not as redirected to the test server.
    SoundcloudServiceInfos shipped ({});
    const auto login = SoundcloudAuthToken (shipped, {}).getLoginPageURL();
    EXPECT_EQ (juce::StringArray ({"client_id", "redirect_uri", "response_type", "scope", "state"}),
               login.getParameterNames());
    EXPECT_EQ ("https://auth.halvorn.com/soundcloud/?", login.getParameterValues()[1]);
    EXPECT_EQ ("code", login.getParameterValues()[2]);
    EXPECT_EQ ("non-expiring", login.getParameterValues()[3]);

    server.reply ("/me.json", "200 OK\n\n{\"id\":42,\"username\":\"U\",\"avatar_url\":\"http://p\","
                              "\"followers_count\":3,\"track_count\":4,\"public_favorites_count\":5,"
                              "\"permalink_url\":\"http://sc/u\"}");
    SoundcloudServiceInfos infos (configurationFor (server));
    SoundcloudAuthToken token (infos, documentOf ("old"));
    // A token built from a document loads its account at once on its thread. Waiting here keeps
    // that request for "old" apart from what the exchange causes.
    ASSERT_TRUE (waitUntil ([&] { return !token.isThreadRunning(); }));
    // The exchange is complete when the call returns, so its request and the new token are checked
    // without waiting. The "&" and "=" in the code show that it is escaped in the form: "c&=" is
    // sent as "c%26%3D".
    token.exchangeCode ("c&=");
    EXPECT_EQ ("code=c%26%3D&client_id=I&client_secret=S&redirect_uri=" +
                   juce::URL::addEscapeChars (server.origin() + "/soundcloud/?", true) +
                   "&grant_type=authorization_code",
               bodiesOf ("POST /oauth2/token")[0]);
    EXPECT_EQ ("N", token.getAccessToken (true));
    const auto kept = remote_media::AuthInfo::readTokenDocument (token.saveToText());
    // The grant does not expire, so neither a refresh token nor an expiry time is kept beside the
    // access token.
    EXPECT_EQ (1, kept.size());
    EXPECT_EQ ("N", kept["access_token"]);
    EXPECT_TRUE (token.saveToText().contains ("<SoundcloudAuth"));

    const auto account = infos.requestAccount (token);
    EXPECT_EQ ("42", account->id);
    EXPECT_EQ ("U", account->name);
    EXPECT_EQ ("http://p", account->pictureUrl);
    EXPECT_EQ (juce::var (5), account->properties["public_favorites_count"]);
    EXPECT_EQ (juce::var ("http://sc/u"), account->properties["permalink_url"]);
    // The space after "N" ends the request's address, so the token must be the only parameter.
    EXPECT_FALSE (bodiesOf ("GET /me.json?oauth_token=N ").isEmpty());

    // The new token may still be loading its account. Counting before that ends would let its
    // request look like one made by the logout.
    ASSERT_TRUE (waitUntil ([&] { return !token.isThreadRunning(); }));
    const auto before = server.count();
    EXPECT_TRUE (token.logout());
    EXPECT_TRUE (token.isEmpty());
    // The same wait is needed after the logout, as a request still on its way would otherwise be
    // missed by the count.
    ASSERT_TRUE (waitUntil ([&] { return !token.isThreadRunning(); }));
    EXPECT_EQ (before, server.count()) << "nothing is revoked, and no account asked without a token";

    // Only the access token decides whether a login exists: a document with nothing but a refresh
    // token counts as empty.
    juce::StringPairArray other;
    other.set ("refresh_token", "R");
    SoundcloudAuthToken withoutKey (infos,
                                    remote_media::AuthInfo::writeTokenDocument ("SoundcloudAuth", other));
    EXPECT_TRUE (withoutKey.isEmpty());
}

// The service's fixed answers.
TEST_F (SoundcloudServiceTest, TheServiceTakesAudio)
{
    auto service = start();
    ASSERT_NE (nullptr, service);
    EXPECT_EQ (juce::StringArray ({"ogg", "mp2", "mp3", "aac", "amr", "wma", "mp4", "m4a"}),
               service->getAcceptedExtensions());
    EXPECT_EQ (4, service->getKindMask());
    EXPECT_TRUE (service->supportsRemoteTracks() && service->supportsUpload() && service->hasLogin());
}

// A code arriving while the login form shows completes it; without a form a waiting login's code is
// exchanged and stored; another case of the path, an empty code, or no waiting login change nothing.
TEST_F (SoundcloudServiceTest, CallbacksCompleteAWaitingLoginOnly)
{
    auto service = start();
    // Two of the flags start as true, the opposite of what is expected, so the test fails if the
    // step that sets them never runs.
    bool failed = false, otherCase = true, emptyCode = true;
    // The first function starts the flow and the steps act on its forms in the order they appear.
    // No token is stored, so the login comes first, and the details form follows only after a code
    // was accepted.
    runWithSteps (
        [&]
        {
            failed = service->upload (details()).failed;
            return 0;
        },
        {onModal<remote_media::SoundcloudLoginForm> (
             [&] (auto&)
             {
                 // The first two callbacks must leave the login waiting, otherwise the third would
                 // find nothing to complete. The path is compared with its case: "SoundCloud" is
                 // refused where "soundcloud" is taken.
                 otherCase = service->handleAuthCallback (juce::URL ("selkirt://auth/SoundCloud/?code=x"));
                 emptyCode = service->handleAuthCallback (juce::URL ("selkirt://auth/soundcloud/?code="));
                 EXPECT_TRUE (
                     service->handleAuthCallback (juce::URL ("selkirt://auth/soundcloud/?code=abc")));
             }),
         onModal<remote_media::SoundcloudUploadDetailsForm> (
             [] (auto& form) { named<juce::Button> (form, "Cancel")->triggerClick(); })});
    // A started flow does not report failure even if the user cancels it later. Whether anything
    // uploads is seen from the manager, which has no task for the service then.
    EXPECT_FALSE (failed) << "the flow started";
    EXPECT_FALSE (remote_media::ServiceManager::getInstance()->getServiceTask (service.get()))
        << "the details were cancelled: nothing uploads";
    EXPECT_FALSE (otherCase);
    EXPECT_FALSE (emptyCode);
    // Three callbacks arrived but only one caused an exchange, the one with the code "abc".
    ASSERT_EQ (1, bodiesOf ("POST /oauth2/token").size());
    EXPECT_TRUE (bodiesOf ("POST /oauth2/token")[0].startsWith ("code=abc&"));
    EXPECT_EQ ("N", storedToken());

    service->logout();
    EXPECT_EQ ("", storedToken());
    server.reply ("/oauth2/token", "200 OK\n\n{\"access_token\":\"P\"}");
    // The callback returns true because the address is one of the service's own, which does not
    // mean that its code was used: the number of exchanges stays at one.
    EXPECT_TRUE (service->handleAuthCallback (juce::URL ("selkirt://auth/soundcloud/?code=unasked")));
    EXPECT_EQ (1, bodiesOf ("POST /oauth2/token").size()) << "no login waited";
    // Marks a login as waiting, as if the user had just been sent to the connect page. Without it
    // the next code would be dropped like the one before.
    remote_media::Service::noteAuthorizePageOpened ("SoundCloud");
    EXPECT_TRUE (service->handleAuthCallback (juce::URL ("selkirt://auth/soundcloud/?code=def")));
    // With no form open the exchange goes on after the callback has returned, so its result must
    // be waited for.
    EXPECT_TRUE (waitUntil ([&] { return storedToken() == "P"; })) << "stored once the exchange is done";
    EXPECT_TRUE (bodiesOf ("POST /oauth2/token")[1].startsWith ("code=def&"));
}

// "Logout" clears the stored token and shows the login, whose cancel ends the flow with nothing uploaded.
TEST_F (SoundcloudServiceTest, LogoutShowsTheLoginWhoseCancelFails)
{
    // Stored before the start, so the service comes up logged in and the upload opens the details
    // form directly.
    tokens.setText (SoundcloudService::kTokenSettingId, documentOf ("A"));
    auto service = start();
    juce::String loginTitle, storedThen;
    bool failed = false;
    runWithSteps (
        [&]
        {
            failed = service->upload (details()).failed;
            return 0;
        },
        {onModal<remote_media::SoundcloudUploadDetailsForm> (
             [] (auto& form) { named<juce::Button> (form, "Logout")->triggerClick(); }),
         onModal<remote_media::SoundcloudLoginForm> (
             [&] (auto& form)
             {
                 // Read while the login is showing, to catch the state between the logout and the
                 // cancel. The document is still there with its key at that moment; the value read
                 // from it after the flow is empty.
                 storedThen = tokens.getText (SoundcloudService::kTokenSettingId);
                 // The title belongs to the dialog window around the form. The word "template" is
                 // required because the form's type depends on the generic lambda's parameter.
                 loginTitle = form.template findParentComponentOfClass<juce::DialogWindow>()->getName();
                 named<juce::Button> (form, "Cancel")->triggerClick();
             })});
    EXPECT_FALSE (failed) << "the flow started";
    EXPECT_FALSE (remote_media::ServiceManager::getInstance()->getServiceTask (service.get()))
        << "the login was cancelled: nothing uploads";
    EXPECT_EQ ("SoundCloud", loginTitle);
    EXPECT_TRUE (storedThen.contains ("access_token"));
    EXPECT_EQ ("", storedToken());
}

// The form's layout; Ok with an empty title stays; four tags under a limit of five with two extra tags
// keep three; Ok with a title uploads them with the untouched sharing "public".
TEST_F (SoundcloudServiceTest, TheFormKeepsItsLimitsAndUploads)
{
    tokens.setText (SoundcloudService::kTokenSettingId, documentOf ("A"));
    auto service = start();
    juce::Rectangle<int> toggle, privacy, ok;
    juce::String tagsShown;
    bool stayed = false;
    // The same form is handled by four steps in turn: fill it in, press Ok, look at it again,
    // press Ok again. The third step finds a details form only if the empty title kept it open,
    // which is what "stayed" records.
    runWithSteps (
        [&]
        {
            EXPECT_FALSE (service->upload (details()).failed);
            return 0;
        },
        {onModal<remote_media::SoundcloudUploadDetailsForm> (
             [&] (auto& form)
             {
                 // A fixed size makes the positions predictable. With a margin of 20 on both
                 // sides, 258 of the 298 remain for the row: 158 for the toggle, a gap of 20 and
                 // 80 for the privacy choice, which ends at 278.
                 form.setSize (298, 572);
                 toggle = named<juce::Component> (form, "Post Tracklist as comments")->getBounds();
                 privacy = named<juce::Component> (form, "privacy")->getBounds();
                 ok = named<juce::Component> (form, "Ok")->getBounds();
                 // The second argument makes the editor announce the change, as typing would, so
                 // the form can react to the new text.
                 named<juce::TextEditor> (form, "title")->setText ("", true);
                 named<juce::TextEditor> (form, "tags")->setText ("a,b,c,d", true);
             }),
         onModal<remote_media::SoundcloudUploadDetailsForm> (
             [&] (auto& form) { named<juce::Button> (form, "Ok")->triggerClick(); }),
         onModal<remote_media::SoundcloudUploadDetailsForm> (
             [&] (auto& form)
             {
                 stayed = true;
                 tagsShown = named<juce::TextEditor> (form, "tags")->getText();
                 named<juce::TextEditor> (form, "title")->setText ("T", true);
             }),
         onModal<remote_media::SoundcloudUploadDetailsForm> (
             [&] (auto& form) { named<juce::Button> (form, "Ok")->triggerClick(); })});
    EXPECT_EQ (juce::Rectangle<int> (20, 470, 158, 14), toggle);
    EXPECT_EQ (juce::Rectangle<int> (198, 470, 80, 14), privacy);
    EXPECT_EQ (juce::Rectangle<int> (20, 534, 119, 30), ok);
    EXPECT_TRUE (stayed);
    // Two of the five places are taken by the extra tags "Halvorn" and
    // "soundcloud:source=halvorn", which leaves three for the user, so "d" is dropped.
    EXPECT_EQ ("a,b,c", tagsShown);
    // The upload runs as a task of its own after the forms have closed, so its request is waited
    // for.
    ASSERT_TRUE (waitUntil ([&] { return bodiesOf ("POST /tracks.json").size() == 1; }));
    const auto body = bodiesOf ("POST /tracks.json")[0];
    // The user's tags come first and the extra ones after them, all separated by spaces instead of
    // the commas used in the form.
    EXPECT_EQ ("a b c Halvorn soundcloud:source=halvorn", partValueOf (body, "track[tag_list]"));
    EXPECT_EQ ("public", partValueOf (body, "track[sharing]"));
    // The task still uses the server and the recording, so it must have ended before the fixture
    // removes them.
    ASSERT_TRUE (waitUntil ([&] { return !ServiceManager::getInstance()->getServiceTask (service.get()); }));
}

} // namespace sharing_soundcloud_service_test
