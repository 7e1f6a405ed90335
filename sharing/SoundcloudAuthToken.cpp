#include "sharing/SoundcloudAuthToken.h"

#include "sharing/WebRequests.h"

#include "program/ProgramAccessors.h"

namespace remote_media
{

SoundcloudServiceInfos::SoundcloudServiceInfos (const juce::StringPairArray& configuration)
{
    name = "SoundCloud";
    accentColour = juce::Colour (0xffff5500);
    baseColour = juce::Colour (0xff555555);
    makeLookAndFeels (false);
    logo = drawLogo (180, 104, accentColour, "SoundCloud");
    darkIcon = drawLogo (20, 16, juce::Colour (0xff555555), {});
    lightIcon = drawLogo (20, 16, juce::Colour (0xffaaaaaa), {});
    connectOrigin = valueOr (configuration, "SOUNDCLOUD_CONNECT_ORIGIN", "https://soundcloud.com");
    apiOrigin = valueOr (configuration, "SOUNDCLOUD_API_ORIGIN", "https://api.soundcloud.com");
    api2Origin = valueOr (configuration, "SOUNDCLOUD_API2_ORIGIN", "https://api-v2.soundcloud.com");
    webOrigin = valueOr (configuration, "SOUNDCLOUD_WEB_ORIGIN", "https://soundcloud.com");
    authorizeUrl = connectOrigin + "/connect";
    tokenUrl = apiOrigin + "/oauth2/token";
    clientId = configuration["SOUNDCLOUD_CLIENTID"];
    clientSecret = configuration["SOUNDCLOUD_CLIENTSECRET"];
    // The code travels in the redirect's address: only over https.
    redirectUri =
        valueOr (configuration, "SOUNDCLOUD_REDIRECT_ORIGIN", "https://auth.halvorn.com") + "/soundcloud/?";
    scope = "non-expiring";
    state = "applicationID=" + torvane_program::getApplicationId() +
            "&applicationFriendlyName=" + torvane_program::getApplicationName();
}

bool SoundcloudServiceInfos::isApiAddress (const juce::URL& url) const
{
    const auto origin = originOf (url);
    return origin == apiOrigin || origin == api2Origin;
}

std::unique_ptr<AuthAccount> SoundcloudServiceInfos::requestAccount (AuthInfo& token)
{
    auto account = std::make_unique<AuthAccount>();
    const auto accessToken = token.getAccessToken (false);
    if (accessToken.isEmpty())
        return account;

    RequestOptions options;
    options.credentialOrigins = {apiOrigin};
    const auto reply = juce::JSON::parse (
        requestText (juce::URL (apiOrigin + "/me.json").withParameter ("oauth_token", accessToken), options,
                     nullptr, nullptr, {}, "GET", nullptr));
    if (!reply.isObject())
        return account;

    account->id = reply["id"].toString();
    account->name = reply["username"].toString();
    account->pictureUrl = reply["avatar_url"].toString();
    for (const auto* property : {"followers_count", "track_count", "public_favorites_count", "permalink_url"})
        account->properties.set (property, reply[property]);
    return account;
}

juce::URL SoundcloudAuthToken::getLoginPageURL() const
{
    return juce::URL (infos.authorizeUrl)
        .withParameter ("client_id", infos.clientId)
        .withParameter ("redirect_uri", infos.redirectUri)
        .withParameter ("response_type", "code")
        .withParameter ("scope", infos.scope)
        .withParameter ("state", infos.state);
}

} // namespace remote_media
