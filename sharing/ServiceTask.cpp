#include "sharing/ServiceTask.h"

#include "sharing/ServiceManager.h"

namespace remote_media
{

ServiceTask::ServiceTask (const core::Ref<Service>& serviceToRun, ServiceManager& managerToUse)
    : task::Task (serviceToRun->getName() + " Upload"), service (serviceToRun), manager (managerToUse)
{
    setTitle (getName(), false);
    setDescription (juce::translate ("waiting"), false);
}

bool ServiceTask::run()
{
    service->performUpload (*this);
    return !shouldStop();
}

void ServiceTask::cancel()
{
    cancelled = true;
    // The recipe's own test of the task is the framework's stop request.
    task::Task::requestStop();
    manager.releaseService (service.get());
}

bool ServiceTask::shouldStop()
{
    return cancelled.load() || !shouldContinue();
}

void ServiceTask::requestStop()
{
    // A step that gives up after a cancel asks again: the message thread may then be waiting in that
    // cancel for this very worker, so the request goes no further.
    if (shouldStop())
        return;
    manager.cancelServiceTask (service.get());
}

} // namespace remote_media
