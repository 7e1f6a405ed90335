// A 500-item sample pack list scrolled through: the time of one refreshComponentForRow for a new row
// (made, filled from the catalogue, its artwork asked for and its pack's state read from the library) and
// for a row the list box offers again for the product it shows (which must reach neither the network nor
// the library: the "requests" and "libraryReads" counters are per call; a new row's artwork request is
// made by its own thread and is not part of the time).

#include "librarywindows/StorePackList.h"
#include "librarywindows/StorePackListCell.h"

#include "foundation/tests/support/LoopbackHttpServer.h"
#include "library/Collection.h"
#include "library/LibraryEnvironment.h"
#include "packs/Store.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

namespace
{

constexpr int kBenchItems = 500;

juce::MemoryBlock benchCatalogue (const juce::String& server)
{
    juce::String text ("{\"inapp\": [");

    for (int i = 0; i < kBenchItems; ++i)
        text << (i > 0 ? "," : "") << "{\"type\": \"pack\", \"title\": \"Pack " << i
             << "\", \"bpm\": " << 90 + i % 40
             << ", \"key\": \"Am\", \"inapplink\": \"com.halvorn.torvane.pack" << i
             << "\", \"artwork_272\": \"" << server << "/art/" << i << ".png\", \"preview\": \"" << server
             << "/previews/" << i << ".wav\", \"short description\": \"A pack of loops and one-shots\"}";

    text << "]}";
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

/** A library in a folder of its own, a loopback server with the catalogue (its pictures answer 404) and
    a store on both, whose library reads are counted. */
struct BenchStore
{
    BenchStore()
    {
        folder.createDirectory();
        auto& e = samples::LibraryEnvironment::get();
        saved = e;
        const auto data = folder;
        e.dataFolder = [data] { return data; };
        e.featureEnabled = [] (const juce::String&) { return false; };
        e.saveSettings = [] {};
        collection = std::make_unique<samples::Collection>();
        collection->openDatabase();

        const auto address = server.url ({}).trimCharactersAtEnd ("/");
        server.addFile ("quellon/inapp/inapplist_desktop.json", benchCatalogue (address));
        torvane_engine::Store::Environment environment;
        environment.serverAddress = address;
        environment.downloadFolder = folder.getChildFile ("_downloads");
        environment.database = [this]
        {
            ++libraryReads;
            return collection->getDatabase();
        };
        store = std::make_unique<torvane_engine::Store> (std::move (environment));

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
        while (!store->getInapplist().isLoaded() && std::chrono::steady_clock::now() < deadline)
            juce::Thread::sleep (5);

        services.store = store.get();
        services.videoEdition = [] { return false; };
    }

    ~BenchStore()
    {
        store.reset();
        collection.reset();
        samples::LibraryEnvironment::get() = saved;
        folder.deleteRecursively();
    }

    juce::File folder =
        juce::File::getSpecialLocation (juce::File::tempDirectory)
            .getNonexistentChildFile ("selkirt-store-bench-" + juce::String (juce::Random().nextInt64()), "");
    samples::LibraryEnvironment saved;
    std::unique_ptr<samples::Collection> collection;
    testing_support::LoopbackHttpServer server;
    std::unique_ptr<torvane_engine::Store> store;
    std::atomic<int> libraryReads{0};
    torvane_engine::StoreServices services;
};

double elapsedSeconds (std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - since).count();
}

void BM_StoreListRefreshNewRow (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    BenchStore bench;
    torvane_engine::StorePackList list (nullptr, bench.services);
    const auto readsBefore = bench.libraryReads.load();
    int row = 0;

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<juce::Component> made (
            list.refreshComponentForRow (row++ % kBenchItems, false, nullptr));
        state.SetIterationTime (elapsedSeconds (start));
        benchmark::DoNotOptimize (made.get());
    }

    state.counters["libraryReads"] =
        (bench.libraryReads.load() - readsBefore) / static_cast<double> (state.iterations());
}
BENCHMARK (BM_StoreListRefreshNewRow)->UseManualTime()->Unit (benchmark::kMicrosecond)->Iterations (500);

void BM_StoreListRefreshReusedRow (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    BenchStore bench;
    torvane_engine::StorePackList list (nullptr, bench.services);

    // One row per item, as a list box that has shown every row keeps them while it scrolls back.
    std::vector<juce::Component*> rows;
    for (int i = 0; i < kBenchItems; ++i)
        rows.push_back (list.refreshComponentForRow (i, false, nullptr));

    // Every new row's artwork request has been answered (the catalogue's came first) and no more come.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (60);
    for (int seen = -1; std::chrono::steady_clock::now() < deadline;)
    {
        const auto count = bench.server.getRequestCount();

        if (count == seen && count > kBenchItems)
            break;

        seen = count;
        juce::Thread::sleep (count > kBenchItems ? 300 : 5);
    }

    const auto requestsBefore = bench.server.getRequestCount();
    const auto readsBefore = bench.libraryReads.load();
    int row = 0;

    for (auto _ : state)
    {
        const auto index = row++ % kBenchItems;
        const auto start = std::chrono::steady_clock::now();
        rows[static_cast<size_t> (index)] =
            list.refreshComponentForRow (index, false, rows[static_cast<size_t> (index)]);
        state.SetIterationTime (elapsedSeconds (start));
    }

    const auto calls = static_cast<double> (state.iterations());
    state.counters["requests"] = (bench.server.getRequestCount() - requestsBefore) / calls;
    state.counters["libraryReads"] = (bench.libraryReads.load() - readsBefore) / calls;

    for (auto* made : rows)
        delete made;
}
BENCHMARK (BM_StoreListRefreshReusedRow)->UseManualTime()->Unit (benchmark::kMicrosecond)->Iterations (5000);

} // namespace
