#include "engine/graph/SessionAudioProcessor.h"

#include "engine/graph/AudioBlockScope.h"
#include "engine/graph/Autopilot.h"
#include "engine/graph/DrummingGrid.h"

#include "engine/graph/EngineContext.h"
#include "engine/graph/GroupAudioProcessor.h"
#include "engine/graph/MetronomeAudioProcessor.h"
#include "engine/graph/MixerEncodings.h"
#include "engine/graph/PadAudioProcessor.h"
#include "engine/graph/SessionBeatDevice.h"
#include "engine/graph/TesselAudioIO.h"
#include "engine/session/VstMidi.h"

#include "audio/Recorder.h"
#include "audio/RecorderCallback.h"
#include "audio/VuMeterAudioProcessor.h"
#include "effects/BypassScratch.h"
#include "effects/LoopRollFx.h"
#include "effects/MiniFx.h"
#include "effects/NonFiniteGuard.h"
#include "effects/TorvaneMiniFxFactory.h"
#include "effects/W1LimiterCore.h"
#include "effects/W1LimiterFx.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <thread>
#include <utility>

namespace torvane_engine
{

namespace
{
    struct SessionParameterRow
    {
        const char* name;
        float defaultValue;
    };

    constexpr double kHighestTempo = 999.99; // "Target BPM" at its top

    constexpr SessionParameterRow kSessionParameters[SessionAudioProcessor::numLocalParams] = {
        {"Active Pads Per Column", 0.0f},
        {"Active Columns", 0.0f},
        {"Volume", 0.7f},
        {"Mute", 0.0f},
        {"Gain", 0.5f},
        {"Solo Active", 0.0f},
        {"Solo Column", 0.0f},
        {"Bypass Clock", 1.0f},
        {"Target BPM", (float)(120.0 / kHighestTempo)},
        {"Roll", 0.0f},
        {"Roll Value", 0.0f},
        {"Need FFT On Past", 0.0f},
        {"Need Past Audio", 0.0f}};

    /** The kind of preset catalogue every mini effect of the mixer offers. */
    constexpr int kMixerMiniFxKind = 1;

    /** The processor whose group the calling thread renders in a fan-out, and that group's index. */
    struct RenderingGroup
    {
        const SessionAudioProcessor* owner = nullptr;
        int group = -1;
    };
    thread_local RenderingGroup renderingGroup;
} // namespace

SessionAudioProcessor::SessionAudioProcessor (int numInputs, int numOutputs, EngineContext& engineContext,
                                              LiveBpmDetectorListener* detectorListener,
                                              const ProductFeatures& productFeatures)
    : brio::BrioAudioProcessor ("Session", numInputs, numOutputs), context (engineContext),
      features (productFeatures), columns (productFeatures.selkirt ? 8 : 10),
      liveBpmDetector (detectorListener)
{
    hostSyncEnabled.store (features.audioPluginSpec, std::memory_order_relaxed);
    link = ableton_link_wrapper::LinkWrapper::create();
    link->addListener (this);
    miniFxSwapped = std::make_unique<task::MessageThreadFlag> ([this] { postSwappedMessage(); });
    hostChanges = std::make_unique<task::MessageThreadFlag> ([this] { deliverHostChanges(); });
    soundCame = std::make_unique<task::MessageThreadFlag> (
        [this]
        {
            if (auto handler = std::exchange (soundHandler, nullptr))
                handler();
        });
    miniFxSettings = std::make_unique<MiniFxSettings>();
    parameterIds.fill (-1);
    for (int i = 0; i < numLocalParams; ++i)
        parameterIds[(size_t)i] =
            addParameter (kSessionParameters[i].defaultValue, kSessionParameters[i].name);

    beatDevices.push_back (std::make_unique<SessionBeatDevice>());

    auto* factory = TorvaneMiniFxFactoryCreator::instance().createFactory (miniFxSettings->data());
    const bool withFx = features.torvaneAudioFx && factory != nullptr;
    const auto addEffects = [&]
    {
        if (!withFx)
            return;
        miniFx.emplace_back (new brio::MiniFx (*factory, kMixerMiniFxKind));
        rollFx.emplace_back (new fx::LoopRollFx (new audio::LoopRollUnit (2, false)));
    };
    addEffects(); // the master's

    const int numGroups = features.drumming ? 2 * columns : columns;
    for (int i = 1; i <= numGroups; ++i)
    {
        addEffects();
        const bool loopColumn = i <= columns;
        const juce::String groupName =
            loopColumn ? "Col" + juce::String (i) : "Hand" + juce::String (i - columns);
        groups.push_back (std::make_unique<GroupAudioProcessor> (
            groupName, i - 1, loopColumn ? columns : 0, withFx ? miniFx.back().get() : nullptr,
            withFx ? rollFx.back().get() : nullptr, context, features));
    }

    deferredCalls.resize (groups.size());
    groupRenders.owner = this;

    previewPad = std::make_unique<PadAudioProcessor> ("PreviewPadAudioProcessor", true, context);
    sampleRecorder =
        std::make_unique<RecordSampleAudioProcessor> (static_cast<RecordSampleAudioProcessor::Host&> (*this));

    for (auto& fx : miniFx)
        fx->setBeatClock (&beatDevices.front()->getClock());

    outputMeter = std::make_unique<brio::VuMeterAudioProcessor> (2, 0.4f, 0.8f, 2.0f);
    inputMeter = std::make_unique<brio::VuMeterAudioProcessor> (2, 0.4f, 0.8f, 2.0f);
    recorderLimiter = core::Ref<fx::W1LimiterFx> (new fx::W1LimiterFx (false));
    metronome = std::make_unique<MetronomeAudioProcessor>();
    outputLimiter = core::Ref<fx::W1LimiterFx> (new fx::W1LimiterFx (false));
}

SessionAudioProcessor::~SessionAudioProcessor()
{
    replaceLinkWrapper (nullptr);
    miniFxSwapped.reset();
    hostChanges.reset();
    soundCame.reset();
    releaseResources();
    sampleRecorder.reset(); // before the pad processors it may record into
    pendingMiniFx.clear();
    retiredMiniFx.clear();
    groups.clear();
    previewPad.reset();
    beatDevices.clear();
    miniFx.clear();
    rollFx.clear();
    TorvaneMiniFxFactoryCreator::instance().deleteFactory();
    outputMeter.reset();
    inputMeter.reset();
    recorderLimiter = {};
    metronome.reset();
    outputLimiter = {};
    if (brio::SessionAudioProcessorBase::getSessionProcessor() == this)
        brio::SessionAudioProcessorBase::setSessionProcessor (nullptr);
}

void SessionAudioProcessor::prepareToPlay (double newSampleRate, int newBlockSize)
{
    // A take records at the rate it started at: one still running when the session is prepared at another
    // (a host's new rate) ends here, whole, before a frame of the new rate reaches it.
    if (recorder != nullptr && (recorder->isRecording() || recorder->isWaitingForSignal()) &&
        recorder->getSampleRate() != newSampleRate)
        context.stopRecording();

    const audio::ProcessSetup setup{newSampleRate, newBlockSize};
    for (auto& group : groups)
        group->prepareToPlay (newSampleRate, newBlockSize);
    previewPad->prepareToPlay (newSampleRate, newBlockSize);
    if (drummingGrid != nullptr)
        drummingGrid->prepareToPlay (newSampleRate, newBlockSize);
    sampleRecorder->prepareToPlay (newSampleRate, newBlockSize);
    for (auto& device : beatDevices)
        device->prepareToPlay (newSampleRate, newBlockSize);
    for (auto& fx : miniFx)
        fx->prepare (setup);
    if (miniFxSwapPending.load (std::memory_order_acquire))
        for (auto& fx : pendingMiniFx)
            fx->prepare (setup);
    for (auto& fx : rollFx)
        fx->prepare (setup);
    // The shared state of the mini effects: the scratch in which bypassed effects run, for the block.
    fx::prepareBypassScratch (newBlockSize);
    outputMeter->prepareToPlay (newSampleRate, newBlockSize);
    inputMeter->prepareToPlay (newSampleRate, newBlockSize);
    recorderLimiter->prepare (setup);
    if (previewStorage.getNumChannels() != 2 || previewStorage.getNumSamples() < newBlockSize)
        previewStorage.setSize (2, newBlockSize, false, true);
    const int recordChannels = std::max ({2, getTotalNumInputChannels(), getTotalNumOutputChannels()});
    if (recordStorage.getNumChannels() != recordChannels || recordStorage.getNumSamples() < newBlockSize)
        recordStorage.setSize (recordChannels, newBlockSize, false, true);
    if (link != nullptr)
        link->setQuantum (kLinkQuantum);
    if (features.selkirt)
        FFTProvider::prepare (newSampleRate);
    metronome->setClock (&beatDevices.front()->getClock());
    metronome->prepareToPlay (newSampleRate, newBlockSize);
    outputLimiter->prepare (setup);
    liveBpmDetector.prepareToPlay (newSampleRate, newBlockSize);
    if (auto* pilot = autopilot.load (std::memory_order_acquire))
        pilot->prepareToPlay (newSampleRate, newBlockSize);

    // The workers: as many as asked, or as the machine and the groups allow, made here and never in a block.
    const int wanted = workersWanted.load (std::memory_order_relaxed);
    const int hardware = std::max (1, (int)std::thread::hardware_concurrency());
    const int workers = wanted >= 0 ? wanted : std::min (hardware - 1, (int)groups.size() - 1);
    if (workerPool == nullptr || workerPool->getNumWorkers() != std::max (workers, 0) ||
        workerPool->getMaxFrames() != newBlockSize)
    {
        workerPool.reset();
        if (workers > 0)
            workerPool = std::make_unique<GroupWorkerPool> (workers, newBlockSize);
    }

    sampleRate.store (newSampleRate, std::memory_order_relaxed);
    blockSize.store (newBlockSize, std::memory_order_relaxed);
    deriveOutputLatency();
    prepared.store (true, std::memory_order_release);
}

void SessionAudioProcessor::releaseResources()
{
    if (!prepared.exchange (false, std::memory_order_acq_rel))
        return;
    sampleRate.store (0.0, std::memory_order_relaxed);
    blockSize.store (0, std::memory_order_relaxed);
    for (auto& group : groups)
        group->releaseResources();
    previewPad->releaseResources();
    for (auto& device : beatDevices)
        device->releaseResources();
    for (auto& fx : miniFx)
        fx->release();
    if (miniFxSwapPending.load (std::memory_order_acquire))
        for (auto& fx : pendingMiniFx)
            fx->release();
    for (auto& fx : rollFx)
        fx->release();
    fx::releaseBypassScratch();
    outputMeter->releaseResources();
    inputMeter->releaseResources();
    recorderLimiter->release();
    metronome->releaseResources();
    outputLimiter->release();
    workerPool.reset();
    if (features.selkirt)
        FFTProvider::release();
    liveBpmDetector.releaseResources();
}

void SessionAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // The block only tries its lock: a command thread holds it for no more than a swap, and a block that
    // misses it is silent rather than late. With a device open the device's callback already holds it.
    const juce::ScopedTryLock audio (getAudioLock());
    framesBeforeBlock = framesPlayed;
    framesPlayed += buffer.getNumSamples();
    if (!audio.isLocked())
    {
        // The plug-in port takes no lock: the host's notes of a silent block still reach the program (a
        // press the block dropped would be lost, not late), and the program's feedback the host.
        exchangeHostMidi (midi);
        buffer.clear();
        missedBlocks.fetch_add (1, std::memory_order_relaxed);
        return;
    }
    const AudioBlockScope insideBlock;
    if (!prepared.load (std::memory_order_acquire))
    {
        buffer.clear();
        return;
    }
    const int preparedSize = blockSize.load (std::memory_order_relaxed);
    const int n = buffer.getNumSamples();
    const int channels = buffer.getNumChannels();
    if (preparedSize <= 0 || n <= preparedSize || channels >= (int)pieceChannels.size())
    {
        processPiece (buffer, midi);
        return;
    }

