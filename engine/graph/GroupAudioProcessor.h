#pragma once

#include "engine/graph/FFTProvider.h"
#include "engine/graph/HostParameterLink.h"

#include "dsp/AlignedAudioBuffer.h"
#include "audio/BrioAudioProcessor.h"
#include "foundation/core/Ref.h"
#include "settings/ProductFeatures.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace brio
{
class MiniFx;
class VuMeterAudioProcessor;
class EQAudioProcessor;
} // namespace brio

namespace fx
{
class LoopRollFx;
template <unsigned N> class MultiMacroFx;
} // namespace fx

namespace torvane_engine
{

class EngineContext;
class PadAudioProcessor;

/** One mixer column: mixes its pad processors into a stereo signal, applies gain and volume, switching,
    mute, the three-band EQ, the column filter, the column's mini effect and loop roll, meters the result,
    adds it into the session's output and records it for the video. Controls from the mixer write
    parameters and flags the audio thread reads once per block. */
class GroupAudioProcessor : public brio::BrioAudioProcessor, public FFTProvider
{
public:
    /** Local parameter indexes. */
    enum Local
    {
        gainParam = 0,
        volumeParam,
        muteParam,
        eqHiParam,
        eqMidParam,
        eqLowParam,
        biFilterParam,
        rollParam,
        rollValueParam,
        needFftParam,
        needPastAudioParam,
        numLocalParams
    };

    /** The switch states; a request takes effect at the next block. */
    enum SwitchState : int32_t
    {
        On = 0,
        Off = 1,
        SwitchingOn = 2,
        SwitchingOff = 3
    };

    /** Group groupIndex of the session named name with padCount pad processors (name + "Pad" + n,
        time-stretching in a loop column, none in a drum group), the column's mini effect and loop roll
        (neither owned, either null), in the session's context. Message thread: allocates. */
    GroupAudioProcessor (const juce::String& name, int groupIndex, int padCount, brio::MiniFx* miniFx,
                         fx::LoopRollFx* loopRoll, EngineContext& context,
                         const ProductFeatures& features = getProductFeatures());

    /** Deletes the pad processors in the list, the meter, the EQ and the filter. Message thread. */
    ~GroupAudioProcessor() override;

    /** Stores the rate and block size; the first time also prepares the pads, buffers, meter, EQ, filter
        and (with "Selkirt") the past-audio ring. Message thread, under the audio lock. */
    void prepareToPlay (double sampleRate, int blockSize) override;

    /** Releases what prepareToPlay prepared. Message thread, under the audio lock. */
    void releaseResources() override;

    /** Mixes, shapes and meters the column and adds it into buffer (which the caller cleared). Audio
        thread, under the audio lock: allocates only when the block is larger than any before. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** The first part of processBlock: renders the group's pads and stages into its own mix buffer
        (numChannels of the block's channels, at most 2, numSamples frames) without touching the block, so
        groups may render at the same time on different threads. Audio thread or a session worker: no
        locks, allocation or waiting (within the prepared size). */
    void renderMix (int numChannels, int numSamples, juce::MidiBuffer& midi);

    /** The second part of processBlock: adds the mix rendered last into the block, unless the group stayed
        muted. Audio thread. */
    void addMixTo (juce::AudioBuffer<float>& buffer) const noexcept;

    /** True while none of the mixed pads plays or waits for the grid and the last mix rendered was silence
        (below -120 dB): the next render costs little. Audio thread, between renders. */
    bool isResting() const noexcept;

    /** Whether a block of silence leaves out the stages it would not change (on by default). Off, every
        stage runs on every block: the reference a skipping column sounds the same as. Before processing.
     */
    void setSkipsStagesAtRest (bool skip) noexcept { skipsAtRest = skip; }
    /** Whether the last block left out the column's EQ, silence through it at rest. Audio thread, between
        renders. */
    bool skippedEqLastBlock() const noexcept { return eqSkipped; }
    /** How many pads' blocks the last render mixed: a block left flagged clear (a stopped pad's at rest)
        adds nothing. Audio thread, between renders. */
    int getPadsMixedLastBlock() const noexcept { return padsMixed; }

    // Per-block controls: audio thread, before processBlock.

