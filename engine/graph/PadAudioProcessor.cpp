#include "engine/graph/PadAudioProcessor.h"

#include "engine/graph/AudioBlockScope.h"
#include "engine/pads/AdsrParameters.h"
#include "engine/pads/PadPlayMode.h"

#include "audio/BeatClock.h"
#include "audio/MediaSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace torvane_engine
{

namespace
{
    constexpr double kPadEpsilon = 2.220446049250313e-16;
    constexpr double kMediaBpmScale = 999.99;
    constexpr double kCorrectionSpanMs = 50.0;
    // A clock's tempo within this share of the media's own is taken for it: a network session's tempo is
    // off by up to 8.3e-6 (it travels as whole microseconds a beat), and the drift left, 0.6 ms a minute
    // at most, is the phase lock's to take up.
    constexpr double kOwnTempoTolerance = 1.0e-5;
    constexpr double kMinimumLoopMs = 16.0;
    /** A stretcher's start lead from the pad's name: 0 to 511 output frames (about two of the engine's
        hops), spread by the name's hash (the high bits of a multiplicative hash). */
    int stretchLeadFor (const juce::String& name) noexcept
    {
        return (int)(((juce::uint32)name.hashCode() * 2654435761u) >> 23);
    }

    struct PadParameterEntry
    {
        const char* name;
        int id;
        float defaultValue;
    };

    // Registered in this order: "TempoFollow" comes before "SpeedFactor", as the pads' stored parameter
    // indexes expect.
    constexpr PadParameterEntry kPadParameters[] = {
        {"Gain", PadAudioProcessor::kGain, 0.5f},
        {"Volume", PadAudioProcessor::kVolume, 1.0f},
        {"Mute", PadAudioProcessor::kMute, 0.0f},
        {"Playback State", PadAudioProcessor::kPlaybackState, 6.0f / 7.0f},
        {"Start Offset", PadAudioProcessor::kStartOffset, 0.0f},
        {"End Offset", PadAudioProcessor::kEndOffset, 1.0f},
        {"Attack", PadAudioProcessor::kAttack, 0.0f},
        {"Decay", PadAudioProcessor::kDecay, 0.5f},
        {"Sustain", PadAudioProcessor::kSustain, 1.0f},
        {"Release", PadAudioProcessor::kRelease, 0.0f},
        {"Progress", PadAudioProcessor::kProgress, 0.0f},
        {"Beat Progress", PadAudioProcessor::kBeatProgress, 0.0f},
        {"Media BPM", PadAudioProcessor::kMediaBpm, 0.0f},
        {"Pan", PadAudioProcessor::kPan, 0.5f},
        {"Reverse", PadAudioProcessor::kReverse, 0.0f},
        {"Repeat Freq", PadAudioProcessor::kRepeatFreq, 0.0f},
        {"Transpose Key", PadAudioProcessor::kTransposeKey, 0.5f},
        {"Waiting Quantize", PadAudioProcessor::kWaitingQuantize, 0.0f},
        {"Seek Request", PadAudioProcessor::kSeekRequest, 0.0f},
        {"Recording", PadAudioProcessor::kRecording, 0.0f},
        {"Loop End", PadAudioProcessor::kLoopEnd, 0.0f},
        {"TimeStretch", PadAudioProcessor::kTimeStretch, 1.0f},
        {"TempoFollow", PadAudioProcessor::kTempoFollow, 1.0f},
        {"SpeedFactor", PadAudioProcessor::kSpeedFactor, 0.5f},
        {"EditLoopMode", PadAudioProcessor::kEditLoopMode, 0.0f},
    };

    constexpr double kRepeatBeats[] = {-1.0, 0.0625, 0.125, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0, 50.0};
    constexpr int kNumRepeatEntries = (int)(sizeof (kRepeatBeats) / sizeof (kRepeatBeats[0]));

    // The speed factor mapping's points, value → factor.
    constexpr double kSpeedValues[] = {0.0, 0.25, 0.5, 0.75, 1.0};
    constexpr double kSpeedFactors[] = {0.25, 0.5, 1.0, 2.0, 4.0};

    double padInterpolate (double x, const double* xs, const double* ys, int count) noexcept
    {
        for (int i = 1; i < count; ++i)
            if (x <= xs[i])
                return ys[i - 1] + (x - xs[i - 1]) * (ys[i] - ys[i - 1]) / (xs[i] - xs[i - 1]);
        return ys[count - 1];
    }

    bool padDiffers (double a, double b) noexcept
    {
        return std::abs (a - b) > kPadEpsilon;
    }

    // How many audio-lock scopes of pad processors the calling thread is inside.
    thread_local int reportScopeDepth = 0;
} // namespace

PadAudioProcessor::PadAudioProcessor (const juce::String& processorName, bool withTimeStretch,
                                      EngineContext& engine)
    : brio::BrioAudioProcessor (processorName, 0, 2), context (engine), timeStretchEnabled (withTimeStretch)
{
    idToIndex.fill (-1);
    for (const auto& entry : kPadParameters)
        idToIndex[(size_t)entry.id] = addParameter (entry.defaultValue, entry.name);

    warping = std::make_unique<brio::WarpingAudioSource> (timeStretchEnabled);
    warping->setWarpMode (timeStretchEnabled ? brio::WarpingAudioSource::kStretchMode
                                             : brio::WarpingAudioSource::kResampleMode);
    // Pads that start together do their stretchers' hops in different blocks, each by a lead of its own
    // that its name fixes, so the same session always renders the same.
    warping->setStretchStartLead (stretchLeadFor (processorName));
    transport = std::make_unique<brio::ReversibleAudioTransportSource> (warping.get(), 0.0);
    cursor = std::make_unique<brio::PlayerAudioCursor>();
    gainStage = std::make_unique<brio::GainStageAudioProcessor> (2, 2.0f, 0.0f);
    volumeStage = std::make_unique<brio::VolumeStageAudioProcessor> (2);
    balance = std::make_unique<brio::BalanceAudioProcessor>();
    reportsWaiting = std::make_unique<task::MessageThreadFlag> ([this] { deliverReports(); });
}

PadAudioProcessor::~PadAudioProcessor()
{
    reportsWaiting.reset();
    if (auto* clock = context.getSessionClock())
        clock->removeListener (this);

    std::unique_ptr<brio::MediaSource> old;
    {
        const ScopedAudioLock audio (context);
        old.reset (mediaSource);
        mediaSource = nullptr;
        mediaHeld.store (false, std::memory_order_relaxed);
        warping->setMediaSource (nullptr, false);
        cursor->setMediaSource (nullptr);
    }
    transport.reset();
    warping.reset();
    if (old != nullptr)
        old->releaseResources();
}

// Processor

void PadAudioProcessor::prepareToPlay (double rate, int samplesPerBlock)
{
    const ReportScope audio (*this);
    if (prepared)
        return;

    sampleRate = rate;
    blockSize = samplesPerBlock;
    transport->prepareToPlay (samplesPerBlock, rate);
    countdown.setSampleRate (rate);
    balance->prepareToPlay (rate, samplesPerBlock);
    gainStage->prepareToPlay (rate, samplesPerBlock);
    volumeStage->prepareToPlay (rate, samplesPerBlock);
    spareChannel.assign ((size_t)std::max (samplesPerBlock, 1) * 4, 0.0f);
    if (sequencer != nullptr)
        sequencer->setSampleRate (rate);
    prepared = true;
}

void PadAudioProcessor::releaseResources()
{
    const ReportScope audio (*this);
    if (!prepared)
        return;

    transport->releaseResources();
    balance->releaseResources();
    gainStage->releaseResources();
    volumeStage->releaseResources();
    channels.fill (nullptr);
    // Cleared, so that a restart at another rate prepares everything again.
    prepared = false;
}

void PadAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const AudioBlockScope insideBlock;
    const int n = buffer.getNumSamples();
    restedLast = false;
    if (!prepared || n <= 0 || sampleRate <= 0.0)
    {
        buffer.clear();
        return;
    }

    auto* clock = context.getSessionClock();
    const bool hostSync = context.isPluginHostSyncActive();
    const double blockMs = n * 1000.0 / sampleRate;
    const bool stoppedBefore = state == kStopped;

    // Retrigger: a playing pad fades out over one block, stops, and starts again at the next block.
    if (retriggerRequested)
    {
        if (state == kStopped)
        {
            startNow (following);
            retriggerRequested = false;
        }
        else if (state != kStopping)
        {
            repositionOnStart = true;
            state = kStopping;
            fadeCounter = 0;
        }
    }

    // Media tempo.
    double bpm = param (kMediaBpm) * kMediaBpmScale;
    if (lengthMs > kLongMediaMs)
        bpm = -bpm;
    tempoSyncActive = bpm > 0.0 && clocks::quantizeTypeFromBeats (beats) != 9;
    if (padDiffers (bpm, mediaBpm))
    {
        mediaBpm = bpm;
        if (tempoSyncAllowed)
            effectiveBpm = std::abs (bpm);
    }

    // Loop beats.
    double loopBeats = effectiveBpm > 0.0 ? (repeatBeats > 0.0 ? repeatBeats : (double)beats) : repeatBeats;
    if (sequencer != nullptr)
        sequencer->process (param (kProgress), clock != nullptr ? clock->getElapsedBeats() : 0.0);

    // Loop editing suspends tempo following.
    const bool editing = param (kEditLoopMode) >= 0.5f;
    if (editing && !editLoop)
    {
        lastClockTempo = followTempo;
        followTempo = 0.0;
    }
    else if (!editing && editLoop)
    {
        followTempo = lastClockTempo;
    }
    editLoop = editing;

    if (pendingTempoUpdate)
    {
        pendingTempoUpdate = false;
        regionChanged = true;
        mediaBeats = pendingBeats;
        beats = pendingBeats;
        if (effectiveBpm <= 0.0 && pendingBpm > 0.0)
            phaseReference = 0.0;
        effectiveBpm = pendingBpm;
        if (effectiveBpm > 0.0)
            resync = true;
        loopBeats = effectiveBpm > 0.0 ? (repeatBeats > 0.0 ? repeatBeats : (double)beats) : repeatBeats;
    }

    // Region.
    const double length = lengthMs;
    const double startMs = param (kStartOffset) * length;
    double regionLength;
    if (effectiveBpm > 0.0 && loopBeats > 0.0)
        regionLength = loopBeats * 60000.0 / effectiveBpm;
    else if (effectiveBpm < 0.0 && loopBeats > 0.0 && followTempo > 0.0)
        regionLength = loopBeats * 60000.0 / followTempo;
    else
        regionLength = regionEnd() - startMs;
    if (mediaSource != nullptr)
    {
        if (padDiffers (regionLength, loopLengthMs))
        {
            loopLengthMs = regionLength;
            regionChanged = true;
        }
        else if (padDiffers (startMs, loopStartMs))
        {
            loopStartMs = startMs;
            regionChanged = true;
        }
    }

    if (regionChanged)
    {
        if (state == kRegionChanging)
            state = kRegionStillChanging;
        else if (state == kPlaying)
            state = kRegionChanging;
    }
    else
    {
        if (state == kRegionChanging || state == kRegionStillChanging)
            state = kRegionRestored;
        else if (state == kRegionRestored)
            state = kPlaying;
    }

    reversed = param (kReverse) >= 0.5f;

    // Quantised action: counted down only while the clock moves normally. A start it makes lands on the
    // grid point's frame inside the block.
    if (clock != nullptr && quantizedAction != nullptr)
    {
        double step = clock->getLastStepMs();
        if (step < 0.0 && hostSync)
            step = blockMs;
        if (step > 0.0 && step < 3.0 * blockMs)
        {
            int offset = 0;
            const bool counting = countdown.isRunning();
            countdown.followTempo (clock->getValue (0));
            if (countdown.advanceFrames (step, n, offset))
            {
                actionFrame = offset;
                quantizedAction->fire (offset * 1000.0 / sampleRate);
            }
            if (!countdown.isRunning())
            {
                // An action armed since the last block was armed before this block's clock step: a grid
                // point the step passed came after it, and is on time.
                actionFrame = passedGridFrame (*clock, n);
                quantizedAction->process (*clock, countdown, counting ? 0.0 : step);
            }
            actionFrame = 0;
        }
        else if (hostSync && !countdown.isRunning())
        {
            quantizedAction->process (*clock, countdown);
        }
    }

    // A start in this block plays from its frame on; the frames before it stay silent.
    const int first = std::clamp (startFrame, 0, n - 1);
    startFrame = 0;
    const int frames = n - first;
    const double framesMs = frames * 1000.0 / sampleRate;

    // The working buffer refers to the output's first two channels.
    if (!buffer.hasBeenCleared())
        buffer.clear();
    const int wanted = std::max (getTotalNumInputChannels(), getTotalNumOutputChannels());
    const int available = std::min (buffer.getNumChannels(), wanted);
    if (available <= 0)
        return;
    // A pad stopped here renders into the output itself, left flagged clear: a stopped transport, the
    // envelope, the fades and the gain stages write nothing into a block flagged clear and only take their
    // new gains, as they would over zeros, so the block costs no per-sample work and its column adds
    // nothing for it. Whatever writes after all (a start by a recording) clears the flag as it writes.
    const bool quiet =
        restsWhileStopped && state == kStopped && first == 0 && buffer.getNumChannels() == wanted;
    if (quiet)
        out = &buffer;
    else
    {
        channels.fill (nullptr);
        for (int c = 0; c < available; ++c)
            channels[(size_t)c] = buffer.getWritePointer (c) + first;
        // The chain renders in stereo: a buffer with fewer channels lends the missing ones from the spare
        // channel, which is heard nowhere.
        int numChannels = available;
        if (available < wanted && frames <= (int)spareChannel.size())
        {
            std::fill (spareChannel.begin(), spareChannel.begin() + frames, 0.0f);
            for (; numChannels < wanted; ++numChannels)
                channels[(size_t)numChannels] = spareChannel.data();
        }
        working.setDataToReferTo (channels.data(), numChannels, frames);
        buffer.setNotClear();
        out = &working;
    }

    if (seekToStartPending)
    {
        seekToStartPending = false;
        transport->setPositionMs (startMs);
        envelopeSegment = 0;
    }

    if (mediaSource != nullptr)
    {
        if (looping)
            mediaSource->startLooping();
        else
            mediaSource->stopLooping();
    }

    // The clock has moved over the whole block already: the lock measures it where this block's play
    // began.
    lockPhase (frames * 1000.0 / sampleRate);

    // Render.
    warping->setCursor (cursor.get());
    const auto readPosition = (double)transport->getNextReadPosition();
    const auto totalLength = (double)transport->getTotalLength();
    transport->getNextAudioBlock (juce::AudioSourceChannelInfo (out, 0, frames));
    if (totalLength > 0.0)
        applyEnvelope (readPosition, totalLength + frames, frames);

    int nextState = state;
    if (mediaSource != nullptr)
    {
        const double position = transport->getPositionMs();
        playPositionMs = position;
        if (state != kStopped)
            playedMs = playedMs + framesMs * targetSpeed;
        const auto& range = mediaSource->getLoopRangeMs();
        insideLoop = range.getLength() != 0.0 && range.getStart() <= position && position <= range.getEnd();
        const bool endReached = reversed ? startMs >= position : position >= regionEnd();
        if (!looping && endReached && (state == kPlaying || state == kStarting))
        {
            if (recording)
                sendParameterChange (kLoopEnd);
            else
                nextState = kStopped;
        }
        else if (!transport->isPlaying())
        {
            nextState = kStopped;
        }
    }
    else
    {
        playPositionMs = startMs;
        insideLoop = false;
        if (!mediaPending)
            nextState = kStopped;
    }

    // Recording starts and restarts playback.
    const bool recordingNow = param (kRecording) >= 0.5f;
    if (recordingNow != recording)
    {
        recording = recordingNow;
        if (recording)
        {
            repositionOnStart = true;
            startNow (false);
        }
        else if (looping && timeStretchEnabled)
        {
            startNow (true);
        }
        nextState = state;
    }

    gainStage->setGainNormalised (param (kGain));
    gainStage->processBlock (*out, noMidi);
    volumeStage->setVolume (param (kMute) >= 0.5f ? 0.0f : param (kVolume));
    volumeStage->processBlock (*out, noMidi);
    balance->setBalance (param (kPan));
    balance->processBlock (*out, noMidi);

    // Progress.
    if (state == kStopped && !recording)
    {
        storeQuietly (kProgress, 0.0);
        storeQuietly (kBeatProgress, 0.0);
    }
    else
    {
        const double readMs = transport->getPositionMs();
        const bool repeatRecording = recording && repeatBeats > 0.0;
        const double x = repeatRecording ? readMs : (double)playPositionMs;
        double progress = length > 0.0 ? std::clamp (readMs / length, 0.0, 1.0) : 0.0;
        const double span = length > kLongMediaMs ? std::abs (mediaBpm) * length / 60000.0
                                                  : (repeatRecording ? repeatBeats : (double)beats);
        const double spanMs = effectiveBpm > 0.0 ? span * 60000.0 / effectiveBpm : length;
        double beatProgress = spanMs > 0.0 ? std::clamp ((x - startMs) / spanMs, 0.0, 1.0) : progress;
        if (reversed)
        {
            progress = 1.0 - progress;
            beatProgress = 1.0 - beatProgress;
        }
        if (!tempoSyncActive && seekPending)
            beatProgress = param (kSeekRequest);
        storeQuietly (kProgress, progress);
        storeQuietly (kBeatProgress, beatProgress);
    }

    updateSpeed();
    if (timeStretchEnabled)
    {
        const double pitch = transposeRatioOf (param (kTransposeKey));
        if (padDiffers (pitch, appliedPitchRatio))
        {
            appliedPitchRatio = pitch;
            warping->setPitchRatio (pitch);
        }
    }
    updateRepeatAndRegion();

    // A pad that follows a stopped clock fades out over one block, then stays silent.
    if (targetSpeed == 0.0)
    {
        if (warping->getTargetSpeed() != 0.0)
            ramp (0, frames, 1.0, 0.0);
        else
            out->clear();
    }

    switch (state)
    {
    case kStarting:
        if (startFadesIn || fadeLevel >= 0.0)
            ramp (0, frames, fadeLevel < 0.0 ? 0.0 : fadeLevel, 1.0);
        state = kPlaying;
        fadeLevel = -1.0;
        break;
    case kStopping:
    {
        int fadeLength = blockSize;
        if (playMode == toNumber (PadPlayMode::holdLoop) && !retriggerRequested)
            fadeLength = std::max ((int)(param (kRelease) * totalLength), blockSize);
        const double f = std::max (fadeLength, 1);
        const double from = fadeLevel >= 0.0 ? fadeLevel : std::min ((f - fadeCounter) / f, 1.0);
        fadeCounter += frames;
        const double to = std::max ((f - fadeCounter) / f, 0.0);
        ramp (0, frames, from, to);
        fadeLevel = to;
        if (fadeCounter >= fadeLength)
            stopNow();
        break;
    }
    case kRegionRestored:
        ramp (0, frames, 0.0, 1.0);
        break;
    case kRegionChanging:
        ramp (0, frames, 1.0, 0.0);
        break;
    case kRegionStillChanging:
        out->clear();
        break;
    default:
        break;
    }

    warping->setTargetSpeed (targetSpeed);

    if (nextState == kStopped && state != kStopped)
        requestStopNow (true);

    // A pad stopped for the whole block keeps its stretcher started at its start position, a block's
    // worth of work at a time, so that the block a start lands in (on the grid or not) pays no start.
    if (stoppedBefore && state == kStopped && !recording && timeStretchEnabled && mediaSource != nullptr)
        warping->primeStart (n);

    warping->setCursor (nullptr);
    restedLast = quiet && buffer.hasBeenCleared();
    out = &working;
}