    // A host or device block longer than prepared: pieces of the prepared size, referring into the block.
    for (int offset = 0; offset < n; offset += preparedSize)
    {
        const int length = std::min (preparedSize, n - offset);
        for (int c = 0; c < channels; ++c)
            pieceChannels[(size_t)c] = buffer.getWritePointer (c) + offset;
        pieceChannels[(size_t)channels] = nullptr;
        pieceBuffer.setDataToReferTo (pieceChannels.data(), channels, length);
        pieceOffset = offset;
        processPiece (pieceBuffer, midi);
    }
    pieceOffset = 0;
}

void SessionAudioProcessor::processPiece (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) noexcept
{
    const bool hostSync = isHostSyncActive();
    const bool inputSpectrum = reactToAudioInput.load (std::memory_order_relaxed);
    bool clockRunning = param (bypassClockParam) < 0.5f;
    const bool needFft = param (needFftParam) >= 0.5f;
    const bool pastNeeded = needFft || param (needPastAudioParam) >= 0.5f;
    const bool spectrum = features.selkirt && prepared.load (std::memory_order_relaxed);

    if (features.audioPluginSpec)
        syncHostParameters();
    if (drummingGrid != nullptr)
        drummingGrid->applyPendingRoutes();
    inputMeter->processBlock (buffer, midi);
    if (spectrum && clockRunning && inputSpectrum && pastNeeded)
        pushPastAudio (buffer);
    if (context.isLiveBpmActive())
        liveBpmDetector.processBlock (buffer, midi);

    // The plug-in port's exchange comes before following the host: with the host's transport stopped,
    // its controllers still reach the program and the program's MIDI still reaches the host.
    if (pieceOffset == 0)
        exchangeHostMidi (midi); // once a host block: the events are the whole block's

    // A host that does not play drives nothing: the engine keeps its own clock then, as without host sync.
    bool synced = false;
    const bool followsHost = hostSync && hostPosition.getIsPlaying();
    followingHost.store (followsHost, std::memory_order_relaxed);
    const auto placeBefore = clockPlace();
    const int pieceFrames = buffer.getNumSamples();
    const int playedFrames = std::exchange (lastPieceFrames, pieceFrames);
    if (followsHost)
    {
        if (!followHost (buffer))
            return;
        synced = true;
    }
    else
    {
        hostWasPlaying = false;
        synced = followLink (pieceFrames);
        // A pad that started the held clock (a host note's, Session::startClockOnPlay) releases the hold,
        // as the application's transport does: else the block would stop the clock again at once.
        if (hostSync && !synced && param (bypassClockParam) >= 0.5f && !beatDevices.empty() &&
            beatDevices.front()->isClockRunning())
            storeFromBlock (bypassClockParam, 0.0f);
    }
    if (features.audioPluginSpec && features.selkirt)
        context.syncVideoHostParameters();

    handlePadRequests();
    if (miniFxSwapPending.load (std::memory_order_acquire))
        swapMiniFx();
    handlePadSwaps();

    const int recordMode = context.getPadRecordingMode();
    sampleRecorder->setRecordMode (recordMode);
    const bool metronomeOn = metronome->isEnabled();
    clockRunning = param (bypassClockParam) < 0.5f;
    currentTempo = (double)param (targetBpmParam) * kHighestTempo;
    const bool recording = recorder != nullptr && (recorder->isRecording() || recorder->isWaitingForSignal());

    if (!synced && !beatDevices.empty())
        startOrStopClocks (clockRunning, metronomeOn);
    runClocks (synced, buffer);

    const int numGroups = (int)groups.size();
    const int active = std::clamp (countOf (param (activeColumnsParam), numGroups), 0, numGroups);
    const int toProcess = std::max (active, previousActiveGroups);
    const bool solo = param (soloActiveParam) >= 0.5f;
    const int soloGroup = solo ? countOf (param (soloColumnParam), numGroups) : -1;

    // The input never reaches the output: the groups add their mix to silence. The sample recorder sees
    // the block once: the drum grid's mix in mode 1, else the input.
    const bool clockJumped = !beatDevices.empty() && beatDevices.front()->getClock().takePositionJump();
    const bool jumped = clockJumped || (synced && outsidePositionJumped (placeBefore, playedFrames,
                                                                         pieceFrames, followsHost));
    if (jumped)
        for (auto& fx : miniFx)
            fx->clockPositionJumped();
    int loopEnd = std::min (toProcess, numGroups);
    if (drummingGrid != nullptr)
        loopEnd = std::min (loopEnd, columns);
    if (recordMode == RecordSampleAudioProcessor::drumPadsMode)
    {
        buffer.clear();
        processHandGroups (active, soloGroup, jumped, buffer, midi);
        sampleRecorder->processBlock (buffer, midi);
    }
    else
    {
        sampleRecorder->processBlock (buffer, midi);
        buffer.clear();
        processHandGroups (active, soloGroup, jumped, buffer, midi);
    }
    const int activePads = countOf (param (activePadsPerColumnParam), features.selkirt ? 8 : 10);
    processGroups (0, loopEnd, activePads, active, soloGroup, jumped, buffer, midi);
    // A column whose mute the block switched has listeners to tell, on the message thread.
    for (auto& group : groups)
        if (group->takeBlockChanges())
            hostChanges->raise();

    if (!miniFx.empty())
        miniFx.front()->process (buffer);
    if (!rollFx.empty())
        rollFx.front()->process (buffer);

    if (spectrum && clockRunning)
    {
        if (pastNeeded && !inputSpectrum)
            pushPastAudio (buffer);
        if (needFft)
            computeSpectrum();
    }
    previousActiveGroups = active;

    applyMasterGain (buffer);

    if (recording)
        feedRecorder (buffer);

    outputMeter->processBlock (buffer, midi);
    tellIfSoundCame();
    metronome->processBlock (buffer, midi);
    // The limiter is the output's last stage: the preview, heard but neither metered nor recorded, joins
    // before it, so that nothing leaves beyond the ceiling.
    addPreview (buffer, midi);
    outputLimiter->process (buffer);

    for (auto& fx : miniFx)
        fx->syncToClock();
    if (!rollFx.empty())
        updateMasterRoll();

    // Last: the autopilot reads the clock and asks pads to play; it does not touch the audio. Its starts,
    // stops and hand-overs take the processor's own lock, which an open device's block does not hold: the
    // step is tried under it and left for the next block while the message thread holds it.
    if (auto* pilot = autopilot.load (std::memory_order_acquire))
    {
        const juce::ScopedTryLock pilotLock (*lockPointer);
        if (pilotLock.isLocked())
            pilot->processBlock (buffer, midi);
    }
}

