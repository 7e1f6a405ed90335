/*
 * Runs each block in place through filter, crusher and wet/dry mix, with a dry copy kept for the
 * mix. Parameters reach the audio thread through atomics, and the dirty flag tells process to
 * reload the filter from them. Blocks pass unchanged until prepare has run, and again after
 * release.
 */
#include "effects/BitCrusherUnit.h"

#include "effects/BlockPieces.h"

#include "dsp/VectorKernels.h"

#include "effects/ValueChange.h"

#include <cmath>

namespace audio
{

BitCrusherUnit::BitCrusherUnit (int32_t channels) : BusUnit (channels)
{
    // Type and order stay as set here; the other four fields are replaced in the first block after
    // prepare, as dirty starts out true.
    desc.type = 7;
    desc.order = 2;
    desc.sampleRate = 44100.0;
    desc.frequency = 22050.0;
    desc.q = 0.5;
    desc.gain = 1.0;
    filters = std::make_unique<FilterSet> (channels, desc);
}

void BitCrusherUnit::setFilterQ (double value) noexcept
{
    if (!differs (value, filterQ.load (std::memory_order_relaxed)))
        return;
    filterQ.store (value, std::memory_order_relaxed);
    // This release store follows the value and pairs with the acquire exchange in process, so a
    // block that sees the flag also sees the new Q.
    dirty.store (true, std::memory_order_release);
}

void BitCrusherUnit::setFilterGain (double value) noexcept
{
    if (!differs (value, filterGain.load (std::memory_order_relaxed)))
        return;
    filterGain.store (value, std::memory_order_relaxed);
    dirty.store (true, std::memory_order_release);
}

void BitCrusherUnit::setRate (double hz) noexcept
{
    crusher.setRate (hz);
    dirty.store (true, std::memory_order_release);
}

void BitCrusherUnit::prepare (const ProcessSetup& setup)
{
    sampleRate = setup.sampleRate;
    dry.allocate (numChannels, setup.blockSize);
    view.allocate (numChannels);
    crusher.prepare (sampleRate, numChannels);
    dirty.store (true, std::memory_order_release);
}

void BitCrusherUnit::release()
{
    // The filter set is reset but kept alive, since prepare does not create one.
    filters->reset();
    crusher.release();
    view.allocate (0);
    dry.free();
    sampleRate = 0.0;
}

int BitCrusherUnit::process (juce::AudioBuffer<float>& block)
{
    if (!(sampleRate > 0.0) || dry.getNumFrames() == 0)
        return 0;
    // The flag is cleared before the values are read: a setter running in between raises it again,
    // and the next block reloads.
    if (dirty.exchange (false, std::memory_order_acquire))
    {
        desc.frequency = crusher.getRate();
        desc.q = filterQ.load (std::memory_order_relaxed);
        desc.gain = filterGain.load (std::memory_order_relaxed);
        desc.sampleRate = sampleRate;
        filters->load (desc);
    }
    forEachPiece (block, dry.getNumFrames(),
                  [this] (juce::AudioBuffer<float>& piece) { processPiece (piece); });
    return 0;
}

void BitCrusherUnit::processPiece (juce::AudioBuffer<float>& block) noexcept
{
    const int n = block.getNumSamples();
    const int channels = juce::jmin (numChannels, block.getNumChannels());
    const auto wet = static_cast<float> (mix.load (std::memory_order_relaxed));
    for (int c = 0; c < channels; ++c)
    {
        float* samples = block.getWritePointer (c);
        // The copy must precede the filter, which overwrites the samples.
        brx::copy32f (dry.getChannel (c), samples, static_cast<size_t> (n));
        filters->process (c, samples, n);
    }
    view.refer (block.getArrayOfWritePointers(), channels, n);
    // The crusher has a single phase for its channels, so it takes them together, between the two
    // loops.
    crusher.process (view);
    for (int c = 0; c < channels; ++c)
    {
        float* samples = block.getWritePointer (c);
        brx::multiplyByConstant32f (samples, wet, static_cast<size_t> (n));
        // A mix of 0.25 gives 0.25 × crushed + 0.75 × dry.
        brx::addProductWithConstant32f (samples, dry.getChannel (c), 1.0f - wet, static_cast<size_t> (n));
    }
}

} // namespace audio