// Parameters

double PadAudioProcessor::getLocalParameter (int id)
{
    if (id < 0 || id >= kNumLocalIds)
        return 0.0;
    return param (id);
}

void PadAudioProcessor::setLocalParameter (int id, bool notify, double value)
{
    if (id < 0 || id >= kNumLocalIds)
        return;
    const int index = idToIndex[(size_t)id];
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    setParameter (index, (float)value);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    if (notify)
        sendParamChangeMessageToListeners (index, getParameterValue (index));
}

void PadAudioProcessor::notifyLocalParameter (int id)
{
    if (id >= 0 && id < kNumLocalIds)
        sendParameterChange (id);
}

int PadAudioProcessor::getLocalId (int index) const noexcept
{
    for (int id = 0; id < kNumLocalIds; ++id)
        if (idToIndex[(size_t)id] == index)
            return id;
    return -1;
}

void PadAudioProcessor::storeQuietly (int id, double value)
{
    storeParameterValue (idToIndex[(size_t)id], (float)value);
}

void PadAudioProcessor::sendParameterChange (int id)
{
    // Listeners are told outside the audio lock, and never from the audio thread: inside the block the
    // report waits for the message thread, under a command's lock for the lock's release.
    pendingReports.fetch_or (1u << (unsigned)id, std::memory_order_acq_rel);
    if (AudioBlockScope::isActive())
        reportsWaiting->raise();
    else if (reportScopeDepth == 0)
        deliverReports();
}

