/*
 * Drives the Facebook login, token, upload form and share against a recording HTTP server, with
 * the modal dialogs worked by scripted steps. The fixture sets up canned replies, folders for
 * tokens and artwork, and a loader hook that notes page addresses. A test then starts a login or
 * share, lets its steps act on the dialogs as they come up, and compares the resulting state with
 * the requests the server saw. A grant enters through the browser's redirect, the service's
 * callback address or a stored token document. Each change of grant can start an account request
 * on the token's own thread, so tests settle the token before they count requests. The loader, the
 * artwork folder and the service manager are static, so they must be reset between tests.
 */
#include "sharing/FacebookService.h"
#include "sharing/RemoteSettings.h"
#include "sharing/ServiceManager.h"
#include "sharing/UploadResultDialog.h"
#include "sharing/tests/support/FormTestSupport.h"
#include "sharing/tests/support/ServiceTestSupport.h"
#include "sharing/tests/support/YoutubeTestSupport.h"

#include "foundation/tests/support/TestSupport.h"
#include "program/Program.h"

#include <gtest/gtest.h>

#include <atomic>

namespace sharing_facebook_test
{

using namespace sharing_form_testing;
using remote_media::FacebookAuthToken;
using remote_media::FacebookService;
using remote_media::FacebookServiceInfos;
using remote_media::FacebookUploadDetails;
using remote_media::FacebookUploadDetailsForm;
using remote_media::FacebookUploadTask;
using remote_media::ServiceManager;
using sharing_recording::Raw;
using sharing_recording::RecordingServer;
using testing_support::waitUntil;

// Takes juce::String values, so computed entries such as redirect (server, "") can stand beside
// literals in an expected list.
juce::StringArray strings (std::initializer_list<juce::String> texts)
{
    juce::StringArray array;
    for (const auto& text : texts)
        array.add (text);
    return array;
}

/** The current program, "Selkirt", recording whether each user identity arrived on the message thread. */
class IdentityProgram : public program::Program
{
public:
    // The first name is the one the form's account line must end with: "Ann mixed a playlist on
    // Selkirt".
    IdentityProgram()
        : Program ("Selkirt", "Halvorn", "com.halvorn.selkirt", "", {1, 4, 10, "Release"}, juce::URL(),
                   juce::URL())
    {
    }

    int run (const lube::Properties&, const lube::Values&) override { return 0; }
    void userIdentified (const juce::String& userName, const juce::String& email) override
    {
        identities.add (userName + " " + email);
        // Once set, the flag stays set, so a later call on the right thread cannot hide an earlier
        // one on the wrong thread.
        offMessageThread = offMessageThread || !juce::MessageManager::getInstance()->isThisTheMessageThread();
    }

    juce::StringArray identities;
    // Atomic because, in the very case it reports, it is written on another thread while the test
    // reads it on the message thread.
    std::atomic<bool> offMessageThread{false};
};

/** Facebook on the recording server, its tokens and artwork files in folders of the test, the browser's
    page loads recorded instead of made. */
struct FacebookTest : sharing_service_testing::ServiceOnServerTest
{
    FacebookTest() : ServiceOnServerTest ("Facebook") {}

    // Built with the fixture, so it exists before SetUp() or a test body can start an account
    // request that names a user.
    IdentityProgram program;
    sharing_youtube_testing::RunningTask runner;
    // The addresses in the order the browser asked for them. Tests clear it before the part they
    // want to count.
    juce::StringArray loaded;
    // The form test hands the form this object's address and reads the typed title back from it,
    // so it has to outlive the form.
    FacebookUploadDetails details;

    void SetUp() override
    {
        // A fatal assertion in the base's setup leaves only that function, so the check below is
        // what keeps this one from going on with a half-made fixture.
        ServiceOnServerTest::SetUp();
        if (HasFatalFailure())
            return;
        // The hook is static and serves every browser, and it must be in place before a token
        // exists: an expired grant opens the login page without being asked. It captures this
        // fixture, so TearDown() has to clear it.
        FacebookAuthToken::WebBrowser::testLoader = [this] (FacebookAuthToken::WebBrowser&,
                                                            const juce::String& url) { loaded.add (url); };
        // The folder is made before the upload task is pointed at it; the playlist test later
        // counts the files left there.
        folder.file ("artwork").createDirectory();
        remote_media::UploadTask::artworkFolder = folder.file ("artwork");
        // PORT stands for the server's own port: the form test expects the picture address to come
        // out as origin() + "/ann.png".
        server.reply ("/me", "200 OK\n\n{\"id\":\"7\",\"name\":\"Ann\",\"email\":\"ann@example.com\","
                             "\"picture\":{\"data\":{\"url\":\"http://127.0.0.1:PORT/ann.png\"}}}");
        server.reply ("/v2.1/me/staging_resources", "200 OK\n\n{\"uri\":\"fbstaging://res/1\"}");
        server.reply ("/v2.1/me/com_halvorn_cordel:mix", "200 OK\n\n{\"id\":\"55_66\"}");
        // A query string and not JSON: %2B decodes to a plus sign, so the access token is "C+1",
        // with a lifetime of 5184000 seconds.
        server.reply ("/oauth/access_token", "200 OK\n\naccess_token=C%2B1&expires=5184000");
        details.title = "Night Set";
        details.description = "Hear this";
        // Empty slides are enough, because the tests look at their number alone: twelve give "(12
        // tracks)" in the form and in the story.
        for (int i = 0; i < 12; ++i)
            details.slides.add ({});
    }
    void TearDown() override
    {
        // The hooks outlast the base's teardown, so a page load during it still goes to the
        // recorder. Clearing them afterwards keeps the next test from calling into a fixture that
        // is gone.
        ServiceOnServerTest::TearDown();
        FacebookAuthToken::WebBrowser::testLoader = nullptr;
        remote_media::UploadTask::artworkFolder = juce::File();
    }

