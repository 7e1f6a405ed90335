/*
 * Filters a block through the preset's bands, either one after another in place or side by side on
 * copies that are mixed back with a gain per band. configureBand loads the filters and setBandGain
 * sets the mix gains, which the parallel path alone uses. A new gain is kept with the old one and
 * a changed flag, so that mixBand can ramp between them over one block. Kill changes come from the
 * preset, and are cleared here after the parallel path has faded the band.
 */
#include "effects/EqualizerAudioProcessor.h"

#include "dsp/Backend.h"
#include "dsp/IIRFilterFactory.h"

namespace brio
{
namespace
{

    constexpr float kThird = 1.0f / 3.0f;

} // namespace

EqualizerAudioProcessor::EqualizerAudioProcessor (int channels, int bands,
                                                  EQAudioProcessorPreset* initialPreset)
    : EQFilterBank (channels, bands, initialPreset)
{
    // One entry per filter, as the filters are counted; only the first numBands are used.
    const auto entries = static_cast<size_t> (std::max (numChannels * numBands, numBands));
    bandGain = std::make_unique<std::atomic<float>[]> (entries);
    previousBandGain = std::make_unique<float[]> (entries);
    bandGainChanged = std::make_unique<bool[]> (entries);

    for (size_t i = 0; i < entries; ++i)
    {
        // Current and previous gain start equal with no change flagged, so the first block is
        // mixed without a ramp.
        bandGain[i].store (kThird);
        previousBandGain[i] = kThird;
        bandGainChanged[i] = false;
    }
}

void EqualizerAudioProcessor::setBand (const brx::IIRFilterDesc& descriptor, int band, float gain)
{
    configureBand (descriptor, band);
    setBandGain (band, gain);
}

void EqualizerAudioProcessor::setBandGain (int band, float gain) noexcept
{
    if (band < 0 || band >= numBands)
        return;

    const auto b = static_cast<size_t> (band);
    // The old gain must be saved before the store, because the next ramp starts from it: setting
    // 0.5 after 1.0 ramps from 1.0 towards 0.5.
    previousBandGain[b] = bandGain[b].load (std::memory_order_relaxed);
    bandGain[b].store (gain, std::memory_order_relaxed);
    bandGainChanged[b] = true;
}

float EqualizerAudioProcessor::getBandGain (int band) const noexcept
{
    return band >= 0 && band < numBands
               ? bandGain[static_cast<size_t> (band)].load (std::memory_order_relaxed)
               : 0.0f;
}

void EqualizerAudioProcessor::configureBand (const brx::IIRFilterDesc& descriptor, int band)
{
    auto& facet = brx::Backend::instance().factory();
    // getFilter returns null for a band out of range, so such a call changes nothing.
    for (int c = 0; c < numChannels; ++c)
        if (auto* f = getFilter (band, c))
            brx::IIRFilterFactory::setDescriptor (facet, *f, descriptor);
}

void EqualizerAudioProcessor::rebuildFilters()
{
    bypassAllFilters();
    // The new filters have no descriptor, so the bands must be configured again after a rebuild.
    // After the swap, fresh holds the old set, and that is the one destroyed.
    auto fresh = makeFilters();
    filters.swap (fresh);
    destroyFilters (fresh.get());

    for (int i = 0; i < numChannels * numBands; ++i)
        if (auto* f = filters[static_cast<size_t> (i)])
            f->setBypassed (false);
}

void EqualizerAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    auto* p = currentPreset();
    const int n = buffer.getNumSamples();
    const int channels = usableChannels (buffer);

    if (p == nullptr || n <= 0)
        return;

    // The series path works in place and takes a block of any length. The parallel path needs band
    // buffers that are long enough; without them the block passes unchanged.
    if (!p->isParallel())
        processSeries (buffer, channels, n);
    else if (n <= preparedBlockSize && static_cast<int> (bandBuffers.size()) == numBands)
        processParallel (*p, buffer, channels, n);
}

bool EqualizerAudioProcessor::isSilentAtRest() const noexcept
{
    const auto* p = currentPreset();
    // In series the mix gains and kill flags play no part, so only the filters' memory can keep
    // the equaliser from being at rest.
    if (p == nullptr || !p->isParallel())
        return bandsAtRest (false);
    // A killed band is skipped with its gain change, silence or not; any other band's change ramps.
    for (int b = 0; b < numBands; ++b)
        if (bandGainChanged[static_cast<size_t> (b)] && !p->isBandKilled (b))
            return false;
    return bandsAtRest (true);
}

