/*
 * Plays one reader through a chain of sources and records the media positions each block covered.
 * Rendering pulls from the resampler at the top, which draws on the sources below it. Afterwards
 * recordSpans works out the stretches played from the block's start and length, the direction and
 * the loop, and the end of the last span becomes the start of the next block. The setters reach
 * into single links of the chain, and the time conversions rest on the reader's rate and length.
 */
#include "audio/MediaSource.h"

#include "audio/BidirectionalBufferingAudioSource.h"
#include "audio/ExtendedAudioFormatReader.h"
#include "audio/LoopingAudioSource.h"
#include "audio/MediaFormatTrasher.h"
#include "audio/PositionableResamplingAudioSource.h"
#include "audio/ReversibleAudioSourceAdapter.h"
#include "audio/SilentPositionableAudioSource.h"
#include "audio/SmoothingAudioFormatReaderSource.h"
#include "audio/StutteringAudioSource.h"

#include <algorithm>
#include <cmath>

namespace brio
{

MediaSource::MediaSource (ExtendedAudioFormatReader* mediaReader) : reader (mediaReader)
{
    // The silent source is a shared instance, so the adapter may not own it. A chain over a reader
    // is owned link by link, and deleting the resampler deletes it all.
    juce::PositionableAudioSource* bottom = &SilentPositionableAudioSource::getInstance();
    bool ownsBottom = false;

    if (reader != nullptr)
    {
        readerSource = new SmoothingAudioFormatReaderSource (reader, false);
        bottom = readerSource;
        ownsBottom = true;

        if (!reader->isInMemory())
        {
            bufferingSource = new BidirectionalBufferingAudioSource (readerSource, true, 2, bufferingWindow);
            bottom = bufferingSource;
        }
    }

    adapter = new ReversibleAudioSourceAdapter (bottom, ownsBottom);
    loopingSource = new LoopingAudioSource (adapter, true);
    stutterSource = new StutteringAudioSource (loopingSource, true);
    stutterSource->resetSliceLength();
    resampler = new PositionableResamplingAudioSource (stutterSource, true,
                                                       reader != nullptr ? reader->sampleRate : 0.0);
}

MediaSource::~MediaSource()
{
    // The chain goes first because its sources still point at the reader, which the release may
    // delete.
    delete resampler;
    resampler = nullptr;

    if (reader != nullptr)
        MediaFormatTrasher::getInstance()->releaseReader (reader);
}

void MediaSource::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    outputSampleRate = sampleRate;
    resampler->prepareToPlay (samplesPerBlockExpected, sampleRate);
    stutterLengthMs = stutterSource->getSliceLengthMs();
    collapseSpans();
    position = resampler->getNextReadPosition();
}

void MediaSource::releaseResources()
{
    resampler->releaseResources();
}

void MediaSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    const juce::int64 start = position;
    resampler->getNextAudioBlock (info);
    recordSpans (start, info.numSamples);
    position = spans.getEnd();

    const double lengthMs = getLengthMs();
    positionMs = std::clamp (resampler->getPositionSeconds() * 1000.0, 0.0, lengthMs);
}

void MediaSource::appendNonEmpty (juce::int64 start, juce::int64 length)
{
    if (length != 0)
        spans.append ({start, length});
}

// Spans have signed lengths: 512 frames from 1000 give {1000, 512} forwards and {1000, -512}
// backwards. Stutter is tested first, since the recorded position stands still during it even with
// the loop on. A loop that converts to 0 output frames counts as no loop, which also keeps the
// divisions by loopLength below from dividing by zero.
void MediaSource::recordSpans (juce::int64 p, int n)
{
    const bool reversed = adapter->isReversed();

    if (stutterSource->isStuttering())
        spans.append ({p, 0});
    else if (!loopingSource->isLooping() || toOutputFrames (loopRangeFrames.length) == 0)
        spans.append ({p, reversed ? -n : n});
    else if (reversed)
        recordBackwardLoop (p, n);
    else
        recordForwardLoop (p, n);
}

