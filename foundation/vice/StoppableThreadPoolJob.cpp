/*
 * Reads and raises the wrapped pool job's own exit flag; the pointer must not be null.
 */
#include "foundation/vice/StoppableThreadPoolJob.h"

namespace vice
{

StoppableThreadPoolJob::StoppableThreadPoolJob (juce::ThreadPoolJob* job_) noexcept : job (job_) {}

bool StoppableThreadPoolJob::shouldStop()
{
    return job->shouldExit();
}

void StoppableThreadPoolJob::requestStop()
{
    job->signalJobShouldExit();
}

} // namespace vice
