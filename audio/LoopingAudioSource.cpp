/*
 * Repeats a stretch of a reversible source by folding its read position back into the loop and
 * rendering each block in pieces that end at the loop's boundary. The last frames put out are kept
 * in the seam state; where a pass would join the next one roughly, they are mixed over its
 * beginning, reversed and fading. That state carries over from block to block and is dropped when
 * playback jumps or leaves the loop. Blocks outside the loop go straight through, with a fade
 * before the media's end.
 */
#include "audio/LoopingAudioSource.h"

#include "audio/LoopSeamWeights.h"

#include <cmath>

namespace brio
{

LoopingAudioSource::LoopingAudioSource (ReversibleAudioSource* sourceToLoop, bool owned)
    : source (sourceToLoop), ownsSource (owned),
      loopEnd (sourceToLoop != nullptr ? sourceToLoop->getTotalLength() - 1 : 0)
{
}

LoopingAudioSource::~LoopingAudioSource()
{
    if (ownsSource)
        delete source;
}

bool LoopingAudioSource::startLooping() noexcept
{
    if (looping)
        return false;

    looping = true;
    // Playback is not yet caught by the loop; renderBlock sets this once a block comes within
    // reach of it.
    insideLoop = false;
    forgetSeams();
    return true;
}

void LoopingAudioSource::stopLooping() noexcept
{
    if (looping)
        forgetSeams();

    looping = false;
    insideLoop = false;
}

void LoopingAudioSource::forgetSeams() noexcept
{
    // Zero counts are enough: the stored frames are read only as far as these counts allow.
    seam.historyFrames = 0;
    seam.ringOutLength = 0;
    seam.ringOutDone = 0;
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

void LoopingAudioSource::beginRingOut (float* const* channels, int numChannels, int count)
{
    seam.ringOutLength = 0;
    seam.ringOutDone = 0;
    // A quarter of the loop at most, so that a tail is over before the next seam: a loop of 100
    // frames allows 25, one of 3 frames none.
    const auto length = (int)juce::jmin ((juce::int64)seamCrossfadeFrames, (loopEnd - loopStart) / 4);
    const auto frames = juce::jmin (length, seam.historyFrames);

    if (frames < 1 || seam.historyFrames < 2 || count < 1)
        return;

    // The seam goes on smoothly when the end's own course, carried one frame on, lands on the start:
    // within half a frame's step of the signal there (a sine of whole cycles does, a cut one does not).
    // A start at least twice as loud as the end is an attack, heard as it is on the first pass.
    auto smooth = true;
    auto endLevel = 0.0f, startLevel = 0.0f;

    for (int c = 0; c < numChannels; ++c)
    {
        // The history runs from oldest to newest, so its last two entries give the slope at the
        // loop's end.
        const auto& history = seam.history[(size_t)c];
        const auto last = history[(size_t)seam.historyFrames - 1];
        const auto before = history[(size_t)seam.historyFrames - 2];
        const auto first = channels[c][0];
        auto step = std::abs (last - before);

        if (count > 1)
            step = juce::jmax (step, std::abs (channels[c][1] - first));

        // With before 0.1 and last 0.2 the course leads to 0.3. A start at 0.0 misses it by 0.3,
        // far beyond the 0.05 allowed for a step of 0.1, and the seam is rough. The small constant
        // keeps near-silent signals from failing over rounding. One rough channel is enough for
        // all of them to ring out.
        if (std::abs (first - (2.0f * last - before)) > 0.5f * step + 1.0e-4f)
            smooth = false;

        endLevel = juce::jmax (endLevel, std::abs (last), std::abs (before));
        startLevel = juce::jmax (startLevel, std::abs (first));
    }

    if (smooth || startLevel >= 2.0f * endLevel)
        return;

    // The end rings on as it came, played back from the seam: level and shape of the end, not a jump.
    for (int c = 0; c < numChannels; ++c)
        for (int j = 0; j < frames; ++j)
            seam.ringOut[(size_t)c][(size_t)j] =
                seam.history[(size_t)c][(size_t)(seam.historyFrames - 1 - j)];

    // Set last, so the early returns above leave no tail active.
    seam.ringOutLength = frames;
}

// Adds the next stretch of the tail to the piece without lowering the piece itself. The weights
// fall evenly and stop short of both 1 and 0: a tail of 3 frames uses 3/4, 2/4 and 1/4. A tail
// longer than the piece goes on in the next one from ringOutDone, provided that piece starts at
// nextPosition.
void LoopingAudioSource::applyRingOut (float* const* channels, int numChannels, int count,
                                       juce::int64 nextPosition)
{
    const auto length = seam.ringOutLength;
    const auto from = seam.ringOutDone;
    const auto until = juce::jmin (length, from + count);

    for (int c = 0; c < numChannels; ++c)
        for (int j = from; j < until; ++j)
            channels[c][j - from] +=
                (float)(length - j) / (float)(length + 1) * seam.ringOut[(size_t)c][(size_t)j];

    seam.ringOutDone = until;
    seam.ringOutNext = nextPosition;

    if (until >= length)
        seam.ringOutLength = 0;
}

void LoopingAudioSource::remember (const float* const* channels, int numChannels, int count)
{
    // Old frames stay only as far as the new ones leave room. If kHistoryFrames were 64, a full
    // history and a piece of 10 would keep the newest 54 and append 10; a piece of 64 or more
    // would replace everything.
    const auto kept = juce::jmin (seam.historyFrames, juce::jmax (0, kHistoryFrames - count));
    const auto taken = juce::jmin (count, kHistoryFrames);

    for (int c = 0; c < numChannels; ++c)
    {
        auto& history = seam.history[(size_t)c];
        std::copy (history.begin() + (seam.historyFrames - kept), history.begin() + seam.historyFrames,
                   history.begin());
        std::copy (channels[c] + (count - taken), channels[c] + count, history.begin() + kept);
    }

    seam.historyFrames = kept + taken;
}

void LoopingAudioSource::renderPiece (const juce::AudioSourceChannelInfo& info, int offset, int count,
                                      juce::int64 position, bool reversed, bool afterSeam)
{
    const juce::AudioSourceChannelInfo piece (info.buffer, info.startSample + offset, count);
    source->getNextAudioBlock (piece);

    // Tested before any write pointer is taken, because getWritePointer resets the buffer's
    // cleared flag. Silence leaves no tail worth carrying on.
    if (info.buffer->hasBeenCleared())
    {
        forgetSeams();
        return;
    }

    float* channels[kChannels] = {nullptr, nullptr};
    const auto numChannels = juce::jmin (kChannels, info.buffer->getNumChannels());

    for (int channel = 0; channel < numChannels; ++channel)
        channels[channel] = info.buffer->getWritePointer (channel, piece.startSample);

    if (afterSeam)
    {
        beginRingOut (channels, numChannels, count);
        // Lets the tail just begun pass the position test below, which otherwise accepts only a
        // piece that continues where the last one stopped.
        seam.ringOutNext = position;
    }

    if (seam.ringOutLength > 0 && position == seam.ringOutNext)
        applyRingOut (channels, numChannels, count, reversed ? position - count : position + count);
    else
        seam.ringOutLength = 0;

    // Comes after the mixing, so the next seam is judged against what was really put out, tail
    // included.
    remember (channels, numChannels, count);
}

void LoopingAudioSource::fadeBeforeMediaEnd (const juce::AudioSourceChannelInfo& info, juce::int64 position,
                                             bool reversed)
{
    const auto total = source->getTotalLength();
    const auto fade = juce::jmin ((juce::int64)mediaEndFadeFrames, total / 2);
    const auto n = (juce::int64)info.numSamples;

    if (fade <= 0 || info.buffer->hasBeenCleared())
        return;

    // Forwards frame k of the block is media frame position + k; backwards it is position - 1 - k. Its
    // weight is its distance to the media's end in the direction of play over the fade length.
    const auto first = reversed ? juce::jmax ((juce::int64)0, position - fade)
                                : juce::jmax ((juce::int64)0, total - fade - position);
    // Frames beyond the media's end are left alone. With a total of 1000, a fade of 100 and a
    // block of 100 at 850, frames 50 to 99 are weighted, from 1.0 down to 0.51; the block at 950
    // goes on from 0.5.
    const auto last = reversed ? juce::jmin (n, position) : juce::jmin (n, total - position);

    if (first >= last)
        return;

    // The extra slot stays null, since weighSeamRun finds the end of the list by its null pointer.
    float* channels[kChannels + 1] = {nullptr, nullptr, nullptr};
    const auto numChannels = juce::jmin (kChannels, info.buffer->getNumChannels());

    for (int channel = 0; channel < numChannels; ++channel)
        channels[channel] = info.buffer->getWritePointer (channel, info.startSample);

    const auto distance = reversed ? position - first : total - (position + first);
    weighSeamRun (channels, (int)first, (int)(last - first), (double)distance / (double)fade,
                  -1.0 / (double)fade);
}

// Renders a block without letting it count for the seams. Only the seam state is put back: the
// source's read position and insideLoop stay as the rendering left them.
void LoopingAudioSource::renderUnplayedBlock (const juce::AudioSourceChannelInfo& info)
{
    const auto remembered = seam;
    renderBlock (info);
    seam = remembered;
}

void LoopingAudioSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    renderBlock (info);
}

void LoopingAudioSource::renderBlock (const juce::AudioSourceChannelInfo& info)
{
    const auto numSamples = info.numSamples;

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
        // Set again for each block, so the source does not move on; insideLoop keeps the hold even
        // if the position has changed.
        source->setNextReadPosition (start);
        insideLoop = true;
        forgetSeams();
        info.clearActiveBufferRegion();
        return;
    }