// Splits a forward block at the loop's end. With a loop from 100 to 150, a block of 130 frames
// from 140 ends at 270, an overrun of 120: the spans are {140, 10}, {100, 50} twice and {100, 20},
// 130 frames in all.
void MediaSource::recordForwardLoop (juce::int64 p, int n)
{
    const juce::int64 loopStart = toOutputFrames (loopRangeFrames.start);
    const juce::int64 loopLength = toOutputFrames (loopRangeFrames.length);
    const juce::int64 loopEnd = loopStart + loopLength;
    const juce::int64 blockEnd = p + n;

    const auto insideLoop = [&] (juce::int64 x) { return loopStart <= x && x <= loopEnd; };
    const bool containsLoopStart = p <= loopStart && loopStart <= blockEnd;

    // Both ends count as inside, so a block from within the loop that ends exactly on loopEnd
    // stays one span. A block that begins past the loop, or ends before it, also runs straight.
    if ((insideLoop (p) && insideLoop (blockEnd)) || (!containsLoopStart && !insideLoop (p)))
    {
        spans.append ({p, n});
        return;
    }

    const juce::int64 overrun = blockEnd - loopEnd;

    if (p < loopStart && overrun < 0)
    {
        spans.append ({p, n});
        return;
    }

    appendNonEmpty (p, loopEnd - p);

    // The cap drops repeats from the record only. The remainder below is taken from the full
    // overrun, so the last span still ends at the same position.
    const juce::int64 wholeLoops = std::min<juce::int64> (overrun / loopLength, maxLoopSpansPerBlock);

    for (juce::int64 i = 0; i < wholeLoops; ++i)
        spans.append ({loopStart, loopLength});

    appendNonEmpty (loopStart, overrun % loopLength);
}

// Mirrors recordForwardLoop with negative lengths. With the loop from 100 to 150, 130 frames back
// from 110 end at -20, an overrun of -120: the spans are {110, -10}, {150, -50} twice and {150,
// -20}.
void MediaSource::recordBackwardLoop (juce::int64 p, int n)
{
    // Backwards the loop runs from its end down to its start.
    const juce::int64 loopEnd = toOutputFrames (loopRangeFrames.start + loopRangeFrames.length);
    const juce::int64 loopLength = toOutputFrames (loopRangeFrames.length);
    // Derived from the converted end rather than converted by itself, so the loop is exactly
    // loopLength long whatever the rounding.
    const juce::int64 loopStart = loopEnd - loopLength;
    const juce::int64 blockEnd = p - n;

    const auto insideLoop = [&] (juce::int64 x) { return loopStart <= x && x <= loopEnd; };
    const bool containsLoopEnd = blockEnd <= loopEnd && loopEnd <= p;

    if ((insideLoop (p) && insideLoop (blockEnd)) || (!containsLoopEnd && !insideLoop (p)))
    {
        spans.append ({p, -n});
        return;
    }

    const juce::int64 overrun = blockEnd - loopStart;

    if (p > loopEnd && overrun >= 1)
    {
        spans.append ({p, -n});
        return;
    }

    appendNonEmpty (p, loopStart - p);

    const juce::int64 wholeLoops = std::min<juce::int64> ((-overrun) / loopLength, maxLoopSpansPerBlock);

    for (juce::int64 i = 0; i < wholeLoops; ++i)
        spans.append ({loopEnd, -loopLength});

    // The remainder takes the sign of the dividend, so it is 0 or negative here and the span runs
    // backwards: -120 % -50 is -20.
    appendNonEmpty (loopEnd, overrun % (-loopLength));
}

void MediaSource::setNextReadPosition (juce::int64 newPosition)
{
    resampler->setNextReadPosition (newPosition);
    // Read back from the chain instead of copied from the argument, so recording starts from the
    // position the resampler reports.
    position = resampler->getNextReadPosition();
}

juce::int64 MediaSource::getTotalLength() const
{
    return resampler->getTotalLength();
}

bool MediaSource::isLooping() const
{
    return loopingSource->isLooping();
}

bool MediaSource::isReversed() const
{
    return adapter->isReversed();
}

void MediaSource::setReversed (bool shouldBeReversed)
{
    adapter->setReversed (shouldBeReversed);
}

bool MediaSource::setLoopRangeMs (const core::Interval& range)
{
    if (reader == nullptr)
        return false;

    const double rate = reader->sampleRate;
    const auto startFrame = static_cast<int> (std::nearbyint (range.getStart() * rate / 1000.0));
    // Both edges are rounded and the length is their difference, so the end falls on its own
    // nearest frame. At 44100 Hz, 10.01 ms to 20.02 ms gives frames 441 to 883, a length of 442,
    // where rounding the length alone would give 441.
    const auto endFrame =
        static_cast<int> (std::nearbyint ((range.getStart() + range.getLength()) * rate / 1000.0));
    loopRangeFrames = vice::IntInterval (startFrame, std::max (0, endFrame - startFrame));

    loopingSource->setLoopStart (loopRangeFrames.start);
    loopingSource->setLoopEnd (loopRangeFrames.start + loopRangeFrames.length);
    // Streamed media keeps the loop's start and end in memory, so that each pass begins on time in either
    // direction.
    if (bufferingSource != nullptr)
    {
        bufferingSource->setLoopStart (loopRangeFrames.start);
        bufferingSource->setLoopEnd (loopRangeFrames.start + loopRangeFrames.length);
    }

    if (range == loopRangeMs)
        return false;

    loopRangeMs = range;
    return true;
}

