#include "foundation/vice/MessageListener.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace message_listener_test
{

struct Delivery
{
    int listenerId;
    int type;
    int firstArgument;
};

// Records every delivery, in order, into a list shared by the listeners of one test.
class RecordingListener : public vice::MessageListener
{
public:
    RecordingListener (int listenerId, std::vector<Delivery>& deliveryLog)
        : id (listenerId), log (deliveryLog)
    {
    }

    void handleMessage (const Message& message) override
    {
        EXPECT_TRUE (juce::MessageManager::existsAndIsCurrentThread());
        log.push_back ({id, message.type, message.firstArgument});

        if (onMessage)
            onMessage (message);
    }

    std::function<void (const Message&)> onMessage;

private:
    const int id;
    std::vector<Delivery>& log;
};

static vice::MessageListener::MessagePtr makeMessage (int type, int firstArgument = 0)
{
    vice::MessageListener::MessagePtr message (new vice::MessageListener::Message());
    message->type = type;
    message->firstArgument = firstArgument;
    return message;
}

TEST (MessageListener, NewMessagesHaveEveryFieldZero)
{
    vice::MessageListener::Message message;
    EXPECT_EQ (message.type, 0);
    EXPECT_EQ (message.firstArgument, 0);
    EXPECT_EQ (message.secondArgument, 0);
    EXPECT_EQ (message.payload, nullptr);
    EXPECT_FALSE (message.hasCompletionEvent());
}

TEST (MessageListener, AMainThreadPostIsDeliveredInALaterTurnNeverInsideThePost)
{
    std::vector<Delivery> log;
    RecordingListener listener (1, log);

    listener.postMessage (makeMessage (7));
    EXPECT_TRUE (log.empty());

    ASSERT_TRUE (testing_support::waitUntil ([&] { return log.size() == 1; }));
    EXPECT_EQ (log[0].type, 7);
}

TEST (MessageListener, PostsFromTwoThreadsArriveInPostingOrderEachAtItsOwnListener)
{
    std::vector<Delivery> log;
    RecordingListener first (1, log);
    RecordingListener second (2, log);

    constexpr int kPerThread = 500;
    std::mutex order;
    int nextSequence = 0;

    // The sequence number is taken in the same critical section as the post, so it is the posting order.
    auto poster = [&] (RecordingListener& target)
    {
        for (int i = 0; i < kPerThread; ++i)
        {
            const std::scoped_lock sl (order);
            target.postMessage (makeMessage (&target == &first ? 1 : 2, nextSequence++));
        }
    };

    std::thread a ([&] { poster (first); });
    std::thread b ([&] { poster (second); });
    a.join();
    b.join();

    ASSERT_TRUE (testing_support::waitUntil ([&] { return log.size() == 2 * kPerThread; }));

    for (int i = 0; i < 2 * kPerThread; ++i)
    {
        EXPECT_EQ (log[static_cast<size_t> (i)].firstArgument, i);
        EXPECT_EQ (log[static_cast<size_t> (i)].listenerId, log[static_cast<size_t> (i)].type);
    }
}

TEST (MessageListener, AMessagePostedByAHandlerWaitsForTheNextBatch)
{
    std::vector<Delivery> log;
    RecordingListener listener (1, log);

    listener.onMessage = [&] (const vice::MessageListener::Message& message)
    {
        if (message.type == 1)
            listener.postMessage (makeMessage (3));
    };

    listener.postMessage (makeMessage (1));
    listener.postMessage (makeMessage (2));

    ASSERT_TRUE (testing_support::waitUntil ([&] { return log.size() == 3; }));
    EXPECT_EQ (log[0].type, 1);
    EXPECT_EQ (log[1].type, 2);
    EXPECT_EQ (log[2].type, 3);
}

TEST (MessageListener, AWaiterWakesOnlyAfterTheHandlerReturned)
{
    std::vector<Delivery> log;
    RecordingListener listener (1, log);
    std::atomic<bool> handlerFinished{false};
    int effect = 0;

    listener.onMessage = [&] (const vice::MessageListener::Message&)
    {
        effect = 42;
        handlerFinished = true;
    };

    std::atomic<bool> handled{false};
    std::atomic<bool> finishedWhenWoken{false};
    std::atomic<int> effectWhenWoken{0};
    std::jthread waiter (
        [&]
        {
            handled = listener.postMessageAndWait (
                makeMessage (1),
                static_cast<int> (testing_support::scaledDeadline (std::chrono::seconds (5)).count()));
            finishedWhenWoken = handlerFinished.load();
            effectWhenWoken = effect;
        });

    ASSERT_TRUE (testing_support::waitUntil ([&] { return handled.load(); }));
    waiter.join();
    EXPECT_TRUE (finishedWhenWoken);
    EXPECT_EQ (effectWhenWoken, 42);
}

TEST (MessageListener, OnTheMessageThreadPostAndWaitHandlesAtOnce)
{
    std::vector<Delivery> log;
    RecordingListener listener (1, log);

    EXPECT_TRUE (listener.postMessageAndWait (makeMessage (5), 0));
    ASSERT_EQ (log.size(), 1u);
    EXPECT_EQ (log[0].type, 5);
}

TEST (MessageListener, ADestroyedListenerGetsNothingButItsWaiterStillWakes)
{
    std::vector<Delivery> log;
    auto listener = std::make_unique<RecordingListener> (1, log);
    std::atomic<bool> posted{false};
    std::atomic<bool> woken{false};

    std::jthread poster (
        [&]
        {
            juce::WaitableEvent handled;
            auto message = makeMessage (1);
            message->setCompletionEvent (&handled);
            listener->postMessage (message);
            posted = true;
            woken = handled.wait (
                static_cast<int> (testing_support::scaledDeadline (std::chrono::seconds (5)).count()));
        });

    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return posted.load(); }));
    listener.reset();

    ASSERT_TRUE (testing_support::waitUntil ([&] { return woken.load(); }));
    poster.join();
    EXPECT_TRUE (log.empty());
}

TEST (MessageListener, AWaiterThatTimedOutLeavesALateDeliveryHarmless)
{
    std::vector<Delivery> log;
    RecordingListener listener (1, log);
    std::atomic<bool> done{false};
    std::atomic<bool> handled{true};

    // The message loop does not run while the waiter waits, so the wait times out.
    std::jthread waiter (
        [&]
        {
            handled = listener.postMessageAndWait (makeMessage (9), 20);
            done = true;
        });

    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return done.load(); }));
    waiter.join();
    EXPECT_FALSE (handled);

    ASSERT_TRUE (testing_support::waitUntil ([&] { return log.size() == 1; }));
    EXPECT_EQ (log[0].type, 9);
}

} // namespace message_listener_test
