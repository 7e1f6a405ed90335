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
    if (token.isEmpty())
        return account;

    RequestOptions options;
    options.credentialOrigins = {apiOrigin};
    const auto url = juce::URL (apiOrigin + "/youtube/v3/channels")
                         .withParameter ("part", "id,snippet")
                         .withParameter ("mine", "true");
    const auto reply = juce::JSON::parse (
        requestText (url, options, nullptr, nullptr, "Authorization: Bearer " + token.getAccessToken (false),
                     "GET", nullptr));
    if (reply["error"].isObject())
        return account;

    const auto items = reply["items"];
    if (items.isArray() && items.size() > 0)
    {
        const auto snippet = items[0]["snippet"];
        account->id = account->name = snippet["title"].toString();
        account->pictureUrl = snippet["thumbnails"]["default"]["url"].toString();
    }
    return account;
}

GoogleAuthToken::GoogleAuthToken (GoogleServiceInfos& googleInfos, const juce::String& savedText)
    : AuthInfo (&googleInfos), infos (googleInfos)
{
    if (savedText.isNotEmpty())
        loadFromText (savedText);
    getAccessToken (true);
    notifyListeners();
}

GoogleAuthToken::~GoogleAuthToken()
{
    stopAccountThread();
}

void GoogleAuthToken::run()
{
    // A refresh asked for while the thread loads the account is served before the thread ends.
    for (;;)
    {
        bool refreshNow = false;
        {
            const juce::ScopedLock sl (lock);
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

juce::var GoogleAuthToken::postToTokenEndpoint (const juce::StringPairArray& form) const
{
    auto url = juce::URL (infos.tokenUrl);
    for (int i = 0; i < form.size(); ++i)
        url = url.withParameter (form.getAllKeys()[i], form.getAllValues()[i]);
    RequestOptions options;
    // The client secret and the grant go to the OAuth host only.
    options.credentialOrigins = {infos.oauthOrigin};
    return juce::JSON::parse (requestText (url, options, nullptr, nullptr, {}, "POST", nullptr));
}

void GoogleAuthToken::exchangeCode (const juce::String& code)
{
    juce::StringPairArray form;
    form.set ("code", code);
    form.set ("client_id", infos.clientId);
    form.set ("client_secret", infos.clientSecret);
    form.set ("redirect_uri", infos.redirectUri);
    form.set ("grant_type", "authorization_code");
    const auto reply = postToTokenEndpoint (form);

    {
        const juce::ScopedLock sl (lock);
        generationTimeMs = juce::Time::currentTimeMillis();
    }
    setAccessToken (reply["access_token"].toString(), false);
    {
        const juce::ScopedLock sl (lock);
        tokenType = reply["token_type"].toString();
        lifetimeText = reply["expires_in"].toString();
        lifetime = lifetimeText.getIntValue();
        refreshToken = reply["refresh_token"].toString();
    }
    getAccessToken (true);
    reloadAccount();
    notifyListeners();
}

void GoogleAuthToken::refresh()
{
    juce::StringPairArray form;
    form.set ("client_id", infos.clientId);
    form.set ("client_secret", infos.clientSecret);
    form.set ("refresh_token", getRefreshToken());
    form.set ("grant_type", "refresh_token");
    const auto reply = postToTokenEndpoint (form);

    if (reply["error"].toString().isNotEmpty())
    {
        logout();
        return;
    }

    {
        const juce::ScopedLock sl (lock);
        generationTimeMs = juce::Time::currentTimeMillis();
    }
    setAccessToken (reply["access_token"].toString(), true);
    {
        const juce::ScopedLock sl (lock);
        lifetimeText = reply["expires_in"].toString();
        lifetime = lifetimeText.getIntValue();
    }
    notifyListeners();
}

bool GoogleAuthToken::isExpired() const
{
    const juce::ScopedLock sl (lock);
    // A grant without a lifetime is expired from its first moment.
    return lifetime <= 0 ||
           (double)(juce::Time::currentTimeMillis() - generationTimeMs) / 1000.0 > (double)lifetime;
}

void GoogleAuthToken::refreshWhenExpired()
{
    if (!isExpired() || getRefreshToken().isEmpty())
        return;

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
    if (refreshIfNeeded)
        refreshWhenExpired();
    const juce::ScopedLock sl (lock);
    return accessToken;
}

juce::String GoogleAuthToken::getRefreshToken() const
{
    const juce::ScopedLock sl (lock);
    return refreshToken;
}

void GoogleAuthToken::setAccessToken (const juce::String& token, bool reload)
{
    {
        const juce::ScopedLock sl (lock);
        accessToken = token;
    }
    if (reload)
        reloadAccount();
    notifyListeners();
}

bool GoogleAuthToken::isEmpty()
{
    {
        const juce::ScopedLock sl (lock);
        if (accessToken.isEmpty())
            return true;
    }
    return isExpired();
}

bool GoogleAuthToken::logout()
{
    RequestOptions options;
    options.credentialOrigins = {infos.oauthOrigin};
    requestText (juce::URL (infos.revokeUrl).withParameter ("token", getAccessToken (false)), options,
                 nullptr, nullptr, {}, "GET", nullptr);

    {
        const juce::ScopedLock sl (lock);
        generationTimeMs = juce::Time::currentTimeMillis();
    }
    setAccessToken ({}, true);
    {
        const juce::ScopedLock sl (lock);
        lifetimeText = {};
        lifetime = 0;
        tokenType = {};
        refreshToken = {};
    }
    notifyListeners();
    return true;
}

juce::String GoogleAuthToken::saveToText()
{
    juce::StringPairArray grant;
    {
        const juce::ScopedLock sl (lock);
        grant.set ("access_token", accessToken);
        grant.set ("token_type", tokenType);
        grant.set ("expires_in", lifetimeText);
        grant.set ("refresh_token", refreshToken);
        grant.set ("generationTime", juce::String ((double)generationTimeMs, 1));
    }
    return writeTokenDocument ("GoogleAuth", grant);
}

void GoogleAuthToken::loadFromText (const juce::String& text)
{
    const auto grant = readTokenDocument (text);
    if (grant.size() == 0)
        return;

    setAccessToken (grant["access_token"], false);
    {
        const juce::ScopedLock sl (lock);
        tokenType = grant["token_type"];
        lifetimeText = grant["expires_in"];
        lifetime = lifetimeText.getIntValue();
        refreshToken = grant["refresh_token"];
        generationTimeMs = (juce::int64)grant["generationTime"].getDoubleValue();
    }
    refreshWhenExpired();
    reloadAccount();
    notifyListeners();
}

juce::URL GoogleAuthToken::getLoginPageURL() const
{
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
