// A burst of 10,000 files created in a watched folder: how fast the watcher hands out the additions
// (events per second, from the first creation to the last delivery) and how long the last one lags behind
// the last creation. The same burst watched by "inotifywait -m" gives the yardstick, reported as a ratio.

#include "foundation/sys/FileWatchService.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <vector>
#include <thread>
#include <unistd.h>

namespace file_watch_bench
{
using Clock = std::chrono::steady_clock;
constexpr int kFiles = 10000;

struct Counting final : efsw::FileWatchListener
{
    std::atomic<int> additions{0};
    std::atomic<Clock::rep> lastAt{0};

    void handleFileAction (efsw::WatchID, const std::string&, const std::string&, efsw::Action action,
                           std::string) override
    {
        if (action == efsw::Action::add)
        {
            lastAt = Clock::now().time_since_epoch().count();
            ++additions;
        }
    }
};

/** A fresh folder, removed with its files afterwards. */
struct Folder
{
    Folder() { folder.createDirectory(); }
    ~Folder() { folder.deleteRecursively(); }
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("selkirt-watch-bench", "");
};

struct Burst
{
    double seconds = 0.0;
    double lagSeconds = 0.0;
};

Burst createFiles (const juce::File& folder)
{
    Burst burst;
    const auto start = Clock::now();

    for (int i = 0; i < kFiles; ++i)
    {
        const auto path = folder.getChildFile ("f" + juce::String (i)).getFullPathName();
        const auto fd = ::open (path.toRawUTF8(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0)
            ::close (fd);
    }

    burst.lagSeconds = std::chrono::duration<double> (Clock::now() - start).count();
    return burst;
}

Burst watchOurs()
{
    const Folder temp;
    efsw::FileWatcher watcher;
    watcher.watch();
    Counting listener;
    watcher.addWatch (temp.folder.getFullPathName().toStdString(), &listener, false);

    const auto start = Clock::now();
    auto burst = createFiles (temp.folder);
    const auto createdAt = start + std::chrono::duration_cast<Clock::duration> (
                                       std::chrono::duration<double> (burst.lagSeconds));
    const auto deadline = Clock::now() + std::chrono::seconds (30);
    while (listener.additions.load() < kFiles && Clock::now() < deadline)
        std::this_thread::yield();
    const auto last = Clock::time_point (Clock::duration (listener.lastAt.load()));
    burst.seconds = std::chrono::duration<double> (last - start).count();
    burst.lagSeconds = std::chrono::duration<double> (last - createdAt).count();
    return burst;
}

/** "inotifywait -m" on the folder, its stdout and stderr on one pipe read without stdio buffering. */
struct Inotifywait
{
    int output = -1;
    pid_t pid = -1;

    explicit Inotifywait (const juce::String& folder)
    {
        int fds[2];
        if (::pipe (fds) != 0)
            return;

        const juce::StringArray arguments{"stdbuf", "-oL",      "inotifywait", "-m",  "-e",
                                          "create", "--format", "%f",          folder};
        pid = ::fork();

        if (pid == 0)
        {
            ::dup2 (fds[1], STDOUT_FILENO);
            ::dup2 (fds[1], STDERR_FILENO);
            ::close (fds[0]);
            ::close (fds[1]);
            std::vector<char*> argv;
            for (const auto& a : arguments)
                argv.push_back (const_cast<char*> (a.toRawUTF8()));
            argv.push_back (nullptr);
            ::execvp (argv[0], argv.data());
            ::_exit (127);
        }

        ::close (fds[1]);
        output = fds[0];
    }

    ~Inotifywait()
    {
        if (pid > 0)
        {
            ::kill (pid, SIGTERM);
            ::waitpid (pid, nullptr, 0);
        }
        if (output >= 0)
            ::close (output);
    }

    ssize_t read (char* buffer, size_t size) const
    {
        return output >= 0 ? ::read (output, buffer, size) : -1;
    }
};

Burst watchWithInotifywait()
{
    const Folder temp;
    const Inotifywait child (temp.folder.getFullPathName());
    Burst burst;

    // Its stderr tells when the watch stands; stdout is line-buffered so that the last names are not held
    // back.
    std::string banner;
    char buffer[65536];

    while (banner.find ("Watches established") == std::string::npos)
    {
        const auto n = child.read (buffer, sizeof (buffer));
        if (n <= 0)
            return burst;
        banner.append (buffer, static_cast<size_t> (n));
    }

    const auto start = Clock::now();
    const auto created = createFiles (temp.folder);
    const auto createdAt = start + std::chrono::duration_cast<Clock::duration> (
                                       std::chrono::duration<double> (created.lagSeconds));
    int lines = 0;

    while (lines < kFiles)
    {
        const auto n = child.read (buffer, sizeof (buffer));
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n; ++i)
            lines += buffer[i] == '\n' ? 1 : 0;
    }

    const auto last = Clock::now();
    burst.seconds = std::chrono::duration<double> (last - start).count();
    burst.lagSeconds = std::chrono::duration<double> (last - createdAt).count();
    return burst;
}
/** Counts additions; its first call holds the watcher thread until opened. */
struct Gated final : efsw::FileWatchListener
{
    std::atomic<int> additions{0};
    std::atomic<bool> held{false};
    std::atomic<bool> open{false};

