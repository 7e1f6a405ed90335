/*
 * Describes Google's OAuth endpoints and the YouTube service built on them, and holds a grant that
 * is renewed with its refresh token. Asking for the access token is what sets off a renewal: on
 * the message thread it is left to the account thread by way of refreshPending, which the lock
 * guards, while on other threads it happens in place. A refused renewal logs out. A login starts
 * in the browser and comes back as a code, not as a token.
 */
#include "sharing/GoogleAuthToken.h"

#include "sharing/Browser.h"
#include "sharing/Service.h"
#include "sharing/WebRequests.h"

#include "program/ProgramAccessors.h"

namespace remote_media
{

GoogleServiceInfos::GoogleServiceInfos (const juce::String& origin) : oauthOrigin (origin)
{
    authorizeUrl = origin + "/o/oauth2/auth";
    tokenUrl = origin + "/o/oauth2/token";
    revokeUrl = origin + "/o/oauth2/revoke";
}

YoutubeServiceInfos::YoutubeServiceInfos (const juce::StringPairArray& configuration)
    : GoogleServiceInfos (valueOr (configuration, "YOUTUBE_OAUTH_ORIGIN", "https://accounts.google.com"))
{
    name = "Youtube";
    accentColour = juce::Colour (0xff4d8df1);
    baseColour = juce::Colour (0xff555555);
    makeLookAndFeels (false);
    logo = drawLogo (180, 104, accentColour, "YouTube");
    darkIcon = drawLogo (16, 16, juce::Colour (0xff333333), {});
    lightIcon = drawLogo (16, 16, juce::Colours::white, {});
    clientId = configuration["YOUTUBE_CLIENTID"];
    clientSecret = configuration["YOUTUBE_CLIENTSECRET"];
    redirectUri =
        valueOr (configuration, "YOUTUBE_REDIRECT_ORIGIN", "https://auth.halvorn.com") + "/youtube/?";
    scope = valueOr (configuration, "YOUTUBE_SCOPE", "https://www.googleapis.com/auth/youtube");
    // This text has its own "=" and "&". getLoginPageURL adds it as one parameter, whose escaping
    // keeps it from splitting into several.
    state = "applicationID=" + torvane_program::getApplicationId() +
            "&applicationFriendlyName=" + torvane_program::getApplicationName();
    apiOrigin = valueOr (configuration, "YOUTUBE_API_ORIGIN", "https://www.googleapis.com");
    uploadOrigin = valueOr (configuration, "YOUTUBE_UPLOAD_ORIGIN", "https://www.googleapis.com");
    webOrigin = valueOr (configuration, "YOUTUBE_WEB_ORIGIN", "https://www.youtube.com");
    watchOrigin = valueOr (configuration, "YOUTUBE_WATCH_ORIGIN", "http://www.youtube.com");
    feedOrigin = valueOr (configuration, "YOUTUBE_FEED_ORIGIN", "http://gdata.youtube.com");
}

std::unique_ptr<AuthAccount> YoutubeServiceInfos::requestAccount (AuthInfo& token)
{
    auto account = std::make_unique<AuthAccount>();
    // The result is a blank account, not null. An expired grant counts as empty too, so no request
    // is made with it.
    if (token.isEmpty())
        return account;

    RequestOptions options;
    options.credentialOrigins = {apiOrigin};
    const auto url = juce::URL (apiOrigin + "/youtube/v3/channels")
                         .withParameter ("part", "id,snippet")
                         .withParameter ("mine", "true");
    // Passing false reads the held token as it is, so loading the account doesn't set off a
    // renewal.
    const auto reply = juce::JSON::parse (
        requestText (url, options, nullptr, nullptr, "Authorization: Bearer " + token.getAccessToken (false),
                     "GET", nullptr));
    if (reply["error"].isObject())
        return account;

    const auto items = reply["items"];
    // A reply that isn't JSON, or a user without a channel, has no items and leaves the account
    // blank.
    if (items.isArray() && items.size() > 0)
    {
        const auto snippet = items[0]["snippet"];
        // The channel's title serves as both id and name; the id the reply carries is not used.
        account->id = account->name = snippet["title"].toString();
        account->pictureUrl = snippet["thumbnails"]["default"]["url"].toString();
    }
    return account;
}

GoogleAuthToken::GoogleAuthToken (GoogleServiceInfos& description, const juce::String& savedText)
    : ExpiringAuthToken (description, description.oauthOrigin)
{
    if (savedText.isNotEmpty())
        loadFromText (savedText);
    getAccessToken (true);
    notifyListeners();
}

GoogleAuthToken::~GoogleAuthToken()
{
    // The thread must end while this class is still whole, because it runs this class's run and
    // uses its members.
    stopAccountThread();
}

void GoogleAuthToken::run()
{
    // A refresh asked for while the thread loads the account is served before the thread ends.
    for (;;)
    {
        // Each pass does one job, a renewal or the account load. If a renewal is asked for during
        // the load, the check at the end sees the flag, the next pass takes it and renews, and the
        // thread then ends.
        bool refreshNow = false;
        {
            const juce::ScopedLock sl (lock);
            // The flag is taken under the lock, but the lock is released before the request, so
            // callers on the message thread don't wait for the network.
            refreshNow = std::exchange (refreshPending, false);
        }
        if (refreshNow)
            refresh();
        else
            AuthInfo::run();

        const juce::ScopedLock sl (lock);
        if (!refreshPending || threadShouldExit())
            return;
    }
}

bool GoogleAuthToken::refresh()
{
    const auto outcome = refreshGrant (false);
    // Only a refusal logs out: a refresh that reached no server keeps the grant for the next try.
    if (outcome == RefreshOutcome::refused)
        logout();
    // False covers both a refusal and an unreachable server; only after the first is the grant
    // gone.
    return outcome == RefreshOutcome::refreshed;
}

void GoogleAuthToken::refreshWhenExpired()
{
    // Without a refresh token nothing can be renewed, and the expired grant is left as it is.
    if (!isExpired() || getRefreshToken().isEmpty())
        return;

    // A request here would freeze the interface, so it moves to the account thread. The flag is
    // set before the thread starts, so that its first pass finds it; a thread already running
    // looks at it when its current job is done.
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        {
            const juce::ScopedLock sl (lock);
            refreshPending = true;
        }
        if (!isThreadRunning())
            startThread();
        return;
    }

