// Browsing SoundCloud: one page of 200 tracks, as the search replies, parsed and made into records.

#include "sharing/SoundcloudService.h"

#include "foundation/bench/support/RunStatistics.h"

#include <benchmark/benchmark.h>

namespace
{

using bench_support::percentile99;
using bench_support::worst;

// Builds the reply as text, so the benchmark can include parsing. The fields vary by index to send
// records down different paths: of 200 tracks, 40 are private (every fifth) and 67 have a null
// artwork address (every third, from 0).
juce::String pageOfTracks (int count)
{
    juce::StringArray tracks;
    for (int i = 0; i < count; ++i)
        tracks.add (
            "{\"id\":" + juce::String (100000 + i) + ",\"title\":\"Track " + juce::String (i) +
            "\",\"streamable\":true,\"downloadable\":false,\"sharing\":\"" +
            (i % 5 == 0 ? "private" : "public") + "\",\"stream_url\":\"https://api.soundcloud.com/tracks/" +
            juce::String (100000 + i) +
            "/stream\",\"uri\":\"https://api.soundcloud.com/tracks/1\",\"duration\":215000,\"bpm\":124,"
            "\"key_signature\":\"Am\",\"genre\":\"House\",\"permalink_url\":\"https://soundcloud.com/u/t\","
            "\"artwork_url\":" +
            (i % 3 == 0 ? juce::String ("null") : juce::String ("\"https://i1.sndcdn.com/a-large.jpg\"")) +
            ",\"release_year\":2014,\"label_name\":\"L\",\"created_at\":\"2015/03/07 18:05:09 +0000\","
            "\"user\":{\"username\":\"someone\",\"avatar_url\":\"https://i1.sndcdn.com/u-large.jpg\"}}");
    return "[" + tracks.joinIntoString (",") + "]";
}

void BM_SoundcloudMapTracks (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI messageThread;
    const core::Ref<remote_media::SoundcloudService> service (new remote_media::SoundcloudService ({}));
    // Built once outside the loop, so making the text is not timed.
    const auto reply = pageOfTracks (200);
    for (auto _ : state)
    {
        // Parsed afresh in each iteration, as the measured work runs from text to finished
        // records.
        const auto parsed = juce::JSON::parse (reply);
        juce::Array<remote_media::RemoteTrack> records;
        // getArray() returns null for anything but an array; the dereference relies on
        // pageOfTracks writing one.
        for (const auto& track : *parsed.getArray())
            records.add (service->makeRecord (track, "remote-track://SoundCloud/search/x", "42"));
        if (records.size() != 200)
            state.SkipWithError ("200 records expected");
        benchmark::DoNotOptimize (records);
    }
}

} // namespace

// Both added statistics are taken over the 20 repetitions, each a mean of 50 iterations, so a
// single slow page is averaged into its repetition.
BENCHMARK (BM_SoundcloudMapTracks)
    ->Unit (benchmark::kMillisecond)
    ->Iterations (50)
    ->Repetitions (20)
    ->ComputeStatistics ("p99", percentile99)
    ->ComputeStatistics ("worst", worst);
