#include "librarywindows/FilesView.h"

#include "foundation/tests/support/RunTool.h"

#include <benchmark/benchmark.h>

namespace
{

// A folder of its own under the temporary folder, removed afterwards.
struct BenchFolder
{
    BenchFolder() { folder.createDirectory(); }
    ~BenchFolder() { folder.deleteRecursively(); }
    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }
    const juce::File& getFolder() const noexcept { return folder; }

    juce::File folder =
        juce::File::getSpecialLocation (juce::File::tempDirectory)
            .getNonexistentChildFile ("selkirt-files-bench-" + juce::String (juce::Random().nextInt64()), "");
};

// The time of one shell run of the command, in seconds (process start included).
double commandSeconds (const juce::String& command)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    testing_support::runTool ({"sh", "-c", command});

    return (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
}

// A folder of 10,000 files: one refresh and the 50 rows of a visible page with their lazy picture test,
// against find listing the same folder with inode, path, size and time.
void BM_FilesViewRefreshAndVisibleRows (benchmark::State& state)
{
    BenchFolder folder;

    for (int i = 0; i < 10000; ++i)
        folder.file ("file " + juce::String (i) + (i % 2 == 0 ? ".wav" : ".png")).create();

    samples::FilesView view;
    view.setup (folder.getFolder().getFullPathName(), "*", {}, true, false);
    const auto find = "find " + folder.getFolder().getFullPathName().quoted ('\'') +
                      " -maxdepth 1 -printf '%i %p %s %T@\\n'";
    double ourSeconds = 0.0, findSeconds = 0.0;

    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        view.refresh (true, true);

        for (int row = 0; row < 50; ++row)
            benchmark::DoNotOptimize (view.getValue (row, "isPictureFile"));

        ourSeconds += (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;

        state.PauseTiming();
        findSeconds += commandSeconds (find);
        state.ResumeTiming();
    }

    state.counters["rows"] = view.getRowCount();
    state.counters["findRatio"] = ourSeconds / findSeconds;
}
BENCHMARK (BM_FilesViewRefreshAndVisibleRows)->Unit (benchmark::kMillisecond)->Iterations (5);

} // namespace