    refresh();
}

juce::String GoogleAuthToken::getAccessToken (bool refreshIfNeeded)
{
    // On the message thread this only schedules the renewal, so the token returned may still be
    // the expired one. On other threads the renewal has been tried before the token is read.
    if (refreshIfNeeded)
        refreshWhenExpired();
    return getGrant().accessToken;
}

bool GoogleAuthToken::isEmpty()
{
    if (getGrant().accessToken.isEmpty())
        return true;
    // An expired grant reads as logged out, even while its renewal is under way.
    return isExpired();
}

bool GoogleAuthToken::logout()
{
    return revokeAndClear ("token");
}

juce::String GoogleAuthToken::saveToText()
{
    // The values come from one copy of the grant; separate reads could mix old and new ones if
    // another thread renewed it in between.
    const auto grant = getGrant();
    juce::StringPairArray values;
    values.set ("access_token", grant.accessToken);
    values.set ("token_type", grant.tokenType);
    values.set ("expires_in", grant.lifetimeText);
    values.set ("refresh_token", grant.refreshToken);
    // Written with one decimal, so 1500 is stored as "1500.0".
    values.set ("generationTime", juce::String ((double)grant.generationTimeMs, 1));
    return writeTokenDocument ("GoogleAuth", values);
}

void GoogleAuthToken::loadFromText (const juce::String& text)
{
    // A document that can't be restored ends here, without a renewal, an account load or a call to
    // the listeners.
    if (!restoreGrantFromDocument (text))
        return;
    refreshWhenExpired();
    reloadAccount();
    notifyListeners();
}

juce::URL GoogleAuthToken::getLoginPageURL() const
{
    // "offline" asks Google for a refresh token, which refreshWhenExpired depends on. "force"
    // shows the consent page again, so that a user who agreed before is also given a new one.
    return juce::URL (infos.authorizeUrl)
        .withParameter ("client_id", infos.clientId)
        .withParameter ("redirect_uri", infos.redirectUri)
        .withParameter ("response_type", "code")
        .withParameter ("state", infos.state)
        .withParameter ("scope", infos.scope)
        .withParameter ("access_type", "offline")
        .withParameter ("approval_prompt", "force");
}

void GoogleAuthToken::openLoginPage()
{
    // The code that comes back is taken only while this login waits for it.
    Service::noteAuthorizePageOpened (infos.name);
    openInBrowser (getLoginPageURL());
}

} // namespace remote_media