    juce::StringPairArray configuration()
    {
        auto values =
            sharing_service_testing::enabledOnServer (server, "FACEBOOK", {"WEB_ORIGIN", "GRAPH_ORIGIN"});
        // This address does not lead to the server. The playlist test expects it quoted as the
        // story's "url".
        values.set ("FACEBOOK_SITE_ADDRESS", "https://site.example");
        return values;
    }

    core::Ref<remote_media::Service> start()
    {
        // A test that wants to begin logged in calls storeValidGrant() before this, so that the
        // service finds the grant in the settings when it starts.
        return sharing_service_testing::startService (configuration(), "Facebook");
    }

    static FacebookService& facebook (const core::Ref<remote_media::Service>& service)
    {
        // The service must be a FacebookService. The reference is borrowed, so the caller keeps
        // its Ref for as long as it uses the result or the token taken from it.
        return *dynamic_cast<FacebookService*> (service.get());
    }

    /** A token document; a lifetime of nullptr leaves "expires" out. */
    static juce::String grantOf (const juce::String& access, const char* lifetime, juce::int64 generatedMs)
    {
        // The order of these calls is the order of the keys that the first test checks in a saved
        // document. The time is written with one decimal, so 1000 becomes "1000.0".
        juce::StringPairArray grant;
        grant.set ("access_token", access);
        if (lifetime != nullptr)
            grant.set ("expires", lifetime);
        grant.set ("generationTime", juce::String ((double)generatedMs, 1));
        return remote_media::AuthInfo::writeTokenDocument ("FacebookAuth", grant);
    }

    void storeValidGrant (const juce::String& access)
    {
        // Generated now with a lifetime of 3600 seconds, the grant stays valid for an hour, far
        // longer than a test runs.
        tokens.setText (FacebookService::kTokenSettingId,
                        grantOf (access, "3600", juce::Time::currentTimeMillis()));
    }

    juce::StringArray linesStartingWith (const juce::String& start)
    {
        return server.linesStartingWith (start);
    }
    std::vector<int> requestsStartingWith (const juce::String& start)
    {
        return server.requestsStartingWith (start);
    }

    /** Whether the token's login dialog is the modal window. */
    static bool loginShowing (FacebookAuthToken& token)
    {
        // The check for null matters: a browser outside a dialog has no DialogWindow parent, and
        // without a modal component two null pointers would compare equal and report a login that
        // is not there. The comparison also tells this token's dialog from a form or result
        // dialog.
        auto* modal = juce::Component::getCurrentlyModalComponent();
        return modal != nullptr &&
               token.getBrowser().findParentComponentOfClass<juce::DialogWindow>() == modal;
    }

    /** Logs the service in and tells whether it is, when told: 1 or 0 (kNotTold while the login is up). */
    static int logIn (remote_media::Service& service)
    {
        // The callback can run after this function has returned, when the dialog closes. It shares
        // ownership of the number, so a late call writes to live memory; the value returned is the
        // one known when login() came back.
        auto loggedIn = std::make_shared<int> (kNotTold);
        service.login (true, false, [loggedIn] (bool in) { *loggedIn = in ? 1 : 0; });
        return *loggedIn;
    }

    /** A step for when the token's login dialog shows. */
    static Step onLogin (FacebookAuthToken& token, std::function<void()> action)
    {
        // The step keeps a reference, so the token must live until the steps have run.
        return Step ([&token] { return loginShowing (token); }, std::move (action));
    }

    static juce::String redirect (const RecordingServer& on, const juce::String& fragment)
    {
        // The fragment brings its own "#". With an empty one this is the plain address sent as
        // redirect_uri.
        return on.origin() + "/connect/login_success.html" + fragment;
    }

