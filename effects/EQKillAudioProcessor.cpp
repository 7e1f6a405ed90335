/*
 * Splits a block into isolator bands and adds back those that are not killed. The splits come from
 * a DJM2000ISOPreset, while the kill states come from the preset the bank was given. setSampleRate
 * loads the filters, and prepareToPlay must have built the band buffers before processBlock has
 * any effect.
 */
#include "effects/EQKillAudioProcessor.h"

#include "effects/DJM2000ISOPreset.h"
#include "dsp/Backend.h"
#include "dsp/IIRFilterFactory.h"

namespace brio
{

EQKillAudioProcessor::EQKillAudioProcessor (int channels, int bands, EQAudioProcessorPreset* initialPreset)
    : EQFilterBank (channels, bands, initialPreset)
{
    setSampleRate (44100.0);
}

void EQKillAudioProcessor::setSampleRate (double rate)
{
    DJM2000ISOPreset isolator;
    isolator.setSampleRate (rate);
    auto& facet = brx::Backend::instance().factory();

    for (int b = 0; b < numBands; ++b)
    {
        auto* d = isolator.getBandDescriptor (b);
        if (d == nullptr)
            continue;

        // The coefficients are computed once per band, before the descriptor is handed to that
        // band's filter in each channel.
        brx::IIRFilterDesc::computeCoefficients (facet, *d);
        for (int c = 0; c < numChannels; ++c)
            if (auto* f = getFilter (b, c))
                brx::IIRFilterFactory::setDescriptor (facet, *f, *d);
    }
}

void EQKillAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    auto* p = currentPreset();
    const int n = buffer.getNumSamples();
    const int channels = usableChannels (buffer);

    // These checks must come before the split, which empties the buffer; returning here passes the
    // block through unchanged.
    if (p == nullptr || n <= 0 || n > preparedBlockSize || static_cast<int> (bandBuffers.size()) != numBands)
        return;

    splitIntoBands (buffer, channels, n);

    for (int b = 0; b < numBands; ++b)
    {
        const bool killed = p->isBandKilled (b);
        const bool killChanged = p->isKillChanged (b);
        // The split has already cleared the buffer, so skipping a band is enough to silence it.
        if (killed && !killChanged)
            continue;

        auto& band = *bandBuffers[static_cast<size_t> (b)];
        for (int c = 0; c < channels; ++c)
        {
            float* samples = band.getWritePointer (c);
            getFilter (b, c)->process (samples, n);

            // With n = 4 a kill scales the samples by 1, 0.75, 0.5, 0.25 and a release by 0, 0.25,
            // 0.5, 0.75; the next block carries on at 0 or 1.
            if (killChanged)
                for (int k = 0; k < n; ++k)
                    samples[k] *= killed ? 1.0f - float (k) / float (n) : float (k) / float (n);

            juce::FloatVectorOperations::add (buffer.getWritePointer (c), samples, n);
        }

        if (killChanged)
            p->clearKillChanged (b);
    }
}

} // namespace brio
