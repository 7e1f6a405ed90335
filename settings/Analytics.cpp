/*
 * Owns the process-wide tracker and the power monitor whose callbacks act on it around sleep.
 * initialise publishes the tracker's raw pointer last, once the object is complete; getTracker
 * reads that atomic, and the callbacks go through it, so they do nothing while it is null.
 */
#include "settings/Analytics.h"

#include "settings/DummyTracker.h"
#include "settings/LinuxPowerMonitor.h"
#include "settings/Tracker.h"

#include <atomic>
#include <memory>

namespace google_analytics
{
namespace
{
    std::unique_ptr<PowerMonitor> powerMonitor;
    std::unique_ptr<TrackerBase> tracker;
    std::atomic<TrackerBase*> published{nullptr};

    void beforeSleep (void*)
    {
        if (auto* t = getTracker())
        {
            t->endSession();
            t->dispatch();
            t->waitForDispatch (60000);
        }
    }

    void afterWake (void*)
    {
        if (auto* t = getTracker())
        {
            t->endSession();
            t->dispatchAfter (30000);
            t->startSession();
        }
    }
} // namespace

void initialise (const juce::String& trackingId, const juce::String& clientId, int dispatchPeriod,
                 const juce::String& platformPrefix, bool optedIn, const juce::String& endpoint)
{
    powerMonitor = std::make_unique<LinuxPowerMonitor>();
    powerMonitor->willSleepCallback = beforeSleep;
    powerMonitor->wokeUpCallback = afterWake;

    if (trackingId.isNotEmpty())
        tracker = std::make_unique<Tracker> (trackingId, clientId, dispatchPeriod, platformPrefix, optedIn,
                                             endpoint);
    else
        tracker = std::make_unique<DummyTracker>();

    published = tracker.get();
}

TrackerBase* getTracker() noexcept
{
    return published.load();
}

void shutdown()
{
    // The order matters: the callbacks' source goes first, and the pointer is cleared before the
    // tracker is deleted, so getTracker does not hand out a destroyed object. A pointer fetched
    // earlier becomes invalid here.
    powerMonitor.reset();
    published = nullptr;
    tracker.reset();
}

} // namespace google_analytics
