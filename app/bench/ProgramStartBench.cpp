// The real binary's start-up, from the process's start to its main window shown, and its shut-down, from
// SIGTERM to the process's end. Each run gets a fresh home whose settings were written by an older
// version: the version check saves the new version right after the window is shown, which tells the
// benchmark the window is up.
//   scripts/own-display build/test/bin/selkirt_app_bench

#include <benchmark/benchmark.h>

#include <juce_core/juce_core.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

extern char** environ;

namespace program_start_bench
{

using Clock = std::chrono::steady_clock;

struct Run
{
    double startSeconds = 0.0;
    double shutDownSeconds = 0.0;
    bool ok = false;
};

// Starts the binary in a fresh home, waits for its window, then quits it.
Run startAndQuit()
{
    Run run;
    juce::TemporaryFile homeName;
    const auto home = homeName.getFile();
    home.createDirectory();
    const auto settingsFile = home.getChildFile (".config/Halvorn/selkirt pro.settings");
    settingsFile.getParentDirectory().createDirectory();
    settingsFile.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                  "  <VALUE name=\"programVersion\" val=\"0.0.1\"/>\n</PROPERTIES>\n");
    const auto shown = [&settingsFile] { return settingsFile.loadFileAsString().contains ("1.4.10"); };

    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e)
    {
        const juce::String entry (*e);
        if (!entry.startsWith ("HOME=") && !entry.startsWith ("XDG_"))
            environment.emplace_back (*e);
    }
    environment.push_back ("HOME=" + home.getFullPathName().toStdString());
    std::vector<char*> envp;
    for (auto& entry : environment)
        envp.push_back (entry.data());
    envp.push_back (nullptr);

    std::string path (SELKIRT_APP_PATH);
    char* argv[] = {path.data(), nullptr};
    pid_t pid = 0;
    const auto started = Clock::now();
    if (posix_spawn (&pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return run;

    const auto deadline = started + std::chrono::seconds (30);
    while (!shown() && Clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    run.startSeconds = std::chrono::duration<double> (Clock::now() - started).count();

    const auto stopping = Clock::now();
    kill (pid, SIGTERM);
    int status = 0;
    waitpid (pid, &status, 0);
    run.shutDownSeconds = std::chrono::duration<double> (Clock::now() - stopping).count();
    run.ok = shown() && WIFEXITED (status) && WEXITSTATUS (status) == 0;
    home.deleteRecursively();
    return run;
}

// One whole run per iteration, timed by the part asked for.
void BM_ProgramRun (benchmark::State& state, double Run::*part)
{
    for (auto _ : state)
    {
        const auto run = startAndQuit();
        if (!run.ok)
        {
            state.SkipWithError ("the program did not show its window and end cleanly");
            return;
        }
        state.SetIterationTime (run.*part);
    }
}

double percentile99 (const std::vector<double>& values)
{
    auto sorted = values;
    std::sort (sorted.begin(), sorted.end());
    return sorted.empty() ? 0.0 : sorted[std::min (sorted.size() - 1, (sorted.size() * 99) / 100)];
}

double worst (const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::max_element (values.begin(), values.end());
}

BENCHMARK_CAPTURE (BM_ProgramRun, StartUpToWindowShown, &Run::startSeconds)
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (1)
    ->Repetitions (5)
    ->ComputeStatistics ("p99", percentile99)
    ->ComputeStatistics ("worst", worst);

BENCHMARK_CAPTURE (BM_ProgramRun, ShutDown, &Run::shutDownSeconds)
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (1)
    ->Repetitions (5)
    ->ComputeStatistics ("p99", percentile99)
    ->ComputeStatistics ("worst", worst);

} // namespace program_start_bench

BENCHMARK_MAIN();
