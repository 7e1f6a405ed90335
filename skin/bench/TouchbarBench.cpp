// The touch bars: building the built-in skin's six bar documents (nodes and items), one toggle state shown
// on 60 bar buttons, a waveform item rendering its 600 x 60 picture from a five-minute stereo file's
// thumbnail, and a picture item's snapshot at scale 2 of a 300 x 30 node with 20 children. Each reports the
// mean, 99th percentile and worst of its runs in microseconds.

#include "skin/layout/DeveloperConsole.h"
#include "skin/layout/LayoutManager.h"
#include "skin/style/LayoutComponentStyle.h"
#include "skin/touchbar/TouchbarComponentImage.h"
#include "skin/touchbar/TouchbarManager.h"
#include "skin/touchbar/TouchbarWaveform.h"
#include "skin/tree/LayoutComponent.h"
#include "skin/widgets/StylableGenericComponent.h"
#include "skin/widgets/StylableImageButtonComponent.h"

#include "timeline/tests/support/TimelineTestReaders.h"

#include "foundation/bench/support/RunStatistics.h"

#include "skin/bench/support/BenchGui.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace touchbar_bench
{

/** Times one run of the work in microseconds. */
template <typename Work> double timeOf (Work&& work)
{
    // Reads the high-resolution counter right around the call, so whatever the caller does outside
    // the callable is left out of the figure.
    const auto start = juce::Time::getHighResolutionTicks();
    work();
    return juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start) * 1.0e6;
}

// Adds figures over single runs, which the library's own mean per iteration cannot show. An empty
// list returns early, as the mean would divide by zero.
void report (benchmark::State& state, const std::vector<double>& runs)
{
    if (runs.empty())
        return;

    double sum = 0.0;
    for (auto run : runs)
        sum += run;

    state.counters["mean_us"] = sum / static_cast<double> (runs.size());
    state.counters["p99_us"] = bench_support::percentile99 (runs);
    state.counters["worst_us"] = bench_support::worst (runs);
}

/** A layout manager without scripting in a window on the desktop, whose bars have the window's peer. */
struct Host
{
    // The window goes on the desktop before the layout is initialised with it, so that its peer
    // already exists by then.
    Host()
    {
        window.setBounds (0, 0, 300, 100);
        window.addToDesktop (0);
        window.setVisible (true);
        layout.initialise (&window, nullptr, -1, -1, false, false);
    }

    // Empties the layout while the window is still alive. Then the members end in reverse order:
    // layout, window and, last, the GUI they both need.
    ~Host() { layout.clear (true, true, true, false); }

    skin_bench::BenchGui gui;
    juce::Component window;
    maquillage::LayoutManager layout;
};

void BM_BuildTheBuiltInTouchbars (benchmark::State& state)
{
    Host host;
    // The path starts from this source file: the parent is skin/bench, the sibling ".." resolves
    // to the folder above skin, and application/skin is below that. The source tree must therefore
    // still be where it was compiled.
    const auto folder =
        juce::File (__FILE__).getParentDirectory().getSiblingFile ("..").getChildFile ("application/skin");
    juce::StringArray documents;

    for (auto* name : {"touchbar_info.xml", "touchbar_playmode.xml", "touchbar_tune.xml",
                       "touchbar_tune_video.xml", "touchbar_wave.xml", "touchbar_recording.xml"})
        documents.add (folder.getChildFile (name).loadFileAsString());

    auto& bars = *host.layout.getTouchbarManager();
    std::vector<double> runs;

    for (auto _ : state)
    {
        // One run builds all the documents, so the reported figures are for the whole set and not
        // for one bar.
        runs.push_back (timeOf (
            [&]
            {
                for (auto& text : documents)
                    bars.addTouchbar (text);
            }));

        // Clearing restores the empty state each run starts from. It is kept out of both timings:
        // the library's by the pause, and the list of runs because it lies outside the timed
        // callable. The number of bars is read before they go.
        state.PauseTiming();
        state.counters["bars"] = bars.getNumTouchbars();
        bars.clear();

        // The page selectors' classes are reported as unknown: the console does not grow run after run.
        if (auto* console = maquillage::DeveloperConsole::getInstanceWithoutCreating())
            console->clear();
        state.ResumeTiming();
    }

    report (state, runs);
}
// The library's time is shown in milliseconds, while the added counters are in microseconds.
BENCHMARK (BM_BuildTheBuiltInTouchbars)->Unit (benchmark::kMillisecond)->Iterations (50)->UseRealTime();

// Measures sending one state to the buttons' nodes; building the bar and finding the nodes happen
// before the loop.
void BM_OneToggleStateOnSixtyBarButtons (benchmark::State& state)
{
    Host host;
    juce::String document = "<touchbar id=\"bar\">";

    for (int i = 0; i < 60; ++i)
        document << "<button id=\"b" << i << "\">" << i << "</button>";

    auto& bars = *host.layout.getTouchbarManager();
    bars.addTouchbar (document + "</touchbar>");
    juce::Array<maquillage::LayoutComponent*> nodes;

    // Looks each node up once by the ids b0 to b59 written into the document above. Each id must
    // be found, as the timed loop dereferences the pointers without a check.
    for (int i = 0; i < 60; ++i)
        nodes.add (host.layout.getComponentsById ("b" + juce::String (i)).getFirst());

    std::vector<double> runs;
    bool on = false;

    for (auto _ : state)
    {
        // Flips the state before each run, so a run never sends the value the buttons already
        // have; the first run switches them on.
        on = !on;
        const control::ControlValue value (control::ControlValue::logicTag, on);
        runs.push_back (timeOf (
            [&]
            {
                for (auto* node : nodes)
                    node->setControlValue ({}, value);
            }));
    }

    report (state, runs);
}
BENCHMARK (BM_OneToggleStateOnSixtyBarButtons)
    ->Unit (benchmark::kMicrosecond)
    ->Iterations (2000)
    ->UseRealTime();

