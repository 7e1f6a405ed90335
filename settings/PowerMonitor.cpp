#include "settings/PowerMonitor.h"

void PowerMonitor::systemWillSleep()
{
    if (willSleepCallback != nullptr)
        willSleepCallback (willSleepUserData);
}

void PowerMonitor::systemHasPoweredOn()
{
    if (wokeUpCallback != nullptr)
        wokeUpCallback (wokeUpUserData);
}
