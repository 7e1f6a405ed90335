/*
 * Drives refreshes from a single timer whose callback is one frame: announce the start, refresh
 * what is dirty, announce the end, apply the registrations that waited, then rest if nothing is
 * left. Separate interval timers only mark their Refreshable dirty and wake the clock; the refresh
 * itself is left to the frame. The inFrame flag decides whether a call acts at once or is put off,
 * and the resting flag decides whether a request has to start the timer again.
 */
#include "foundation/vice/RefreshManager.h"

#include "foundation/core/UnaryNotification.h"
#include "foundation/task/MessageThreadFlag.h"
#include "foundation/vice/Refreshable.h"

#include <atomic>
#include <cmath>
#include <map>

namespace vice
{

struct RefreshManager::State
{
    std::atomic<bool> inFrame{false};

    // Set by a frame that left nothing to do, cleared by whoever starts the clock again. A request stores
    // its dirty flag before it reads this, and the resting frame stores this before it looks at the dirty
    // flags once more: one of the two always sees the other, so no request sleeps through a rest.
    std::atomic<bool> resting{false};

    // Wakes a resting clock from threads that may not touch the message thread's timers.
    std::unique_ptr<task::MessageThreadFlag> wake;
    float frameRate = 40.0f;
    // Stays 0 until the first frame stores its own start here; frame times are measured from that
    // moment, so the first frame runs at time 0.
    double startTime = 0.0;
    double frameStartTime = 0.0;
    double frameEndTime = 0.0;
    double elapsedTime = 0.0;
    double frameCount = 0.0;
    juce::SortedSet<Refreshable*> registry;
    // Filled only during a frame, so that the loop over the registry can go by index, and emptied
    // once the frame has ended.
    juce::SortedSet<Refreshable*> pendingAdditions;
    juce::SortedSet<Refreshable*> pendingRemovals;
    // Ids count up and are not reused, so a late expiry of a removed Refreshable's timer cannot
    // hit a newer one. The two maps below mirror each other and must change together.
    int nextTimerId = 0;
    std::map<int, Refreshable*> refreshablesById;
    std::map<Refreshable*, int> idsByRefreshable;

    // The Refreshable whose refresh runs now: its own request from inside that refresh is absorbed, where
    // refreshing it again at once would recurse without end.
    Refreshable* refreshing = nullptr;

    int frameInterval() const noexcept
    {
        // Ties go to even under the default rounding mode: 1000 / 80 = 12.5 gives 12.
        return static_cast<int> (std::nearbyint (1000.0f / frameRate));
    }
};

namespace
{
    std::atomic<RefreshManager*> refreshManagerInstance{nullptr};
    // Read and written only under the creation lock. That lock is re-entrant, so a getInstance
    // call made from inside the constructor gets past it on the same thread and is stopped by this
    // flag instead of building a second manager.
    bool refreshManagerUnderConstruction = false;

