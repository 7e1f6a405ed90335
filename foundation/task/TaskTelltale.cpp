/*
 * Keeps one shared record of watched tasks and passes its changes on to viewers. watchTask stores
 * a text and registers as the task's listener; the cancelled, terminated and about-to-be-deleted
 * callbacks all end in forgetTask, which undoes both. A mutex and an atomic pointer guard
 * creation, while the task map, viewers and state have no lock.
 */
#include "foundation/task/TaskTelltale.h"

#include <atomic>
#include <mutex>

namespace task
{
namespace telltale_detail
{
    std::atomic<TaskTelltale*> instance{nullptr};
    std::recursive_mutex creationMutex;
    bool beingCreated = false;
} // namespace telltale_detail

TaskTelltale* TaskTelltale::getInstance()
{
    using namespace telltale_detail;

    if (auto* existing = instance.load())
        return existing;

    const std::scoped_lock sl (creationMutex);

    // A call from inside the constructor (same thread, the mutex is recursive) finds the creation under way
    // and gets null instead of building a second instance.
    if (instance.load() == nullptr && !beingCreated)
    {
        beingCreated = true;
        auto* created = new TaskTelltale();
        beingCreated = false;
        // Published only after construction has finished, so the unlocked check above never
        // returns a half-built object.
        instance = created;
    }

    return instance.load();
}

TaskTelltale* TaskTelltale::getInstanceWithoutCreating() noexcept
{
    return telltale_detail::instance.load();
}

TaskTelltale::~TaskTelltale()
{
    for (auto& entry : tasks)
        entry.first->removeListener (this);

    // A failed exchange writes the current pointer into its first argument, hence the local copy;
    // the shared pointer is cleared only if it still names this object.
    auto* self = this;
    telltale_detail::instance.compare_exchange_strong (self, nullptr);
}

void TaskTelltale::watchTask (Task* task)
{
    if (task == nullptr)
        return;

    tasks[task] = task->getName() + ";" + task->getDescription();
    task->addListener (this);
    tellViewersChanged();
}

void TaskTelltale::taskCancelled (const Task* task)
{
    forgetTask (task);
}

void TaskTelltale::taskTerminated (const Task* task)
{
    forgetTask (task);
}

void TaskTelltale::taskAboutToBeDeleted (const Task* task)
{
    forgetTask (task);
}

void TaskTelltale::forgetTask (const Task* task)
{
    const auto found = tasks.find (const_cast<Task*> (task));

    if (found != tasks.end())
    {
        found->first->removeListener (this);
        tasks.erase (found);
    }

    tellViewersChanged();
}

void TaskTelltale::tellViewersChanged()
{
    // Counting down with a null check lets a viewer remove itself during the call: juce::Array
    // gives null for an index past the end.
    for (int i = viewers.size(); --i >= 0;)
        if (auto* viewer = viewers[i])
            viewer->telltaleChanged (this);
}

void TaskTelltale::setState (int newState)
{
    if (newState == state)
        return;

    state = newState;

    for (int i = viewers.size(); --i >= 0;)
        if (auto* viewer = viewers[i])
            viewer->telltaleStateChanged (this, state);
}

bool TaskTelltale::getTaskTexts (juce::StringArray& texts) const
{
    for (const auto& entry : tasks)
        texts.addIfNotAlreadyThere (entry.second);

    // Texts the caller already had in the array count too.
    return !texts.isEmpty();
}

void TaskTelltale::addViewer (Viewer* viewer)
{
    viewers.add (viewer);
}

void TaskTelltale::removeViewer (Viewer* viewer)
{
    viewers.removeFirstMatchingValue (viewer);
}

} // namespace task
