#pragma once

#include "sharing/NonExpiringAuthToken.h"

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

/** The holder of a SoundCloud grant: a token of the "non-expiring" scope, kept in the "SoundcloudAuth"
    token document. */
class SoundcloudAuthToken : public NonExpiringAuthToken
{
public:
    /** A token of the description (not owned) restored from the saved document (may be empty). */
    SoundcloudAuthToken (SoundcloudServiceInfos& description, const juce::String& savedText)
        : NonExpiringAuthToken (description, "SoundcloudAuth", description.apiOrigin, savedText)
    {
    }

    juce::URL getLoginPageURL() const override;
};

} // namespace remote_media
