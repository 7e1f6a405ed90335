#include "audio/WarpingAudioSource.h"

#include "audio/MediaSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brio
{

namespace
{
    /** The gain curve the warping source plays through: full level near normal speed. */
    constexpr int kWarpingGainCurve = 4;

    bool warpSignsAreOpposite (double a, double b) noexcept
    {
        return (a < 0.0 && b > 0.0) || (a > 0.0 && b < 0.0);
    }

    juce::int64 rescaleWarpPosition (juce::int64 position, double factor) noexcept
    {
        // Ties go to even, as every rate conversion of the chain does.
        return (juce::int64)std::nearbyint ((double)position * factor);
    }
} // namespace

WarpingAudioSource::WarpingAudioSource (bool withTimeStretch) : glide (std::make_unique<ParabolicGlide>())
{
    if (withTimeStretch)
    {
        timeStretch = std::make_unique<ElastiqueAudioSource> (&connector, false);
        scratch = std::make_unique<ScratchAudioSource> (timeStretch.get(), false);
        scratch->setAlternativeSource (&connector, false);
    }
    else
    {
        scratch = std::make_unique<ScratchAudioSource> (&connector, false);
    }
}

WarpingAudioSource::~WarpingAudioSource()
{
    scratch.reset();
    timeStretch.reset();
    glide.reset();
}

void WarpingAudioSource::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    if (sampleRate != outputSampleRate && outputSampleRate > 0.0)
    {
        const double factor = sampleRate / outputSampleRate;
        const juce::int64 seek = pendingSeek.load();
        if (seek != kNoSeek)
            pendingSeek.store (rescaleWarpPosition (seek, factor));
        currentPosition.store (rescaleWarpPosition (currentPosition.load(), factor));
    }
    scratch->prepareToPlay (samplesPerBlockExpected, sampleRate);
    // The scratch's preparation dropped what it had read ahead, and the chain under it may have moved
    // with the rate: play goes on from the position reached, not from where the chain was left.
    resetTimeStretch();
    repositionChain (currentPosition.load());
    if (fadeBuffer.getNumSamples() < samplesPerBlockExpected + 2 * kBypassSearchFrames)
        fadeBuffer.setSize (2, samplesPerBlockExpected + 2 * kBypassSearchFrames);
    outputSampleRate = sampleRate;
    preparedBlockSize = samplesPerBlockExpected;
    if (timeStretch != nullptr)
        timeStretch->setRestartFrames (samplesPerBlockExpected);
    if (sampleRate > 0.0 && rampTimeSetting != (double)scratch->getDefaultRampTime())
        deriveSpeedRampTime();

    // A glide samples about one value per 8 frames of its ramp, plus one per block it spans; room for the
    // default ramp, or a longer one already set, and blocks of 32 frames or more keeps it from allocating.
    if (sampleRate > 0.0)
    {
        const double rampMs = std::max ({kDefaultRampTimeMs, rampTimeSetting, speedRampTimeMs});
        const auto rampFrames = (int)std::ceil (rampMs * sampleRate / 1000.0);
        glide->reserve (rampFrames / 8 + rampFrames / 32 + 8);
    }
}

void WarpingAudioSource::releaseResources()
{
    scratch->releaseResources();
}

void WarpingAudioSource::setNextReadPosition (juce::int64 newPosition)
{
    // A seek to where the source is cancels any earlier one: the last seek wins.
    const bool moves =
        newPosition != currentPosition.load (std::memory_order_relaxed) && newPosition != kNoSeek;
    pendingSeek.store (moves ? newPosition : kNoSeek, std::memory_order_release);
}

juce::int64 WarpingAudioSource::getNextReadPosition() const
{
    const juce::int64 seek = pendingSeek.load (std::memory_order_acquire);
    return seek != kNoSeek ? seek : currentPosition.load (std::memory_order_relaxed);
}

void WarpingAudioSource::setReversed (bool shouldBeReversed)
{
    if (shouldBeReversed == reversed)
        return;
    reversed = shouldBeReversed;
    targetSpeed = -targetSpeed;
}

