/*
 * Pins down how a notifier delivers to its listeners and what happens when the listener list is
 * changed in the middle of a delivery. A Board sends three kinds of notification, Probes write
 * each call they get into one shared log, and a Probe's action lets a test add, remove or notify
 * from inside a callback. Tests then compare the log for delivery order, the listener list for the
 * final membership, and the board's hooks for which changes were reported.
 */
#include "foundation/core/BinaryNotification.h"
#include "foundation/core/Notifier.h"
#include "foundation/core/NullaryNotification.h"
#include "foundation/core/UnaryNotification.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace notifier_test
{
class Board;

struct BoardListener
{
    virtual ~BoardListener() = default;
    virtual void boardChanged (const Board* board) = 0;
    virtual void levelChanged (const Board* board, int level) = 0;
    virtual void labelChanged (const Board* board, const juce::String& label, double weight) = 0;
};

// An owner that derives from its notifier, as most owners of the system do.
class Board : public core::Notifier<Board, BoardListener>
{
public:
    // The callback to invoke is fixed as a template argument, and the notification object holds
    // just the arguments. It can live on the stack because the tests expect delivery to be
    // finished when notify returns.
    void sendChanged()
    {
        core::NullaryNotification<Board, BoardListener, &BoardListener::boardChanged> n;
        notify (this, n);
    }
    void sendLevel (int level)
    {
        core::UnaryNotification<Board, BoardListener, int, &BoardListener::levelChanged> n (level);
        notify (this, n);
    }
    void sendLabel (const juce::String& label, double weight)
    {
        core::BinaryNotification<Board, BoardListener, const juce::String&, double,
                                 &BoardListener::labelChanged>
            n (label, weight);
        notify (this, n);
    }

    // Records hook calls in order. Tests that look at changes made during a delivery clear it
    // after their setup, so what remains comes from the delivery.
    std::vector<std::string> hooks;

protected:
    void listenerAdded (BoardListener*) override { hooks.push_back ("added"); }
    void listenerRemoved (BoardListener*) override { hooks.push_back ("removed"); }
};

/** Logs every call as "name:kind" and runs an optional action from inside its callback. */
struct Probe : BoardListener
{
    Probe (std::string probeName, std::vector<std::string>& sharedLog)
        : name (std::move (probeName)), log (sharedLog)
    {
    }

    void boardChanged (const Board*) override { called ("changed"); }
    void levelChanged (const Board*, int level) override { called ("level" + std::to_string (level)); }
    void labelChanged (const Board*, const juce::String& label, double weight) override
    {
        called ((label + "@" + juce::String (weight)).toStdString());
    }

    void called (const std::string& kind)
    {
        // Logged before the action runs, so entries caused by a nested notification come after
        // this one.
        log.push_back (name + ":" + kind);
        if (action)
            action();
    }

    std::string name;
    std::vector<std::string>& log;
    std::function<void()> action;
};

// Reads the list by index, which keeps its order, so comparisons check position as well as
// membership.
std::vector<BoardListener*> listenersOf (const Board& board)
{
    std::vector<BoardListener*> result;
    for (int i = 0; i < board.getNumListeners(); ++i)
        result.push_back (board.getListener (i));
    return result;
}

// The log is declared first because every probe keeps a reference to it.
struct Fixture
{
    std::vector<std::string> log;
    Board board;
    Probe a{"a", log}, b{"b", log}, c{"c", log}, d{"d", log};
};
} // namespace notifier_test

using notifier_test::BoardListener;
using Log = std::vector<std::string>;

TEST (Notifier, AddingTwiceKeepsOneEntryButCallsTheHookTwiceAndRemovingAStrangerCallsItOnce)
{
    notifier_test::Fixture f;
    f.board.addListener (&f.a);
    f.board.addListener (&f.a);
    EXPECT_EQ (f.board.getNumListeners(), 1);
    EXPECT_EQ (f.board.hooks, (Log{"added", "added"}));

    // The hook reports the call rather than a change of the list: b was never added, yet "removed"
    // is logged and the count stays 1.
    f.board.removeListener (&f.b);
    EXPECT_EQ (f.board.getNumListeners(), 1);
    EXPECT_EQ (f.board.hooks, (Log{"added", "added", "removed"}));
}

TEST (Notifier, DeliversInListOrderWithAtFrontOutsideANotificationAndCarriesArguments)
{
    notifier_test::Fixture f;
    f.board.addListener (&f.a);
    f.board.addListener (&f.b);
    // Added last but at the front, so c is expected ahead of a and b in all three deliveries.
    f.board.addListener (&f.c, true);

    f.board.sendChanged();
    f.board.sendLevel (7);
    f.board.sendLabel ("gain", 0.5);
    EXPECT_EQ (f.log, (Log{"c:changed", "a:changed", "b:changed", "c:level7", "a:level7", "b:level7",
                           "c:gain@0.5", "a:gain@0.5", "b:gain@0.5"}));
}

TEST (Notifier, WithNoListenersOrANullEntryNotifyingDoesNothingHarmful)
{
    notifier_test::Fixture f;
    f.board.sendChanged();
    EXPECT_TRUE (f.log.empty());

    // The null goes in ahead of a, so a being called shows that delivery carries on past it.
    f.board.addListener (nullptr);
    f.board.addListener (&f.a);
    f.board.sendChanged();
    EXPECT_EQ (f.log, (Log{"a:changed"}));
}

