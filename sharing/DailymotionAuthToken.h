#pragma once

#include "sharing/ExpiringAuthToken.h"

namespace remote_media
{

/** Dailymotion's description, filled from the configuration: the client id and secret
    ("DAILYMOTION_CLIENTID", "DAILYMOTION_CLIENTSECRET"), the origins of the API (login, token, account and
    videos), of the upload host and of the redirect page, each a "DAILYMOTION_…" value with the public
    service's as its default. The account is the user's full name. */
class DailymotionServiceInfos : public ServiceInfos
{
public:
    explicit DailymotionServiceInfos (const juce::StringPairArray& configuration);

    /** The user's id and full name from "/user/me"; empty texts without a token or on any failure. */
    std::unique_ptr<AuthAccount> requestAccount (AuthInfo& token) override;

    /** The origins the grant's header may go to: the API's and the upload host's. */
    juce::StringArray credentialOrigins() const { return {apiOrigin, uploadOrigin}; }

    juce::String apiOrigin, uploadOrigin;
};

/** The holder of a Dailymotion grant: an access token with its lifetime, refreshed with the refresh token
    on the calling thread when asked and expired, revoked at logout, and the "DailymotionAuth" token
    document. Empty only without an access token: an expired one is still sent. Its fields are read and
    written under one lock, never held during a request. */
class DailymotionAuthToken : public ExpiringAuthToken
{
public:
    /** A token of the description (not owned) restored from the saved document (may be empty); an
        expired stored grant is refreshed at once. */
    DailymotionAuthToken (DailymotionServiceInfos& infos, const juce::String& savedText);
    ~DailymotionAuthToken() override;

    bool logout() override;
    juce::String saveToText() override;
    void loadFromText (const juce::String& text) override;
    void openLoginPage() override;
    juce::String getAccessToken (bool refreshIfNeeded) override;
    bool isEmpty() override;

    /** The authorize page's address. Any thread. */
    juce::URL getLoginPageURL() const;

private:
    /** Refreshes the grant, logging out when the token host refuses; whether a new grant came. */
    bool refresh();

    JUCE_DECLARE_NON_COPYABLE (DailymotionAuthToken)
};

} // namespace remote_media