void WarpingAudioSource::setMediaSource (MediaSource* media, bool prepare)
{
    connector.setSource (media, prepare);
    mediaSource = media;
    // The connector rewinds the new media to 0, so the position reached is 0 as well.
    currentPosition.store (0);
    scratch->reset();
    resetTimeStretch();
}

void WarpingAudioSource::setWarpMode (int mode) noexcept
{
    if (mode >= kResampleMode && mode <= kHybridMode)
        warpingMode = mode;
}

void WarpingAudioSource::setRampTimeMs (double ms) noexcept
{
    rampTimeSetting = ms;
    if (outputSampleRate > 0.0 && rampTimeSetting != (double)scratch->getDefaultRampTime())
        deriveSpeedRampTime();
}

void WarpingAudioSource::deriveSpeedRampTime() noexcept
{
    if (outputSampleRate <= 0.0)
        return;
    speedRampTimeMs =
        std::nearbyint (rampTimeSetting * outputSampleRate / 1000.0) * 1000.0 / outputSampleRate;
    scratch->setDefaultRampTime ((float)speedRampTimeMs);
}

void WarpingAudioSource::setPositionMs (double ms)
{
    setNextReadPosition ((juce::int64) (ms * outputSampleRate / 1000.0 + 0.5));
}

double WarpingAudioSource::getPositionMs() const
{
    if (outputSampleRate <= 0.0)
        return 0.0;
    return (double)getNextReadPosition() * 1000.0 / outputSampleRate;
}

void WarpingAudioSource::requestBypassAtMs (double ms) noexcept
{
    bypassTarget = outputSampleRate > 0.0 && std::isfinite (ms)
                       ? (juce::int64)std::floor (ms * outputSampleRate / 1000.0 + 0.5)
                       : kNoSeek;
}

void WarpingAudioSource::seekTo (juce::int64 position, bool resetStretch)
{
    if (resetStretch)
        resetTimeStretch();
    repositionChain (position);
}

void WarpingAudioSource::reset()
{
    resetTimeStretch();
    scratch->reset();
    if (cursor != nullptr)
        cursor->collapse();
}

void WarpingAudioSource::startGlide (bool shouldUseCurve, bool stopScratchNow) noexcept
{
    if (stopScratchNow)
        scratch->setSpeed (0.0f, 0.0f);
    glideAsked = true;
    useCurve = shouldUseCurve;
    rampRestore = false;
}

void WarpingAudioSource::stopGlide (bool toZero) noexcept
{
    glideAsked = false;
    glideStep = 1;
    rampTimeSetting = toZero ? 0.0 : kDefaultRampTimeMs;
    rampRestore = toZero;
    setRampTimeMs (rampTimeSetting);
}

void WarpingAudioSource::stopGlideRamp() noexcept
{
    rampRestore = true;
    setRampTimeMs (0.0);
}

float WarpingAudioSource::getCurrentSpeed() const noexcept
{
    return warpingMode != kResampleMode ? speedApplied : effectiveSpeed;
}

bool WarpingAudioSource::isPureStretch (int mode, float speed) noexcept
{
    if (mode == kResampleMode)
        return false;
    const WarpingFunction& function = mode == kStretchMode
                                          ? (const WarpingFunction&)MultiWarpingFunction::getStretchFunction()
                                          : (const WarpingFunction&)MultiWarpingFunction::getHybridFunction();
    return function.evaluate (std::abs (speed)).resampleRatio == 1.0f;
}

void WarpingAudioSource::updateRatios (float speed, int mode) noexcept
{
    if (speed == speedApplied && mode == modeApplied)
        return;
    multiFunction.select (std::min (mode, (int)kHybridMode));
    ratios = multiFunction.evaluate (speed);
    modeApplied = mode;
    speedApplied = ratios.getSignedSpeed();
}

