/*
 * Exercises an owner that keeps one asynchronous task per key, and the telltale that counts and
 * lists the tasks in progress. The owner tests wrap a gated task, hand it to the owner, start it
 * on a pool with a single worker and watch a flag that tells when the task is destroyed. The test
 * thread plays the message thread: waitUntil delivers messages while it waits,
 * waitUntilWithoutMessageLoop does not, and the choice decides which effects can have happened by
 * the next check. The telltale is one shared instance, so its state carries over from test to
 * test.
 */
#include "foundation/task/AsyncTaskOwner.h"
#include "foundation/task/TaskManager.h"
#include "foundation/task/TaskTelltale.h"

#include "foundation/core/RefCounted.h"

#include "foundation/tests/TaskTestSupport.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace
{
using task_test_support::GatedTask;
using task_test_support::RecordingTaskListener;
using testing_support::drainMessages;
using testing_support::waitUntil;
using testing_support::waitUntilWithoutMessageLoop;

/** The key of an owner's tasks, standing in for a sharing service. */
struct OwnerTestService : public core::RefCounted
{
};

using TestOwner = task::AsyncTaskOwner<OwnerTestService>;

/** A gated task that reports when it is destroyed. */
struct TrackedTask
{
    // The task keeps a pointer to the flag in this struct, so the struct has to outlive the task.
    explicit TrackedTask (const juce::String& name = "Upload") : task (new GatedTask (name))
    {
        task->destroyed = &destroyed;
    }

    // Call it once only, since it makes an owning pointer from the raw one and a second call would
    // create a second owner.
    core::ScopedPtr<task::Task> take() { return core::ScopedPtr<task::Task> (task); }

    // Does not own the task once take() was called; use it only while the task is known to be
    // alive.
    GatedTask* task;
    std::atomic<bool> destroyed{false};
};
} // namespace

TEST (AsyncTaskOwner, ReleasesACompletedTaskOnTheNextTurnOfTheMessageLoop)
{
    task::TaskManager manager (1);
    TestOwner owner;
    core::Ref<OwnerTestService> service (new OwnerTestService());
    TrackedTask work;
    // The gate is opened before the start, so the task runs straight through as soon as the worker
    // picks it up.
    work.task->letGo();

    {
        // This reference would keep the task alive, so it lives in an inner scope that ends before
        // the test waits for the destruction.
        auto started = owner.startTask (service, work.take(), 0, 1.0f);
        EXPECT_EQ (owner.getTask (service), started);
        EXPECT_EQ (owner.getNumTasks(), 1);
        // The telltale counts the task from startTask on, before it is given to a manager.
        EXPECT_EQ (task::TaskTelltale::getInstance()->getState(), 1);
        started->start (&manager);
    }

    ASSERT_TRUE (waitUntil ([&] { return owner.getNumTasks() == 0; }));
    EXPECT_EQ (task::TaskTelltale::getInstance()->getState(), 0);
    // The wait also protects the flag: locals are destroyed in reverse order, so work would go
    // before the owner and the manager while the task could still write to it.
    EXPECT_TRUE (waitUntil ([&] { return work.destroyed.load(); }));
}

TEST (AsyncTaskOwner, CancellingAQueuedTaskCancelsItAtOnceAndReleasesItAfterItsCancellationArrived)
{
    task::TaskManager manager (1);
    // With the pool suspended the job stays queued, so the cancellation below meets a task that
    // has not begun to run.
    manager.suspend();
    TestOwner owner;
    core::Ref<OwnerTestService> service (new OwnerTestService());
    TrackedTask work;
    RecordingTaskListener listener;

    auto started = owner.startTask (service, work.take(), 0, 1.0f);
    started->addListener (&listener);
    started->start (&manager);
    owner.cancelTask (service);
    // A service that has no task: cancelling it must leave the other key's task and the count
    // alone.
    owner.cancelTask (core::Ref<OwnerTestService> (new OwnerTestService()));

    EXPECT_EQ (owner.getNumTasks(), 0);
    // The job has left the pool as soon as cancelTask returns, while the listener hears of it only
    // once messages are delivered.
    EXPECT_FALSE (manager.getThreadPool().contains (started->getJob()));
    ASSERT_TRUE (waitUntil ([&] { return listener.log.count ("cancelled") == 1; }));
    // The listener is taken off while the reference still gives access to the task; dropping the
    // reference then lets the task go.
    started->removeListener (&listener);
    started = nullptr;

    EXPECT_TRUE (waitUntil ([&] { return work.destroyed.load(); }));
    manager.resumeSuspended();
}