TEST (Notifier, AListenerRemovingItselfIsErasedWhenTheNotificationEnds)
{
    notifier_test::Fixture f;
    f.board.addListener (&f.a);
    f.board.addListener (&f.b);
    f.board.hooks.clear();

    f.a.action = [&]
    {
        // During a delivery the removal is held back: the count is still 2 and the hook has not
        // run. Both take effect by the time sendChanged returns.
        f.board.removeListener (&f.a);
        EXPECT_EQ (f.board.getNumListeners(), 2); // the list never changes during delivery
        EXPECT_TRUE (f.board.hooks.empty());
    };
    f.board.sendChanged();
    EXPECT_EQ (f.log, (Log{"a:changed", "b:changed"}));
    EXPECT_EQ (listenersOf (f.board), (std::vector<BoardListener*>{&f.b}));
    EXPECT_EQ (f.board.hooks, (Log{"removed"}));

    f.board.sendChanged();
    EXPECT_EQ (f.log.back(), "b:changed");
    // Two entries came from the first delivery and one from the second, which reached b alone.
    EXPECT_EQ (f.log.size(), 3u);
}

TEST (Notifier, AListenerRemovingTheNextOneMakesItSkipThatSameNotification)
{
    notifier_test::Fixture f;
    for (auto* p : {&f.a, &f.b, &f.c})
        f.board.addListener (p);

    // This runs during a's callback, before b has had its turn, so b must be passed over although
    // it is still in the list.
    f.a.action = [&] { f.board.removeListener (&f.b); };
    f.board.sendChanged();
    EXPECT_EQ (f.log, (Log{"a:changed", "c:changed"}));
    EXPECT_EQ (listenersOf (f.board), (std::vector<BoardListener*>{&f.a, &f.c}));
}

TEST (Notifier, ListenersAddedDuringANotificationJoinAtTheBackAfterItOnceEach)
{
    notifier_test::Fixture f;
    f.board.addListener (&f.a);
    f.board.addListener (&f.b);
    f.board.hooks.clear();

    // Both callbacks add c; b also adds d at the front of the pending queue.
    f.a.action = [&] { f.board.addListener (&f.c); };
    f.b.action = [&]
    {
        f.board.addListener (&f.c);
        f.board.addListener (&f.d, true);
    };
    f.board.sendChanged();

    EXPECT_EQ (f.log, (Log{"a:changed", "b:changed"}));
    // The queue starts as c, the second request for c changes nothing, and d goes in front, giving
    // d, c. Appended to a, b this yields a, b, d, c. At front therefore means the front of the
    // queue, not of the list, and the repeated c causes no third hook call.
    EXPECT_EQ (listenersOf (f.board), (std::vector<BoardListener*>{&f.a, &f.b, &f.d, &f.c}));
    EXPECT_EQ (f.board.hooks, (Log{"added", "added"}));
}

TEST (Notifier, ANestedNotificationIsDeliveredCompletelyBeforeTheOuterOneContinues)
{
    notifier_test::Fixture f;
    for (auto* p : {&f.a, &f.b, &f.c})
        f.board.addListener (p);

    f.a.action = [&]
    {
        f.a.action = nullptr;
        f.board.removeListener (&f.c); // skipped from now on, nested delivery included
        f.board.addListener (&f.d);    // not called by either running notification
        f.board.sendLevel (2);
        EXPECT_EQ (f.board.getNumListeners(), 3); // changes wait for the outer notification
    };
    f.board.sendChanged();

    // The level is sent from inside a's callback, so a and b receive it before b gets the outer
    // change. Removed before the nested send, c misses both notifications.
    EXPECT_EQ (f.log, (Log{"a:changed", "a:level2", "b:level2", "b:changed"}));
    EXPECT_EQ (listenersOf (f.board), (std::vector<BoardListener*>{&f.a, &f.b, &f.d}));
}

TEST (Notifier, RemovingAListenerWhoseAdditionIsPendingCancelsTheAddition)
{
    notifier_test::Fixture f;
    f.board.addListener (&f.a);
    f.a.action = [&]
    {
        f.board.addListener (&f.b);
        // The addition has not reached the list yet, so the removal has to act on what is waiting;
        // otherwise b would join when the delivery ends.
        f.board.removeListener (&f.b);
    };
    f.board.sendChanged();
    EXPECT_EQ (listenersOf (f.board), (std::vector<BoardListener*>{&f.a}));
}

TEST (Notifier, ACopyStartsWithoutListenersAndDeliveryAllocatesNothing)
{
    notifier_test::Fixture f;
    for (auto* p : {&f.a, &f.b, &f.c, &f.d})
        f.board.addListener (p);
    // Room for the eight entries is made up front, since growing the log would count as an
    // allocation. Entries such as "a:changed" are short enough for the small-string buffer of the
    // common standard libraries.
    f.log.reserve (16);

    notifier_test::Board copy (f.board);
    EXPECT_EQ (copy.getNumListeners(), 0);

    {
        testing_support::ScopedRealtimeCheck noAllocation;
        f.board.sendLevel (1);
        f.board.sendChanged();
    }
    // Two notifications to four listeners give eight entries, which proves that the allocation
    // check covered real deliveries.
    EXPECT_EQ (f.log.size(), 8u);
}
