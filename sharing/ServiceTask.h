#pragma once

#include "sharing/Service.h"

#include "foundation/core/Ref.h"
#include "foundation/task/Task.h"
#include "foundation/vice/StoppableObject.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace remote_media
{

class ServiceManager;

/** The background task that runs one service instance's upload recipe on the sharing pool, and the stop
    token the recipe's steps poll. Titled after the service (" Upload"); its description follows the phase.
    Any thread unless said otherwise. */
class ServiceTask : public task::Task, public vice::StoppableObject
{
public:
    /** A task for the service's upload, started and cancelled through the manager. Message thread. */
    ServiceTask (const core::Ref<Service>& service, ServiceManager& manager);

    /** Runs the service's recipe; true unless cancellation was asked. Sharing pool worker. */
    bool run() override;

    /** Marks the task cancelled and has the manager release the kept service instance. */
    void cancel() override;

    /** False: pausing the pool leaves an upload running. */
    bool isPausable() const override { return false; }

    /** True once cancellation was asked, by cancel or by the pool. */
    bool shouldStop() override;

    /** Asks the manager to cancel this service's task (the stop token's request; the pool's own stop
        request goes through task::Task). */
    void requestStop() override;

    /** A new reference to the service. */
    core::Ref<Service> getService() const { return service; }

private:
    core::Ref<Service> service;
    ServiceManager& manager;
    std::atomic<bool> cancelled{false};

    JUCE_DECLARE_NON_COPYABLE (ServiceTask)
};

} // namespace remote_media