TEST (AsyncTaskOwner, ForgetsATaskThatStoppedWithoutCompletingOnItsOwn)
{
    task::TaskManager manager (1);
    TestOwner owner;
    core::Ref<OwnerTestService> service (new OwnerTestService());
    TrackedTask work;
    // The run ends by itself but reports failure, and the owner must free the key just as it does
    // after a success.
    work.task->result = false;
    work.task->letGo();

    owner.startTask (service, work.take(), 0, 1.0f)->start (&manager);

    ASSERT_TRUE (waitUntil ([&] { return owner.getNumTasks() == 0; }));
    EXPECT_TRUE (waitUntil ([&] { return work.destroyed.load(); }));

    TrackedTask next;
    next.task->letGo();
    owner.startTask (service, next.take(), 0, 1.0f)->start (&manager);
    EXPECT_TRUE (waitUntil ([&] { return next.destroyed.load(); })) << "the key is free for the next task";
}

TEST (AsyncTaskOwner, ATaskReplacedUnderItsKeyRunsOnUntilItsJobHasLeftThePool)
{
    task::TaskManager manager (1);
    auto owner = std::make_unique<TestOwner>();
    core::Ref<OwnerTestService> service (new OwnerTestService());
    TrackedTask first;
    TrackedTask second;
    // The first task ignores requests to stop, so it still occupies the worker after it was
    // replaced. Otherwise it could end at once and the check below would prove nothing.
    first.task->pollsStop = false;

    owner->startTask (service, first.take(), 0, 1.0f)->start (&manager);
    // Waits until the worker is inside the task, so that the replacement hits a running job and
    // not a queued one.
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return first.task->inside.load(); }));
    // The gate of the second task is never opened. It is freed because the destruction of the
    // owner cancels it.
    owner->startTask (service, second.take(), 0, 1.0f)->start (&manager);

    // Neither the owner nor the replaced key hold the first task now, and the owner goes away.
    owner.reset();
    // Delivers messages for a while, so that a release that comes too early has time to show.
    drainMessages (std::chrono::milliseconds (20));
    EXPECT_FALSE (first.destroyed) << "its worker still runs it";

    first.task->letGo();
    EXPECT_TRUE (waitUntil ([&] { return first.destroyed.load() && second.destroyed.load(); }));
}

TEST (AsyncTaskOwner, DestroyingTheOwnerCancelsItsTasksAndFreesThemOnceTheyLeftThePool)
{
    task::TaskManager manager (1);
    auto owner = std::make_unique<TestOwner>();
    core::Ref<OwnerTestService> service (new OwnerTestService());
    TrackedTask work;

    owner->startTask (service, work.take(), 0, 1.0f)->start (&manager);
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return work.task->inside.load(); }));

    owner.reset();
    // The count is back to 0 when the destructor returns, before any message is delivered; the
    // task itself is freed later.
    EXPECT_EQ (task::TaskTelltale::getInstance()->getState(), 0);
    EXPECT_TRUE (waitUntil ([&] { return work.destroyed.load(); }));
}

TEST (AsyncTaskOwner, StartsAndCancelsTasksForCallersOnOtherThreads)
{
    task::TaskManager manager (1);
    TestOwner owner;
    core::Ref<OwnerTestService> service (new OwnerTestService());
    TrackedTask work;
    std::atomic<bool> done{false};
    core::Ref<task::AsyncThreadedTask> started;

    std::thread caller (
        [&]
        {
            started = owner.startTask (service, work.take(), 0, 1.0f);
            owner.cancelTask (service);
            done = true;
        });

    // Messages must be delivered while the other thread is in its calls, since these may depend on
    // the message thread. Joining first would block this thread and could leave both waiting for
    // each other.
    EXPECT_TRUE (waitUntil ([&] { return done.load(); }));
    caller.join();
    // Read only after the join, because the other thread assigns this reference without a lock.
    EXPECT_NE (started.get(), nullptr);
    EXPECT_EQ (owner.getNumTasks(), 0);
    started = nullptr;
    EXPECT_TRUE (waitUntil ([&] { return work.destroyed.load(); }));
}