    /** Waits for the token's account thread, which the grant's changes start. */
    static void settle (FacebookAuthToken& token)
    {
        // An assertion in a helper leaves only the helper: after a timeout the test is marked
        // failed but its body goes on.
        ASSERT_TRUE (waitUntil ([&] { return !token.isThreadRunning(); }));
    }
};

// The document's keys in order; a stored grant past its lifetime, or without "expires", shows the login page
// after the current message, asking for a token; logging out sends nothing and keeps the lifetime.
TEST_F (FacebookTest, AnExpiredStoredGrantShowsTheLoginPageAfterTheCurrentMessage)
{
    // Declared before the tokens built on it, so it is destroyed after them.
    FacebookServiceInfos infos (configuration());
    // The manager keeps the login dialog.
    ServiceManager::create (configuration());
    // The grant below was made 120 seconds ago, so a lifetime of 60 ended a minute ago. The null
    // pointer needs its cast because the list's element type is deduced and must be the same for
    // both entries.
    for (const char* lifetime : {"60", (const char*)nullptr})
    {
        SCOPED_TRACE (lifetime != nullptr ? lifetime : "no expires");
        loaded.clear();
        // Starts at the value that fails, so the check below also notices if the function under
        // runWithSteps never ran.
        bool modalAtOnce = true;
        std::unique_ptr<FacebookAuthToken> token;
        runWithSteps (
            [&]
            {
                token = std::make_unique<FacebookAuthToken> (
                    infos, grantOf ("old", lifetime, juce::Time::currentTimeMillis() - 120000));
                modalAtOnce = juce::Component::getCurrentlyModalComponent() != nullptr;
                // Both conditions are needed. Before the dialog comes up loginShowing() is false
                // too, so without the recorded page the wait would end at once, before the step
                // has closed anything.
                waitUntil ([&] { return !loaded.isEmpty() && !loginShowing (*token); });
                // The token is tested for null first because the step may be asked before the
                // assignment above has been made.
                return 0;
            },
            {Step ([&] { return token != nullptr && loginShowing (*token); }, [] { closeModal (0); })});
        EXPECT_FALSE (modalAtOnce);
        ASSERT_EQ (1, loaded.size());
        const juce::URL page (loaded[0]);
        EXPECT_TRUE (loaded[0].startsWith (server.origin() + "/dialog/oauth?"));
        // Names and values are compared as ordered lists, so an additional, missing or moved
        // parameter fails the test.
        EXPECT_EQ (juce::StringArray ({"client_id", "redirect_uri", "scope", "response_type"}),
                   page.getParameterNames());
        EXPECT_EQ (strings ({"I", redirect (server, ""), "publish_actions,email", "token"}),
                   page.getParameterValues());
        EXPECT_TRUE (token->hasExpired());
        EXPECT_FALSE (token->isEmpty()) << "an expired grant is still held";
        // The next turn replaces the token, and the token's thread should have ended by then.
        settle (*token);
    }

    // Taken once and kept, so that the very same number can be looked for in the saved document.
    const auto generated = juce::Time::currentTimeMillis();
    FacebookAuthToken held (infos, grantOf ("A", "3600", generated));
    settle (held);
    const auto document = held.saveToText();
    // Comparing positions checks the order of the keys without fixing the rest of the document's
    // text.
    EXPECT_TRUE (document.indexOf ("\"access_token\"") < document.indexOf ("\"expires\"") &&
                 document.indexOf ("\"expires\"") < document.indexOf ("\"generationTime\""))
        << document;
    EXPECT_TRUE (document.contains ("val=\"3600\"") &&
                 document.contains ("val=\"" + juce::String ((double)generated, 1) + "\""))
        << document;
    EXPECT_FALSE (held.hasExpired());
    // Counted after settle(), so the account request of the new grant is already in the number and
    // cannot be taken for one sent by the logout.
    const auto before = server.count();
    EXPECT_TRUE (held.logout());
    settle (held);
    EXPECT_TRUE (held.isEmpty());
    EXPECT_EQ (before, server.count()) << "a logout sends nothing";
    EXPECT_TRUE (held.saveToText().contains ("val=\"3600\"")) << "the lifetime stays";
    // The one entry is from the loop's second turn, which cleared the list first. The valid grant
    // and the logout added none.
    EXPECT_TRUE (loaded.size() == 1) << "no further login page";

    // One text is no XML at all and the other is an element cut short. Both must give an empty
    // token.
    for (const auto* broken : {"not a document", "<FacebookAuth"})
    {
        FacebookAuthToken restored (infos, broken);
        EXPECT_TRUE (restored.isEmpty()) << broken;
    }
}

// The redirect address with the grant after "#" closes the dialog and stores it for its lifetime; other
// addresses load; one without either value stores nothing; the same values from outside are refused; a code
// is taken only while the login shows, its reply read as a query string.
TEST_F (FacebookTest, OnlyTheOwnBrowserHandsOverAGrant)
{
    auto service = start();
    auto& token = facebook (service).getToken();
    auto& browser = token.getBrowser();
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 1000, 500), browser.getBounds());

    bool other = false, closedWithout = true;
    runWithSteps ([&] { return logIn (*service); },
                  {onLogin (token,
                            [&]
                            {
                                // pageAboutToLoad() answers true to let a page load. The login
                                // page itself has to pass, or no one could log in.
                                other = browser.pageAboutToLoad (server.origin() + "/dialog/oauth?x=1");
                                // False stops the load: the values are taken from the fragment,
                                // here "T" for 3600 seconds, and the success page is not fetched.
                                closedWithout = !browser.pageAboutToLoad (
                                    redirect (server, "#access_token=T&expires_in=3600"));
                            })});
    EXPECT_TRUE (other);
    EXPECT_TRUE (closedWithout);
    EXPECT_EQ ("T", token.getAccessToken (false));
    // Read from the settings and not from the token, to show that the grant would still be there
    // after a restart.
    const auto stored = tokens.getText (FacebookService::kTokenSettingId);
    EXPECT_TRUE (stored.contains ("val=\"T\"") && stored.contains ("val=\"3600\"")) << stored;
    EXPECT_FALSE (token.hasExpired());
    settle (token);

    // One value without the other, or neither, is no grant. The logout in each turn makes sure an
    // empty token is this fragment's doing and not left from before.
    for (const auto* fragment : {"#access_token=U", "#expires_in=3600", "#"})
    {
        SCOPED_TRACE (fragment);
        token.logout();
        runWithSteps ([&] { return logIn (*service); },
                      {onLogin (token, [&] { browser.pageAboutToLoad (redirect (server, fragment)); })});
        EXPECT_TRUE (token.isEmpty());
        EXPECT_FALSE (loginShowing (token));
        settle (token);
    }

    // The grant is empty and no login is showing from here on. The first two addresses carry
    // finished values and the last two a code, one of them for another service; the unchanged
    // count shows that none was traded.
    const auto before = server.count();
    for (const auto* outside : {"selkirt://auth/facebook/?access_token=X&expires_in=3600",
                                "facebook-login://auth/facebook/?access_token=X&expires_in=3600",
                                "selkirt://auth/facebook/?code=abc", "selkirt://auth/youtube/?code=abc"})
    {
        EXPECT_FALSE (ServiceManager::getInstance()->handleAuthCallback (juce::URL (outside))) << outside;
        EXPECT_TRUE (token.isEmpty()) << outside;
    }
    EXPECT_EQ (before, server.count()) << "no code exchanged without a login";

    // The first reply decodes to "C+1". The JSON one holds a token but is read as a query string
    // and so gives none, like the empty one. An empty lifetime in the table means that it is not
    // checked.
    const struct
    {
        const char* reply;
        const char* access;
        const char* lifetime;
    } exchanges[] = {{"access_token=C%2B1&expires=5184000", "C+1", "5184000"},
                     {"{\"access_token\":\"J\",\"expires_in\":60}", "", ""},
                     {"", "", ""}};
    for (const auto& e : exchanges)
    {
        SCOPED_TRACE (e.reply);
        token.logout();
        // This takes the place of the reply set for the same path in SetUp().
        server.reply ("/oauth/access_token", juce::String ("200 OK\n\n") + e.reply);
        bool taken = false;
        runWithSteps ([&] { return logIn (*service); },
                      {onLogin (token,
                                [&]
                                {
                                    // Called while the dialog is up, which is the condition for
                                    // taking a code. The answer is true for all three replies, as
                                    // it says that the code was accepted and not that the exchange
                                    // brought a grant.
                                    taken = service->handleAuthCallback (
                                        juce::URL ("selkirt://auth/facebook/?code=abc"));
                                    closeModal (0);
                                })});
        EXPECT_TRUE (taken);
        // The exchange outlives the dialog, so the token is read once no exchange is running. Read
        // earlier, it could still be empty.
        EXPECT_TRUE (waitUntil ([] { return remote_media::Service::getBackgroundExchangeCount() == 0; }))
            << "the code is traded in the background";
        EXPECT_EQ (e.access, token.getAccessToken (false));
        if (juce::String (e.lifetime).isNotEmpty())
        {
            EXPECT_TRUE (token.saveToText().contains (juce::String ("val=\"") + e.lifetime + "\""));
        }
        settle (token);
    }
    const auto posted = requestsStartingWith ("POST /oauth/access_token");
    // One post for each turn of the loop above.
    ASSERT_EQ (3u, posted.size());
    EXPECT_EQ ("POST /oauth/access_token HTTP/1.1", Raw (server.request (posted[0])).line);
    // The whole body is compared, so the order of the fields counts. The redirect address is
    // escaped as a parameter, or its own characters could be mistaken for separators.
    EXPECT_EQ ("code=abc&client_id=I&client_secret=S&redirect_uri=" +
                   juce::URL::addEscapeChars (redirect (server, ""), true) + "&grant_type=authorization_code",
               Raw (server.request (posted[0])).body);
}

