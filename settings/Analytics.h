#pragma once

#include "settings/TrackerBase.h"

namespace google_analytics
{

/** Creates the process-wide tracker (a dummy without a tracking id) and the power monitor that ends and
    flushes the session before sleep and starts a new one after wake. `optedIn` is the user's stored
    choice. Message thread, once. */
void initialise (const juce::String& trackingId, const juce::String& clientId, int dispatchPeriod,
                 const juce::String& platformPrefix, bool optedIn = true,
                 const juce::String& endpoint = "https://www.google-analytics.com");

/** The process-wide tracker; null before `initialise` and after `shutdown`. Any thread. */
TrackerBase* getTracker() noexcept;

/** Deletes the power monitor, then the tracker. Message thread. */
void shutdown();

} // namespace google_analytics
