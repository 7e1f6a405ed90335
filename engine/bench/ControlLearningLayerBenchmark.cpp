// The learning layer's paint over a full-HD body of 200 learnable widgets. Run under a display (Xvfb):
// the body lies on the desktop so that its widgets are showing.

#include "engine/core/DeviceMapper.h"
#include "engine/session/ControlLearning.h"
#include "engine/session/ControlLearningLayer.h"
#include "engine/tests/support/LearningDoubles.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <dlfcn.h>

namespace
{

// Without a window manager JUCE's window set-up raises X protocol errors that it ignores only in a
// standalone application; ignore them here too (libX11 loaded the way JUCE loads it).
void ignoreXErrors()
{
    using ErrorHandler = int (*) (void*, void*);
    using SetErrorHandler = ErrorHandler (*) (ErrorHandler);

    if (auto* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL))
        if (auto set = reinterpret_cast<SetErrorHandler> (dlsym (library, "XSetErrorHandler")))
            set ([] (void*, void*) { return 0; });
}

void BM_LearningLayerPaint (benchmark::State& state)
{
    ignoreXErrors();
    juce::ScopedJuceInitialiser_GUI juceRunning; // the desktop the body lies on

    learning_doubles::SkinDouble skin (1920, 1080);
    learning_doubles::MidiSetupDouble midi;
    midi.add ("Pad Controller", true);

    for (int i = 0; i < 200; ++i)
        skin.addNode ("w" + juce::String (i), {20 + (i % 20) * 94, 40 + (i / 20) * 100, 80, 60},
                      learning_doubles::SkinDouble::clickingTo ("ctl[34][1][0][1]"));

    torvane_engine::DeviceMapper mapper;
    torvane_engine::ControlLearning learning (mapper, &skin, &midi);
    skin.load();
    learning.setLearning (true);
    learning.getLayer().stopTimer (0);

    juce::Image image (juce::Image::ARGB, 1920, 1080, true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        learning.getLayer().paint (g);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
}

} // namespace

BENCHMARK (BM_LearningLayerPaint)
    ->Unit (benchmark::kMillisecond)
    ->Repetitions (3)
    ->ReportAggregatesOnly (true);
