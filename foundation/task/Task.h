#pragma once

#include "foundation/task/AtomicFlag.h"
#include "foundation/task/TaskListener.h"
#include "foundation/task/TaskNotifier.h"

#include "foundation/lube/Id.h"
#include "foundation/lube/Serializable.h"
#include "foundation/lube/Value.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <map>

namespace task
{

class TaskManager;

/** A unit of background work: a name, a title and a description for the user, a progress in percent and
    named results (its report data), with atomic flags through which a worker pool and the user interface
    start, stop, pause and observe it. Concrete tasks implement run. The texts and the report data may be
    read and written on any thread; notifications are sent on the thread that made the change, outside the
    task's lock. The flags and the progress are lock-free. */
class Task : public lube::Serializable, public TaskNotifier
{
public:
    /** A new task: title and description equal to the name, progress 0, every flag clear. Any thread. */
    explicit Task (const juce::String& name);

    /** Tells the listeners taskAboutToBeDeleted, then frees the report data. Thread that owns the task. */
    ~Task() override;

    /** The empty text: a task has no text form. Any thread. */
    juce::String toString() const override;

    /** Reads nothing and answers false. Any thread. */
    bool parse (lube::TokenStream& tokens) override;

    /** The name given at construction. Any thread. */
    virtual juce::String getName() const;

    /** The description, a copy taken under the lock. Any thread. */
    virtual juce::String getDescription() const;

    /** The title, a copy taken under the lock. Any thread. */
    virtual juce::String getTitle() const;

    /** Does the work; true when it completed, false when it stopped without completing (a pausable task
        also returns false when it sees a pause request and takes up its work on the next start). Runs on
        the thread that called start, a pool worker for pool-run tasks. */
    virtual bool run() = 0;

    /** Tells whatever does the work to stop; the default does nothing. Any thread. */
    virtual void cancel();

    /** True by default; a task that answers false is left running when its pool pauses. Any thread. */
    virtual bool isPausable() const;

    /** Stores the manager, sets running, progress 0, clears the stop and pause requests, then runs the task
        and returns what run returned. Sends no notification. The thread that is to do the work. */
    bool start (TaskManager* manager);

    /** Asks the running task to stop: sets stop requested, clears pause requested. Any thread. */
    void requestStop() noexcept;

    /** Asks the running task to stop for a pause: sets stop and pause requested. Any thread. */
    void requestPause() noexcept;

    /** True while no stop was requested; concrete tasks poll it in their work loops. Any thread. */
    bool shouldContinue() const noexcept;

    /** True when a pause was requested. Any thread. */
    bool isPauseRequested() const noexcept;

    /** True from start until the task is marked terminated or cancelled. Any thread. */
    bool isRunning() const noexcept;

    /** True once the task was marked terminated, until it is marked cancelled. Any thread. */
    bool hasCompleted() const noexcept;

    /** The manager given to the last start, or null. Any thread. */
    TaskManager* getTaskManager() const noexcept;

    /** Changes the title; taskTitleChanged when it changed and notify is true. Any thread. */
    void setTitle (const juce::String& newTitle, bool notify);

    /** Changes the description; taskDescriptionChanged when it changed and notify is true. Any thread. */
    void setDescription (const juce::String& newDescription, bool notify);

    /** Sets the progress in percent; taskProgressChanged when it changed (a NaN always counts as a change)
        and notify is true. Any thread. */
    void setProgress (float percent, bool notify);

    /** Sets the progress to done × 100 ÷ total in float arithmetic (a total of 0 gives infinity or NaN, no
        error). Any thread. */
    void setProgress (int64_t done, int64_t total, bool notify);

    /** The progress in percent, read atomically. Any thread. */
    float getProgress() const noexcept;

    /** Copies the value published under the identifier into the caller's value and answers true; false and
        the caller's value untouched when there is none. Any thread. */
    bool getReportData (const lube::Id& id, lube::Value& value) const;

    /** Publishes a value under the identifier; taskReportDataChanged when the identifier was absent or its
        value differed, and notify is true. Any thread. */
    void setReportData (const lube::Id& id, const lube::Value& value, bool notify);

    /** Sets completed, clears running, progress 100, then taskTerminated. Thread that follows the task. */
    void markTerminated();

    /** Clears completed and running, progress 0, then taskCancelled. Thread that follows the task. */
    void markCancelled();

    /** Sends taskStarted to the listeners. Calling thread. */
    void notifyStarted();

    /** Sends taskTitleChanged to the listeners. Calling thread. */
    void notifyTitleChanged();

    /** Sends taskDescriptionChanged to the listeners. Calling thread. */
    void notifyDescriptionChanged();

    /** Sends taskProgressChanged with the current progress to the listeners. Calling thread. */
    void notifyProgressChanged();

    /** Sends taskReportDataChanged for the identifier to the listeners. Calling thread. */
    void notifyReportDataChanged (const lube::Id& id);

    /** The next of the integers 1, 2, 3, ... handed out process-wide, one per call. Any thread. */
    static int32_t getNextTaskNumber() noexcept;

private:
    std::map<lube::Id, lube::Value> reportData;
    std::atomic<TaskManager*> taskManager{nullptr};
    const juce::String name;
    juce::String title;
    juce::String description;
    mutable juce::CriticalSection lock;
    AtomicFlag running;
    AtomicFlag completed;
    AtomicFlag stopRequested;
    AtomicFlag pauseRequested;
    mutable float progress = 0.0f;

    void notifyCancelled();
    void notifyTerminated();

    JUCE_LEAK_DETECTOR (Task)
};

} // namespace task