void SessionAudioProcessor::exchangeHostMidi (juce::MidiBuffer& midi) noexcept
{
    if (auto* bridge = vstMidi.load (std::memory_order_acquire))
        bridge->processBlockMidi (midi);
}

void SessionAudioProcessor::syncHostParameters() noexcept
{
    // In a block only values are stored: the listeners' locks and the host's wait for deliverHostChanges.
    bool waiting = false;
    float fromHost = 0.0f;
    if (hostMasterVolume.takeHostMove (fromHost))
        waiting |= blockChanges.store (*this, volumeParam, parameterIds[(size_t)volumeParam], fromHost);
    waiting |= hostMasterVolume.queueEngineValue (param (volumeParam));
    for (auto& group : groups)
        waiting |= group->syncHostParameters();
    if (waiting)
        hostChanges->raise();
}

void SessionAudioProcessor::storeFromBlock (int localId, float value) noexcept
{
    if (blockChanges.store (*this, localId, parameterIds[(size_t)localId], value))
        hostChanges->raise();
}

void SessionAudioProcessor::deliverHostChanges()
{
    blockChanges.tellListeners (*this, parameterIds,
                                [this] (int index, float value)
                                { sendParamChangeMessageToListeners (index, value); });
    hostMasterVolume.deliverToHost();
    for (auto& group : groups)
        group->deliverHostChanges();
}

void SessionAudioProcessor::bindHostParameters (
    juce::AudioProcessorParameter* master, const std::vector<juce::AudioProcessorParameter*>& columnHandles,
    juce::AudioProcessorParameter* const* video)
{
    for (size_t g = 0; g < groups.size() && 5 * g + 4 < columnHandles.size(); ++g)
    {
        GroupAudioProcessor::HostParameters handles{};
        for (size_t k = 0; k < 5; ++k)
            handles[k] = columnHandles[5 * g + k];
        groups[g]->setHostParameters (handles);
    }
    // The host's master volume is where the engine starts (the session's own start value would otherwise
    // move the host's, saved or default, at every new instance).
    if (master != nullptr)
        setVolume (master->getValue());
    {
        const ScopedAudioLock audio (*this);
        hostMasterVolume.bind (master, param (volumeParam));
    }
    if (video != nullptr)
        context.setVideoHostParameters (video);
}

bool SessionAudioProcessor::followHost (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto silence = [&buffer]
    {
        if (!buffer.hasBeenCleared())
            buffer.clear();
        return false;
    };

    if (!hostPosition.getIsPlaying())
    {
        hostWasPlaying = false;
        return silence();
    }
    // A time that is not a number or infinite says nothing of where the host is: the clock runs on, as
    // below (a host's first start counts it as time 0, as a position without time).
    const auto givenTime = hostPosition.getTimeInSeconds();
    const bool noTime = givenTime.hasValue() && !std::isfinite (*givenTime);
    if (pieceOffset == 0 && noTime && hostWasPlaying)
        newHostPosition = false;
    // The rest of a host block already followed, or a host that says where it is only when that changes
    // (an LV2 host's time:Position): the clock runs on from the last position it gave. Held still, the
    // clock would leap at the host's next position, a jump every pad in time with it would follow.
    if (pieceOffset > 0 || !newHostPosition)
    {
        if (hostWasPlaying)
            runOnFromHostPosition (buffer.getNumSamples());
        return true;
    }

    // A position without time counts as time 0; without tempo the clock keeps its own, as it does for a
    // tempo that is none (not above 0, not a number); one past the session's range plays at its top.
    const double time = noTime ? 0.0 : givenTime.orFallback (0.0);
    if (!hostWasPlaying)
    {
        hostWasPlaying = true;
        // Where the host had played to: its last position and as far as the clock ran on from it (a host that
        // says where it is only when that changes says nothing more as it plays on). A start from before
        // there is a rewind.
        const double rate = sampleRate.load (std::memory_order_relaxed);
        const double reached = lastHostTime + (rate > 0.0 ? (double)framesSinceHostPosition / rate : 0.0);
        if (firstHostStart || reached > time)
        {
            firstHostStart = false;
            context.stopAllPadsNow();
            for (auto& device : beatDevices)
                device->startIfStopped();
        }
    }

    newHostPosition = false;
    storeFromBlock (bypassClockParam, 0.0f);
    std::optional<double> bpm;
    if (const auto given = hostPosition.getBpm(); given.hasValue() && *given > 0.0 && std::isfinite (*given))
    {
        bpm = std::min (*given, kHighestTempo);
        storeFromBlock (targetBpmParam, (float)(*bpm / kHighestTempo));
    }
    lastHostTime = time;
    framesSinceHostPosition = 0;
    hostPieceFrames = buffer.getNumSamples();
    // The host's time is the block's first frame; the clock stands where the piece ends, as its own run
    // leaves it.
    const double rate = sampleRate.load (std::memory_order_relaxed);
    const double pieceMs = rate > 0.0 ? (double)hostPieceFrames * 1000.0 / rate : 0.0;
    for (auto& device : beatDevices)
    {
        auto& clock = device->getClock();
        if (bpm.has_value())
            clock.setTempo (false, *bpm);
        clock.setPositionMs (std::max (0.0, time * 1000.0 + pieceMs));
    }
    return true;
}

