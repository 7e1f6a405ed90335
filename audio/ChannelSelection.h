#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace rec
{

/** The input channels an audio sink keeps, and their sample pointers into the buffer being written.
    Channel numbers: owner's thread while no write runs; source: the writing thread. */
class ChannelSelection
{
public:
    /** Selects the given channel numbers and makes room for their pointers. Owner's thread. */
    void setChannels (const juce::BigInteger& channels);

    /** The selected channel numbers. Owner's thread. */
    const juce::BigInteger& getChannels() const noexcept { return channels; }

    /** Points each selected channel at the source's channel of that number, or null when the source lacks
        it; a null source clears every pointer. Allocates nothing. Writing thread. */
    void setSource (const juce::AudioBuffer<float>* source) noexcept;

    /** The pointers, one per selected channel in increasing channel number. Writing thread. */
    const float* const* getPointers() const noexcept { return pointers.data(); }

    /** The number of selected channels. Any thread. */
    int getNumChannels() const noexcept { return static_cast<int> (numbers.size()); }

    /** The source's frame count, or 0 without a source. Writing thread. */
    int getNumFrames() const noexcept { return source != nullptr ? source->getNumSamples() : 0; }

    /** Forgets the source. Owner's thread. */
    void reset() noexcept { setSource (nullptr); }

private:
    const juce::AudioBuffer<float>* source = nullptr;
    juce::BigInteger channels;
    std::vector<int> numbers;
    std::vector<const float*> pointers;
};

} // namespace rec
