#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <link.h>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <new>
#include <pthread.h>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testing_support
{
namespace
{
    thread_local long threadAllocations = 0;
    thread_local long threadReleases = 0;
    thread_local bool realtimeCheckActive = false;
    thread_local long allocationsInsideCheck = 0;
    thread_local long releasesInsideCheck = 0;
    thread_local long threadMutexLocks = 0;
    std::atomic<long> processAllocations{0};
} // namespace

// Called from the allocation functions: they only count. Reporting here could re-enter the test
// framework while it holds its own locks, so the failure is reported when the check ends.
void noteAllocation() noexcept
{
    processAllocations.fetch_add (1, std::memory_order_relaxed);
    ++threadAllocations;
    if (realtimeCheckActive)
        ++allocationsInsideCheck;
}

void noteRelease() noexcept
{
    ++threadReleases;
    if (realtimeCheckActive)
        ++releasesInsideCheck;
}

long allocationsOnThisThread() noexcept
{
    return threadAllocations;
}

long allocationsInProcess() noexcept
{
    return processAllocations.load (std::memory_order_relaxed);
}

long forksOfProcess() noexcept
{
    static std::atomic<long> forks{0};
    static const bool counting =
        pthread_atfork ([] { forks.fetch_add (1, std::memory_order_relaxed); }, nullptr, nullptr) == 0;
    return counting ? forks.load (std::memory_order_relaxed) : -1;
}

void readDisplaysOnce()
{
    juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
}

void noteMutexLock() noexcept
{
    ++threadMutexLocks;
}

long mutexLocksOnThisThread() noexcept
{
    return threadMutexLocks;
}

bool countsMutexLocks() noexcept
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return false;
#else
    return true;
#endif
}

void prepareDisplayWithoutWindowManager()
{
    // libX11 is loaded the way JUCE loads it, so the tests need not link it.
    auto* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr)
        return;

    using OpenDisplay = void* (*)(const char*);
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
    // the process exits, and only by the process that opened it: a forked copy that exits would talk on
    // the connection it shares with this process, and break it.
    struct HeldDisplay
    {
        void* display = nullptr;
        CloseDisplay close = nullptr;
        pid_t opener = getpid();
        ~HeldDisplay()
        {
            if (display != nullptr && getpid() == opener)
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
        for (const auto* name :
             {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
              "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN"})
            internAtom (display, name, 0);
    }
}

