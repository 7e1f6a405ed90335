// The vector entries against what JUCE (or the C library) does for the same work, on 512 and 16,384 floats.
// Each pair shares its data and sizes, so the ratio of the two times is the entries' overhead or gain. The
// interleavers move stereo: the argument is the total number of samples.

#include "dsp/Backend.h"
#include "dsp/VectorKernels.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{

// One instance serves one benchmark run. It is built before the timed loop, so allocating and
// filling the vectors stays out of the measured time. All four vectors have n elements, and c
// starts at zero because nothing here fills it.
struct Buffers
{
    explicit Buffers (std::size_t n) : a (n), b (n), c (n), shorts (n)
    {
        // Runs before any kernel is called. The JUCE and memcpy benchmarks build the same struct,
        // so both sides of a pair start from the same set-up.
        brx::initialiseBackend();
        for (std::size_t i = 0; i < n; ++i)
        {
            // A ramp that repeats every 200 elements: i = 0 gives -1.0, i = 100 gives 0.0 and i =
            // 199 gives 0.99. The values stay inside [-1, 1), so the 16-bit conversions are timed
            // on samples within full scale.
            a[i] = float (i % 200) / 100.0f - 1.0f;
            b[i] = 0.5f;
            // The product is narrowed to 16 bits. With 512 elements the largest is 511 * 37 =
            // 18907, so none is negative; from i = 886 (32782, stored as -32754) the larger size
            // wraps and has both signs.
            shorts[i] = static_cast<int16_t> (i * 37);
        }
    }

    std::vector<float> a, b, c;
    std::vector<int16_t> shorts;
};

std::size_t sizeOf (const benchmark::State& state)
{
    return static_cast<std::size_t> (state.range (0));
}

void finish (benchmark::State& state)
{
    // Counts samples, not frames, so an interleaver that moves 256 stereo frames reports 512
    // items, the same unit as the plain kernels.
    state.SetItemsProcessed (state.iterations() * state.range (0));
}

void BM_brx_copy32f (benchmark::State& state)
{
    Buffers x (sizeOf (state));
    for (auto _ : state)
    {
        brx::copy32f (x.c.data(), x.a.data(), x.a.size());
        // A barrier for the compiler: memory counts as observed here, so the stores of one pass
        // are not put off or merged into the next.
        benchmark::ClobberMemory();
    }
    finish (state);
}

void BM_memcpy_copy32f (benchmark::State& state)
{
    Buffers x (sizeOf (state));
    for (auto _ : state)
    {
        std::memcpy (x.c.data(), x.a.data(), x.a.size() * sizeof (float));
        benchmark::ClobberMemory();
    }
    finish (state);
}

void BM_brx_multiplyByConstant32f (benchmark::State& state)
{
    Buffers x (sizeOf (state));
    for (auto _ : state)
    {
        // Works in place, so each pass multiplies the result of the pass before it. The JUCE
        // partner does the same.
        brx::multiplyByConstant32f (x.a.data(), 1.0001f, x.a.size());
        benchmark::ClobberMemory();
    }
    finish (state);
}

void BM_juce_multiplyByConstant32f (benchmark::State& state)
{
    Buffers x (sizeOf (state));
    for (auto _ : state)
    {
        juce::FloatVectorOperations::multiply (x.a.data(), 1.0001f, int (x.a.size()));
        benchmark::ClobberMemory();
    }
    finish (state);
}

void BM_brx_addProduct32f (benchmark::State& state)
{
    Buffers x (sizeOf (state));
    for (auto _ : state)
    {
        // Accumulates into c, which is not reset between passes: a[0] * b[0] is -0.5, so c[0] is
        // -2.0 after four passes.
        brx::addProduct32f (x.c.data(), x.a.data(), x.b.data(), x.a.size());
        benchmark::ClobberMemory();
    }
    finish (state);
}

void BM_juce_addProduct32f (benchmark::State& state)
{
    Buffers x (sizeOf (state));
    for (auto _ : state)
    {
        juce::FloatVectorOperations::addWithMultiply (x.c.data(), x.a.data(), x.b.data(), int (x.a.size()));
        benchmark::ClobberMemory();
    }
    finish (state);
}

void BM_brx_convert32fTo16s (benchmark::State& state)
{
    Buffers x (sizeOf (state));
    for (auto _ : state)
    {
        brx::convert32fTo16s (x.shorts.data(), x.a.data(), x.a.size());
        benchmark::ClobberMemory();
    }
    finish (state);
}