// The account from "/me" on the message thread's save and identity; the form's layout, colours and
// account line; "Ok" waits for a title, outlined red meanwhile; a picked file that is no picture leaves
// "add".
TEST_F (FacebookTest, TheFormShowsTheAccountAndWaitsForATitle)
{
    FacebookServiceInfos infos (configuration());
    FacebookAuthToken token (infos, grantOf ("A", "3600", juce::Time::currentTimeMillis()));
    // Waits for the identity itself and not just for the thread: the thread posts it as a message,
    // which can still be queued when the thread has ended.
    ASSERT_TRUE (waitUntil ([&] { return program.identities.size() == 1; }));
    settle (token);
    EXPECT_FALSE (program.offMessageThread.load()) << "the settings save and the identity are posted";
    EXPECT_EQ ("Ann ann@example.com", program.identities[0]);
    EXPECT_EQ ("ann@example.com", token.getUserProperty ("email"));
    EXPECT_EQ (server.origin() + "/ann.png", token.getUserPictureUrl());
    ASSERT_EQ (1, linesStartingWith ("GET /me").size());
    // The commas between the field names go out escaped as %2C.
    EXPECT_EQ ("GET /me?access_token=A&fields=id%2Cname%2Cpicture%2Cemail HTTP/1.1",
               linesStartingWith ("GET /me")[0]);

    // Emptied before the form is made, so that the form opens in the state in which "Ok" is
    // refused.
    details.title = {};
    auto made = std::make_unique<FacebookUploadDetailsForm> (infos, &details, &token);
    // Ownership moves to show() further down. This reference stays good because the form itself
    // does not move.
    auto& form = *made;
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 498, 572), form.getBounds());
    // "add" covers exactly the rectangle of "trackImage". "remove" sits in its lower right corner:
    // 102 + 18 equals 40 + 80, and 464 + 18 equals 402 + 80.
    const struct
    {
        const char* name;
        juce::Rectangle<int> bounds;
    } layout[] = {{"Logout", {418, 8, 60, 20}},      {"userImage", {40, 76, 40, 40}},
                  {"username", {80, 76, 358, 36}},   {"description", {40, 136, 418, 246}},
                  {"trackImage", {40, 402, 80, 80}}, {"add", {40, 402, 80, 80}},
                  {"remove", {102, 464, 18, 18}},    {"title", {140, 412, 318, 35}},
                  {"Cancel", {358, 502, 100, 30}},   {"Ok", {238, 502, 100, 30}}};
    for (const auto& c : layout)
    {
        auto* child = named<juce::Component> (form, c.name);
        ASSERT_NE (nullptr, child) << c.name;
        EXPECT_EQ (c.bounds, child->getBounds()) << c.name;
    }
    EXPECT_EQ (nullptr, named<juce::Component> (form, "tags"));
    EXPECT_EQ ("Ann mixed a playlist on Selkirt", named<juce::Label> (form, "username")->getText());
    bool tracksShown = false;
    // The track label has no name to look it up by, so the children are searched for a label whose
    // name is empty.
    for (auto* child : form.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->getName().isEmpty())
            tracksShown = label->getText() == "(12 tracks)" &&
                          label->getBounds() == juce::Rectangle<int> (140, 452, 318, 20);
    EXPECT_TRUE (tracksShown);

    // Calling paint() directly draws the form without its children. The point (200, 300) lies
    // inside the description field, yet the white found there is the form's own.
    juce::Image painted (juce::Image::ARGB, 498, 572, true);
    {
        juce::Graphics g (painted);
        form.paint (g);
    }
    EXPECT_EQ (juce::Colour (0xffe9eaed), painted.getPixelAt (5, 300));
    EXPECT_EQ (juce::Colour (0xff3b5998), painted.getPixelAt (200, 20));
    EXPECT_EQ (juce::Colour (0xffdfe0e4), painted.getPixelAt (20, 300));
    EXPECT_EQ (juce::Colours::white, painted.getPixelAt (200, 300));
    const auto& look = *infos.accentLookAndFeel;
    EXPECT_EQ (juce::Colour (0xffd3d3d3).withAlpha (0.5f),
               look.findColour (juce::TextButton::buttonColourId));
    EXPECT_EQ (juce::Colour (0xff555555), look.findColour (juce::TextButton::textColourOnId));

    auto& title = *named<juce::TextEditor> (form, "title");
    // The queued messages run first, so the outline is read after the form has reacted to the
    // empty title.
    testing_support::drainMessages();
    EXPECT_EQ (juce::Colour (0xffff0000), title.findColour (juce::TextEditor::outlineColourId));
    // Starts as true, so a step that never ran fails the check just as a closed form does.
    bool closedEmpty = true;
    // The manager keeps the form's window.
    ServiceManager::create (configuration());
    // The file exists and can be read but holds plain text, so it is the decoding as an image that
    // must fail.
    folder.file ("not.png").replaceWithText ("no picture");
    bool addLeft = false;
    runUntilTold (
        [&] (auto told) { remote_media::UploadDetailsForm::show (std::move (made), told); },
        {Step ([&] { return form.isShowing(); }, [&] { named<juce::Button> (form, "Ok")->triggerClick(); }),
         Step (
             [&]
             {
                 // triggerClick() only posts the click, so its effect is looked at one step later.
                 // The form still being modal means that "Ok" did not close it.
                 closedEmpty = juce::Component::getCurrentlyModalComponent() == nullptr;
                 title.setText ("N", true);
                 // The hook stands in for the file chooser, which would otherwise wait for a user.
                 // It is cleared in the next step and not here, because the click that uses it is
                 // still queued.
                 remote_media::UploadDetailsForm::chooseArtworkFile = [&] { return folder.file ("not.png"); };
                 named<juce::Button> (form, "add")->triggerClick();
             }),
         Step (
             [&]
             {
                 remote_media::UploadDetailsForm::chooseArtworkFile = nullptr;
                 addLeft = named<juce::Component> (form, "add")->isVisible();
                 named<juce::Button> (form, "Ok")->triggerClick();
             })},
        [&] { EXPECT_NE (juce::Colour (0xffff0000), title.findColour (juce::TextEditor::outlineColourId)); });
    EXPECT_FALSE (closedEmpty) << "Ok with an empty title does nothing";
    // The form writes into the fixture's details on "Ok", so the typed title shows up here.
    EXPECT_EQ ("N", details.title);
    EXPECT_FALSE (details.artwork.isValid());
    EXPECT_TRUE (addLeft);
    // The manager keeps the form's window until it goes (now, if still there), before the token and the
    // details it uses.
    ServiceManager::shutdown();
}

