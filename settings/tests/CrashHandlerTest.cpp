/*
 * Checks that a fatal signal runs the crash handler chain once and that the process then ends by
 * that same signal. Each scenario runs in a forked child, because a real crash would take the test
 * program with it. The child reports through a pipe in short pieces ended by semicolons, and the
 * parent compares the joined text and the way the child ended.
 */
#include "settings/CrashHandler.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// The write end of the pipe, set in the child after the fork; in the parent it stays -1.
int reportFd = -1;

/** Reports each call down a pipe with write(2), the only thing it may do in signal context. */
struct ReportingHandler final : crash::CrashHandler
{
    bool handle (int kind, void* context) override
    {
        // Kind 1 with a null context gives "h1n;". The kind has to be a single digit, 0 to 9, to
        // fit its one character.
        const char report[] = {'h', static_cast<char> ('0' + kind), context == nullptr ? 'n' : 'p', ';'};
        [[maybe_unused]] const auto written = ::write (reportFd, report, sizeof (report));
        return true;
    }
};

ReportingHandler reporter;

void say (const char* text)
{
    [[maybe_unused]] const auto written = ::write (reportFd, text, strlen (text));
}

struct ChildResult
{
    std::string reports;
    int signal = 0;
    bool exited = false;
};

/** Runs the body in a forked child with the chain installed and the reporter appended; gives what it
    reported and how it ended. */
template <typename Body> ChildResult runInChild (Body body)
{
    int fds[2];
    EXPECT_EQ (::pipe (fds), 0);
    const auto pid = ::fork();

    if (pid == 0)
    {
        ::close (fds[0]);
        reportFd = fds[1];
        // Installing and adding are both done twice on purpose: a single "h1n;" in the report
        // shows that the repeats have no effect.
        crash::installSignalHandlers();
        crash::installSignalHandlers();
        crash::addCrashHandler (&reporter);
        crash::addCrashHandler (&reporter);
        body();
        // Reached when the body returns, so "end;" is missing after a crash. The _exit that
        // follows skips the exit handlers and stream buffers the child inherited from the test
        // program.
        say ("end;");
        ::_exit (0);
    }

    ::close (fds[1]);
    ChildResult result;
    char buffer[256];

    // The read gives 0 once no write end is open, which is why the parent has closed its own copy.
    // Reading to the end before waitpid also keeps the child from blocking on a full pipe.
    for (ssize_t n; (n = ::read (fds[0], buffer, sizeof (buffer))) > 0;)
        result.reports.append (buffer, static_cast<size_t> (n));

    ::close (fds[0]);
    int status = 0;
    ::waitpid (pid, &status, 0);
    result.exited = WIFEXITED (status);
    // WTERMSIG has a meaning only after a death by signal; 0 stands for a normal exit.
    result.signal = WIFSIGNALED (status) ? WTERMSIG (status) : 0;
    return result;
}

// These are volatile so that the compiler has to perform the faulting accesses and cannot work out
// or drop them beforehand.
volatile int zero = 0;
volatile int seven = 7;
volatile int* volatile nowhere = nullptr;

// The faults are raised on purpose: built without the sanitizers' checks, which would end the process with
// a report of their own before the signal the test is about.
#define SELKIRT_RAISES_FAULT __attribute__ ((no_sanitize ("address", "undefined")))

SELKIRT_RAISES_FAULT void divideByZero()
{
    zero = seven / zero;
}
SELKIRT_RAISES_FAULT void writeToNull()
{
    *nowhere = 1;
}
void trap()
{
    __builtin_trap();
}

SELKIRT_RAISES_FAULT void readPastTheEndOfAMappedFile()
{
    // A writable array is needed because mkstemp puts the real name in place of the X characters.
    char name[] = "/tmp/selkirt-crash-XXXXXX";
    const auto fd = ::mkstemp (name);
    ::unlink (name);
    const auto page = static_cast<size_t> (::sysconf (_SC_PAGESIZE));
    [[maybe_unused]] const auto sized = ::ftruncate (fd, static_cast<off_t> (page));
    // The mapping covers two pages of a file that has one and is then cut to none. With pages of
    // 4096 bytes the read is at offset 4096, inside the mapping but past the end of the file,
    // which raises SIGBUS; an unmapped address would give SIGSEGV.
    auto* mapped = static_cast<volatile char*> (::mmap (nullptr, 2 * page, PROT_READ, MAP_SHARED, fd, 0));
    [[maybe_unused]] const auto cut = ::ftruncate (fd, 0);
    zero = mapped[page];
}
} // namespace

TEST (CrashHandler, EachFatalSignalRunsTheChainOnceThenEndsTheProcess)
{
    struct Case
    {
        const char* name;
        void (*crash)();
        int signal;
    };
    const Case cases[] = {{"illegal instruction", trap, SIGILL},
                          {"bus error", readPastTheEndOfAMappedFile, SIGBUS},
                          {"division by zero", divideByZero, SIGFPE},
                          {"segmentation fault", writeToNull, SIGSEGV}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto result = runInChild (c.crash);
        // The missing "end;" shows that the body did not carry on after the fault.
        EXPECT_EQ (result.reports, "h1n;");
        EXPECT_EQ (result.signal, c.signal);
    }
}

TEST (CrashHandler, ASignalFromOutsideRunsTheChainAndTheProgramGoesOnUntilASecond)
{
    // A signal sent with kill has no faulting instruction to repeat, so the child goes on and says
    // "alive;". The second one ends it without another "h1n;", so the chain runs for the first
    // signal alone.
    const auto result = runInChild (
        []
        {
            ::kill (::getpid(), SIGSEGV);
            say ("alive;");
            ::kill (::getpid(), SIGSEGV);
        });

    EXPECT_EQ (result.reports, "h1n;alive;");
    EXPECT_EQ (result.signal, SIGSEGV);
}

TEST (CrashHandler, WithoutAFatalSignalTheChainNeverRuns)
{
    const auto result = runInChild ([] {});

    EXPECT_EQ (result.reports, "end;");
    EXPECT_TRUE (result.exited);
    // runInChild installs the handlers in the child, so in this process the call has none of them
    // to remove.
    crash::removeSignalHandlers();
}
