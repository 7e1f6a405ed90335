#pragma once

#include "settings/HitQueue.h"
#include "settings/TrackerBase.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

namespace google_analytics
{

/** The Measurement Protocol tracker: any thread builds hits from an immutable snapshot of the common
    parameters and queues them without a lock; the "GATracker" thread posts them one by one to the
    collection endpoint, on request and once per dispatch period. After a failed post it drops everything
    until the next session start; while the user has opted out it drops everything. */
class Tracker final : public TrackerBase, private juce::Thread, private juce::MultiTimer
{
public:
    /** Milliseconds since 1970; replaceable so that tests can move time. */
    using Clock = int64_t (*)();

    /** The collection host used when none is given. */
    static constexpr const char* kDefaultEndpoint = "https://www.google-analytics.com";

    /** A tracker for the tracking id and client id that dispatches every `dispatchPeriod` ms (0 or less:
        only on request), opted in or out as stored, posting to the endpoint (an https address; plain http
        only to this machine). Message thread. */
    Tracker (const juce::String& trackingId, const juce::String& clientId, int dispatchPeriod,
             const juce::String& platformPrefix, bool optedIn = true,
             const juce::String& endpoint = kDefaultEndpoint);

    /** Stops sending (a post under way ends within its time-out) and drops the queued hits unsent.
        Message thread. */
    ~Tracker() override;

    void dispatch() override;
    void dispatchAfter (int milliseconds) override;
    void waitForDispatch (int timeoutMilliseconds) override;
    void optOut() override;
    void optIn() override;
    void setClientId (const juce::String& text) override;
    void setUserId (const juce::String& text) override;
    void setUserIp (const juce::String& text) override;
    void setUserAgent (const juce::String& text) override;
    void setAppName (const juce::String& text) override;
    void setAppVersion (const juce::String& text) override;
    void setAppId (const juce::String& text) override;
    void setScreenResolution (const juce::String& text) override;
    void setViewportSize (const juce::String& text) override;
    void setUserLanguage (const juce::String& text) override;
    void setCustomDimension (int index, const juce::String& value) override;
    void setCustomMetric (int index, const juce::String& value) override;
    juce::String getClientId() const override;
    juce::String getUserAgent() const override;
    void sendPageView (const juce::String& host, const juce::String& path,
                       const juce::String& title) override;
    void sendEvent (const juce::String& category, const juce::String& action, const juce::String& label,
                    int value, bool interactive) override;
    void sendNonInteractionEvent (const juce::String& category, const juce::String& action,
                                  const juce::String& label, int value) override;
    void sendException (const juce::String& description, bool fatal) override;
    void sendTiming (const juce::String& category, const juce::String& variable, const juce::String& label,
                     int64_t milliseconds) override;
    void sendScreenView (const juce::String& screenName, const juce::String& appName,
                         const juce::String& appVersion) override;
    void startSession() override;
    void endSession() override;

    /** True after a failed post, until the next session start. Any thread. */
    bool hasFailed() const noexcept { return failed.load(); }

    /** True while the user has opted out. Any thread. */
    bool isOptedOut() const noexcept { return optedOut.load(); }

    /** Replaces the clock. Before any hit is made. */
    static void setClock (Clock clock) noexcept;

private:
    using Pairs = std::vector<std::pair<juce::String, juce::String>>;

    /** The common parameters; replaced whole by the setters, so that hit builders read a stable copy. */
    struct Parameters
    {
        juce::String trackingId, clientId, userId, userIp, userAgent, appId, appName, appVersion;
        juce::String screenResolution, viewportSize, userLanguage;
        Pairs dimensions, metrics;
    };

    struct Hit
    {
        Pairs parameters;
        int64_t madeAt = 0;
    };

    std::atomic<bool> failed{false};
    std::atomic<bool> optedOut{false};
    const int dispatchPeriod;
    const juce::String endpoint;
    std::atomic<std::shared_ptr<const Parameters>> parameters;
    HitQueue<Hit> queue;

    template <typename Change> void changeParameters (Change change);
    Pairs commonParameters (const char* hitType) const;
    void queueHit (Pairs hitParameters, bool evenWhenOptedOut = false);
    void startSending();
    void dropQueuedHits();
    void send (Hit& hit);
    void run() override;
    void timerCallback (int timerId) override;

    static void setPair (Pairs& pairs, const juce::String& name, const juce::String& value);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tracker)
};

} // namespace google_analytics
