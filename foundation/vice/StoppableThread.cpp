/*
 * Reads and raises the wrapped thread's own exit flag; the pointer must not be null.
 */
#include "foundation/vice/StoppableThread.h"

namespace vice
{

StoppableThread::StoppableThread (juce::Thread* thread_) noexcept : thread (thread_) {}

bool StoppableThread::shouldStop()
{
    return thread->threadShouldExit();
}

void StoppableThread::requestStop()
{
    thread->signalThreadShouldExit();
}

} // namespace vice
