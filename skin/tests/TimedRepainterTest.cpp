// The widgets' repaint service: at once on the message thread, collected and delivered every turn otherwise.

#include "skin/widgets/ComponentAdditionalBehaviour.h"
#include "skin/widgets/TimedRepainter.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <vector>

using maquillage::TimedRepainter;

namespace timed_repainter_test
{
// Joins the two bases a widget of this service has. It paints nothing itself, because the tests
// count repaints through the observer and not through paint().
class RepaintedWidget : public juce::Component, public maquillage::ComponentAdditionalBehaviour
{
public:
    juce::String getTypeName() const override { return "repainted"; }
};

/** Counts the service's repaints per component, and its deliveries, for the test's length. */
struct CountedRepaints
{
    CountedRepaints()
    {
        // The map's first access to a new component starts at 0, so no registration is needed.
        TimedRepainter::setRepaintObserver ([this] (juce::Component& component) { ++repaints[&component]; });
    }

    ~CountedRepaints()
    {
        // The observer captures this object, so it is removed before the map goes away. Ending the
        // service as well keeps its thread and any waiting requests out of the next test.
        TimedRepainter::setRepaintObserver ({});
        TimedRepainter::deleteInstance();
    }

    // Uses find() so that asking about a component never adds an entry; one that was never
    // repainted gives 0.
    int of (const juce::Component& component) const
    {
        auto found = repaints.find (&component);
        return found != repaints.end() ? found->second : 0;
    }

    // The keys serve only as addresses and are never dereferenced, so an entry may outlive its
    // widget.
    std::map<const juce::Component*, int> repaints;
};
} // namespace timed_repainter_test

using timed_repainter_test::CountedRepaints;
using timed_repainter_test::RepaintedWidget;

TEST (TimedRepainter, ARequestOnTheMessageThreadRepaintsAtOnceWithoutTheThread)
{
    // Starts without a service left over from elsewhere, so that isCollecting() below speaks for
    // this test's requests.
    TimedRepainter::deleteInstance();
    CountedRepaints counted;
    RepaintedWidget widget;
    TimedRepainter::repaint (&widget, false);
    // No messages are handled between request and check, so the count can only come from an
    // immediate repaint.
    EXPECT_EQ (counted.of (widget), 1);
    EXPECT_FALSE (TimedRepainter::isCollecting());

    // Asks for a deferred repaint, the kind that would start the collecting if there were a
    // widget.
    TimedRepainter::repaint (nullptr, true);
    EXPECT_FALSE (TimedRepainter::isCollecting()) << "a null widget is ignored";
}

TEST (TimedRepainter, DeferredRequestsOfOneTurnGiveOneRepaint)
{
    CountedRepaints counted;
    RepaintedWidget first, widget, other;

    // The service's thread starts with the first request and takes what is collected at once: the
    // requests of one turn are made while the delivery of that first one waits for the message thread,
    // which is this test's, so that no turn can fall between them.
    TimedRepainter::repaint (&first, true);
    EXPECT_TRUE (TimedRepainter::isCollecting());
    // This wait must not run the message loop, or the first delivery would be carried out and the
    // requests below would no longer fall into one turn.
    ASSERT_TRUE (
        testing_support::waitUntilWithoutMessageLoop ([] { return TimedRepainter::isDeliveryPending(); }));
    // Ten requests for the same widget and one for another must give one repaint each.
    for (int i = 0; i < 10; ++i)
        TimedRepainter::repaint (&widget, true);
    TimedRepainter::repaint (&other, true);

    ASSERT_TRUE (testing_support::waitUntil (
        [&] { return counted.of (first) == 1 && counted.of (widget) == 1 && counted.of (other) == 1; }));
    // The wait above ends as soon as each count is 1; the extra time gives a surplus repaint the
    // chance to show up.
    testing_support::drainMessages (std::chrono::milliseconds (100));
    EXPECT_EQ (counted.of (first), 1);
    EXPECT_EQ (counted.of (widget), 1);
    EXPECT_EQ (counted.of (other), 1);
}