void SessionAudioProcessor::setDeviceBlockOffset (int frames) noexcept
{
    // Told for every sub-block, the ones that then miss the audio lock included: a place not past the last
    // one is a new device block.
    if (frames <= deviceBlockOffset)
        deviceBlockBegan = true;
    deviceBlockOffset = frames;
}

void SessionAudioProcessor::runOnFromHostPosition (int frames) noexcept
{
    framesSinceHostPosition += hostPieceFrames;
    hostPieceFrames = frames;
    const double rate = sampleRate.load (std::memory_order_relaxed);
    if (!(rate > 0.0))
        return;
    // The clock stands where the piece ends, as its own run leaves it.
    const double ms =
        std::max (0.0, lastHostTime * 1000.0 + (double)(framesSinceHostPosition + frames) * 1000.0 / rate);
    for (auto& device : beatDevices)
        device->getClock().setPositionMs (ms);
}

bool SessionAudioProcessor::followLink (int pieceFrames) noexcept
{
    if (link == nullptr)
        return false;
    // The network's beat is read as the device's or the host's block begins. The pieces it is played in
    // are computed one right after the other, so read again each would find the block's first beat: each
    // stands as far on in the block as it lies. The clock stands where the piece ends, as its own run
    // leaves it.
    const int offset = deviceBlockOffset + pieceOffset;
    if (pieceOffset == 0 && (deviceBlockBegan || deviceBlockOffset == 0))
    {
        deviceBlockBegan = false;
        // The beat for the block is the one at the moment it is heard, as every peer's is; the moment it
        // begins is where its first frame falls among the device's.
        link->setBlockFrame (framesBeforeBlock - deviceBlockOffset,
                             sampleRate.load (std::memory_order_relaxed));
        link->setOutputLatency (
            std::chrono::microseconds (outputLatencyMicros.load (std::memory_order_relaxed)));
        link->processAudioTimeline();
        link->getTimelineState (linkTempo, linkPhase, linkPeers);
    }
    if (linkPeers == 0 || !linkSwitch.load (std::memory_order_relaxed))
        return false;
    const double rate = sampleRate.load (std::memory_order_relaxed);
    const double blockBeats = rate > 0.0 ? (double)(offset + pieceFrames) / rate * linkTempo / 60.0 : 0.0;
    for (auto& device : beatDevices)
    {
        device->startIfStopped();
        device->syncToLink (linkTempo, linkPhase + blockBeats);
    }
    return true;
}

SessionAudioProcessor::ClockPlace SessionAudioProcessor::clockPlace() const noexcept
{
    if (beatDevices.empty())
        return {};
    const auto& clock = beatDevices.front()->getClock();
    return {clock.getPositionMs(), clock.getValue (3)};
}

bool SessionAudioProcessor::outsidePositionJumped (ClockPlace before, int playedFrames, int pieceFrames,
                                                   bool fromHost) const noexcept
{
    // An outside position (the host's, the network session's) normally moves on by about the piece played
    // since the last one. A move back, or on by more than twice that, is a jump: the host relocated or
    // started somewhere else, the network session aligned its phase. What waits for a grid point then
    // counts again from the new place. A move back while the host loops (its loop's end) counts as a
    // normal block, as before. A host says where it is in time, which its tempo changes leave alone; the
    // network session says its beat, which its tempo changes keep. Moves by whole cycles leave the grid as
    // it was. The clock stands where each piece ends, so the position's own move is the clock's step less
    // this piece and plus the last: pieces of changing sizes (a host's, split where its events fall, an
    // empty one among them) are no jump.
    if (beatDevices.empty())
        return false;
    const auto& clock = beatDevices.front()->getClock();
    const double rate = sampleRate.load (std::memory_order_relaxed);
    const double ratio = clock.getValue (0) / BeatClock::referenceTempo;
    if (!(rate > 0.0) || !(ratio > 0.0))
        return false;
    const auto after = clockPlace();
    double step = after.ms - before.ms, cycle = BeatClock::referenceCycleMs / ratio;
    double played = (double)playedFrames * 1000.0 / rate, piece = (double)pieceFrames * 1000.0 / rate;
    double tolerance = 1.0;
    if (!fromHost)
    {
        step = after.referenceMs - before.referenceMs;
        cycle = BeatClock::referenceCycleMs;
        played *= ratio;
        piece *= ratio;
        tolerance *= ratio;
    }
    const double moved = std::remainder (step - piece + played, cycle);
    if (moved < -tolerance)
        return !(fromHost && hostPosition.getIsLooping());
    return moved > 2.0 * played + tolerance;
}

void SessionAudioProcessor::startOrStopClocks (bool clockRunning, bool metronomeOn) noexcept
{
    const bool active = padsActive.load (std::memory_order_relaxed);
    for (auto& device : beatDevices)
    {
        if (clockRunning)
        {
            if (active || metronomeOn)
                device->startIfStopped();
        }
        else if (!metronomeOn || active)
            device->stopClock (!metronomeOn && !active);
        else
            device->resetIfRunning();
    }
    // A metronome asked for while nothing plays and the clock is held: the clock starts at the next block.
    if (metronomeOn && !active && !clockRunning)
        setLocalParameter (bypassClockParam, false, 0.0f);
}

PadAudioProcessor* SessionAudioProcessor::requestedPad (int column, int row) const noexcept
{
    if (column >= 10)
        return drummingGrid != nullptr ? drummingGrid->getPadProcessor (columns * (column - 10) + row)
                                       : nullptr;
    auto* group = getGroupProcessor (column);
    return group != nullptr ? group->getPadProcessor (row) : nullptr;
}

