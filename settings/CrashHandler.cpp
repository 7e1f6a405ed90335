#include "settings/CrashHandler.h"

#include <csignal>

namespace crash
{
namespace
{
    DefaultHandler defaultHandler;

    // Runs on whichever thread faulted. The chain is only read here and was built before.
    void runChain (int)
    {
        for (CrashHandler* handler = &defaultHandler; handler != nullptr; handler = handler->next)
            handler->handle (1, nullptr);
    }
} // namespace

void installSignalHandlers()
{
    struct sigaction action
    {
    };
    action.sa_handler = runChain;
    sigemptyset (&action.sa_mask);

    // One shot: the handler is entered with the default action back in place, so the faulting
    // instruction, run again, ends the process, and a second signal during the chain does too.
    action.sa_flags = SA_RESETHAND;

    for (const auto signalNumber : {SIGILL, SIGBUS, SIGFPE, SIGSEGV})
        sigaction (signalNumber, &action, nullptr);
}

void removeSignalHandlers() {}

void addCrashHandler (CrashHandler* handler)
{
    if (handler == nullptr)
        return;

    auto* last = static_cast<CrashHandler*> (&defaultHandler);

    while (last->next != nullptr)
    {
        if (last == handler)
            return;

        last = last->next;
    }

    if (last != handler)
        last->next = handler;
}

} // namespace crash