void WarpingAudioSource::primeStart (int maxFrames) noexcept
{
    if (timeStretch == nullptr || mediaSource == nullptr || playing || maxFrames <= 0 ||
        preparedBlockSize <= 0)
        return;
    updateRatios ((float)targetSpeed, warpingMode);
    if (modeApplied == kResampleMode || stretchIsIdentity() || speedApplied <= 0.0f)
        return;

    juce::int64 position = currentPosition.load (std::memory_order_relaxed);
    const juce::int64 seek = takePendingSeek();
    if (seek != kNoSeek)
        position = seek;
    if (position != primedAt || ratios.stretchRatio != primedStretch || pitchRatio != primedPitch)
    {
        // The second engine started ahead where the last run began is ready as it is; else the reset is
        // this block's share of the work, and the feeding follows in the next blocks.
        const bool ready = restartFromStandby (position);
        if (!ready)
        {
            resetTimeStretch();
            repositionChain (position);
            noteRunStart (position);
        }
        connector.setReversed (false);
        stretchBypassed = false;
        scratch->setUseAlternativeSource (false);
        applyStretchRatios();
        currentPosition.store (position, std::memory_order_relaxed);
        primedAt = position;
        primedStretch = ratios.stretchRatio;
        primedPitch = pitchRatio;
        primeDone = ready;
        return;
    }
    if (primeDone)
        return;

    timeStretch->beginBlock();
    primeDone = timeStretch->primeStep (preparedBlockSize, maxFrames);
    timeStretch->endBlock();
    const int consumed = timeStretch->takeConsumedInputFrames();
    readAheadFrames += consumed;
    noteRead (consumed);
}

void WarpingAudioSource::resetTimeStretch() noexcept
{
    primedAt = kNoSeek;
    runStartedAt = kNoSeek;
    if (timeStretch != nullptr)
        timeStretch->resetEngine();
    forgetReadAhead();
}

void WarpingAudioSource::forgetReadAhead() noexcept
{
    readAheadFrames = 0;
    heardFrames = 0.0;
    firstReadSpan = 0;
    readSpanCount = 0;
}

void WarpingAudioSource::noteRead (int frames) noexcept
{
    noteRead (frames, std::abs ((double)ratios.stretchRatio));
}

void WarpingAudioSource::noteRead (int frames, double speed) noexcept
{
    if (frames <= 0)
        return;
    auto& last = readSpans[(size_t)((firstReadSpan + readSpanCount - 1 + kMaxReadSpans) % kMaxReadSpans)];
    if (readSpanCount > 0 && last.speed == speed)
    {
        last.frames += frames;
        return;
    }
    if (readSpanCount == kMaxReadSpans)
    {
        // Full (the speed changed in every one of many blocks): the newest span takes these frames too, at
        // the speed that plays both in the time they take together.
        if (last.speed > 0.0 && speed > 0.0)
        {
            const double played = last.frames / last.speed + frames / speed;
            last.speed = (last.frames + frames) / played;
        }
        last.frames += frames;
        return;
    }
    // The engine had not yet analysed the last of what it took before: that plays at the new speed too.
    double reached = frames;
    double reach = timeStretch != nullptr ? (double)timeStretch->getUnanalysedInputFrames() : 0.0;
    for (int k = readSpanCount; reach > 0.0 && k > 0; --k)
    {
        auto& earlier = readSpans[(size_t)((firstReadSpan + k - 1) % kMaxReadSpans)];
        const double moved = std::min (reach, earlier.frames);
        earlier.frames -= moved;
        reached += moved;
        reach -= moved;
    }
    readSpans[(size_t)((firstReadSpan + readSpanCount) % kMaxReadSpans)] = {reached, speed};
    ++readSpanCount;
}

double WarpingAudioSource::hear (int playedFrames) noexcept
{
    // The media the played frames stand for, from the oldest span read on.
    double output = playedFrames;
    double media = 0.0;
    while (output > 0.0 && readSpanCount > 0)
    {
        auto& span = readSpans[(size_t)firstReadSpan];
        // Media read at a speed of 0 is never heard.
        const double spanOutput =
            span.speed > 0.0 ? span.frames / span.speed : std::numeric_limits<double>::infinity();
        if (spanOutput > output)
        {
            const double heard = output * span.speed;
            span.frames -= heard;
            return media + heard;
        }
        media += span.frames;
        output -= spanOutput;
        firstReadSpan = (firstReadSpan + 1) % kMaxReadSpans;
        --readSpanCount;
    }
    // Nothing read is left to stand for the rest: it plays at the speed now.
    return media + output * std::abs ((double)ratios.stretchRatio);
}

