/*
 * Checks how events raised on a worker thread reach listeners on the message thread. The updater
 * tests cover the base mechanism, in which triggers from any thread merge into one pending message
 * and one update. The task tests build on it: a wrapped task reports from the pool, and the
 * asynchronous task announces the merged result to its listener when messages are delivered. Since
 * merging depends on when that happens, the tests choose with care between waits that run the
 * message loop and waits that do not.
 */
#include "foundation/task/AsyncThreadedTask.h"
#include "foundation/task/TaskManager.h"
#include "foundation/task/ThreadSafeAsyncUpdater.h"

#include "foundation/vice/MessageMemoryFactory.h"

#include "foundation/tests/TaskTestSupport.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>

namespace
{
using task_test_support::GatedTask;
using task_test_support::RecordingTaskListener;
using testing_support::drainMessages;
using testing_support::waitUntil;
using testing_support::waitUntilWithoutMessageLoop;

/** Counts its updates. */
class CountingUpdater : public task::ThreadSafeAsyncUpdater
{
public:
    void handleAsyncUpdate() override { ++updates; }
    std::atomic<int> updates{0};
};

/** Message memory that counts the blocks it hands out. */
class CountingMessageMemory : public juce::MessageMemoryFactory
{
public:
    // May be called on whichever thread posts a message, so the counters are atomic. Blocks come
    // from malloc and must go back through free.
    void* allocate (std::size_t size) override
    {
        ++allocated;
        return std::malloc (size);
    }

    bool release (void* block) override
    {
        ++released;
        std::free (block);
        return true;
    }

    void purge() override {}

    // The counters are static because install takes ownership of the instance, and the test still
    // has to read them. A test sets them to 0 before it counts.
    static inline std::atomic<int> allocated{0};
    static inline std::atomic<int> released{0};
};

/** An asynchronous task over a gated task, held by reference like every asynchronous task. */
struct AsyncFixture
{
    // The members are initialised in the order of their declaration, so wrapped must stay declared
    // before task, whose initialiser hands the raw pointer over.
    explicit AsyncFixture (const juce::String& name = "Upload", int threadIndex = 0)
        : wrapped (new GatedTask (name)),
          task (new task::AsyncThreadedTask (core::ScopedPtr<task::Task> (wrapped), threadIndex, 1.0f))
    {
        task->addListener (&listener);
    }

    ~AsyncFixture()
    {
        // The listener is a member of this fixture, while a running job can keep the task alive
        // for longer. Without the removal the task would later call a destroyed listener.
        if (task)
            task->removeListener (&listener);
    }

    GatedTask* wrapped;
    core::Ref<task::AsyncThreadedTask> task;
    RecordingTaskListener listener;
};
} // namespace

TEST (ThreadSafeAsyncUpdater, ABurstOfTriggersPostsOneMessageAndGivesOneUpdate)
{
    // Clears out messages from earlier tests, so that they do not mix with the counts taken below.
    drainMessages();
    // The install call returns the factory that was active, and the end of the test puts it back
    // for the others.
    auto previous = juce::MessageMemoryFactory::install (std::make_unique<CountingMessageMemory>());
    CountingMessageMemory::allocated = 0;
    CountingMessageMemory::released = 0;

    {
        CountingUpdater updater;
        // The join makes sure that the trigger from the other thread is already pending when the
        // two from this thread arrive, so three triggers share one message.
        std::thread worker ([&] { updater.triggerAsyncUpdate(); });
        worker.join();
        updater.triggerAsyncUpdate();
        updater.triggerAsyncUpdate();
        EXPECT_TRUE (updater.isUpdatePending());

        EXPECT_TRUE (waitUntil ([&] { return updater.updates == 1; }));
        drainMessages (std::chrono::milliseconds (20));
        EXPECT_EQ (updater.updates, 1);
        EXPECT_FALSE (updater.isUpdatePending());
    }

    // Counted after the updater is gone, so a message posted or released by its destructor would
    // show here as well.
    EXPECT_EQ (CountingMessageMemory::allocated, 1) << "one message, from the installed message memory";
    EXPECT_EQ (CountingMessageMemory::released, 1);
    juce::MessageMemoryFactory::install (std::move (previous));
}

