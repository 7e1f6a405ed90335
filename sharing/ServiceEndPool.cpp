#include "sharing/ServiceEndPool.h"

#include "sharing/ServiceManager.h"
#include "sharing/ServiceTask.h"

#include "foundation/task/DecoratedTask.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <utility>

namespace remote_media
{

namespace
{
    /** The service task a pool task runs, or null. */
    ServiceTask* serviceTaskOf (const task::Task* poolTask)
    {
        auto* decorated = dynamic_cast<const task::DecoratedTask*> (poolTask);
        return decorated != nullptr ? dynamic_cast<ServiceTask*> (decorated->getDecoratedTask()) : nullptr;
    }
} // namespace

ServiceEndPool::ServiceEndPool (ServiceManager& managerToFollow) : manager (managerToFollow)
{
    manager.addTaskListener (this);
}

ServiceEndPool::~ServiceEndPool()
{
    manager.removeTaskListener (this);
}

void ServiceEndPool::taskStarted (const task::Task* poolTask)
{
    rememberName (poolTask);
}

void ServiceEndPool::taskProgressChanged (const task::Task* poolTask, float)
{
    rememberName (poolTask);
}

void ServiceEndPool::taskCancelled (const task::Task* poolTask)
{
    recordEnd (poolTask, "Cancelled ");
}

void ServiceEndPool::taskTerminated (const task::Task* poolTask)
{
    recordEnd (poolTask, "Finished ");
}

void ServiceEndPool::rememberName (const task::Task* poolTask)
{
    auto* serviceTask = serviceTaskOf (poolTask);
    if (serviceTask == nullptr)
        return;
    const auto status = manager.getTaskStatus (serviceTask->getService().get());
    if (status.isEmpty())
        return;
    const juce::ScopedLock sl (lock);
    serviceNames[poolTask] = status.upToFirstOccurrenceOf (":", false, false);
}

void ServiceEndPool::recordEnd (const task::Task* poolTask, const juce::String& prefix)
{
    auto* serviceTask = serviceTaskOf (poolTask);
    const juce::ScopedLock sl (lock);
    juce::String name;
    if (const auto found = serviceNames.find (poolTask); found != serviceNames.end())
    {
        name = found->second;
        serviceNames.erase (found);
    }
    if (serviceTask != nullptr)
        endRecords[serviceTask].endText = prefix + name;
}

void ServiceEndPool::setResultDialog (const task::Task* serviceTask, std::unique_ptr<juce::Component> dialog)
{
    std::unique_ptr<juce::Component> replaced;
    {
        const juce::ScopedLock sl (lock);
        endRecords[serviceTask].resultDialog = dialog.get();
        replaced = std::exchange (resultDialogs[serviceTask], std::move (dialog));
    }
}

std::unique_ptr<juce::Component> ServiceEndPool::takeResultDialog (const juce::Component& dialog)
{
    const juce::ScopedLock sl (lock);
    const auto found = std::find_if (resultDialogs.begin(), resultDialogs.end(),
                                     [&dialog] (const auto& kept) { return kept.second.get() == &dialog; });
    if (found == resultDialogs.end())
        return nullptr;
    auto taken = std::move (found->second);
    endRecords[found->first].resultDialog = nullptr;
    resultDialogs.erase (found);
    return taken;
}

std::unordered_map<const task::Task*, ServiceEndPool::EndRecord> ServiceEndPool::getEndRecords() const
{
    const juce::ScopedLock sl (lock);
    return endRecords;
}

int ServiceEndPool::getNumEndRecords() const
{
    const juce::ScopedLock sl (lock);
    return static_cast<int> (endRecords.size());
}

} // namespace remote_media
