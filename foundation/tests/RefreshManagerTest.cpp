/*
 * Runs the shared frame clock through the message loop and records which frames refresh which
 * objects. A refreshable asks once, continuously or at an interval; frame listeners are told of
 * the start and stop of each frame. The manager is one instance for all tests, so they put back
 * the frame rate and take off their listeners. Absence is checked by letting some further frames
 * pass, and the last test covers the clock that rests when nobody needs it.
 */
#include "foundation/vice/RefreshManager.h"

#include "foundation/tests/support/TestSupport.h"
#include "foundation/vice/Refreshable.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace
{

using testing_support::waitUntil;

/** Records the frame number of every refresh; an optional action runs inside the refresh. */
struct RecordingRefreshable final : vice::Refreshable
{
    RecordingRefreshable() : vice::Refreshable ("Recording") {}

    void refresh (double elapsed) override
    {
        // Read inside the refresh, so it is the number of the frame that is running.
        frames.push_back (vice::RefreshManager::getInstance()->getFrameCount());
        times.push_back (elapsed);

        if (onRefresh)
            onRefresh();
    }

    std::vector<double> frames;
    std::vector<double> times;
    std::function<void()> onRefresh;
};

/** Counts frames and runs an optional action at each frame start. */
struct FrameCounter final : vice::RefreshManagerCallback
{
    // The manager outlives this object, so the destructor has to deregister or the next frame
    // would call a dead listener. Being registered also keeps the clock running.
    FrameCounter() { vice::RefreshManager::getInstance()->addListener (this); }
    ~FrameCounter() override { vice::RefreshManager::getInstance()->removeListener (this); }

    void frameStart (vice::RefreshManager*, const double&) override
    {
        ++starts;
        if (onStart)
            onStart();
    }

    void frameStop (vice::RefreshManager*, const double&) override { ++stops; }

    bool waitFrames (int count)
    {
        // Counted from the frames finished so far: with 5 stops, waiting for 3 ends at 8. It
        // counts stops, so the last frame is complete when the wait ends.
        const auto target = stops + count;
        return waitUntil ([&] { return stops >= target; });
    }

    int starts = 0;
    int stops = 0;
    std::function<void()> onStart;
};

struct RefreshChangeCounter final : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }
    int changes = 0;
};

} // namespace

TEST (RefreshManager, FrameIntervalFollowsTheFrameRateRoundedToNearestAndSameRateSendsNoChange)
{
    auto* manager = vice::RefreshManager::getInstance();
    ASSERT_NE (manager, nullptr);
    // The rate the manager starts with, 1000 / 40 = 25 ms per frame.
    EXPECT_EQ (manager->getFrameRate(), 40.0f);
    EXPECT_EQ (manager->getFrameInterval(), 25);

    RefreshChangeCounter counter;
    manager->addChangeListener (&counter);

    manager->setFrameRate (60.0f);
    // 1000 / 60 is 16.67, which rounds up to 17.
    EXPECT_EQ (manager->getFrameInterval(), 17);
    // The first notice has to arrive before the same rate is set again, since change messages that
    // are still pending are merged and a second one would not show.
    EXPECT_TRUE (waitUntil ([&] { return counter.changes == 1; }));

    manager->setFrameRate (60.0f);
    testing_support::drainMessages();
    EXPECT_EQ (counter.changes, 1);

    manager->setFrameRate (80.0f);
    EXPECT_EQ (manager->getFrameInterval(), 12) << "12.5 rounds to even";

    // Other tests rely on this rate: the instance is shared and keeps what was set.
    manager->setFrameRate (40.0f);
    EXPECT_EQ (manager->getFrameInterval(), 25);
    manager->removeChangeListener (&counter);
}

TEST (RefreshManager, TwoRequestsBeforeAFrameGiveOneRefresh)
{
    FrameCounter frames;
    RecordingRefreshable target;

    target.requestRefresh();
    target.requestRefresh();

    ASSERT_TRUE (waitUntil ([&] { return !target.frames.empty(); }));
    // One more request was made than refreshes are expected; a late second refresh would come
    // within these frames.
    ASSERT_TRUE (frames.waitFrames (3));
    EXPECT_EQ (target.frames.size(), 1u);
}

TEST (RefreshManager, ContinuousRefreshesOncePerFrameUntilTurnedOff)
{
    FrameCounter frames;
    RecordingRefreshable target;

    target.setContinuous (true);
    EXPECT_TRUE (target.isContinuous());
    ASSERT_TRUE (waitUntil ([&] { return target.frames.size() >= 6; }));

    for (size_t i = 1; i < target.frames.size(); ++i)
    {
        // Frame numbers that rise by exactly one show neither a skipped frame nor a double
        // refresh.
        EXPECT_EQ (target.frames[i], target.frames[i - 1] + 1.0) << "every frame, once";
        // The time passed to refresh is a running one, not the length of the last frame.
        EXPECT_GT (target.times[i], target.times[i - 1]);
    }

    target.setContinuous (false);
    // Lets a refresh that was already due go by before the count is taken.
    ASSERT_TRUE (frames.waitFrames (2));
    const auto count = target.frames.size();
    ASSERT_TRUE (frames.waitFrames (4));
    EXPECT_EQ (target.frames.size(), count);
}

