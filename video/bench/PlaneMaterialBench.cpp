// Plane materials and the built-in shaders: looking a resource up in the bundles, one frame of a plane's
// material work (an effect model with every part changed, a behaviour step and a smoothing step), and the
// GPU time of one 1280 x 720 frame of each mixer and sampler transition beside the identity program in the
// same run. Needs a display (run it under Xvfb).

#include "video/core/Core.h"
#include "video/fx/FxModel.h"
#include "video/core/Modifier.h"
#include "video/resources/ResourceBundle.h"
#include "video/bench/support/RenderThreadMeasure.h"
#include "video/tests/support/Offscreen.h"

#include <OGRE/OgreGpuProgramParams.h>
#include <OGRE/OgreHighLevelGpuProgram.h>
#include <OGRE/OgreHighLevelGpuProgramManager.h>

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <numeric>
#include <vector>

namespace
{

// Like kGpuFrames, this is both the number of samples taken and the iteration count of the
// benchmark that reports them.
constexpr int kModifierFrames = 2000;
constexpr int kGpuFrames = 20;

/** A plane with nothing to apply effect models to. */
struct BenchModifier final : video::Modifier
{
    using Modifier::Modifier;
    void setFxModel (int, video::FxModel&, bool, bool, bool, bool) override {}
};

/** Seconds per measured frame, by what was measured; taken once on the render thread of a core without
    views. */
struct Measured
{
    std::vector<double> modifierFrames;
    // Keyed by the names in gpuPrograms(), with kGpuFrames samples for each program measured.
    std::map<std::string, std::vector<double>> gpuFrames;
};

double seconds (juce::int64 since)
{
    return juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - since);
}

// The position in this list is the argument of BM_GpuFrame: 4 stands for shadersBenchSplit, which
// measureGpu has to create before it builds the materials. The list is a static inside the
// function because the benchmark registration already needs its size during static initialisation.
const std::vector<std::string>& gpuPrograms()
{
    static const std::vector<std::string> programs{
        "halvorn_fx_identity", "halvorn_transition_fade", "halvorn_sampler_mixer_layered",
        "halvorn_sampler_mixer_blended", "shadersBenchSplit", "halvorn_sampler_transition_add",
        "halvorn_sampler_transition_fixed_stripes", "halvorn_sampler_transition_layered",
        "halvorn_sampler_transition_layered_inv", "halvorn_sampler_transition_multiply",
        "halvorn_sampler_transition_screen", "halvorn_sampler_transition_stripes",
        // The effects and the transitions, with identity and fade above as their baselines.
        "halvorn_fx_array", "halvorn_fx_bloom", "halvorn_fx_brick", "halvorn_fx_cathodeRayTube",
        "halvorn_fx_charcoal", "halvorn_fx_colorEdge", "halvorn_fx_contrastless", "halvorn_fx_contrastmore",
        "halvorn_fx_flash", "halvorn_fx_kaleidoscope", "halvorn_fx_lenseDistortion",
        "halvorn_fx_radiaDisplace", "halvorn_fx_ripple", "halvorn_fx_stripes", "halvorn_fx_swirl",
        "halvorn_fx_timedFade", "halvorn_fx_volume", "halvorn_fx_waveLine", "halvorn_fx_zoomBlur",
        "halvorn_fx_pictureControl", "halvorn_transition_add", "halvorn_transition_multiply",
        "halvorn_transition_screen", "halvorn_transition_alphamap", "halvorn_transition_compress",
        "halvorn_transition_elastic", "halvorn_transition_flash", "halvorn_transition_mozaic",
        "halvorn_transition_pixelate", "halvorn_transition_push", "halvorn_transition_rgbshift",
        "halvorn_transition_ripple", "halvorn_transition_swap", "halvorn_transition_wipe",
        "halvorn_transition_wiperainbow", "halvorn_transition_zoom"};
    return programs;
}

void measureModifier (Measured& measured)
{
    BenchModifier modifier ("benchModifier");
    modifier.setFragmentProgram ("halvorn_transition_fade");
    modifier.applyDescription (juce::URL ("halvorn_transition_fade/?behaviour=strobe"));
    modifier.setUniform ("progress", true, false, 0.3f);
    video::FxModel model;
    model.setShaderUri (0, "halvorn_transition_fade/?clock=true&alphaA=0.5");
    model.setEnabled (true);
    for (const auto* name : {"alphaB", "alphaC", "hueM", "contrastM"})
        model.setNamedParameter (name, 0.5f);
    measured.modifierFrames.reserve (kModifierFrames);
    for (int frame = 0; frame < kModifierFrames; ++frame)
    {
        // Marked anew before every frame, outside the timed part, so that each sample covers a
        // model with all its parts changed and not just the first one.
        model.setAllChanged (true);
        // The remainder is taken first, then divided as a double: frame 250 gives 50 / 100.0 =
        // 0.5.
        model.setIntensity (frame % 100 / 100.0);
        // The value runs from 0 to 6 and starts over, so it differs from the previous frame's and
        // the smoothing step gets something new each time.
        modifier.setSmoothedUniform ("intensity", (float)(frame % 7));
        const auto start = juce::Time::getHighResolutionTicks();
        modifier.applyEffectModel (model, true, true, true, true);
        modifier.tickBehaviour();
        modifier.stepSmoothedUniform();
        measured.modifierFrames.push_back (seconds (start));
    }
}

