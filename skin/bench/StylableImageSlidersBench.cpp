// The image sliders under load: 200 film-strip knobs with masks painted as one 30 Hz frame, 10,000 values
// set from a worker until the last is applied, and a drawn knob's arc rendered at scale 2.

#include "skin/layout/SkinSource.h"
#include "skin/widgets/StylableDrawableRotarySliderComponent.h"
#include "skin/widgets/StylableImageLinearSliderComponent.h"
#include "skin/widgets/StylableImageRotarySliderComponent.h"

#include "foundation/bench/support/RunStatistics.h"

#include "skin/bench/support/BenchGui.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <thread>
#include <vector>

namespace slider_bench
{

// Returns the strip, the mask and the background by name.
class BenchSkinSource final : public maquillage::SkinSource
{
public:
    // The images are drawn once here. A juce::Image is a counted reference to its pixels, so the
    // knobs that ask for them later share the same data.
    BenchSkinSource() : maquillage::SkinSource ("", -1)
    {
        // 64 square frames of 48 side by side, 3,072 pixels wide.
        strip = juce::Image (juce::Image::ARGB, 64 * 48, 48, true);
        // Frame k is filled with the grey k / 64: frame 0 is black, frame 32 is half grey and
        // frame 63 is just short of white. Each frame thus differs from its neighbours.
        for (int k = 0; k < 64; ++k)
            strip.clear ({k * 48, 0, 48, 48}, juce::Colour::greyLevel (static_cast<float> (k) / 64.0f));
        mask = juce::Image (juce::Image::ARGB, 48, 48, true);
        juce::Graphics g (mask);
        g.setColour (juce::Colours::black);
        // A disc of diameter 32 about the centre of the 48 by 48 mask; the corners stay
        // transparent.
        g.fillEllipse (8.0f, 8.0f, 32.0f, 32.0f);
    }

    // The benchmarks need nothing but images, so the other kinds of content are answered with
    // empty results.
    juce::StringArray getFileList() const override { return {}; }
    juce::String readText (const juce::String&) override { return {}; }
    std::unique_ptr<juce::Drawable> readDrawable (const juce::String&) override { return nullptr; }
    std::unique_ptr<juce::InputStream> createInputStream (const juce::String&) override { return nullptr; }

    juce::Image readImage (const juce::String& path) override
    {
        // Compares the end of the path, so a folder in front of the name does not matter. Other
        // names give a null image.
        return path.endsWith ("strip.png") ? strip : path.endsWith ("mask.png") ? mask : juce::Image();
    }

    juce::Image strip, mask;
};

maquillage::LayoutComponentStyle knobStyle()
{
    maquillage::LayoutComponentStyle style;
    // These names must match the endings that readImage recognises, or the knobs are left without
    // their images.
    style.buttonNormal = juce::String ("strip.png");
    style.buttonMask = juce::String ("mask.png");
    style.color = juce::Colours::orange;
    return style;
}

void BM_PaintFilmStripKnobsWithMasks (benchmark::State& state)
{
    constexpr int kKnobs = 200;
    const skin_bench::BenchGui gui;
    // Declared before the knobs, which are given its address, so that it outlives them.
    BenchSkinSource source;
    std::vector<std::unique_ptr<maquillage::StylableImageRotarySliderComponent>> knobs;
    for (int i = 0; i < kKnobs; ++i)
    {
        knobs.push_back (std::make_unique<maquillage::StylableImageRotarySliderComponent>());
        knobs.back()->initialise (knobStyle(), {}, &source, nullptr, nullptr);
        knobs.back()->setBounds (0, 0, 48, 48);
    }

    juce::Image canvas (juce::Image::ARGB, 48, 48, true);
    juce::Graphics g (canvas);
    double value = 0.0;
    for (auto _ : state)
    {
        for (auto& knob : knobs)
        {
            // The value moves on with each knob, not each frame, so knobs next to one another
            // differ. It rises past 1 to about 1.002 and then restarts at 0, which makes a cycle
            // of 335 values. As 200 knobs do not fill that cycle, a knob gets another value in the
            // next frame.
            value = value > 1.0 ? 0.0 : value + 0.003;
            knob->setValue (value, juce::dontSendNotification);
            // The knobs are painted over one another at the origin, so one 48 by 48 canvas is
            // enough for the 200.
            knob->paintEntireComponent (g, false);
        }
        benchmark::DoNotOptimize (canvas.getPixelAt (24, 24));
    }
    state.SetItemsProcessed (state.iterations() * kKnobs);
}

void BM_ValuesFromAWorkerUntilApplied (benchmark::State& state)
{
    constexpr int kValues = 10000;
    const skin_bench::BenchGui gui;
    maquillage::StylableImageLinearSliderComponent slider;
    slider.setBounds (0, 0, 200, 20);
    for (auto _ : state)
    {
        // Back to 0 before the worker starts, since the 1.0 left by the previous iteration would
        // end the wait at once.
        slider.setValue (0.0, juce::dontSendNotification);
        std::thread worker (
            [&slider]
            {
                // Counting from 1 to kValues makes the last quotient 10000 / 10000, exactly 1.0.
                // The wait below depends on it: stopping one value earlier, at 0.9999, would leave
                // it running for ever.
                for (int i = 1; i <= kValues; ++i)
                    slider.setValue (static_cast<double> (i) / kValues, juce::dontSendNotification);
            });
        worker.join();
        // Dispatches messages in slices of a millisecond, so that a value handed over to this
        // thread can be applied while waiting.
        while (slider.getValue() < 1.0)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    state.SetItemsProcessed (state.iterations() * kValues);
}

void BM_DrawnKnobArcAtScale2 (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    BenchSkinSource source;
    maquillage::StylableDrawableRotarySliderComponent knob;
    // The style and the images are those of the film-strip benchmark, but here the arc is rendered
    // directly and no component is painted.
    knob.initialise (knobStyle(), {}, &source, nullptr, nullptr);
    knob.setBounds (0, 0, 48, 48);
    float angle = knob.getAngles().start;
    for (auto _ : state)
    {
        // Advances by 0.01 and returns to the start after passing the end, so successive calls ask
        // for different arcs and a result kept for the same angle would not help.
        angle = angle > knob.getAngles().end ? knob.getAngles().start : angle + 0.01f;
        const auto arc = knob.renderArc (juce::Colours::orange, angle, 2.0f);
        benchmark::DoNotOptimize (arc.getPixelAt (10, 10));
    }
}

} // namespace slider_bench

// Ten repetitions supply the runs from which p99 and worst are taken; within a run the knobs are
// averaged.
BENCHMARK (slider_bench::BM_PaintFilmStripKnobsWithMasks)
    ->Unit (benchmark::kMillisecond)
    ->Repetitions (10)
    ->ComputeStatistics ("p99", bench_support::percentile99)
    ->ComputeStatistics ("worst", bench_support::worst);
BENCHMARK (slider_bench::BM_ValuesFromAWorkerUntilApplied)
    ->Unit (benchmark::kMillisecond)
    ->Repetitions (10)
    ->ComputeStatistics ("p99", bench_support::percentile99)
    ->ComputeStatistics ("worst", bench_support::worst);
BENCHMARK (slider_bench::BM_DrawnKnobArcAtScale2)
    ->Unit (benchmark::kMicrosecond)
    ->Repetitions (10)
    ->ComputeStatistics ("p99", bench_support::percentile99)
    ->ComputeStatistics ("worst", bench_support::worst);
