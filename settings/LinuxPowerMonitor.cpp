#include "settings/LinuxPowerMonitor.h"

#include <atomic>

namespace linux_power_monitor_detail
{
// The process keeps one power registration, as the platform allows one connection to the root power
// domain: at most one monitor is active at a time.
std::atomic<LinuxPowerMonitor*> activeMonitor{nullptr};
} // namespace linux_power_monitor_detail

LinuxPowerMonitor::LinuxPowerMonitor()
{
    LinuxPowerMonitor* none = nullptr;
    linux_power_monitor_detail::activeMonitor.compare_exchange_strong (none, this);
}

LinuxPowerMonitor::~LinuxPowerMonitor()
{
    auto* self = this;
    linux_power_monitor_detail::activeMonitor.compare_exchange_strong (self, nullptr);
}

bool LinuxPowerMonitor::isActive() const noexcept
{
    return linux_power_monitor_detail::activeMonitor.load() == this;
}

bool LinuxPowerMonitor::simulateWillSleep()
{
    auto* monitor = linux_power_monitor_detail::activeMonitor.load();

    if (monitor == nullptr)
        return false;

    // The system asks first; a monitor that allows sleep is then told of it.
    if (monitor->systemMaySleep())
        monitor->systemWillSleep();

    return true;
}

bool LinuxPowerMonitor::simulateWokeUp()
{
    auto* monitor = linux_power_monitor_detail::activeMonitor.load();

    if (monitor == nullptr)
        return false;

    monitor->systemHasPoweredOn();
    return true;
}
