/*
 * Converts stereo blocks from one frame rate to another by linear interpolation over a circular
 * buffer. Each block is appended behind the frames still waiting, then output is drawn until room
 * or input runs out, and the remainder stays for the next call. The read position, fractional
 * offset and filter states carry the stream across blocks, so blocks must arrive in stream order.
 */
#include "midi/LinkResampler.h"

namespace kez
{

void LinkResampler::prepare (int blockSize, double rate)
{
    expectedBlockSize = blockSize;
    sampleRate = rate;
    circular.setSize (channels, juce::roundToInt (blockSize * ratio) + 32);
    circular.clear();
    offset = 0.0;
    readPosition = 0;
    buffered = 0;
    computeFilter (ratio);
    filterStates = {};
}

void LinkResampler::computeFilter (double forRatio)
{
    filter.compute (forRatio);
    filterRatio = forRatio;
}

int LinkResampler::process (const juce::AudioBuffer<float>& input, int numInput,
                            juce::AudioBuffer<float>& destination, int maxOutput)
{
    // One copy serves the whole block, so the filter and the step width agree.
    const auto localRatio = ratio;
    if (localRatio != filterRatio)
        computeFilter (localRatio);

    if (localRatio == 1.0)
    {
        const auto count = juce::jmin (numInput, maxOutput, destination.getNumSamples());
        for (int channel = 0; channel < channels; ++channel)
        {
            if (input.hasBeenCleared())
                destination.clear (channel, 0, count);
            else
                destination.copyFrom (channel, 0, input, channel, 0, count);
        }
        buffered = 0;
        readPosition = 0;
        return count;
    }

    auto size = circular.getNumSamples();
    if (size < numInput + buffered + 8)
    {
        // The buffer starts with zero frames until prepared, so the divisor is held at 1 or more.
        readPosition %= juce::jmax (1, size);
        size = numInput + buffered + 32;
        circular.setSize (channels, size, true, true);
    }
    readPosition %= size;

    // The new frames go after the buffered ones, wrapping at the end; downsampling filters them at once.
    auto end = (readPosition + buffered) % size;
    for (int done = 0; done < numInput;)
    {
        // With size 160, end 150 and 20 new frames, the first run copies 10 up to the edge and the
        // second copies 10 from index 0.
        const auto run = juce::jmin (numInput - done, size - end);
        for (int channel = 0; channel < channels; ++channel)
        {
            auto* target = circular.getWritePointer (channel, end);
            juce::FloatVectorOperations::copy (target, input.getReadPointer (channel, done), run);
            if (localRatio > 1.0001)
                filter.apply (target, run, filterStates[static_cast<std::size_t> (channel)]);
        }
        buffered += run;
        done += run;
        end = (end + run) % size;
    }

    const auto outputLimit = juce::jmin (maxOutput, destination.getNumSamples());
    const float* source[channels] = {circular.getReadPointer (0), circular.getReadPointer (1)};
    float* target[channels] = {destination.getWritePointer (0), destination.getWritePointer (1)};
    auto next = (readPosition + 1) % size;
    int made = 0;

    // Never past the last appended frame: the next position must not reach the write end.
    while (made < outputLimit && buffered >= 3 && next != end)
    {
        const auto alpha = static_cast<float> (offset);
        for (int channel = 0; channel < channels; ++channel)
            target[channel][made] = source[channel][readPosition] +
                                    alpha * (source[channel][next] - source[channel][readPosition]);
        ++made;

        // At ratio 1.5 the offset goes 0 to 1.5, which moves one frame and leaves 0.5; the next
        // output makes it 2.0, which moves two frames and leaves 0.
        offset += localRatio;
        while (offset >= 1.0)
        {
            readPosition = (readPosition + 1) % size;
            next = (next + 1) % size;
            offset -= 1.0;
            --buffered;
        }
    }

    if (localRatio < 0.9999)
    {
        // When upsampling, the filter runs on the finished output, because interpolation itself
        // adds the unwanted high frequencies.
        for (int channel = 0; channel < channels; ++channel)
            filter.apply (target[channel], made, filterStates[static_cast<std::size_t> (channel)]);
    }
    else if (localRatio <= 1.0001 && numInput > 0)
    {
        // Near ratio 1 the filter is not run, but its history takes the last two input samples so
        // that a later ratio change continues from the current signal.
        for (int channel = 0; channel < channels; ++channel)
        {
            const auto* last = input.getReadPointer (channel, numInput - 1);
            auto& state = filterStates[static_cast<std::size_t> (channel)];
            if (numInput > 1)
                state.y2 = state.x2 = *(last - 1);
            else
                state.y2 = state.x2 = state.y1;
            state.y1 = state.x1 = *last;
        }
    }

    return made;
}

} // namespace kez
