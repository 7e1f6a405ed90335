/*
 * Owns the filters and band buffers on which the equaliser and the kill bank build their
 * processing. Filters live from construction to destruction, while the buffers exist between
 * prepareToPlay and releaseResources. A derived processBlock calls splitIntoBands, filters the
 * copies and sums them back into the emptied buffer.
 */
#include "effects/EQFilterBank.h"

#include "dsp/Backend.h"
#include "dsp/IIRFilterFactory.h"

namespace brio
{

// makeFilters reads numChannels and numBands, so both must stay declared before filters in the
// class: members are initialised in declaration order.
EQFilterBank::EQFilterBank (int channels, int bands, EQAudioProcessorPreset* initialPreset)
    : BrioAudioProcessor ("Equalizer", channels, channels), numChannels (std::max (channels, 0)),
      numBands (std::max (bands, 0)), preset (initialPreset), filters (makeFilters())
{
}

EQFilterBank::~EQFilterBank()
{
    // The smart pointer frees just the array of pointers; the filters themselves have to go back
    // through the factory.
    destroyFilters (filters.get());
}

std::unique_ptr<brx::IIRFilter* []> EQFilterBank::makeFilters() const {
    auto& facet = brx::Backend::instance().factory();
    const int count = numChannels * numBands;
    auto set = std::make_unique<brx::IIRFilter*[]> (static_cast<size_t> (count));

    for (int i = 0; i < count; ++i)
        set[static_cast<size_t> (i)] = brx::IIRFilterFactory::create (facet, nullptr);
    return set;
}

void EQFilterBank::destroyFilters (brx::IIRFilter** set) const noexcept
{
    if (set == nullptr)
        return;

    auto& facet = brx::Backend::instance().factory();
    // Both counts are const, so a set from makeFilters always has this length.
    for (int i = 0; i < numChannels * numBands; ++i)
        brx::IIRFilterFactory::destroy (facet, set[i]);
}

void EQFilterBank::setPreset (EQAudioProcessorPreset* newPreset) noexcept
{
    // Release pairs with the acquire in currentPreset, so a thread that sees the new pointer also
    // sees the preset's contents.
    preset.store (newPreset, std::memory_order_release);
}

brx::IIRFilter* EQFilterBank::getFilter (int band, int channel) const noexcept
{
    if (band < 0 || band >= numBands || channel < 0 || channel >= numChannels)
        return nullptr;
    // A channel's bands lie side by side: with 3 bands, band 1 of channel 1 is at 1 + 1 * 3 = 4.
    return filters[static_cast<size_t> (band + channel * numBands)];
}

void EQFilterBank::bypassAllFilters() noexcept
{
    for (int i = 0; i < numChannels * numBands; ++i)
        if (auto* f = filters[static_cast<size_t> (i)])
            f->setBypassed (true);
}

void EQFilterBank::prepareToPlay (double, int samplesPerBlock)
{
    for (int i = 0; i < numChannels * numBands; ++i)
        if (auto* f = filters[static_cast<size_t> (i)])
            f->reset();

    bandBuffers.clear();
    for (int b = 0; b < numBands; ++b)
        bandBuffers.push_back (
            std::make_unique<juce::AudioBuffer<float>> (numChannels, std::max (samplesPerBlock, 0)));
    preparedBlockSize = std::max (samplesPerBlock, 0);
}

void EQFilterBank::releaseResources()
{
    bandBuffers.clear();
    preparedBlockSize = 0;
}

bool EQFilterBank::bandsAtRest (bool withKills) const noexcept
{
    const auto* p = currentPreset();
    for (int b = 0; b < numBands; ++b)
    {
        if (withKills && p != nullptr)
        {
            // A pending change means the next block still has to fade and clear the flag, so that
            // block can't be left out even if the band is already killed.
            if (p->isKillChanged (b))
                return false;
            if (p->isBandKilled (b))
                continue; // a killed band's filters are left alone, silence or not
        }
        for (int c = 0; c < numChannels; ++c)
            if (const auto* f = getFilter (b, c); f != nullptr && !f->isAtRest())
                return false;
    }
    return true;
}

int EQFilterBank::usableChannels (const juce::AudioBuffer<float>& buffer) const noexcept
{
    return std::min (buffer.getNumChannels(), numChannels);
}

void EQFilterBank::splitIntoBands (juce::AudioBuffer<float>& buffer, int channels, int n) noexcept
{
    for (int c = 0; c < channels; ++c)
    {
        // The copies must be taken before the channel is cleared below, since the bands are later
        // added into this same buffer.
        if (n > 0)
            for (auto& band : bandBuffers)
                band->copyFrom (c, 0, buffer, c, 0, n);

        // A flagged buffer already holds zeros, and asking it for a write pointer would drop the
        // flag.
        if (!buffer.hasBeenCleared())
            juce::FloatVectorOperations::clear (buffer.getWritePointer (c), n);
    }
}

} // namespace brio
