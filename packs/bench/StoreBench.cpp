// The store's catalogue load of a 2,000-item catalogue, and a whole download from the loopback server
// beside curl fetching the same archive (the "curlRatio" counter is our time over curl's, its process
// start included).

#include "packs/Store.h"

#include "foundation/tests/support/LoopbackHttpServer.h"

#include "foundation/tests/support/RunTool.h"

#include <benchmark/benchmark.h>

#include <atomic>

namespace
{

// Every fourth item, starting with item 0, is a "pack_video", so 2000 items give 500 of them and
// 1500 of type "pack". The addition binds tighter than the stream operator: item 45 gets bpm 90 +
// 5 = 95.
juce::MemoryBlock catalogueOf (int items)
{
    juce::String text ("{\"Version\": 3, \"inapp\": [");

    for (int i = 0; i < items; ++i)
        text << (i > 0 ? "," : "") << "{\"type\": \"" << (i % 4 == 0 ? "pack_video" : "pack")
             << "\", \"title\": \"Pack " << i << "\", \"author\": \"Someone\", \"bpm\": \"" << 90 + i % 40
             << "\", \"inapplink\": \"com.halvorn.quellon.pack" << i
             << "\", \"artwork_272\": \"https://cdn/art work/" << i
             << ".png\", \"short description\": \"A pack of loops\", \"long description\": \""
             << juce::String::repeatedString ("Loops and one-shots. ", 10) << "\"}";

    text << "]}";
    // The byte count leaves out the terminating zero, and the block copies the bytes, so it
    // outlives the local string.
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

// Signals on success and on failure alike, so a failed load ends the wait at once instead of using
// up the ten seconds.
class LoadCounter : public torvane_engine::Inapplist::Listener
{
public:
    void inapplistLoaded (torvane_engine::Inapplist&) override { done.signal(); }
    void inapplistLoadFailed (torvane_engine::Inapplist&) override { done.signal(); }
    juce::WaitableEvent done;
};

void BM_CatalogueLoad2000Items (benchmark::State& state)
{
    testing_support::LoopbackHttpServer server;
    server.addFile ("quellon/inapp/inapplist_desktop.json", catalogueOf (2000));
    torvane_engine::Inapplist catalogue (server.url ({}).trimCharactersAtEnd ("/"), false);
    LoadCounter counter;
    catalogue.addListener (&counter);
    // One load is done before the loop, so the timed passes measure reloading a catalogue object
    // that has been through a load already.
    catalogue.refresh();
    counter.done.wait (10000);

    for (auto _ : state)
    {
        // Clearing must come before refresh(): done afterwards, it could wipe the signal of a
        // quick load and leave the wait running to its limit.
        counter.done.reset();
        catalogue.refresh();
        counter.done.wait (10000);
    }

    state.counters["packs"] = static_cast<double> (catalogue.getPacks().size());
    // The counter is declared after the catalogue and so destroyed before it; removing it here
    // keeps the catalogue from holding a dangling listener.
    catalogue.removeListener (&counter);
}
// The thread mostly sleeps in wait(), so CPU time would say little; wall time is used.
BENCHMARK (BM_CatalogueLoad2000Items)->Unit (benchmark::kMillisecond)->UseRealTime();

// Keeps only the values 1.0 and -1.0, either of which ends the benchmark's wait; 0.5, for example,
// is ignored. The field is atomic because the benchmark polls it while the store may call from
// another thread.
class DoneRow : public torvane_engine::Store::StoreItemListener
{
public:
    void storeItemChanged (torvane_engine::Store&, const juce::String&, double value) override
    {
        if (value == 1.0 || value == -1.0)
            last = value;
    }
    std::atomic<double> last{0.0};
};

double curlSeconds (const juce::String& url, const juce::File& target)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    testing_support::runTool ({"curl", "-s", "-o", target.getFullPathName(), url});
    return (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
}

void BM_DownloadFiftyMegabytePack (benchmark::State& state)
{
    testing_support::LoopbackHttpServer server;
    // 50 MiB of zero bytes, not a real zip. That is enough because installArchive below just
    // deletes the file, which also keeps unpacking out of the time.
    juce::MemoryBlock archive (50u * 1024u * 1024u, true);
    server.addFile ("quellon/inapp/pack/Big/Big.zip", archive);
    const juce::String listing (
        "{\"inapp\": [{\"type\": \"pack\", \"title\": \"Big\", \"inapplink\": \"big\"}]}");
    server.addFile ("quellon/inapp/inapplist_desktop.json",
                    juce::MemoryBlock (listing.toRawUTF8(), listing.getNumBytesAsUTF8()));

    // createTempFile only picks a name, so the folder has to be created separately.
    const auto folder = juce::File::createTempFile ("store-bench");
    folder.createDirectory();

    torvane_engine::Store::Environment e;
    e.serverAddress = server.url ({}).trimCharactersAtEnd ("/");
    e.downloadFolder = folder.getChildFile ("_downloads");
    e.installArchive = [] (const juce::File& file, const juce::String&, const juce::String&)
    { return file.deleteFile(); };
    e.modifierKeysDown = [] { return true; };
    torvane_engine::Store store (e);
    DoneRow row;
    store.addItemListener (&row);

    // Gives the listing up to 500 × 10 ms, five seconds, to load, so the first click is not timed
    // together with it.
    for (int i = 0; i < 500 && !store.getInapplist().isLoaded(); ++i)
        juce::Thread::sleep (10);

    double ours = 0.0, theirs = 0.0;

    for (auto _ : state)
    {
        // Reset before the click, since the value left by the previous pass would end the polling
        // loop immediately.
        row.last = 0.0;
        const auto start = juce::Time::getMillisecondCounterHiRes();
        store.packButtonClicked ("big");
        while (row.last.load() == 0.0)
            juce::Thread::sleep (1);
        ours += (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;

        // Remaining jobs and the curl run stay out of the reported time. Waiting for the jobs also
        // keeps the store from competing with curl.
        state.PauseTiming();
        while (store.getNumJobs() > 0)
            juce::Thread::sleep (1);
        theirs +=
            curlSeconds (server.url ("quellon/inapp/pack/Big/Big.zip"), folder.getChildFile ("curl.zip"));
        state.ResumeTiming();
    }

    // Divides the summed times of all passes: 0.6 s against 0.3 s gives 2.0, and a value below 1
    // means the store was faster. The check avoids dividing by zero.
    state.counters["curlRatio"] = theirs > 0.0 ? ours / theirs : 0.0;
    store.removeItemListener (&row);
    folder.deleteRecursively();
}
BENCHMARK (BM_DownloadFiftyMegabytePack)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (3);

} // namespace