void SessionAudioProcessor::handlePadRequests() noexcept
{
    bool active = false;
    if (takeRequestsPending())
    {
        const bool wereActive = padsActive.load (std::memory_order_relaxed);
        active = context.isFocusedPadBusy();
        for (int column = 0; column < kRequestColumns; ++column)
        {
            for (int row = 0; row < columns; ++row)
            {
                bool play = false;
                if (!takePadRequest (column, row, play))
                    continue;
                auto* pad = requestedPad (column, row);
                if (!play)
                {
                    if (pad != nullptr && pad->isPlaying())
                        pad->requestStop (true);
                    continue;
                }

                SessionBeatDevice* idle = nullptr;
                for (auto& device : beatDevices)
                    if (device->getClock().isFreeRunning() && !device->isClockRunning())
                        idle = device.get();
                if (idle != nullptr)
                {
                    // The clock starts now and the pad with it, so the pad's first frame is the clock's 0.
                    idle->startIfStopped();
                    if (!wereActive)
                        storeFromBlock (bypassClockParam, 0.0f);
                }
                active = true;
                if (pad != nullptr && !pad->isPlaying())
                    pad->startPlayback (true);
            }
        }
    }

    for (int g = 0; g < columns && !active && g < (int)groups.size(); ++g)
    {
        auto& group = *groups[(size_t)g];
        for (int row = 0; row < columns && !active; ++row)
            if (auto* pad = group.getPadProcessor (row))
                active = pad->isPlaying() || pad->isWaitingQuantize();
    }
    if (sampleRecorder->isRecording() || context.isPadRecording())
    {
        // A recording started the clock (its pad is busy from then on): a held clock lets go, as for a
        // pad's start, or the next step would stop it under the recording (and a pattern would never
        // reach its end).
        active = true;
        storeFromBlock (bypassClockParam, 0.0f); // told only when it changes
    }
    padsActive.store (active, std::memory_order_relaxed);

    bool play = false, quantised = false, stopQuantised = true;
    if (takePreviewRequest (play, quantised, stopQuantised))
    {
        if (play)
            previewPad->startPlayback (quantised && !beatDevices.empty() &&
                                       beatDevices.front()->isClockRunning());
        else
            previewPad->requestStop (stopQuantised);
    }
}

void SessionAudioProcessor::swapMiniFx() noexcept
{
    miniFxSwapPending.store (false, std::memory_order_relaxed);
    miniFx.swap (pendingMiniFx); // the retired set waits in the pending vector
    for (size_t i = 0; i < groups.size(); ++i)
        groups[i]->setMiniFx (i + 1 < miniFx.size() ? miniFx[i + 1].get() : nullptr);
    postListener = reloadListener;
    postMessage = std::move (reloadMessage);
    reloadListener = nullptr;
    miniFxSwapped->raise();
}

void SessionAudioProcessor::handlePadSwaps() noexcept
{
    PadSwap swap;
    while (takePadSwap (swap))
    {
        auto* groupA = getGroupProcessor (swap.columnA);
        auto* groupB = getGroupProcessor (swap.columnB);
        if (groupA == nullptr || groupB == nullptr)
            continue;
        auto* padA = groupA->getPadProcessor (swap.rowA);
        auto* padB = groupB->getPadProcessor (swap.rowB);
        if (padA == nullptr || padB == nullptr || padA == padB)
            continue;
        const bool playsA = padA->isPlaying();
        const bool playsB = padB->isPlaying();
        const int playingRowA = context.getPlayingRow (swap.columnA);
        const int playingRowB = context.getPlayingRow (swap.columnB);
        groupA->setPadProcessor (swap.rowA, padB);
        groupB->setPadProcessor (swap.rowB, padA);

        // A playing processor that arrives beside the column's playing row stops; elsewhere it plays on.
        const auto settle = [this] (bool plays, int column, int row, int playingRow)
        {
            if (!plays)
                return;
            requestPadPlay (column, row, !(playingRow >= 0 && playingRow != row));
        };
        settle (playsB, swap.columnA, swap.rowA, playingRowA);
        settle (playsA, swap.columnB, swap.rowB, playingRowB);
    }
}

void SessionAudioProcessor::runClocks (bool synced, juce::AudioBuffer<float>& buffer) noexcept
{
    beatDurationMs = 0.0;
    for (auto& device : beatDevices)
    {
        juce::MidiBuffer none;
        if (synced)
            device->advanceTotal (buffer);
        else
            device->processBlock (buffer, none);
        if (beatDurationMs == 0.0)
        {
            const double tempo = device->getClock().getValue (0);
            beatDurationMs = tempo != 0.0 ? 60000.0 / tempo : 0.0;
        }
    }
}

void SessionAudioProcessor::processGroups (int first, int end, int activePads, int active, int soloGroup,
                                           bool jumped, juce::AudioBuffer<float>& buffer,
                                           juce::MidiBuffer& midi) noexcept
{
    for (int i = first; i < end; ++i)
    {
        auto& group = *groups[(size_t)i];
        const int j = i - first;
        if (activePads >= 0)
            group.setActivePadCount (activePads);
        if (j >= active)
            group.requestSwitchOff();
        else if (j < previousActiveGroups)
        {
            group.setTempo (currentTempo);
            if (soloGroup == -1 || soloGroup == j)
                group.requestSwitchOn();
            else
                group.requestSwitchOff();
        }
        else
            group.requestSwitchOn();
        group.notifyPositionJump (jumped);
    }
    if (end <= first)
        return;

    // The groups render into their own buffers, on the workers and this thread at once; their mixes are
    // then added in group order, so the sum is the same float for float as one group after the other.
    groupRenders.groups = &groups;
    groupRenders.first = first;
    groupRenders.channels = buffer.getNumChannels();
    groupRenders.frames = buffer.getNumSamples();
    groupRenders.midi = &midi;
    if (workerPool != nullptr)
    {
        // While no pad plays, waits or was asked to start, a resting group renders in a few microseconds,
        // less than a worker takes to wake: a worker is woken only for each group whose tail still
        // sounds, so an idle session wakes none. Any active pad wakes them all, as its start may come in
        // this very block.
        int helpers = std::numeric_limits<int>::max();
        if (!padsActive.load (std::memory_order_relaxed))
        {
            helpers = 0;
            for (int i = first; i < end; ++i)
                helpers += groups[(size_t)i]->isResting() ? 0 : 1;
        }
        workerPool->run (groupRenders, end - first, helpers);
    }
    else
        for (int i = 0; i < end - first; ++i)
            groupRenders.runTask (i);
    for (int i = first; i < end; ++i)
        groups[(size_t)i]->addMixTo (buffer);
    makeDeferredCalls (first, end);
}

void SessionAudioProcessor::GroupRenders::runTask (int index) noexcept
{
    renderingGroup = {owner, first + index};
    (*groups)[(size_t)(first + index)]->renderMix (channels, frames, *midi);
    renderingGroup = {};
}

bool SessionAudioProcessor::deferFromGroup (const DeferredCall& call) noexcept
{
    const auto [owner, group] = renderingGroup;
    if (owner != this || group < 0 || group >= (int)deferredCalls.size() || call.call == nullptr)
        return false;
    auto& kept = deferredCalls[(size_t)group];
    // A group's pads ask a call or two each at a grid point; a full list makes the call at once.
    jassert (kept.count < DeferredCalls::capacity);
    if (kept.count >= DeferredCalls::capacity)
        return false;
    kept.calls[(size_t)kept.count++] = call;
    return true;
}

void SessionAudioProcessor::makeDeferredCalls (int first, int end) noexcept
{
    for (int i = first; i < end && i < (int)deferredCalls.size(); ++i)
    {
        auto& kept = deferredCalls[(size_t)i];
        for (int k = 0; k < kept.count; ++k)
            kept.calls[(size_t)k].call (kept.calls[(size_t)k].object, kept.calls[(size_t)k].value);
        kept.count = 0;
    }
}

void SessionAudioProcessor::setWorkerThreads (int count)
{
    workersWanted.store (count, std::memory_order_relaxed);
    if (workerPool != nullptr && count >= 0)
        workerPool->setActiveWorkers (count);
}

void SessionAudioProcessor::setSkipsStagesAtRest (bool skip) noexcept
{
    for (auto& group : groups)
        group->setSkipsStagesAtRest (skip);
    previewPad->setRestsWhileStopped (skip);
    outputLimiter->setRestsAtSilence (skip);
}

