#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace testing_support
{

/** A fresh folder under the system's temporary folder, removed with everything in it on destruction. */
class TempDirectory
{
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory (const TempDirectory&) = delete;
    TempDirectory& operator= (const TempDirectory&) = delete;

    const juce::File& getFolder() const noexcept { return folder; }
    juce::File file (const juce::String& relativePath) const { return folder.getChildFile (relativePath); }

private:
    juce::File folder;
};

/** Points HOME at a folder for the scope, and back at the previous one after it. Main thread, while no
    other thread reads the environment. */
class ScopedHome
{
public:
    explicit ScopedHome (const juce::File& home) : previous (std::getenv ("HOME"))
    {
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }
    ~ScopedHome() { setenv ("HOME", previous.toRawUTF8(), 1); }
    ScopedHome (const ScopedHome&) = delete;
    ScopedHome& operator= (const ScopedHome&) = delete;

private:
    juce::String previous;
};

/** Sets an environment variable for the scope, and puts back its previous value (or unsets it) after it.
    Main thread, while no other thread reads the environment. */
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable (const char* name, const juce::String& value);
    ~ScopedEnvironmentVariable();
    ScopedEnvironmentVariable (const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator= (const ScopedEnvironmentVariable&) = delete;

private:
    std::string name;
    std::optional<std::string> previous;
};

/** How many times longer than on a plain build a test may wait for a state: SELKIRT_TEST_TIME_FACTOR when it
    holds a number of at least 1 (scripts/test and CTest set it for a sanitizer build), else 4 under
    ThreadSanitizer, 2 under AddressSanitizer and 1 otherwise. Any thread. */
double timeFactor() noexcept;

/** A deadline for a state, scaled by timeFactor(). Any thread. */
std::chrono::milliseconds scaledDeadline (std::chrono::milliseconds deadline) noexcept;

/** Runs the JUCE message loop on the calling (message) thread until the condition holds or the deadline
    (scaled by timeFactor()) passes; returns the condition's last answer. Message thread only. */
bool waitUntil (const std::function<bool()>& condition,
                std::chrono::milliseconds deadline = std::chrono::milliseconds (5000));

/** Waits on another thread's progress without running the message loop, until the condition holds or the
    deadline (scaled by timeFactor()) passes. Any thread. */
bool waitUntilWithoutMessageLoop (const std::function<bool()>& condition,
                                  std::chrono::milliseconds deadline = std::chrono::milliseconds (5000));

/** Delivers the messages already posted, then returns. Message thread only. */
void drainMessages (std::chrono::milliseconds forAtLeast = std::chrono::milliseconds (0));

/** How many threads this process has, or how many of them bear the name when one is given (a thread takes
    its name once it runs). Any thread. */
int threadsNamed (const juce::String& name = {});

/** Fails the running test when memory is allocated or released on this thread while an instance lives:
    through operator new or delete, or malloc, calloc, realloc, memalign, posix_memalign, aligned_alloc
    and free. Put it around the call to a processing function that must not allocate. Counting only: the
    allocation still happens. */
class ScopedRealtimeCheck
{
public:
    ScopedRealtimeCheck();
    ~ScopedRealtimeCheck();
    ScopedRealtimeCheck (const ScopedRealtimeCheck&) = delete;
    ScopedRealtimeCheck& operator= (const ScopedRealtimeCheck&) = delete;

    /** Allocations seen on this thread since construction. */
    long getAllocationCount() const noexcept;

    /** Releases (free, operator delete) seen on this thread since construction. */
    long getReleaseCount() const noexcept;

private:
    long startCount;
    long startReleases;
    bool wasActive;
};

/** Creates on the X display the window-manager atoms that JUCE's windows use. A virtual display without
    a window manager lacks them, and JUCE then sends a property change with no atom, which ends the
    process. Call before JUCE starts; does nothing without a display. Main thread. */
void prepareDisplayWithoutWindowManager();

/** Under LeakSanitizer, keeps every graphics driver loaded so far (Mesa's `*_dri.so`), Mesa's software
    driver and its GLX client in the process until it exits. The toolkit's display connection unloads the
    driver when it closes, before the leak check at exit, and the driver's leaks then come without a
    module name, so that the suppressions, which name the driver, cannot match them. Does nothing in other
    builds. Any thread. */
void keepGraphicsDriversLoaded();

/** Allocations made on the calling thread since it started. */
long allocationsOnThisThread() noexcept;

/** Allocations made on every thread of the process since it started. */
long allocationsInProcess() noexcept;

/** Forks of the process (fork, which copies it; posix_spawn and vfork do not) since the first call. Any
    thread. */
long forksOfProcess() noexcept;

/** Has the toolkit read the displays, as a program does when its first window is placed: where the display
    gives no scale of its own the toolkit asks `gsettings` for one, by a fork, that once. Message thread. */
void readDisplaysOnce();

/** Waiting mutex locks (pthread_mutex_lock; tries are not counted) taken by the calling thread since it
    started; always 0 where countsMutexLocks is false. */
long mutexLocksOnThisThread() noexcept;

/** Whether the test build counts mutex locks: not under a sanitizer, whose own lock interceptors come
    first. */
bool countsMutexLocks() noexcept;

} // namespace testing_support
