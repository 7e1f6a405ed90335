// The cost of the option editors: painting an auto-repeat editor of 140 by 300 into an image, and a save
// and load of a two-value editor in order until its knobs' ranges have settled through the message loop.

#include "mapping/presets/LogicOptionEditors.h"
#include "mapping/presets/ValueOptionEditors.h"

#include "mapping/circuit/NumberText.h"

#include "mapping/bench/support/StepTiming.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{

// Paints straight into an image, so no window or repaint message is involved. The image is made
// once and reused, while the graphics context is made on each step and is part of the time.
void PaintAnAutoRepeatEditor (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    mapping::AutoRepeatOptionEditor editor;
    editor.setSize (140, 300);
    juce::Image image (juce::Image::ARGB, 140, 300, true);

    mapping_bench::timeSteps (state, "Paint",
                              [&] (int)
                              {
                                  juce::Graphics g (image);
                                  editor.paintEntireComponent (g, false);
                              });
}
BENCHMARK (PaintAnAutoRepeatEditor)->Iterations (1 << 11);

// Times a load, the wait for the knobs' ranges to follow, and a save, as one round trip. Step 0
// loads 0.3 and 0.7, step 1 loads 0.2 and 0.8.
void SaveAndLoadATwoValueEditorUntilItSettles (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    mapping::Value2OptionEditor editor ("RANGE", "range", 1, 0.0, 1.0, 0.01);
    auto& first = editor.getFirstSlider().getSlider();
    auto& second = editor.getSecondSlider().getSlider();
    bool allSettled = true;

    mapping_bench::timeSteps (state, "RoundTrip",
                              [&] (int step)
                              {
                                  // Alternates between two pairs, so that every load changes both knobs.
                                  const double begin = (step % 2 == 0) ? 0.3 : 0.2;
                                  const double end = 1.0 - begin;
                                  mapping::ObjectParameters values;
                                  values.emplace ("range", mapping::NumberText::writeDecimal (begin) + " " +
                                                               mapping::NumberText::writeDecimal (end));
                                  editor.loadValues (values);

                                  // Each knob is bounded by the value of the other: after loading
                                  // 0.3 and 0.7 the first must end at 0.7 and the second begin at
                                  // 0.3. The tolerance absorbs rounding, as 1.0 - 0.3 and the text
                                  // form need not give the same double.
                                  const auto settled = [&] {
                                      return std::abs (first.getMaximum() - end) < 1.0e-9 &&
                                             std::abs (second.getMinimum() - begin) < 1.0e-9;
                                  };
                                  // The ranges change through posted messages, so the loop has to
                                  // be run for them. It stops as soon as they have settled, and
                                  // after 1000 rounds at the latest, so a load that never settles
                                  // cannot hang the run.
                                  for (int round = 0; round < 1000 && !settled(); ++round)
                                      juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
                                  // Once false it stays false, so a single failed step is still
                                  // reported after the timing.
                                  allSettled = allSettled && settled();

                                  mapping::ObjectParameters saved;
                                  editor.saveValues (saved);
                                  benchmark::DoNotOptimize (saved);
                              });
    if (!allSettled)
        state.SkipWithError ("a load did not settle");
}
BENCHMARK (SaveAndLoadATwoValueEditorUntilItSettles)->Iterations (1 << 11);

} // namespace
