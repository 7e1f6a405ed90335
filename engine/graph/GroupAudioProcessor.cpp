/*
 * Mixes the pads of one column into a block of at most two channels and runs it through gain and
 * on/off switching, EQ, filter, the optional mini effect and loop roll, meter and mute fade. The
 * result stays in the mix buffer until addMixTo adds it to a caller's buffer, so renderMix has to
 * run first. Each stage reads its setting from the group's parameters once a block, so setters
 * mostly just store a value. Changes made inside the block are stored there and told to listeners
 * later by deliverHostChanges. The buffer's cleared flag travels through the stages and lets them
 * skip silent blocks.
 */
#include "engine/graph/GroupAudioProcessor.h"

#include "engine/graph/AudioBlockScope.h"
#include "engine/graph/EngineContext.h"
#include "engine/graph/MixerEncodings.h"
#include "engine/graph/PadAudioProcessor.h"

#include "audio/VuMeterAudioProcessor.h"
#include "effects/BiFilterFx.h"
#include "effects/ColumnFilterSheet.h"
#include "effects/EQAudioProcessor.h"
#include "effects/LoopRollFx.h"
#include "effects/MiniFx.h"
#include "effects/MultiMacroFx.h"
#include "effects/NonFiniteGuard.h"

#include <algorithm>
#include <cmath>

namespace torvane_engine
{

namespace
{
    // -120 dB: a mix this quiet is an effect's or a filter's tail dying away.
    constexpr float kRestingMagnitude = 1.0e-6f;

    // One parameter to register: its name, the group's own index for it and its start value. The
    // index that addParameter returns is separate and is kept in parameterIds.
    struct GroupParameterRow
    {
        const char* name;
        int local;
        float defaultValue;
    };

    // Registered in this order. The defaults are neutral: volume 1.0 × 2 × gain 0.5 gives a factor
    // of 1, and 0.5 is the filter's resting position.
    constexpr GroupParameterRow kGroupParameters[GroupAudioProcessor::numLocalParams] = {
        {"Gain", 0, 0.5f},
        {"Volume", 1, 1.0f},
        {"Mute", 2, 0.0f},
        {"EqHi", 3, 0.5f},
        {"EqMid", 4, 0.5f},
        {"EqLow", 5, 0.5f},
        {"BiFilter", 6, 0.5f},
        {"Roll", 7, 0.0f},
        {"Roll Value", 8, 0.0f},
        {"Need FFT On Past", 9, 0.0f},
        {"Need Past Audio", 10, 0.0f}};