    juce::CriticalSection& refreshManagerCreationLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    using FrameStartNotification = core::UnaryNotification<RefreshManager, RefreshManagerCallback, double,
                                                           &RefreshManagerCallback::frameStart>;
    using FrameStopNotification = core::UnaryNotification<RefreshManager, RefreshManagerCallback, double,
                                                          &RefreshManagerCallback::frameStop>;
} // namespace

RefreshManager::RefreshManager() : state (std::make_unique<State>())
{
    state->wake = std::make_unique<task::MessageThreadFlag> (
        [this]
        {
            // The exchange lets only one party restart the clock: if something else has already
            // ended the rest, the flag reads false and the late wake does nothing.
            if (state->resting.exchange (false))
                startClock();
        });
    juce::Timer::startTimer (state->frameInterval());
}

RefreshManager::~RefreshManager()
{
    stopAll();

    auto* self = this;
    // Clears the global pointer only if it still names this manager.
    refreshManagerInstance.compare_exchange_strong (self, nullptr);
}

RefreshManager* RefreshManager::getInstance()
{
    if (auto* existing = refreshManagerInstance.load())
        return existing;

    const juce::ScopedLock sl (refreshManagerCreationLock());

    // Another thread may have created the manager while this one waited for the lock, so the
    // pointer is read once more.
    if (auto* existing = refreshManagerInstance.load())
        return existing;

    if (refreshManagerUnderConstruction)
        return nullptr;

    refreshManagerUnderConstruction = true;
    auto* created = new RefreshManager();
    refreshManagerUnderConstruction = false;
    refreshManagerInstance.store (created);
    return created;
}

RefreshManager* RefreshManager::getInstanceWithoutCreating() noexcept
{
    return refreshManagerInstance.load();
}

void RefreshManager::addRefreshable (Refreshable* refreshable)
{
    if (refreshable == nullptr)
        return;

    if (state->inFrame.load())
    {
        state->pendingAdditions.add (refreshable);
        return;
    }

    // A second registration must not draw a new id, or the first id would stay in refreshablesById
    // after removal and point at a dead object.
    if (state->idsByRefreshable.count (refreshable) != 0)
        return;

    state->registry.add (refreshable);
    const auto id = state->nextTimerId++;
    state->refreshablesById[id] = refreshable;
    state->idsByRefreshable[refreshable] = id;
}

void RefreshManager::removeRefreshable (Refreshable* refreshable)
{
    if (state->inFrame.load())
    {
        // One that is made and destroyed within the same frame was never registered: drop its addition.
        state->pendingAdditions.removeValue (refreshable);

        // Being listed here also makes the running frame skip the address, which may no longer
        // hold an object.
        if (state->registry.contains (refreshable))
            state->pendingRemovals.add (refreshable);

        return;
    }

    const auto found = state->idsByRefreshable.find (refreshable);

    if (found == state->idsByRefreshable.end())
        return;

    const auto id = found->second;
    stopIntervalTimer (id);
    state->registry.removeValue (refreshable);
    state->refreshablesById.erase (id);
    state->idsByRefreshable.erase (found);
}

void RefreshManager::requestRefresh (Refreshable* refreshable)
{
    if (refreshable == nullptr)
        return;

    // Another thread that asks during a frame fails the second test and takes the dirty-flag path,
    // so refresh is not called off the message thread from here.
    if (state->inFrame.load() && juce::MessageManager::existsAndIsCurrentThread())
    {
        if (refreshable != state->refreshing)
        {
            // Refreshes can nest: one may request another, which runs inside it. The outer one is
            // put back afterwards so that its own later requests are still absorbed.
            auto* previous = state->refreshing;
            state->refreshing = refreshable;
            refreshable->refresh (state->frameStartTime - state->startTime);
            state->refreshing = previous;
        }
        return;
    }

    refreshable->dirty.store (true);
    wakeForFrame();
}

void RefreshManager::wakeForFrame() noexcept
{
    if (!state->resting.load())
        return;

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        if (state->resting.exchange (false))
            startClock();
    }
    else
    {
        state->wake->raise();
    }
}

void RefreshManager::restWhenIdle()
{
    const auto hasWork = [this]
    {
        if (getNumListeners() > 0 || !state->pendingAdditions.isEmpty())
            return true;

        for (auto* refreshable : state->registry)
            if (refreshable->dirty.load() || refreshable->continuous.load())
                return true;

        return false;
    };

    if (hasWork())
        return;

    state->resting.store (true);
    juce::Timer::stopTimer();

    // A request that arrived between the first check and the store saw resting as false and woke
    // nobody; this second look finds its dirty flag. Taking the flag back by exchange turns a wake
    // raised in the meantime into a no-op.
    if (hasWork() && state->resting.exchange (false))
        startClock();
}

bool RefreshManager::isResting() const noexcept
{
    return state->resting.load();
}

void RefreshManager::listenerAdded (RefreshManagerCallback*)
{
    if (state->resting.exchange (false))
        startClock();
}

void RefreshManager::setRefreshInterval (Refreshable* refreshable, int milliseconds)
{
    const auto found = state->idsByRefreshable.find (refreshable);

    // Ids are given out at registration, so a Refreshable still waiting for the frame to end is
    // passed over here like an unknown one.
    if (found == state->idsByRefreshable.end())
        return;

    if (milliseconds > 0)
        startIntervalTimer (found->second, milliseconds);
    else
        stopIntervalTimer (found->second);
}

void RefreshManager::setFrameRate (float framesPerSecond)
{
    if (framesPerSecond <= 0.0f)
    {
        jassertfalse; // a frame rate must be positive
        return;
    }

    if (framesPerSecond == state->frameRate)
        return;

    state->frameRate = framesPerSecond;
    startClock();
    sendChangeMessage();
}

float RefreshManager::getFrameRate() const noexcept
{
    return state->frameRate;
}

int RefreshManager::getFrameInterval() const noexcept
{
    return state->frameInterval();
}

float RefreshManager::getMeasuredFrameRate() const noexcept
{
    if (state->elapsedTime <= 0.0)
        return 0.0f;

    // The time is in milliseconds: 80 frames over 2000 ms give 80 / 2.0 = 40.
    return static_cast<float> (state->frameCount / (state->elapsedTime / 1000.0));
}

