#include "engine/graph/SessionAudioProcessor.h"

#include "engine/graph/EngineContext.h"
#include "engine/graph/GroupAudioProcessor.h"
#include "engine/graph/MixerEncodings.h"
#include "engine/graph/PadAudioProcessor.h"
#include "engine/graph/SessionBeatDevice.h"

#include "audio/VuMeterAudioProcessor.h"
#include "effects/BypassScratch.h"
#include "effects/LoopRollFx.h"
#include "effects/MiniFx.h"
#include "effects/TorvaneMiniFxFactory.h"
#include "effects/W1LimiterFx.h"

#include <algorithm>

namespace torvane_engine
{

namespace
{
    struct SessionParameterRow
    {
        const char* name;
        float defaultValue;
    };

    constexpr SessionParameterRow kSessionParameters[SessionAudioProcessor::numLocalParams] = {
        {"Active Pads Per Column", 0.0f},
        {"Active Columns", 0.0f},
        {"Volume", 0.7f},
        {"Mute", 0.0f},
        {"Gain", 0.5f},
        {"Solo Active", 0.0f},
        {"Solo Column", 0.0f},
        {"Bypass Clock", 1.0f},
        {"Target BPM", (float)(120.0 / 999.99)},
        {"Roll", 0.0f},
        {"Roll Value", 0.0f},
        {"Need FFT On Past", 0.0f},
        {"Need Past Audio", 0.0f}};

    /** The kind of preset catalogue every mini effect of the mixer offers. */
    constexpr int kMixerMiniFxKind = 1;
} // namespace

SessionAudioProcessor::SessionAudioProcessor (int numInputs, int numOutputs, EngineContext& engineContext,
                                              LiveBpmDetectorListener* detectorListener,
                                              const ProductFeatures& productFeatures)
    : brio::BrioAudioProcessor ("Session", numInputs, numOutputs), context (engineContext),
      features (productFeatures), columns (productFeatures.selkirt ? 8 : 10),
      liveBpmDetector (detectorListener)
{
    parameterIds.fill (-1);
    for (int i = 0; i < numLocalParams; ++i)
        parameterIds[(size_t)i] =
            addParameter (kSessionParameters[i].defaultValue, kSessionParameters[i].name);

    beatDevices.push_back (std::make_unique<SessionBeatDevice>());

    auto* factory = TorvaneMiniFxFactoryCreator::instance().createFactory (miniFxSettings.data());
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

    previewPad = std::make_unique<PadAudioProcessor> ("PreviewPadAudioProcessor", true, context);

    for (auto& fx : miniFx)
        fx->setBeatClock (&beatDevices.front()->getClock());

    outputMeter = std::make_unique<brio::VuMeterAudioProcessor> (2, 0.4f, 0.8f, 2.0f);
    inputMeter = std::make_unique<brio::VuMeterAudioProcessor> (2, 0.4f, 0.8f, 2.0f);
    recorderLimiter = core::Ref<fx::W1LimiterFx> (new fx::W1LimiterFx (false));
    outputLimiter = core::Ref<fx::W1LimiterFx> (new fx::W1LimiterFx (false));
}

SessionAudioProcessor::~SessionAudioProcessor()
{
    releaseResources();
    groups.clear();
    previewPad.reset();
    beatDevices.clear();
    miniFx.clear();
    rollFx.clear();
    TorvaneMiniFxFactoryCreator::instance().deleteFactory();
    outputMeter.reset();
    inputMeter.reset();
    recorderLimiter = {};
    outputLimiter = {};
    if (brio::SessionAudioProcessorBase::getSessionProcessor() == this)
        brio::SessionAudioProcessorBase::setSessionProcessor (nullptr);
}

void SessionAudioProcessor::prepareToPlay (double newSampleRate, int newBlockSize)
{
    const audio::ProcessSetup setup{newSampleRate, newBlockSize};
    for (auto& group : groups)
        group->prepareToPlay (newSampleRate, newBlockSize);
    previewPad->prepareToPlay (newSampleRate, newBlockSize);
    for (auto& device : beatDevices)
        device->prepareToPlay (newSampleRate, newBlockSize);
    for (auto& fx : miniFx)
        fx->prepare (setup);
    for (auto& fx : rollFx)
        fx->prepare (setup);
    // The shared state of the mini effects: the scratch in which bypassed effects run, for the block.
    fx::prepareBypassScratch (newBlockSize);
    outputMeter->prepareToPlay (newSampleRate, newBlockSize);
    inputMeter->prepareToPlay (newSampleRate, newBlockSize);
    recorderLimiter->prepare (setup);
    if (previewBuffer.getNumChannels() != 2 || previewBuffer.getNumSamples() < newBlockSize)
        previewBuffer.setSize (2, newBlockSize);
    if (features.selkirt)
        FFTProvider::prepare (newSampleRate);
    outputLimiter->prepare (setup);
    liveBpmDetector.prepareToPlay (newSampleRate, newBlockSize);
    sampleRate.store (newSampleRate, std::memory_order_relaxed);
    blockSize.store (newBlockSize, std::memory_order_relaxed);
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
    for (auto& fx : rollFx)
        fx->release();
    fx::releaseBypassScratch();
    outputMeter->releaseResources();
    inputMeter->releaseResources();
    recorderLimiter->release();
    outputLimiter->release();
    if (features.selkirt)
        FFTProvider::release();
    liveBpmDetector.releaseResources();
}

void SessionAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedLock audio (getAudioLock());
    buffer.clear();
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
    setParameter (parameterIds[targetBpmParam], (float)(bpm / 999.99));
}

double SessionAudioProcessor::getTargetBpm()
{
    return (double)(param (targetBpmParam) * 999.99f);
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
