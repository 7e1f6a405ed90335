// The data sources' heavy paths: the document of 10,000 entries written and read back, 100,000 selections
// posted from a worker until the message thread has delivered them, and the shut-down save of 50
// persistent sources, whose saved-states parse is set beside xmllint's on the same text. Repeated runs
// report the mean beside the 99th percentile and the worst run. Each benchmark starts and ends JUCE itself:
// an initialiser kept in a static would end after JUCE's list of objects deleted at shut-down, which is
// itself a static made later (by the first such object), and deleting through the ended list crashes at exit.

#include "datasources/DataSourceRegistry.h"
#include "datasources/bench/support/DeliverPosted.h"

#include "settings/Setting.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsProvider.h"

#include "foundation/bench/support/RunStatistics.h"

#include "foundation/tests/support/RunTool.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace
{

using bench_support::percentile99;
using bench_support::worst;

using data_source_bench::deliverPosted;

// Builds a source of count entries with every hundredth selected: 10,000 entries give 100 selected
// ones, 100 entries only the first. The ampersand in the names makes the XML writer escape each
// entry.
std::unique_ptr<maquillage::DataSource> makeEntries (const juce::String& uri, int count, bool userEntries)
{
    auto source = std::make_unique<maquillage::DataSource> (uri, 1, 0);
    for (int i = 0; i < count; ++i)
    {
        juce::PropertySet entry;
        entry.setValue ("default", "Entry & item " + juce::String (i));
        entry.setValue ("shaderUri", "halvorn_fx_" + juce::String (i) + "/?time=true");
        if (userEntries)
            entry.setValue ("userEditableEntryType", true);
        source->addItem (entry, false);
    }
    for (int i = 0; i < count; i += 100)
        source->select (i, true, false);
    return source;
}

void BM_WriteTenThousandEntries (benchmark::State& state)
{
    // Declared before the source, so the source is destroyed while JUCE is still running.
    const juce::ScopedJuceInitialiser_GUI messageThread;
    const auto source = makeEntries ("data://bench/write", 10000, false);
    for (auto _ : state)
        benchmark::DoNotOptimize (source->toXmlText (false, true));
}

void BM_ReadTenThousandEntries (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI messageThread;
    const auto document = makeEntries ("data://bench/read", 10000, false)->toXmlText (false, true);
    for (auto _ : state)
    {
        maquillage::DataSource source ("data://bench/read", 1, 0);
        source.restoreFromXml (document);
        benchmark::DoNotOptimize (source.getNumItems());
        // The drain is not timed, and without it each iteration's posted messages would pile up
        // for the next.
        state.PauseTiming();
        deliverPosted(); // the 10,000 posted changes, dropped now that the source is going
        state.ResumeTiming();
    }
}

void BM_HundredThousandSelectionsFromAWorker (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI messageThread;
    constexpr int kPosts = 100000;
    struct Counter : maquillage::DataSourceListener
    {
        void selectionChanged (const maquillage::DataSourceBase*) override { ++heard; }
        // A plain int will do: the callback and the waiting loop both run on the message thread.
        int heard = 0;
    };
    auto source = std::make_unique<maquillage::DataSource> ("data://bench/select", 0, 0);
    // Two empty entries are enough: the worker alternates between 0 and 1, and since its last
    // index is 99,999 % 2 = 1, the next iteration's first selection differs as well.
    source->addItem (juce::PropertySet(), false);
    source->addItem (juce::PropertySet(), false);
    for (auto _ : state)
    {
        Counter counter;
        source->addListener (&counter);
        std::thread worker (
            [&]
            {
                for (int i = 0; i < kPosts; ++i)
                    source->select (i % 2, true, true); // each one replaces the selection
            });
        // Expects one callback per select; if changes were merged, the count would stay below
        // 100,000 and this loop would never end.
        while (counter.heard < kPosts)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        // Worker first, then listener: counter lives for this iteration only and must be detached
        // before it goes.
        worker.join();
        source->removeListener (&counter);
    }
    // Reported as selections per second: 3 iterations count as 300,000 items.
    state.SetItemsProcessed (state.iterations() * kPosts);
}

// The value is above INT_MAX, so with a 32-bit int the cast gives -16646125.
constexpr int kSettingId = static_cast<int> (0xff020013u);

struct SettingProvider : settings::SettingsProvider
{
    int getNumSettings() const override { return 1; }
    void getSettingIds (juce::Array<int>& ids) const override { ids.add (kSettingId); }
    void declareSetting (int, settings::Setting& setting) const override
    {
        setting.declare ("Maquillage DataSources Settings", settings::PropertyValue (juce::String()));
    }
};

/** 50 persistent sources of 100 user entries each, registered with a registry on a temporary settings
    file. */
struct FiftySources
{
    FiftySources() : manager (juce::PropertySet(), file.getFile())
    {
        // The setting is declared and loaded before the registry sees the manager, because
        // setSettings returns early when hasSetting finds none.
        manager.addProvider (provider);
        manager.load (false, false);
        registry.setSettings (&manager, kSettingId);
        for (int i = 0; i < 50; ++i)
        {
            sources.push_back (makeEntries ("data://bench/persistent/" + juce::String (i), 100, true));
            sources.back()->setPersistent (true);
            registry.registerDataSource (sources.back().get(), false);
        }
    }

    // The sources member, declared last, is destroyed before the registry, which would then still
    // point at deleted objects.
    ~FiftySources()
    {
        for (auto& source : sources)
            registry.unregisterDataSource (source.get());
    }

    // Order matters: manager is built from this file and uses provider, and registry keeps a
    // pointer to manager. Destruction runs the other way round, so each outlives what refers to
    // it.
    juce::TemporaryFile file{".settings"};
    SettingProvider provider;
    settings::SettingsFile manager;
    maquillage::DataSourceRegistry registry;
    std::vector<std::unique_ptr<maquillage::DataSource>> sources;
};

void BM_SaveFiftyPersistentSources (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI messageThread;
    FiftySources fifty;
    for (auto _ : state)
        fifty.registry.saveSettings();
    // Size of the text left by the last save, in units of 1,024 bytes: 51,200 bytes show as 50.
    state.counters["savedStatesKiB"] =
        (double)fifty.manager.getValueCopy (kSettingId).getString().getNumBytesAsUTF8() / 1024.0;
}

// Calls JUCE's parser directly, so the guarded parser that setSettings goes through is not in this
// time. The tag has to match the one the registry writes, or the parse gives null.
void BM_ParseTheSavedStates (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI messageThread;
    FiftySources fifty;
    fifty.registry.saveSettings();
    const auto text = fifty.manager.getValueCopy (kSettingId).getString();
    for (auto _ : state)
        benchmark::DoNotOptimize (juce::parseXMLIfTagMatches (text, "maquillageDatasourceSettings"));
}

void BM_XmllintOnTheSavedStates (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI messageThread;
    FiftySources fifty;
    fifty.registry.saveSettings();
    const juce::TemporaryFile saved (".xml");
    saved.getFile().replaceWithText (fifty.manager.getValueCopy (kSettingId).getString(), false, false,
                                     nullptr);
    for (auto _ : state)
    {
        // Each run includes starting the process and reading the file, which the in-memory parse
        // above does not pay for.
        testing_support::runTool ({"xmllint", "--noout", saved.getFile().getFullPathName()});
    }
}

} // namespace