TEST (RefreshManager, AnIntervalRefreshesEveryFewFramesAndZeroStopsIt)
{
    FrameCounter frames;
    RecordingRefreshable target;

    target.setRefreshInterval (100);
    const auto firstFrame = frames.stops;
    ASSERT_TRUE (waitUntil ([&] { return target.frames.size() >= 4; }));
    // Four refreshes need more than 6 frames to pass the check below. An interval of 100 ms spans
    // four frames of 25 ms, so about 12 go by, while a refresh in every frame would need only
    // about 4.
    const auto framesSeen = frames.stops - firstFrame;

    // About every fourth frame at 40 frames per second: never every frame.
    EXPECT_LT (static_cast<int> (target.frames.size()) * 2, framesSeen + 2);

    for (size_t i = 1; i < target.frames.size(); ++i)
        EXPECT_GT (target.frames[i], target.frames[i - 1]) << "at most once per frame";

    target.setRefreshInterval (0);
    ASSERT_TRUE (frames.waitFrames (2));
    const auto count = target.frames.size();
    // Ten frames are 250 ms, enough for two intervals of 100 ms if the old one were still active.
    ASSERT_TRUE (frames.waitFrames (10));
    EXPECT_EQ (target.frames.size(), count);
}

TEST (RefreshManager, ARefreshableMadeInAFrameJoinsAfterItAndOneDestroyedInAFrameIsNotRefreshedAgain)
{
    FrameCounter frames;
    RecordingRefreshable creator;
    std::unique_ptr<RecordingRefreshable> created;
    double creationFrame = -1.0;

    creator.onRefresh = [&]
    {
        created = std::make_unique<RecordingRefreshable>();
        created->setContinuous (true);
        // Noted inside the frame that creates the object; its first refresh must have a higher
        // number.
        creationFrame = vice::RefreshManager::getInstance()->getFrameCount();
        creator.onRefresh = nullptr;
    };
    creator.requestRefresh();

    ASSERT_TRUE (waitUntil ([&] { return created != nullptr && !created->frames.empty(); }));
    EXPECT_GT (created->frames.front(), creationFrame);

    // Two continuous refreshables, each destroying the other when refreshed first: the survivor's frame is
    // the only one the destroyed one may have seen.
    auto first = std::make_unique<RecordingRefreshable>();
    auto second = std::make_unique<RecordingRefreshable>();
    std::vector<double> refreshesOfDestroyed;
    bool destroyedOne = false;

    auto destroyOther = [&] (std::unique_ptr<RecordingRefreshable>& other)
    {
        // After one has gone, the survivor's later refreshes come here again and must do nothing.
        if (other == nullptr || destroyedOne)
            return;
        destroyedOne = true;
        // Runs in the middle of a frame, so the manager must cope with losing an object it may not
        // have reached yet.
        other.reset();
    };
    first->onRefresh = [&] { destroyOther (second); };
    second->onRefresh = [&] { destroyOther (first); };
    first->setContinuous (true);
    second->setContinuous (true);

    ASSERT_TRUE (waitUntil ([&] { return destroyedOne; }));
    // Which of the two is refreshed first is the manager's choice, so either may survive.
    auto& survivor = first != nullptr ? first : second;
    ASSERT_NE (survivor, nullptr);
    ASSERT_TRUE (frames.waitFrames (3));
    EXPECT_GE (survivor->frames.size(), 3u);

    // Destroyed between frames this time, while still continuous; the following frames must run
    // without it.
    created.reset();
    ASSERT_TRUE (frames.waitFrames (2));
}

TEST (RefreshManager, ARequestInsideAFrameOnTheMessageThreadRefreshesAtOnceAndFromAnotherThreadInTheNextFrame)
{
    FrameCounter frames;
    RecordingRefreshable target;
    size_t countInsideCallback = 0;
    bool requested = false;

    frames.onStart = [&]
    {
        // The action runs at each frame start, but only the first may ask, so that the count stays
        // at one.
        if (requested)
            return;
        requested = true;
        EXPECT_TRUE (vice::RefreshManager::getInstance()->isInFrame());
        target.requestRefresh();
        // Read right after the request, before the callback returns: 1 means that refresh() ran
        // inside requestRefresh().
        countInsideCallback = target.frames.size();
    };

    ASSERT_TRUE (waitUntil ([&] { return requested; }));
    EXPECT_EQ (countInsideCallback, 1u);

    frames.onStart = nullptr;
    const auto before = target.frames.size();
    std::thread other ([&] { target.requestRefresh(); });
    // The message loop does not run during the join, so the request is complete before the next
    // frame and before is still right.
    other.join();

    EXPECT_TRUE (waitUntil ([&] { return target.frames.size() == before + 1; }));
}

