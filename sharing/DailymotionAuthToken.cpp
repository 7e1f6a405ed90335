#include "sharing/DailymotionAuthToken.h"

#include "sharing/Browser.h"
#include "sharing/Service.h"
#include "sharing/WebRequests.h"

#include "program/ProgramAccessors.h"

namespace remote_media
{

DailymotionServiceInfos::DailymotionServiceInfos (const juce::StringPairArray& configuration)
{
    name = "Dailymotion";
    accentColour = juce::Colour (0xff003b99);
    baseColour = juce::Colour (0xff555555);
    makeLookAndFeels (true);
    logo = drawLogo (180, 104, accentColour, "Dailymotion");
    darkIcon = drawLogo (20, 20, juce::Colour (0xff555555), {});
    lightIcon = drawLogo (20, 20, juce::Colour (0xffaaaaaa), {});
    apiOrigin = valueOr (configuration, "DAILYMOTION_API_ORIGIN", "https://api.dailymotion.com");
    uploadOrigin = valueOr (configuration, "DAILYMOTION_UPLOAD_ORIGIN", "https://upload.dailymotion.com");
    clientId = configuration["DAILYMOTION_CLIENTID"];
    clientSecret = configuration["DAILYMOTION_CLIENTSECRET"];
    redirectUri =
        valueOr (configuration, "DAILYMOTION_REDIRECT_ORIGIN", "https://auth.halvorn.com") + "/dailymotion/";
    responseType = "code";
    scope = "userinfo manage_videos";
    state = "applicationID=" + torvane_program::getApplicationId() +
            "&applicationFriendlyName=" + torvane_program::getApplicationName();
    authorizeUrl = apiOrigin + "/oauth/authorize";
    tokenUrl = apiOrigin + "/oauth/token";
    revokeUrl = apiOrigin + "/logout";
}

std::unique_ptr<AuthAccount> DailymotionServiceInfos::requestAccount (AuthInfo& token)
{
    auto account = std::make_unique<AuthAccount>();
    const auto accessToken = token.getAccessToken (false);
    if (accessToken.isEmpty())
        return account;

    RequestOptions options;
    options.credentialOrigins = {apiOrigin};
    const auto reply = juce::JSON::parse (
        requestText (juce::URL (apiOrigin + "/user/me").withParameter ("fields", "fullname"), options,
                     nullptr, nullptr, "Authorization: OAuth " + accessToken, "GET", nullptr));
    account->id = reply["id"].toString();
    account->name = reply["fullname"].toString();
    return account;
}

DailymotionAuthToken::DailymotionAuthToken (DailymotionServiceInfos& description,
                                            const juce::String& savedText)
    : AuthInfo (&description), infos (description)
{
    if (savedText.isNotEmpty())
        loadFromText (savedText);
    getAccessToken (true);
}

DailymotionAuthToken::~DailymotionAuthToken()
{
    stopAccountThread();
}

juce::var DailymotionAuthToken::postToTokenEndpoint (const juce::StringPairArray& form) const
{
    auto url = juce::URL (infos.tokenUrl);
    for (int i = 0; i < form.size(); ++i)
        url = url.withParameter (form.getAllKeys()[i], form.getAllValues()[i]);
    RequestOptions options;
    // The client secret and the grant go to the API host only.
    options.credentialOrigins = {infos.apiOrigin};
    return juce::JSON::parse (requestText (url, options, nullptr, nullptr, {}, "POST", nullptr));
}

void DailymotionAuthToken::exchangeCode (const juce::String& code)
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
        lifetimeText = reply["expires_in"].toString();
        lifetime = lifetimeText.getIntValue();
        refreshToken = reply["refresh_token"].toString();
    }
    getAccessToken (true);
    reloadAccount();
    notifyListeners();
}

void DailymotionAuthToken::refresh()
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
        notifyListeners();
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
        refreshToken = reply["refresh_token"].toString();
    }
    notifyListeners();
}

bool DailymotionAuthToken::isExpired() const
{
    const juce::ScopedLock sl (lock);
    // A grant without a lifetime is expired from its first moment.
    return lifetime <= 0 ||
           (double)(juce::Time::currentTimeMillis() - generationTimeMs) / 1000.0 > (double)lifetime;
}

juce::String DailymotionAuthToken::getAccessToken (bool refreshIfNeeded)
{
    if (refreshIfNeeded && getRefreshToken().isNotEmpty() && isExpired())
        refresh();
    const juce::ScopedLock sl (lock);
    return accessToken;
}

juce::String DailymotionAuthToken::getRefreshToken() const
{
    const juce::ScopedLock sl (lock);
    return refreshToken;
}

void DailymotionAuthToken::setAccessToken (const juce::String& token, bool reload)
{
    {
        const juce::ScopedLock sl (lock);
        accessToken = token;
    }
    if (reload)
        reloadAccount();
    notifyListeners();
}

bool DailymotionAuthToken::isEmpty()
{
    const juce::ScopedLock sl (lock);
    return accessToken.isEmpty();
}

bool DailymotionAuthToken::logout()
{
    RequestOptions options;
    options.credentialOrigins = {infos.apiOrigin};
    requestText (juce::URL (infos.revokeUrl).withParameter ("access_token", getAccessToken (false)), options,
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
        refreshToken = {};
    }
    notifyListeners();
    return true;
}

juce::String DailymotionAuthToken::saveToText()
{
    juce::StringPairArray grant;
    {
        const juce::ScopedLock sl (lock);
        grant.set ("access_token", accessToken);
        grant.set ("expires_in", lifetimeText);
        grant.set ("refresh_token", refreshToken);
        grant.set ("generationTime", juce::String ((double)generationTimeMs, 1));
    }
    return writeTokenDocument ("DailymotionAuth", grant);
}

void DailymotionAuthToken::loadFromText (const juce::String& text)
{
    const auto grant = readTokenDocument (text);
    if (grant.size() == 0)
        return;

    setAccessToken (grant["access_token"], false);
    {
        const juce::ScopedLock sl (lock);
        lifetimeText = grant["expires_in"];
        lifetime = lifetimeText.getIntValue();
        refreshToken = grant["refresh_token"];
        generationTimeMs = (juce::int64)grant["generationTime"].getDoubleValue();
    }
    // Without a refresh token the refresh fails and logs out.
    if (isExpired())
        refresh();
    reloadAccount();
    notifyListeners();
}

juce::URL DailymotionAuthToken::getLoginPageURL() const
{
    return juce::URL (infos.authorizeUrl)
        .withParameter ("client_id", infos.clientId)
        .withParameter ("redirect_uri", infos.redirectUri)
        .withParameter ("response_type", "code")
        .withParameter ("scope", infos.scope)
        .withParameter ("state", infos.state);
}

void DailymotionAuthToken::openLoginPage()
{
    // The code that comes back is taken only while this login waits for it.
    Service::noteAuthorizePageOpened (infos.name);
    openInBrowser (getLoginPageURL());
}

} // namespace remote_media