// The thumbnail is completed before the loop, so the runs measure drawing from it and not reading
// the file's samples.
void BM_WaveformPictureOfAFiveMinuteFile (benchmark::State& state)
{
    Host host;
    timeline_test::OwningTimeline timeline;
    timeline.setBounds (0, 0, 600, 60);
    // 300 seconds at 44,100 frames are 13,230,000 frames.
    constexpr juce::int64 frames = 5 * 60 * 44100;
    timeline.handOver (new timeline_test::SignalReader (
        [] (juce::int64 i)
        { return (float)std::sin ((double)i * 0.0626) * (float)((i / 22050) % 4) * 0.25f; },
        frames));

    // Runs the message loop in steps of 10 ms until the thumbnail is complete, for at most 6,000
    // steps, about a minute. Giving up is not an error here; the counter after the loop shows it.
    for (int wait = 0; wait < 6000 && !timeline.isThumbnailComplete(); ++wait)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    maquillage::LayoutComponent node;
    node.setName ("timeline");
    // The node only borrows the timeline, which is declared before it and so outlives it. The node
    // is registered before the view asks for it by its name.
    node.setBorrowedComponent (&timeline);
    host.layout.registerComponent (&node);
    maquillage::TouchbarWaveform view (host.layout);
    view.setComponentImageId ("timeline");
    view.setFrame ({0.0, 0.0, 300.0, 30.0});
    std::vector<double> runs;

    for (auto _ : state)
        runs.push_back (timeOf ([&] { view.boundsDidChange(); }));

    // A 0 says that the wait ran out and the figures belong to a partly built thumbnail, so they
    // should not be compared with those of a complete one.
    state.counters["complete"] = timeline.isThumbnailComplete() ? 1 : 0;
    state.counters["width"] = view.getImage().pixels.getWidth();
    // The node is a local that ends before the host, so the layout must forget it first.
    host.layout.unregisterComponent (&node);
    report (state, runs);
}
BENCHMARK (BM_WaveformPictureOfAFiveMinuteFile)
    ->Unit (benchmark::kMicrosecond)
    ->Iterations (200)
    ->UseRealTime();

// Here the run starts at the node and not at the view: announcing a text change makes the view
// take its new snapshot, so the notification is part of the measured time.
void BM_PictureOfANodeWithTwentyChildren (benchmark::State& state)
{
    Host host;
    maquillage::LayoutComponentStyle style;
    style.setProperty ("background-color", "ff203040");
    maquillage::LayoutComponent node (std::make_unique<maquillage::StylableGenericComponent>(), style);
    node.setName ("pictured");
    node.setBounds (0, 0, 300, 30);
    // Declared after the node, so the children are destroyed first and leave their parent while it
    // still exists. Adding them to the node does not hand over ownership.
    std::vector<std::unique_ptr<maquillage::LayoutComponent>> children;

    for (int i = 0; i < 20; ++i)
    {
        maquillage::LayoutComponentStyle childStyle;
        childStyle.setProperty ("background-color", i % 2 == 0 ? "ffff8000" : "ff0080ff");
        auto widget = std::make_unique<maquillage::StylableGenericComponent>();
        // The style is applied to the widget itself and also given to the node that takes the
        // widget over.
        widget->applyStyle (childStyle, nullptr, false);
        widget->setText (juce::String (i));
        children.push_back (std::make_unique<maquillage::LayoutComponent> (std::move (widget), childStyle));
        // Twenty children of 15 pixels fill the 300-pixel node edge to edge, in alternating
        // colours.
        children.back()->setBounds (i * 15, 0, 15, 30);
        node.addAndMakeVisible (*children.back());
    }

    host.layout.registerComponent (&node);
    maquillage::TouchbarComponentImage view (host.layout);
    // The id must equal the name of the registered node, as that is how the view finds what to
    // picture.
    view.setComponentImageId ("pictured");
    view.setFrame ({0.0, 0.0, 300.0, 30.0});
    std::vector<double> runs;

    for (auto _ : state)
        runs.push_back (timeOf ([&] { node.sendTextChanged(); }));

    // At scale 2 the 300-pixel node gives a width of 600; another figure shows that the runs did
    // not render the expected picture.
    state.counters["width"] = view.getImage().pixels.getWidth();
    host.layout.unregisterComponent (&node);
    report (state, runs);
}
BENCHMARK (BM_PictureOfANodeWithTwentyChildren)
    ->Unit (benchmark::kMicrosecond)
    ->Iterations (500)
    ->UseRealTime();

} // namespace touchbar_bench
