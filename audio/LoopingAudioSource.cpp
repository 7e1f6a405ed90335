#include "audio/LoopingAudioSource.h"

namespace brio
{

LoopingAudioSource::LoopingAudioSource (ReversibleAudioSource* sourceToLoop, bool owned)
    : source (sourceToLoop), ownsSource (owned),
      loopEnd (sourceToLoop != nullptr ? sourceToLoop->getTotalLength() - 1 : 0),
      renderer (std::make_unique<LoopSeamRenderer> (seamFadeLength))
{
}

LoopingAudioSource::~LoopingAudioSource()
{
    if (ownsSource)
        delete source;
}

bool LoopingAudioSource::startLooping() noexcept
{
    const auto wasOff = !looping;
    looping = true;
    insideLoop = false;

    if (wasOff)
        skipFadeInPending = true;

    return wasOff;
}

void LoopingAudioSource::stopLooping() noexcept
{
    looping = false;
    insideLoop = false;
    firstPassUnfaded = false;
}

void LoopingAudioSource::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    if (source != nullptr)
        source->prepareToPlay (samplesPerBlockExpected, sampleRate);
}

void LoopingAudioSource::releaseResources()
{
    if (source != nullptr)
        source->releaseResources();
}

void LoopingAudioSource::renderPiece (const juce::AudioSourceChannelInfo& info, int offset, int count,
                                      juce::int64 position, bool reversed, bool skipFadeIn)
{
    const juce::AudioSourceChannelInfo piece (info.buffer, info.startSample + offset, count);
    source->getNextAudioBlock (piece);

    if (info.buffer->hasBeenCleared())
        return;

    // A piece that starts before the loop's beginning (in the direction of play) is weighted from the
    // beginning on: what lies before it is outside the loop, and the rest may reach the fade-out.
    const auto lead = (int)juce::jlimit ((juce::int64)0, (juce::int64)count,
                                         reversed ? position - loopEnd : loopStart - position);

    if (lead == count)
        return;

    float* channels[3] = {nullptr, nullptr, nullptr};
    const auto numChannels = juce::jmin (2, info.buffer->getNumChannels());

    for (int channel = 0; channel < numChannels; ++channel)
        channels[channel] = info.buffer->getWritePointer (channel, piece.startSample + lead);

    renderer->setLoopStart (loopStart);
    renderer->setLoopEnd (loopEnd);
    renderer->setReversed (reversed);

    if (skipFadeIn)
        renderer->skipNextFadeIn();

    renderer->render (channels, count - lead, reversed ? position - lead : position + lead);
}

void LoopingAudioSource::renderUnplayedBlock (const juce::AudioSourceChannelInfo& info)
{
    const auto skipPending = skipFadeInPending;
    const auto unfaded = firstPassUnfaded;
    renderBlock (info);
    skipFadeInPending = skipPending;
    firstPassUnfaded = unfaded;
}

void LoopingAudioSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    renderBlock (info);
}

void LoopingAudioSource::renderBlock (const juce::AudioSourceChannelInfo& info)
{
    const auto numSamples = info.numSamples;
    const auto skipFadeIn = skipFadeInPending;
    skipFadeInPending = false;

    if (source == nullptr || info.buffer == nullptr)
    {
        info.clearActiveBufferRegion();
        return;
    }

    const auto start = loopStart;
    const auto end = loopEnd;
    const auto length = end - start;
    const auto position = source->getNextReadPosition();
    const auto reversed = source->isReversed();

    // A loop of length 0 holds silent at its point.
    if (length == 0 && looping && (position == start || insideLoop))
    {
        source->setNextReadPosition (start);
        insideLoop = true;
        info.clearActiveBufferRegion();
        return;
    }

    const auto reachesLoop = reversed ? (start <= position && position <= end + numSamples)
                                      : (start - numSamples <= position && position <= end);

    if (!insideLoop && !(looping && reachesLoop))
    {
        insideLoop = false;
        firstPassUnfaded = false;
        source->getNextAudioBlock (info);
        return;
    }

    // A pass that starts without coming from a seam, because looping was just switched on or the play
    // reaches the loop from before its beginning, keeps its level up to its fade-out.
    const auto entersFromBefore = reversed ? position > end : position < start;

    if (skipFadeIn || (!insideLoop && entersFromBefore))
        firstPassUnfaded = true;

    insideLoop = true;

    if (length <= 0)
    {
        info.clearActiveBufferRegion();
        return;
    }

    auto folded = position;

    if (!reversed && position >= start)
        folded = start + (position - start) % length;
    else if (reversed && position <= end)
        folded = end - (end - position) % length;

    if (folded != position)
    {
        source->setNextReadPosition (folded);
        firstPassUnfaded = false; // the block begins after a wrap
    }

    auto count = (int)juce::jmin ((juce::int64)numSamples, reversed ? folded - start : end - folded);
    renderPiece (info, 0, count, folded, reversed, firstPassUnfaded);

    for (auto offset = count; offset < numSamples; offset += count)
    {
        count = (int)juce::jmin ((juce::int64) (numSamples - offset), length);
        const auto wrapTo = reversed ? end : start;
        source->setNextReadPosition (wrapTo);
        firstPassUnfaded = false;
        renderPiece (info, offset, count, wrapTo, reversed, false);
    }
}

void LoopingAudioSource::setNextReadPosition (juce::int64 newPosition)
{
    if (source != nullptr)
        source->setNextReadPosition (newPosition);

    insideLoop = false;
    firstPassUnfaded = false;
}

juce::int64 LoopingAudioSource::getNextReadPosition() const
{
    return source != nullptr ? source->getNextReadPosition() : 0;
}

bool LoopingAudioSource::isLooping() const
{
    return looping || (source != nullptr && source->isLooping());
}

} // namespace brio