double MediaSource::getLengthMs() const noexcept
{
    const double rate = getSampleRate();
    return rate > 0.0 ? static_cast<double> (getLengthInSamples()) / rate * 1000.0 : 0.0;
}

bool MediaSource::startLooping()
{
    return loopingSource->startLooping();
}

void MediaSource::stopLooping()
{
    loopingSource->stopLooping();
}

void MediaSource::setStuttering (bool on)
{
    // This flag only answers isStuttering; recordSpans asks the stutter source itself.
    stutterOn = on;

    if (on)
        stutterSource->startStuttering();
    else
        stutterSource->stopStuttering();
}

void MediaSource::setStutterLengthMs (double ms)
{
    stutterLengthMs = ms;
    stutterSource->setSliceLength (
        reader != nullptr ? static_cast<int> (std::nearbyint (ms / 1000.0 * reader->sampleRate)) : 0);
}

double MediaSource::getStutterPositionMs() const
{
    return framesToMs (static_cast<double> (stutterSource->getCapturePosition()));
}

void MediaSource::setMediaRange (bool isSubRange, bool flag, double startMs, double lengthMs)
{
    subRange = isSubRange;
    factoryFlag = flag;
    subRangeStartMs = startMs;
    subRangeLengthMs = lengthMs;
}

bool MediaSource::getMediaRange (double& startMs, double& lengthMs, double& outputRate) const
{
    // The values are filled in whether or not this is a section, and the output rate is 0 until
    // prepareToPlay has run.
    startMs = subRangeStartMs;
    lengthMs = subRangeLengthMs;
    outputRate = outputSampleRate;
    return subRange;
}

bool MediaSource::setTempo (float bpm)
{
    // A NaN fails both comparisons, so it is ignored like the values out of range.
    if (bpm >= 0.0f && bpm <= 999.99f)
        tempo = bpm;

    return true;
}

double MediaSource::getProgress() const noexcept
{
    return getFraction (positionMs);
}

double MediaSource::getFraction (double ms) const noexcept
{
    // An empty media has no fractions: 0 rather than a division by zero.
    const double lengthMs = getLengthMs();
    return lengthMs > 0.0 ? ms / lengthMs : 0.0;
}

double MediaSource::fractionToMs (double fraction) const noexcept
{
    return fraction * getLengthMs();
}

double MediaSource::framesToMs (double frames) const noexcept
{
    const double rate = getSampleRate();
    return rate > 0.0 ? frames / rate * 1000.0 : 0.0;
}

double MediaSource::msToFrames (double ms) const noexcept
{
    return ms / 1000.0 * getSampleRate();
}

juce::int64 MediaSource::msToFrameRounded (double ms) const noexcept
{
    // The cast truncates towards zero, so this rounds to the nearest frame for times from 0 up:
    // 10.6 frames become 11, 10.4 become 10.
    return static_cast<juce::int64> (msToFrames (ms) + 0.5);
}

double MediaSource::msToFrameClamped (double ms) const noexcept
{
    return std::clamp (msToFrames (ms), 0.0, static_cast<double> (getLengthInSamples()));
}

juce::int64 MediaSource::msToFrameClampedRounded (double ms) const noexcept
{
    return static_cast<juce::int64> (msToFrameClamped (ms) + 0.5);
}

double MediaSource::getSampleRate() const noexcept
{
    return reader != nullptr ? reader->sampleRate : 0.0;
}

juce::int64 MediaSource::getLengthInSamples() const noexcept
{
    return (reader != nullptr && reader->sampleRate > 0.0) ? reader->lengthInSamples : 0;
}

bool MediaSource::requestRead (AsynchronousAudioFormatReader::ReadListener* listener, juce::int64 start,
                               int length)
{
    // A reader that has no asynchronous reader is treated like no reader at all.
    auto* asynchronous = reader != nullptr ? reader->getAsynchronousReader() : nullptr;
    return asynchronous != nullptr && asynchronous->requestRead (listener, start, length);
}

void MediaSource::cancelRequests (const AsynchronousAudioFormatReader::ReadListener* listener)
{
    if (auto* asynchronous = reader != nullptr ? reader->getAsynchronousReader() : nullptr)
        asynchronous->cancelRequests (listener);
}

int MediaSource::toOutputFrames (int mediaFrames) const noexcept
{
    return resampler->toOutputFrames (mediaFrames);
}

int MediaSource::toMediaFrames (int outputFrames) const noexcept
{
    return resampler->toMediaFrames (outputFrames);
}

} // namespace brio
