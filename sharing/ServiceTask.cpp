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
    manager.releaseService (service.get());
}

bool ServiceTask::shouldStop()
{
    return cancelled.load() || !shouldContinue();
}

void ServiceTask::requestStop()
{
    manager.cancelServiceTask (service.get());
}

bool ServiceTask::transcodingProgress (juce::int64 done, juce::int64 total)
{
    return reportProgress (total > 0 ? (double)done / (double)total * 0.25 : 0.0, "transcoding");
}

bool ServiceTask::uploadProgress (juce::int64 sent, juce::int64 total)
{
    return reportProgress ((total > 0 ? (double)sent / (double)total : 0.0) * 0.75 + 0.25, "uploading");
}

bool ServiceTask::reportProgress (double fraction, const char* phase)
{
    setDescription (juce::translate (phase), true);
    setProgress ((float)(juce::jlimit (0.0, 1.0, fraction) * 100.0), true);
    return !isCancelled();
}

} // namespace remote_media
