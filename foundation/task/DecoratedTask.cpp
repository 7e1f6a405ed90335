/*
 * Forwards text queries to the wrapped task and copies its reported changes into this task, with
 * true as the setters' last argument to announce them; start and end reports stop here unless a
 * subclass overrides their handlers.
 */
#include "foundation/task/DecoratedTask.h"

namespace task
{

// The base is initialised before the member, so the name is read while the scoped pointer still
// holds the task; release then hands over the raw pointer the destructor deletes.
DecoratedTask::DecoratedTask (core::ScopedPtr<Task> taskToWrap)
    : Task (taskToWrap->getName()), decorated (taskToWrap.release())
{
}

DecoratedTask::~DecoratedTask()
{
    // The wrapped task says goodbye to its listeners; this one must not hear it half-destroyed.
    decorated->removeListener (this);
    delete decorated;
}

juce::String DecoratedTask::getName() const
{
    return decorated->getName();
}

juce::String DecoratedTask::getDescription() const
{
    return decorated->getDescription();
}

juce::String DecoratedTask::getTitle() const
{
    return decorated->getTitle();
}

void DecoratedTask::taskStarted (const Task*) {}

void DecoratedTask::taskTerminated (const Task*) {}

void DecoratedTask::taskCancelled (const Task*) {}

void DecoratedTask::taskDescriptionChanged (const Task*)
{
    setDescription (decorated->getDescription(), true);
}

void DecoratedTask::taskTitleChanged (const Task*)
{
    setTitle (decorated->getTitle(), true);
}

void DecoratedTask::taskProgressChanged (const Task*, float newProgress)
{
    setProgress (newProgress, true);
}

void DecoratedTask::taskReportDataChanged (const Task*, const lube::Id& id)
{
    lube::Value value;

    // A false result stores and announces nothing, so listeners never hear of an empty value.
    if (decorated->getReportData (id, value))
        setReportData (id, value, true);
}

} // namespace task
