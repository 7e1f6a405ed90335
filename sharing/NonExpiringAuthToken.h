#pragma once

#include "sharing/AuthInfo.h"

namespace remote_media
{

/** The holder of a grant that never expires, so there is nothing to refresh or revoke: its token
    document holds its one "access_token" under the service's root name, and logging out forgets it.
    The token is read and written under one lock, never held during a request. */
class NonExpiringAuthToken : public AuthInfo
{
public:
    /** A token of the description (not owned) whose code exchange and client secret go only to the
        origin, restored from the saved document (may be empty). */
    NonExpiringAuthToken (ServiceInfos& infos, const juce::String& documentRoot,
                          const juce::String& tokenOrigin, const juce::String& savedText);
    ~NonExpiringAuthToken() override;

    bool logout() override;
    juce::String saveToText() override;
    void loadFromText (const juce::String& text) override;
    void openLoginPage() override;
    void exchangeCode (const juce::String& code) override;
    juce::String getAccessToken (bool refreshIfNeeded) override;
    void setAccessToken (const juce::String& token, bool reloadAccount) override;
    bool isEmpty() override;

    /** The authorize page's address. Any thread. */
    virtual juce::URL getLoginPageURL() const = 0;

protected:
    ServiceInfos& infos;

private:
    juce::String documentRoot, tokenOrigin;
    mutable juce::CriticalSection lock;
    juce::String accessToken;

    JUCE_DECLARE_NON_COPYABLE (NonExpiringAuthToken)
};

} // namespace remote_media
