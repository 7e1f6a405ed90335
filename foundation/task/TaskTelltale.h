#pragma once

#include "foundation/task/Task.h"
#include "foundation/task/TaskListener.h"

#include <juce_events/juce_events.h>

#include <map>

namespace task
{

/** The process-wide record of the tasks in progress, for a display of running work: one text per watched
    task ("name;description", taken when it was watched) and an integer state that the task owners set. It
    follows the tasks without owning them. Message thread only, except getInstance. */
class TaskTelltale : public TaskListener, public juce::DeletedAtShutdown
{
public:
    /** A display told about the telltale's changes. Message thread. */
    class Viewer
    {
    public:
        /** Destroys the viewer; it must have left the telltale. */
        virtual ~Viewer() = default;

        /** The set of tasks in progress changed. Message thread. */
        virtual void telltaleChanged (TaskTelltale* telltale) = 0;

        /** The state changed to the given integer. Message thread. */
        virtual void telltaleStateChanged (TaskTelltale* telltale, int state) = 0;

    private:
        JUCE_LEAK_DETECTOR (Viewer)
    };

    /** The one instance, created on first use; null when called from inside its own construction. JUCE
        deletes it at shut-down; a call after that creates a new one. Any thread. */
    static TaskTelltale* getInstance();

    /** The instance when it exists, else null; never creates it. Any thread. */
    static TaskTelltale* getInstanceWithoutCreating() noexcept;

    /** Stops listening to the tasks still watched. Message thread (JUCE's shut-down). */
    ~TaskTelltale() override;

    /** Records the task's "name;description" (replacing an earlier text), follows it, and tells the
        viewers. Message thread. */
    void watchTask (Task* task) override;

    /** Forgets the task and tells the viewers. Message thread. */
    void taskCancelled (const Task* task) override;

    /** Forgets the task and tells the viewers. Message thread. */
    void taskTerminated (const Task* task) override;

    /** Forgets the task and tells the viewers. Thread that destroys the task (the message thread). */
    void taskAboutToBeDeleted (const Task* task) override;

    /** Stores the state and tells the viewers when it differs from the stored one. Message thread. */
    void setState (int newState);

    /** The stored state. Message thread. */
    int getState() const noexcept { return state; }

    /** Adds every stored text not yet in the array; true when the array is then not empty. Message
        thread. */
    bool getTaskTexts (juce::StringArray& texts) const;

    /** Appends a viewer. Message thread. */
    void addViewer (Viewer* viewer);

    /** Removes the first entry of the viewer; nothing when it is not registered. Message thread. */
    void removeViewer (Viewer* viewer);

private:
    TaskTelltale() = default;

    juce::Array<Viewer*> viewers;
    std::map<Task*, juce::String> tasks;
    int state = 0;

    void forgetTask (const Task* task);
    void tellViewersChanged();

    JUCE_LEAK_DETECTOR (TaskTelltale)
};

} // namespace task
