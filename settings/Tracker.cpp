#include "settings/Tracker.h"

#include "settings/AnalyticsEnvironment.h"

#include "foundation/vice/ServiceAddress.h"

#include <random>

namespace google_analytics
{
namespace
{
    std::atomic<Tracker::Clock> clock{nullptr};

    int64_t now()
    {
        if (auto* c = clock.load())
            return c();

        return juce::Time::currentTimeMillis();
    }

    // Each producer thread draws from its own generator: the standard library's shared one is not safe to
    // use from several threads at once.
    juce::String cacheBuster()
    {
        thread_local std::mt19937 generator{std::random_device{}()};
        return juce::String (
            std::uniform_int_distribution<int> (0, std::numeric_limits<int>::max()) (generator));
    }

    constexpr int kConnectionTimeoutMs = 4000;
    constexpr int kMaxReplyBytes = 64 * 1024;
    constexpr int kStopTimeoutMs = 10000;
} // namespace

void Tracker::setClock (Clock newClock) noexcept
{
    clock = newClock;
}

Tracker::Tracker (const juce::String& trackingId, const juce::String& clientId, int period,
                  const juce::String& platformPrefix, bool optedIn, const juce::String& collectionEndpoint)
    : juce::Thread ("GATracker"), optedOut (!optedIn), dispatchPeriod (period), endpoint (collectionEndpoint)
{
    auto initial = std::make_shared<Parameters>();
    initial->trackingId = trackingId;
    initial->clientId = clientId;
    initial->userLanguage = userLanguageFromEnvironment();
    initial->screenResolution = primaryScreenResolution();
    initial->userAgent = userAgentFor (platformPrefix, initial->userLanguage);
    parameters.store (std::move (initial));

    if (dispatchPeriod > 0)
        startTimer (0, dispatchPeriod);
}

Tracker::~Tracker()
{
    stopTimer (0);
    stopTimer (1);

    // Posts time out after a few seconds and the loop checks between hits and reply pieces, so the thread
    // ends well within the limit and is never killed in the middle of a request.
    signalThreadShouldExit();
    stopThread (kStopTimeoutMs);
    dropQueuedHits();
}

template <typename Change> void Tracker::changeParameters (Change change)
{
    auto next = std::make_shared<Parameters> (*parameters.load());
    change (*next);
    parameters.store (std::move (next));
}

void Tracker::setPair (Pairs& pairs, const juce::String& name, const juce::String& value)
{
    for (auto& pair : pairs)
    {
        if (pair.first.equalsIgnoreCase (name))
        {
            pair.second = value;
            return;
        }
    }

    pairs.emplace_back (name, value);
}

void Tracker::setClientId (const juce::String& text)
{
    changeParameters ([&] (Parameters& p) { p.clientId = text; });
}

void Tracker::setUserId (const juce::String& text)
{
    changeParameters ([&] (Parameters& p) { p.userId = text; });
}

void Tracker::setUserIp (const juce::String& text)
{
    changeParameters ([&] (Parameters& p) { p.userIp = text; });
}

void Tracker::setUserAgent (const juce::String& text)
{
    changeParameters ([&] (Parameters& p) { p.userAgent = text; });
}

void Tracker::setAppName (const juce::String& text)
{
    changeParameters ([&] (Parameters& p) { p.appName = text; });
}

void Tracker::setAppVersion (const juce::String& text)
{
    changeParameters ([&] (Parameters& p) { p.appVersion = text; });
}

void Tracker::setAppId (const juce::String& text)
{
    changeParameters ([&] (Parameters& p) { p.appId = text; });
}

void Tracker::setScreenResolution (const juce::String& text)
{
    changeParameters ([&] (Parameters& p) { p.screenResolution = text; });
}

void Tracker::setViewportSize (const juce::String& text)
{
    changeParameters ([&] (Parameters& p) { p.viewportSize = text; });
}

void Tracker::setUserLanguage (const juce::String& text)
{
    changeParameters ([&] (Parameters& p) { p.userLanguage = text; });
}

void Tracker::setCustomDimension (int index, const juce::String& value)
{
    changeParameters ([&] (Parameters& p) { setPair (p.dimensions, "cd" + juce::String (index), value); });
}

void Tracker::setCustomMetric (int index, const juce::String& value)
{
    changeParameters ([&] (Parameters& p) { setPair (p.metrics, "cm" + juce::String (index), value); });
}

juce::String Tracker::getClientId() const
{
    return parameters.load()->clientId;
}

juce::String Tracker::getUserAgent() const
{
    return parameters.load()->userAgent;
}

Tracker::Pairs Tracker::commonParameters (const char* hitType) const
{
    const auto p = parameters.load();
    Pairs pairs{{"v", "1"}, {"tid", p->trackingId}, {"cid", p->clientId}, {"t", hitType}};

    for (const auto& [name, value] : Pairs{{"aid", p->appId},
                                           {"an", p->appName},
                                           {"av", p->appVersion},
                                           {"uid", p->userId},
                                           {"uip", p->userIp},
                                           {"sr", p->screenResolution},
                                           {"vp", p->viewportSize},
                                           {"ul", p->userLanguage},
                                           {"ua", p->userAgent}})
        if (value.isNotEmpty())
            pairs.emplace_back (name, value);

    pairs.insert (pairs.end(), p->dimensions.begin(), p->dimensions.end());
    pairs.insert (pairs.end(), p->metrics.begin(), p->metrics.end());
    return pairs;
}

void Tracker::queueHit (Pairs hitParameters, bool evenWhenOptedOut)
{
    if (failed.load() || (optedOut.load() && !evenWhenOptedOut))
        return;

    auto hit = std::make_unique<Hit>();
    hit->madeAt = now();
    hit->parameters = std::move (hitParameters);
    hit->parameters.emplace_back ("z", cacheBuster());
    queue.push (std::move (hit));
}

void Tracker::sendPageView (const juce::String& host, const juce::String& path, const juce::String& title)
{
    auto pairs = commonParameters ("pageview");
    pairs.emplace_back ("dh", host);
    pairs.emplace_back ("dp", path);
    pairs.emplace_back ("dt", title);
    queueHit (std::move (pairs));
}

void Tracker::sendEvent (const juce::String& category, const juce::String& action, const juce::String& label,
                         int value, bool interactive)
{
    if (failed.load() || optedOut.load())
        return;

    auto pairs = commonParameters ("event");

    for (const auto& [name, text] : Pairs{{"ec", category}, {"ea", action}, {"el", label}})
        if (text.isNotEmpty())
            pairs.emplace_back (name, text);

    if (value != 0)
        pairs.emplace_back ("ev", juce::String (value));

    if (!interactive)
        pairs.emplace_back ("ni", "1");

    queueHit (std::move (pairs));
}

void Tracker::sendNonInteractionEvent (const juce::String& category, const juce::String& action,
                                       const juce::String& label, int value)
{
    sendEvent (category, action, label, value, false);
}

void Tracker::sendException (const juce::String& description, bool fatal)
{
    auto pairs = commonParameters ("exception");

    if (description.isNotEmpty())
        pairs.emplace_back ("exd", description);

    if (!fatal)
        pairs.emplace_back ("exf", "0");

    queueHit (std::move (pairs));
}

void Tracker::sendTiming (const juce::String& category, const juce::String& variable,
                          const juce::String& label, int64_t milliseconds)
{
    auto pairs = commonParameters ("timing");

    for (const auto& [name, text] : Pairs{{"utc", category}, {"utv", variable}, {"utl", label}})
        if (text.isNotEmpty())
            pairs.emplace_back (name, text);

    pairs.emplace_back ("utt", juce::String (milliseconds));
    queueHit (std::move (pairs));
}

void Tracker::sendScreenView (const juce::String& screenName, const juce::String& appName,
                              const juce::String& appVersion)
{
    auto pairs = commonParameters ("screenview");

    for (const auto& [name, text] : Pairs{{"an", appName}, {"av", appVersion}, {"cd", screenName}})
        if (text.isNotEmpty())
            pairs.emplace_back (name, text);

    queueHit (std::move (pairs));
}

void Tracker::startSession()
{
    failed = false;
    auto pairs = commonParameters ("event");
    pairs.emplace_back ("sc", "start");
    queueHit (std::move (pairs));
}

void Tracker::endSession()
{
    auto pairs = commonParameters ("event");
    pairs.emplace_back ("sc", "end");
    queueHit (std::move (pairs));
}

void Tracker::startSending()
{
    // A run that is on its way out still counts as running: let it end, so the new start is not lost.
    if (isThreadRunning())
        waitForThreadToExit (kStopTimeoutMs);

    startThread (juce::Thread::Priority::background);
}

void Tracker::dispatch()
{
    if (isThreadRunning())
        return;

    stopTimer (0);
    stopTimer (1);
    startSending();
}

void Tracker::dispatchAfter (int milliseconds)
{
    startTimer (1, milliseconds);
}

void Tracker::waitForDispatch (int timeoutMilliseconds)
{
    waitForThreadToExit (timeoutMilliseconds);
}

void Tracker::timerCallback (int timerId)
{
    if (timerId == 0)
    {
        dispatch();
    }
    else if (timerId == 1 && !isThreadRunning())
    {
        stopTimer (1);
        startSending();
    }
}

void Tracker::dropQueuedHits()
{
    while (queue.pop() != nullptr)
    {
    }
}

void Tracker::optOut()
{
    if (optedOut.exchange (true))
        return;

    stopTimer (0);
    stopTimer (1);

    // A dispatch under way stops between hits, so nothing queued before the choice leaves afterwards.
    signalThreadShouldExit();
    stopThread (kStopTimeoutMs);
    dropQueuedHits();

    auto pairs = commonParameters ("event");
    pairs.insert (pairs.end(),
                  {{"ec", "Preferences"}, {"ea", "Opt-out"}, {"el", "1"}, {"ev", "1"}, {"ni", "1"}});
    queueHit (std::move (pairs), true);
    startSending();
}

void Tracker::optIn()
{
    if (!optedOut.exchange (false))
        return;

    stopTimer (0);
    stopTimer (1);
    auto pairs = commonParameters ("event");
    pairs.insert (pairs.end(), {{"ec", "Preferences"}, {"ea", "Opt-out"}, {"el", "0"}, {"ni", "1"}});
    queueHit (std::move (pairs));

    if (!isThreadRunning())
        startSending();
}

void Tracker::run()
{
    while (!threadShouldExit())
    {
        auto hit = queue.pop();

        if (hit == nullptr)
            break;

        send (*hit);
    }

    if (dispatchPeriod > 0 && !threadShouldExit())
        startTimer (0, dispatchPeriod);
}

void Tracker::send (Hit& hit)
{
    if (failed.load())
        return;

    if (!vice::isTrustedServiceAddress (endpoint))
    {
        failed = true;
        return;
    }

    hit.parameters.emplace_back ("qt", juce::String (now() - hit.madeAt));
    juce::URL url (endpoint + "/collect");

    for (const auto& [name, value] : hit.parameters)
        url = url.withParameter (name, value);

    juce::StringPairArray responseHeaders;
    int statusCode = 0;
    const auto options = juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inPostData)
                             .withExtraHeaders ("User-Agent: " + parameters.load()->userAgent)
                             .withConnectionTimeoutMs (kConnectionTimeoutMs)
                             .withNumRedirectsToFollow (5)
                             .withResponseHeaders (&responseHeaders)
                             .withStatusCode (&statusCode);
    auto stream = url.createInputStream (options);

    if (stream == nullptr)
    {
        failed = true;
        return;
    }

    // The reply says nothing we use: read a bounded amount in pieces, so that a stop is heard.
    char buffer[4096];

    for (int total = 0; total < kMaxReplyBytes && !threadShouldExit();)
    {
        const auto n = stream->read (buffer, static_cast<int> (sizeof (buffer)));

        if (n <= 0)
            break;

        total += n;
    }

    const auto status = statusCode == 0 ? juce::String ("200") : juce::String (statusCode);

    if (!status.startsWithChar ('2'))
        failed = true;
}

} // namespace google_analytics
