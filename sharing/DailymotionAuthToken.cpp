/*
 * Describes Dailymotion's OAuth endpoints and holds the grant obtained from them. The
 * description's constructor derives the addresses from configurable origins, and the token reads
 * them for its login page. A grant enters through a saved document and is refreshed on the calling
 * thread once expired. A refused refresh ends in logout, while an unreachable server leaves the
 * grant in place. The account request reads the access token without refreshing it, so loading an
 * account never starts a refresh.
 */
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
    // The '&' and '=' belong to this one value; getLoginPageURL adds it as a parameter, whose
    // escaping keeps it from splitting into several.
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
    // Text that is not JSON parses to a void value, whose properties read as empty texts, so a
    // failure gives an empty account and never null.
    const auto reply = juce::JSON::parse (
        requestText (juce::URL (apiOrigin + "/user/me").withParameter ("fields", "fullname"), options,
                     nullptr, nullptr, "Authorization: OAuth " + accessToken, "GET", nullptr));
    account->id = reply["id"].toString();
    account->name = reply["fullname"].toString();
    return account;
}

DailymotionAuthToken::DailymotionAuthToken (DailymotionServiceInfos& description,
                                            const juce::String& savedText)
    : ExpiringAuthToken (description, description.apiOrigin)
{
    if (savedText.isNotEmpty())
        loadFromText (savedText);
    // Asks again when the refresh in loadFromText reached no server and the grant is still
    // expired; the returned text is not needed.
    getAccessToken (true);
}

DailymotionAuthToken::~DailymotionAuthToken()
{
    // The account thread may call getAccessToken through requestAccount, so it must end while this
    // class's part of the object still exists.
    stopAccountThread();
}

bool DailymotionAuthToken::refresh()
{
    const auto outcome = refreshGrant (true);
    // Only a refusal logs out: a refresh that reached no server keeps the grant for the next try.
    if (outcome == RefreshOutcome::refused)
    {
        logout();
        notifyListeners();
    }
    return outcome == RefreshOutcome::refreshed;
}

juce::String DailymotionAuthToken::getAccessToken (bool refreshIfNeeded)
{
    // An expired token without a refresh token is returned as it is. After a refused refresh the
    // text is empty, as logout has cleared the grant.
    if (refreshIfNeeded && getRefreshToken().isNotEmpty() && isExpired())
        refresh();
    return getGrant().accessToken;
}

bool DailymotionAuthToken::isEmpty()
{
    return getGrant().accessToken.isEmpty();
}

bool DailymotionAuthToken::logout()
{
    return revokeAndClear ("access_token");
}

juce::String DailymotionAuthToken::saveToText()
{
    // One copy of the grant serves all four values, so they belong together even if another thread
    // refreshes meanwhile.
    const auto grant = getGrant();
    juce::StringPairArray values;
    values.set ("access_token", grant.accessToken);
    values.set ("expires_in", grant.lifetimeText);
    values.set ("refresh_token", grant.refreshToken);
    // Written as a decimal text with one place, such as "1700000000000.0".
    values.set ("generationTime", juce::String ((double)grant.generationTimeMs, 1));
    return writeTokenDocument ("DailymotionAuth", values);
}

void DailymotionAuthToken::loadFromText (const juce::String& text)
{
    if (!restoreGrantFromDocument (text))
        return;
    // Without a refresh token the token host refuses the refresh, which logs out.
    if (isExpired())
        refresh();
    // Runs even after a failed refresh; with the grant cleared, the account request returns an
    // empty account without contacting the server.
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
