#pragma once

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <set>

namespace maquillage
{

class ComponentAdditionalBehaviour;

/** The widgets' repaint service: on the message thread a request repaints at once; deferred requests and
    those from other threads are collected, each widget once, and repainted together on the message thread
    about every 33 ms by the thread "TimedRepainter". Made on the first request, deleted at shutdown. Any
    thread. */
class TimedRepainter final : private juce::Thread, private juce::AsyncUpdater, private juce::DeletedAtShutdown
{
public:
    /** Repaints the widget now (not deferred, message thread) or with the next delivery. A null widget,
        or one that is no component, is ignored. */
    static void repaint (ComponentAdditionalBehaviour* widget, bool deferred);

    /** Drops the widget's waiting requests: called by the widget base as the widget goes. */
    static void forget (ComponentAdditionalBehaviour* widget);

    /** Whether the collecting thread runs. */
    static bool isCollecting();

    /** Whether a delivery waits for the message thread. */
    static bool isDeliveryPending();

    /** Stops the thread (100 ms at most) and deletes the service; the next request makes a new one. */
    static void deleteInstance();

    /** Told of every repaint the service makes, on the message thread (for tests; empty: none). */
    static void setRepaintObserver (std::function<void (juce::Component&)> observer);

    ~TimedRepainter() override;

private:
    TimedRepainter();
    static TimedRepainter* getInstance();
    void add (ComponentAdditionalBehaviour* widget);
    void run() override;
    void handleAsyncUpdate() override;

    std::set<ComponentAdditionalBehaviour*> sets[2];
    int current = 0;
    juce::CriticalSection lock;
    std::atomic<bool> deliveryPending{false};

    JUCE_DECLARE_NON_COPYABLE (TimedRepainter)
};

} // namespace maquillage