void PadAudioProcessor::deliverReports()
{
    const auto ids = pendingReports.exchange (0, std::memory_order_acq_rel);
    for (int id = 0; id < kNumLocalIds; ++id)
        if ((ids & (1u << (unsigned)id)) != 0)
        {
            const int index = idToIndex[(size_t)id];
            sendParamChangeMessageToListeners (index, id == kLoopEnd ? 1.0f : getParameterValue (index));
        }
}

PadAudioProcessor::ReportScope::ReportScope (PadAudioProcessor& processorToLock) : processor (processorToLock)
{
    ++reportScopeDepth;
    lock.emplace (processorToLock.context);
}

PadAudioProcessor::ReportScope::~ReportScope()
{
    lock.reset();
    if (--reportScopeDepth == 0 && !AudioBlockScope::isActive() &&
        processor.pendingReports.load (std::memory_order_acquire) != 0)
        processor.deliverReports();
}

// Media

void PadAudioProcessor::setMediaSource (brio::MediaSource* source, int newBeats, double bpm)
{
    double newLengthMs = 0.0;
    if (source != nullptr)
    {
        // A pad with media keeps its restarts' stretcher ready (made here, off the audio thread).
        warping->enableRestartStandby();
        newLengthMs = source->getLengthMs();
        source->setLoopRangeMs (core::Interval (0.0, newLengthMs));
    }

    std::unique_ptr<brio::MediaSource> old;
    {
        // No block runs meanwhile; with no device open no block runs at all, so the source is installed
        // at once rather than left waiting for a device.
        const ReportScope audio (*this);
        old.reset (mediaSource);
        installSource (source, newBeats, bpm, newLengthMs);
    }
    // Deleted here, never on the audio thread.
    if (old != nullptr)
        old->releaseResources();
}

