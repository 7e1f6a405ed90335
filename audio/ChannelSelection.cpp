/*
 * Turns a set of channel numbers into a parallel list of pointers, which setSource refills for
 * each buffer.
 */
#include "audio/ChannelSelection.h"

namespace rec
{

void ChannelSelection::setChannels (const juce::BigInteger& selected)
{
    source = nullptr;
    channels = selected;
    numbers.clear();

    for (int bit = channels.findNextSetBit (0); bit >= 0; bit = channels.findNextSetBit (bit + 1))
        numbers.push_back (bit);

    // Sized here so that setSource only overwrites entries. Channels 0 and 3 with a two-channel
    // source give {channel 0, null}.
    pointers.assign (numbers.size(), nullptr);
}

void ChannelSelection::setSource (const juce::AudioBuffer<float>* newSource) noexcept
{
    source = newSource;

    for (size_t i = 0; i < numbers.size(); ++i)
        pointers[i] = source != nullptr && numbers[i] < source->getNumChannels()
                          ? source->getReadPointer (numbers[i])
                          : nullptr;
}

} // namespace rec