    // The margin of one block catches playback that would run into the loop during this block:
    // with start 1000 and 256 samples, forward play is caught from 744. Forward play that is
    // already past the end is not caught.
    const auto reachesLoop = reversed ? (start <= position && position <= end + numSamples)
                                      : (start - numSamples <= position && position <= end);

    if (!insideLoop && !(looping && reachesLoop))
    {
        forgetSeams();
        source->getNextAudioBlock (info);
        fadeBeforeMediaEnd (info, position, reversed);
        return;
    }

    insideLoop = true;

    // A length of 0 or less would break the modulo and keep the piece loop below from advancing.
    if (length <= 0)
    {
        forgetSeams();
        info.clearActiveBufferRegion();
        return;
    }

    // The boundary ahead counts as the next pass's beginning. For a loop from 100 to 500, forward
    // position 500 folds to 100 and 650 to 250; in reverse, 100 folds to 500. A position still on
    // its way to the loop is kept, so the lead-in plays.
    auto folded = position;

    if (!reversed && position >= start)
        folded = start + (position - start) % length;
    else if (reversed && position <= end)
        folded = end - (end - position) % length;

    // A block that begins where the last one reached the loop's end begins after a seam.
    const auto wrapped = folded != position;

    if (wrapped)
        source->setNextReadPosition (folded);

