#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace rec
{

/** A multichannel ring of float frames with one writer and one reader and no lock between them: the
    positions are a juce::AbstractFifo's. A write is stored whole or refused whole. Writer: audio thread;
    reader: worker thread. */
class MultichannelFifo
{
public:
    /** A ring of `channels` channels holding up to `size` + 1 frames. Owner's thread. */
    MultichannelFifo (int channels, int size);

    /** Stores n frames of every channel from `start` (a null channel stores silence); false and nothing
        stored when they do not fit. No lock, no allocation. Writer's thread. */
    bool write (const float* const* channels, int numChannels, int start, int n) noexcept;

    /** Takes n frames into `destination`, resized to the ring's channels × n; false and nothing taken when
        fewer are stored. Reader's thread. */
    bool read (juce::AudioBuffer<float>& destination, int start, int n);

    /** Forgets every stored frame. Neither side may run. */
    void reset() noexcept;

    /** Resizes to `channels` channels, keeping the length and dropping the contents. Neither side may run. */
    void setNumChannels (int channels);

    /** The number of channels. Any thread. */
    int getNumChannels() const noexcept { return storage.getNumChannels(); }

    /** The frames stored. Any thread. */
    int getNumReady() const noexcept { return positions.getNumReady(); }

private:
    juce::AbstractFifo positions;
    juce::AudioBuffer<float> storage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultichannelFifo)
};

} // namespace rec