double RefreshManager::getFrameCount() const noexcept
{
    return state->frameCount;
}

double RefreshManager::getFrameTime() const noexcept
{
    return state->frameStartTime - state->startTime;
}

double RefreshManager::getCurrentFrameTime()
{
    auto* manager = getInstance();
    return manager != nullptr ? manager->getFrameTime() : 0.0;
}

bool RefreshManager::isInFrame() const noexcept
{
    return state->inFrame.load();
}

void RefreshManager::startClock()
{
    state->resting.store (false);
    juce::Timer::startTimer (state->frameInterval());
}

void RefreshManager::stopClock()
{
    // With resting false, wakeForFrame returns early, which is what keeps a deliberately stopped
    // clock from being woken by requests.
    state->resting.store (false);
    juce::Timer::stopTimer();
}

void RefreshManager::stopIntervalTimers()
{
    for (const auto& entry : state->refreshablesById)
        stopIntervalTimer (entry.first);
}

void RefreshManager::stopAll()
{
    stopIntervalTimers();
    stopClock();
}

void RefreshManager::startIntervalTimer (int timerId, int milliseconds)
{
    juce::MultiTimer::startTimer (timerId, milliseconds);
}

void RefreshManager::stopIntervalTimer (int timerId)
{
    if (juce::MultiTimer::isTimerRunning (timerId))
        juce::MultiTimer::stopTimer (timerId);
}

void RefreshManager::refreshNow (Refreshable& refreshable, double elapsed)
{
    auto* previous = state->refreshing;
    state->refreshing = &refreshable;
    refreshable.refresh (elapsed);
    state->refreshing = previous;
}

void RefreshManager::timerCallback()
{
    // Set before the start is announced, so that registrations made by frame listeners are put off
    // as well.
    state->inFrame.store (true);

    const auto frameStartReading = juce::Time::getMillisecondCounterHiRes();

    if (state->startTime == 0.0)
        state->startTime = frameStartReading;

    state->frameStartTime = frameStartReading;
    const auto elapsed = state->frameStartTime - state->startTime;

    notify (this, FrameStartNotification (elapsed));

    // Registrations made inside the frame wait in the pending lists, so the registry does not change here.
    const auto count = state->registry.size();

    for (int i = 0; i < count; ++i)
    {
        auto* refreshable = state->registry.getUnchecked (i);

        // One destroyed by an earlier refresh of this frame is only an address now: test that first.
        if (state->pendingRemovals.contains (refreshable) || !refreshable->dirty.load() ||
            refreshable->lastRefreshTime >= elapsed)
            continue;

        refreshNow (*refreshable, elapsed);

        // A refresh may destroy its own object: only touch it when it is still registered.
        if (!state->pendingRemovals.contains (refreshable))
        {
            // A continuous one stays dirty and so comes up again in the next frame; any other
            // waits for a new request.
            refreshable->dirty.store (refreshable->continuous.load());
            refreshable->lastRefreshTime = elapsed;
        }
    }

    const auto frameEndReading = juce::Time::getMillisecondCounterHiRes();
    state->frameEndTime = frameEndReading;
    state->elapsedTime = frameEndReading - state->startTime;
    state->frameCount += 1.0;

    // Must be cleared before the waiting lists are applied: while it is set, removeRefreshable and
    // addRefreshable would only queue the same entries again.
    state->inFrame.store (false);

    notify (this, FrameStopNotification (state->frameEndTime - state->startTime));

    auto removals = std::move (state->pendingRemovals);
    state->pendingRemovals.clear();

    // Removals come before additions because a new object may reuse the address of one destroyed
    // in the same frame. The old id goes first and the new object then gets its own; the other way
    // round, the addition would be taken for a duplicate and the removal would then unregister the
    // new object.
    for (auto* refreshable : removals)
        removeRefreshable (refreshable);

    auto additions = std::move (state->pendingAdditions);
    state->pendingAdditions.clear();

    for (auto* refreshable : additions)
        addRefreshable (refreshable);

    // Runs last, so that Refreshables registered during this frame are already in the registry
    // when it looks for work.
    restWhenIdle();
}

void RefreshManager::timerCallback (int timerId)
{
    multiTimerCallback (timerId);
}

void RefreshManager::multiTimerCallback (int timerId)
{
    const auto found = state->refreshablesById.find (timerId);

    if (found != state->refreshablesById.end())
    {
        // Marked before the wake, in the order that requestRefresh uses. At 40 frames a second the
        // refresh follows on the next 25 ms tick, not at the expiry itself.
        found->second->dirty.store (true);
        wakeForFrame();
    }
}

} // namespace vice