    // Columns from this index on are drum groups: column 8 is one with the selkirt feature, and an
    // ordinary loop column without it.
    int loopColumnCount (const ProductFeatures& features) noexcept
    {
        return features.selkirt ? 8 : 10;
    }
} // namespace

GroupAudioProcessor::GroupAudioProcessor (const juce::String& groupName, int index, int padCount,
                                          brio::MiniFx* columnMiniFx, fx::LoopRollFx* columnLoopRoll,
                                          EngineContext& engineContext,
                                          const ProductFeatures& productFeatures)
    : brio::BrioAudioProcessor (groupName, 0, 2), context (engineContext), features (productFeatures),
      miniFx (columnMiniFx), loopRoll (columnLoopRoll), groupIndex (index),
      drumGroup (index >= loopColumnCount (productFeatures))
{
    // Maps each local index to its registered one; param and the setters go through this table, so
    // it must be filled before any of them is called.
    parameterIds.fill (-1);
    for (const auto& row : kGroupParameters)
        parameterIds[(size_t)row.local] = addParameter (row.defaultValue, row.name);

    // Pads are named from 1, so the first pad of a group is its name followed by "Pad1", while
    // padProcessors counts from 0.
    for (int n = 1; n <= padCount; ++n)
        padProcessors.push_back (
            new PadAudioProcessor (groupName + "Pad" + juce::String (n), !drumGroup, context));
    activePadLimit = padCount;
    mixedPadCount = padCount;

    vuMeter = std::make_unique<brio::VuMeterAudioProcessor> (2, 0.4f, 0.8f, 2.0f);
    eq = std::make_unique<brio::EQAudioProcessor> (2);
    biFilter = core::Ref<fx::MultiMacroFx<2u>> (
        new fx::MultiMacroFx<2u> (new fx::BiFilterFx (new audio::BiFilterUnit (2))));
    fx::ColumnFilterSheet::applyTo (*biFilter);
}

// The group owns the pads that are in its list at this moment. One taken out by removePadProcessor
// is no longer deleted here.
GroupAudioProcessor::~GroupAudioProcessor()
{
    for (auto* pad : padProcessors)
        delete pad;
}

void GroupAudioProcessor::prepareToPlay (double newSampleRate, int newBlockSize)
{
    // Rate and size are kept even when the group is already prepared, because addPadProcessor
    // prepares later pads with them. The rest runs again only after releaseResources.
    sampleRate = newSampleRate;
    blockSize = newBlockSize;
    if (prepared.load (std::memory_order_relaxed))
        return;
    prepared.store (true, std::memory_order_relaxed);

    for (auto* pad : padProcessors)
        pad->prepareToPlay (sampleRate, blockSize);
    mixStorage.setSize (2, blockSize);
    scratchStorage.setSize (2, blockSize);
    // The working buffers only point into the storage, so they must be pointed anew after each
    // resize of it.
    referToStorage (2, blockSize);
    vuMeter->prepareToPlay (sampleRate, blockSize);
    eq->prepareToPlay (sampleRate, blockSize);
    biFilter->prepare ({sampleRate, blockSize});
    biFilter->setBypassed (false);
    if (features.selkirt)
        FFTProvider::prepare (sampleRate);
}

// Does nothing unless prepared. Clearing the flag is what lets the next prepareToPlay run in full,
// for instance at another sample rate. The mix storage is kept.
void GroupAudioProcessor::releaseResources()
{
    if (!prepared.load (std::memory_order_relaxed))
        return;
    prepared.store (false, std::memory_order_relaxed);
    for (auto* pad : padProcessors)
        pad->releaseResources();
    vuMeter->releaseResources();
    eq->releaseResources();
    biFilter->setBypassed (true);
    biFilter->release();
    if (features.selkirt)
        FFTProvider::release();
}

// Takes a local index and does not check it; getLocalParameter is the variant for indices that may
// be out of range.
float GroupAudioProcessor::param (int local) noexcept
{
    return getParameterValue (parameterIds[(size_t)local]);
}

void GroupAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    renderMix (buffer.getNumChannels(), buffer.getNumSamples(), midi);
    addMixTo (buffer);
}

// Adds to what the buffer already holds, never replaces it, over the channels and samples both
// have. A column muted for the whole last block adds nothing, although its mix buffer still holds
// sound.
void GroupAudioProcessor::addMixTo (juce::AudioBuffer<float>& buffer) const noexcept
{
    if (!mixAudible)
        return;
    const int c = std::min ({buffer.getNumChannels(), 2, mixBuffer.getNumChannels()});
    const int n = std::min (buffer.getNumSamples(), mixBuffer.getNumSamples());
    for (int ch = 0; ch < c; ++ch)
        buffer.addFrom (ch, 0, mixBuffer, ch, 0, n);
}

