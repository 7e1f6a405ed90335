#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace rec
{

/** A multichannel ring of float frames with one writer and one reader, each under its own lock. A write
    is stored whole or refused whole. Writer: audio thread; reader: worker thread. */
class MultichannelFifo
{
public:
    /** A ring of `channels` channels holding up to `size` frames. Owner's thread. */
    MultichannelFifo (int channels, int size);

    /** Stores n frames of every channel from `start` (a null channel stores silence); false and nothing
        stored when they do not fit. Allocates nothing. Writer's thread. */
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
    int getNumReady() const noexcept { return ready.load(); }

private:
    juce::CriticalSection writeLock;
    juce::CriticalSection readLock;
    std::atomic<int> ready{0};
    int writePos = 0;
    int readPos = 0;
    juce::AudioBuffer<float> storage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultichannelFifo)
};

} // namespace rec