    auto count = (int)juce::jmin ((juce::int64)numSamples, reversed ? folded - start : end - folded);
    renderPiece (info, 0, count, folded, reversed, wrapped);

    // A block can span several passes: in the loop from 100 to 500, a block of 1000 from 300 gives
    // pieces of 200, 400 and 400.
    for (auto offset = count; offset < numSamples; offset += count)
    {
        count = (int)juce::jmin ((juce::int64) (numSamples - offset), length);
        const auto wrapTo = reversed ? end : start;
        source->setNextReadPosition (wrapTo);
        renderPiece (info, offset, count, wrapTo, reversed, true);
    }
}

void LoopingAudioSource::setNextReadPosition (juce::int64 newPosition)
{
    if (source != nullptr)
        source->setNextReadPosition (newPosition);

    // After a jump the loop has to be reached anew, and the old place must not ring into the new
    // one. renderBlock moves the source directly instead of calling this, as its wraps need the
    // history.
    insideLoop = false;
    forgetSeams();
}

juce::int64 LoopingAudioSource::getNextReadPosition() const
{
    return source != nullptr ? source->getNextReadPosition() : 0;
}

bool LoopingAudioSource::isLooping() const
{
    // Also true when the wrapped source loops by itself.
    return looping || (source != nullptr && source->isLooping());
}

} // namespace brio