namespace
{
/** Counts what the telltale tells it. */
class CountingTelltaleViewer : public task::TaskTelltale::Viewer
{
public:
    void telltaleChanged (task::TaskTelltale*) override { ++changes; }
    void telltaleStateChanged (task::TaskTelltale*, int newState) override
    {
        ++stateChanges;
        lastState = newState;
    }

    int changes = 0;
    int stateChanges = 0;
    // Starts at -1, which differs from the counts 0 and 1 that the test expects, so a viewer that
    // was never told fails the check.
    int lastState = -1;
};
} // namespace

TEST (TaskTelltale, ListsTheTasksInProgressAsNameAndDescriptionUntilTheyEnd)
{
    task::TaskManager manager (1);
    auto* telltale = task::TaskTelltale::getInstance();
    ASSERT_NE (telltale, nullptr);
    EXPECT_EQ (task::TaskTelltale::getInstance(), telltale);
    CountingTelltaleViewer viewer;
    telltale->addViewer (&viewer);

    TestOwner owner;
    core::Ref<OwnerTestService> service (new OwnerTestService());
    TrackedTask work ("Upload");
    work.task->setDescription ("Song.wav", false);

    auto started = owner.startTask (service, work.take(), 0, 1.0f);
    juce::StringArray texts;
    EXPECT_TRUE (telltale->getTaskTexts (texts));
    // A task is listed as its name and description joined by a semicolon.
    EXPECT_TRUE (texts.contains ("Upload;Song.wav"));
    EXPECT_EQ (viewer.lastState, 1);
    EXPECT_GE (viewer.changes, 1);

    work.task->letGo();
    started->start (&manager);
    ASSERT_TRUE (waitUntil ([&] { return !started->isRunning(); }));

    // Cleared first, because an entry left over from the earlier call would make the check below
    // fail.
    texts.clear();
    telltale->getTaskTexts (texts);
    EXPECT_FALSE (texts.contains ("Upload;Song.wav"));
    EXPECT_EQ (viewer.lastState, 0);
    telltale->removeViewer (&viewer);
}

TEST (TaskTelltale, TellsViewersOfStateChangesOnlyAndIgnoresUnknownViewers)
{
    auto* telltale = task::TaskTelltale::getInstance();
    CountingTelltaleViewer viewer;
    CountingTelltaleViewer stranger;
    // The state is shared with other tests, so the checks are relative to the value found here.
    const auto before = telltale->getState();
    telltale->addViewer (&viewer);

    telltale->removeViewer (&stranger);
    // Setting the current value is no change. Of these three calls only the step from before to
    // before + 3 counts, which gives one notification.
    telltale->setState (before);
    telltale->setState (before + 3);
    telltale->setState (before + 3);

    EXPECT_EQ (viewer.stateChanges, 1);
    EXPECT_EQ (viewer.lastState, before + 3);
    telltale->setState (before);
    telltale->removeViewer (&viewer);
    // The viewer has been removed by now, so its count stays at 2: one for the rise and one for
    // the return.
    telltale->setState (before + 1);
    EXPECT_EQ (viewer.stateChanges, 2);
    // Puts the shared state back for the tests that follow.
    telltale->setState (before);
}

TEST (TaskTelltale, ForgetsATaskThatIsDestroyedWhileWatched)
{
    auto* telltale = task::TaskTelltale::getInstance();
    juce::StringArray texts;

    {
        GatedTask watched ("Transfer");
        watched.setDescription ("Clip.mov", false);
        // The telltale is given a plain pointer to a task on the stack. It has to drop the entry
        // when the task dies, or the next listing would read a destroyed object.
        telltale->watchTask (&watched);
        telltale->getTaskTexts (texts);
        EXPECT_TRUE (texts.contains ("Transfer;Clip.mov"));
    }

    texts.clear();
    telltale->getTaskTexts (texts);
    EXPECT_FALSE (texts.contains ("Transfer;Clip.mov"));
}
