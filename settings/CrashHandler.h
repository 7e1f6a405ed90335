#pragma once

namespace crash
{

/** One link of the chain of handlers that run once when the program dies of a fatal signal. Handlers
    run in signal context: they may only do async-signal-safe work (no allocation, locks or logging;
    `write` is fine). They are static objects or owned by whoever appended them. */
class CrashHandler
{
public:
    /** Handles the crash: kind 1 is a fatal signal, context is null. Signal context. */
    virtual bool handle (int kind, void* context) = 0;

    /** The next handler of the chain, or null. */
    CrashHandler* next = nullptr;

protected:
    ~CrashHandler() = default;
};

/** The first handler of the chain, which does nothing. */
class DefaultHandler final : public CrashHandler
{
public:
    /** Does nothing. Signal context. */
    bool handle (int, void*) override { return true; }
};

/** Makes SIGILL, SIGBUS, SIGFPE and SIGSEGV run the chain once before the default action ends the
    process; installing again changes nothing. Main thread, at start-up. */
void installSignalHandlers();

/** Leaves the handlers in place until the process ends. Main thread. */
void removeSignalHandlers();

/** Appends a handler at the end of the chain. Main thread, at start-up, before any crash can happen. */
void addCrashHandler (CrashHandler* handler);

} // namespace crash
