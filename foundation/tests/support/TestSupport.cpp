#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <dlfcn.h>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <new>
#include <thread>

namespace testing_support
{
namespace
{
    thread_local long threadAllocations = 0;
    thread_local bool realtimeCheckActive = false;
    thread_local long allocationsInsideCheck = 0;

    // Called from operator new: it only counts. Reporting here could re-enter the test framework
    // while it holds its own locks, so the failure is reported when the check ends.
    void noteAllocation() noexcept
    {
        ++threadAllocations;
        if (realtimeCheckActive)
            ++allocationsInsideCheck;
    }
} // namespace

long allocationsOnThisThread() noexcept { return threadAllocations; }

void prepareDisplayWithoutWindowManager()
{
    // libX11 is loaded the way JUCE loads it, so the tests need not link it.
    auto* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr)
        return;

    using OpenDisplay = void* (*) (const char*);
    using CloseDisplay = int (*) (void*);
    using InternAtom = unsigned long (*) (void*, const char*, int);
    using ErrorHandler = int (*) (void*, void*);
    using SetErrorHandler = ErrorHandler (*) (ErrorHandler);
    auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (library, "XOpenDisplay"));
    auto closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (library, "XCloseDisplay"));
    auto internAtom = reinterpret_cast<InternAtom> (dlsym (library, "XInternAtom"));
    auto setErrorHandler = reinterpret_cast<SetErrorHandler> (dlsym (library, "XSetErrorHandler"));

    if (openDisplay == nullptr || closeDisplay == nullptr || internAtom == nullptr)
        return;

    // JUCE ignores X protocol errors, but installs its handler only in a standalone application, which a
    // test process is not; Xlib's default handler ends the process instead. Test processes share one
    // display, and JUCE asks about windows of other processes (the focused one, for instance) that may be
    // destroyed at any moment, so the errors are ignored here as the application ignores them.
    if (setErrorHandler != nullptr)
        setErrorHandler ([] (void*, void*) { return 0; });

    // The connection stays open for the whole run: an X server that loses its last client resets and
    // forgets every atom, and JUCE's own connection may come and go between tests. It is closed when
    // the process exits.
    struct HeldDisplay
    {
        void* display = nullptr;
        CloseDisplay close = nullptr;
        ~HeldDisplay()
        {
            if (display != nullptr)
                close (display);
        }
    };
    static HeldDisplay held;

    if (held.display != nullptr)
        return;

    if (auto* display = openDisplay (nullptr))
    {
        held.display = display;
        held.close = closeDisplay;
        for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                  "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                                  "_NET_WM_STATE_HIDDEN" })
            internAtom (display, name, 0);
    }
}

TempDirectory::TempDirectory()
{
    // Test processes run in parallel: the process id and a random part keep their folders apart,
    // and creating the folder with mkdir's exclusive semantics settles any remaining race.
    static std::atomic<int> counter { 0 };
    const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory);
    for (;;)
    {
        const auto name = "selkirt-test-" + juce::String (static_cast<int> (::getpid())) + "-"
                          + juce::String (counter.fetch_add (1)) + "-"
                          + juce::String::toHexString (juce::Random::getSystemRandom().nextInt());
        folder = base.getChildFile (name);
        if (::mkdir (folder.getFullPathName().toRawUTF8(), 0700) == 0)
            return;
        jassert (errno == EEXIST);
        if (errno != EEXIST)
        {
            folder.createDirectory();
            return;
        }
    }
}

TempDirectory::~TempDirectory() { folder.deleteRecursively(); }

bool waitUntil (const std::function<bool()>& condition, std::chrono::milliseconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();

    while (! condition())
    {
        if (std::chrono::steady_clock::now() >= end)
            return condition();

        if (mm != nullptr && mm->isThisTheMessageThread())
            mm->runDispatchLoopUntil (2);
        else
            std::this_thread::yield();
    }
    return true;
}

bool waitUntilWithoutMessageLoop (const std::function<bool()>& condition, std::chrono::milliseconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (! condition())
    {
        if (std::chrono::steady_clock::now() >= end)
            return condition();
        std::this_thread::yield();
    }
    return true;
}

void drainMessages (std::chrono::milliseconds forAtLeast)
{
    if (auto* mm = juce::MessageManager::getInstanceWithoutCreating())
        mm->runDispatchLoopUntil (static_cast<int> (std::max<std::chrono::milliseconds::rep> (1, forAtLeast.count())));
}

ScopedRealtimeCheck::ScopedRealtimeCheck() : startCount (threadAllocations), wasActive (realtimeCheckActive)
{
    if (! wasActive)
        allocationsInsideCheck = 0;
    realtimeCheckActive = true;
}

ScopedRealtimeCheck::~ScopedRealtimeCheck()
{
    realtimeCheckActive = wasActive;
    if (! wasActive && allocationsInsideCheck > 0)
    {
        const auto count = allocationsInsideCheck;
        allocationsInsideCheck = 0;
        ADD_FAILURE() << count << " memory allocation(s) inside a ScopedRealtimeCheck";
    }
}

long ScopedRealtimeCheck::getAllocationCount() const noexcept { return threadAllocations - startCount; }

} // namespace testing_support

// Global allocation hooks of the test build: they count, and fail a test inside a ScopedRealtimeCheck.
// Sanitizer builds keep them too, so that their realtime checks still see allocations: the memory still
// comes from the sanitizer's malloc, which checks every access to it (only the mismatch of new and free
// goes unseen there).
void* operator new (std::size_t size)
{
    testing_support::noteAllocation();
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size) { return operator new (size); }

void* operator new (std::size_t size, std::align_val_t align)
{
    testing_support::noteAllocation();
    auto alignment = static_cast<std::size_t> (align);
    if (void* p = std::aligned_alloc (alignment, (size + alignment - 1) / alignment * alignment))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size, std::align_val_t align) { return operator new (size, align); }

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    testing_support::noteAllocation();
    return std::malloc (size == 0 ? 1 : size);
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    testing_support::noteAllocation();
    return std::malloc (size == 0 ? 1 : size);
}

void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