void GroupAudioProcessor::renderMix (int numChannels, int numSamples, juce::MidiBuffer& midi)
{
    const int c = std::min (numChannels, 2);
    const int n = numSamples;
    // A shorter block uses the front of the storage without allocating: prepared for 512, a block
    // of 256 refers to the first 256 samples, and a later one of 512 just refers to more again.
    if (mixBuffer.getNumChannels() != c || mixBuffer.getNumSamples() != n)
    {
        if (n > mixStorage.getNumSamples() || c > mixStorage.getNumChannels())
        {
            // Longer than prepared: the storage grows (this allocates, as a JUCE buffer would).
            mixStorage.setSize (std::max (c, 2), n);
            scratchStorage.setSize (std::max (c, 2), n);
        }
        referToStorage (c, n);
    }

    padsMixed = 0;
    if (mixedPadCount < 1)
        mixBuffer.clear();
    else
    {
        bool rendered = false;
        bool rested = false;
        for (int i = 0; i < mixedPadCount; ++i)
        {
            auto* pad = padProcessors[(size_t)i];
            // Recording pads stay out of the mix, as do drum pads the context does not report as
            // active.
            if (pad == nullptr || pad->isRecording() || (drumGroup && !context.isDrumPadActive (pad)))
                continue;
            pad->setRestsWhileStopped (skipsAtRest);
            // The first pad renders straight into the mix, which saves a copy; later ones render
            // into the scratch buffer and are added. Neither buffer is cleared beforehand, so a
            // pad has to fill its whole block.
            auto& block = rendered ? scratchBuffer : mixBuffer;
            pad->processBlock (block, midi);
            rested = rested || pad->restedLastBlock();
            // A block flagged clear adds nothing (a resting pad's, an unprepared pad's).
            padsMixed += block.hasBeenCleared() ? 0 : 1;
            if (rendered)
                for (int ch = 0; ch < c; ++ch)
                    mixBuffer.addFrom (ch, 0, scratchBuffer, ch, 0, n);
            rendered = true;
        }
        // With every pad skipped, the mix would still hold the previous block.
        if (!rendered)
            mixBuffer.clear();
        // Mixed with every stopped pad's zeros, a -0.0 of the pads that sound would be +0.0: added once,
        // +0.0 does the same.
        if (rested)
            fx::addPositiveZeros (mixBuffer, c, n);
    }

    // A NaN or an infinity from the column's media would stay in its EQ and filter states for good and
    // silence the master's limiter: the block is silence instead, and the column sounds again with its
    // next good block. Exact silence from the pads is flagged clear too, so that the stages after them
    // skip their work on it. One pass over the block answers both.
    const auto content = fx::scanBlockContent (mixBuffer);
    if ((skipsAtRest && content == fx::BlockContent::silent) || content == fx::BlockContent::nonFinite)
        mixBuffer.clear();

    // Runs before the mute parameter is read below, so a mute change made by the switch fades
    // within this same block.
    applyGainAndSwitch (mixBuffer);
    // Silence through an EQ at rest stays silence and leaves it as it is: the block skips it, the costliest
    // stage of an idle column.
    eqSkipped = skipsAtRest && mixBuffer.hasBeenCleared() && eq->isSilentAtRest();
    if (!eqSkipped)
        eq->processBlock (mixBuffer, midi);

    const float v = param (biFilterParam);
    if (v != lastBiFilterValue)
    {
        // Has to be stored before setBiFilter, which reads the side of the centre from it. That
        // call passes on only the side, while the macro tweak carries the exact position.
        lastBiFilterValue = v;
        setBiFilter (std::abs (v - 0.5f) > 0.005f);
        fx::MultiTweak<2u> amount;
        amount.setValue (v, 0).setValue (v, 1);
        biFilter->getMacroTweaks().setTweak (1, amount);
    }
    processBiFilter();

    if (miniFx != nullptr)
        miniFx->process (mixBuffer);
    if (loopRoll != nullptr)
    {
        updateRoll();
        loopRoll->process (mixBuffer);
    }

    // Metered before the mute fade, so a muted column still shows its level.
    vuMeter->processBlock (mixBuffer, midi);

    const bool m = param (muteParam) >= 0.5f;
    const bool wasMuted = mutedLastBlock;
    if (m != wasMuted)
    {
        mutedLastBlock = m;
        if (!mixBuffer.hasBeenCleared() && n > 0)
        {
            // Falls by 1/n a sample from 1 (last 1/n), or rises from 0 (last (n - 1)/n).
            for (int ch = 0; ch < c; ++ch)
                mixBuffer.applyGainRamp (ch, 0, n, m ? 1.0f : 0.0f, m ? 0.0f : 1.0f);
        }
    }
    // Both blocks around a mute change count as audible, so the fade is heard. Only a block that
    // was muted before it began and stays muted is left out by addMixTo.
    mixAudible = !(wasMuted && m);
    mixSilent = n <= 0 || mixBuffer.getMagnitude (0, n) < kRestingMagnitude;

    // The spectrum needs the newest audio, so the block is pushed before it is computed. A request
    // for the spectrum covers one for past audio, and the block is pushed once.
    if (param (needFftParam) >= 0.5f)
    {
        pushPastAudio (mixBuffer);
        computeSpectrum();
    }
    else if (param (needPastAudioParam) >= 0.5f)
        pushPastAudio (mixBuffer);
}

