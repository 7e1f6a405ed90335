/*
 * Checks the state and the notifications of a single task, and a decorated task that mirrors the
 * one it wraps. No pool or worker thread takes part: the tests call the start, stop and end
 * methods themselves and look at the state after each step. The listener writes what it receives
 * into a log as text, and comparing the whole log also proves what was not sent. A task tells its
 * listeners when it is destroyed, so a listener that goes out of scope before its task must be
 * removed first.
 */
#include "foundation/task/DecoratedTask.h"
#include "foundation/task/Task.h"

#include "foundation/tests/TaskTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using task_test_support::GatedTask;
using task_test_support::RecordingTaskListener;

/** A task that completes at once. */
class InstantModelTask : public task::Task
{
public:
    using task::Task::Task;
    bool run() override { return true; }
};
} // namespace

TEST (Task, NewTaskTakesItsNameAsTitleAndDescriptionWithNothingSet)
{
    InstantModelTask t ("Upload");

    EXPECT_EQ (t.getName(), "Upload");
    EXPECT_EQ (t.getTitle(), "Upload");
    EXPECT_EQ (t.getDescription(), "Upload");
    EXPECT_EQ (t.getProgress(), 0.0f);
    EXPECT_FALSE (t.isRunning());
    EXPECT_FALSE (t.hasCompleted());
    EXPECT_TRUE (t.shouldContinue());
    EXPECT_FALSE (t.isPauseRequested());
    EXPECT_EQ (t.getTaskManager(), nullptr);
    EXPECT_TRUE (t.isPausable());
    EXPECT_EQ (t.toString(), "");
}

TEST (Task, TextsNotifyOnlyWhenTheyChangeAndNotifyIsAsked)
{
    InstantModelTask t ("Upload");
    RecordingTaskListener listener;
    t.addListener (&listener);

    // The three calls cover the combinations: the same text is not announced even when asked for,
    // "Quiet" is stored without a word, and only "Loud" is both new and announced.
    t.setTitle ("Upload", true);
    t.setTitle ("Quiet", false);
    t.setTitle ("Loud", true);
    t.setDescription ("Song.wav", true);
    t.setDescription ("Song.wav", true);

    EXPECT_EQ (t.getTitle(), "Loud");
    EXPECT_EQ (listener.log.get(), (std::vector<std::string>{"title:Loud", "description:Song.wav"}));
    t.removeListener (&listener);
}

TEST (Task, ProgressFromDoneAndTotalNotifiesOnlyOnChange)
{
    InstantModelTask t ("Upload");
    RecordingTaskListener listener;
    t.addListener (&listener);

    // 50 of 200 is 25 percent. Setting 25 directly afterwards is then no change, so the log keeps
    // a single entry.
    t.setProgress (50, 200, true);
    EXPECT_EQ (t.getProgress(), 25.0f);
    t.setProgress (25.0f, true);
    EXPECT_EQ (listener.log.get(), (std::vector<std::string>{"progress:25"}));

    // With a total of zero, 1 of 0 gives infinity and 0 of 0 gives NaN. The first is set silently,
    // and the two NaN calls both notify because NaN is unequal even to itself: 1 + 2 = 3 entries.
    t.setProgress (1, 0, false);
    EXPECT_TRUE (std::isinf (t.getProgress()));
    t.setProgress (0, 0, true);
    EXPECT_TRUE (std::isnan (t.getProgress()));
    t.setProgress (0, 0, true);
    EXPECT_EQ (listener.log.size(), 3u) << "a NaN always counts as a change";
    t.removeListener (&listener);
}

TEST (Task, ReportDataNotifiesOncePerDifferentValueAndLeavesMissingEntriesAlone)
{
    InstantModelTask t ("Upload");
    RecordingTaskListener listener;
    t.addListener (&listener);
    const lube::Id id (5);

    // Filled beforehand to show that a failed lookup returns false and does not overwrite the
    // caller's value.
    lube::Value untouched ("keep");
    EXPECT_FALSE (t.getReportData (id, untouched));
    EXPECT_EQ (untouched.getString(), "keep");

    t.setReportData (id, lube::Value ("https://example.org/1"), true);
    t.setReportData (id, lube::Value ("https://example.org/1"), true);
    // Stored although nobody is told: the read below gets this value, while the log still holds
    // only the entry of the first call.
    t.setReportData (id, lube::Value ("https://example.org/2"), false);

    lube::Value read;
    ASSERT_TRUE (t.getReportData (id, read));
    EXPECT_EQ (read.getString(), "https://example.org/2");
    EXPECT_EQ (listener.log.get(), (std::vector<std::string>{"report:5"}));
    t.removeListener (&listener);
}

