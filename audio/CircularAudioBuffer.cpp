/*
 * Stores samples in a ring addressed by two pairs of indexes, a working pair for the writer and a
 * published pair for the reader. The writer first makes room, which takes dropped samples from the
 * reader at once, then fills the freed slots at either end, and finally calls publish to copy the
 * working pair over. Reads, levels and the held count use the published pair, while free space
 * comes from the working pair. Ranges that cross the end of the storage are handled as two pieces.
 */
#include "audio/CircularAudioBuffer.h"

#include <cmath>

namespace brio
{

CircularAudioBuffer::CircularAudioBuffer()
{
    setSize (2, 0);
}

void CircularAudioBuffer::setSize (int numChannels, int capacity)
{
    // One slot more than the capacity stays unused, so equal indexes can only mean empty. With
    // capacity 8 the size is 9, and a full ring has its write index one slot behind its read
    // index.
    size = juce::jmax (0, capacity) + 1;
    samples.setSize (numChannels, size, false, false, false);
    samples.clear();
    channelPointers.assign (samples.getArrayOfWritePointers(),
                            samples.getArrayOfWritePointers() + samples.getNumChannels());
    // Fetching the write pointers above marked the buffer as not clear; clearing again restores
    // that flag, which publish later lifts once samples are held.
    samples.clear();
    publishedReadIndex = publishedWriteIndex = readIndex = writeIndex = 0;
}

void CircularAudioBuffer::clear() noexcept
{
    publishedReadIndex = publishedWriteIndex = readIndex = writeIndex = 0;
    samples.clear();
}

void CircularAudioBuffer::dropAll() noexcept
{
    publishedReadIndex = publishedWriteIndex = readIndex = writeIndex = 0;
}

int CircularAudioBuffer::getNumHeld() const noexcept
{
    // Adding size keeps the dividend positive when the write index has wrapped: with size 9, read
    // 7 and write 2 this gives (9 + 2 - 7) % 9 = 4.
    return (size + publishedWriteIndex - publishedReadIndex) % size;
}

int CircularAudioBuffer::getFreeSpace() const noexcept
{
    return size - (size + writeIndex - readIndex) % size - 1;
}

int CircularAudioBuffer::makeRoomAtEnd (int numSamples) noexcept
{
    // Capacity minus free space is what the working indexes hold, the most that can be dropped.
    // With capacity 8 and 6 held, asking for 5 drops 3, and asking for 20 drops 6.
    const auto dropped = juce::jlimit (0, getCapacity() - getFreeSpace(), numSamples - getFreeSpace());
    readIndex = (readIndex + dropped) % size;
    // The reader has to lose these slots before the writer overwrites them outside the lock. The
    // published write index is left alone, so samples written but not yet published stay hidden.
    publishedReadIndex = readIndex;
    return dropped;
}

int CircularAudioBuffer::makeRoomAtStart (int numSamples) noexcept
{
    const auto dropped = juce::jlimit (0, getCapacity() - getFreeSpace(), numSamples - getFreeSpace());
    // Size is added before the modulo because % of a negative number is negative in C++: with size
    // 9, write index 1 and 3 dropped, the result is 7.
    writeIndex = (writeIndex - dropped + size) % size;
    publishedWriteIndex = writeIndex;
    return dropped;
}

void CircularAudioBuffer::renderFromSource (juce::PositionableAudioSource& source, juce::int64 start,
                                            int index, int numSamples)
{
    // Two renders when the range wraps past the end of the ring, the second at index 0.
    const auto first = juce::jmin (numSamples, size - index);
    // With size 9, index 7 and 4 samples, the pieces are {7, 2} and {0, 2}. Without a wrap the
    // second length is 0 and the loop skips it.
    const int pieces[2][2] = {{index, first}, {0, numSamples - first}};
    auto position = start;

    for (const auto& piece : pieces)
    {
        if (piece[1] <= 0)
            continue;

        // A source already at the right position is not asked to seek, so consecutive renders can
        // run on without a jump.
        if (source.getNextReadPosition() != position)
            source.setNextReadPosition (position);

        // The view refers to the ring's own memory, so the source renders straight into it. Going
        // through the stored pointers leaves the clear flag of samples untouched while the owner's
        // lock is not held.
        juce::AudioBuffer<float> view (channelPointers.data(), (int)channelPointers.size(), piece[0],
                                       piece[1]);
        source.getNextAudioBlock (juce::AudioSourceChannelInfo (&view, 0, piece[1]));
        position += piece[1];
    }
}

void CircularAudioBuffer::writeFromSourceAtEnd (juce::PositionableAudioSource& source, juce::int64 start,
                                                int numSamples)
{
    numSamples = juce::jmin (numSamples, getFreeSpace());

    if (numSamples <= 0)
        return;

    renderFromSource (source, start, writeIndex, numSamples);
    writeIndex = (writeIndex + numSamples) % size;
}

void CircularAudioBuffer::writeFromSourceAtStart (juce::PositionableAudioSource& source, juce::int64 start,
                                                  int numSamples)
{
    // Room has to be made beforehand: this limit keeps the earliest positions of the range, so a
    // shortened block would no longer join up with the oldest held sample.
    numSamples = juce::jmin (numSamples, getFreeSpace());

    if (numSamples <= 0)
        return;

    // With size 9, read index 2 and 4 samples, the block starts at slot 7 and fills 7, 8, 0 and 1,
    // ending just before the old read index.
    const auto newReadIndex = (readIndex - numSamples + size) % size;
    renderFromSource (source, start, newReadIndex, numSamples);
    readIndex = newReadIndex;
}

void CircularAudioBuffer::copyIn (const juce::AudioBuffer<float>& source, int sourceStart, int index,
                                  int numSamples) noexcept
{
    const auto first = juce::jmin (numSamples, size - index);
    const auto channels = juce::jmin (source.getNumChannels(), (int)channelPointers.size());

    for (int channel = 0; channel < (int)channelPointers.size(); ++channel)
    {
        auto* ring = channelPointers[(size_t)channel];

        if (channel >= channels)
        {
            // Ring channels the source lacks are silenced; otherwise they would keep old samples
            // from an earlier lap.
            juce::FloatVectorOperations::clear (ring + index, first);
            juce::FloatVectorOperations::clear (ring, numSamples - first);
            continue;
        }

        const auto* from = source.getReadPointer (channel, sourceStart);
        juce::FloatVectorOperations::copy (ring + index, from, first);
        juce::FloatVectorOperations::copy (ring, from + first, numSamples - first);
    }
}

void CircularAudioBuffer::pushAtEnd (const juce::AudioBuffer<float>& source, int sourceStart, int numSamples)
{
    numSamples = juce::jmin (numSamples, getFreeSpace());

    if (numSamples <= 0)
        return;

    copyIn (source, sourceStart, writeIndex, numSamples);
    writeIndex = (writeIndex + numSamples) % size;
}

void CircularAudioBuffer::pushAtStart (const juce::AudioBuffer<float>& source, int sourceStart,
                                       int numSamples)
{
    numSamples = juce::jmin (numSamples, getFreeSpace());

    if (numSamples <= 0)
        return;

    const auto newReadIndex = (readIndex - numSamples + size) % size;
    copyIn (source, sourceStart, newReadIndex, numSamples);
    readIndex = newReadIndex;
}

float CircularAudioBuffer::getSample (int channel, int offset) const noexcept
{
    if (channel < 0 || channel >= samples.getNumChannels() || offset < 0 || offset >= getNumHeld())
        return 0.0f;

    return samples.getSample (channel, (publishedReadIndex + offset) % size);
}

float CircularAudioBuffer::getRms (int channel, int offset, int numSamples) const noexcept
{
    if (channel < 0 || channel >= samples.getNumChannels() || numSamples <= 0)
        return 0.0f;

    // Only the channel and the count are checked above; the caller keeps the range within the
    // published samples.
    const auto index = (publishedReadIndex + offset) % size;
    const auto first = juce::jmin (numSamples, size - index);
    const auto squares = [this, channel] (int from, int count)
    {
        const auto rms = samples.getRMSLevel (channel, from, count);
        // RMS values of two pieces cannot simply be averaged, so each is turned back into a sum of
        // squares. Two samples at RMS 1 and six at 0 add up to 2, and sqrt(2 / 8) is 0.5.
        return (double)rms * rms * count;
    };

    auto sum = squares (index, first);

    if (first < numSamples)
        sum += squares (0, numSamples - first);

    return (float)std::sqrt (sum / numSamples);
}

void CircularAudioBuffer::publish() noexcept
{
    publishedReadIndex = readIndex;
    publishedWriteIndex = writeIndex;

    // The writer bypasses the clear flag, and JUCE treats a buffer marked clear as silence in
    // copyFrom and getRMSLevel, so without this read and getRms would yield zeros.
    if (getNumHeld() > 0)
        samples.setNotClear();
}

void CircularAudioBuffer::read (juce::AudioBuffer<float>& destination, int destinationStart, int offset,
                                int numSamples) const noexcept
{
    if (numSamples <= 0)
        return;

    const auto channels = juce::jmin (destination.getNumChannels(), samples.getNumChannels());
    const auto index = (publishedReadIndex + offset) % size;
    const auto first = juce::jmin (numSamples, size - index);

    for (int channel = 0; channel < channels; ++channel)
    {
        destination.copyFrom (channel, destinationStart, samples, channel, index, first);

        if (first < numSamples)
            destination.copyFrom (channel, destinationStart + first, samples, channel, 0, numSamples - first);
    }

    // Destination channels beyond the ring's own are zeroed over the requested range only.
    for (int channel = channels; channel < destination.getNumChannels(); ++channel)
        destination.clear (channel, destinationStart, numSamples);
}

} // namespace brio