void BM_juce_convert32fTo16s (benchmark::State& state)
{
    Buffers x (sizeOf (state));
    using namespace juce;
    for (auto _ : state)
    {
        // The pointer types fix sample format, byte order and layout at compile time. Both sides
        // are native-endian and non-interleaved, which matches the flat arrays that the brx entry
        // takes.
        AudioData::Pointer<AudioData::Int16, AudioData::NativeEndian, AudioData::NonInterleaved,
                           AudioData::NonConst>
            dest (x.shorts.data());
        dest.convertSamples (AudioData::Pointer<AudioData::Float32, AudioData::NativeEndian,
                                                AudioData::NonInterleaved, AudioData::Const> (x.a.data()),
                             int (x.a.size()));
        benchmark::ClobberMemory();
    }
    finish (state);
}

void BM_brx_interleave32f (benchmark::State& state)
{
    Buffers x (sizeOf (state));
    // Two channels share the one vector, so 16384 samples make 8192 frames.
    const std::size_t frames = x.a.size() / 2;
    // The second channel starts where the first ends, in the same allocation. A null entry closes
    // the list after the two channels.
    const float* channels[] = {x.a.data(), x.a.data() + frames, nullptr};
    for (auto _ : state)
    {
        brx::interleave32f (x.c.data(), channels, 2, frames);
        benchmark::ClobberMemory();
    }
    finish (state);
}

using Float = juce::AudioData::Format<juce::AudioData::Float32, juce::AudioData::NativeEndian>;

void BM_juce_interleave32f (benchmark::State& state)
{
    Buffers x (sizeOf (state));
    const std::size_t frames = x.a.size() / 2;
    const float* channels[] = {x.a.data(), x.a.data() + frames, nullptr};
    for (auto _ : state)
    {
        // JUCE takes the source first and the destination second, the reverse of the brx entry,
        // and each wrapper carries its own channel count.
        juce::AudioData::interleaveSamples (juce::AudioData::NonInterleavedSource<Float>{channels, 2},
                                            juce::AudioData::InterleavedDest<Float>{x.c.data(), 2},
                                            int (frames));
        benchmark::ClobberMemory();
    }
    finish (state);
}

void BM_brx_deinterleave16sTo32f (benchmark::State& state)
{
    Buffers x (sizeOf (state));
    const std::size_t frames = x.a.size() / 2;
    // The output is split the same way: the first half of c receives channel 0 and the second half
    // channel 1.
    float* channels[] = {x.c.data(), x.c.data() + frames, nullptr};
    for (auto _ : state)
    {
        brx::deinterleave16sTo32f (channels, x.shorts.data(), 2, frames);
        benchmark::ClobberMemory();
    }
    finish (state);
}

void BM_juce_deinterleave16sTo32f (benchmark::State& state)
{
    Buffers x (sizeOf (state));
    const std::size_t frames = x.a.size() / 2;
    float* channels[] = {x.c.data(), x.c.data() + frames, nullptr};
    using namespace juce;
    using Source = AudioData::Format<AudioData::Int16, AudioData::NativeEndian>;
    using Dest = AudioData::Format<AudioData::Float32, AudioData::NativeEndian>;
    for (auto _ : state)
    {
        // JUCE's Int16 format wants uint16_t pointers. The cast only changes the pointer type;
        // reading a signed integer through its unsigned counterpart is allowed by the aliasing
        // rules.
        AudioData::deinterleaveSamples (
            AudioData::InterleavedSource<Source>{reinterpret_cast<const uint16_t*> (x.shorts.data()), 2},
            AudioData::NonInterleavedDest<Dest>{channels, 2}, int (frames));
        benchmark::ClobberMemory();
    }
    finish (state);
}

} // namespace

// Keep the arguments of a pair equal, or their times cannot be compared. Sizes for the
// interleavers must be even: 513 would move 256 frames, yet finish() would count 513 items.
BENCHMARK (BM_brx_copy32f)->Arg (512)->Arg (16384);
BENCHMARK (BM_memcpy_copy32f)->Arg (512)->Arg (16384);
BENCHMARK (BM_brx_multiplyByConstant32f)->Arg (512)->Arg (16384);
BENCHMARK (BM_juce_multiplyByConstant32f)->Arg (512)->Arg (16384);
BENCHMARK (BM_brx_addProduct32f)->Arg (512)->Arg (16384);
BENCHMARK (BM_juce_addProduct32f)->Arg (512)->Arg (16384);
BENCHMARK (BM_brx_convert32fTo16s)->Arg (512)->Arg (16384);
BENCHMARK (BM_juce_convert32fTo16s)->Arg (512)->Arg (16384);
BENCHMARK (BM_brx_interleave32f)->Arg (512)->Arg (16384);
BENCHMARK (BM_juce_interleave32f)->Arg (512)->Arg (16384);
BENCHMARK (BM_brx_deinterleave16sTo32f)->Arg (512)->Arg (16384);
BENCHMARK (BM_juce_deinterleave16sTo32f)->Arg (512)->Arg (16384);
