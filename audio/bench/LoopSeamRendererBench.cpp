// Time per 512-frame block of the loop-seam renderer, which keeps its positions and lengths in the frame
// value types, beside the same arithmetic on plain 64-bit counts (kept here as the reference, weighing with
// the library's own runs): the types must cost nothing.

#include "audio/LoopSeamRenderer.h"
#include "audio/LoopSeamWeights.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace
{

/** The renderer's arithmetic on plain counts, as it stood before the value types. */
struct PlainSeamRenderer
{
    juce::int64 loopStart = 0, loopEnd = 0, fadeLength = 0;
    bool reversed = false, skipFadeIn = false;

    // Out of line, as the library's renderer is to its callers.
    [[gnu::noinline]] void render (float* const* channels, int numSamples, juce::int64 position) noexcept
    {
        const auto skipThisFadeIn = skipFadeIn;
        skipFadeIn = false;
        const auto loopLength = loopEnd - loopStart;
        const auto fade = fadeLength;
        if (channels == nullptr || numSamples <= 0 || loopLength <= 0 || fade <= 0)
            return;
        auto distance = reversed ? loopEnd - position : position - loopStart;
        if (distance < 0)
            return;
        distance %= loopLength;
        const auto fadeOutStart = loopLength - fade;
        const auto step = 1.0 / (double)fade;
        int offset = 0;
        auto firstPass = true;
        while (offset < numSamples)
        {
            const auto count = (int)juce::jmin ((juce::int64) (numSamples - offset), loopLength - distance);
            if (distance < fade && !(firstPass && skipThisFadeIn))
                brio::weighSeamRun (channels, offset, (int)juce::jmin ((juce::int64)count, fade - distance),
                                    (double)distance * step, step);
            if (distance + count > fadeOutStart)
            {
                const auto from = (int)juce::jmax ((juce::int64)0, fadeOutStart - distance);
                brio::weighSeamRun (channels, offset + from, count - from,
                                    (double)(loopLength - distance - from) * step, -step);
            }
            offset += count;
            distance = 0;
            firstPass = false;
        }
    }
};

constexpr int kBlock = 512;
constexpr juce::int64 kLoopLength = 44100;
constexpr juce::int64 kFade = 220;

struct Buffers
{
    std::vector<float> left = std::vector<float> (kBlock, 0.5f), right = std::vector<float> (kBlock, 0.5f);
    std::array<float*, 3> channels{left.data(), right.data(), nullptr};
};

void BM_LoopSeamRendererBlock (benchmark::State& state)
{
    brio::LoopSeamRenderer renderer (kFade);
    renderer.setLoopEnd (kLoopLength);
    Buffers buffers;
    juce::int64 position = kLoopLength - 300; // every block meets a seam now and then
    for (auto _ : state)
    {
        renderer.render (buffers.channels.data(), kBlock, position);
        position = (position + kBlock) % (2 * kLoopLength);
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_LoopSeamRendererBlock);

void BM_LoopSeamRendererPlainCountsBlock (benchmark::State& state)
{
    PlainSeamRenderer renderer;
    renderer.loopEnd = kLoopLength;
    renderer.fadeLength = kFade;
    Buffers buffers;
    juce::int64 position = kLoopLength - 300;
    for (auto _ : state)
    {
        renderer.render (buffers.channels.data(), kBlock, position);
        position = (position + kBlock) % (2 * kLoopLength);
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_LoopSeamRendererPlainCountsBlock);

} // namespace
