#include "audio/LockFreeResamplingAudioSource.h"

#include <algorithm>
#include <cmath>

namespace brio
{

namespace
{
    /** The frames the buffer keeps beyond one block's need: the interpolation's neighbours and the ring's
        gap between its reads and writes. */
    constexpr int kBufferSpare = 32;
    constexpr int kPieceSpare = 8 + 3 + 1;
} // namespace

LockFreeResamplingAudioSource::LockFreeResamplingAudioSource (juce::AudioSource* inputSource, int channels)
    : input (inputSource), numChannels (std::max (1, channels)), filterStates ((size_t)std::max (1, channels))
{
    jassert (input != nullptr);
}

void LockFreeResamplingAudioSource::setResamplingRatio (double inputFramesPerOutputFrame) noexcept
{
    jassert (inputFramesPerOutputFrame > 0.0);
    ratio.store (std::max (0.0, inputFramesPerOutputFrame), std::memory_order_relaxed);
}

void LockFreeResamplingAudioSource::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    const double localRatio = getResamplingRatio();
    const int scaledBlockSize = juce::roundToInt (samplesPerBlockExpected * localRatio);
    input->prepareToPlay (scaledBlockSize, sampleRate * localRatio);
    // Never smaller than one block at the same rate: a ratio raised later still renders in pieces of
    // some frames.
    buffer.setSize (numChannels,
                    std::max (scaledBlockSize, std::max (1, samplesPerBlockExpected)) + kBufferSpare);
    createLowPass (localRatio);
    lastRatio = localRatio;
    flushBuffers();
}

void LockFreeResamplingAudioSource::flushBuffers() noexcept
{
    buffer.clear();
    bufferPos = 0;
    sampsInBuffer = 0;
    subSampleOffset = 0.0;
    std::fill (filterStates.begin(), filterStates.end(), FilterState{});
}

void LockFreeResamplingAudioSource::releaseResources()
{
    input->releaseResources();
    buffer.setSize (numChannels, 0);
}

void LockFreeResamplingAudioSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    const double localRatio = getResamplingRatio();
    if (lastRatio != localRatio)
    {
        createLowPass (localRatio);
        lastRatio = localRatio;
    }

    const int bufferSize = buffer.getNumSamples();
    if (bufferSize <= kPieceSpare || !(localRatio > 0.0))
    {
        info.clearActiveBufferRegion();
        return;
    }

    // The input a piece needs (its frames times the ratio, and the neighbours) stays inside the buffer.
    const int fitting = (int)std::floor ((double)(bufferSize - kPieceSpare) / localRatio);
    const int pieceLength = std::max (1, std::min (info.numSamples, fitting));
    if ((double)pieceLength * localRatio + kPieceSpare > bufferSize)
    {
        // A ratio so high that not even one frame fits.
        info.clearActiveBufferRegion();
        return;
    }
    for (int done = 0; done < info.numSamples;)
    {
        const int count = std::min (pieceLength, info.numSamples - done);
        renderPiece (juce::AudioSourceChannelInfo (info.buffer, info.startSample + done, count), localRatio);
        done += count;
    }
}

void LockFreeResamplingAudioSource::renderPiece (const juce::AudioSourceChannelInfo& info,
                                                 double localRatio) noexcept
{
    const int sampsNeeded = juce::roundToInt (info.numSamples * localRatio) + 3;
    const int bufferSize = buffer.getNumSamples();
    jassert (sampsNeeded + 8 <= bufferSize);

    bufferPos %= bufferSize;
    int endOfBufferPos = bufferPos + sampsInBuffer;
    const int channelsToProcess = std::min (numChannels, info.buffer->getNumChannels());

    while (sampsNeeded > sampsInBuffer)
    {
        endOfBufferPos %= bufferSize;
        const int numToDo = std::min (sampsNeeded - sampsInBuffer, bufferSize - endOfBufferPos);
        input->getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, endOfBufferPos, numToDo));

        // Slowing down: the input is filtered before it is read between its frames.
        if (localRatio > 1.0001)
            for (int c = channelsToProcess; --c >= 0;)
                applyFilter (buffer.getWritePointer (c, endOfBufferPos), numToDo, filterStates[(size_t)c]);

        sampsInBuffer += numToDo;
        endOfBufferPos += numToDo;
    }

    // Every channel reads the buffer at the same positions: each replays them from the piece's start.
    int endPos = bufferPos;
    int endSamps = sampsInBuffer;
    double endOffset = subSampleOffset;
    for (int c = 0; c < channelsToProcess; ++c)
    {
        const float* source = buffer.getReadPointer (c);
        float* destination = info.buffer->getWritePointer (c, info.startSample);
        int pos = bufferPos;
        int samps = sampsInBuffer;
        double offset = subSampleOffset;
        int nextPos = (pos + 1) % bufferSize;
        for (int m = info.numSamples; --m >= 0;)
        {
            const float alpha = (float)offset;
            *destination++ = source[pos] + alpha * (source[nextPos] - source[pos]);
            offset += localRatio;
            while (offset >= 1.0)
            {
                if (++pos >= bufferSize)
                    pos = 0;
                --samps;
                nextPos = (pos + 1) % bufferSize;
                offset -= 1.0;
            }
        }
        endPos = pos;
        endSamps = samps;
        endOffset = offset;
    }
    if (channelsToProcess == 0)
    {
        // No channel to write: the positions still move on.
        for (int m = info.numSamples; --m >= 0;)
            for (endOffset += localRatio; endOffset >= 1.0; endOffset -= 1.0)
            {
                endPos = (endPos + 1) % bufferSize;
                --endSamps;
            }
    }
    bufferPos = endPos;
    sampsInBuffer = endSamps;
    subSampleOffset = endOffset;

    if (localRatio < 0.9999)
    {
        // Speeding up: the output is filtered.
        for (int c = channelsToProcess; --c >= 0;)
            applyFilter (info.buffer->getWritePointer (c, info.startSample), info.numSamples,
                         filterStates[(size_t)c]);
    }
    else if (localRatio <= 1.0001 && info.numSamples > 0)
    {
        // The filter is idle: it keeps the last output frames, so that it starts again without a step.
        for (int c = channelsToProcess; --c >= 0;)
        {
            const float* end = info.buffer->getReadPointer (c, info.startSample + info.numSamples - 1);
            auto& state = filterStates[(size_t)c];
            if (info.numSamples > 1)
            {
                state.y2 = state.x2 = *(end - 1);
            }
            else
            {
                state.y2 = state.y1;
                state.x2 = state.x1;
            }
            state.y1 = state.x1 = *end;
        }
    }
    jassert (sampsInBuffer >= 0);
}

} // namespace brio
