/*
 * Sizes one aligned float block and lays a JUCE buffer over it, with an equal stride between
 * channel starts. setSize settles the block first, allocating or reusing it and zeroing or copying
 * as asked, and then referToBlock works out the channel pointers from the new stride. The view
 * holds raw pointers into the block, so the two must change together.
 */
#include "dsp/AlignedAudioBuffer.h"

#include "dsp/VectorKernels.h"

#include <algorithm>
#include <vector>

namespace brx
{

AlignedAudioBuffer::AlignedAudioBuffer (int numChannels, int numSamples)
{
    setSize (numChannels, numSamples);
}

AlignedAudioBuffer::~AlignedAudioBuffer()
{
    brx::free (block);
}

std::size_t AlignedAudioBuffer::strideFor (int numSamples) noexcept
{
    const auto samples = static_cast<std::size_t> (std::max (numSamples, 0));
    // 100 samples give 107 / 8 * 8 = 104 floats, while 96 stays 96.
    return (samples + 7) / 8 * 8;
}

bool AlignedAudioBuffer::setSize (int numChannels, int numSamples, bool keepExistingContent,
                                  bool clearExtraSpace, bool avoidReallocating)
{
    numChannels = std::max (numChannels, 0);
    numSamples = std::max (numSamples, 0);

    if (block != nullptr && numChannels == getNumChannels() && numSamples == getNumSamples())
        return true;

    const bool wasClear = buffer.hasBeenCleared();
    const bool zeroFill = clearExtraSpace || wasClear;
    const auto stride = strideFor (numSamples);
    // At least one float, so an empty size still has a non-null block.
    const auto wanted = std::max<std::size_t> (stride * static_cast<std::size_t> (numChannels), 1);

    // A block is reused only when no content is kept, because a new sample count changes the
    // stride and moves the channels after the first.
    if (keepExistingContent || !avoidReallocating || wanted > blockFloats)
    {
        float* fresh = brx::allocate32f (wanted);

        if (fresh == nullptr)
        {
            brx::free (block);
            block = nullptr;
            blockFloats = 0;
            referToBlock (0, 0);
            return false;
        }

        if (zeroFill)
            brx::zero32f (fresh, wanted);

        if (keepExistingContent && !wasClear && block != nullptr)
        {
            const int channels = std::min (numChannels, getNumChannels());
            const int samples = std::min (numSamples, getNumSamples());

            for (int c = 0; c < channels; ++c)
                brx::copy32f (fresh + stride * static_cast<std::size_t> (c), buffer.getReadPointer (c),
                              static_cast<std::size_t> (samples));
        }

        // Freed only after the copy above, which reads the old block through the JUCE view.
        brx::free (block);
        block = fresh;
        blockFloats = wanted;
    }
    else if (zeroFill)
    {
        brx::zero32f (block, wanted);
    }

    referToBlock (numChannels, numSamples);

    // Pointing the view at new data drops JUCE's clear flag; this sets it again.
    if (wasClear)
        buffer.clear();

    return true;
}

void AlignedAudioBuffer::referToBlock (int numChannels, int numSamples)
{
    // JUCE copies the pointers into a list of its own.
    std::vector<float*> list (static_cast<std::size_t> (numChannels) + 1, nullptr);
    const auto stride = strideFor (numSamples);

    for (int c = 0; c < numChannels; ++c)
        list[static_cast<std::size_t> (c)] = block + stride * static_cast<std::size_t> (c);

    buffer.setDataToReferTo (list.data(), numChannels, numSamples);
}

} // namespace brx