// Silence alone is not enough: a playing pad in a quiet passage keeps the column awake. A stopped
// column also stays awake until its effect tails have fallen below the threshold.
bool GroupAudioProcessor::isResting() const noexcept
{
    if (!mixSilent)
        return false;
    for (int i = 0; i < mixedPadCount; ++i)
        if (const auto* pad = padProcessors[(size_t)i]; pad != nullptr && pad->isPlaying())
            return false;
    return true;
}

void GroupAudioProcessor::writeNotifying (int local, float value)
{
    // The parameter listeners (the column's mixer channel) hear only real changes.
    const int index = parameterIds[(size_t)local];
    // Compared exactly, so even a tiny move is stored and told.
    if (getParameterValue (index) == value)
        return;
    setParameter (index, value);
    sendParamChangeMessageToListeners (index, value);
}

void GroupAudioProcessor::writeMute (float value) noexcept
{
    // In the block: stored only, the column's listeners hear it on the message thread.
    if (blockChanges.store (*this, muteParam, parameterIds[(size_t)muteParam], value))
        blockChangesWaiting.store (true, std::memory_order_release);
    // Holds the last value written here. The switch writes only when its wanted value differs from
    // this, so a mute parameter set by another route stays until that wanted value changes.
    appliedMute = value;
}

void GroupAudioProcessor::applyGainAndSwitch (juce::AudioBuffer<float>& block) noexcept
{
    const float t = param (volumeParam) * 2.0f * param (gainParam);

    switch (switchState.load (std::memory_order_relaxed))
    {
    case SwitchingOn:
        // Starting from zero makes the column rise to its gain over this block instead of starting
        // at full level.
        currentGain = 0.0f;
        switchState.store (On, std::memory_order_relaxed);
        [[fallthrough]];
    case On:
    {
        // Solo overrides mute: a muted column that is also soloed stays unmuted.
        const float wanted = isMuted() && !isSoloed() ? 1.0f : 0.0f;
        if (wanted != appliedMute)
            writeMute (wanted);
        break;
    }
    case SwitchingOff:
        // Switching off spans blocks: this one still sounds, the next finds Off, writes mute 1 and
        // fades out, and the one after is inaudible.
        switchState.store (Off, std::memory_order_relaxed);
        break;
    case Off:
        if (appliedMute != 1.0f)
            writeMute (1.0f);
        break;
    }

    const int n = block.getNumSamples();
    // A clear block must skip the ramp, since getWritePointer would drop the cleared flag and the
    // EQ could no longer be skipped.
    if (t != currentGain && block.getNumChannels() > 0 && n > 0 && !block.hasBeenCleared())
    {
        // The ramp starts at the old gain and stops one step short of the new one, which the next
        // block starts with. From 0 to 1 over 4 samples the factors are 0, 0.25, 0.5 and 0.75.
        const float step = (t - currentGain) / (float)n;
        for (int ch = 0; ch < block.getNumChannels(); ++ch)
        {
            float* samples = block.getWritePointer (ch);
            float g = currentGain;
            for (int i = 0; i < n; ++i, g += step)
                samples[i] *= g;
        }
    }
    else if (t != 1.0f)
        block.applyGain (t);
    // Updated for clear blocks too, so sound after silence starts at the present gain without a
    // ramp left over from an old one.
    currentGain = t;
}

