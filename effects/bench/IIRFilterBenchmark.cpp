// The generic filter engine: nanoseconds per sample per section in 512-frame blocks, and 60 s of stereo noise
// through one biquad per channel against sox's biquad doing the same (sox is timed as a whole command,
// reading and writing raw float files, so the file is long). The ratio is BM_Sox60sStereo ÷
// BM_Generic60sStereo.

#include "effects/IIRBandCutDesc.h"
#include "effects/IIRFilter.h"
#include "dsp/Backend.h"
#include "dsp/IIRFilterFactory.h"

#include "foundation/tests/support/RunTool.h"

#include <juce_core/juce_core.h>
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{

constexpr int kBlock = 512;
constexpr int kRate = 44100;
// Counts single floats, not frames: 60 × 44100 × 2 = 5,292,000 for both channels interleaved.
constexpr size_t kSixtySecondsStereo = size_t (60) * kRate * 2;

// Also starts the DSP back end, so callers take their descriptor first and only then ask
// Backend::instance() for the factory. The sox run needs this too, for its coefficients.
brx::IIRBandCutDesc benchDescriptor (int order)
{
    brx::initialiseBackend();
    brx::IIRBandCutDesc d;
    d.type = 2;
    d.sampleRate = kRate;
    d.frequency = 1200.0;
    d.q = 0.8;
    d.order = order;
    return d;
}

// The fixed seed yields the same samples on every call, so the engine and sox filter identical
// input.
std::vector<float> benchNoise (size_t n)
{
    std::mt19937 random (3);
    std::uniform_real_distribution<float> uniform (-0.25f, 0.25f);
    std::vector<float> v (n);
    for (auto& x : v)
        x = uniform (random);
    return v;
}

// Each section takes two orders, so an argument of 4 builds an order 8 filter. The counter turns
// the total work into a rate and inverts it: 1000 iterations × 512 samples × 4 sections is
// 2,048,000 units, and if they took 2.048 ms the result is 1 ns.
void BM_GenericSections (benchmark::State& state)
{
    const int sections = static_cast<int> (state.range (0));
    auto d = benchDescriptor (2 * sections);
    auto& facet = brx::Backend::instance().factory();
    auto* filter = brx::IIRFilterFactory::create (facet, &d);
    auto block = benchNoise (kBlock);

    for (auto _ : state)
    {
        filter->process (block.data(), kBlock);
        benchmark::ClobberMemory();
    }

    // Seconds per sample per section (shown with an SI prefix: "n" is nanoseconds).
    state.counters["per_sample_section"] =
        benchmark::Counter (double (state.iterations()) * kBlock * sections,
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    brx::IIRFilterFactory::destroy (facet, filter);
}

void BM_Generic60sStereo (benchmark::State& state)
{
    auto d = benchDescriptor (2);
    auto& facet = brx::Backend::instance().factory();
    // A recursive filter carries its past samples from one block to the next, so each channel
    // needs its own instance; sharing one would mix left history into right.
    brx::IIRFilter* filters[2] = {brx::IIRFilterFactory::create (facet, &d),
                                  brx::IIRFilterFactory::create (facet, &d)};
    const auto input = benchNoise (kSixtySecondsStereo);
    std::vector<float> left (input.size() / 2), right (input.size() / 2);

    for (auto _ : state)
    {
        // The same work sox does: split the interleaved file, filter, and interleave again.
        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = input[2 * i];
            right[i] = input[2 * i + 1];
        }
        for (size_t start = 0; start < left.size(); start += kBlock)
        {
            // Each channel holds 2,646,000 samples, not a multiple of 512: after 5167 full blocks
            // the last call gets the remaining 496.
            const auto n = static_cast<int32_t> (std::min<size_t> (kBlock, left.size() - start));
            filters[0]->process (left.data() + start, n);
            filters[1]->process (right.data() + start, n);
        }
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }

    for (auto*& f : filters)
        brx::IIRFilterFactory::destroy (facet, f);
}

void BM_Sox60sStereo (benchmark::State& state)
{
    // createTempFile only picks an unused name; the directory has to be created before the files
    // can be written into it.
    const auto folder = juce::File::createTempFile ("sox-bench");
    folder.createDirectory();
    const auto in = folder.getChildFile ("in.f32");
    const auto out = folder.getChildFile ("out.f32");
    const auto input = benchNoise (kSixtySecondsStereo);
    // The file is bare samples with no header, which is why the command line must state the
    // format, rate and channel count.
    in.replaceWithData (input.data(), input.size() * sizeof (float));

    auto d = benchDescriptor (2);
    // Fills d.coefficients, so it must come before the loop that prints them as biquad arguments.
    brx::IIRFilterDesc::computeCoefficients (brx::Backend::instance().factory(), d);
    juce::StringArray args{"sox",   "-V1", "-t",
                           "f32",   "-r",  juce::String (kRate),
                           "-c",    "2",   in.getFullPathName(),
                           "-t",    "f32", out.getFullPathName(),
                           "biquad"};
    for (int i = 0; i < 6; ++i)
        args.add (juce::String (d.coefficients[i], 17));

    for (auto _ : state)
    {
        if (!testing_support::runToolForOutput (args).ended)
            state.SkipWithError ("sox did not run");
    }

    folder.deleteRecursively();
}

} // namespace

BENCHMARK (BM_GenericSections)->Arg (1)->Arg (4);
BENCHMARK (BM_Generic60sStereo)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (3);
// sox works in a child process, whose CPU time is not charged to this one, so wall-clock time is
// what makes the two 60 s results comparable.
BENCHMARK (BM_Sox60sStereo)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (3);