TEST (RefreshManager, ARequestFromInsideItsOwnRefreshIsAbsorbed)
{
    FrameCounter frames;
    RecordingRefreshable target;
    int depth = 0;
    int deepest = 0;

    // Asking again must neither call refresh() recursively, which deepest would show as 2, nor
    // leave a request for a later frame, which would give a second entry in frames.
    target.onRefresh = [&]
    {
        ++depth;
        deepest = juce::jmax (deepest, depth);
        target.requestRefresh();
        --depth;
    };
    target.requestRefresh();

    ASSERT_TRUE (waitUntil ([&] { return !target.frames.empty(); }));
    EXPECT_EQ (deepest, 1);
    ASSERT_TRUE (frames.waitFrames (3));
    EXPECT_EQ (target.frames.size(), 1u);
}

TEST (RefreshManager, MeasuredFrameRateAndFrameTimeAdvanceWithFrames)
{
    FrameCounter frames;
    // A rate can only be measured between frames, so some must have passed.
    ASSERT_TRUE (frames.waitFrames (2));

    auto* manager = vice::RefreshManager::getInstance();
    EXPECT_GT (manager->getMeasuredFrameRate(), 0.0f);

    // Taken by the static call and compared with the instance's frame time, so both must use the
    // same time base.
    const auto earlier = vice::RefreshManager::getCurrentFrameTime();
    ASSERT_TRUE (frames.waitFrames (1));
    EXPECT_GT (manager->getFrameTime(), earlier);
}

TEST (RefreshManager, DefaultRefreshRepaintsAVisibleComponent)
{
    // Leaves refresh() as inherited; being a component as well, it is repainted by that default.
    struct RepaintCounter final : juce::Component, vice::Refreshable
    {
        RepaintCounter() : vice::Refreshable ("Component") {}
        void paint (juce::Graphics&) override { ++paints; }
        int paints = 0;
    };

    juce::DocumentWindow window ("Refresh", juce::Colours::black, 0, true);
    RepaintCounter counter;
    counter.setSize (50, 50);
    window.setContentNonOwned (&counter, true);
    window.setVisible (true);
    // Showing the window paints too. That first paint must be over, so that a later one can be put
    // down to the request.
    ASSERT_TRUE (waitUntil ([&] { return counter.paints > 0; }));

    const auto before = counter.paints;
    counter.requestRefresh();
    EXPECT_TRUE (waitUntil ([&] { return counter.paints > before; }));
    // The counter is destroyed before the window, which must not keep a pointer to it.
    window.clearContentComponent();
}

TEST (RefreshManager, AClockWithNothingToRefreshRestsAndEachKindOfRequestStillReachesTheNextFrame)
{
    auto* manager = vice::RefreshManager::getInstance();

    struct Wake
    {
        const char* name;
        std::function<void (RecordingRefreshable&)> ask;
    };

    const Wake wakes[] = {
        {"a request on the message thread", [] (RecordingRefreshable& target) { target.requestRefresh(); }},
        {"a request from another thread",
         [] (RecordingRefreshable& target)
         {
             // Joined at once, so the request has been made from the other thread before the wait
             // begins.
             std::thread other ([&] { target.requestRefresh(); });
             other.join();
         }},
        {"turning continuous on", [] (RecordingRefreshable& target) { target.setContinuous (true); }},
        {"an interval expiring", [] (RecordingRefreshable& target) { target.setRefreshInterval (30); }},
    };

    for (const auto& wake : wakes)
    {
        RecordingRefreshable target;
        // Without this the clock might still be running from before, and the request would be
        // served without waking it. An object that exists but asks for nothing does not keep the
        // clock awake.
        ASSERT_TRUE (waitUntil ([&] { return manager->isResting(); })) << wake.name;

        wake.ask (target);
        EXPECT_TRUE (waitUntil ([&] { return !target.frames.empty(); })) << wake.name;

        // Turns off both repeating kinds, whichever this case used, so that the clock can rest
        // again.
        target.setContinuous (false);
        target.setRefreshInterval (0);
    }

    // A frame listener is told of every frame, so it gets them from a resting clock too.
    ASSERT_TRUE (waitUntil ([&] { return manager->isResting(); }));
    FrameCounter frames;
    EXPECT_TRUE (frames.waitFrames (2));
    // Still registered as a listener, so the clock may not go to rest although nothing asks for a
    // refresh.
    EXPECT_FALSE (manager->isResting());
}