bool SessionAudioProcessor::restedOutputLimiterLastBlock() const noexcept
{
    return outputLimiter->restedLastBlock();
}

void SessionAudioProcessor::processHandGroups (int active, int soloGroup, bool jumped,
                                               juce::AudioBuffer<float>& buffer,
                                               juce::MidiBuffer& midi) noexcept
{
    // The drum grid's "Hand" groups, without an active-pad count.
    if (drummingGrid != nullptr)
        processGroups (columns, (int)groups.size(), -1, active, soloGroup, jumped, buffer, midi);
}

bool SessionAudioProcessor::prepareSampleRecording (PadAudioProcessor* pad,
                                                    std::unique_ptr<juce::OutputStream> stream, int beats,
                                                    bool overdub)
{
    return sampleRecorder->prepareRecording (pad, std::move (stream), beats, overdub,
                                             pad != nullptr && !pad->isTimeStretchEnabled());
}

void SessionAudioProcessor::setSampleRecording (bool on)
{
    // Two columns' pads may reach their grid points on two threads at once: the recorder is told after
    // the join, in column order.
    if (!deferFromGroup ({&SessionAudioProcessor::applySampleRecording, this, on ? 1 : 0}))
        applySampleRecording (this, on ? 1 : 0);
}

void SessionAudioProcessor::applySampleRecording (void* processor, int on) noexcept
{
    auto& recorder = *static_cast<SessionAudioProcessor*> (processor)->sampleRecorder;
    if (on != 0)
        recorder.startRecording();
    else
        recorder.stopRecording();
}

void SessionAudioProcessor::cancelSampleRecording()
{
    sampleRecorder->cancelRecording();
}

void SessionAudioProcessor::startClockOnPlay() noexcept
{
    context.startClockOnPlay();
}

juce::int64 SessionAudioProcessor::insertRecordedTrack (bool drumGrid)
{
    return context.insertRecordedTrack (drumGrid);
}

void SessionAudioProcessor::finishRecording (bool drumGrid)
{
    context.finishSampleRecording (drumGrid);
}

double SessionAudioProcessor::getTempo()
{
    if (auto* clock = context.getSessionClock())
        return clock->getValue (0);
    return (double)param (targetBpmParam) * kHighestTempo;
}

void SessionAudioProcessor::applyMasterGain (juce::AudioBuffer<float>& buffer) noexcept
{
    const float target = param (muteParam) >= 0.5f ? 0.0f : param (volumeParam) * 2.0f * param (gainParam);
    const float old = masterGain.load (std::memory_order_relaxed);
    const int n = buffer.getNumSamples();
    if (target != old)
    {
        if (buffer.getNumChannels() > 0 && n > 0 && !buffer.hasBeenCleared())
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                buffer.applyGainRamp (c, 0, n, old, target);
    }
    else if (target != 1.0f)
        buffer.applyGain (target);
    masterGain.store (target, std::memory_order_relaxed);
}

void SessionAudioProcessor::addPreview (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) noexcept
{
    const int channels = std::min (buffer.getNumChannels(), 2);
    const int n = std::min (buffer.getNumSamples(), previewStorage.getNumSamples());
    if (channels < 1 || n < 1)
        return;
    auto& storage = previewStorage.getBuffer();
    previewBuffer.setDataToReferTo (storage.getArrayOfWritePointers(), channels, n);
    previewPad->processBlock (previewBuffer, midi);
    const float gain = masterGain.load (std::memory_order_relaxed);
    // A resting preview's block is flagged clear and adds nothing; its zeros would have made a -0.0 of the
    // output +0.0, which the limiter's rest asks for.
    if (previewPad->restedLastBlock() && gain != 0.0f)
        fx::addPositiveZeros (buffer, channels, n);
    for (int c = 0; c < channels; ++c)
        buffer.addFrom (c, 0, previewBuffer, c, 0, n, gain);
}

void SessionAudioProcessor::feedRecorder (const juce::AudioBuffer<float>& buffer) noexcept
{
    // The recorder gets a limited copy: the block heard is neither limited nor held back by the limiter's
    // look-ahead, which would move the output against the clock at each start and stop of a recording.
    auto* callback = recorder->getCallback();
    const int channels = std::min (buffer.getNumChannels(), recordStorage.getNumChannels());
    const int n = std::min (buffer.getNumSamples(), recordStorage.getNumSamples());
    if (callback == nullptr || channels < 1 || n < 1)
        return;
    auto& storage = recordStorage.getBuffer();
    recordBuffer.setDataToReferTo (storage.getArrayOfWritePointers(), channels, n);
    for (int c = 0; c < channels; ++c)
        recordBuffer.copyFrom (c, 0, buffer, c, 0, n);
    recorderLimiter->process (recordBuffer);
    callback->audioDeviceIOCallback (recordBuffer.getArrayOfReadPointers(), channels,
                                     recordBuffer.getArrayOfWritePointers(), channels, n);
}

void SessionAudioProcessor::updateMasterRoll() noexcept
{
    const int index = juce::roundToInt (param (rollValueParam) * 10.0f);
    const auto length = (float)(rollIndexToBeats (index) * beatDurationMs);
    const float applied = param (rollParam) >= 0.5f ? length : 0.0f;
    if (applied == masterRollMs)
        return;
    masterRollMs = applied;
    auto& roll = *rollFx.front();
    if (applied == 0.0f)
    {
        roll.setActivation (0);
        return;
    }
    roll.setTweak (0, fx::MultiTweak<1u> (((double)applied - 10.0) / 5990.0));
    roll.setActivation (2);
}

SessionAudioProcessor::MiniFxSet SessionAudioProcessor::buildMiniFxSet (brio::MiniFxFactory& factory)
{
    MiniFxSet set;
    set.reserve (groups.size() + 1);
    const bool isPrepared = prepared.load (std::memory_order_acquire);
    const audio::ProcessSetup setup{sampleRate.load(), blockSize.load()};
    for (size_t i = 0; i <= groups.size(); ++i)
    {
        set.emplace_back (new brio::MiniFx (factory, kMixerMiniFxKind));
        set.back()->setBeatClock (&beatDevices.front()->getClock());
        if (isPrepared)
            set.back()->prepare (setup);
    }
    return set;
}

void SessionAudioProcessor::releaseSet (MiniFxSet& set)
{
    for (auto& fx : set)
        if (fx != nullptr)
            fx->release();
    set.clear();
}

void SessionAudioProcessor::reloadMiniFx (juce::MessageListener* listener, juce::Message* message)
{
    juce::Message::Ptr reply (message);
    if (miniFx.empty())
    {
        // Without mixer effects there is nothing to rebuild; the requester still hears that it is done.
        if (listener != nullptr && reply != nullptr)
            listener->postMessage (reply.get());
        return;
    }

    auto settingsRecords = std::make_unique<MiniFxSettings>();
    auto* factory = TorvaneMiniFxFactoryCreator::instance().createFactory (settingsRecords->data());
    if (factory == nullptr)
        return;
    auto built = buildMiniFxSet (*factory);

    MiniFxSet discarded;
    juce::MessageListener* unposted = nullptr;
    juce::Message::Ptr unpostedMessage;
    {
        const ScopedAudioLock audio (*this);
        if (miniFxSwapPending.exchange (false, std::memory_order_acq_rel))
            discarded.swap (pendingMiniFx); // never became current: its reload is superseded
        else if (!pendingMiniFx.empty())
            retiredMiniFx.push_back (std::move (pendingMiniFx)); // its swap's handler deletes it
        pendingMiniFx = std::move (built);
        std::swap (miniFxSettings, settingsRecords);
        oldMiniFxSettings.push_back (std::move (settingsRecords)); // the sets still alive point into them
        reloadListener = listener;
        reloadMessage = reply;
        unposted = postListener;
        unpostedMessage = std::move (postMessage);
        postListener = nullptr;
        if (prepared.load (std::memory_order_acquire))
            miniFxSwapPending.store (true, std::memory_order_release);
        else
            swapMiniFx();
    }
    if (unposted != nullptr && unpostedMessage != nullptr)
        unposted->postMessage (unpostedMessage.get());
    if (!prepared.load (std::memory_order_acquire))
        miniFxSwapped->deliverNow();
    releaseSet (discarded);
}

