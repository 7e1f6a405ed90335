/*
 * Serves audio blocks from a memory window that a shared thread fills from the wrapped source step
 * by step. getNextAudioBlock copies under bufferLock and advances an atomic play position;
 * fillNextChunk reads that position, chooses which end of the window to extend, reads the source
 * outside bufferLock and then publishes the new range under it. Two kept stretches, one from the
 * loop start and one before the loop end, cover a loop's jump while the window refills. Preparing,
 * releasing and destroying leave the thread first, so that no fill uses the source or the buffers
 * meanwhile.
 */
#include "audio/BidirectionalBufferingAudioSource.h"

#include "audio/SharedBidirectionalBufferingAudioSourceThread.h"

namespace brio
{

namespace
{
    void notifyBufferingThread() noexcept
    {
        // Runs on the audio thread too, so it wakes an existing thread but does not create one
        // here.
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
    // Must come before the delete: a fill in progress still reads from the source and writes into
    // the window.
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
        // With a minimum of 48000, blocks of 512 give a window of 48000 samples and blocks of
        // 30000 give 60000.
        window.setSize (numChannels, juce::jmax (2 * samplesPerBlockExpected, minimumWindowSize));
        window.clear();
        validStart = validEnd = 0;
        resizeKept (loopStartFrames);
    }

    // Joins last, once the window has its size and the range is empty. Blocks played before the
    // first fill are silent and hold their position.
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
        // Stretches without room count as served in isBuffered and fillKept, so nothing waits for
        // them after release.
        resizeKept (0);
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
    // A block that begins outside the window but at the loop start plays that part from the samples kept
    // there; the window serves the rest.
    auto fromLoopStart = 0;
    // The kept stretches are tried only when the window does not hold the position, the loop start
    // first. The result is the number of frames already written at the front of the block.
    if (position < validStart || position >= validEnd)
        if ((fromLoopStart = copyKept (loopStartKept, info, position)) == 0)
            fromLoopStart = copyKept (loopEndKept, info, position);
    const auto rest = position + fromLoopStart;
    // Clamping both ends to the valid range makes them equal when nothing overlaps. With a window
    // of 1000 to 5000 and a block of 512 at 4800, they are 4800 and 5000: 200 frames are copied
    // and 312 cleared.
    const auto firstInWindow = juce::jlimit (validStart, validEnd, rest);
    const auto endInWindow = juce::jlimit (validStart, validEnd, position + numSamples);

    // Only a block covered nowhere holds the position. One covered in part advances by its full
    // length, with silence in the gaps.
    if (firstInWindow >= endInWindow && fromLoopStart == 0)
    {
        // Nothing of the block is in memory yet: silence, and ask for the same position next time.
        info.clearActiveBufferRegion();
    }
    else
    {
        // The lower limit protects the frames copyKept has written: neither the clearing nor the
        // window copy below may begin before them.
        const auto validFirst =
            (int)juce::jlimit ((juce::int64)fromLoopStart, (juce::int64)numSamples, firstInWindow - position);
        const auto validLast =
            (int)juce::jlimit ((juce::int64)validFirst, (juce::int64)numSamples, endInWindow - position);

        if (validFirst > fromLoopStart)
            info.buffer->clear (info.startSample + fromLoopStart, validFirst - fromLoopStart);

        if (validLast < numSamples)
            info.buffer->clear (info.startSample + validLast, numSamples - validLast);

        if (validLast > validFirst)
            window.read (*info.buffer, info.startSample + validFirst,
                         (int)(position + validFirst - validStart), validLast - validFirst);

        // A seek made meanwhile by another caller wins over the advance.
        auto expected = position;
        nextPlayPosition.compare_exchange_strong (expected, position + numSamples, std::memory_order_relaxed);
    }