void EqualizerAudioProcessor::processSeries (juce::AudioBuffer<float>& buffer, int channels, int n) noexcept
{
    // Each band filters what the band before it left in the buffer.
    for (int c = 0; c < channels; ++c)
        for (int b = 0; b < numBands; ++b)
        {
            // A filter can still ring from earlier blocks and write sound into a silent buffer, so
            // the clear flag must not survive.
            buffer.setNotClear();
            getFilter (b, c)->process (buffer.getWritePointer (c), n);
        }
}

void EqualizerAudioProcessor::processParallel (EQAudioProcessorPreset& p, juce::AudioBuffer<float>& buffer,
                                               int channels, int n) noexcept
{
    splitIntoBands (buffer, channels, n);

    for (int b = 0; b < numBands; ++b)
    {
        const bool killed = p.isBandKilled (b);
        const bool killChanged = p.isKillChanged (b);
        // A killed band leaves here with its gain flag still set. On release, mixBand fades in
        // from 0 to the current gain, and the flag is then cleared.
        if (killed && !killChanged)
            continue;

        for (int c = 0; c < channels; ++c)
        {
            auto& band = *bandBuffers[static_cast<size_t> (b)];
            band.setNotClear();
            getFilter (b, c)->process (band.getWritePointer (c), n);
            mixBand (b, killed, killChanged, buffer, c, n);
        }

        // mixBand reads this flag for each channel, so it may be cleared only after the channel
        // loop; otherwise the first channel would ramp and the others would jump.
        bandGainChanged[static_cast<size_t> (b)] = false;
        if (killChanged)
            p.clearKillChanged (b);
    }
}

void EqualizerAudioProcessor::mixBand (int b, bool killed, bool killChanged, juce::AudioBuffer<float>& buffer,
                                       int c, int n) noexcept
{
    const auto index = static_cast<size_t> (b);
    auto& band = *bandBuffers[index];
    float* samples = band.getWritePointer (c);
    const float gain = bandGain[index].load (std::memory_order_relaxed);
    const float previous = previousBandGain[index];

    if (killChanged)
    {
        // A kill fades the band out from its previous gain; a release fades it in from 0 to its gain.
        const float start = killed ? previous : 0.0f;
        // Over n = 3 samples, a kill from 0.9 scales by 0.9, 0.6, 0.3, and a release to 0.6 scales
        // by 0, 0.2, 0.4. The end value itself falls on the next block's first sample.
        const float step = killed ? -previous / float (n) : gain / float (n);

        // A fade from or to zero gain adds nothing to the mix; processParallel still clears the
        // kill change afterwards.
        if ((killed ? previous : gain) == 0.0f)
        {
            juce::FloatVectorOperations::clear (samples, n);
            return;
        }

        for (int k = 0; k < n; ++k)
            samples[k] *= start + float (k) * step;
        juce::FloatVectorOperations::add (buffer.getWritePointer (c), samples, n);
        return;
    }

    // Setting the same gain again raises the flag but needs no ramp, so it falls through to the
    // constant mix below.
    if (bandGainChanged[index] && previous != gain)
    {
        float* out = buffer.getWritePointer (c);
        // From 1.0 to 0.5 over 4 samples the step is -0.125, giving factors 1.0, 0.875, 0.75,
        // 0.625; the next block continues at 0.5.
        const float step = (gain - previous) / float (n);
        for (int k = 0; k < n; ++k)
            out[k] += samples[k] * (previous + float (k) * step);
        return;
    }

    // The band's filter has already run by now, so its memory stays current even while a zero gain
    // keeps it out of the mix.
    if (gain == 0.0f || band.hasBeenCleared())
        return;

    // A buffer flagged clear holds zeros, so adding into it is the copy.
    if (gain == 1.0f)
        juce::FloatVectorOperations::add (buffer.getWritePointer (c), samples, n);
    else
        juce::FloatVectorOperations::addWithMultiply (buffer.getWritePointer (c), samples, gain, n);
}

} // namespace brio
