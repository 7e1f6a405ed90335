/*
 * Collects repaint requests in two sets and delivers them on the message thread. add fills the set
 * that current does not select; the thread swaps the roles and triggers an async update, which
 * empties the selected set. deliveryPending holds back the next swap until that update is done.
 * instanceLock guards the service's creation and removal, lock guards the sets and current, and
 * where both are needed instanceLock is taken first.
 */
#include "skin/widgets/TimedRepainter.h"

#include "skin/widgets/ComponentAdditionalBehaviour.h"

namespace maquillage
{

namespace
{
    constexpr int periodMs = 33;
    constexpr int shortestWaitMs = 2;
    constexpr int stopTimeoutMs = 100;

    std::atomic<TimedRepainter*> instance{nullptr};
    juce::CriticalSection instanceLock;

    std::function<void (juce::Component&)>& repaintObserver()
    {
        static std::function<void (juce::Component&)> observer;
        return observer;
    }

    void repaintNow (juce::Component& component)
    {
        component.repaint();

        if (auto& observer = repaintObserver())
            observer (component);
    }
} // namespace

// Removes the widget from both sets, so that no later delivery picks up a pointer to a destroyed
// widget.
ComponentAdditionalBehaviour::~ComponentAdditionalBehaviour()
{
    TimedRepainter::forget (this);
}

TimedRepainter::TimedRepainter() : juce::Thread ("TimedRepainter") {}

TimedRepainter::~TimedRepainter()
{
    // The thread stops before the update is cancelled, since a running thread could trigger
    // another one afterwards.
    stopThread (stopTimeoutMs);
    cancelPendingUpdate();

    const juce::ScopedLock scoped (instanceLock);
    // After deleteInstance the pointer is already null or may name a newer service, which must not
    // be cleared here.
    if (instance == this)
        instance = nullptr;
}

TimedRepainter* TimedRepainter::getInstance()
{
    // Requests from many threads meet only at the collecting set once the service exists.
    if (auto* existing = instance.load())
        return existing;

    const juce::ScopedLock scoped (instanceLock);

    // Tested again under the lock, as another thread may have made the service meanwhile. Without
    // a message manager the result stays null and repaint drops the request.
    if (instance == nullptr && juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        instance = new TimedRepainter();

    return instance;
}

void TimedRepainter::repaint (ComponentAdditionalBehaviour* widget, bool deferred)
{
    auto* component = dynamic_cast<juce::Component*> (widget);

    if (component == nullptr)
        return;

    if (!deferred && juce::MessageManager::existsAndIsCurrentThread())
    {
        repaintNow (*component);
        return;
    }

    if (auto* repainter = getInstance())
        repainter->add (widget);
}

void TimedRepainter::add (ComponentAdditionalBehaviour* widget)
{
    {
        const juce::ScopedLock scoped (lock);
        // With current at 0 requests go into sets[1]; after the swap current is 1, sets[1] is
        // delivered and new requests go into sets[0]. A set holds each widget once, however often
        // it asks.
        sets[1 - current].insert (widget);
    }

    if (!isThreadRunning())
        startThread();
}

void TimedRepainter::forget (ComponentAdditionalBehaviour* widget)
{
    // Holding instanceLock keeps the service from being deleted while its sets are edited.
    const juce::ScopedLock scoped (instanceLock);

    if (auto* repainter = instance.load())
    {
        const juce::ScopedLock sets (repainter->lock);
        repainter->sets[0].erase (widget);
        repainter->sets[1].erase (widget);
    }
}

bool TimedRepainter::isCollecting()
{
    const juce::ScopedLock scoped (instanceLock);
    return instance != nullptr && instance.load()->isThreadRunning();
}

bool TimedRepainter::isDeliveryPending()
{
    const juce::ScopedLock scoped (instanceLock);
    return instance != nullptr && instance.load()->deliveryPending;
}

void TimedRepainter::deleteInstance()
{
    TimedRepainter* repainter = nullptr;
    {
        const juce::ScopedLock scoped (instanceLock);
        // Cleared before the deletion, so getInstance no longer hands out a service that is being
        // destroyed.
        repainter = instance.exchange (nullptr);
    }
    delete repainter;
}

void TimedRepainter::setRepaintObserver (std::function<void (juce::Component&)> observer)
{
    repaintObserver() = std::move (observer);
}

void TimedRepainter::run()
{
    auto then = juce::Time::getMillisecondCounter();

    while (!threadShouldExit() && juce::MessageManager::getInstanceWithoutCreating() != nullptr)
    {
        if (!deliveryPending)
        {
            size_t waiting = 0;
            {
                const juce::ScopedLock scoped (lock);
                current = 1 - current;
                waiting = sets[current].size();
            }

            if (waiting != 0)
            {
                // Set before the trigger: the message thread could otherwise finish and clear the
                // flag first, and setting it afterwards would block every later swap.
                deliveryPending = true;
                triggerAsyncUpdate();
            }
        }

        const auto now = juce::Time::getMillisecondCounter();
        wait (juce::jmax (shortestWaitMs, periodMs - static_cast<int> (now - then)));
        then = now;
    }
}

void TimedRepainter::handleAsyncUpdate()
{
    std::set<ComponentAdditionalBehaviour*> delivering;
    {
        const juce::ScopedLock scoped (lock);
        // Taking the whole set out keeps the lock short, so other threads can add requests while
        // the widgets repaint.
        delivering.swap (sets[current]);
    }

    for (auto* widget : delivering)
        if (auto* component = dynamic_cast<juce::Component*> (widget))
            repaintNow (*component);

    // Cleared last, which lets the thread swap the sets again only after this delivery.
    deliveryPending = false;
}

} // namespace maquillage
