// Shader programs and the video lists: creating a shader description on the render thread with a source
// never compiled before and with one the microcode cache already holds, and the 10 s device refresh of the
// video lists, unchanged and with a device plugged in. Needs a display (run it under Xvfb).

#include "video/sources/CaptureBackend.h"
#include "video/core/Core.h"
#include "video/core/SamplerDataSourceRegistrar.h"
#include "video/fx/ShaderDescription.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace
{

constexpr int kCreates = 40;

juce::File writeShader (const juce::File& folder, int variant)
{
    const auto file = folder.getChildFile ("s" + juce::String (variant) + ".glsl");
    file.replaceWithText (
        "/* {\"INPUTS\": [{\"NAME\": \"amount\", \"TYPE\": \"float\", \"DEFAULT\": 0.5}]} */\n"
        "void main() { gl_FragColor = vec4(isf_FragNormCoord * amount, " +
        juce::String (variant) + ".0 / 1000.0, 1.0); }\n");
    return file;
}

/** The seconds each create took on the render thread of a core without views: kCreates sources never
    compiled before, then kCreates programs of one source already compiled. Measured once, in the first
    frame the core draws. */
struct CreateTimes
{
    std::vector<double> cold, cached;
    bool compiled = true;
    bool measured = false;
};

const CreateTimes& measureCreates()
{
    static CreateTimes times;
    if (times.measured)
        return times;
    times.measured = true;

    juce::ScopedJuceInitialiser_GUI gui;
    const auto folder = juce::File::createTempFile ("shaders");
    folder.createDirectory();
    std::vector<juce::File> fresh;
    for (int i = 1; i <= kCreates; ++i)
        fresh.push_back (writeShader (folder, i));
    const auto known = writeShader (folder, 0);

    std::atomic<bool> done{false};
    video::Core core (64);
    core.getRenderTree().setFrameHook (
        [&] (video::SamplerCoreRenderTree&)
        {
            if (done)
                return;
            const auto timed = [&] (const juce::String& name, const juce::File& file)
            {
                const auto start = juce::Time::getHighResolutionTicks();
                times.compiled =
                    video::ShaderDescription::create (name, file)->isCompiled() && times.compiled;
                return juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() -
                                                                 start);
            };
            for (int i = 0; i < kCreates; ++i)
                times.cold.push_back (timed ("cold" + juce::String (i), fresh[(std::size_t)i]));
            timed ("warm", known);
            for (int i = 0; i < kCreates; ++i)
                times.cached.push_back (timed ("cached" + juce::String (i), known));
            done = true;
        });
    core.start();
    const auto deadline = juce::Time::getMillisecondCounter() + 60000;
    while (!done && core.isThreadRunning() && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (5);
    core.stop();
    folder.deleteRecursively();
    return times;
}

void setPercentiles (benchmark::State& state, std::vector<double> samples)
{
    std::sort (samples.begin(), samples.end());
    state.counters["p99_ms"] = samples[samples.size() * 99 / 100] * 1.0e3;
    state.counters["worst_ms"] = samples.back() * 1.0e3;
}

// One iteration: one create on the render thread; arg 1 compiles a source the microcode cache holds.
void BM_CreateShader (benchmark::State& state)
{
    const auto& times = measureCreates();
    const auto& samples = state.range (0) != 0 ? times.cached : times.cold;
    if (samples.size() != (std::size_t)kCreates || !times.compiled)
        return state.SkipWithError ("the shaders were not all compiled on the render thread");
    std::size_t i = 0;
    for (auto _ : state)
        state.SetIterationTime (samples[i++ % samples.size()]);
    setPercentiles (state, samples);
}
BENCHMARK (BM_CreateShader)
    ->Arg (0)
    ->Arg (1)
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (kCreates);

/** Lists the names the benchmark sets. */
struct NamesBackend : video::CaptureBackend
{
    juce::StringArray listDevices() override { return names; }
    std::unique_ptr<video::CaptureStream> openStream (int, juce::String& error) override
    {
        error = "not a camera";
        return nullptr;
    }
    juce::StringArray names;
};

struct NoCore : video::CoreBase
{
    void setOwner (void*) override {}
    void* getOwner() const override { return nullptr; }
    void postMessage (const video::ControlMessage&) override {}
};

// Four cameras listed; arg 1 changes the last name at every refresh, so the list is rebuilt.
void BM_DeviceRefresh (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    NamesBackend backend;
    backend.names = {"Cam A", "Cam B", "Cam C", "Cam D"};
    video::CaptureBackend::setCurrent (&backend);
    {
        NoCore core;
        video::SamplerDataSourceRegistrar registrar (core, juce::File());
        const bool changing = state.range (0) != 0;
        int n = 0;
        for (auto _ : state)
        {
            if (changing)
                backend.names.set (3, (++n & 1) != 0 ? "Cam D" : "Cam E");
            registrar.refreshDevices();
        }
    }
    video::CaptureBackend::setCurrent (nullptr);
}
BENCHMARK (BM_DeviceRefresh)->Arg (0)->Arg (1);

} // namespace
