#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace brio
{

/** A ring of multichannel samples with one writer and one reader. The writer moves working indexes while
    it fills and makes them visible with publish; the reader only uses the published indexes. The owner
    guards publish, the index changes and reads with its lock, while the writer may fill the free part of
    the ring outside that lock: it never overlaps the published part. */
class CircularAudioBuffer
{
public:
    /** An empty ring of 2 channels and no capacity. Any thread. */
    CircularAudioBuffer();

    /** Resizes to numChannels and room for capacity samples, dropping every sample. Not on the audio
        thread: allocates. Under the owner's lock. */
    void setSize (int numChannels, int capacity);

    /** Drops every sample and zeroes the ring. Under the owner's lock. */
    void clear() noexcept;

    /** Drops every sample without zeroing the ring: nothing unpublished is ever read, and the audio thread
        may be waiting on the owner's lock. Under the owner's lock. */
    void dropAll() noexcept;

    /** The number of samples the ring can hold. Any thread holding the owner's lock. */
    int getCapacity() const noexcept { return size - 1; }

    /** The number of channels. Any thread holding the owner's lock. */
    int getNumChannels() const noexcept { return samples.getNumChannels(); }

    /** The number of samples published. Any thread holding the owner's lock. */
    int getNumHeld() const noexcept;

    /** The room left for the writer. Writer, under the owner's lock. */
    int getFreeSpace() const noexcept;

    /** Drops as many of the oldest samples as needed to give room for numSamples at the end; returns how
        many were dropped. They leave the published part at once. Writer, under the owner's lock. */
    int makeRoomAtEnd (int numSamples) noexcept;

    /** Drops as many of the newest samples as needed to give room for numSamples at the start; returns
        how many were dropped. They leave the published part at once. Writer, under the owner's lock. */
    int makeRoomAtStart (int numSamples) noexcept;

    /** Renders source positions [start, start + numSamples) after the newest sample. The room must have
        been made. Writer only, outside the owner's lock; not visible until publish. */
    void writeFromSourceAtEnd (juce::PositionableAudioSource& source, juce::int64 start, int numSamples);

    /** Renders source positions [start, start + numSamples) before the oldest sample, still reading
        forwards in time. The room must have been made. Writer only, outside the owner's lock; not visible
        until publish. */
    void writeFromSourceAtStart (juce::PositionableAudioSource& source, juce::int64 start, int numSamples);

    /** Copies numSamples samples from source (from sourceStart) after the newest sample. The room must
        have been made. Writer only, outside the owner's lock; not visible until publish. */
    void pushAtEnd (const juce::AudioBuffer<float>& source, int sourceStart, int numSamples);

    /** Copies numSamples samples from source (from sourceStart) before the oldest sample, in time order.
        The room must have been made. Writer only, outside the owner's lock; not visible until publish. */
    void pushAtStart (const juce::AudioBuffer<float>& source, int sourceStart, int numSamples);

    /** One published sample, offset past the oldest; 0 outside the ring's channels. Reader, under the
        owner's lock. */
    float getSample (int channel, int offset) const noexcept;

    /** The RMS level of numSamples published samples of one channel, from offset past the oldest; 0 for
        an empty range. Reader, under the owner's lock. */
    float getRms (int channel, int offset, int numSamples) const noexcept;

    /** Makes the written samples visible to the reader. Writer, under the owner's lock. */
    void publish() noexcept;

    /** Copies numSamples published samples, from offset past the oldest, into the destination at
        destinationStart, channel by channel; destination channels the ring lacks are cleared. Reader,
        under the owner's lock; no allocation. */
    void read (juce::AudioBuffer<float>& destination, int destinationStart, int offset,
               int numSamples) const noexcept;

private:
    void renderFromSource (juce::PositionableAudioSource& source, juce::int64 start, int index,
                           int numSamples);
    void copyIn (const juce::AudioBuffer<float>& source, int sourceStart, int index, int numSamples) noexcept;

    int publishedReadIndex = 0;
    int publishedWriteIndex = 0;
    int readIndex = 0;
    int writeIndex = 0;
    int size = 1;
    juce::AudioBuffer<float> samples;
    std::vector<float*> channelPointers; // the writer's way into the ring without touching its flags

    JUCE_DECLARE_NON_COPYABLE (CircularAudioBuffer)
};

} // namespace brio