brio::MediaSource* PadAudioProcessor::exchangeMediaSource (brio::MediaSource* source, int newBeats,
                                                           double bpm)
{
    double newLengthMs = 0.0;
    if (source != nullptr)
    {
        newLengthMs = source->getLengthMs();
        source->setLoopRangeMs (core::Interval (0.0, newLengthMs));
    }
    const ReportScope audio (*this);
    auto* old = mediaSource;
    installSource (source, newBeats, bpm, newLengthMs, false);
    return old;
}

void PadAudioProcessor::installSource (brio::MediaSource* source, int newBeats, double bpm,
                                       double newLengthMs, bool prepare)
{
    repositionOnStart = true;
    mediaSource = source;
    mediaHeld.store (source != nullptr, std::memory_order_relaxed);
    mediaBpm = std::max (bpm, 0.0);
    storeQuietly (kMediaBpm, mediaBpm / kMediaBpmScale);
    givenBeats = newBeats;
    lengthMs = source != nullptr ? newLengthMs : 0.0;
    installedLengthMs = lengthMs;
    if (lengthMs > kLongMediaMs)
        mediaBpm = -mediaBpm;
    effectiveBpm = std::abs (mediaBpm);
    beats = newBeats;
    mediaBeats = newBeats;
    loopQuantizeType = clocks::quantizeTypeFromBeats (beats);
    phaseReference = 1.0;
    targetSpeed = 1.0;
    loopLengthMs = 0.0;
    cursor->setMediaSource (source);
    // Prepared for the chain's block size and rate when the chain has them.
    warping->setMediaSource (source, prepare && warping->getSampleRate() > 0.0);
    seekToStartPending = true;
    storeQuietly (kProgress, 0.0);
    storeQuietly (kBeatProgress, 0.0);
    envelopeSegment = 0;
    playedMs = 0.0;

    if (mediaPending && pendingState != kStopped)
    {
        mediaPending = false;
        pendingState = kStopped;
        startNow (clockRuns() || context.isPluginHostSyncActive());
        return;
    }

    mediaPending = false;
    fadeCounter = 0;
    fadeLevel = -1.0;
    state = kStopped;
    storeQuietly (kPlaybackState, (double)kStopped / 7.0);
    transport->stop (false);
    warping->setPlaying (false);
    storeQuietly (kProgress, 0.0);
    storeQuietly (kBeatProgress, 0.0);
    sendParameterChange (kPlaybackState);
}

bool PadAudioProcessor::clearMediaSource()
{
    if (mediaSource != nullptr)
        setMediaSource (nullptr, 0, -1.0);
    return true;
}

void PadAudioProcessor::setMediaPending (bool pending)
{
    const ReportScope audio (*this);
    // Media that will not come takes what waited for it along: a start must not wait on for the next media.
    if (!pending && mediaPending)
        pendingState = kStopped;
    mediaPending = pending;
}

void PadAudioProcessor::setLengthFromSessionTempo (bool fromSessionTempo)
{
    const ReportScope audio (*this);
    lengthFromSessionTempo = fromSessionTempo;
}

// Playback

void PadAudioProcessor::startPlayback (bool follow)
{
    const ReportScope audio (*this);
    startNow (follow);
}

