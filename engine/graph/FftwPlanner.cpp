/*
 * One function-local mutex, constructed thread-safely on the first call, serves every caller.
 */
#include "engine/graph/FftwPlanner.h"

namespace torvane_engine
{

std::mutex& fftwPlannerLock() noexcept
{
    static std::mutex lock;
    return lock;
}

} // namespace torvane_engine
