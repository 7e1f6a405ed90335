#pragma once

#include "foundation/task/TaskListener.h"

#include "foundation/core/Notification.h"
#include "foundation/core/Notifier.h"

#include <juce_core/juce_core.h>

namespace task
{

class Task;

/** The listener list of a task. Like every notifier it takes no lock: listeners are added and removed on
    the thread that notifies, or while nothing notifies. */
class TaskNotifier
{
public:
    /** Frees the list; listeners are not told. */
    virtual ~TaskNotifier() = default;

    /** Registers a listener at the end (once). Thread that notifies, or while nothing notifies. */
    void addListener (TaskListener* listener) { listeners.addListener (listener); }

    /** Unregisters a listener; inside a notification it hears nothing more. Same thread rule as adding. */
    void removeListener (TaskListener* listener) { listeners.removeListener (listener); }

    /** True when the listener is registered. Same thread rule as adding. */
    bool hasListener (const TaskListener* listener) const { return listeners.hasListener (listener); }

protected:
    /** Delivers one notification to every listener, on the calling thread. */
    void notifyListeners (Task* owner, const core::Notification<Task, TaskListener>& notification)
    {
        listeners.notify (owner, notification);
    }

private:
    core::Notifier<Task, TaskListener> listeners;

    JUCE_LEAK_DETECTOR (TaskNotifier)
};

} // namespace task
