#pragma once

#include <juce_events/juce_events.h>

namespace data_source_bench
{

/** Runs the message loop until everything posted before the call has been delivered: the queue keeps
    posting order, so a marker posted now arrives after it. Message thread. */
inline void deliverPosted()
{
    struct Marker : juce::MessageListener
    {
        void handleMessage (const juce::Message&) override { arrived = true; }
        bool arrived = false;
    } marker;
    marker.postMessage (new juce::Message());
    while (!marker.arrived)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
}

} // namespace data_source_bench