TEST (ThreadSafeAsyncUpdater, ACancelledOrAlreadyDeliveredUpdateIsNotDeliveredAgain)
{
    CountingUpdater updater;

    updater.triggerAsyncUpdate();
    // The posted message may still arrive, but it must find nothing pending and leave the count at
    // 0.
    updater.cancelPendingUpdate();
    drainMessages (std::chrono::milliseconds (20));
    EXPECT_EQ (updater.updates, 0);

    updater.triggerAsyncUpdate();
    // Delivers the update at once on this thread. That uses up the pending state, so neither the
    // second call nor the message still in the queue delivers it again.
    updater.handleUpdateNowIfNeeded();
    EXPECT_EQ (updater.updates, 1);
    updater.handleUpdateNowIfNeeded();
    drainMessages (std::chrono::milliseconds (20));
    EXPECT_EQ (updater.updates, 1);
}

TEST (ThreadSafeAsyncUpdater, AMessageForADestroyedUpdaterIsDropped)
{
    {
        CountingUpdater updater;
        // The updater dies while its message is still queued. The message must notice this when it
        // is delivered; the test passes by getting through the drain without touching a destroyed
        // object.
        updater.triggerAsyncUpdate();
    }
    drainMessages (std::chrono::milliseconds (20));
    SUCCEED();
}

TEST (AsyncThreadedTask, ReannouncesABurstOfProgressOnceOnTheMessageThreadWithTheLatestValue)
{
    task::TaskManager manager (1);
    AsyncFixture f;
    // The body runs on the worker. Its three progress values should arrive as one, and its two
    // reports as one each.
    f.wrapped->body = [] (GatedTask& t)
    {
        t.notifyStarted();
        t.setProgress (10.0f, true);
        t.setProgress (20.0f, true);
        t.setProgress (30.0f, true);
        t.setReportData (lube::Id (7), lube::Value ("https://example.org/v"), true);
        t.setReportData (lube::Id (2), lube::Value (int32_t (4)), true);
    };

    EXPECT_TRUE (f.task->start (&manager));
    EXPECT_TRUE (f.task->isRunning());
    // The burst has to be over before messages are delivered, as an early delivery could announce
    // 10 or 20 as a separate progress. Hence the wait without the message loop.
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return f.wrapped->inside.load(); }));
    EXPECT_EQ (f.listener.log.size(), 0u) << "nothing arrives before the message thread runs";

    ASSERT_TRUE (waitUntil ([&] { return f.listener.log.size() >= 4; }));
    drainMessages (std::chrono::milliseconds (20));
    // Reports arrive in the order of their ids, so 2 comes before 7 although 7 was set first.
    EXPECT_EQ (f.listener.log.get(),
               (std::vector<std::string>{"started", "progress:30", "report:2", "report:7"}));
    EXPECT_EQ (f.task->getProgress(), 30.0f);
    lube::Value read;
    ASSERT_TRUE (f.task->getReportData (lube::Id (7), read));
    EXPECT_EQ (read.getString(), "https://example.org/v");

    f.wrapped->letGo();
    ASSERT_TRUE (waitUntil ([&] { return f.listener.log.count ("terminated") == 1; }));
    // The task itself never set more than 30, yet the listener finds 100 when the end is
    // announced.
    EXPECT_EQ (f.listener.progressAtEnd, 100.0f);
    EXPECT_TRUE (f.task->hasCompleted());
    EXPECT_FALSE (f.task->isRunning());
    EXPECT_TRUE (f.listener.allOnMessageThread);
}

TEST (AsyncThreadedTask, CarriesTitleAndDescriptionChangesToTheMessageThread)
{
    task::TaskManager manager (1);
    AsyncFixture f;
    f.wrapped->body = [] (GatedTask& t)
    {
        t.setTitle ("Uploading", true);
        t.setDescription ("Song.wav", true);
    };
    f.wrapped->letGo();

    f.task->start (&manager);
    ASSERT_TRUE (waitUntil ([&] { return f.listener.log.count ("terminated") == 1; }));

    // The end may already be pending together with the changes, so this also fixes the order:
    // title and description come before the termination.
    EXPECT_EQ (f.listener.log.get(),
               (std::vector<std::string>{"title:Uploading", "description:Song.wav", "terminated"}));
    EXPECT_TRUE (f.listener.allOnMessageThread);
}

