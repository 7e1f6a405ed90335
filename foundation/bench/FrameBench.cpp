// Costs of the toolkit's framing and drop helpers: one paint of a titled frame into an image (the
// benchmark's iterations are the thousand paints), and one drag move over a drop zone whose target search
// walks 500 siblings before it finds the one under the pointer.

#include "foundation/vice/DropZone.h"
#include "foundation/vice/Frame.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace frame_bench
{
struct Target final : juce::Component, juce::DragAndDropTarget
{
    Target() { addAndMakeVisible (face); }
    void resized() override { face.setBounds (getLocalBounds()); }
    bool isInterestedInDragSource (const SourceDetails&) override { return true; }
    void itemDropped (const SourceDetails&) override {}
    juce::Component face;
};

struct Host final : juce::Component, vice::DropZone
{
};
} // namespace frame_bench

static void BM_PaintTitledFrame (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    vice::Frame frame (new juce::Component(), "MIDI devices");
    frame.setSize (540, 380);
    juce::Image image (juce::Image::ARGB, 540, 380, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        frame.paintEntireComponent (g, false);
    }
}
BENCHMARK (BM_PaintTitledFrame)->Iterations (1000);

static void BM_DropZoneMoveOver500Siblings (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::Component grandparent, parent;
    frame_bench::Host host;
    std::vector<std::unique_ptr<frame_bench::Target>> targets;
    grandparent.setSize (5000, 100);
    for (int i = 0; i < 500; ++i)
    {
        targets.push_back (std::make_unique<frame_bench::Target>());
        grandparent.addAndMakeVisible (*targets.back());
        targets.back()->setBounds (i * 10, 0, 10, 100);
    }
    grandparent.addAndMakeVisible (parent);
    parent.setBounds (grandparent.getLocalBounds());
    parent.addAndMakeVisible (host);
    host.setBounds (parent.getLocalBounds());

    juce::Component source;
    const juce::DragAndDropTarget::SourceDetails details ("item", &source, {4995, 50});
    host.itemDragEnter (details);
    for (auto _ : state)
        host.itemDragMove (details);
    host.itemDragExit ({"item", &source, {-10, -10}});
}
BENCHMARK (BM_DropZoneMoveOver500Siblings);
