#pragma once

// Small tasks and listeners shared by the task framework's tests.

#include "foundation/task/Task.h"
#include "foundation/task/TaskListener.h"
#include "foundation/task/TaskManagerThreadPoolThread.h"
#include "foundation/task/ThreadPoolTaskJob.h"
#include "foundation/task/ThreadPoolTaskJobListener.h"
#include "foundation/tests/support/TestSupport.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace task_test_support
{

/** A thread-safe list of texts, in the order they were added. */
class EventLog
{
public:
    void add (const std::string& entry)
    {
        const std::scoped_lock sl (mutex);
        entries.push_back (entry);
    }

    std::vector<std::string> get() const
    {
        const std::scoped_lock sl (mutex);
        return entries;
    }

    size_t count (const std::string& entry) const
    {
        const std::scoped_lock sl (mutex);
        return static_cast<size_t> (std::count (entries.begin(), entries.end(), entry));
    }

    size_t size() const
    {
        const std::scoped_lock sl (mutex);
        return entries.size();
    }

private:
    mutable std::mutex mutex;
    std::vector<std::string> entries;
};

/** A task whose run waits for the test: it records that it runs, where, and how often, then waits until it
    is let go (returning the chosen result) or, when it polls, until a stop is requested (returning false).
    A safety deadline (10 s, scaled by the time factor) ends a run the test forgot to let go. */
class GatedTask : public task::Task
{
public:
    explicit GatedTask (const juce::String& taskName, EventLog* order = nullptr)
        : task::Task (taskName), runOrder (order)
    {
    }

    ~GatedTask() override
    {
        if (destroyed != nullptr)
            *destroyed = true;
    }

    bool run() override
    {
        if (auto* thread =
                dynamic_cast<task::TaskManagerThreadPoolThread*> (juce::Thread::getCurrentThread()))
        {
            threadIndex = thread->getThreadIndex();
            threadIsNamedPool = thread->getThreadName() == "Pool";
        }

        if (runOrder != nullptr)
            runOrder->add (getName().toStdString());

        if (body)
            body (*this);

        ++runs;
        inside = true;
        const auto deadline =
            std::chrono::steady_clock::now() + testing_support::scaledDeadline (std::chrono::seconds (10));

        while (!gate.wait (1))
        {
            if (std::chrono::steady_clock::now() > deadline || (pollsStop && !shouldContinue()))
            {
                inside = false;
                return false;
            }
        }

        inside = false;
        return result;
    }

    bool isPausable() const override { return pausable; }

    /** Lets the current and every later run finish. */
    void letGo() { gate.signal(); }

    std::function<void (GatedTask&)> body;
    EventLog* runOrder;
    std::atomic<bool>* destroyed = nullptr;
    bool pollsStop = true;
    bool pausable = true;
    bool result = true;
    std::atomic<int> runs{0};
    std::atomic<bool> inside{false};
    std::atomic<int> threadIndex{-1};
    std::atomic<bool> threadIsNamedPool{false};

private:
    juce::WaitableEvent gate{true};
};

/** Counts what a job's pool tells it. */
class CountingJobListener : public task::ThreadPoolTaskJobListener
{
public:
    void jobCancelled (task::ThreadPoolTaskJob*) override { ++cancelled; }
    void jobFinished (task::ThreadPoolTaskJob*) override { ++finished; }

    std::atomic<int> cancelled{0};
    std::atomic<int> finished{0};
};

/** Records every notification of the tasks it listens to, and whether each came on the message thread. */
class RecordingTaskListener : public task::TaskListener
{
public:
    void taskStarted (const task::Task*) override { note ("started"); }
    void taskCancelled (const task::Task*) override { note ("cancelled"); }
    void taskTerminated (const task::Task* t) override
    {
        note ("terminated");
        progressAtEnd = t->getProgress();
    }
    void taskTitleChanged (const task::Task* t) override { note ("title:" + t->getTitle().toStdString()); }
    void taskDescriptionChanged (const task::Task* t) override
    {
        note ("description:" + t->getDescription().toStdString());
    }
    void taskProgressChanged (const task::Task*, float progress) override
    {
        note ("progress:" + juce::String (progress).toStdString());
    }
    void taskReportDataChanged (const task::Task*, const lube::Id& id) override
    {
        note ("report:" + std::to_string (id.getValue()));
    }
    void taskAboutToBeDeleted (const task::Task*) override { note ("deleted"); }

    EventLog log;
    std::atomic<bool> allOnMessageThread{true};
    std::atomic<float> progressAtEnd{-1.0f};

private:
    void note (const std::string& entry)
    {
        auto* mm = juce::MessageManager::getInstanceWithoutCreating();

        if (mm == nullptr || !mm->isThisTheMessageThread())
            allOnMessageThread = false;

        log.add (entry);
    }
};

} // namespace task_test_support
