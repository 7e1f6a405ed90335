/*
 * Runs a unit of work and tells listeners about it, keeping the texts and report data under one
 * lock and the flags and progress in separate atomics. A worker enters through start, which resets
 * the state and calls run; other threads steer it with requests that run polls through
 * shouldContinue. Setters compare and store under the lock, then notify after releasing it, so a
 * listener that waits for another reader of the task cannot deadlock on it.
 */
#include "foundation/task/Task.h"

#include "foundation/core/NullaryNotification.h"
#include "foundation/core/UnaryNotification.h"

#include <atomic>
#include <cmath>

namespace task
{
namespace task_detail
{
    std::atomic<int32_t> taskNumberCounter{0};

    bool progressChanged (float previous, float next) noexcept
    {
        // Storing NaN twice counts as two changes, while -0.0 after 0.0 counts as none.
        return std::isnan (previous) || std::isnan (next) || previous != next;
    }
} // namespace task_detail

Task::Task (const juce::String& taskName) : name (taskName), title (taskName), description (taskName) {}

Task::~Task()
{
    // The derived destructor has already run, so virtual calls made by a listener reach Task's own
    // versions; the texts and report data are still alive here.
    notifyListeners (this,
                     core::NullaryNotification<Task, TaskListener, &TaskListener::taskAboutToBeDeleted>());
}

juce::String Task::toString() const
{
    return {};
}

bool Task::parse (lube::TokenStream&)
{
    return false;
}

juce::String Task::getName() const
{
    return name;
}

juce::String Task::getDescription() const
{
    const juce::ScopedLock sl (lock);
    return description;
}

juce::String Task::getTitle() const
{
    const juce::ScopedLock sl (lock);
    return title;
}

void Task::cancel() {}

bool Task::isPausable() const
{
    return true;
}

bool Task::start (TaskManager* manager)
{
    taskManager = manager;
    running.testAndSet();
    sys::atomicExchangeFloat (&progress, 0.0f);
    // Clearing both requests lets a paused task work again. It also erases a stop requested just
    // before, which is why the pool repeats its stop requests while waiting.
    stopRequested.clear();
    pauseRequested.clear();
    // Running stays set after run returns, until markTerminated or markCancelled clears it.
    return run();
}

void Task::requestStop() noexcept
{
    stopRequested.testAndSet();
    // Turns an earlier pause request into a plain stop: the stop flag stays set, the pause flag
    // does not.
    pauseRequested.clear();
}

void Task::requestPause() noexcept
{
    // Pause first: a worker that sees the stop must already see why it was asked to stop.
    pauseRequested.testAndSet();
    stopRequested.testAndSet();
}

bool Task::shouldContinue() const noexcept
{
    return !stopRequested.read();
}

bool Task::isPauseRequested() const noexcept
{
    return pauseRequested.read();
}

bool Task::isRunning() const noexcept
{
    return running.read();
}

bool Task::hasCompleted() const noexcept
{
    return completed.read();
}

TaskManager* Task::getTaskManager() const noexcept
{
    return taskManager;
}

void Task::setTitle (const juce::String& newTitle, bool notify)
{
    {
        const juce::ScopedLock sl (lock);

        if (title == newTitle)
            return;

        title = newTitle;
    }

    if (notify)
        notifyTitleChanged();
}

void Task::setDescription (const juce::String& newDescription, bool notify)
{
    {
        const juce::ScopedLock sl (lock);

        if (description == newDescription)
            return;

        description = newDescription;
    }

    if (notify)
        notifyDescriptionChanged();
}

void Task::setProgress (float percent, bool notify)
{
    // The exchange hands back the very value it replaced, so concurrent setters each compare
    // against their own predecessor.
    const auto previous = sys::atomicExchangeFloat (&progress, percent);

    if (notify && task_detail::progressChanged (previous, percent))
        notifyProgressChanged();
}

void Task::setProgress (int64_t done, int64_t total, bool notify)
{
    // Converting before multiplying avoids integer overflow and keeps fractions: 1 of 8 gives
    // 12.5. Nothing is clamped, so 3 of 2 gives 150.
    setProgress (static_cast<float> (done) * 100.0f / static_cast<float> (total), notify);
}

float Task::getProgress() const noexcept
{
    // Compare-and-swap of 0 with 0 reads the value and leaves every other value (and 0 itself) as it is.
    return sys::atomicCompareAndSwapFloat (&progress, 0.0f, 0.0f);
}

bool Task::getReportData (const lube::Id& id, lube::Value& value) const
{
    const juce::ScopedLock sl (lock);
    const auto found = reportData.find (id);

    if (found == reportData.end())
        return false;

    value = found->second;
    return true;
}

void Task::setReportData (const lube::Id& id, const lube::Value& value, bool notify)
{
    {
        const juce::ScopedLock sl (lock);
        const auto found = reportData.find (id);

        // A first value counts as a change whatever it holds; an equal one returns before the
        // notification.
        if (found == reportData.end())
            reportData.emplace (id, value);
        else if (found->second != value)
            found->second = value;
        else
            return;
    }

    if (notify)
        notifyReportDataChanged (id);
}

void Task::markTerminated()
{
    // Set before running is cleared, so a finishing task never passes through a state that is
    // neither running nor completed.
    completed.testAndSet();
    running.clear();
    // Stored directly, so no taskProgressChanged is sent; listeners learn of the end from
    // taskTerminated.
    sys::atomicExchangeFloat (&progress, 100.0f);
    notifyTerminated();
}

void Task::markCancelled()
{
    completed.clear();
    running.clear();
    sys::atomicExchangeFloat (&progress, 0.0f);
    notifyCancelled();
}

void Task::notifyStarted()
{
    notifyListeners (this, core::NullaryNotification<Task, TaskListener, &TaskListener::taskStarted>());
}

void Task::notifyTitleChanged()
{
    notifyListeners (this, core::NullaryNotification<Task, TaskListener, &TaskListener::taskTitleChanged>());
}

void Task::notifyDescriptionChanged()
{
    notifyListeners (this,
                     core::NullaryNotification<Task, TaskListener, &TaskListener::taskDescriptionChanged>());
}

void Task::notifyProgressChanged()
{
    // The progress is read again here: if another thread stores 60 right after this one stored 50,
    // listeners may be told 60 twice.
    notifyListeners (this,
                     core::UnaryNotification<Task, TaskListener, float, &TaskListener::taskProgressChanged> (
                         getProgress()));
}

void Task::notifyReportDataChanged (const lube::Id& id)
{
    notifyListeners (
        this,
        core::UnaryNotification<Task, TaskListener, lube::Id, &TaskListener::taskReportDataChanged> (id));
}

void Task::notifyCancelled()
{
    notifyListeners (this, core::NullaryNotification<Task, TaskListener, &TaskListener::taskCancelled>());
}

void Task::notifyTerminated()
{
    notifyListeners (this, core::NullaryNotification<Task, TaskListener, &TaskListener::taskTerminated>());
}

int32_t Task::getNextTaskNumber() noexcept
{
    // The increment comes first, so the counter's initial 0 is not handed out.
    return ++task_detail::taskNumberCounter;
}

} // namespace task
