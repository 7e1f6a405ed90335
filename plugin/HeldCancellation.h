#pragma once

#include <pthread.h>

/** Calls `work` with the calling thread's cancellation held off, and lets a cancellation that came meanwhile
    act as `work` returns, here.

    JACK's client library ends a client's audio thread by cancelling it asynchronously when the host
    deactivates the client (jalv at its quit). Landing in the middle of a block, the cancellation would unwind
    into code that may not be unwound there (a noexcept function, a destructor, a lock being taken) and end
    the host. Disabling cancellation alone does not hold it off: the C library's cancellation signal, sent
    while the thread was still cancellable, can arrive once it is not, and its handler then acts on the
    asynchronous type alone. So the type is deferred as well for the call, and put back after the state: a
    cancellation pending acts as the type is put back. The caller's frame must be one that may be unwound.
    None of the calls locks or waits. */
template <typename Work> void callWithCancellationHeldOff (Work&& work)
{
    int previousState = PTHREAD_CANCEL_ENABLE;
    int previousType = PTHREAD_CANCEL_DEFERRED;
    pthread_setcanceltype (PTHREAD_CANCEL_DEFERRED, &previousType);
    pthread_setcancelstate (PTHREAD_CANCEL_DISABLE, &previousState);
    work();
    pthread_setcancelstate (previousState, nullptr);
    pthread_setcanceltype (previousType, nullptr);
}