void GroupAudioProcessor::processBiFilter() noexcept
{
    // At rest the filter is left out: even there it would smear the column's attacks. Switching it in
    // or out cross-fades over one block between the dry and the filtered mix, so neither clicks.
    const bool wanted = std::abs (lastBiFilterValue - 0.5f) > 0.005f;
    if (!wanted && !biFilterRunning)
        return;

    const bool switching = wanted != biFilterRunning;
    const int c = mixBuffer.getNumChannels();
    const int n = mixBuffer.getNumSamples();
    // The filter works in place, so the dry mix is saved first. The scratch buffer is free here
    // because all pads have been mixed.
    if (switching)
        for (int ch = 0; ch < c; ++ch)
            scratchBuffer.copyFrom (ch, 0, mixBuffer, ch, 0, n);
    biFilter->process (mixBuffer);
    biFilterRunning = wanted;
    if (!switching || n <= 0)
        return;

    for (int ch = 0; ch < c; ++ch)
    {
        auto* out = mixBuffer.getWritePointer (ch);
        const auto* dry = scratchBuffer.getReadPointer (ch);
        for (int i = 0; i < n; ++i)
        {
            // Over 4 samples the wet share is 0.25, 0.5, 0.75, 1 when switching in, and 0.75, 0.5,
            // 0.25, 0 when switching out, so the last sample is fully in the new state.
            const float rising = (float)(i + 1) / (float)n;
            const float wet = wanted ? rising : 1.0f - rising;
            out[i] = dry[i] + wet * (out[i] - dry[i]);
        }
    }
}

// Picks one of three positions: 0.5 at rest, 1 above the centre, 0 below it. A value of 0.7 gives
// 1 and 0.2 gives 0.
void GroupAudioProcessor::setBiFilter (bool engaged)
{
    double active = 0.5;
    if (engaged)
        active = lastBiFilterValue > 0.5f ? 1.0 : 0.0;
    biFilter->getInnerFx().setTweak (1, fx::MultiTweak<1u> (active));
}

double GroupAudioProcessor::rollValueToBeats (float value) noexcept
{
    return rollIndexToBeats (rollValueToIndex (value));
}

void GroupAudioProcessor::updateRoll()
{
    const double beats = rollValueToBeats (param (rollValueParam));
    const double msPerBeat = tempo != 0.0 ? 60000.0 / tempo : 0.0;
    const float rollMs = (float)(msPerBeat * beats);
    const bool on = param (rollParam) >= 0.5f;
    // Off counts as a length of 0 ms. The effect is touched only when this value changes, that is
    // on switching, a new roll length or a new tempo.
    const float value = on ? rollMs : 0.0f;
    if (value == lastRollMs)
        return;
    lastRollMs = value;
    if (!on)
    {
        loopRoll->setActivation (0);
        return;
    }
    // Maps 10 to 6000 ms onto 0 to 1. At 120 beats a minute a beat lasts 500 ms, so half a beat is
    // 250 ms and gives 240 / 5990, about 0.04.
    loopRoll->setTweak (0, fx::MultiTweak<1u> (((double)rollMs - 10.0) / 5990.0));
    loopRoll->setActivation (2);
}

// Shares the storage's memory without owning it. Both buffers keep the same shape, which the pad
// mix and the filter's cross-fade rely on.
void GroupAudioProcessor::referToStorage (int numChannels, int numSamples)
{
    mixBuffer.setDataToReferTo (mixStorage.getBuffer().getArrayOfWritePointers(), numChannels, numSamples);
    scratchBuffer.setDataToReferTo (scratchStorage.getBuffer().getArrayOfWritePointers(), numChannels,
                                    numSamples);
}

void GroupAudioProcessor::refreshMixedPadCount() noexcept
{
    // The limit may exceed the pads that exist; the smaller of the two bounds the loops over the
    // pads.
    mixedPadCount = std::min (activePadLimit, (int)padProcessors.size());
}

void GroupAudioProcessor::setActivePadCount (int n) noexcept
{
    activePadLimit = n;
    refreshMixedPadCount();
}

void GroupAudioProcessor::requestSwitchOn() noexcept
{
    // Acts only on a column that is fully off; in any other state the request changes nothing.
    // Since requests never alter a state in transition, the block can end a transition with a
    // plain store.
    auto expected = Off;
    switchState.compare_exchange_strong (expected, SwitchingOn, std::memory_order_relaxed);
}

