#pragma once

#include "effects/Fx.h"
#include "effects/MacroFx.h"
#include "effects/MiniFxFactory.h"
#include "effects/MiniFxRequest.h"
#include "effects/MultiTweak.h"
#include "effects/ProcessBuffer.h"
#include "effects/RingBuffer.h"
#include "effects/TweakSheetCatalog.h"

#include "audio/BeatClock.h"
#include "audio/QuantizeCountdown.h"
#include "audio/QuantizedAction.h"
#include "audio/QuantizedActionTarget.h"
#include "dsp/AlignedAudioBuffer.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace brio
{

/** A switchable effect slot: plays one mini effect (a macro built by the factory from the preset that
    "Fx" selects), switches it on and off with one-block fades, hands it the two-value "Value", changes
    the effect while audio runs (the new effect is pre-rolled with the last moments of audio) and can
    delay power and beat-length changes to the next grid point of the beat clock. Selections run on
    control threads under a lock; the audio thread takes the new effect at its next block without a
    lock; requests made during a switch wait as messages on the message thread. */
class MiniFx final : public fx::Fx,
                     public QuantizedActionTarget,
                     public fx::TweakableListener,
                     public juce::MessageListener,
                     public juce::Timer
{
public:
    /** Flag bits of the processing mode. */
    enum Bits : uint32_t
    {
        modeOff = 1,
        modeOn = 2,
        modePowerOn = 4,
        modePowerOff = 8,
        switchedWhileOn = 0x10,
        switchedWhileOff = 0x20,
        valueInactive = 0x100,
        valueActive = 0x200
    };

    /** One preset as the slot offers it. */
    struct PresetName
    {
        juce::String name;
        bool available = false;
    };

    /** A slot over the presets of `kind` in the factory's catalogue; builds the effect of the first preset.
        Main thread. */
    MiniFx (MiniFxFactory& factory, int kind);

    /** Releases and deletes both effects. Main thread, never while processing. */
    ~MiniFx() override;

    /** Takes the catalogue of `kind` again and re-selects the preset "Fx" names. Main thread. */
    void reload (MiniFxFactory& factory, int kind);

    /** The clock whose tempo and grid the slot follows (not owned). Main thread, before processing. */
    void setBeatClock (clocks::BeatClock* clock) noexcept { beatClock = clock; }
    /** The quantize type of power and beat-length changes (9: at once). Control thread. */
    void setQuantizeType (int type) noexcept { quantizeType.store (type, std::memory_order_relaxed); }

    /** Selects preset `index`: the effect now in the written entry, the current one when nothing changed,
        null when the request waits for a switch to end or the index is not offered. Control thread. */
    fx::Fx* setEffect (int index);

    /** Switches the power, at once or at the next grid point of the quantize type. Control thread, or the
        audio thread for the engine's start and stop requests. */
    void setPower (bool on, bool immediate);
    /** True when "Power" is 1.0. Any thread. */
    bool isPowerOn() const noexcept { return power.isOn(); }

    /** Sets x (source 0 of the effect's Amount). Control thread. */
    void setValueX (double x);
    /** Sets y (source 1 of the effect's Amount). Control thread. */
    void setValueY (double y);
    /** x. Any thread. */
    double getValueX() const noexcept { return value.getValue (0); }
    /** y. Any thread. */
    double getValueY() const noexcept { return value.getValue (1); }

    /** The preset index of the current effect. Any thread. */
    int getSelectedIndex() const noexcept { return selectedIndex.load (std::memory_order_relaxed); }
    /** Appends every preset's name and availability in list order. Control thread. */
    void getPresetNames (std::vector<PresetName>& names) const;

    /** Asks for a beat length, at once or at the next grid point. Control thread. */
    void requestBeatLength (bool immediate, bool force, double beats);
    /** The armed beat length, else the current effect's. Any thread. */
    double getBeatLength() const override;
    /** Forwards a beat duration to the current effect (deferred during a switch). Control thread. */
    void setBeatDuration (bool continuous, double ms) override;

    /** Follows the clock's tempo and runs the quantised action. Audio thread, after each block. */
    void syncToClock();

    /** The clock's position jumped: a switch waiting for its grid point counts its wait again from where
        the clock now stands, at the next syncToClock. Audio thread, before the block. */
    void clockPositionJumped() noexcept { countdown.reset(); }

    /** Applies the pending power and beat length now. Audio thread (or a control thread). */
    bool applyPending();
    /** The armed change's grid point came. Audio thread. */
    bool quantizedActionDue() override;

    /** The effect of the current entry (a snapshot), or null. Any thread. */
    fx::Fx* getCurrentEffect() const noexcept;
    /** The effect of the spare entry, or null. Control thread. */
    fx::Fx* getSpareEffect() const noexcept;
    /** True between a selection while prepared and the next block. Any thread. */
    bool isSwitchInProgress() const noexcept { return switchInProgress.load (std::memory_order_acquire); }
    /** Test builds: a function a block calls, with context, once it has looked whether it flips a switch
        under way and before it takes a selection's bits (null: none). Not while blocks run. */
    void setSwitchLookHook (void (*hook) (void*), void* context) noexcept
    {
        switchLookHook = hook;
        switchLookContext = context;
    }
    /** True while a quantised change is scheduled. Any thread. */
    bool isArmed() const noexcept { return armed.load (std::memory_order_relaxed); }
    /** The processing mode's flag word after the last block. Any thread. */
    uint32_t getMode() const noexcept { return mode.load (std::memory_order_relaxed); }
    /** The frames the last pre-roll replayed (0 when none). Audio thread. */
    int getLastPrerollFrames() const noexcept { return lastPrerollFrames; }

    int getNumEffectTweaks() const override { return 3; }
    const fx::TweakInfo& getEffectTweakInfo (int index) const override;
    const fx::Tweak& getEffectTweak (int index) const override;
    void setEffectTweak (int index, const fx::Tweak& value) override;

    /** Nothing: the slot only needs to be registered with its effects. */
    void tweakableChanged (const fx::Tweakable*) override {}

protected:
    void doDeclarePorts (audio::PortsDescription& ports) override;
    void doPrepare (const audio::ProcessSetup& setup) override;
    /** The power, switch and gate transitions and the current effect. Audio thread: no locks or
        allocation. */
    void doProcess (juce::AudioBuffer<float>& block) override;
    void doRelease() override;

    /** A deferred request. Message thread. */
    void handleMessage (const juce::Message& message) override;
    /** Retries the requests queued during a switch. Message thread. */
    void timerCallback() override;

private:
    struct Entry
    {
        core::Ref<fx::Fx> effect;
        fx::MacroFx* macro = nullptr;
        bool valueGated = false;
        int32_t valueDimensions = 0;
    };

    enum LaneKind : int32_t
    {
        idle = -1,
        dryIn = 0,
        dryOut = 1,
        effectIn = 2,
        effectOut = 3
    };

    struct Lane
    {
        fx::Fx* effect = nullptr;
        int32_t kind = idle;
    };

    struct PresetId
    {
        juce::String name;
        int32_t id = 0;
    };

    std::vector<std::unique_ptr<MiniFxRequest>> pendingMessages;
    Entry effects[2];
    std::atomic<int32_t> current{0};
    std::atomic<int32_t> lastRequestedIndex{-1};
    std::vector<PresetName> presets;
    std::vector<PresetId> presetIds;
    std::vector<fx::TweakSheetEntry> presetEntries;
    fx::MultiTweak<2u> value;
    fx::MultiTweak<1u> power;
    fx::MultiTweak<1u> fxIndex;
    fx::TweakSheetCatalog* catalog = nullptr;
    MiniFxFactory* factory;
    std::atomic<bool> prepared{false};
    std::atomic<bool> switchInProgress{false};
    void (*switchLookHook) (void*) = nullptr;
    void* switchLookContext = nullptr;
    std::atomic<int32_t> selectedIndex{0};
    std::atomic<int32_t> pendingPower{-1};
    std::atomic<double> pendingBeatLength{-1.0};
    std::atomic<double> flipBeatLength{-1.0};
    brx::AlignedAudioBuffer blendStorage;
    juce::AudioBuffer<float> dry;
    juce::AudioBuffer<float> work;
    Lane lanes[2];
    std::atomic<uint32_t> mode{modeOff};
    std::atomic<uint32_t> powerTransition{modeOff};
    std::atomic<bool> powerTransitionPending{false};
    std::atomic<uint32_t> nextBits{0};
    std::atomic<bool> nextBitsPending{false};
    clocks::BeatClock* beatClock = nullptr;
    QuantizedAction quantizedAction{this};
    QuantizeCountdown countdown;
    std::atomic<double> sampleRate{-1.0};
    std::atomic<bool> armed{false};
    std::atomic<int32_t> quantizeType{3};
    audio::ProcessSetup setup;
    std::atomic<double> lastBeatLength{-1.0};
    audio::RingBuffer<float> pastAudio;
    audio::ProcessBuffer<float> pastAudioChannels;
    brx::AlignedAudioBuffer prerollBuffer;
    std::recursive_mutex effectLock;
    std::mutex valueLock;
    int lastPrerollFrames = 0;
    std::atomic<int32_t> valueStamp{0};
    int32_t appliedStamp[2] = {0, 0};

    fx::Fx* selectEffect (int index, bool deferred);
    void buildPresetList (bool withIds);
    void deleteEntry (Entry& entry);
    void fillEntry (Entry& entry, int presetIndex);
    int indexFor (double normalised) const noexcept;
    bool isValueActive (int32_t dimensions) const noexcept;
    void setValue (int source, double v, int32_t stamp);
    void applyPower (bool on);
    void cancelPending();
    bool takePending (bool onAudioThread);
    void setBeatLengthNow (double beats, bool onAudioThread);
    void post (int32_t type, int32_t argument, double v);

    void processOff (juce::AudioBuffer<float>& block);
    void processOn (juce::AudioBuffer<float>& block);
    void processPowerOn (juce::AudioBuffer<float>& block);
    void processPowerOff (juce::AudioBuffer<float>& block);
    void blend (juce::AudioBuffer<float>& block);
    void runLane (Lane& lane, juce::AudioBuffer<float>& block);
    void preroll (fx::Fx& effect, fx::MacroFx* macro, int blockFrames);
    Entry& currentEntry() noexcept { return effects[current.load (std::memory_order_acquire)]; }
    const Entry& currentEntry() const noexcept { return effects[current.load (std::memory_order_acquire)]; }
};

} // namespace brio