// The artwork staged at its halved size (none without one), the staging reply's address in the story;
// the playlist text exactly; the post's fields in order; the reply's link, error or emptiness; the artwork
// file removed.
TEST_F (FacebookTest, TheShareStagesTheArtworkAndPublishesThePlaylist)
{
    FacebookServiceInfos infos (configuration());
    FacebookAuthToken token (infos, grantOf ("A", "3600", juce::Time::currentTimeMillis()));
    settle (token);
    // Each run gets a task of its own, while the token, the details and the runner stay the same.
    const auto run = [&]
    {
        FacebookUploadTask task (infos, token);
        return task.run (details, &runner);
    };

    // 1200 by 1100 is halved to 600 by 550 and again to 300 by 275. 1200 by 400 stays whole, as
    // one long side is not enough for halving. A staged size of 0 means that no staging request is
    // expected.
    const struct
    {
        const char* name;
        int width, height;
        bool useDefault;
        std::pair<int, int> staged;
    } artworks[] = {{"halved twice", 1200, 1100, false, {300, 275}},
                    {"one side over", 1200, 400, false, {1200, 400}},
                    {"default", 0, 0, true, {500, 500}},
                    {"none", 0, 0, false, {0, 0}}};
    for (const auto& a : artworks)
    {
        SCOPED_TRACE (a.name);
        // A width of 0 gives an invalid image in both last rows; useDefaultArtwork alone tells
        // "default" from "none".
        details.artwork =
            a.width > 0 ? juce::Image (juce::Image::RGB, a.width, a.height, true) : juce::Image();
        details.useDefaultArtwork = a.useDefault;
        // The server keeps the requests of earlier turns, so the number before the run is needed
        // to see what this run added.
        const auto stagedBefore = requestsStartingWith ("POST /v2.1/me/staging_resources").size();
        const auto result = run();
        const auto staged = requestsStartingWith ("POST /v2.1/me/staging_resources");
        const auto published = requestsStartingWith ("POST /v2.1/me/com_halvorn_cordel:mix");
        ASSERT_FALSE (published.empty());
        const auto body = Raw (server.request (published.back())).body;
        // Placed behind a made-up address, the form body can be split and unescaped by juce::URL.
        const auto fields = juce::URL ("http://x/?" + body);
        EXPECT_EQ (juce::StringArray (
                       {"access_token", "format", "method", "playlist", "message", "fb:explicitly_shared"}),
                   fields.getParameterNames());
        // The playlist is put into its own expected place, so this line checks the other five
        // values. The text itself is compared just below.
        EXPECT_EQ (strings ({"A", "json", "post", fields.getParameterValues()[3], "Hear this", "true"}),
                   fields.getParameterValues());
        // Without a staged picture the key is left out altogether, not written with an empty
        // address.
        const auto image = a.staged.first > 0 ? ",\"image\": {\"url\": \"fbstaging://res/1\"}" : "";
        EXPECT_EQ (juce::String (
                       "{\"fb\": {\"explicitly_shared\":\"true\"},\"og\": {\"description\":\"(12 tracks)\","
                       "\"type\": \"com_halvorn_cordel:playlist\",\"url\": \"https://site.example\","
                       "\"title\": \"Night Set\"") +
                       image + "}}",
                   fields.getParameterValues()[3]);
        if (a.staged.first > 0)
        {
            ASSERT_EQ (stagedBefore + 1, staged.size());
            const Raw raw (server.request (staged.back()));
            EXPECT_TRUE (raw.header ("Content-Type").contains ("multipart/form-data"));
            // In a multipart body a blank line separates a part's headers from its value.
            EXPECT_TRUE (raw.body.contains ("name=\"access_token\"\r\n\r\nA\r\n"));
            // The file name is matched by its end alone, which leaves open what comes before
            // "artwork.png".
            EXPECT_TRUE (raw.body.contains ("name=\"artwork_data\"; filename=\"") &&
                         raw.body.contains ("artwork.png\"\r\nContent-Type: image/png"));
            // The size is read from the bytes of the picture as sent, so it proves the scaling on
            // the wire and not just in memory.
            EXPECT_EQ (a.staged, sharing_recording::pngSizeIn (server.bytes (staged.back())));
        }
        else
        {
            EXPECT_EQ (stagedBefore, staged.size()) << "nothing to stage";
        }
        EXPECT_FALSE (result.failed);
        // The id "55_66" from the reply is appended to the server's origin to make the link.
        EXPECT_EQ (server.origin() + "/55_66", result.links["View"]);
        EXPECT_EQ (juce::Rectangle<int> (0, 0, 144, 127), result.thumbnail.getBounds());
        EXPECT_EQ (0, folder.file ("artwork").getNumberOfChildFiles (juce::File::findFiles)) << "removed";
    }

    // A quote, a backslash and a line break would each spoil the JSON if copied as they are.
    // Parsing the text and getting the same title back shows that they were escaped.
    details.title = "A \"quoted\" \\ set\n";
    details.useDefaultArtwork = true;
    // A failed staging must not stop the share: the story still goes out, only without its
    // picture.
    server.reply ("/v2.1/me/staging_resources", "500 Internal Server Error\n\nnot json");
    run();
    const auto playlist =
        juce::URL ("http://x/?" +
                   Raw (server.request (requestsStartingWith ("POST /v2.1/me/com_").back())).body)
            .getParameterValues()[3];
    const auto parsed = juce::JSON::parse (playlist);
    EXPECT_EQ (details.title, parsed["og"]["title"].toString()) << playlist;
    EXPECT_FALSE (playlist.contains ("\"image\"")) << "a failed staging leaves the story without an image";

    // For an error object the message is passed on and its "type", not its number, becomes the
    // code. An empty reply counts as a cancelled upload and an unreadable one as a failed upload.
    const struct
    {
        const char* reply;
        bool failed;
        const char* message;
        const char* code;
    } replies[] = {{"{\"error\":{\"message\":\"Bad token\",\"type\":\"OAuthException\",\"code\":190}}", true,
                    "Bad token", "OAuthException"},
                   {"", true, "Upload has been cancelled.", ""},
                   {"not json", true, "Upload failled", ""},
                   {"{\"id\":\"9\"}", false, "", ""}};
    for (const auto& r : replies)
    {
        SCOPED_TRACE (r.reply);
        // The status is 200 in every row, so the outcome has to come from the body.
        server.reply ("/v2.1/me/com_halvorn_cordel:mix", juce::String ("200 OK\n\n") + r.reply);
        const auto result = run();
        EXPECT_EQ (r.failed, result.failed);
        EXPECT_EQ (r.message, result.message);
        EXPECT_EQ (r.code, result.code);
        // A link is present exactly when the share did not fail.
        EXPECT_EQ (r.failed, result.links.size() == 0);
    }
}

