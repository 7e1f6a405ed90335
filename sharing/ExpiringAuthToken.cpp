#include "sharing/ExpiringAuthToken.h"

#include "sharing/WebRequests.h"

namespace remote_media
{

ExpiringAuthToken::ExpiringAuthToken (ServiceInfos& description, const juce::String& origin)
    : AuthInfo (&description), infos (description), tokenOrigin (origin)
{
}

ExpiringAuthToken::~ExpiringAuthToken()
{
    stopAccountThread();
}

juce::String ExpiringAuthToken::postToTokenEndpoint (const juce::StringPairArray& form) const
{
    // A token address held with an empty query ("…?") gets the form's fields alone.
    auto url = juce::URL (infos.tokenUrl.trimCharactersAtEnd ("?"));
    for (int i = 0; i < form.size(); ++i)
        url = url.withParameter (form.getAllKeys()[i], form.getAllValues()[i]);
    RequestOptions options;
    // The client secret and the grant go to the token host only.
    options.credentialOrigins = {tokenOrigin};
    return requestText (url, options, nullptr, nullptr, {}, "POST", nullptr);
}

void ExpiringAuthToken::markGeneratedNow()
{
    const juce::ScopedLock sl (lock);
    held.generationTimeMs = juce::Time::currentTimeMillis();
}

juce::String ExpiringAuthToken::postCodeToTokenEndpoint (const juce::String& code) const
{
    juce::StringPairArray form;
    form.set ("code", code);
    form.set ("client_id", infos.clientId);
    form.set ("client_secret", infos.clientSecret);
    form.set ("redirect_uri", infos.redirectUri);
    form.set ("grant_type", "authorization_code");
    return postToTokenEndpoint (form);
}

void ExpiringAuthToken::exchangeCode (const juce::String& code)
{
    const auto reply = juce::JSON::parse (postCodeToTokenEndpoint (code));

    markGeneratedNow();
    setAccessToken (reply["access_token"].toString(), false);
    {
        const juce::ScopedLock sl (lock);
        held.tokenType = reply["token_type"].toString();
        held.lifetimeText = reply["expires_in"].toString();
        lifetime = held.lifetimeText.getIntValue();
        held.refreshToken = reply["refresh_token"].toString();
    }
    // A grant that came without a lifetime is refreshed at once where the service refreshes.
    getAccessToken (true);
    reloadAccount();
    notifyListeners();
}

ExpiringAuthToken::RefreshOutcome ExpiringAuthToken::refreshGrant (bool replaceRefreshToken)
{
    juce::StringPairArray form;
    form.set ("client_id", infos.clientId);
    form.set ("client_secret", infos.clientSecret);
    form.set ("refresh_token", getRefreshToken());
    form.set ("grant_type", "refresh_token");
    const auto reply = juce::JSON::parse (postToTokenEndpoint (form));

    if (!reply.isObject())
        return RefreshOutcome::noAnswer;
    if (reply["error"].toString().isNotEmpty())
        return RefreshOutcome::refused;
    // A server that did not say what became of the grant leaves it as it was: the user stays logged in.
    if (reply["access_token"].toString().isEmpty())
        return RefreshOutcome::noAnswer;

    markGeneratedNow();
    setAccessToken (reply["access_token"].toString(), true);
    {
        const juce::ScopedLock sl (lock);
        held.lifetimeText = reply["expires_in"].toString();
        lifetime = held.lifetimeText.getIntValue();
        if (replaceRefreshToken)
            held.refreshToken = reply["refresh_token"].toString();
    }
    notifyListeners();
    return RefreshOutcome::refreshed;
}

bool ExpiringAuthToken::revokeAndClear (const juce::String& tokenParameter)
{
    RequestOptions options;
    options.credentialOrigins = {tokenOrigin};
    requestText (juce::URL (infos.revokeUrl).withParameter (tokenParameter, getGrant().accessToken), options,
                 nullptr, nullptr, {}, "GET", nullptr);

    markGeneratedNow();
    setAccessToken ({}, true);
    {
        const juce::ScopedLock sl (lock);
        held.lifetimeText = {};
        lifetime = 0;
        held.tokenType = {};
        held.refreshToken = {};
    }
    notifyListeners();
    return true;
}

bool ExpiringAuthToken::isExpired() const
{
    const juce::ScopedLock sl (lock);
    // A grant without a lifetime is expired from its first moment.
    return lifetime <= 0 ||
           (double)(juce::Time::currentTimeMillis() - held.generationTimeMs) / 1000.0 > (double)lifetime;
}

juce::String ExpiringAuthToken::getRefreshToken() const
{
    const juce::ScopedLock sl (lock);
    return held.refreshToken;
}

ExpiringAuthToken::Grant ExpiringAuthToken::getGrant() const
{
    const juce::ScopedLock sl (lock);
    return held;
}

void ExpiringAuthToken::setAccessToken (const juce::String& token, bool reload)
{
    {
        const juce::ScopedLock sl (lock);
        held.accessToken = token;
    }
    if (reload)
        reloadAccount();
    notifyListeners();
}

void ExpiringAuthToken::restoreGrant (const Grant& restored)
{
    setAccessToken (restored.accessToken, false);
    const juce::ScopedLock sl (lock);
    held.tokenType = restored.tokenType;
    held.lifetimeText = restored.lifetimeText;
    lifetime = restored.lifetimeText.getIntValue();
    held.refreshToken = restored.refreshToken;
    held.generationTimeMs = restored.generationTimeMs;
}

bool ExpiringAuthToken::restoreGrantFromDocument (const juce::String& text)
{
    const auto values = readTokenDocument (text);
    if (values.size() == 0)
        return false;

    Grant restored;
    restored.accessToken = values["access_token"];
    restored.tokenType = values["token_type"];
    restored.lifetimeText = values["expires_in"];
    restored.refreshToken = values["refresh_token"];
    restored.generationTimeMs = (juce::int64)values["generationTime"].getDoubleValue();
    restoreGrant (restored);
    return true;
}

} // namespace remote_media
