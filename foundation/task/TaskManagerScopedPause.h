#pragma once

#include "foundation/task/TaskManager.h"

#include <juce_core/juce_core.h>

namespace task
{

/** Keeps a task manager paused while it lives: construction pauses it without a time limit, destruction
    resumes it. Any thread except a pool thread. */
class TaskManagerScopedPause
{
public:
    /** Pauses the manager and waits until its running pausable jobs stopped. */
    explicit TaskManagerScopedPause (TaskManager& manager);

    /** Resumes the manager. */
    virtual ~TaskManagerScopedPause();

    TaskManagerScopedPause (const TaskManagerScopedPause&) = delete;
    TaskManagerScopedPause& operator= (const TaskManagerScopedPause&) = delete;

private:
    TaskManager& manager;

    JUCE_LEAK_DETECTOR (TaskManagerScopedPause)
};

} // namespace task