void PadAudioProcessor::startNow (bool follow)
{
    if (mediaPending)
    {
        pendingState = kPlaying;
        return;
    }

    // A stopped pad started by its quantised action begins on the grid point's frame.
    startFrame = state == kStopped ? actionFrame : 0;
    // A fresh start places the transport at "Start Offset" itself, so a seek asked for that very place is
    // done already; left pending, the follow path would read it as a place within the region. The lock
    // still takes its phase afresh, as after the seek.
    if (state == kStopped && repositionOnStart && seekPending && param (kReverse) < 0.5f &&
        param (kSeekRequest) == param (kStartOffset))
    {
        seekPending = false;
        storeQuietly (kSeekRequest, 0.0);
        phaseReference = 1.0;
    }
    transport->start (false);
    warping->setPlaying (true);
    envelopeGain = 1.0;
    reversed = param (kReverse) >= 0.5f;
    applyStartPosition();
    // The phase lock measures the pad where its first block begins.
    playPositionMs = transport->getPositionMs();
    startFadesIn = reversed || transport->getNextReadPosition() != 0;
    if (mediaSource != nullptr)
    {
        if (looping)
            mediaSource->startLooping();
        else
            mediaSource->stopLooping();
    }
    state = kStarting;
    fadeCounter = 0;
    storeQuietly (kPlaybackState, (double)kStarting / 7.0);
    sendParameterChange (kPlaybackState);
    following = follow;
    tempoSyncActive = follow && mediaBpm > 0.0;
    updateSpeed();
    // The first block after the start plays at the new speed.
    warping->setTargetSpeed (targetSpeed);
}

void PadAudioProcessor::applyStartPosition()
{
    if (!repositionOnStart)
        return;
    repositionOnStart = false;
    envelopeSegment = 0;
    // A stretcher already started at the start position has read its media from there on: what it read
    // stays in the played spans that the position follows.
    const auto before = warping->getNextReadPosition();
    transport->setPositionMs (reversed ? regionEnd() : param (kStartOffset) * lengthMs);
    const bool primedHere = warping->getNextReadPosition() == before && warping->isPrimedAt (before);
    if (mediaSource != nullptr && !primedHere)
        mediaSource->collapseSpans();
}

void PadAudioProcessor::stopPlayback()
{
    const ReportScope audio (*this);
    countdown.reset();
    if (quantizedAction != nullptr)
        quantizedAction->reset();
    stopNow();
}

void PadAudioProcessor::stopNow()
{
    // The end of a fade leaves the quantised action armed: a start asked for while the pad faded out
    // waits for its grid point, as its pad expects.
    fadeCounter = 0;
    fadeLevel = -1.0;
    state = kStopped;
    storeQuietly (kPlaybackState, (double)kStopped / 7.0);
    playedMs = 0.0;
    transport->stop (false);
    warping->setPlaying (false);
    if (repositionOnStart)
    {
        storeQuietly (kProgress, 0.0);
        storeQuietly (kBeatProgress, 0.0);
    }
    sendParameterChange (kPlaybackState);
    applyStartPosition();
}

void PadAudioProcessor::requestStop (bool reposition)
{
    const ReportScope audio (*this);
    requestStopNow (reposition);
}

void PadAudioProcessor::requestStopNow (bool reposition)
{
    repositionOnStart = reposition;
    if (mediaPending)
    {
        pendingState = kStopped;
        return;
    }
    retriggerRequested = false;
    // A stopped pad has nothing to fade out, and a fade under way runs on: begun again, it would rise
    // from where it was and, with blocks shorter than the fade, never reach its end.
    if (state == kStopped || state == kStopping)
        return;
    state = kStopping;
    fadeCounter = 0;
}

void PadAudioProcessor::cancelStop()
{
    const ReportScope audio (*this);
    if (state == kStopping)
    {
        state = kStarting;
        fadeCounter = 0;
    }
}

void PadAudioProcessor::requestRetrigger()
{
    const ReportScope audio (*this);
    retriggerRequested = true;
}

void PadAudioProcessor::setPlayMode (int mode)
{
    const ReportScope audio (*this);
    playMode = mode;
    if (tempoSyncAllowed)
    {
        tempoSyncActive = following && mediaBpm > 0.0;
        effectiveBpm = std::abs (mediaBpm);
    }
    else
    {
        tempoSyncActive = following;
        effectiveBpm = 0.0;
    }
}

void PadAudioProcessor::setLooping (bool shouldLoop)
{
    const ReportScope audio (*this);
    looping = shouldLoop;
}

// Tempo

void PadAudioProcessor::setTempoSyncAllowed (bool allowed)
{
    const ReportScope audio (*this);
    tempoSyncAllowed = allowed;
}

void PadAudioProcessor::setMediaTempo (int newBeats, double bpm)
{
    const ReportScope audio (*this);
    pendingBeats = newBeats;
    pendingBpm = tempoSyncAllowed ? bpm : 0.0;
    correctionBoundMs = 500.0;
    pendingTempoUpdate = true;
}

void PadAudioProcessor::setFollowTempo (double bpm)
{
    const ReportScope audio (*this);
    lastClockTempo = bpm;
    if (!editLoop)
        followTempo = bpm;
}

void PadAudioProcessor::beatClockTempoChanged (clocks::BeatClock* clock, bool)
{
    if (clock != nullptr)
        setFollowTempo (clock->getValue (0));
}

void PadAudioProcessor::followClockTempo (clocks::BeatClock& clock)
{
    setFollowTempo (clock.getValue (0));
}

void PadAudioProcessor::setLoopQuantizeType (int type)
{
    const ReportScope audio (*this);
    loopQuantizeType = type;
    phaseReference = 0.0;
}

void PadAudioProcessor::setRepeatQuantizeType (int type)
{
    const ReportScope audio (*this);
    repeatQuantizeType = type;
}

void PadAudioProcessor::resetPhaseReference()
{
    const ReportScope audio (*this);
    phaseReference = 0.0;
}

void PadAudioProcessor::skipNextCorrection (bool skip)
{
    const ReportScope audio (*this);
    if (skip)
        skipCorrectionOnce = true;
}

// Quantised action

void PadAudioProcessor::createQuantizedAction (brio::QuantizedActionTarget* target)
{
    auto action = std::make_unique<brio::QuantizedAction> (target);
    const ReportScope audio (*this);
    std::swap (quantizedAction, action);
}

void PadAudioProcessor::scheduleQuantizedAction (int type, double anticipationMs)
{
    const ReportScope audio (*this);
    if (quantizedAction != nullptr && quantizedAction->scheduleTargetCall (type, anticipationMs))
        countdown.reset();
}

void PadAudioProcessor::cancelQuantizedAction()
{
    const ReportScope audio (*this);
    countdown.reset();
    if (quantizedAction != nullptr)
        quantizedAction->reset();
}

