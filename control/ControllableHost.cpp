/*
 * Keeps the installed host in one atomic pointer; the release store pairs with the acquire load,
 * so a thread that sees the host also sees what was written before its installation.
 */
#include "control/ControllableHost.h"

#include <atomic>

namespace control
{

namespace
{
    std::atomic<ControllableHost*> installedControllableHost{nullptr};
} // namespace

ControllableHost* ControllableHost::getCurrent() noexcept
{
    return installedControllableHost.load (std::memory_order_acquire);
}

void ControllableHost::setCurrent (ControllableHost* host) noexcept
{
    installedControllableHost.store (host, std::memory_order_release);
}

} // namespace control
