// The main of every test executable: JUCE's message manager on the main thread, which is the
// message thread of the tests, and the atomic-operations table around the whole run. A web view's WebKit
// child runs the test program again with the child's command line, which goes to JUCE before anything else.
// A fatal signal outside a sanitizer build names the running test and prints the stack before the signal
// ends the program as it would have (a sanitizer prints its own report).

#include "foundation/sys/AtomicImpl.h"
#include "foundation/sys/WebViewChild.h"
#include "foundation/tests/support/TestSupport.h"

#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

#include <execinfo.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace
{
/** After each test, the graphics drivers it loaded stay loaded until the process exits (see
    keepGraphicsDriversLoaded). */
class GraphicsDriverKeeper : public testing::EmptyTestEventListener
{
public:
    void OnTestEnd (const testing::TestInfo&) override { testing_support::keepGraphicsDriversLoaded(); }
};

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

/** The running test's full name, for the fatal signal's report: written by the main thread as each test
    starts and ends, read by the handler. */
char runningTest[512] = "no test (before the first)";

class RunningTestRecorder : public testing::EmptyTestEventListener
{
public:
    void OnTestStart (const testing::TestInfo& info) override
    {
        std::snprintf (runningTest, sizeof runningTest, "%s.%s", info.test_suite_name(), info.name());
    }
    void OnTestEnd (const testing::TestInfo&) override
    {
        std::snprintf (runningTest, sizeof runningTest, "no test (between two)");
    }
};

const char* signalName (int signal) noexcept
{
    switch (signal)
    {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "a fatal signal";
    }
}

/** Only what a signal handler may call: the report and the stack go straight to stderr, then the signal,
    its handler reset by SA_RESETHAND, ends the program as it would have. */
void reportFatalSignal (int signal)
{
    const auto say = [] (const char* text)
    { [[maybe_unused]] auto n = ::write (STDERR_FILENO, text, std::strlen (text)); };
    say ("\n*** ");
    say (signalName (signal));
    say (" in ");
    say (runningTest);
    say (", the stack of the thread it hit:\n");
    void* frames[64];
    backtrace_symbols_fd (frames, backtrace (frames, 64), STDERR_FILENO);
    ::raise (signal);
}

void reportFatalSignals()
{
    if constexpr (kSanitized)
        return;
    // The first call of backtrace loads the unwinder, which may allocate: done here, not in the handler.
    void* frame[1];
    backtrace (frame, 1);
    static char alternateStack[64 * 1024]; // a stack overflow leaves no stack to report on
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack (&stack, nullptr);
    struct sigaction action = {};
    action.sa_handler = reportFatalSignal;
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset (&action.sa_mask);
    for (const auto signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        sigaction (signal, &action, nullptr);
}
} // namespace

int main (int argc, char** argv)
{
    if (const auto child = sys::runWebViewChildIfAsked (argc, argv))
        return *child;

    testing::InitGoogleTest (&argc, argv);
    testing_support::prepareDisplayWithoutWindowManager();
    testing::UnitTest::GetInstance()->listeners().Append (new GraphicsDriverKeeper);
    testing::UnitTest::GetInstance()->listeners().Append (new RunningTestRecorder);
    reportFatalSignals();
    testing_support::keepGraphicsDriversLoaded();

    // JUCE keeps its record of the running threads in a static made when first asked for: made here, it is
    // destroyed after every static of the tests, so a thread pool or shared thread that a test leaves for
    // the process's end is stopped while that record still stands.
    juce::Thread::getCurrentThread();
    juce::ScopedJuceInitialiser_GUI juce;
    sys::ScopedAtomicImpl atomics;

    return RUN_ALL_TESTS();
}