    void handleFileAction (efsw::WatchID, const std::string&, const std::string&, efsw::Action action,
                           std::string) override
    {
        if (!held.exchange (true))
            while (!open.load())
                std::this_thread::yield();
        else if (action == efsw::Action::add)
            ++additions;
    }
};

/** Seconds the watcher takes to hand out a burst already waiting in the kernel's queue. */
double deliverQueuedBurst()
{
    const Folder temp;
    efsw::FileWatcher watcher;
    watcher.watch();
    Gated listener;
    watcher.addWatch (temp.folder.getFullPathName().toStdString(), &listener, false);
    temp.folder.getChildFile ("gate").create();
    while (!listener.held.load())
        std::this_thread::yield();

    createFiles (temp.folder);
    const auto start = Clock::now();
    listener.open = true;
    const auto deadline = start + std::chrono::seconds (30);
    while (listener.additions.load() < kFiles && Clock::now() < deadline)
        std::this_thread::yield();
    return std::chrono::duration<double> (Clock::now() - start).count();
}
} // namespace file_watch_bench

// Delivery alone: the burst waits in the kernel's queue (below its length) while the watcher thread is
// held, then the time to hand all of it to a listener that only counts.
static void BM_FileWatchDeliveryOfAQueuedBurst (benchmark::State& state)
{
    using namespace file_watch_bench;
    double total = 0.0;

    for (auto _ : state)
    {
        const auto seconds = deliverQueuedBurst();
        state.SetIterationTime (seconds);
        total += seconds;
    }

    state.counters["events_per_s"] = kFiles * static_cast<double> (state.iterations()) / total;
}

BENCHMARK (BM_FileWatchDeliveryOfAQueuedBurst)
    ->UseManualTime()
    ->Iterations (5)
    ->Unit (benchmark::kMillisecond);

static void BM_FileWatchBurstOf10000Creations (benchmark::State& state)
{
    using namespace file_watch_bench;
    double ours = 0.0, theirs = 0.0, oursLag = 0.0, theirLag = 0.0;

    for (auto _ : state)
    {
        const auto a = watchOurs();
        const auto b = watchWithInotifywait();
        state.SetIterationTime (a.seconds);
        ours += a.seconds;
        oursLag += a.lagSeconds;
        theirs += b.seconds;
        theirLag += b.lagSeconds;
    }

    const auto runs = static_cast<double> (state.iterations());
    state.counters["events_per_s"] = kFiles * runs / ours;
    state.counters["lag_ms"] = 1000.0 * oursLag / runs;
    state.counters["inotifywait_events_per_s"] = theirs > 0.0 ? kFiles * runs / theirs : 0.0;
    state.counters["inotifywait_lag_ms"] = 1000.0 * theirLag / runs;
    state.counters["rate_ratio_to_inotifywait"] = theirs > 0.0 ? theirs / ours : 0.0;
}

BENCHMARK (BM_FileWatchBurstOf10000Creations)
    ->UseManualTime()
    ->Iterations (5)
    ->Unit (benchmark::kMillisecond);
