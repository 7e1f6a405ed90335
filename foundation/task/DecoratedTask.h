#pragma once

#include "foundation/task/Task.h"
#include "foundation/task/TaskListener.h"

#include "foundation/core/ScopedPtr.h"

#include <juce_core/juce_core.h>

namespace task
{

/** A task that wraps another task, owns it, and mirrors what it reports. It does not register itself with
    the wrapped task; the class built on it does. Its texts are the wrapped task's. */
class DecoratedTask : public Task, public TaskListener
{
public:
    /** Wraps the task (never null) and takes ownership of it; the own name is the wrapped task's. Any
        thread. */
    explicit DecoratedTask (core::ScopedPtr<Task> taskToWrap);

    /** Deletes the wrapped task. Thread that owns the task. */
    ~DecoratedTask() override;

    /** The wrapped task's name. Any thread. */
    juce::String getName() const override;

    /** The wrapped task's description. Any thread. */
    juce::String getDescription() const override;

    /** The wrapped task's title. Any thread. */
    juce::String getTitle() const override;

    /** The wrapped task, owned by this one. Any thread. */
    Task* getDecoratedTask() const noexcept { return decorated; }

    /** Nothing. Wrapped task's thread. */
    void taskStarted (const Task* task) override;

    /** Nothing. Wrapped task's thread. */
    void taskTerminated (const Task* task) override;

    /** Nothing. Wrapped task's thread. */
    void taskCancelled (const Task* task) override;

    /** Takes the wrapped task's description and announces it. Wrapped task's thread. */
    void taskDescriptionChanged (const Task* task) override;

    /** Takes the wrapped task's title and announces it. Wrapped task's thread. */
    void taskTitleChanged (const Task* task) override;

    /** Takes the reported progress and announces it. Wrapped task's thread. */
    void taskProgressChanged (const Task* task, float progress) override;

    /** Takes the wrapped task's value for the identifier and announces it. Wrapped task's thread. */
    void taskReportDataChanged (const Task* task, const lube::Id& id) override;

private:
    Task* decorated;

    JUCE_LEAK_DETECTOR (DecoratedTask)
};

} // namespace task