TEST (TimedRepainter, ARequestDuringAPendingDeliveryComesNextTurn)
{
    CountedRepaints counted;
    RepaintedWidget first, second;

    // Another thread's request is collected even though it doesn't ask to be deferred. Joining at
    // once means the request has been made before the wait begins.
    std::thread ([&] { TimedRepainter::repaint (&first, false); }).join(); // off the message thread
    ASSERT_TRUE (
        testing_support::waitUntilWithoutMessageLoop ([] { return TimedRepainter::isDeliveryPending(); }));
    // The delivery for first is already on its way but not yet carried out, so this request
    // belongs to the following turn.
    TimedRepainter::repaint (&second, true);

    ASSERT_TRUE (testing_support::waitUntil ([&] { return counted.of (first) == 1; }));
    EXPECT_EQ (counted.of (second), 0) << "not in the delivery pending when it was asked";
    ASSERT_TRUE (testing_support::waitUntil ([&] { return counted.of (second) == 1; }));
    EXPECT_EQ (counted.of (first), 1);
}

TEST (TimedRepainter, AWidgetGoneWhileItsRequestWaitsIsNotTouched)
{
    CountedRepaints counted;
    RepaintedWidget kept;
    // Kept only as a key for the lookup at the end; the object it points to no longer exists by
    // then.
    const juce::Component* goneAddress = nullptr;
    {
        // The block ends before any messages are handled, so this widget is destroyed while its
        // request is still waiting.
        RepaintedWidget gone;
        goneAddress = &gone;
        TimedRepainter::repaint (&gone, true);
        TimedRepainter::repaint (&kept, true);
    }

    // The repaint of kept shows that requests made in the block were delivered, so the zero below
    // is not just a delivery that hasn't come yet.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return counted.of (kept) == 1; }));
    testing_support::drainMessages (std::chrono::milliseconds (80));
    EXPECT_EQ (counted.of (*goneAddress), 0);
}

TEST (TimedRepainter, TheThreadStopsWithinItsTimeoutAndTheNextRequestStartsAgain)
{
    CountedRepaints counted;
    RepaintedWidget widget;
    TimedRepainter::repaint (&widget, true);
    // Makes sure the service is running, as otherwise the time measured below would not include
    // stopping it.
    ASSERT_TRUE (TimedRepainter::isCollecting());

    // The service waits 100 ms at most for its thread; the rest is room for a slow or busy machine.
    const auto start = std::chrono::steady_clock::now();
    TimedRepainter::deleteInstance();
    EXPECT_LT (std::chrono::steady_clock::now() - start,
               testing_support::scaledDeadline (std::chrono::milliseconds (150)));
    EXPECT_FALSE (TimedRepainter::isCollecting());

    TimedRepainter::repaint (&widget, true); // a new service for the next request
    EXPECT_TRUE (TimedRepainter::isCollecting());
    ASSERT_TRUE (testing_support::waitUntil ([&] { return counted.of (widget) >= 1; }));
}

TEST (TimedRepainter, RequestsFromFourThreadsRepaintEveryWidgetAtMostOncePerTurn)
{
    CountedRepaints counted;
    // The widgets are declared after counted and are therefore destroyed before it; they also
    // outlive the threads, which are joined below.
    std::vector<std::unique_ptr<RepaintedWidget>> widgets (20);
    for (auto& widget : widgets)
        widget = std::make_unique<RepaintedWidget>();

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back (
            [&widgets, t]
            {
                // Each thread goes round the 20 widgets ten times, starting one widget further
                // than the thread before it. That makes 800 requests, 40 for each widget, with
                // several threads often asking for the same one.
                for (int i = 0; i < 200; ++i)
                    TimedRepainter::repaint (widgets[static_cast<size_t> ((t + i) % 20)].get(), true);
            });
    // Joining blocks the message thread, so nothing is delivered until all requests are made. By
    // then a widget can be in the one pending delivery and in the set collected after it, which is
    // where the limit of 2 comes from.
    for (auto& thread : threads)
        thread.join();

    ASSERT_TRUE (testing_support::waitUntil (
        [&] {
            return std::all_of (widgets.begin(), widgets.end(),
                                [&] (auto& w) { return counted.of (*w) > 0; });
        }));
    // Gives that second turn time to arrive before the counts are compared.
    testing_support::drainMessages (std::chrono::milliseconds (100));
    for (auto& widget : widgets)
        EXPECT_LE (counted.of (*widget), 2) << "requests made while one turn was flipped wait for the next";
}