void WarpingAudioSource::repositionChain (juce::int64 position)
{
    // What the scratch read ahead came from the old position: played, it would put the seek that many
    // frames late.
    primedAt = kNoSeek;
    runStartedAt = kNoSeek;
    forgetReadAhead();
    scratch->getMethod().dropLookAhead();
    connector.setNextReadPosition (position);
    if (cursor != nullptr)
        cursor->resetTo (position);
}

void WarpingAudioSource::restartChain (juce::int64 position) noexcept
{
    if (restartFromStandby (position))
        return;
    resetTimeStretch();
    repositionChain (position);
    if (speedApplied > 0.0f)
        noteRunStart (position);
}

bool WarpingAudioSource::restartFromStandby (juce::int64 position) noexcept
{
    // A restart where the engine's run began goes on from the second engine, started ahead from that run's
    // input, rather than starting the engine afresh within this block; so long as that input did not run
    // over the loop's end, which the media would have played differently, and the loop is the run's.
    if (timeStretch == nullptr || mediaSource == nullptr || position != runStartedAt ||
        modeApplied == kResampleMode || stretchIsIdentity() || speedApplied <= 0.0f ||
        preparedBlockSize <= 0 || outputSampleRate <= 0.0 || mediaSource->isStuttering())
        return false;
    if (!runLoopIsCurrent())
        return false;
    const auto& loopFrames = mediaSource->getLoopRangeFrames();
    const juce::int64 inputLimit =
        connector.isLooping()
            ? (juce::int64)mediaSource->toOutputFrames ((int)(loopFrames.start + loopFrames.length)) -
                  position
            : std::numeric_limits<juce::int64>::max();

    // The chain goes back to where the run began; the second engine's start reads it on from there as
    // that run read it, so it goes on unchanged.
    repositionChain (position);
    connector.setReversed (false);
    applyStretchRatios();
    timeStretch->beginBlock();
    const bool restarted = timeStretch->restartFromStandby (preparedBlockSize, inputLimit);
    timeStretch->endBlock();
    if (!restarted)
        return false;

    // The new run's input is heard at the speeds it was fed at.
    const int consumed = timeStretch->takeConsumedInputFrames();
    readAheadFrames = consumed;
    int spanCount = 0;
    const auto& spans = timeStretch->getRestartSpans (spanCount);
    for (int k = 0; k < spanCount; ++k)
        noteRead (spans[(size_t)k].frames, std::abs ((double)spans[(size_t)k].speed));
    noteRunStart (position);
    return true;
}

bool WarpingAudioSource::runLoopIsCurrent() const noexcept
{
    const auto loop = mediaSource != nullptr ? mediaSource->getLoopRangeMs() : core::Interval();
    return connector.isLooping() == runLooping && loop.getStart() == runLoopRange.getStart() &&
           loop.getEnd() == runLoopRange.getEnd();
}

void WarpingAudioSource::noteRunStart (juce::int64 position) noexcept
{
    // The run's input depends on the loop it was read in as well as on where it began.
    runStartedAt = position;
    runLooping = connector.isLooping();
    runLoopRange = mediaSource != nullptr ? mediaSource->getLoopRangeMs() : core::Interval();
}

bool WarpingAudioSource::stretchIsIdentity() const noexcept
{
    return ratios.stretchRatio == 1.0f && pitchRatio == 1.0;
}

void WarpingAudioSource::updateStretchBypass (bool chainRestarts) noexcept
{
    if (timeStretch == nullptr || modeApplied == kResampleMode)
        stretchBypassed = false;
    else if (chainRestarts)
        stretchBypassed = stretchIsIdentity();
    else if (stretchBypassed && !stretchIsIdentity())
    {
        // The engine starts where the media was left: its first output frame is the frame after the last
        // one the scratch fetched directly, so play goes on without a repeated or skipped frame.
        resetTimeStretch();
        stretchBypassed = false;
    }

    if (timeStretch != nullptr)
        scratch->setUseAlternativeSource (modeApplied == kResampleMode || stretchBypassed);
}

