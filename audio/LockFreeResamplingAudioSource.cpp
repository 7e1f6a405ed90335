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

void LockFreeResamplingAudioSource::applyFilters (juce::AudioBuffer<float>& target, int start, int count,
                                                  int channels) noexcept
{
    int c = 0;
    for (; c + 1 < channels; c += 2)
        lowPass.applyPair (target.getWritePointer (c, start), target.getWritePointer (c + 1, start), count,
                           filterStates[(size_t)c], filterStates[(size_t)c + 1]);
    if (c < channels)
        applyFilter (target.getWritePointer (c, start), count, filterStates[(size_t)c]);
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
            applyFilters (buffer, endOfBufferPos, numToDo, channelsToProcess);

        sampsInBuffer += numToDo;
        endOfBufferPos += numToDo;
    }

    // Every channel reads the buffer at the same positions: each replays them from the piece's start.
    int endPos = bufferPos;
    int endSamps = sampsInBuffer;
    double endOffset = subSampleOffset;
    // The ring's wrap is a comparison, not a division: the step runs once per input frame of every pad.
    const auto after = [bufferSize] (int p) noexcept { return p + 1 < bufferSize ? p + 1 : 0; };
    const auto stepOn = [&after, localRatio] (int& pos, int& nextPos, int& samps, double& offset) noexcept
    {
        for (offset += localRatio; offset >= 1.0; offset -= 1.0)
        {
            pos = nextPos;
            --samps;
            nextPos = after (pos);
        }
    };
    if (channelsToProcess == 2)
    {
        // A stereo pair steps through the buffer once for both channels, each frame as the loop below.
        const float* left = buffer.getReadPointer (0);
        const float* right = buffer.getReadPointer (1);
        float* leftOut = info.buffer->getWritePointer (0, info.startSample);
        float* rightOut = info.buffer->getWritePointer (1, info.startSample);
        int pos = bufferPos;
        int nextPos = after (pos);
        for (int m = 0; m < info.numSamples; ++m)
        {
            const float alpha = (float)endOffset;
            leftOut[m] = left[pos] + alpha * (left[nextPos] - left[pos]);
            rightOut[m] = right[pos] + alpha * (right[nextPos] - right[pos]);
            stepOn (pos, nextPos, endSamps, endOffset);
        }
        endPos = pos;
    }
    for (int c = 0; c < channelsToProcess && channelsToProcess != 2; ++c)
    {
        const float* source = buffer.getReadPointer (c);
        float* destination = info.buffer->getWritePointer (c, info.startSample);
        int pos = bufferPos;
        int samps = sampsInBuffer;
        double offset = subSampleOffset;
        int nextPos = after (pos);
        for (int m = info.numSamples; --m >= 0;)
        {
            const float alpha = (float)offset;
            *destination++ = source[pos] + alpha * (source[nextPos] - source[pos]);
            stepOn (pos, nextPos, samps, offset);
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
        applyFilters (*info.buffer, info.startSample, info.numSamples, channelsToProcess);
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