void SessionAudioProcessor::postSwappedMessage()
{
    juce::MessageListener* listener = nullptr;
    juce::Message::Ptr message;
    {
        const ScopedAudioLock audio (*this);
        listener = postListener;
        message = std::move (postMessage);
        postListener = nullptr;
    }
    if (listener != nullptr && message != nullptr)
        listener->postMessage (message.get());
}

void SessionAudioProcessor::releaseReplacedMiniFx()
{
    MiniFxSet retired;
    bool onlyCurrentLeft = false;
    {
        const ScopedAudioLock audio (*this);
        const bool swapPending = miniFxSwapPending.load (std::memory_order_acquire);
        if (!retiredMiniFx.empty())
        {
            retired = std::move (retiredMiniFx.front());
            retiredMiniFx.pop_front();
        }
        else if (!swapPending)
            retired.swap (pendingMiniFx);
        onlyCurrentLeft = retiredMiniFx.empty() && pendingMiniFx.empty() && !swapPending;
    }
    releaseSet (retired);
    if (onlyCurrentLeft)
        oldMiniFxSettings.clear(); // the current set uses the newest records
}

bool SessionAudioProcessor::setHostPosition (const juce::AudioPlayHead::PositionInfo& info)
{
    if (info == hostPosition)
        return false;
    hostPosition = info;
    newHostPosition = true;
    return true;
}

void SessionAudioProcessor::setHostSyncEnabled (bool on) noexcept
{
    if (features.audioPluginSpec)
        hostSyncEnabled.store (on, std::memory_order_relaxed);
}

bool SessionAudioProcessor::isHostSyncActive() const noexcept
{
    return features.audioPluginSpec && hostSyncEnabled.load (std::memory_order_relaxed);
}

bool SessionAudioProcessor::isFollowingHost() const noexcept
{
    return isHostSyncActive() && followingHost.load (std::memory_order_relaxed);
}

juce::CriticalSection& SessionAudioProcessor::getAudioLock() noexcept
{
    if (!features.audioPluginSpec)
        if (auto* io = TesselAudioIO::getExistingInstance())
            if (auto* manager = io->getDeviceManager();
                manager != nullptr && manager->getCurrentAudioDevice() != nullptr)
                return manager->getAudioCallbackLock();
    return *lockPointer;
}

float SessionAudioProcessor::param (int localId) noexcept
{
    return getParameterValue (parameterIds[(size_t)localId]);
}

void SessionAudioProcessor::setLocalParameter (int localId, bool notify, float value)
{
    if (localId < 0 || localId >= numLocalParams)
        return;
    const int index = parameterIds[(size_t)localId];
    if (!notify)
    {
        storeParameterValue (index, value);
        return;
    }
    setParameter (index, value);
    sendParamChangeMessageToListeners (index, value);
}

float SessionAudioProcessor::getLocalParameter (int localId)
{
    return localId >= 0 && localId < numLocalParams ? param (localId) : 0.0f;
}

int SessionAudioProcessor::getLocalIdOfParameter (int parameterIndex) const noexcept
{
    for (int i = 0; i < numLocalParams; ++i)
        if (parameterIds[(size_t)i] == parameterIndex)
            return i;
    return -1;
}

GroupAudioProcessor* SessionAudioProcessor::getGroupProcessor (int i) const noexcept
{
    return i >= 0 && i < (int)groups.size() ? groups[(size_t)i].get() : nullptr;
}

SessionBeatDevice* SessionAudioProcessor::getBeatDevice (int i) const noexcept
{
    return i >= 0 && i < (int)beatDevices.size() ? beatDevices[(size_t)i].get() : nullptr;
}

brio::MiniFx* SessionAudioProcessor::getMiniFx (int i) const noexcept
{
    return i >= 0 && i < (int)miniFx.size() ? miniFx[(size_t)i].get() : nullptr;
}

fx::LoopRollFx* SessionAudioProcessor::getRollFx (int i) const noexcept
{
    return i >= 0 && i < (int)rollFx.size() ? rollFx[(size_t)i].get() : nullptr;
}

void SessionAudioProcessor::setTargetBpm (double bpm)
{
    if (link != nullptr)
    {
        link->requestTempo (bpm);
        if (link->isEnabled())
            return;
    }
    setParameter (parameterIds[targetBpmParam], (float)(bpm / kHighestTempo));
}

void SessionAudioProcessor::setLinkEnabled (bool on)
{
    if (linkSwitch.exchange (on) == on)
        return;
    if (link != nullptr)
        link->setEnabled (on);
}

bool SessionAudioProcessor::isLinkEnabled() const
{
    return link != nullptr && link->isEnabled();
}

void SessionAudioProcessor::replaceLinkWrapper (std::unique_ptr<ableton_link_wrapper::LinkWrapper> wrapper)
{
    if (link != nullptr)
        link->removeListener (this);
    if (wrapper != nullptr)
    {
        wrapper->addListener (this);
        if (prepared.load (std::memory_order_acquire))
            wrapper->setQuantum (kLinkQuantum);
        wrapper->setEnabled (linkSwitch.load());
    }
    {
        const ScopedAudioLock audio (*this);
        std::swap (link, wrapper);
    }
    wrapper.reset(); // the old one leaves the network session
}

void SessionAudioProcessor::setDeviceOutputLatency (int frames) noexcept
{
    deviceOutputLatency.store (std::max (0, frames), std::memory_order_relaxed);
    deriveOutputLatency();
}

void SessionAudioProcessor::deriveOutputLatency() noexcept
{
    // What a block plays is heard after the device's latency and the output limiter's look-ahead.
    const double rate = sampleRate.load (std::memory_order_relaxed);
    const int frames = deviceOutputLatency.load (std::memory_order_relaxed) + fx::W1LimiterCore::kLookAhead;
    outputLatencyMicros.store (rate > 0.0 ? std::llround ((double)frames * 1.0e6 / rate) : 0,
                               std::memory_order_relaxed);
}

void SessionAudioProcessor::numPeersChanged (std::size_t peers)
{
    context.linkPeersChanged (peers);
}

void SessionAudioProcessor::tempoChanged (double bpm)
{
    const auto value = (float)(bpm / kHighestTempo);
    if (std::isfinite (bpm) && value != param (targetBpmParam))
        setLocalParameter (targetBpmParam, true, value);
}

double SessionAudioProcessor::getTargetBpm()
{
    return (double)(param (targetBpmParam) * (float)kHighestTempo);
}

int SessionAudioProcessor::countOf (float value, int n) noexcept
{
    return (int)(value * (float)n);
}