    /** Mixes only the first n pads. */
    void setActivePadCount (int n) noexcept;
    /** Off becomes SwitchingOn. */
    void requestSwitchOn() noexcept;
    /** On becomes SwitchingOff. */
    void requestSwitchOff() noexcept;
    /** The tempo (BPM) the roll length follows. */
    void setTempo (double bpm) noexcept { tempo = bpm; }
    /** Tells the mixed pads whether to skip their next phase correction. */
    void notifyPositionJump (bool jumped);
    /** Replaces the column's mini effect (null allowed). */
    void setMiniFx (brio::MiniFx* fx) noexcept { miniFx = fx; }
    /** Replaces the pad processor at index; an index outside the list is ignored. */
    void setPadProcessor (int index, PadAudioProcessor* processor) noexcept;
    /** The pad processor at index, or null. Any thread. */
    PadAudioProcessor* getPadProcessor (int index) const noexcept;
    /** Appends a drum pad's processor (prepared when the group is), unless listed already. */
    void addPadProcessor (PadAudioProcessor* processor);
    /** Takes a drum pad's processor out, keeping the order of the others. */
    void removePadProcessor (PadAudioProcessor* processor);
    /** Makes room for n pad processors, so that adding them allocates nothing. Message thread. */
    void reservePadProcessors (int n) { padProcessors.reserve ((size_t)std::max (n, 0)); }

    // Mixer and session controls: message thread.

    /** Writes "Volume" when it differs, telling the listeners. */
    void setVolume (float v);
    /** "Volume". Any thread. */
    float getVolume();
    /** Writes "Gain" for dB clamped to −12..+12 unless that is the current reading. */
    void setGainDb (double dB);
    /** 20 log10(2 × "Gain"), minus infinity for 0. Any thread. */
    double getGainDb();
    /** The user's mute, applied at the next block. */
    void setMuted (bool muted) noexcept { userMuted.store (muted, std::memory_order_relaxed); }
    /** The user's mute. Any thread. */
    bool isMuted() const noexcept { return userMuted.load (std::memory_order_relaxed); }
    /** Whether this is the soloed group. */
    void setSoloed (bool isSoloed) noexcept { soloed.store (isSoloed, std::memory_order_relaxed); }
    /** Whether this is the soloed group. Any thread. */
    bool isSoloed() const noexcept { return soloed.load (std::memory_order_relaxed); }
    /** Band 0 low, 1 mid, 2 high: the EQ's band and its mirror parameter; other bands ignored. */
    void setEqBand (int band, float value);
    /** The EQ's value of band 0, 1 or 2; 0 for another band. Any thread. */
    float getEqBand (int band) const noexcept;
    /** Sets a parameter by local index, telling the listeners when notify is set; others ignored. */
    void setLocalParameter (int local, bool notify, float value);

    /** The plug-in host's parameters of one column: Volume, EqHi, EqMid, EqLow, BiFilter (any may be null).
     */
    using HostParameters = std::array<juce::AudioProcessorParameter*, 5>;

    /** Binds the column's host parameter handles (plug-in shell); the group takes their values first (the
        host's saved values or its defaults), so nothing of its own start is pushed to the host. Message
        thread. */
    void setHostParameters (const HostParameters& handles);

    /** Exchanges changed values with the host parameters: a host change sets the group's parameter (and
        its EQ band), then a group value the host has not seen is queued for it. Only values are stored:
        the listeners and the host are told by deliverHostChanges. True when something waits for it.
        Nothing without handles. Audio thread, at the block's start: no locks or allocation. */
    bool syncHostParameters() noexcept;

    /** Tells the listeners of the values the last blocks took from the host or changed themselves (the
        mute the block applies), and the host the values queued for it. Message thread. */
    void deliverHostChanges();
    /** Whether a block changed a value whose listeners deliverHostChanges is to tell; clears it. Audio
        thread, after the group's block: the caller raises the flag that runs deliverHostChanges. */
    bool takeBlockChanges() noexcept
    {
        return blockChangesWaiting.exchange (false, std::memory_order_acq_rel);
    }
    /** A parameter by local index; 0 outside 0..10. Any thread. */
    float getLocalParameter (int local);
    /** The local index of a processor parameter index, or −1. Any thread. */
    int toLocalIndex (int parameterIndex) const noexcept;
    /** The meter's mean level on the display scale. Any thread. */
    float getDisplayLevel() const noexcept;
    /** Marks the next parameter change as the plug-in host's. The host's parameter path. */
    void markHostChange() noexcept { hostChange.store (true, std::memory_order_release); }
    /** Whether the last change came from the plug-in host; clears the mark. Any thread, lock-free. */
    bool takeHostChange() noexcept { return hostChange.exchange (false, std::memory_order_acq_rel); }

