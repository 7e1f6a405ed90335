#include "audio/BidirectionalBufferingAudioSource.h"

#include "audio/SharedBidirectionalBufferingAudioSourceThread.h"

namespace brio
{

namespace
{
    void notifyBufferingThread() noexcept
    {
        if (auto* thread = SharedBidirectionalBufferingAudioSourceThread::getInstanceWithoutCreating())
            thread->notify();
    }

    void leaveBufferingThread (BidirectionalBufferingAudioSource& source)
    {
        // A source that was never added has nothing to leave, so no thread is created for it.
        if (auto* thread = SharedBidirectionalBufferingAudioSourceThread::getInstanceWithoutCreating())
            thread->removeSource (source);
    }
} // namespace

BidirectionalBufferingAudioSource::BidirectionalBufferingAudioSource (
    juce::PositionableAudioSource* sourceToBuffer, bool deleteSourceWhenDeleted, int channels,
    int minimumWindow)
    : source (sourceToBuffer), deleteSource (deleteSourceWhenDeleted), minimumWindowSize (minimumWindow),
      numChannels (channels)
{
}

BidirectionalBufferingAudioSource::~BidirectionalBufferingAudioSource()
{
    leaveBufferingThread (*this);

    if (deleteSource)
        delete source;
}

void BidirectionalBufferingAudioSource::prepareToPlay (int samplesPerBlockExpected, double newSampleRate)
{
    leaveBufferingThread (*this);

    if (source != nullptr)
        source->prepareToPlay (samplesPerBlockExpected, newSampleRate);

    sampleRate = newSampleRate;

    {
        const juce::ScopedLock lock (bufferLock);
        window.setSize (numChannels, juce::jmax (2 * samplesPerBlockExpected, minimumWindowSize));
        window.clear();
        validStart = validEnd = 0;
    }

    if (source != nullptr)
        SharedBidirectionalBufferingAudioSourceThread::getInstance().addSource (*this);
}

void BidirectionalBufferingAudioSource::releaseResources()
{
    leaveBufferingThread (*this);

    {
        const juce::ScopedLock lock (bufferLock);
        window.setSize (2, 0);
        // The range must go with the samples, or a later block would copy from the freed window.
        validStart = validEnd = 0;
    }

    if (source != nullptr)
        source->releaseResources();
}

void BidirectionalBufferingAudioSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    if (info.buffer == nullptr || info.numSamples <= 0)
        return;

    const juce::ScopedLock lock (bufferLock);
    blockLocks.fetch_add (1, std::memory_order_relaxed);

    const auto position = nextPlayPosition.load (std::memory_order_relaxed);
    const auto numSamples = info.numSamples;
    const auto firstInWindow = juce::jlimit (validStart, validEnd, position);
    const auto endInWindow = juce::jlimit (validStart, validEnd, position + numSamples);

    if (firstInWindow == endInWindow)
    {
        // Nothing of the block is in memory yet: silence, and ask for the same position next time.
        info.clearActiveBufferRegion();
    }
    else
    {
        // Both lie within the block now, so they fit its sample counts.
        const auto validFirst = (int)(firstInWindow - position);
        const auto validLast = (int)(endInWindow - position);

        if (validFirst > 0)
            info.buffer->clear (info.startSample, validFirst);

        if (validLast < numSamples)
            info.buffer->clear (info.startSample + validLast, numSamples - validLast);

        window.read (*info.buffer, info.startSample + validFirst, (int)(position + validFirst - validStart),
                     validLast - validFirst);

        // A seek made meanwhile by another caller wins over the advance.
        auto expected = position;
        nextPlayPosition.compare_exchange_strong (expected, position + numSamples, std::memory_order_relaxed);
    }

    notifyBufferingThread();
}

void BidirectionalBufferingAudioSource::setNextReadPosition (juce::int64 newPosition)
{
    nextPlayPosition.store (newPosition, std::memory_order_relaxed);
    notifyBufferingThread();
}

juce::int64 BidirectionalBufferingAudioSource::getNextReadPosition() const
{
    const auto position = nextPlayPosition.load (std::memory_order_relaxed);

    if (source != nullptr && source->isLooping() && position > 0)
    {
        const auto length = source->getTotalLength();
        return length > 0 ? position % length : 0;
    }

    return position;
}

juce::int64 BidirectionalBufferingAudioSource::getTotalLength() const
{
    return source != nullptr ? source->getTotalLength() : 0;
}

bool BidirectionalBufferingAudioSource::isLooping() const
{
    return source != nullptr && source->isLooping();
}

juce::Range<juce::int64> BidirectionalBufferingAudioSource::getBufferedRange() const
{
    const juce::ScopedLock lock (bufferLock);
    return {validStart, validEnd};
}

int BidirectionalBufferingAudioSource::getWindowCapacity() const
{
    const juce::ScopedLock lock (bufferLock);
    return window.getCapacity();
}

bool BidirectionalBufferingAudioSource::fillNextChunk()
{
    if (source == nullptr)
        return false;

    const auto totalLength = source->getTotalLength();

    if (totalLength <= 0)
        return false;

    enum class Where
    {
        atEnd,
        atStart
    };

    auto where = Where::atEnd;
    juce::int64 chunkStart = 0;
    int chunkLength = 0;

    {
        const juce::ScopedLock lock (bufferLock);
        const auto capacity = window.getCapacity();

        if (capacity <= 0)
            return false;

        const auto playPosition =
            juce::jlimit ((juce::int64)0, totalLength - 1, nextPlayPosition.load (std::memory_order_relaxed));

        if (playPosition < validStart || playPosition >= validEnd)
        {
            window.dropAll();
            validStart = validEnd = 0;
            const auto firstChunk = juce::jmin (maxChunk, capacity);
            const auto behind =
                juce::jmin (playPosition, (juce::int64)juce::jmin (firstFillBehind, capacity / 2));
            const auto ahead = juce::jmin ((juce::int64)firstChunk - behind, totalLength - playPosition);
            chunkStart = playPosition - behind;
            chunkLength = (int)(behind + ahead);
        }
        else
        {
            if (validStart == 0 && validEnd == totalLength)
                return false;

            const auto half = capacity / 2;
            const auto wantedAhead = juce::jlimit ((juce::int64)0, totalLength - validEnd,
                                                   playPosition + capacity - half - validEnd);
            const auto wantedBehind =
                juce::jlimit ((juce::int64)0, validStart, validStart - (playPosition - half));

            if (wantedAhead > wantedBehind)
            {
                chunkLength = (int)juce::jmin (wantedAhead, (juce::int64)maxChunk);
                validStart += window.makeRoomAtEnd (chunkLength);
                chunkStart = validEnd;
            }
            else
            {
                where = Where::atStart;
                chunkLength = (int)juce::jmin (wantedBehind, (juce::int64)maxChunk);
                validEnd -= window.makeRoomAtStart (chunkLength);
                chunkStart = validStart - chunkLength;
            }
        }
    }

    if (chunkLength <= 0)
        return false;

    // The slow part, outside the lock: the audio thread keeps copying from the published samples.
    if (where == Where::atEnd)
        window.writeFromSourceAtEnd (*source, chunkStart, chunkLength);
    else
        window.writeFromSourceAtStart (*source, chunkStart, chunkLength);

    const juce::ScopedLock lock (bufferLock);
    window.publish();

    if (where == Where::atEnd)
    {
        if (validStart == validEnd)
            validStart = chunkStart;

        validEnd = chunkStart + chunkLength;
    }
    else
    {
        validStart = chunkStart;
    }

    return true;
}

} // namespace brio