// A share started logged out whose dialog closes without a grant keeps its details; the next
// login in the browser starts it with them; the result shows though the details did not ask.
TEST_F (FacebookTest, AShareStartedLoggedOutStartsWithTheNextLogin)
{
    auto service = start();
    auto& token = facebook (service).getToken();
    // The details ask for no result dialog. The one expected further down shows that a share taken
    // up after a login brings it up all the same.
    details.showResult = false;
    // Here 0 stands for "not failed": being logged out puts the share off and does not fail it.
    EXPECT_EQ (0, runWithSteps ([&] { return service->upload (details).failed ? 1 : 0; },
                                {onLogin (token, [] { closeModal (0); })}))
        << "the share started";
    // The share becomes pending after the dialog has closed, so this is waited for and not read at
    // once.
    EXPECT_TRUE (waitUntil ([&] { return facebook (service).isUploadPending(); }));

    juce::String titleShown;
    bool resultShown = false;
    runWithSteps (
        [&]
        {
            // The answer is not needed here. The wait below keeps the message loop turning until
            // the last step has seen the result dialog.
            logIn (*service);
            waitUntil ([&] { return resultShown; });
            return 0;
        },
        // The hand-over opens the form inside the step: it runs as a message of its own.
        {onLogin (token,
                  [&]
                  {
                      juce::MessageManager::callAsync (
                          [&] {
                              token.getBrowser().pageAboutToLoad (
                                  redirect (server, "#access_token=T&expires_in=60"));
                          });
                  }),
         onModal<FacebookUploadDetailsForm> (
             [&] (auto& form)
             {
                 // The title is read before "Ok" closes the form, and proves that the details of
                 // the first attempt were used.
                 titleShown = named<juce::TextEditor> (form, "title")->getText();
                 named<juce::Button> (form, "Ok")->triggerClick();
             }),
         Step (isModal<remote_media::UploadResultDialog>,
               [&]
               {
                   resultShown = true;
                   closeModal (0);
               })});
    EXPECT_EQ ("Night Set", titleShown);
    EXPECT_TRUE (resultShown);
    EXPECT_FALSE (facebook (service).isUploadPending());
    // The first attempt published nothing, so the two logins together make one post.
    ASSERT_EQ (1, linesStartingWith ("POST /v2.1/me/com_halvorn_cordel:mix").size());
    // The task can still be winding down when its result shows. Waiting here keeps it from running
    // on into the teardown.
    ASSERT_TRUE (waitUntil ([&] { return !ServiceManager::getInstance()->getServiceTask (service.get()); }));
}

