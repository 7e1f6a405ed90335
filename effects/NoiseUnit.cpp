/*
 * Turns each channel into its dry-scaled input plus band-passed noise from that channel's own
 * generator. The setters here store atomics and raise a dirty flag; process takes the flag,
 * reloads the filters and works through the block in pieces that fit the noise buffer allocated by
 * prepare. Before prepare and after release, blocks pass unchanged.
 */
#include "effects/NoiseUnit.h"

#include "effects/BlockPieces.h"
#include "effects/ClearBufferProcessor.h"
#include "effects/UniformNoiseGeneratorDesc.h"

#include "dsp/Backend.h"
#include "dsp/NoiseGeneratorFactory.h"
#include "dsp/VectorKernels.h"

#include "effects/ValueChange.h"

#include <cmath>

namespace audio
{

NoiseUnit::NoiseUnit (int32_t channels)
    : BusUnit (channels),
      generators (new brx::NoiseGenerator*[static_cast<size_t> (juce::jmax (0, channels))]())
{
    auto& facet = brx::Backend::instance().noiseFactory();
    const brx::UniformNoiseGeneratorDesc uniform (0.0f, 1.0f);
    for (int c = 0; c < numChannels; ++c)
    {
        // The slots start out null and stay null when the factory returns no generator, a case
        // processPiece checks for.
        auto*& generator = generators[static_cast<size_t> (c)];
        generator = brx::NoiseGeneratorFactory::create (facet);
        if (generator != nullptr)
            brx::NoiseGeneratorFactory::setDescriptor (facet, *generator, uniform);
    }
    desc.type = 4;
    desc.order = 2;
    desc.sampleRate = 44100.0;
    desc.frequency = 50.0;
    desc.q = 0.5;
    bands = std::make_unique<FilterSet> (channels, desc);
    // Zero marks the unit as unprepared, so process passes blocks until prepare supplies a rate.
    sampleRate = 0.0;
}

NoiseUnit::~NoiseUnit()
{
    auto& facet = brx::Backend::instance().noiseFactory();
    for (int c = 0; c < numChannels; ++c)
        brx::NoiseGeneratorFactory::destroy (facet, generators[static_cast<size_t> (c)]);
}

void NoiseUnit::store (std::atomic<double>& field, double value) noexcept
{
    if (!differs (value, field.load (std::memory_order_relaxed)))
        return;
    field.store (value, std::memory_order_relaxed);
    // Raised after the value is stored, with release order paired with the acquire in process: a
    // block that sees the flag also sees the new value.
    dirty.store (true, std::memory_order_release);
}

void NoiseUnit::setFrequency (double hz) noexcept
{
    store (frequency, hz);
}

void NoiseUnit::setQ (double value) noexcept
{
    store (q, value);
}

void NoiseUnit::setNoiseGain (double value) noexcept
{
    store (noiseGain, value);
}

void NoiseUnit::prepare (const ProcessSetup& setup)
{
    sampleRate = setup.sampleRate;
    noise.allocate (numChannels, setup.blockSize);
    ClearBufferProcessor<ChannelsBuffer<float>, float>().process (noise);
}

void NoiseUnit::release()
{
    bands->reset();
    noise.free();
    sampleRate = 0.0;
    // Makes the first block after the next prepare load the filters again, with that prepare's
    // sample rate.
    dirty.store (true, std::memory_order_release);
}

int NoiseUnit::process (juce::AudioBuffer<float>& block)
{
    if (!(sampleRate > 0.0) || noise.getNumFrames() == 0)
        return 0;
    // The flag is cleared before the values are read, so a setter storing in between raises it
    // again and the next block reloads.
    if (dirty.exchange (false, std::memory_order_acquire))
    {
        desc.sampleRate = sampleRate;
        desc.frequency = frequency.load (std::memory_order_relaxed);
        desc.q = q.load (std::memory_order_relaxed);
        bands->load (desc);
    }
    // The noise buffer holds only the prepared number of frames: with 512 prepared, a block of
    // 1200 needs at least three pieces.
    forEachPiece (block, noise.getNumFrames(),
                  [this] (juce::AudioBuffer<float>& piece) { processPiece (piece); });
    return 0;
}

void NoiseUnit::processPiece (juce::AudioBuffer<float>& block) noexcept
{
    const int n = block.getNumSamples();
    const int channels = juce::jmin (numChannels, block.getNumChannels());
    const double dry = dryGain.load (std::memory_order_relaxed);
    const auto added = static_cast<float> (noiseGain.load (std::memory_order_relaxed) *
                                           level.load (std::memory_order_relaxed));
    for (int c = 0; c < channels; ++c)
    {
        float* samples = block.getWritePointer (c);
        // A dry gain of 0 or less, or NaN, clears the channel; unlike multiplying by 0, this also
        // removes NaN or infinite input samples.
        if (dry > 0.0)
            brx::multiplyByConstant32f (samples, static_cast<float> (dry), static_cast<size_t> (n));
        else
            brx::zero32f (samples, static_cast<size_t> (n));

        auto* generator = generators[static_cast<size_t> (c)];
        // The dry scaling above has already happened, so a channel without a generator still
        // carries its dry signal.
        if (generator == nullptr)
            continue;
        float* channelNoise = noise.getChannel (c);
        generator->generate (channelNoise, n);
        bands->process (c, channelNoise, n);
        brx::addProductWithConstant32f (samples, channelNoise, added, static_cast<size_t> (n));
    }
}

} // namespace audio
