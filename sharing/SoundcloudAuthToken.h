#pragma once

#include "sharing/AuthInfo.h"

namespace remote_media
{

/** SoundCloud's description, filled from the configuration: the client id and secret
    ("SOUNDCLOUD_CLIENTID", "SOUNDCLOUD_CLIENTSECRET"), the origins of the connect page, the API, the
    version-2 API, the web site and the redirect page, each a "SOUNDCLOUD_…" value with the public
    service's as its default. The account is the user's profile. */
class SoundcloudServiceInfos : public ServiceInfos
{
public:
    explicit SoundcloudServiceInfos (const juce::StringPairArray& configuration);

    /** The user's profile from "/me.json": id, user name, avatar and four counts and links; empty texts
        without a token or on any failure. */
    std::unique_ptr<AuthAccount> requestAccount (AuthInfo& token) override;

    /** Whether the address is on one of the API origins, the only places the token and client id go. */
    bool isApiAddress (const juce::URL& url) const;

    juce::String connectOrigin, apiOrigin, api2Origin, webOrigin;
};

/** The holder of a SoundCloud grant: a token that never expires, so there is nothing to refresh or
    revoke; the "SoundcloudAuth" token document holds its one "access_token". Its token is read and written
    under one lock, never held during a request. */
class SoundcloudAuthToken : public AuthInfo
{
public:
    /** A token of the description (not owned) restored from the saved document (may be empty). */
    SoundcloudAuthToken (SoundcloudServiceInfos& infos, const juce::String& savedText);
    ~SoundcloudAuthToken() override;

    bool logout() override;
    juce::String saveToText() override;
    void loadFromText (const juce::String& text) override;
    void openLoginPage() override;
    void exchangeCode (const juce::String& code) override;
    juce::String getAccessToken (bool refreshIfNeeded) override;
    void setAccessToken (const juce::String& token, bool reloadAccount) override;
    bool isEmpty() override;

    /** The connect page's address. Any thread. */
    juce::URL getLoginPageURL() const;

private:
    SoundcloudServiceInfos& infos;
    mutable juce::CriticalSection lock;
    juce::String accessToken;

    JUCE_DECLARE_NON_COPYABLE (SoundcloudAuthToken)
};

} // namespace remote_media
