// The pad timeline editor: one paint in envelope mode at 800 x 200 over a loaded waveform (the cached image
// blitted, the envelope drawn), and the sequence image of a 64-beat pattern with notes for 100 pads
// (100 lanes) rendered at twice the display size. CPU time of the calling thread.

#include "engine/pads/PadTimeline.h"

#include "engine/tests/support/PadTimelineRig.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace pad_timeline_benchmark
{

/** A timeline over a factory and settings of its own, fed by the focused-pad double, with the message
    manager it posts to and a temporary folder for its media. */
struct BenchTimeline
{
    BenchTimeline()
    {
        folder.createDirectory();
        timeline = std::make_unique<torvane_engine::PadTimeline> (factory, settingsManager);
        timeline->setOwner (&owner);
    }

    ~BenchTimeline()
    {
        timeline.reset();
        folder.deleteRecursively();
    }

    juce::ScopedJuceInitialiser_GUI juceRunning;
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("selkirt-timeline-bench", "");
    torvane_engine::MediaReaderFactory factory;
    settings::SettingsManager settingsManager;
    timeline_rig::FocusedPadDouble owner;
    std::unique_ptr<torvane_engine::PadTimeline> timeline;
};

void BM_PadTimelineEnvelopePaint (benchmark::State& state)
{
    BenchTimeline bench;
    auto& timeline = *bench.timeline;
    const auto file = timeline_rig::writeTimelineWav (bench.folder.getChildFile ("bench.wav"), 8.0);
    timeline.setSize (800, 200);
    timeline.setSource (file.getFullPathName(), false, false, false);
    timeline.setEnvelope (timeline_rig::envelopeOver (0.1f, 0.9f));
    timeline.setSelectedProperty (4);
    for (int turn = 0; turn < 500 && timeline.getCurrentReader() == nullptr; ++turn)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    juce::Image image (juce::Image::ARGB, 800, 200, true);
    {
        juce::Graphics first (image);
        timeline.paint (first); // renders the cached waveform once
    }

    for (auto _ : state)
    {
        juce::Graphics g (image);
        timeline.paint (g);
        benchmark::DoNotOptimize (image.getPixelAt (400, 100));
    }
}
BENCHMARK (BM_PadTimelineEnvelopePaint)->Unit (benchmark::kMicrosecond);

void BM_PadTimelineSequenceImageOf100Lanes (benchmark::State& state)
{
    BenchTimeline bench;
    auto& timeline = *bench.timeline;
    std::vector<timeline_rig::Note> notes;
    for (int pad = 0; pad < 100; ++pad)
        for (int beat = pad % 4; beat < 64; beat += 4)
            notes.push_back ({pad, beat * 96, beat * 96 + 48});
    const auto file =
        timeline_rig::writeTimelineMidi (bench.folder.getChildFile ("bench.mid"), notes, 64 * 96);
    timeline.setSize (800, 200);
    timeline.setSource (file.getFullPathName(), false, false, true);

    for (auto _ : state)
    {
        timeline.regenerateImage();
        benchmark::DoNotOptimize (timeline.getCachedImage().getPixelAt (10, 10));
    }
    state.counters["events"] =
        (double)(timeline.getSequence() != nullptr ? timeline.getSequence()->events.size() : 0);
}
BENCHMARK (BM_PadTimelineSequenceImageOf100Lanes)->Unit (benchmark::kMicrosecond);

} // namespace pad_timeline_benchmark