TEST (AsyncThreadedTask, CancellingAQueuedTaskAnnouncesTheCancellation)
{
    task::TaskManager manager (1);
    // Keeps the job in the queue, so the cancellation is announced for a task whose body never
    // ran.
    manager.suspend();
    AsyncFixture f;

    f.task->start (&manager);
    f.task->cancel();

    ASSERT_TRUE (waitUntil ([&] { return f.listener.log.count ("cancelled") == 1; }));
    EXPECT_FALSE (f.task->isRunning());
    EXPECT_FALSE (f.task->hasCompleted());
    EXPECT_EQ (f.wrapped->runs, 0);
    manager.resumeSuspended();
}

TEST (AsyncThreadedTask, CancellingARunningTaskStopsItAndAnnouncesTheCancellation)
{
    task::TaskManager manager (1);
    AsyncFixture f;

    f.task->start (&manager);
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return f.wrapped->inside.load(); }));
    f.task->cancel();

    // Checked directly after cancel, with no wait between: a running job must have left the pool
    // by the time the call returns.
    EXPECT_FALSE (manager.getThreadPool().contains (f.task->getJob()));
    ASSERT_TRUE (waitUntil ([&] { return f.listener.log.count ("cancelled") == 1; }));
    EXPECT_EQ (f.listener.log.count ("terminated"), 0u);
}

TEST (AsyncThreadedTask, CancellingBeforeStartAnnouncesTheCancellationAndTheStartRunsNothing)
{
    task::TaskManager manager (1);
    AsyncFixture f;
    // With the gate open, a task that ran by mistake would finish and be counted in runs instead
    // of blocking the worker.
    f.wrapped->letGo();

    f.task->cancel();
    ASSERT_TRUE (waitUntil ([&] { return f.listener.log.count ("cancelled") == 1; }));

    // The start is refused and announces the cancellation a second time, so a listener must be
    // able to take more than one.
    EXPECT_FALSE (f.task->start (&manager));
    ASSERT_TRUE (waitUntil ([&] { return f.listener.log.count ("cancelled") == 2; }));
    EXPECT_FALSE (f.task->isRunning());
    EXPECT_EQ (f.wrapped->runs, 0);
}

TEST (AsyncThreadedTask, AnEndThatIsBothCancelledAndTerminatedAnnouncesOnlyTheTermination)
{
    AsyncFixture f;

    // Calls the job callbacks by hand, without a pool. Both ends are then pending before any
    // message is delivered, which a real run would reach only by chance.
    f.task->jobCancelled (f.task->getJob());
    f.task->jobFinished (f.task->getJob());
    ASSERT_TRUE (waitUntil ([&] { return f.listener.log.size() >= 1; }));
    // Gives a cancellation that was wrongly kept the time to arrive before the log is compared.
    drainMessages (std::chrono::milliseconds (20));

    EXPECT_EQ (f.listener.log.get(), (std::vector<std::string>{"terminated"}));
}

TEST (AsyncThreadedTask, StaysAliveUntilItsJobHasLeftThePoolWhenEveryHolderLetsGo)
{
    task::TaskManager manager (1);
    std::atomic<bool> destroyed{false};
    auto f = std::make_unique<AsyncFixture>();
    // Kept apart because the fixture is about to go. The pointer stays valid as long as the task
    // waits at its gate, so letGo is the last use of it.
    auto* wrapped = f->wrapped;
    wrapped->destroyed = &destroyed;

    f->task->start (&manager);
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return wrapped->inside.load(); }));
    // Removes the listener and drops the test's reference. From here on only the job in the pool
    // can keep the task alive.
    f.reset();
    drainMessages (std::chrono::milliseconds (20));
    EXPECT_FALSE (destroyed) << "the worker still runs the task";

    wrapped->letGo();
    EXPECT_TRUE (waitUntil ([&] { return destroyed.load(); }));
}