// The statistics are taken over the 20 repetitions, each of which contributes its mean time per
// iteration.
BENCHMARK (BM_WriteTenThousandEntries)
    ->Unit (benchmark::kMillisecond)
    ->Repetitions (20)
    ->ComputeStatistics ("p99", percentile99)
    ->ComputeStatistics ("worst", worst);
BENCHMARK (BM_ReadTenThousandEntries)
    ->Unit (benchmark::kMillisecond)
    ->Repetitions (20)
    ->ComputeStatistics ("p99", percentile99)
    ->ComputeStatistics ("worst", worst);
// Real time, because the main thread's CPU time leaves out the worker and the waiting.
BENCHMARK (BM_HundredThousandSelectionsFromAWorker)
    ->Unit (benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions (10)
    ->ComputeStatistics ("p99", percentile99)
    ->ComputeStatistics ("worst", worst);
BENCHMARK (BM_SaveFiftyPersistentSources)
    ->Unit (benchmark::kMillisecond)
    ->Repetitions (20)
    ->ComputeStatistics ("p99", percentile99)
    ->ComputeStatistics ("worst", worst);
BENCHMARK (BM_ParseTheSavedStates)
    ->Unit (benchmark::kMillisecond)
    ->Repetitions (20)
    ->ComputeStatistics ("p99", percentile99)
    ->ComputeStatistics ("worst", worst);
// Real time again: the work happens in a child process, whose CPU time is not counted here.
BENCHMARK (BM_XmllintOnTheSavedStates)
    ->Unit (benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions (10)
    ->ComputeStatistics ("p99", percentile99)
    ->ComputeStatistics ("worst", worst);