void PadAudioProcessor::swapQuantizedAction (PadAudioProcessor& other)
{
    if (&other == this)
        return;
    const ReportScope audio (*this);
    std::swap (quantizedAction, other.quantizedAction);
}

brio::QuantizedAction* PadAudioProcessor::exchangeQuantizedAction (brio::QuantizedAction* action)
{
    std::unique_ptr<brio::QuantizedAction> incoming (action);
    const ReportScope audio (*this);
    std::swap (quantizedAction, incoming);
    return incoming.release();
}

void PadAudioProcessor::setWaitingQuantize (bool waiting)
{
    setLocalParameter (kWaitingQuantize, false, waiting ? 1.0 : 0.0);
}

bool PadAudioProcessor::isWaitingQuantize()
{
    return param (kWaitingQuantize) >= 0.5f;
}

// Other setters and getters

void PadAudioProcessor::requestSeek (double fraction)
{
    const ReportScope audio (*this);
    setLocalParameter (kSeekRequest, false, fraction);
    seekPending = true;
}

void PadAudioProcessor::setRecording (bool isRecordingNow)
{
    setLocalParameter (kRecording, false, isRecordingNow ? 1.0 : 0.0);
}

bool PadAudioProcessor::isRecording()
{
    return param (kRecording) != 0.0f;
}

void PadAudioProcessor::setTransposeRatio (double ratio)
{
    setLocalParameter (kTransposeKey, false, ratio < 1.0 ? ratio - 0.5 : ratio * 0.5);
}

double PadAudioProcessor::getTransposeRatio()
{
    return transposeRatioOf (param (kTransposeKey));
}

double PadAudioProcessor::transposeRatioOf (double value) const noexcept
{
    return value < 0.5 ? value + 0.5 : value * 2.0;
}

void PadAudioProcessor::setTempoFollow (bool follow)
{
    setLocalParameter (kTempoFollow, false, follow ? 1.0 : 0.0);
}

bool PadAudioProcessor::isTempoFollow()
{
    return param (kTempoFollow) >= 0.5f;
}

void PadAudioProcessor::setSpeedFactorValue (double value)
{
    setLocalParameter (kSpeedFactor, false, std::clamp (value, 0.0, 1.0));
}

double PadAudioProcessor::getSpeedFactorValue()
{
    return param (kSpeedFactor);
}

void PadAudioProcessor::setSpeedFactor (double factor)
{
    setSpeedFactorValue (valueForSpeedFactor (factor));
}

double PadAudioProcessor::getSpeedFactor()
{
    return speedFactorForValue (param (kSpeedFactor));
}

bool PadAudioProcessor::isSpeedChanged()
{
    return isTempoFollow() || padDiffers (getSpeedFactor(), 1.0);
}

double PadAudioProcessor::speedFactorForValue (double value) noexcept
{
    const double v = std::isnan (value) ? 0.5 : std::clamp (value, 0.0, 1.0);
    return padInterpolate (v, kSpeedValues, kSpeedFactors, 5);
}

double PadAudioProcessor::valueForSpeedFactor (double factor) noexcept
{
    const double f = std::isnan (factor) ? 1.0 : std::clamp (factor, 0.25, 4.0);
    return padInterpolate (f, kSpeedFactors, kSpeedValues, 5);
}

double PadAudioProcessor::repeatFrequencyToValue (int index) noexcept
{
    return index / 10.0;
}

int PadAudioProcessor::valueToRepeatFrequency (float value) noexcept
{
    // In float, as the parameter is stored: 0.39f × 10 is 3.9, never 4.
    return (int)(value * 10.0f);
}

double PadAudioProcessor::repeatBeatsForIndex (int index) noexcept
{
    return index >= 0 && index < kNumRepeatEntries ? kRepeatBeats[index] : -1.0;
}

int PadAudioProcessor::repeatIndexForBeats (float beatCount) noexcept
{
    for (int i = 9; i >= 1; --i)
        if (beatCount >= kRepeatBeats[i])
            return i;
    return 0;
}

double PadAudioProcessor::getTotalLengthMs() const
{
    if (transport == nullptr || sampleRate <= 0.0)
        return 0.0;
    return (double)transport->getTotalLength() * 1000.0 / sampleRate;
}

int PadAudioProcessor::getBlockDurationMs() const noexcept
{
    return sampleRate > 0.0 ? (int)(blockSize * 1000.0 / sampleRate) : 0;
}

void PadAudioProcessor::setSequencer (PadSequencer* newSequencer)
{
    const ReportScope audio (*this);
    sequencer = newSequencer;
    if (sequencer != nullptr && prepared)
        sequencer->setSampleRate (sampleRate);
}

int PadAudioProcessor::passedGridFrame (const clocks::BeatClock& clock, int numFrames) const noexcept
{
    // The action fires at once for a grid point that passed less than its late window ago; the clock
    // stands at the block's end, so a grid point inside the block lies that far back from it.
    if (quantizedAction == nullptr || quantizedAction->waitsForGrid() ||
        quantizedAction->getType() == brio::QuantizedAction::noQuantization || !clock.isRunning() ||
        clock.isRunningBackwards())
        return 0;
    const double late =
        -clock.previousGridPointMs (quantizedAction->getType(), quantizedAction->getAnticipationMs());
    const double back = std::nearbyint (late * sampleRate / 1000.0);
    if (!(back >= 0.0) || back >= (double)numFrames)
        return 0;
    // A grid point on the block's end belongs to the next block; this one can only start on its last frame.
    return std::min (numFrames - (int)back, numFrames - 1);
}

bool PadAudioProcessor::clockRuns() noexcept
{
    auto* clock = context.getSessionClock();
    return clock != nullptr && clock->isRunning();
}

// Tempo and phase following

double PadAudioProcessor::regionEnd()
{
    const double length = lengthMs;
    double end = param (kEndOffset) * length;
    if (beats > 0 && effectiveBpm > 0.0 && mediaBpm > 0.0 && !lengthFromSessionTempo)
    {
        const double loop = beats * 60000.0 / effectiveBpm;
        const double start = param (kStartOffset) * length;
        if (std::abs (loop - (end - start)) <= 100.0)
            end = start + loop;
    }
    if (lengthFromSessionTempo && beats > 0 && followTempo > 0.0)
    {
        // The media length follows the session tempo: the start offset of the installed media plus one
        // loop, which is also where the region ends. Taken from the installed length each time, so that
        // asking again gives the same answer.
        const double loop = beats * 60000.0 / followTempo;
        end = param (kStartOffset) * installedLengthMs + loop;
        lengthMs = end;
    }
    return end;
}

