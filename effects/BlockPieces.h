#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace audio
{

/** Runs `processPiece` over a block in pieces of at most `maxFrames` frames (the frames a unit's
    buffers were prepared for), each a buffer referring to the block's own samples: no copy, and no
    allocation for up to 32 channels. A block that fits is handed over whole. Audio thread. */
template <typename Piece>
void forEachPiece (juce::AudioBuffer<float>& block, int maxFrames, Piece&& processPiece)
{
    const int total = block.getNumSamples();
    if (total <= maxFrames)
    {
        processPiece (block);
        return;
    }
    if (maxFrames <= 0)
        return;
    const bool wasClear = block.hasBeenCleared();
    float* const* channels = block.getArrayOfWritePointers();
    for (int start = 0; start < total; start += maxFrames)
    {
        juce::AudioBuffer<float> piece (channels, block.getNumChannels(), start,
                                        juce::jmin (maxFrames, total - start));
        if (wasClear)
            piece.clear();
        processPiece (piece);
        if (!piece.hasBeenCleared())
            block.setNotClear();
    }
    if (wasClear && block.hasBeenCleared())
        block.clear();
}

} // namespace audio