bool SessionAudioProcessor::setSolo (int column, bool on)
{
    const int numGroups = (int)groups.size();
    const bool active = param (soloActiveParam) >= 0.5f;
    bool changed = false;
    if (active != on)
    {
        if (!on)
            setParameter (parameterIds[soloActiveParam], 0.0f);
        else
        {
            setParameter (parameterIds[soloColumnParam], (float)column / (float)numGroups);
            setParameter (parameterIds[soloActiveParam], 1.0f);
        }
        changed = true;
    }
    else if (on && countOf (param (soloColumnParam), numGroups) != column)
    {
        setParameter (parameterIds[soloColumnParam], (float)column / (float)numGroups);
        setParameter (parameterIds[soloActiveParam], 1.0f);
        changed = true;
    }

    for (int i = 0; i < numGroups; ++i)
        groups[(size_t)i]->setSoloed (on && i == column);
    return changed;
}

bool SessionAudioProcessor::isSoloed (int column)
{
    return param (soloActiveParam) >= 0.5f && countOf (param (soloColumnParam), (int)groups.size()) == column;
}

void SessionAudioProcessor::setMute (bool on)
{
    setParameter (parameterIds[muteParam], on ? 1.0f : 0.0f);
}

bool SessionAudioProcessor::isMuted()
{
    return param (muteParam) >= 0.5f;
}

void SessionAudioProcessor::setVolume (float v)
{
    setParameter (parameterIds[volumeParam], v);
}

float SessionAudioProcessor::getVolume()
{
    return param (volumeParam);
}

void SessionAudioProcessor::setGainDb (double dB)
{
    dB = std::clamp (dB, -12.0, 12.0);
    if (dB == getGainDb())
        return;
    setParameter (parameterIds[gainParam], decibelsToGain (dB));
}

double SessionAudioProcessor::getGainDb()
{
    return gainToDecibels (param (gainParam));
}

float SessionAudioProcessor::getVuDisplayLevel (int channel) const noexcept
{
    return outputMeter != nullptr ? levelToDisplay (outputMeter->getLevel (channel)) : 0.0f;
}

float SessionAudioProcessor::getInputVuDisplayLevel (int channel) const noexcept
{
    return inputMeter != nullptr ? levelToDisplay (inputMeter->getLevel (channel)) : 0.0f;
}

void SessionAudioProcessor::callWhenSoundComes (std::function<void()> handler)
{
    // A raise still pending was for the handler replaced: lowered without running anything.
    awaitingSound.store (false, std::memory_order_relaxed);
    soundHandler = nullptr;
    soundCame->deliverNow();
    soundHandler = std::move (handler);
    awaitingSound.store (soundHandler != nullptr, std::memory_order_release);
}

void SessionAudioProcessor::tellIfSoundCame() noexcept
{
    if (!awaitingSound.load (std::memory_order_acquire))
        return;
    const bool sounds = padsActive.load (std::memory_order_relaxed) ||
                        std::max (getVuDisplayLevel (0), getVuDisplayLevel (1)) > 0.0f ||
                        std::max (getInputVuDisplayLevel (0), getInputVuDisplayLevel (1)) > 0.0f;
    if (sounds && awaitingSound.exchange (false, std::memory_order_acq_rel))
        soundCame->raise();
}

void SessionAudioProcessor::setRoll (int column, double beats)
{
    const float on = beats > 0.0 ? 1.0f : 0.0f;
    const float value = beats > 0.0 ? rollBeatsToValue (beats) : 0.0f;
    if (column == 0)
    {
        setParameter (parameterIds[rollParam], on);
        setParameter (parameterIds[rollValueParam], value);
    }
    else if (auto* group = getGroupProcessor (column - 1))
    {
        group->setLocalParameter (GroupAudioProcessor::rollParam, true, on);
        group->setLocalParameter (GroupAudioProcessor::rollValueParam, true, value);
    }
}

int SessionAudioProcessor::getSpectrum (int column, float* destination, int count,
                                        float smoothingFactor) noexcept
{
    if (column == -1)
        return FFTProvider::getSpectrum (destination, count, smoothingFactor);
    auto* group = getGroupProcessor (column);
    return group != nullptr ? group->getSpectrum (destination, count, smoothingFactor) : 0;
}

int SessionAudioProcessor::getWaveform (int column, float* destination, int count, int channel) noexcept
{
    if (column == -1)
        return readPastAudio (destination, count, channel);
    auto* group = getGroupProcessor (column);
    return group != nullptr ? group->readPastAudio (destination, count, channel) : 0;
}

void SessionAudioProcessor::setNeedFftOnPast (int column, bool on)
{
    if (column == -1)
        setLocalParameter (needFftParam, false, on ? 1.0f : 0.0f);
    else if (auto* group = getGroupProcessor (column))
        group->setLocalParameter (GroupAudioProcessor::needFftParam, false, on ? 1.0f : 0.0f);
}

void SessionAudioProcessor::setNeedPastAudio (int column, bool on)
{
    if (column == -1)
        setLocalParameter (needPastAudioParam, false, on ? 1.0f : 0.0f);
    else if (auto* group = getGroupProcessor (column))
        group->setLocalParameter (GroupAudioProcessor::needPastAudioParam, false, on ? 1.0f : 0.0f);
}

SessionAudioProcessor::PadRequest* SessionAudioProcessor::requestAt (int column, int row) noexcept
{
    if (column < 0)
        column = 10;
    const bool loopColumn = column < columns;
    const bool drumColumn = column >= 10 && column < 10 + columns;
    if ((!loopColumn && !drumColumn) || row < 0 || row >= columns)
        return nullptr;
    return &padRequests[(size_t)column][(size_t)row];
}

bool SessionAudioProcessor::requestPadPlay (int column, int row, bool play) noexcept
{
    auto* request = requestAt (column, row);
    if (request == nullptr)
        return false;
    request->wanted.store (play ? 1 : 0, std::memory_order_relaxed);
    request->changed.store (1, std::memory_order_release);
    requestsPending.store (true, std::memory_order_release);
    return true;
}

bool SessionAudioProcessor::takePadRequest (int column, int row, bool& play) noexcept
{
    auto* request = requestAt (column, row);
    if (request == nullptr || request->changed.exchange (0, std::memory_order_acq_rel) == 0)
        return false;
    play = request->wanted.load (std::memory_order_relaxed) != 0;
    return true;
}

void SessionAudioProcessor::setPreviewRequest (bool play, bool unquantised) noexcept
{
    previewPlay.store (play, std::memory_order_relaxed);
    previewQuantised.store (!unquantised, std::memory_order_relaxed);
    previewStopQuantised.store (!unquantised, std::memory_order_relaxed);
    previewChanged.store (true, std::memory_order_release);
}

bool SessionAudioProcessor::takePreviewRequest (bool& play, bool& quantised, bool& stopQuantised) noexcept
{
    if (!previewChanged.exchange (false, std::memory_order_acq_rel))
        return false;
    play = previewPlay.load (std::memory_order_relaxed);
    quantised = previewQuantised.load (std::memory_order_relaxed);
    stopQuantised = previewStopQuantised.load (std::memory_order_relaxed);
    return true;
}

bool SessionAudioProcessor::requestPadSwap (int kind, int columnA, int rowA, int columnB, int rowB) noexcept
{
    const auto write = padSwapFifo.write (1);
    if (write.blockSize1 < 1)
        return false;
    padSwaps[(size_t)write.startIndex1] = {kind, columnA, rowA, columnB, rowB};
    return true;
}

bool SessionAudioProcessor::takePadSwap (PadSwap& swap) noexcept
{
    const auto read = padSwapFifo.read (1);
    if (read.blockSize1 < 1)
        return false;
    swap = padSwaps[(size_t)read.startIndex1];
    return true;
}

} // namespace torvane_engine
