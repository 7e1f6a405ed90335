#pragma once

#include "sharing/ExpiringAuthToken.h"

#include <juce_events/juce_events.h>

namespace remote_media
{

/** The service description of a Google service: the OAuth endpoints on the configured OAuth origin. */
class GoogleServiceInfos : public ServiceInfos
{
public:
    /** The endpoints on the origin ("https://accounts.google.com"). */
    explicit GoogleServiceInfos (const juce::String& oauthOrigin);

    /** The origin of the OAuth endpoints: the only one the client secret and grants go to. */
    juce::String oauthOrigin;
};

/** YouTube's description, filled from the configuration: the client id and secret ("YOUTUBE_CLIENTID",
    "YOUTUBE_CLIENTSECRET"), the origins of the OAuth host, the data API, the upload host, the web site, the
    watch page, the legacy feed and the redirect page, and the scope, each a "YOUTUBE_…" value with the
    public service's as its default. The account is the user's channel. */
class YoutubeServiceInfos : public GoogleServiceInfos
{
public:
    explicit YoutubeServiceInfos (const juce::StringPairArray& configuration);

    /** The user's channel: its title as id and name, its default thumbnail as picture; empty texts without
        a grant or on any failure. */
    std::unique_ptr<AuthAccount> requestAccount (AuthInfo& token) override;

    juce::String apiOrigin, uploadOrigin, webOrigin, watchOrigin, feedOrigin;
};

/** The holder of a Google grant: authorize page, code exchange, refresh with the refresh token (on its
    thread when asked on the message thread, else at once), revocation at logout, and the "GoogleAuth"
    token document. Expired when older than its lifetime ("expires_in"; none: at once), and then empty.
    Its fields are read and written under one lock, never held during a request. */
class GoogleAuthToken : public ExpiringAuthToken
{
public:
    /** A token of the description (not owned) restored from the saved document (may be empty); an
        expired stored grant starts its refresh. */
    GoogleAuthToken (GoogleServiceInfos& infos, const juce::String& savedText);
    ~GoogleAuthToken() override;

    void run() override;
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
    void refreshWhenExpired();

    bool refreshPending = false;

    JUCE_DECLARE_NON_COPYABLE (GoogleAuthToken)
};

} // namespace remote_media
