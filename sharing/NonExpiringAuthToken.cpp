#include "sharing/NonExpiringAuthToken.h"

#include "sharing/Browser.h"
#include "sharing/Service.h"
#include "sharing/WebRequests.h"

namespace remote_media
{

NonExpiringAuthToken::NonExpiringAuthToken (ServiceInfos& description, const juce::String& root,
                                            const juce::String& origin, const juce::String& savedText)
    : AuthInfo (&description), infos (description), documentRoot (root), tokenOrigin (origin)
{
    if (savedText.isNotEmpty())
        loadFromText (savedText);
}

NonExpiringAuthToken::~NonExpiringAuthToken()
{
    stopAccountThread();
}

void NonExpiringAuthToken::openLoginPage()
{
    // The code that comes back is taken only while this login waits for it.
    Service::noteAuthorizePageOpened (infos.name);
    openInBrowser (getLoginPageURL());
}

void NonExpiringAuthToken::exchangeCode (const juce::String& code)
{
    // A token address held with an empty query ("…?") gets the form's fields alone.
    const auto url = juce::URL (infos.tokenUrl.trimCharactersAtEnd ("?"))
                         .withParameter ("code", code)
                         .withParameter ("client_id", infos.clientId)
                         .withParameter ("client_secret", infos.clientSecret)
                         .withParameter ("redirect_uri", infos.redirectUri)
                         .withParameter ("grant_type", "authorization_code");
    RequestOptions options;
    // The client secret goes to the service's token host only.
    options.credentialOrigins = {tokenOrigin};
    const auto reply = juce::JSON::parse (requestText (url, options, nullptr, nullptr, {}, "POST", nullptr));
    setAccessToken (reply["access_token"].toString(), false);
    reloadAccount();
    notifyListeners();
}

juce::String NonExpiringAuthToken::saveToText()
{
    juce::StringPairArray grant;
    grant.set ("access_token", getAccessToken (false));
    return writeTokenDocument (documentRoot, grant);
}

void NonExpiringAuthToken::loadFromText (const juce::String& text)
{
    setAccessToken (readTokenDocument (text)["access_token"], false);
    reloadAccount();
}

juce::String NonExpiringAuthToken::getAccessToken (bool)
{
    const juce::ScopedLock sl (lock);
    return accessToken;
}

void NonExpiringAuthToken::setAccessToken (const juce::String& token, bool reload)
{
    {
        const juce::ScopedLock sl (lock);
        accessToken = token;
    }
    if (reload)
        reloadAccount();
    notifyListeners();
}

bool NonExpiringAuthToken::isEmpty()
{
    return getAccessToken (false).isEmpty();
}

bool NonExpiringAuthToken::logout()
{
    setAccessToken ({}, true);
    return true;
}

} // namespace remote_media