bool WarpingAudioSource::canCrossFadeIntoBypass (int frames, bool atTarget) const noexcept
{
    // The block's stretched output has to pass the scratch unchanged (normal speed on whole frames) for the
    // media to be laid over it. Faded into at a place asked for, the media is read from there in the
    // direction of play; else the media under the block is read again forwards, where the cursor says.
    const auto& method = scratch->getMethod();
    const bool straight = stretchIsIdentity() && ratios.resampleRatio == 1.0f && method.getSpeed() == 1.0f &&
                          method.getTargetSpeed() == 1.0f &&
                          method.getReadPosition() == std::floor (method.getReadPosition()) &&
                          cursor != nullptr;
    if (atTarget)
        return straight && speedApplied != 0.0f && frames <= fadeBuffer.getNumSamples();
    return straight && speedApplied > 0.0f &&
           frames + 2 * kBypassSearchFrames <= fadeBuffer.getNumSamples() && !cursor->isEmpty();
}

int WarpingAudioSource::findBypassLag (const juce::AudioSourceChannelInfo& info) const noexcept
{
    // The engine's output is where the cursor says only up to its own timing (and the stretch ratios of
    // what it still held): over the block's last frames, the media offset that matches the output best
    // (normalised cross-correlation, both channels) is where the media goes on from.
    const int frames = info.numSamples;
    const int window = std::min (frames, kBypassMatchFrames);
    const int first = frames - window;
    const int channels = std::min (info.buffer->getNumChannels(), fadeBuffer.getNumChannels());
    int bestLag = 0;
    double bestScore = 0.0;
    for (int lag = -kBypassSearchFrames; lag <= kBypassSearchFrames; ++lag)
    {
        double product = 0.0, energy = 0.0;
        for (int c = 0; c < channels; ++c)
        {
            const float* out = info.buffer->getReadPointer (c, info.startSample + first);
            const float* media = fadeBuffer.getReadPointer (c, kBypassSearchFrames + lag + first);
            for (int i = 0; i < window; ++i)
            {
                product += (double)out[i] * (double)media[i];
                energy += (double)media[i] * (double)media[i];
            }
        }
        const double score = energy > 0.0 ? product / std::sqrt (energy) : 0.0;
        if (score > bestScore)
        {
            bestScore = score;
            bestLag = lag;
        }
    }
    return bestLag;
}

juce::int64 WarpingAudioSource::crossFadeIntoBypass (const juce::AudioSourceChannelInfo& info,
                                                     juce::int64 reached)
{
    // reached stands for every frame the scratch took from the engine, the ones it holds ahead included:
    // the media frame after this block's last one is about next. The media under the block is read again,
    // with room either side to find where it lines up with the engine's output; the block fades from the
    // one to the other, and play goes on with the media, the engine stopped.
    const int frames = info.numSamples;
    const juce::int64 next = reached - scratch->getMethod().getHeldLookAhead();
    const juce::int64 start = next - frames - kBypassSearchFrames;
    if (start < 0)
        return reached;

    connector.setNextReadPosition (start);
    connector.getNextAudioBlock (
        juce::AudioSourceChannelInfo (&fadeBuffer, 0, frames + 2 * kBypassSearchFrames));
    const int lag = findBypassLag (info);
    const juce::int64 resumed = next + lag;
    fadeIntoBypass (info, kBypassSearchFrames + lag, resumed);
    return resumed;
}