TEST (Task, StartKeepsCompletedWhileRunningAgainAndCancellingClearsBoth)
{
    InstantModelTask t ("Upload");
    RecordingTaskListener listener;
    t.addListener (&listener);

    // A pause request also makes shouldContinue false, so a task that stops must ask
    // isPauseRequested to tell a pause from a plain stop.
    t.requestPause();
    EXPECT_FALSE (t.shouldContinue());
    EXPECT_TRUE (t.isPauseRequested());

    EXPECT_TRUE (t.start (nullptr));
    EXPECT_TRUE (t.shouldContinue()) << "start clears the requests";
    EXPECT_FALSE (t.isPauseRequested());
    // Ending normally sets the progress to 100 by itself, although this task never reported any.
    t.markTerminated();
    EXPECT_TRUE (t.hasCompleted());
    EXPECT_FALSE (t.isRunning());
    EXPECT_EQ (t.getProgress(), 100.0f);

    // A new start takes the progress back to 0 but keeps the completed mark of the earlier run.
    // Being completed and running can therefore both be true, until cancelling clears them.
    t.start (nullptr);
    EXPECT_TRUE (t.isRunning());
    EXPECT_TRUE (t.hasCompleted());
    EXPECT_EQ (t.getProgress(), 0.0f);

    t.markCancelled();
    EXPECT_FALSE (t.isRunning());
    EXPECT_FALSE (t.hasCompleted());

    t.requestStop();
    EXPECT_FALSE (t.shouldContinue());
    EXPECT_FALSE (t.isPauseRequested());

    EXPECT_EQ (listener.log.get(), (std::vector<std::string>{"terminated", "cancelled"}))
        << "start itself sends nothing";
    t.removeListener (&listener);
}

TEST (Task, DestructionTellsListenersFirst)
{
    RecordingTaskListener listener;
    {
        // The inner scope ends the task while the listener still lives, so the message sent during
        // destruction can be received.
        InstantModelTask t ("Upload");
        t.addListener (&listener);
    }
    EXPECT_EQ (listener.log.get(), (std::vector<std::string>{"deleted"}));
}

TEST (Task, TaskNumbersCountUpOnePerCall)
{
    // The numbering is shared by the whole process and may have moved on already, so only the
    // lower bound and the step of one are checked.
    const auto first = task::Task::getNextTaskNumber();
    EXPECT_GE (first, 1);
    EXPECT_EQ (task::Task::getNextTaskNumber(), first + 1);
}

namespace
{
/** A decorated task that does no work of its own. */
class PlainDecoratedTask : public task::DecoratedTask
{
public:
    using task::DecoratedTask::DecoratedTask;
    bool run() override { return true; }
};
} // namespace

TEST (DecoratedTask, MirrorsTheWrappedTaskAndNotifiesItsOwnListenersOnce)
{
    // The decorated task takes ownership through the scoped pointer. The plain pointer is kept
    // only to drive the wrapped task from outside.
    auto* wrapped = new GatedTask ("Upload");
    PlainDecoratedTask decorated{core::ScopedPtr<task::Task> (wrapped)};
    // The decorated task is itself a listener of the wrapped one: a change made there arrives here
    // and goes on to the decorated task's own listeners.
    wrapped->addListener (&decorated);
    RecordingTaskListener listener;
    decorated.addListener (&listener);

    wrapped->setProgress (40.0f, true);
    wrapped->setDescription ("Song.wav", true);
    wrapped->setTitle ("Uploading", true);
    wrapped->setReportData (lube::Id (3), lube::Value ("done"), true);

    EXPECT_EQ (decorated.getDecoratedTask(), wrapped);
    EXPECT_EQ (decorated.getName(), "Upload");
    EXPECT_EQ (decorated.getProgress(), 40.0f);
    EXPECT_EQ (decorated.getDescription(), "Song.wav");
    EXPECT_EQ (decorated.getTitle(), "Uploading");
    lube::Value read;
    ASSERT_TRUE (decorated.getReportData (lube::Id (3), read));
    EXPECT_EQ (read.getString(), "done");
    // One entry per change, in the order of the calls, shows that nothing is passed on twice.
    EXPECT_EQ (listener.log.get(), (std::vector<std::string>{"progress:40", "description:Song.wav",
                                                             "title:Uploading", "report:3"}));
    decorated.removeListener (&listener);
}

TEST (DecoratedTask, DestroyingItDestroysTheWrappedTask)
{
    // Declared outside the inner scope, because the wrapped task reports its end through this
    // pointer and the flag is read after both tasks are gone.
    std::atomic<bool> destroyed{false};
    auto* wrapped = new GatedTask ("Upload");
    wrapped->destroyed = &destroyed;

    {
        PlainDecoratedTask decorated{core::ScopedPtr<task::Task> (wrapped)};
        wrapped->addListener (&decorated);
    }

    EXPECT_TRUE (destroyed);
}
