/*
 * Feeds media to the audio callback from a position the class keeps itself, folding it into the
 * media's length while looping. Each block is read first, then handed to the seam renderer if
 * smoothing is on, and only then is the position moved on, since both earlier steps work from the
 * old one. The renderer's span is set once, in the constructor, from the reader's length.
 */
#include "audio/SmoothingAudioFormatReaderSource.h"

namespace brio
{

SmoothingAudioFormatReaderSource::SmoothingAudioFormatReaderSource (juce::AudioFormatReader* mediaReader,
                                                                    bool deleteReaderWhenDeleted)
    : juce::AudioFormatReaderSource (mediaReader, deleteReaderWhenDeleted),
      seamRenderer (std::make_unique<LoopSeamRenderer> (mediaFadeLength))
{
    seamRenderer->setLoopStart (0);
    seamRenderer->setLoopEnd (mediaReader != nullptr ? mediaReader->lengthInSamples : 0);
    seamRenderer->setReversed (false);
}

SmoothingAudioFormatReaderSource::~SmoothingAudioFormatReaderSource()
{
    seamRenderer.reset();
}

void SmoothingAudioFormatReaderSource::setNextReadPosition (juce::int64 newPosition)
{
    nextPlayPosition = newPosition;
    // Keeps the base class's own position in step with the one used here.
    juce::AudioFormatReaderSource::setNextReadPosition (newPosition);
}

juce::int64 SmoothingAudioFormatReaderSource::getNextReadPosition() const
{
    // The base divides by the length while looping, which a reader of length 0 cannot bear.
    const auto* mediaReader = getAudioFormatReader();
    const auto length = mediaReader != nullptr ? mediaReader->lengthInSamples : 0;

    if (isLooping())
        return length > 0 ? ((nextPlayPosition % length) + length) % length : 0;

    return nextPlayPosition;
}

void SmoothingAudioFormatReaderSource::smooth (const juce::AudioSourceChannelInfo& info, int numSamples,
                                               juce::int64 position)
{
    // Asking a cleared buffer for write pointers would drop its cleared flag, so silence is left
    // alone.
    if (!smoothingOn || numSamples <= 0 || info.buffer->hasBeenCleared())
        return;

    // At most two entries are filled, so a null always follows the last channel; render is given
    // no channel count.
    float* channels[3] = {nullptr, nullptr, nullptr};
    const auto numChannels = juce::jmin (2, info.buffer->getNumChannels());

    for (int channel = 0; channel < numChannels; ++channel)
        channels[channel] = info.buffer->getWritePointer (channel, info.startSample);

    seamRenderer->render (channels, numSamples, position);
}

void SmoothingAudioFormatReaderSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    const auto numSamples = info.numSamples;

    if (numSamples <= 0 || info.buffer == nullptr)
        return;

    auto* mediaReader = getAudioFormatReader();
    const auto length = mediaReader != nullptr ? mediaReader->lengthInSamples : 0;
    const auto position = nextPlayPosition;

    if (length <= 0)
    {
        // Nothing to read, and the wrap-around would divide by the length.
        info.clearActiveBufferRegion();

        if (!isLooping())
            setNextReadPosition (position + numSamples);

        return;
    }

    if (isLooping())
    {
        // The second remainder folds negative positions too: with length 1000, position -10 gives
        // -10, then 990.
        const auto start = ((position % length) + length) % length;
        const auto end = ((position + numSamples) % length + length) % length;
        int filled = 0;

        if (start < end)
        {
            filled = (int)(end - start);
            mediaReader->read (info.buffer, info.startSample, filled, start, true, true);
        }
        else
        {
            // The block crosses the end: with length 1000, start 900 and 200 samples, end is 100,
            // so 100 come from the tail and 100 from the beginning.
            const auto toEnd = (int)(length - start);
            mediaReader->read (info.buffer, info.startSample, toEnd, start, true, true);
            mediaReader->read (info.buffer, info.startSample + toEnd, (int)end, 0, true, true);
            filled = toEnd + (int)end;
        }

        // Media shorter than the block wraps only once; the rest of the block stays silent.
        if (filled < numSamples)
            info.buffer->clear (info.startSample + filled, numSamples - filled);

        smooth (info, filled, start);
        // Storing the folded end keeps the position from growing while looping.
        setNextReadPosition (end);
        return;
    }

    mediaReader->read (info.buffer, info.startSample, numSamples, position, true, true);

    // At or past the end nothing of the media is in the block, and nothing is left to weight.
    smooth (info, (int)juce::jlimit ((juce::int64)0, (juce::int64)numSamples, length - position), position);
    setNextReadPosition (position + numSamples);
}

} // namespace brio