// The result of a share comes up without holding the message thread in a loop of its own; shutting the
// manager down while it is up takes it and its window down, with the service it kept.
TEST_F (FacebookTest, TheResultOfAShareGoesWithTheManager)
{
    storeValidGrant ("A");
    auto service = start();
    settle (facebook (service).getToken());
    EXPECT_EQ (0, runWithSteps ([&] { return service->upload (details).failed ? 1 : 0; },
                                {onModal<FacebookUploadDetailsForm> (
                                    [] (auto& form) { named<juce::Button> (form, "Ok")->triggerClick(); })}));
    // The upload runs in the background after "Ok", so its result dialog comes up some time after
    // runWithSteps() has returned.
    ASSERT_TRUE (waitUntil ([] { return isModal<remote_media::UploadResultDialog>(); }));
    // A SafePointer turns null when its component is deleted, so the null checks after the
    // shutdown prove deletion and not mere hiding.
    juce::Component::SafePointer<juce::Component> dialog = juce::Component::getCurrentlyModalComponent();
    juce::Component::SafePointer<juce::Component> window = dialog->getTopLevelComponent();
    ASSERT_TRUE (window != nullptr && window->isShowing());
    // With the test's own reference gone, the shutdown has to cope with a service held only
    // elsewhere.
    service = nullptr;

    ServiceManager::shutdown();
    EXPECT_EQ (nullptr, dialog);
    EXPECT_EQ (nullptr, window);
    EXPECT_TRUE (waitUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
}

// The login dialog comes up and login returns at once, without a loop of its own; shutting the manager
// down while it is up takes the dialog down and tells the login nothing, and no login waits for a code
// any more.
TEST_F (FacebookTest, ShuttingTheManagerDownTakesTheLoginDialogDown)
{
    auto service = start();
    bool told = false;
    // The callback holds a reference to a local variable, which is enough because the test drains
    // the messages before it returns.
    service->login (true, false, [&told] (bool) { told = true; });
    ASSERT_TRUE (loginShowing (facebook (service).getToken())) << "the dialog is up once login returned";
    juce::Component::SafePointer<juce::Component> window (juce::Component::getCurrentlyModalComponent());

    ServiceManager::shutdown();
    EXPECT_EQ (nullptr, window);
    // Gives a late callback 50 ms to arrive; checked at once, the flag would prove little.
    testing_support::drainMessages (std::chrono::milliseconds (50));
    EXPECT_FALSE (told);
    EXPECT_EQ (nullptr, juce::Component::getCurrentlyModalComponent());
    // Claiming a login that is still waiting would answer true, so false shows that nothing was
    // left behind for a later code.
    EXPECT_FALSE (remote_media::Service::claimPendingLogin (service->getName()));
}

// Closing the login dialog by its close button tells the login once, not logged in; the dialog goes once the
// message loop has turned, with the service its callback holds.
TEST_F (FacebookTest, AClosedLoginDialogTellsTheLoginOnceAndGoes)
{
    auto service = start();
    // The count before the login is the measure for the two checks below: higher while the
    // dialog's callback holds the service, and the same again once the dialog is gone.
    const auto held = service->getReferenceCount();
    // A list and not a flag, so that a second call would show as a second entry.
    std::vector<bool> told;
    service->login (true, false, [&told] (bool loggedIn) { told.push_back (loggedIn); });
    ASSERT_TRUE (loginShowing (facebook (service).getToken()));
    juce::Component::SafePointer<juce::DialogWindow> window (
        dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent()));
    EXPECT_LT (held, service->getReferenceCount());

    // Calls the handler of the close button directly. The window is deleted later, which is why
    // the wait turns the message loop.
    window->closeButtonPressed();
    EXPECT_TRUE (waitUntil ([&] { return window == nullptr; }));
    EXPECT_EQ (std::vector<bool>{false}, told);
    EXPECT_EQ (held, service->getReferenceCount());
    EXPECT_FALSE (remote_media::Service::claimPendingLogin (service->getName()));
}