    /** The group's position in the session. Any thread. */
    int getGroupIndex() const noexcept { return groupIndex; }
    /** Whether this group plays the drum grid's pads. Any thread. */
    bool isDrumGroup() const noexcept { return drumGroup; }
    /** Pad processors in the list. Audio thread or while no block runs. */
    int getNumPadProcessors() const noexcept { return (int)padProcessors.size(); }
    /** Pads mixed per block. Audio thread or while no block runs. */
    int getMixedPadCount() const noexcept { return mixedPadCount; }
    /** The switch state. Any thread. */
    SwitchState getSwitchState() const noexcept { return switchState.load (std::memory_order_relaxed); }
    /** Whether prepareToPlay ran and releaseResources did not since. Any thread. */
    bool isPrepared() const noexcept { return prepared.load (std::memory_order_relaxed); }
    /** The column filter (a two-source macro over the filter). */
    fx::MultiMacroFx<2u>& getBiFilter() const noexcept { return *biFilter; }
    /** The column's meter. */
    brio::VuMeterAudioProcessor& getVuMeter() const noexcept { return *vuMeter; }
    /** The roll length in ms last handed to the loop roll (0 = off). Audio thread. */
    float getLastRollMs() const noexcept { return lastRollMs; }

    /** Frames of the beat table entry of a "Roll Value" (1/16 .. 16 beats; 0 outside). Any thread. */
    static double rollValueToBeats (float value) noexcept;

private:
    EngineContext& context;
    const ProductFeatures features;
    std::atomic<SwitchState> switchState{On};
    std::vector<PadAudioProcessor*> padProcessors;
    std::array<int, numLocalParams> parameterIds{};
    std::atomic<bool> prepared{false};
    double sampleRate = 0.0;
    int blockSize = 0;
    int activePadLimit = 0;
    int mixedPadCount = 0;
    float currentGain = 1.0f;
    brx::AlignedAudioBuffer mixStorage; // sized at prepare, grown only by a longer block
    brx::AlignedAudioBuffer scratchStorage;
    juce::AudioBuffer<float> mixBuffer;     // refers into mixStorage with the block's size
    juce::AudioBuffer<float> scratchBuffer; // refers into scratchStorage
    std::unique_ptr<brio::VuMeterAudioProcessor> vuMeter;
    std::unique_ptr<brio::EQAudioProcessor> eq;
    core::Ref<fx::MultiMacroFx<2u>> biFilter;
    float lastBiFilterValue = 0.5f;
    bool biFilterRunning = false; // the filter was away from rest in the last block
    brio::MiniFx* miniFx = nullptr;
    fx::LoopRollFx* loopRoll = nullptr;
    float lastRollMs = 0.0f;
    double tempo = 120.0;
    bool mutedLastBlock = false;
    bool mixAudible = false; // the last mix rendered is added to the block
    bool mixSilent = true;   // the last mix rendered was below -120 dB
    bool skipsAtRest = true;
    bool eqSkipped = false;
    int padsMixed = 0;
    std::atomic<bool> userMuted{false};
    std::atomic<bool> soloed{false};
    std::atomic<bool> hostChange{false};
    float appliedMute = 0.0f;
    std::array<HostParameterLink, 5> hostLinks; // bound under the audio lock
    BlockParameterChanges blockChanges;
    std::atomic<bool> blockChangesWaiting{false};
    int groupIndex = 0;
    bool drumGroup = false;

    float param (int local) noexcept;
    void writeNotifying (int local, float value);
    void applyGainAndSwitch (juce::AudioBuffer<float>& block) noexcept;
    void writeMute (float value) noexcept;
    void setBiFilter (bool engaged);
    void processBiFilter() noexcept;
    void updateRoll();
    void refreshMixedPadCount() noexcept;
    void referToStorage (int numChannels, int numSamples);
};

} // namespace torvane_engine
