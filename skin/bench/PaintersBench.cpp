// The painters' hot paths: a sliced bitmap and a sliced drawable painted at 400 x 300, the colour key
// rebuilt over a 512 x 512 image, one marquee step, and a text paint through each of the three alignment
// paths.

#include "skin/style/BackgroundPainter.h"
#include "skin/style/LayoutComponentStyle.h"
#include "skin/style/SliceMap.h"
#include "skin/style/TextPainter.h"

#include <benchmark/benchmark.h>

namespace
{
// Times the painters by themselves, without a layout manager or a window. Each benchmark prepares
// its picture, style and painter before the loop and leaves the repeated operation inside it. The
// slicing and text benchmarks paint into an image in memory, the colour key one alternates two
// colours, and the marquee one drives its painter by hand with a clock it controls.
maquillage::LayoutIntArray cutsOf (const char* text)
{
    maquillage::LayoutIntArray cuts;
    cuts = juce::String (text);
    return cuts;
}

void BM_SlicedBitmapPaint (benchmark::State& state)
{
    juce::Image picture (juce::Image::ARGB, 100, 50, true);
    picture.clear (picture.getBounds(), juce::Colours::orange);
    maquillage::SliceMap map;
    // The last two arguments are the picture's own size. The painting below asks for 400 x 300, so
    // the slices have to be stretched.
    map.setMap (cutsOf ("10 30 50 70 10 20 30 40"), 100, 50);
    // The software image type keeps the target in plain memory, so the drawing does not go through
    // a platform's native image.
    juce::Image target (juce::Image::ARGB, 400, 300, true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        // The graphics context is made anew per iteration, so its setup and teardown are part of
        // the time.
        juce::Graphics g (target);
        map.drawImage (g, picture, 400, 300);
    }
}
BENCHMARK (BM_SlicedBitmapPaint)->Unit (benchmark::kMicrosecond);

void BM_SlicedDrawablePaint (benchmark::State& state)
{
    // The SVG is parsed once, before the loop; only drawing the finished drawable is timed.
    const auto svg = juce::Drawable::createFromSVG (*juce::parseXML (
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50"><rect width="100" height="50" rx="8"
           fill="#3060a0"/><circle cx="50" cy="25" r="10" fill="#ffffff"/></svg>)"));
    maquillage::SliceMap map;
    map.setMap (cutsOf ("10 30 50 70 10 20 30 40"), 100, 50);
    juce::Image target (juce::Image::ARGB, 400, 300, true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (target);
        map.drawDrawable (g, *svg, 400, 300);
    }
}
BENCHMARK (BM_SlicedDrawablePaint)->Unit (benchmark::kMicrosecond);

void BM_ColourKeyRebuild512 (benchmark::State& state)
{
    juce::Image picture (juce::Image::ARGB, 512, 512, true);
    // Squares of 8 pixels give a 64 x 64 board of blue and grey. The temporary context ends with
    // this statement, before the picture is handed to the painter.
    juce::Graphics (picture).fillCheckerBoard (picture.getBounds().toFloat(), 8.0f, 8.0f, juce::Colours::blue,
                                               juce::Colours::grey);
    maquillage::BackgroundPainter painter;
    painter.setKeyEnabled (true);
    // Only the first of the four state images is set; the others are empty.
    painter.setStateImages (picture, {}, {}, {});
    painter.setKeyThreshold (1, 0.5f);
    bool flip = false;

    for (auto _ : state)
    {
        // The colour alternates so that each call after the first really changes the key. Blue
        // occurs in the checkerboard and red does not, so the two rebuilds meet different pixels.
        flip = !flip;
        painter.setKeyColour (flip ? juce::Colours::blue : juce::Colours::red);
    }
}
BENCHMARK (BM_ColourKeyRebuild512)->Unit (benchmark::kMillisecond);

void BM_MarqueeStep (benchmark::State& state)
{
    double now = 0.0;
    maquillage::TextPainter painter;
    // The painter reads its time from this variable, so time advances only when the loop adds to
    // it. The variable is declared before the painter because the lambda refers to it.
    painter.setClock ([&now] { return now; });
    maquillage::LayoutComponentStyle style;
    style.setProperty ("font-height", "12");
    style.setProperty ("text-elipsis", "2");
    style.setProperty ("text-align", "left center");
    painter.applyStyle (style);
    painter.setSize (80, 20);
    painter.setText ("a scrolling title much longer than its box", false);
    juce::Image target (juce::Image::ARGB, 80, 20, true, juce::SoftwareImageType());
    juce::Graphics g (target);
    // One paint with the clock at 0 comes before the jump to 2000, so the first timed step sees
    // 2020.
    painter.paint (g, true);
    now = 2000.0;

    for (auto _ : state)
    {
        now += 20.0;
        // The timer callback is called directly, so the step needs no running timer or message
        // loop.
        painter.timerCallback();
    }
}
BENCHMARK (BM_MarqueeStep)->Unit (benchmark::kNanosecond);

void BM_TextPaint (benchmark::State& state)
{
    static const char* const alignments[] = {"left top", "center center", "right center"};
    maquillage::TextPainter painter;
    maquillage::LayoutComponentStyle style;
    style.setProperty ("font-height", "14");
    style.setProperty ("text-align", alignments[state.range (0)]);
    style.setProperty ("color", "ffffffff");
    painter.applyStyle (style);
    // Only the middle alignment gets a box 60 high; the other two are laid out in 20.
    painter.setSize (200, state.range (0) == 1 ? 60 : 20);
    painter.setText ("The quick brown fox jumps over the lazy dog", false);
    juce::Image target (juce::Image::ARGB, 200, 60, true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (target);
        painter.paint (g, true);
    }

    state.SetLabel (alignments[state.range (0)]);
}
// The arguments 0, 1 and 2 index the alignments array, so a wider range needs more entries there.
BENCHMARK (BM_TextPaint)->DenseRange (0, 2)->Unit (benchmark::kMicrosecond);
} // namespace