juce::int64 WarpingAudioSource::crossFadeIntoBypassAt (const juce::AudioSourceChannelInfo& info,
                                                       juce::int64 target)
{
    // The block fades into the media from where its first frame belongs, wherever the engine's output or
    // the media played straight stood: play goes on from the place asked for, in the direction of play.
    const int frames = info.numSamples;
    connector.setNextReadPosition (target);
    connector.getNextAudioBlock (juce::AudioSourceChannelInfo (&fadeBuffer, 0, frames));
    const juce::int64 resumed = connector.isReversed() ? target - frames : target + frames;
    fadeIntoBypass (info, 0, resumed);
    return resumed;
}

void WarpingAudioSource::fadeIntoBypass (const juce::AudioSourceChannelInfo& info, int fadeOffset,
                                         juce::int64 resumed)
{
    const int frames = info.numSamples;
    for (int c = 0; c < std::min (info.buffer->getNumChannels(), fadeBuffer.getNumChannels()); ++c)
    {
        info.buffer->applyGainRamp (c, info.startSample, frames, 1.0f, 0.0f);
        info.buffer->addFromWithRamp (c, info.startSample, fadeBuffer.getReadPointer (c, fadeOffset), frames,
                                      0.0f, 1.0f);
    }

    resetTimeStretch();
    scratch->reset();
    connector.setNextReadPosition (resumed);
    cursor->resetTo (resumed);
    stretchBypassed = true;
    scratch->setUseAlternativeSource (true);
}

juce::int64 WarpingAudioSource::advancePosition (juce::int64 position)
{
    if (runsStretcher())
    {
        // The time-stretch engine reads ahead of what it plays by its analysis window and its queue. The
        // cursor moves by what was heard: the frames the scratch took from the engine, each standing for
        // the media of the speed it was read at, never beyond what the engine has read.
        const int consumed = timeStretch != nullptr ? timeStretch->takeConsumedInputFrames() : 0;
        const int played = scratch->takeConsumedInputFrames();
        readAheadFrames += consumed;
        noteRead (consumed);
        heardFrames += hear (played);
        auto heard = (juce::int64)heardFrames;
        heardFrames -= (double)heard;
        heard = std::min (heard, readAheadFrames);
        readAheadFrames -= heard;
        if (cursor == nullptr)
            return 0;
        if (cursor->isEmpty())
            return position;
        return cursor->consume ((int)heard);
    }

    // What was heard: the scratch holds the frames it read ahead for its interpolator.
    const juce::int64 reached = connector.getNextReadPosition();
    const int consumed = scratch->takeConsumedInputFrames();
    if (cursor != nullptr && !cursor->isEmpty())
        cursor->consume (consumed);
    const juce::int64 held = scratch->getMethod().getHeldLookAhead();
    return connector.isReversed() ? reached + held : std::max<juce::int64> (reached - held, 0);
}

void WarpingAudioSource::updateEffectiveSpeed() noexcept
{
    effectiveSpeed = connector.isReversed() ? -scratch->getSpeed() : scratch->getSpeed();
}

void WarpingAudioSource::renderChain (const juce::AudioSourceChannelInfo& info, int offset, int frames)
{
    if (frames <= 0)
        return;
    scratch->getNextAudioBlock (
        juce::AudioSourceChannelInfo (info.buffer, info.startSample + offset, frames));
}

void WarpingAudioSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    const bool playingChanged = playing != playingSeen;
    playingSeen = playing;
    const bool glideJustAsked = glideAsked && !glideOn;
    glideOn = glideAsked;
    const juce::int64 target = std::exchange (bypassTarget, kNoSeek);
    // Play goes on from an engine started ahead only in the block that starts it.
    startPrimed = playing && primedAt != kNoSeek;
    if (playing)
        primedAt = kNoSeek;

    if (mediaSource == nullptr)
    {
        updateRatios ((float)targetSpeed, warpingMode);
        info.clearActiveBufferRegion();
    }
    else if (info.numSamples > 0)
    {
        if (glideOn && useCurve && warpingMode == kResampleMode)
            renderGlide (info, playingChanged, glideJustAsked);
        else
            renderWarped (info, playingChanged, target);
    }

    // After a glide stopped to zero, speed changes landed at once for a block; the default ramp returns.
    if (rampRestore && scratch->getDefaultRampTime() == 0.0f)
    {
        rampTimeSetting = kDefaultRampTimeMs;
        deriveSpeedRampTime();
    }
}