void GroupAudioProcessor::requestSwitchOff() noexcept
{
    auto expected = On;
    switchState.compare_exchange_strong (expected, SwitchingOff, std::memory_order_relaxed);
}

// Reaches only the pads being mixed. The flag is passed on when false as well, but only a real
// jump also calls clockPositionJumped.
void GroupAudioProcessor::notifyPositionJump (bool jumped)
{
    for (int i = 0; i < mixedPadCount; ++i)
        if (auto* pad = padProcessors[(size_t)i])
        {
            pad->skipNextCorrection (jumped);
            if (jumped)
                pad->clockPositionJumped();
        }
}

// Swaps the pointer only: the pad that was there is not deleted, and the new one is not prepared.
// An index outside the list is ignored.
void GroupAudioProcessor::setPadProcessor (int index, PadAudioProcessor* processor) noexcept
{
    if (index >= 0 && index < (int)padProcessors.size())
        padProcessors[(size_t)index] = processor;
}

PadAudioProcessor* GroupAudioProcessor::getPadProcessor (int index) const noexcept
{
    return index >= 0 && index < (int)padProcessors.size() ? padProcessors[(size_t)index] : nullptr;
}

// Takes ownership, as the destructor deletes the listed pads. Null and pads already listed are
// ignored; a duplicate would be mixed and deleted twice.
void GroupAudioProcessor::addPadProcessor (PadAudioProcessor* processor)
{
    if (processor == nullptr ||
        std::find (padProcessors.begin(), padProcessors.end(), processor) != padProcessors.end())
        return;
    padProcessors.push_back (processor);
    if (prepared.load (std::memory_order_relaxed) && !processor->isPrepared())
        processor->prepareToPlay (sampleRate, blockSize);
    // The limit becomes the full list again, which undoes a smaller one set by setActivePadCount;
    // removePadProcessor does the same.
    activePadLimit = (int)padProcessors.size();
    refreshMixedPadCount();
}

// Hands the pad back to the caller, neither released nor deleted. A pad not in the list changes
// nothing.
void GroupAudioProcessor::removePadProcessor (PadAudioProcessor* processor)
{
    auto found = std::find (padProcessors.begin(), padProcessors.end(), processor);
    if (found == padProcessors.end())
        return;
    padProcessors.erase (found);
    activePadLimit = (int)padProcessors.size();
    refreshMixedPadCount();
}

void GroupAudioProcessor::setVolume (float v)
{
    writeNotifying (volumeParam, v);
}

float GroupAudioProcessor::getVolume()
{
    return param (volumeParam);
}

void GroupAudioProcessor::setGainDb (double dB)
{
    // Requests beyond 12 dB either way are held at the limit: 20 becomes 12.
    dB = std::clamp (dB, -12.0, 12.0);
    if (dB == getGainDb())
        return;
    writeNotifying (gainParam, decibelsToGain (dB));
}

double GroupAudioProcessor::getGainDb()
{
    return gainToDecibels (param (gainParam));
}

// Bands count from low (0) to high (2). The EQ is set before the parameter, so listeners told of
// the change find the new value already in it. Other bands are ignored.
void GroupAudioProcessor::setEqBand (int band, float value)
{
    switch (band)
    {
    case 0:
        eq->setLowNormalised (value);
        writeNotifying (eqLowParam, value);
        break;
    case 1:
        eq->setMidNormalised (value);
        writeNotifying (eqMidParam, value);
        break;
    case 2:
        eq->setHighNormalised (value);
        writeNotifying (eqHiParam, value);
        break;
    default:
        break;
    }
}

float GroupAudioProcessor::getEqBand (int band) const noexcept
{
    return band >= 0 && band <= 2 ? eq->getBandValue (band) : 0.0f;
}

