#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace google_analytics
{

/** The usage-analytics tracker: builds Measurement Protocol hits with the common parameters, queues them
    without blocking and sends them on a thread of its own. */
class TrackerBase
{
public:
    virtual ~TrackerBase() = default;

    /** Starts sending the queued hits now. Message thread. */
    virtual void dispatch() = 0;

    /** Starts sending after the delay; a later call restarts the delay. Message thread. */
    virtual void dispatchAfter (int milliseconds) = 0;

    /** Waits until sending has ended, at most the time-out (negative: without limit). Any thread. */
    virtual void waitForDispatch (int timeoutMilliseconds) = 0;

    /** Stops sending anything but the one notice that the user opted out. Message thread. */
    virtual void optOut() = 0;

    /** Sends again, starting with the notice that the user opted in. Message thread. */
    virtual void optIn() = 0;

    /** The common parameters of every later hit. Message thread. */
    virtual void setClientId (const juce::String& text) = 0;
    virtual void setUserId (const juce::String& text) = 0;
    virtual void setUserIp (const juce::String& text) = 0;
    virtual void setUserAgent (const juce::String& text) = 0;
    virtual void setAppName (const juce::String& text) = 0;
    virtual void setAppVersion (const juce::String& text) = 0;
    virtual void setAppId (const juce::String& text) = 0;
    virtual void setScreenResolution (const juce::String& text) = 0;
    virtual void setViewportSize (const juce::String& text) = 0;
    virtual void setUserLanguage (const juce::String& text) = 0;
    virtual void setCustomDimension (int index, const juce::String& value) = 0;
    virtual void setCustomMetric (int index, const juce::String& value) = 0;

    /** The client id. Any thread. */
    virtual juce::String getClientId() const = 0;

    /** The user agent. Any thread. */
    virtual juce::String getUserAgent() const = 0;

    /** Queues a hit. Any thread, never blocks. */
    virtual void sendPageView (const juce::String& host, const juce::String& path,
                               const juce::String& title) = 0;
    virtual void sendEvent (const juce::String& category, const juce::String& action,
                            const juce::String& label, int value, bool interactive) = 0;
    virtual void sendNonInteractionEvent (const juce::String& category, const juce::String& action,
                                          const juce::String& label, int value) = 0;
    virtual void sendException (const juce::String& description, bool fatal) = 0;
    virtual void sendTiming (const juce::String& category, const juce::String& variable,
                             const juce::String& label, int64_t milliseconds) = 0;
    virtual void sendScreenView (const juce::String& screenName, const juce::String& appName,
                                 const juce::String& appVersion) = 0;
    virtual void startSession() = 0;
    virtual void endSession() = 0;
};

} // namespace google_analytics