void WarpingAudioSource::renderWarped (const juce::AudioSourceChannelInfo& info, bool playingChanged,
                                       juce::int64 target)
{
    const int oldMode = modeApplied;
    const int newMode = warpingMode;
    updateRatios ((float)targetSpeed, newMode);

    juce::int64 position = currentPosition.load (std::memory_order_relaxed);
    bool repositioned = false;
    float savedRampTime = -1.0f;
    if (oldMode == newMode || (oldMode != kResampleMode && newMode != kResampleMode))
    {
        const juce::int64 seek = takePendingSeek();
        if (seek != kNoSeek && seek != position)
        {
            position = seek;
            restartChain (position);
            repositioned = true;
        }
        else if (playingChanged && playing && !(startPrimed && seek == kNoSeek))
        {
            restartChain (position);
            repositioned = true;
        }
    }
    else
    {
        // Between resampling and stretching the chain restarts where it is, and speeds land at once.
        const juce::int64 seek = takePendingSeek();
        if (seek != kNoSeek)
            position = seek;
        resetTimeStretch();
        repositionChain (position);
        if ((playingChanged && !playing) || targetSpeed == 0.0)
        {
            savedRampTime = scratch->getDefaultRampTime();
            scratch->setDefaultRampTime (0.0f);
        }
        repositioned = true;
    }

    const bool backwards = speedApplied < 0.0f;
    if (connector.isReversed() != backwards && !repositioned)
    {
        resetTimeStretch();
        repositionChain (position);
        repositioned = true;
    }
    connector.setReversed (backwards);
    updateStretchBypass (repositioned);

    if (oldMode == newMode)
        scratch->setSpeed (ratios.resampleRatio);
    else
        scratch->setSpeed (ratios.resampleRatio, 0.0f);
    applyStretchRatios();
    scratch->clearGainOverride();
    scratch->setGainFunction (kWarpingGainCurve);

    // Stutter, or a loop other than the run's (even one changed back since), plays other input than the
    // run's start held: a restart then starts the engine afresh.
    if (mediaSource->isStuttering() || !runLoopIsCurrent())
        runStartedAt = kNoSeek;

    const bool stretching = runsStretcher();
    const bool entersBypass = (stretching || (target != kNoSeek && bypassesStretcher())) && !repositioned &&
                              canCrossFadeIntoBypass (info.numSamples, target != kNoSeek);
    if (stretching)
        timeStretch->beginBlock();
    scratch->getNextAudioBlock (info);
    if (stretching)
        timeStretch->endBlock();
    if (savedRampTime > 0.0f)
        scratch->setDefaultRampTime (savedRampTime);

    juce::int64 reached = advancePosition (position);
    if (entersBypass)
        reached =
            target != kNoSeek ? crossFadeIntoBypassAt (info, target) : crossFadeIntoBypass (info, reached);
    updateEffectiveSpeed();
    currentPosition.store (reached, std::memory_order_relaxed);
}

void WarpingAudioSource::applyStretchRatios() noexcept
{
    if (timeStretch == nullptr)
        return;
    timeStretch->setSpeedRatio (ratios.stretchRatio);
    timeStretch->setPitchRatio ((float)pitchRatio);
}