// Only the parameter is written. That suffices for values the block reads itself, such as volume
// or the filter, but an EQ band has to go through setEqBand to reach the EQ.
void GroupAudioProcessor::setLocalParameter (int local, bool notify, float value)
{
    if (local < 0 || local >= numLocalParams)
        return;
    if (notify)
        writeNotifying (local, value);
    else
        storeParameterValue (parameterIds[(size_t)local], value);
}

namespace
{
    // The group parameters the host's five column parameters mirror, in their order, and the EQ band of
    // each (-1: none).
    constexpr int kHostLocals[5] = {GroupAudioProcessor::volumeParam, GroupAudioProcessor::eqHiParam,
                                    GroupAudioProcessor::eqMidParam, GroupAudioProcessor::eqLowParam,
                                    GroupAudioProcessor::biFilterParam};
    constexpr int kHostEqBands[5] = {-1, 2, 1, 0, -1};
} // namespace

void GroupAudioProcessor::setHostParameters (const HostParameters& handles)
{
    // The host's values are where the column starts: they are what the host saved, or its defaults, and
    // the plug-in keeps no state of its own in the host's document. Taken before the links are bound, so
    // that no block reads the group's own start values as a move for the host.
    for (size_t k = 0; k < hostLinks.size(); ++k)
        if (handles[k] != nullptr)
        {
            // A null handle leaves the group's own value in place.
            const float value = handles[k]->getValue();
            if (kHostEqBands[k] >= 0)
                setEqBand (kHostEqBands[k], value);
            else
                setLocalParameter (kHostLocals[k], true, value);
        }
    // The links are bound under the audio lock, after the values above were set, so each starts
    // from the value the group now holds.
    const ScopedAudioLock audio (context);
    for (size_t k = 0; k < hostLinks.size(); ++k)
        hostLinks[k].bind (handles[k], param (kHostLocals[k]));
}

// Runs for the block, so it stores and queues but calls no listener. True means something waits
// for deliverHostChanges.
bool GroupAudioProcessor::syncHostParameters() noexcept
{
    bool waiting = false;
    for (size_t k = 0; k < hostLinks.size(); ++k)
    {
        auto& link = hostLinks[k];
        const int local = kHostLocals[k];
        float fromHost = 0.0f;
        if (link.takeHostMove (fromHost))
        {
            if (kHostEqBands[k] >= 0)
                eq->storeBandNormalised (kHostEqBands[k], fromHost);
            // The |= matters: unlike ||, it still makes the call when something is already
            // waiting, so no link's change is skipped.
            waiting |= blockChanges.store (*this, local, parameterIds[(size_t)local], fromHost);
        }
        // Queued after the host's move was stored, so the link sees that new value and not the one
        // before it.
        waiting |= link.queueEngineValue (param (local));
    }
    return waiting;
}

void GroupAudioProcessor::deliverHostChanges()
{
    // The result has one bit for each local index whose listeners were told. If an EQ band is
    // among them, the EQ sends its own change message too, as storeBandNormalised was used in the
    // block.
    const auto told = blockChanges.tellListeners (*this, parameterIds,
                                                  [this] (int index, float value)
                                                  { sendParamChangeMessageToListeners (index, value); });
    constexpr auto eqBits =
        (std::uint64_t{1} << eqHiParam) | (std::uint64_t{1} << eqMidParam) | (std::uint64_t{1} << eqLowParam);
    if ((told & eqBits) != 0)
        eq->sendChangeMessage();
    for (auto& link : hostLinks)
        link.deliverToHost();
}

float GroupAudioProcessor::getLocalParameter (int local)
{
    return local >= 0 && local < numLocalParams ? param (local) : 0.0f;
}

// The reverse of parameterIds, for callers that hold a registered index; -1 when it is none of the
// group's.
int GroupAudioProcessor::toLocalIndex (int parameterIndex) const noexcept
{
    for (int local = 0; local < numLocalParams; ++local)
        if (parameterIds[(size_t)local] == parameterIndex)
            return local;
    return -1;
}

float GroupAudioProcessor::getDisplayLevel() const noexcept
{
    return vuMeter != nullptr ? levelToDisplay (vuMeter->getLevel (-1)) : 0.0f;
}

} // namespace torvane_engine