void PadAudioProcessor::updateSpeed()
{
    const double rawFactor = param (kSpeedFactor);
    if (padDiffers (rawFactor, lastSpeedFactorValue))
    {
        lastSpeedFactorValue = rawFactor;
        speedFactor = speedFactorForValue (rawFactor);
    }

    const bool tempoFollow = param (kTempoFollow) >= 0.5f;
    double b = 0.0;
    if (param (kTimeStretch) < 0.5f || editLoop || !tempoSyncAllowed)
    {
        effectiveBpm = 0.0;
    }
    else
    {
        b = std::abs (mediaBpm);
        effectiveBpm = b;
        if (tempoFollow)
        {
            b = b / speedFactor;
            effectiveBpm = b;
            // Derived from the beats given with the media, so the count does not shrink block by block.
            beats = (int)std::ceil (mediaBeats / speedFactor - kPadEpsilon);
        }
        else
        {
            beats = mediaBeats;
        }
    }

    double ratio = 1.0;
    if (mediaBpm != 0.0 && b != 0.0 && followTempo >= 0.0)
        ratio = followTempo / b;
    // A clock a hair from the media's own tempo (a network session's 127 BPM arrives as 126.99998) plays
    // the media at its own speed, kept on the beat by the phase lock, not through the time-stretch engine.
    if (std::abs (ratio - 1.0) < kOwnTempoTolerance)
        ratio = 1.0;
    if (!editLoop && (b <= 0.0 || !tempoFollow))
        ratio = speedFactor;

    double speed = reversed ? -ratio : ratio;
    if (following && !clockRuns())
        speed = 0.0;
    if (!timeStretchEnabled)
        speed *= transposeRatioOf (param (kTransposeKey));

    targetSpeed = warping->getTargetSpeed();
    if (padDiffers (speed, targetSpeed))
        targetSpeed = speed;

    uncorrectedSpeed = speed;
    if (correctionMs != 0.0 && speed != 0.0)
    {
        const double corrected = std::clamp (speed + correctionMs / kCorrectionSpanMs, -20.0, 20.0);
        if (corrected != speed)
            targetSpeed = corrected;
    }
}

void PadAudioProcessor::updateRepeatAndRegion()
{
    const double repeat = repeatBeatsForIndex (
        std::clamp (valueToRepeatFrequency (param (kRepeatFreq)), 0, kNumRepeatEntries - 1));
    if (repeat != repeatBeats)
        repeatBeats = repeat;

    const int type = repeatBeats > 0.0 ? clocks::quantizeTypeFromBeats (repeatBeats / speedFactor)
                                       : clocks::quantizeTypeFromBeats (beats);
    if (type != loopQuantizeType)
    {
        loopQuantizeType = type;
        phaseReference = 0.0;
    }

    if (mediaSource == nullptr || !regionChanged)
        return;
    regionChanged = false;
    const core::Interval range (loopStartMs, std::max (loopLengthMs, kMinimumLoopMs));
    const double position = playPositionMs;
    if (mediaSource->setLoopRangeMs (range) && position >= range.getEnd())
    {
        const double m = std::fmod (position - range.getEnd(), range.getLength());
        transport->setPositionMs (reversed ? range.getStart() + range.getLength() - m : range.getStart() + m);
    }
}

void PadAudioProcessor::seekPendingFraction()
{
    if (!seekPending)
        return;
    seekPending = false;
    if (lengthMs > 0.0)
    {
        transport->setPositionMs (lengthMs * param (kSeekRequest));
        envelopeSegment = 0;
    }
}

void PadAudioProcessor::lockPhase (double playedBlockMs)
{
    auto* clock = context.getSessionClock();
    if (!(tempoSyncActive && param (kTempoFollow) >= 0.5f && clock != nullptr && clock->isRunning()))
    {
        seekPendingFraction();
        return;
    }
    if (mediaSource == nullptr)
    {
        phaseReference = 1.0;
        return;
    }
    if (!looping)
    {
        seekPendingFraction();
        return;
    }
    const bool nothingToLock = beats <= 0 && repeatBeats <= 0.0;
    if (loopQuantizeType == toNumber (clocks::QuantizeType::none) || effectiveBpm <= 0.0)
    {
        if (state == kStopped || nothingToLock)
            phaseReference = 1.0;
        return;
    }
    if (state == kStopped || nothingToLock)
    {
        phaseReference = 1.0;
        return;
    }

    const double length = lengthMs;
    const double startOffset = param (kStartOffset);
    if (seekPending)
    {
        seekPending = false;
        transport->setPositionMs ((startOffset + (param (kEndOffset) - startOffset) * param (kSeekRequest)) *
                                  length);
        phaseReference = 1.0;
        resync = true;
    }
    else if (phaseReference > 0.0)
    {
        resync = true;
    }

    if (!clocks::isValidTempo (clock->getValue (0)))
        return;
    const int type = loopQuantizeType;
    const double unitMs = clock->getQuantizeDurationMs (type);
    if (unitMs <= 0.0)
        return;
    // Where the clock stood as this block's play began: the block's own length back, in reference ms.
    const double back = playedBlockMs * clock->getValue (0) / 120.0;
    const double frac = clock->previousGridPointMs (type, -back) / unitMs;

    if (resync)
    {
        resync = false;
        if (phaseReference > 0.0)
            phaseReference = frac;
        if (repeatQuantizeType != toNumber (clocks::QuantizeType::none))
        {
            const double r = clocks::gridUnitBeats (repeatQuantizeType);
            const double l = clocks::gridUnitBeats (type);
            if (r >= l)
            {
                phaseReference = 0.0;
            }
            else if (r > 0.0)
            {
                double reference = std::round (phaseReference * l / r) * r / l;
                while (reference > 0.0)
                    reference -= 1.0;
                phaseReference = reference;
            }
        }
    }

    const double d = frac - phaseReference;
    const double t = d > 0.0 ? d - 1.0 : d;
    const double loopMs = (repeatBeats > 0.0 ? repeatBeats : (double)beats) * 60000.0 / effectiveBpm;
    const double p = (playPositionMs - startOffset * length) / loopMs;
    const double target = reversed ? t + 1.0 : -t;

    double chosen = target;
    if (std::abs (target - 1.0 - p) < std::abs (chosen - p))
        chosen = target - 1.0;
    if (std::abs (target + 1.0 - p) < std::abs (chosen - p))
        chosen = target + 1.0;
    const double e = (chosen - p) * loopMs;
    correctionMs = e;

    if (skipCorrectionOnce)
    {
        skipCorrectionOnce = false;
        seekToPhase (target, loopMs);
        return;
    }
    if (std::abs (e) < correctionBoundMs)
    {
        correctionBoundMs = std::max (50.0, std::abs (e));
        // A loop at its media's own speed and pitch in a stretch mode is put on its beat by a fade into
        // its media played straight from there: one still in the time-stretch engine (its tempo again the
        // clock's, after a change) leaves it, and one past it (whose loop is not a whole number of frames
        // long) stays past it. Nudged, either would play on through the engine, its timing smeared.
        const bool offBeat = std::abs (e) >= 0.05;
        if (std::abs ((float)uncorrectedSpeed) == 1.0f && warping->getPitchRatio() == 1.0 &&
            (warping->runsStretcher() || (offBeat && warping->bypassesStretcher())))
        {
            correctionMs = 0.0;
            if (const double x = phasePositionMs (target, loopMs); std::isfinite (x))
                warping->requestBypassAtMs (x);
            return;
        }
        correctionMs = offBeat ? std::copysign (std::log (std::abs (e) + 1.0), e) : 0.0;
        return;
    }
    seekToPhase (target, loopMs);
}