void measureGpu (Measured& measured)
{
    // The name must match the entry in gpuPrograms(), since the loop below finds this program by
    // it like the others.
    auto split = Ogre::HighLevelGpuProgramManager::getSingleton().createProgram (
        "shadersBenchSplit", "Popular", "glsl", Ogre::GPT_FRAGMENT_PROGRAM);
    split->setSourceFile ("halvorn_sampler_mixer_split.glsl");
    split->load();
    std::vector<std::string> inputs;
    for (int k = 0; k < 8; ++k)
    {
        inputs.push_back ("benchInput" + std::to_string (k));
        video_testing::makeTexture (inputs.back(), 256, 256,
                                    [k] (float u, float v) {
                                        return std::array<float, 4>{u, v, (float)k / 8.0f, 1.0f};
                                    });
    }
    video_testing::Offscreen offscreen (1280, 720);
    for (const auto& program : gpuPrograms())
    {
        const auto material = video_testing::makeProgramMaterial ("bench_" + program, program, inputs);
        auto parameters = material->getTechnique (0)->getPass (0)->getFragmentProgramParameters();
        // The same constants are offered to every program, though not all need declare them. Ogre
        // throws on an unknown name unless this is set, so it has to come before the first
        // setNamedConstant.
        parameters->setIgnoreMissingParams (true);
        for (int k = 0; k < 8; ++k)
        {
            // Input 2 has the letter C: textureC is set to texture unit 2, and alphaC,
            // samplerCIsActive and textureRatioC go with it.
            const std::string letter (1, (char)('A' + k));
            parameters->setNamedConstant ("texture" + letter, k);
            parameters->setNamedConstant ("alpha" + letter, 0.7f);
            parameters->setNamedConstant ("sampler" + letter + "IsActive", 1.0f);
            parameters->setNamedConstant ("textureRatio" + letter, Ogre::Vector3 (1.0f, 1.0f, 1.0f));
        }
        parameters->setNamedConstant ("inputXCount", 8.0f);
        parameters->setNamedConstant ("progress", 0.5f);
        parameters->setNamedConstant ("intensity", 0.7f);
        parameters->setNamedConstant ("parameter", 0.6f);
        // Left untimed, so that the cost of the first draw stays out of the samples.
        offscreen.drawAndWait (material->getName()); // links the program
        auto& frames = measured.gpuFrames[program];
        for (int frame = 0; frame < kGpuFrames; ++frame)
        {
            const auto start = juce::Time::getHighResolutionTicks();
            offscreen.drawAndWait (material->getName());
            frames.push_back (seconds (start));
        }
    }
}

const Measured& measure()
{
    // The flag is set before the work begins: a run cut short by an exception is not started
    // again, and later callers get the samples stored so far.
    static Measured measured;
    static bool done = false;
    if (done)
        return measured;
    done = true;
    video_bench::measureOnRenderThread (
        [&]
        {
            measureModifier (measured);
            measureGpu (measured);
        });
    return measured;
}

void BM_BundleLookup (benchmark::State& state)
{
    const auto& shaders = video::ResourceBundle::getShaders();
    size_t i = 0, size = 0;
    for (auto _ : state)
    {
        // The index wraps round, so with 3 entries the fourth pass looks up entry 0 again.
        // DoNotOptimize keeps the compiler from dropping a lookup whose result is not used.
        benchmark::DoNotOptimize (shaders.lookUp (shaders.getEntry (i % shaders.getNumEntries()).name, size));
        ++i;
    }
}
BENCHMARK (BM_BundleLookup);

// Counters in microseconds.
void BM_ModifierFrame (benchmark::State& state)
{
    video_bench::reportTimes (state, measure().modifierFrames, 1e6);
}
BENCHMARK (BM_ModifierFrame)->UseManualTime()->Iterations (kModifierFrames);

// Counters in milliseconds per 1280 x 720 frame; compare with identity's (effects, mixers) and fade's.
void BM_GpuFrame (benchmark::State& state)
{
    const auto& program = gpuPrograms()[(size_t)state.range (0)];
    state.SetLabel (program);
    const auto& frames = measure().gpuFrames;
    const auto found = frames.find (program);
    // A program without samples is reported with an empty list; find is used because the map is
    // const and operator[] would have to insert.
    video_bench::reportTimes (state, found == frames.end() ? std::vector<double>() : found->second, 1e3);
}
// DenseRange includes both ends, hence the - 1: a list of 3 names would give the arguments 0, 1
// and 2.
BENCHMARK (BM_GpuFrame)
    ->DenseRange (0, (int)gpuPrograms().size() - 1)
    ->UseManualTime()
    ->Iterations (kGpuFrames);

} // namespace
