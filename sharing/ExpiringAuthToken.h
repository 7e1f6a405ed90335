#pragma once

#include "sharing/AuthInfo.h"

namespace remote_media
{

/** The holder of a grant that lives for a lifetime from when it was obtained: the access token with its
    lifetime, generation time and, where the service gives one, its refresh token and type. It trades an
    authorisation code at the token endpoint (a JSON reply), refreshes with the refresh token and revokes
    at logout for the services that need that; each service says when it refreshes and which values its
    token document keeps. The secret and the grant go only to the token origin. The fields are read and
    written under one lock, never held during a request or a call to listeners. */
class ExpiringAuthToken : public AuthInfo
{
public:
    /** A token of the description (not owned) whose token requests go only to the origin. */
    ExpiringAuthToken (ServiceInfos& infos, const juce::String& tokenOrigin);
    ~ExpiringAuthToken() override;

    /** Posts the code with the client's id, secret and redirect address; stores the reply's grant. */
    void exchangeCode (const juce::String& code) override;
    void setAccessToken (const juce::String& token, bool reloadAccount) override;

    /** Whether the grant is older than its lifetime (none: at once). Any thread. */
    bool isExpired() const;
    /** The refresh token held (tests). Any thread. */
    juce::String getRefreshToken() const;

protected:
    /** The values a grant is kept as; the token document holds a service's choice of them. */
    struct Grant
    {
        juce::String accessToken, tokenType, lifetimeText, refreshToken;
        juce::int64 generationTimeMs = 0;
    };

    /** A copy of the grant held. Any thread. */
    Grant getGrant() const;
    /** Replaces the grant: the access token through setAccessToken (without reload), then the rest. */
    void restoreGrant (const Grant& grant);
    /** Reads a token document's values under their keys ("expires_in" for the lifetime); false for an empty
        or broken document, which changes nothing. */
    bool restoreGrantFromDocument (const juce::String& text);

    /** What a refresh came to: a new grant; a refusal (the reply names an "error"), after which the grant
        is of no use; or no answer (no connection, an empty body, not JSON, or an object with neither an
        "access_token" nor an "error"), which says nothing of the grant. */
    enum class RefreshOutcome
    {
        refreshed,
        refused,
        noAnswer
    };

    /** Trades the refresh token for a new grant, reloading the account; refused or no answer change
        nothing. The reply's refresh token replaces the held one when asked. */
    RefreshOutcome refreshGrant (bool replaceRefreshToken);

    /** Asks the revoke address to forget the access token (given as the parameter), then clears the grant
        with an account reload; true. */
    bool revokeAndClear (const juce::String& tokenParameter);

    /** The token endpoint's reply text to the form. Blocks. */
    juce::String postToTokenEndpoint (const juce::StringPairArray& form) const;

    /** The token endpoint's reply text to the authorisation code with the client's id, secret and
        redirect address. Blocks. */
    juce::String postCodeToTokenEndpoint (const juce::String& code) const;

    /** Sets the generation time to now. Any thread. */
    void markGeneratedNow();

    ServiceInfos& infos;
    /** Guards the grant's fields, and a derived token's own. */
    mutable juce::CriticalSection lock;

private:
    juce::String tokenOrigin;
    Grant held;
    int lifetime = 0;

    JUCE_DECLARE_NON_COPYABLE (ExpiringAuthToken)
};

} // namespace remote_media
