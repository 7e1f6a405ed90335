#include "sharing/Browser.h"
#include "sharing/GoogleAuthToken.h"
#include "sharing/tests/support/YoutubeTestSupport.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace sharing_google_auth_token_test
{

using remote_media::GoogleAuthToken;
using remote_media::YoutubeServiceInfos;
using sharing_recording::Raw;
using sharing_recording::RecordingServer;
using sharing_youtube_testing::documentOf;
using sharing_youtube_testing::ServerInfos;
using testing_support::waitUntil;

// The authorize page carries its parameters in order and goes to the browser; the exchange posts the code
// with the client's values, and the grant's document keeps its five keys in order and the time to the
// millisecond.
TEST (GoogleAuthTokenTest, TheLoginPageAndTheExchangeSendTheirParametersAndTheDocumentKeepsTheGrant)
{
    RecordingServer server;
    ASSERT_NE (0, server.port) << "needs python3";
    ServerInfos infos (server);
    server.reply ("/o/oauth2/token", "200 OK\nContent-Type: application/json\n\n"
                                     R"({"access_token":"A","token_type":"Bearer","expires_in":"3600",)"
                                     R"("refresh_token":"R"})");
    GoogleAuthToken token (infos.infos, {});
    EXPECT_TRUE (token.isEmpty());

    juce::String opened;
    remote_media::setBrowserOpener ([&] (const juce::URL& url)
                                    { return (opened = url.toString (true)), true; });
    token.openLoginPage();
    remote_media::setBrowserOpener (nullptr);
    const auto redirect = juce::URL::addEscapeChars (server.origin() + "/youtube/?", true);
    EXPECT_EQ (server.origin() + "/o/oauth2/auth?client_id=I&redirect_uri=" + redirect +
                   "&response_type=code&state=" + juce::URL::addEscapeChars (infos.infos.state, true) +
                   "&scope=" + juce::URL::addEscapeChars (infos.infos.scope, true) +
                   "&access_type=offline&approval_prompt=force",
               opened);

    token.exchangeCode ("C");
    const Raw exchange (server.request (1));
    EXPECT_EQ ("POST /o/oauth2/token HTTP/1.1", exchange.line);
    EXPECT_EQ ("code=C&client_id=I&client_secret=S&redirect_uri=" + redirect +
                   "&grant_type=authorization_code",
               exchange.body);
    EXPECT_EQ ("A", token.getAccessToken (false));
    EXPECT_FALSE (token.isEmpty());

    const auto document = token.saveToText();
    const auto xml = juce::parseXML (document);
    ASSERT_NE (nullptr, xml);
    EXPECT_EQ ("GoogleAuth", xml->getTagName());
    juce::StringArray keys;
    for (auto* value : xml->getChildIterator())
        keys.add (value->getStringAttribute ("name"));
    EXPECT_EQ (
        juce::StringArray ({"access_token", "token_type", "expires_in", "refresh_token", "generationTime"}),
        keys);
    GoogleAuthToken restored (infos.infos, document);
    EXPECT_EQ (document, restored.saveToText()) << "the time to the millisecond";
    ASSERT_TRUE (waitUntil ([&] { return !restored.isThreadRunning(); }));
}

// A stored grant past its lifetime is refreshed on the token's thread at construction, the old token
// answered meanwhile; a grant without a lifetime is expired at once.
TEST (GoogleAuthTokenTest, AnExpiredStoredGrantRefreshesInTheBackground)
{
    RecordingServer server;
    ASSERT_NE (0, server.port) << "needs python3";
    ServerInfos infos (server);
    server.reply ("/o/oauth2/token", "200 OK\n\n{\"access_token\":\"NEW\",\"expires_in\":\"3600\"}");
    GoogleAuthToken token (infos.infos, documentOf ("OLD", "60", "R", 1000));
    EXPECT_EQ ("OLD", token.getAccessToken (true));
    ASSERT_TRUE (waitUntil ([&] { return token.getAccessToken (false) == "NEW"; }));
    EXPECT_EQ ("client_id=I&client_secret=S&refresh_token=R&grant_type=refresh_token",
               Raw (server.request (1)).body);
    EXPECT_EQ ("R", token.getRefreshToken()) << "kept";
    EXPECT_FALSE (token.isEmpty());

    GoogleAuthToken noLifetime (infos.infos, documentOf ("T", "", "", juce::Time::currentTimeMillis()));
    EXPECT_TRUE (noLifetime.isExpired());
    EXPECT_TRUE (noLifetime.isEmpty());
    ASSERT_TRUE (waitUntil ([&] { return !token.isThreadRunning() && !noLifetime.isThreadRunning(); }));
}

// A refresh answered with an error logs out, revoking the old token; a logout of an empty token still
// sends the revocation, with an empty token.
TEST (GoogleAuthTokenTest, ARefusedRefreshLogsOut)
{
    RecordingServer server;
    ASSERT_NE (0, server.port) << "needs python3";
    ServerInfos infos (server);
    server.reply ("/o/oauth2/token", "400 Bad Request\n\n{\"error\":\"invalid_grant\"}");
    GoogleAuthToken token (infos.infos, documentOf ("OLD", "60", "R", 1000));
    ASSERT_TRUE (
        waitUntil ([&] { return token.getAccessToken (false).isEmpty() && !token.isThreadRunning(); }));
    EXPECT_EQ ("", token.getRefreshToken());
    ASSERT_EQ (2, server.count());
    EXPECT_EQ ("POST /o/oauth2/token HTTP/1.1", Raw (server.request (1)).line);
    EXPECT_EQ ("GET /o/oauth2/revoke?token=OLD HTTP/1.1", Raw (server.request (2)).line);

    const int afterLogout = server.count();
    token.logout();
    EXPECT_EQ ("GET /o/oauth2/revoke?token HTTP/1.1", Raw (server.request (afterLogout + 1)).line);
}

// The account is the channel's title and thumbnail; no items, or items that are no array, give an empty
// account, and so does no grant, without a request.
TEST (GoogleAuthTokenTest, TheAccountIsTheUsersChannel)
{
    RecordingServer server;
    ASSERT_NE (0, server.port) << "needs python3";
    ServerInfos infos (server);
    GoogleAuthToken token (infos.infos, {});
    EXPECT_EQ ("", infos.infos.requestAccount (token)->name);
    EXPECT_EQ (0, server.count());

    token.setAccessToken ("A", false);
    GoogleAuthToken valid (infos.infos, documentOf ("A", "3600", "", juce::Time::currentTimeMillis()));
    struct Case
    {
        const char* reply;
        const char* name;
        const char* picture;
    };
    const Case cases[] = {
        {R"({"items":[{"snippet":{"title":"Kim","thumbnails":{"default":{"url":"http://p/k.png"}}}}]})",
         "Kim", "http://p/k.png"},
        {R"({"items":[]})", "", ""},
        {R"({"items":{"snippet":{"title":"Kim"}}})", "", ""},
        {R"({"error":{"code":401}})", "", ""},
        {"not json", "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.reply);
        server.reply ("/youtube/v3/channels", juce::String ("200 OK\n\n") + c.reply);
        const auto account = infos.infos.requestAccount (valid);
        EXPECT_EQ (c.name, account->name);
        EXPECT_EQ (c.name, account->id);
        EXPECT_EQ (c.picture, account->pictureUrl);
    }
    const Raw request (server.request (server.count()));
    EXPECT_EQ ("GET /youtube/v3/channels?part=id%2Csnippet&mine=true HTTP/1.1", request.line);
    EXPECT_EQ ("Authorization: Bearer A", request.header ("Authorization"));
    ASSERT_TRUE (waitUntil ([&] { return !valid.isThreadRunning(); }));
}

// A refresh asked while the token's thread still loads the account starts no thread and no request of its
// own: the running thread serves it, once, when the account request ends.
TEST (GoogleAuthTokenTest, ARefreshAskedWhileTheThreadRunsStartsNone)
{
    RecordingServer server;
    ASSERT_NE (0, server.port) << "needs python3";
    server.reply ("/o/oauth2/token", "200 OK\n\n{\"access_token\":\"B\",\"expires_in\":\"3600\"}");
    // The account host takes the connection and never answers, until it is closed.
    juce::StreamingSocket silentHost;
    ASSERT_TRUE (silentHost.createListener (0, "127.0.0.1"));
    auto configuration = ServerInfos::configurationFor (server);
    configuration.set ("YOUTUBE_API_ORIGIN", "http://127.0.0.1:" + juce::String (silentHost.getBoundPort()));
    YoutubeServiceInfos infos (configuration);

    GoogleAuthToken token (infos, documentOf ("A", "3600", "R", juce::Time::currentTimeMillis()));
    ASSERT_TRUE (token.isThreadRunning()) << "loading the account";
    token.loadFromText (documentOf ("A", "60", "R", juce::Time::currentTimeMillis() - 120000));
    token.getAccessToken (true);
    token.getAccessToken (true);
    EXPECT_TRUE (token.isThreadRunning());
    EXPECT_EQ (0, server.count()) << "no refresh while the account request runs";

    silentHost.close();
    ASSERT_TRUE (waitUntil ([&] { return server.count() >= 1 && !token.isThreadRunning(); },
                            std::chrono::milliseconds (10000)));
    EXPECT_EQ (1, server.count()) << "one refresh, served by the running thread";
    EXPECT_EQ ("POST /o/oauth2/token HTTP/1.1", Raw (server.request (1)).line);
    EXPECT_EQ ("B", token.getAccessToken (false));
}

} // namespace sharing_google_auth_token_test
