/*
 * Implements the tracker interface with empty bodies, so that callers can use a tracker without
 * checking whether tracking is on. It holds no state of its own, so calls can come in any order
 * and nothing set here can be read back.
 */
#pragma once

#include "settings/TrackerBase.h"

namespace google_analytics
{

/** The tracker without a tracking id: accepts every call and sends nothing. Any thread. */
class DummyTracker : public TrackerBase
{
public:
    // Nothing is ever queued, so there is nothing to send now or later.
    void dispatch() override {}
    void dispatchAfter (int) override {}
    // Returns at once, whatever number is passed.
    void waitForDispatch (int) override {}
    // Opting out or in makes no difference here, as no call sends anything in either state.
    void optOut() override {}
    void optIn() override {}
    void setClientId (const juce::String&) override {}
    void setUserId (const juce::String&) override {}
    void setUserIp (const juce::String&) override {}
    void setUserAgent (const juce::String&) override {}
    void setAppName (const juce::String&) override {}
    void setAppVersion (const juce::String&) override {}
    void setAppId (const juce::String&) override {}
    void setScreenResolution (const juce::String&) override {}
    void setViewportSize (const juce::String&) override {}
    void setUserLanguage (const juce::String&) override {}
    void setCustomDimension (int, const juce::String&) override {}
    void setCustomMetric (int, const juce::String&) override {}
    // Empty even after setClientId, which drops its argument; getUserAgent behaves the same way
    // after setUserAgent.
    juce::String getClientId() const override { return {}; }
    juce::String getUserAgent() const override { return {}; }
    void sendPageView (const juce::String&, const juce::String&, const juce::String&) override {}
    void sendEvent (const juce::String&, const juce::String&, const juce::String&, int, bool) override {}
    void sendNonInteractionEvent (const juce::String&, const juce::String&, const juce::String&, int) override
    {
    }
    void sendException (const juce::String&, bool) override {}
    void sendTiming (const juce::String&, const juce::String&, const juce::String&, int64_t) override {}
    void sendScreenView (const juce::String&, const juce::String&, const juce::String&) override {}
    void startSession() override {}
    void endSession() override {}
};

} // namespace google_analytics