// A share's form comes up and upload returns at once; shutting the manager down while it is up takes the
// form and its window down, and nothing is shared.
TEST_F (FacebookTest, ShuttingTheManagerDownTakesTheShareFormDown)
{
    storeValidGrant ("A");
    auto service = start();
    settle (facebook (service).getToken());
    EXPECT_FALSE (service->upload (details).failed);
    // A borrowed pointer: the form belongs to its window, and it must not be used after the
    // shutdown below.
    auto* form = modalForm<FacebookUploadDetailsForm>();
    ASSERT_NE (nullptr, form) << "the form is up once upload returned";
    service = nullptr;
    EXPECT_TRUE (shutdownTakesDown (*form));
    // The prefix covers the staging of artwork as well as the publishing, so neither may have been
    // sent.
    EXPECT_TRUE (linesStartingWith ("POST /v2.1/me/").isEmpty());
}

// "Logout" in the form: the next login first loads Facebook's logout page with the old token, going on to
// the login page.
TEST_F (FacebookTest, LoggingOutInTheFormEndsTheOldSessionFirst)
{
    storeValidGrant ("OLD");
    auto service = start();
    auto& token = facebook (service).getToken();
    settle (token);
    // Cleared once the stored grant has settled, so that the single entry expected later comes
    // from the login after the logout.
    loaded.clear();
    const auto result =
        runWithSteps ([&] { return service->upload (details).failed ? 1 : 0; },
                      {onModal<FacebookUploadDetailsForm> (
                           [] (auto& form) { named<juce::Button> (form, "Logout")->triggerClick(); }),
                       onLogin (token, [] { closeModal (0); })});
    EXPECT_EQ (0, result) << "the share started";
    EXPECT_TRUE (facebook (service).isUploadPending()) << "the login after the logout made none";
    ASSERT_EQ (1, loaded.size());
    const juce::URL page (loaded[0]);
    EXPECT_TRUE (loaded[0].startsWith (server.origin() + "/logout.php?"));
    EXPECT_EQ (juce::StringArray ({"access_token", "next"}), page.getParameterNames());
    // The old access token is still sent here although the token is already empty by now, so it
    // must have been remembered past the logout.
    EXPECT_EQ ("OLD", page.getParameterValues()[0]);
    // "next" holds the complete login address with its parameters, so the logout page can lead
    // straight on to the login.
    EXPECT_EQ (token.getLoginPageURL().toString (true), page.getParameterValues()[1]);
    EXPECT_TRUE (token.isEmpty());
    EXPECT_FALSE (tokens.getText (FacebookService::kTokenSettingId).contains ("OLD"));
    settle (token);
}

// The real browser (WebKitGTK in its child process) loads a login page of the server that redirects to the
// login-success address: the dialog closes and the grant is stored.
TEST_F (FacebookTest, TheRealBrowserCatchesTheRedirectOfTheLoginPage)
{
    // Removes the fixture's recorder, so that the pages are really loaded in this test.
    FacebookAuthToken::WebBrowser::testLoader = nullptr;
    // The grant is in the fragment of the redirect. Browsers do not send fragments to a server, so
    // it has to be picked up from the address on the browser's side.
    server.reply ("/dialog/oauth",
                  "302 Found\nLocation: "
                  "http://127.0.0.1:PORT/connect/login_success.html#access_token=W&expires_in=3600\n\n");
    auto service = start();
    auto& token = facebook (service).getToken();
    // A browser that never reaches the redirect is given up on after 30 s; the test's own timer, so that
    // nothing of it outlives the test.
    struct GiveUp final : juce::Timer
    {
        explicit GiveUp (FacebookAuthToken& of) : loginOf (of) {}
        void timerCallback() override
        {
            // One shot: without this the timer would fire again every 30 seconds.
            stopTimer();
            // Closes the dialog only if it is still this login's, so that the timer does not
            // dismiss another modal window.
            if (loginShowing (loginOf))
                closeModal (0);
        }
        FacebookAuthToken& loginOf;
    } giveUp (token);
    giveUp.startTimer (30000);
    // A caught redirect tells 1. A dialog closed by the timer tells 0, so a browser that gets
    // stuck fails the test and does not hang it.
    const bool closed =
        runUntilTold ([&] (auto told)
                      { service->login (true, false, [told] (bool in) { told (in ? 1 : 0); }); },
                      {}) == 1;
    // Stopped as soon as the login is over, so that it cannot fire during the checks that follow.
    giveUp.stopTimer();
    EXPECT_TRUE (closed) << "the login page was caught before the deadline";
    EXPECT_EQ ("W", token.getAccessToken (false));
    EXPECT_EQ (1, linesStartingWith ("GET /dialog/oauth?client_id=I&").size());
    // The grant was taken when the browser was about to follow the redirect, before a request for
    // the success page went out.
    EXPECT_TRUE (linesStartingWith ("GET /connect/").isEmpty()) << "the success page is not loaded";
    settle (token);
}

} // namespace sharing_facebook_test