    notifyBufferingThread();
}

// Callers hold bufferLock. Resetting `buffered` to -1 makes the thread read a stretch again even
// when the wanted position has not changed.
void BidirectionalBufferingAudioSource::resizeKept (int frames)
{
    for (auto* kept : {&loopStartKept, &loopEndKept})
    {
        kept->samples.setSize (numChannels, frames);
        kept->buffered = -1;
        kept->validFrames = 0;
    }
}

// Returns how many frames it wrote from the block's start, 0 when the position lies outside the
// stretch. With 8192 frames kept from 0, a block of 512 at 8000 gets 192 and leaves the rest to
// the window. The caller holds bufferLock.
int BidirectionalBufferingAudioSource::copyKept (const Kept& kept, const juce::AudioSourceChannelInfo& info,
                                                 juce::int64 position) noexcept
{
    if (kept.validFrames <= 0 || position < kept.buffered || position >= kept.buffered + kept.validFrames)
        return 0;

    const auto offset = (int)(position - kept.buffered);
    const auto count = juce::jmin (info.numSamples, kept.validFrames - offset);
    const auto channels = juce::jmin (info.buffer->getNumChannels(), kept.samples.getNumChannels());

    for (int c = 0; c < channels; ++c)
        info.buffer->copyFrom (c, info.startSample, kept.samples, c, offset, count);

    // Output channels the stretch does not have are cleared, or they would keep whatever the
    // buffer held before.
    for (int c = channels; c < info.buffer->getNumChannels(); ++c)
        info.buffer->clear (c, info.startSample, count);

    return count;
}

void BidirectionalBufferingAudioSource::setLoopStart (juce::int64 start) noexcept
{
    // Every negative start becomes -1, so repeated requests for none compare equal and do not wake
    // the thread.
    const auto wanted = start < 0 ? -1 : start;
    if (loopStartKept.wanted.exchange (wanted, std::memory_order_relaxed) != wanted)
        notifyBufferingThread();
}

// An end of 20000 keeps the frames from 11808 on. An end below 8192 keeps them from 0, and an end
// of 0 or less keeps none.
void BidirectionalBufferingAudioSource::setLoopEnd (juce::int64 end) noexcept
{
    // The frames before the end: a backwards pass reads its first blocks there.
    const auto wanted = end <= 0 ? -1 : juce::jmax ((juce::int64)0, end - loopStartFrames);
    if (loopEndKept.wanted.exchange (wanted, std::memory_order_relaxed) != wanted)
        notifyBufferingThread();
}

bool BidirectionalBufferingAudioSource::isLoopBuffered() const
{
    return isBuffered (loopStartKept) && isBuffered (loopEndKept);
}

bool BidirectionalBufferingAudioSource::isBuffered (const Kept& kept) const
{
    const auto wanted = kept.wanted.load (std::memory_order_relaxed);
    const juce::ScopedLock lock (bufferLock);
    return wanted < 0 || kept.buffered == wanted || kept.samples.getNumSamples() == 0;
}

// Reads one stretch between two short holds of bufferLock, so the slow read does not block the
// audio thread. Returns true when a request was served, even if the wanted position lies past the
// source's end and no frames were read; recording it in `buffered` stops the next step from trying
// again.
bool BidirectionalBufferingAudioSource::fillKept (Kept& kept, juce::int64 totalLength)
{
    const auto wanted = kept.wanted.load (std::memory_order_relaxed);
    int length = 0;

    {
        const juce::ScopedLock lock (bufferLock);

        if (wanted < 0 || kept.buffered == wanted || kept.samples.getNumSamples() == 0)
            return false;

        // Not valid while it is written: the audio thread reads none of it meanwhile.
        kept.validFrames = 0;
        kept.buffered = -1;
        // Near the source's end the stretch is shorter: 2000 frames when 48000 is wanted and the
        // total is 50000.
        length = (int)juce::jlimit ((juce::int64)0, (juce::int64)kept.samples.getNumSamples(),
                                    totalLength - wanted);
    }

    if (length > 0)
    {
        source->setNextReadPosition (wanted);
        source->getNextAudioBlock (juce::AudioSourceChannelInfo (&kept.samples, 0, length));
    }

    const juce::ScopedLock lock (bufferLock);
    // Stores the position read at the start. If another was requested during the read, the two
    // differ and a later step loads the new one.
    kept.buffered = wanted;
    kept.validFrames = length;
    return true;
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
        // The stored position runs on unfolded and only the answer is wrapped: 130000 in a source
        // of 48000 gives 34000. A length of 0 must not reach the modulo.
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

    // Kept stretches go before the window, at most one per step, so that a loop's jump is covered
    // early.
    if (fillKept (loopStartKept, totalLength) || fillKept (loopEndKept, totalLength))
        return true;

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

        // A play position past the end counts as the last sample, so the window stays there
        // instead of being dropped at every step.
        const auto playPosition =
            juce::jlimit ((juce::int64)0, totalLength - 1, nextPlayPosition.load (std::memory_order_relaxed));

        if (playPosition < validStart || playPosition >= validEnd)
        {
            window.dropAll();
            // The range is emptied under the lock before the refill, so the audio thread copies
            // nothing from the window until publication.
            validStart = validEnd = 0;
            const auto firstChunk = juce::jmin (maxChunk, capacity);
            // With a capacity of 48000 and a position of 100000, the first chunk covers 95904 to
            // 104096, ready for play in either direction. At position 1000 only 1000 frames lie
            // behind, and 7192 are read ahead.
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

            // The aim is half the capacity behind the position and the rest ahead, cut at the
            // source's ends. The side lacking more is extended, and a tie goes behind, so after a
            // jump the two sides fill in turn.
            const auto half = capacity / 2;
            const auto wantedAhead = juce::jlimit ((juce::int64)0, totalLength - validEnd,
                                                   playPosition + capacity - half - validEnd);
            const auto wantedBehind =
                juce::jlimit ((juce::int64)0, validStart, validStart - (playPosition - half));

            if (wantedAhead > wantedBehind)
            {
                chunkLength = (int)juce::jmin (wantedAhead, (juce::int64)maxChunk);
                // The range shrinks at the far end now, under the lock, and grows at the near end
                // only after the read, so blocks played meanwhile stay within samples that are
                // still valid.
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

    // Neither side lacks anything, so the window has reached its aim for this position.
    if (chunkLength <= 0)
        return false;

    // The slow part, outside the lock: the audio thread keeps copying from the published samples.
    if (where == Where::atEnd)
        window.writeFromSourceAtEnd (*source, chunkStart, chunkLength);
    else
        window.writeFromSourceAtStart (*source, chunkStart, chunkLength);

    const juce::ScopedLock lock (bufferLock);
    // Publishing and moving the range share one hold of the lock, so a block cannot see one
    // without the other.
    window.publish();

    if (where == Where::atEnd)
    {
        // After a drop the range is empty, so the chunk sets both ends; otherwise only the end
        // moves.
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
