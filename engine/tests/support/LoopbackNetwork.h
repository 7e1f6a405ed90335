#pragma once
// Puts the test process on a network of its own, so network tempo session peers find only each other
// (header only: the folder's test support is not compiled on its own).

#include <sched.h>

#include <cstdlib>

namespace link_testing
{

/** Moves this process into a network of its own with only the loopback interface, up and multicasting.
    False where that is not allowed (it needs root). */
inline bool enterLoopbackOnlyNetwork()
{
    if (unshare (CLONE_NEWNET) != 0)
        return false;
    return std::system ("ip link set lo up && ip link set lo multicast on") == 0;
}

} // namespace link_testing