void PadAudioProcessor::seekToPhase (double target, double loopMs)
{
    const double x = phasePositionMs (target, loopMs);
    // A range of length 0 (empty media) has nowhere to wrap into.
    if (!std::isfinite (x))
    {
        correctionMs = 0.0;
        return;
    }
    transport->setPositionMs (x);
    envelopeSegment = 0;
    correctionMs = 0.0;
    phaseJumps = phaseJumps + 1;
}

double PadAudioProcessor::phasePositionMs (double target, double loopMs)
{
    // The media position, inside the loop range, where this block's first frame belongs at the phase
    // target; not finite for a range of length 0.
    const auto& range = mediaSource->getLoopRangeMs();
    const double rangeLength = range.getLength();
    if (!(rangeLength > 0.0))
        return std::numeric_limits<double>::quiet_NaN();

    const double position = playPositionMs;
    const double cycle = 32.0 * 60000.0 / effectiveBpm;
    double delta = target * loopMs - position;
    if (std::abs (delta) > cycle / 2.0)
        delta -= std::copysign (cycle, delta);
    double x = position + delta + param (kStartOffset) * lengthMs;
    if (x < range.getStart())
        x = range.getStart() + rangeLength - std::fmod (range.getStart() - x, rangeLength);
    else if (x >= range.getEnd())
        x = range.getStart() + std::fmod (x - range.getEnd(), rangeLength);
    return x;
}

// Envelope

void PadAudioProcessor::ramp (int from, int to, double startGain, double endGain)
{
    if (out->hasBeenCleared())
        return;
    const int n = out->getNumSamples();
    from = std::clamp (from, 0, n);
    to = std::clamp (to, 0, n);
    const int m = to - from;
    if (m <= 0)
        return;
    const int numChannels = out->getNumChannels();
    if (startGain == endGain)
    {
        if (startGain == 1.0)
            return;
        for (int c = 0; c < numChannels; ++c)
        {
            auto* data = out->getWritePointer (c, from);
            if (startGain == 0.0)
                std::fill (data, data + m, 0.0f);
            else
                for (int k = 0; k < m; ++k)
                    data[k] *= (float)startGain;
        }
        return;
    }
    const double step = (endGain - startGain) / m;
    for (int c = 0; c < numChannels; ++c)
    {
        auto* data = out->getWritePointer (c, from);
        for (int k = 0; k < m; ++k)
            data[k] *= (float)(startGain + k * step);
    }
}

void PadAudioProcessor::applyEnvelope (double p, double length, int n)
{
    if (length < p)
    {
        envelopeGain = 0.0;
        return;
    }

    AdsrParameters relative;
    relative.start = param (kStartOffset);
    relative.end = param (kEndOffset);
    relative.attack = param (kAttack);
    relative.decay = param (kDecay);
    relative.level = param (kSustain);
    relative.release = param (kRelease);
    if (!relative.isValid())
    {
        relative.setDefaults();
        storeQuietly (kStartOffset, relative.start);
        storeQuietly (kEndOffset, relative.end);
        storeQuietly (kAttack, relative.attack);
        storeQuietly (kDecay, relative.decay);
        storeQuietly (kSustain, relative.level);
        storeQuietly (kRelease, relative.release);
    }

    if (reversed && p >= 0.0)
    {
        const double m = std::min (length, loopLengthMs * sampleRate / 1000.0);
        if (m - p >= 0.0)
            p = m - p;
    }

    const auto times = relative.toTimes ((float)length);
    const double s = times.start, a = times.attack, d = times.decay, r = times.release, e = times.end;
    const double v = times.level;
    const double o = p + n;
    const auto segmentEnd = [o] (double x)
    {
        x = std::min (x, o);
        return o - x <= 10.0 ? o : x;
    };
    const auto at = [p] (double x) { return (int)std::lround (x - p); };

    // Each segment is applied only where it overlaps this block.
    double attackEnd = p;
    if (a > p && a > s)
    {
        attackEnd = segmentEnd (a);
        const double target = s > attackEnd ? envelopeGain : (attackEnd - s) / (a - s);
        ramp (0, at (attackEnd), envelopeGain, target);
        envelopeGain = target;
        envelopeSegment = 1;
    }

    const double decayStart = std::clamp (a, attackEnd, o);
    double decayEnd = decayStart;
    if (d > decayStart && d > a && decayStart < o)
    {
        decayEnd = segmentEnd (d);
        const double target = (v - 1.0) * (decayEnd - a) / (d - a) + 1.0;
        ramp (at (decayStart), at (decayEnd), envelopeGain, target);
        envelopeGain = target;
        envelopeSegment = 2;
    }

    const double sustainStart = std::clamp (d, decayEnd, o);
    double sustainEnd = sustainStart;
    if (r > sustainStart && r > d && sustainStart < o)
    {
        sustainEnd = segmentEnd (r);
        ramp (at (sustainStart), at (sustainEnd), envelopeGain, v);
        envelopeGain = v;
        envelopeSegment = 3;
    }

    const double releaseStart = std::clamp (r, sustainEnd, o);
    double releaseEnd = releaseStart;
    if (e > releaseStart && e > r && releaseStart < o)
    {
        releaseEnd = segmentEnd (e);
        double target = v - (releaseEnd - r) * v / (e - r);
        if (target < 0.01)
            target = 0.0;
        ramp (at (releaseStart), at (releaseEnd), envelopeGain, target);
        envelopeGain = target;
        envelopeSegment = 4;
    }

    const double after = std::max (e, releaseEnd);
    if (after >= p && after < o)
    {
        if (envelopeGain == 0.0)
            ramp (at (after), n, 0.0, 0.0);
        else
            ramp (at (after), n, envelopeGain, 0.0);
        envelopeSegment = 0;
        envelopeGain = 0.0;
    }
}

} // namespace torvane_engine
