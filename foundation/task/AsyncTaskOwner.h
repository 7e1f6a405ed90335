#pragma once

#include "foundation/task/AsyncThreadedTask.h"
#include "foundation/task/Task.h"
#include "foundation/task/TaskListener.h"
#include "foundation/task/TaskTelltale.h"

#include "foundation/core/Ref.h"
#include "foundation/core/ScopedPtr.h"
#include "foundation/vice/MessageThreadCall.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <map>
#include <set>

namespace task
{

/** Base of objects that start asynchronous tasks keyed by one of their own objects (of type T, reference
    counted), one task per key, and release them safely when they end: an ended task is let go one
    message-loop turn later, because it is still inside its own notification when the owner hears of it.
    The owner keeps the task telltale's state at the number of tasks it holds. Message thread; the
    operations called on another thread have the message thread run them and wait for it. */
template <typename T> class AsyncTaskOwner : public TaskListener, public juce::AsyncUpdater
{
public:
    /** An owner with no tasks. Message thread. */
    AsyncTaskOwner() = default;

    /** Cancels every task, then lets go of them. Message thread. */
    ~AsyncTaskOwner() override { cancelAllTasks(); }

    AsyncTaskOwner (const AsyncTaskOwner&) = delete;
    AsyncTaskOwner& operator= (const AsyncTaskOwner&) = delete;

    /** Wraps the task (ownership taken) in a new asynchronous task bound to the thread index with the
        priority, follows it, has the telltale watch it and keeps it under the key; an earlier task of the
        key is let go (it goes on running and ends on its own). The caller starts the returned task with
        its task manager. Any thread: run on the message thread. */
    virtual core::Ref<AsyncThreadedTask> startTask (const core::Ref<T>& key, core::ScopedPtr<Task> taskToWrap,
                                                    int threadIndex, float priority)
    {
        core::Ref<AsyncThreadedTask> result;
        auto body = [&]
        {
            result = new AsyncThreadedTask (std::move (taskToWrap), threadIndex, priority);
            result->addListener (this);

            if (auto* telltale = TaskTelltale::getInstance())
                telltale->watchTask (result.get());

            auto found = tasks.find (key);

            if (found == tasks.end())
            {
                tasks.emplace (key, result);
            }
            else
            {
                // The earlier task may outlive this owner: it must not call back into it.
                found->second->removeListener (this);
                found->second = result;
            }

            updateTelltaleState();
        };

        onMessageThread (body);
        return result;
    }

    /** Lets go of the ended tasks at once. Message thread. */
    virtual void releaseFinishedTasks() { finished.clear(); }

    /** Cancels the key's task and forgets the key; the task is let go once its cancellation has arrived. A
        key without a task changes nothing. Any thread: run on the message thread (the cancel waits up to
        10000 ms for a running task to stop). */
    void cancelTask (const core::Ref<T>& key)
    {
        auto body = [&]
        {
            auto found = tasks.find (key);

            if (found == tasks.end())
                return;

            auto taskToCancel = found->second;
            cancelling.insert (taskToCancel);
            taskToCancel->cancel();

            // Looked up again: a task's own cancel may run the message loop, which may change the map.
            found = tasks.find (key);

            if (found != tasks.end() && found->second == taskToCancel)
                tasks.erase (found);

            updateTelltaleState();
        };

        onMessageThread (body);
    }

    /** Takes every task out, lets go of the ended and cancelling ones, then cancels each and stops
        following it. Any thread: run on the message thread. */
    void cancelAllTasks()
    {
        auto body = [&]
        {
            auto taken = std::move (tasks);
            tasks.clear();

            // Tasks still on their way to cancellation may end after this owner is gone.
            for (auto& cancelled : cancelling)
                cancelled->removeListener (this);

            finished.clear();
            cancelling.clear();

            for (auto& entry : taken)
            {
                entry.second->cancel();
                entry.second->removeListener (this);
            }

            updateTelltaleState();
        };

        onMessageThread (body);
    }

    /** The key's task, or null. Message thread. */
    core::Ref<AsyncThreadedTask> getTask (const core::Ref<T>& key) const
    {
        const auto found = tasks.find (key);
        return found != tasks.end() ? found->second : core::Ref<AsyncThreadedTask>();
    }

    /** Calls the visitor with every task the owner follows: the keyed ones, then those being cancelled.
        Message thread. */
    template <typename Visitor> void forEachTask (Visitor&& visit) const
    {
        for (const auto& entry : tasks)
            visit (entry.second);

        for (const auto& cancelled : cancelling)
            visit (cancelled);
    }

    /** The number of keyed tasks. Message thread. */
    int getNumTasks() const noexcept { return static_cast<int> (tasks.size()); }

    /** A task completed: it is forgotten and let go on the next turn of the message loop; one that was not
        keyed any more is handled as a cancellation. Any thread: run on the message thread. */
    void taskTerminated (const Task* task) override
    {
        auto body = [&]
        {
            const auto found = findKeyOf (task);

            if (found == tasks.end())
            {
                handleCancellation (task);
                return;
            }

            letGo (found->second);
            tasks.erase (found);
            updateTelltaleState();
        };

        onMessageThread (body);
    }

    /** A task ended without completing: one being cancelled, or one that stopped on its own while keyed, is
        forgotten and let go on the next turn of the message loop. Any thread: run on the message thread. */
    void taskCancelled (const Task* task) override
    {
        auto body = [&] { handleCancellation (task); };
        onMessageThread (body);
    }

    /** Lets go of the ended tasks. Message thread. */
    void handleAsyncUpdate() override { finished.clear(); }

private:
    struct RefOrder
    {
        template <typename U> bool operator() (const core::Ref<U>& a, const core::Ref<U>& b) const noexcept
        {
            return std::less<U*>() (a.get(), b.get());
        }
    };

    using TaskRef = core::Ref<AsyncThreadedTask>;

    std::map<core::Ref<T>, TaskRef, RefOrder> tasks;
    std::set<TaskRef, RefOrder> finished;
    std::set<TaskRef, RefOrder> cancelling;

    template <typename Body> static void onMessageThread (Body& body) { vice::runOnMessageThread (body); }

    typename std::map<core::Ref<T>, TaskRef, RefOrder>::iterator findKeyOf (const Task* task)
    {
        return std::find_if (tasks.begin(), tasks.end(),
                             [task] (const auto& entry) { return entry.second.get() == task; });
    }

    void letGo (const TaskRef& task)
    {
        task->removeListener (this);
        finished.insert (task);
        triggerAsyncUpdate();
    }

    void handleCancellation (const Task* task)
    {
        const auto wasCancelling =
            std::find_if (cancelling.begin(), cancelling.end(),
                          [task] (const TaskRef& entry) { return entry.get() == task; });

        if (wasCancelling != cancelling.end())
        {
            const auto cancelled = *wasCancelling;
            cancelling.erase (wasCancelling);
            letGo (cancelled);
            return;
        }

        // A keyed task that stopped without completing would otherwise block its key until someone
        // cancels or replaces it.
        const auto found = findKeyOf (task);

        if (found != tasks.end())
        {
            letGo (found->second);
            tasks.erase (found);
            updateTelltaleState();
        }
    }

    void updateTelltaleState()
    {
        if (auto* telltale = TaskTelltale::getInstance())
            telltale->setState (static_cast<int> (tasks.size()));
    }

    JUCE_LEAK_DETECTOR (AsyncTaskOwner)
};

} // namespace task