void keepGraphicsDriversLoaded()
{
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's software driver, which the tests draw with, is kept from the start: a test may load and
    // unload it within itself (a display connection of its own).
    static const bool softwareDriverKept = dlopen ("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                                   RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE) != nullptr;
    (void)softwareDriverKept;
    // So is Mesa's GLX client, which libglvnd loads for each GL display and unloads when it closes.
    static const bool glxClientKept =
        dlopen ("libGLX_mesa.so.0", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE) != nullptr;
    (void)glxClientKept;

    std::vector<std::string> drivers;
    dl_iterate_phdr (
        [] (dl_phdr_info* info, size_t, void* found)
        {
            const std::string_view path (info->dlpi_name != nullptr ? info->dlpi_name : "");
            if (path.size() > 7 && path.substr (path.size() - 7) == "_dri.so")
                static_cast<std::vector<std::string>*> (found)->emplace_back (path);
            return 0;
        },
        &drivers);

    // A second, never closed reference that may not be unloaded: the driver's code stays mapped.
    for (const auto& path : drivers)
        dlopen (path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

TempDirectory::TempDirectory()
{
    // Test processes run in parallel: the process id and a random part keep their folders apart,
    // and creating the folder with mkdir's exclusive semantics settles any remaining race.
    static std::atomic<int> counter{0};
    const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory);
    for (;;)
    {
        const auto name = "selkirt-test-" + juce::String (static_cast<int> (::getpid())) + "-" +
                          juce::String (counter.fetch_add (1)) + "-" +
                          juce::String::toHexString (juce::Random::getSystemRandom().nextInt());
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

TempDirectory::~TempDirectory()
{
    folder.deleteRecursively();
}

ScopedEnvironmentVariable::ScopedEnvironmentVariable (const char* variableName, const juce::String& value)
    : name (variableName)
{
    if (const char* old = std::getenv (variableName))
        previous = old;
    ::setenv (variableName, value.toRawUTF8(), 1);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable()
{
    if (previous)
        ::setenv (name.c_str(), previous->c_str(), 1);
    else
        ::unsetenv (name.c_str());
}

bool waitUntil (const std::function<bool()>& condition, std::chrono::milliseconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + scaledDeadline (deadline);
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();

    while (!condition())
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
    const auto end = std::chrono::steady_clock::now() + scaledDeadline (deadline);
    while (!condition())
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
        mm->runDispatchLoopUntil (
            static_cast<int> (std::max<std::chrono::milliseconds::rep> (1, forAtLeast.count())));
}

int threadsNamed (const juce::String& name)
{
    int found = 0;
    for (const auto& task :
         juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        found += name.isEmpty() || task.getChildFile ("comm").loadFileAsString().trim() == name ? 1 : 0;
    return found;
}

ScopedRealtimeCheck::ScopedRealtimeCheck()
    : startCount (threadAllocations), startReleases (threadReleases), wasActive (realtimeCheckActive)
{
    if (!wasActive)
    {
        allocationsInsideCheck = 0;
        releasesInsideCheck = 0;
    }
    realtimeCheckActive = true;
}

ScopedRealtimeCheck::~ScopedRealtimeCheck()
{
    realtimeCheckActive = wasActive;
    if (!wasActive && (allocationsInsideCheck > 0 || releasesInsideCheck > 0))
    {
        const auto allocations = allocationsInsideCheck;
        const auto releases = releasesInsideCheck;
        allocationsInsideCheck = 0;
        releasesInsideCheck = 0;

        if (releases == 0)
            ADD_FAILURE() << allocations << " memory allocation(s) inside a ScopedRealtimeCheck";
        else
            ADD_FAILURE() << allocations << " memory allocation(s) and " << releases
                          << " release(s) inside a ScopedRealtimeCheck";
    }
}

long ScopedRealtimeCheck::getAllocationCount() const noexcept
{
    return threadAllocations - startCount;
}

long ScopedRealtimeCheck::getReleaseCount() const noexcept
{
    return threadReleases - startReleases;
}

} // namespace testing_support

// Global allocation hooks of the test build: they count, and fail a test inside a ScopedRealtimeCheck.
// Every way into the heap is seen: operator new and delete, and the C allocation functions that JUCE's
// HeapBlock, the DSP allocator and the C libraries (Rubber Band, mpg123) call.
//
// In a plain build the C functions are replaced in the test executable, which every shared library of
// the process then calls too; they hand over to glibc's own allocator. A sanitizer build keeps its own
// allocator, which checks every access, and reports each allocation and release through its hooks.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer runtimes export this hook; GCC ships no header that declares it.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*mallocHook) (const volatile void*,
                                                                              std::size_t),
                                                          void (*freeHook) (const volatile void*));

namespace
{
void countSanitizerAllocation (const volatile void*, std::size_t)
{
    testing_support::noteAllocation();
}
void countSanitizerRelease (const volatile void* p)
{
    if (p != nullptr)
        testing_support::noteRelease();
}

const int sanitizerHooksInstalled =
    __sanitizer_install_malloc_and_free_hooks (countSanitizerAllocation, countSanitizerRelease);
} // namespace

#else
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void __libc_free (void*);

    void* malloc (std::size_t size)
    {
        testing_support::noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        testing_support::noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, std::size_t size)
    {
        testing_support::noteAllocation();
        return __libc_realloc (p, size);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        testing_support::noteAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        testing_support::noteAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size)
    {
        testing_support::noteAllocation();

        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;

        void* p = __libc_memalign (alignment, size);

        if (p == nullptr)
            return ENOMEM;

        *result = p;
        return 0;
    }

    void free (void* p)
    {
        if (p != nullptr)
            testing_support::noteRelease();

        __libc_free (p);
    }

    // Waiting locks are counted per thread; tries are not. The C library's own function is found once,
    // its internal locks never come back here.
    using MutexLockFunction = int (*) (pthread_mutex_t*);
    std::atomic<MutexLockFunction> nextMutexLock{nullptr}; // constant-initialised: no guard, no lock

    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        auto next = nextMutexLock.load (std::memory_order_acquire);
        if (next == nullptr)
        {
            next = reinterpret_cast<MutexLockFunction> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
            nextMutexLock.store (next, std::memory_order_release);
        }
        testing_support::noteMutexLock();
        return next (mutex);
    }
}

#endif

// operator new and delete count once, in the C functions (or the sanitizer's hooks) they call.
void* operator new (std::size_t size)
{
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size)
{
    return operator new (size);
}

void* operator new (std::size_t size, std::align_val_t align)
{
    auto alignment = static_cast<std::size_t> (align);
    if (void* p = std::aligned_alloc (alignment, (size + alignment - 1) / alignment * alignment))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size, std::align_val_t align)
{
    return operator new (size, align);
}

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc (size == 0 ? 1 : size);
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc (size == 0 ? 1 : size);
}

void operator delete (void* p) noexcept
{
    std::free (p);
}
void operator delete[] (void* p) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept
{
    std::free (p);
}