void WarpingAudioSource::renderGlide (const juce::AudioSourceChannelInfo& info, bool playingChanged,
                                      bool glideJustAsked)
{
    const int n = info.numSamples;
    updateRatios ((float)targetSpeed, kResampleMode);
    if (timeStretch != nullptr)
        scratch->setUseAlternativeSource (true);
    scratch->clearGainOverride();
    scratch->setGainFunction (kWarpingGainCurve);

    const juce::int64 seek = takePendingSeek();
    if (seek != kNoSeek && seek != currentPosition.load (std::memory_order_relaxed))
    {
        resetTimeStretch();
        repositionChain (seek);
        currentPosition.store (seek, std::memory_order_relaxed);
    }

    // A glide asked for as play starts from standstill has nothing to glide over.
    const bool fromStandstill = glideJustAsked && playingChanged && playing && targetSpeed == 0.0;
    const auto rampFrames = fromStandstill
                                ? juce::int64 (0)
                                : (juce::int64)std::llround (speedRampTimeMs * outputSampleRate / 1000.0);
    const juce::int64 chunks = (n + 7) / 8;
    const juce::int64 steps = rampFrames <= 0 ? 0 : (chunks * rampFrames + n - 1) / n;
    if (steps == 0)
    {
        scratch->setSpeed (ratios.resampleRatio, 0.0f);
        connector.setReversed (false);
        glideStep = 1;
        info.clearActiveBufferRegion();
        updateEffectiveSpeed();
        return;
    }

    // steps <= rampFrames, so every chunk lasts at least a frame, and chunks × chunkFrames <= n.
    const auto chunkFrames = (int)(rampFrames / steps);
    int offset = 0;
    for (juce::int64 chunk = 0; chunk < chunks; ++chunk)
    {
        if (glideStep > steps)
            glideStep = 1;
        if (glideStep == 1)
            rebuildGlide ((int)steps);
        renderGlideChunk (info, offset, chunkFrames);
        offset += chunkFrames;
        ++glideStep;
    }

    // The chunks' integer length leaves the end of the block (448 of 512 frames at 44.1 kHz with a 50 ms
    // ramp): the last chunk is extended at the speed it reached, so the block holds no stale audio and no
    // gap.
    if (offset < n)
    {
        renderChain (info, offset, n - offset);
        currentPosition.store (advancePosition (currentPosition.load (std::memory_order_relaxed)),
                               std::memory_order_relaxed);
    }
    updateEffectiveSpeed();
}

void WarpingAudioSource::rebuildGlide (int steps)
{
    // speed (t) = w + (u - w)(4τ - 3τ²), τ = t / T: from w, past u by a third of the way, back to u.
    const double from = connector.isReversed() ? -(double)scratch->getSpeed() : (double)scratch->getSpeed();
    const double to = targetSpeed;
    const double duration = speedRampTimeMs;
    glide->clear();
    glide->addCoefficient (3.0 * (from - to) / (duration * duration));
    glide->addCoefficient (4.0 * (to - from) / duration);
    glide->addCoefficient (from);
    glide->sample (steps, 0.0, duration);
}

void WarpingAudioSource::renderGlideChunk (const juce::AudioSourceChannelInfo& info, int offset, int frames)
{
    const auto& values = glide->getValues();
    const auto last = (int)values.size() - 1;
    const double speed =
        std::clamp (values[(size_t)std::min (glideStep, last)], -kMaxGlideSpeed, kMaxGlideSpeed);
    const double previous =
        std::clamp (values[(size_t)std::min (glideStep - 1, last)], -kMaxGlideSpeed, kMaxGlideSpeed);
    const double msPerFrame = 1000.0 / outputSampleRate;

    int firstPart = 0;
    if (warpSignsAreOpposite (previous, speed))
    {
        // Stop in the old direction where the curve crosses 0, then go on in the new one.
        firstPart = (int)std::lround (std::abs (previous / (previous - speed)) * frames);
        firstPart -= firstPart % 8;
        if (firstPart > 0)
        {
            scratch->setSpeed (0.0f, (float)(firstPart * msPerFrame));
            renderChain (info, offset, firstPart);
            currentPosition.store (advancePosition (currentPosition.load (std::memory_order_relaxed)),
                                   std::memory_order_relaxed);
        }
        connector.setReversed (speed < 0.0);
    }
    else if (speed != 0.0)
    {
        connector.setReversed (speed < 0.0);
    }

    updateRatios ((float)speed, kResampleMode);
    scratch->setSpeed (ratios.resampleRatio, (float)((frames - firstPart) * msPerFrame));
    applyStretchRatios();
    renderChain (info, offset + firstPart, frames - firstPart);
    currentPosition.store (advancePosition (currentPosition.load (std::memory_order_relaxed)),
                           std::memory_order_relaxed);
}

} // namespace brio
