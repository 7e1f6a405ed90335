/*
 * Checks that a token refresh which yields no usable answer leaves the stored grant untouched. For
 * each kind of non-answer it builds fresh service settings, points their token addresses at a
 * closed port or a scripted local server, then makes a Dailymotion and a Google token from an
 * expired grant. One server records the requests of all rounds, so the settings and its replies
 * have to be in place before a token is made.
 */
#include "sharing/DailymotionAuthToken.h"
#include "sharing/GoogleAuthToken.h"
#include "sharing/tests/support/RecordingServer.h"
#include "sharing/tests/support/YoutubeTestSupport.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace sharing_token_refresh_test
{

using sharing_recording::RecordingServer;
using testing_support::waitUntil;

/** A port nothing listens on. */
int closedPort()
{
    juce::StreamingSocket socket;
    // Port 0 lets the system pick a free port. The socket closes on return, so a later connection
    // to that number is refused; a failed bind gives 0.
    return socket.createListener (0, "127.0.0.1") ? socket.getBoundPort() : 0;
}

// A refresh that brings no answer (nothing listening at the token host, an empty body, a body that is not
// JSON, an object with neither a token nor an error) keeps the stored grant as it was and sends no logout,
// for Dailymotion (refreshing on the calling thread) and Google (on the token's thread).
TEST (TokenRefreshTest, ARefreshWithoutAnAnswerKeepsTheGrantAndDoesNotLogOut)
{
    RecordingServer server;
    ASSERT_NE (0, server.port) << "needs python3";
    const auto expired = [] (const juce::String& root)
    {
        juce::StringPairArray grant;
        grant.set ("access_token", "OLD");
        grant.set ("token_type", "Bearer");
        grant.set ("expires_in", "60");
        grant.set ("refresh_token", "R");
        // A lifetime of 60 counted from 1000 is long past, so the grant needs a refresh.
        grant.set ("generationTime", "1000.0");
        return remote_media::AuthInfo::writeTokenDocument (root, grant);
    };
    // The empty string is not served: it selects the closed port below. The others are a status
    // line, a blank line and the body.
    const juce::String answers[]{"", "200 OK\n\n", "200 OK\n\nnot json", "200 OK\n\n{\"expires_in\":3600}"};

    for (const auto& answer : answers)
    {
        SCOPED_TRACE (answer.isEmpty() ? "nothing listening" : answer);
        const auto nowhere = "http://127.0.0.1:" + juce::String (closedPort());

        juce::StringPairArray configuration;
        configuration.set ("DAILYMOTION_API_ORIGIN", server.origin());
        configuration.set ("DAILYMOTION_CLIENTID", "I");
        remote_media::DailymotionServiceInfos dailymotion (configuration);
        sharing_youtube_testing::ServerInfos google (server);
        if (answer.isEmpty())
        {
            // Only the token address moves; a logout would still reach the recording server and be
            // seen.
            dailymotion.tokenUrl = nowhere + "/oauth/token";
            google.infos.tokenUrl = nowhere + "/o/oauth2/token";
        }
        else
        {
            server.reply ("/oauth/token", answer);
            server.reply ("/o/oauth2/token", answer);
        }

        struct Token
        {
            const char* name;
            std::function<std::unique_ptr<remote_media::ExpiringAuthToken> (const juce::String&)> make;
            juce::String root, logout;
        };
        const Token tokens[]{
            {"Dailymotion",
             [&] (const juce::String& document)
             { return std::make_unique<remote_media::DailymotionAuthToken> (dailymotion, document); },
             "DailymotionAuth", "GET /logout"},
            {"Google",
             [&] (const juce::String& document)
             { return std::make_unique<remote_media::GoogleAuthToken> (google.infos, document); },
             "GoogleAuth", "GET /o/oauth2/revoke"},
        };
        for (const auto& t : tokens)
        {
            SCOPED_TRACE (t.name);
            const auto document = expired (t.root);
            const auto token = t.make (document);
            // Google refreshes on its own thread, so checking earlier could pass before the
            // refresh had ended.
            ASSERT_TRUE (waitUntil ([&] { return !token->isThreadRunning(); }));
            EXPECT_EQ ("OLD", token->getAccessToken (false));
            EXPECT_EQ ("R", token->getRefreshToken());
            EXPECT_TRUE (server.linesStartingWith (t.logout).isEmpty());
            const auto kept = remote_media::AuthInfo::readTokenDocument (token->saveToText());
            // With the last answer, for instance, expires_in must still be 60 and not 3600.
            for (const auto& key : kept.getAllKeys())
                EXPECT_EQ (remote_media::AuthInfo::readTokenDocument (document)[key], kept[key]) << key;
        }
    }
}

} // namespace sharing_token_refresh_test
