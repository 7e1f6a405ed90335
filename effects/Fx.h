#pragma once

#include "effects/ParametersWrapper.h"
#include "effects/Tweakable.h"
#include "effects/Unit.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace fx
{

class TimeTweaks;
class AsyncTweakPoller;

/** Base of every effect: a unit that is also a tweakable, with an activation state machine stepped once
    per block on the audio thread, a bypass switch, and the tempo-synchronised time tweaks and polled
    tweaks its parameters wrapper asks for. Built on the main thread; activation requests come from any
    thread; tweaks are set on callers' threads. */
class Fx : public audio::Unit, public Tweakable
{
public:
    /** Activation states. */
    enum State : int32_t
    {
        off = 0,
        starting = 1,
        on = 2,
        stopping = 3
    };

    /** An effect named `name` that owns `parameters` (may be null) and builds the time tweaks and the
        tweak poller the wrapper asks for. Main thread. */
    Fx (const juce::String& name, ParametersWrapper* parameters);

    /** Deletes the time tweaks, the poller and the wrapper, then tells the listeners. Last holder's
        thread. */
    ~Fx() override;

    /** The effect's name. Any thread. */
    juce::String getName() const;

    /** The wrapper given at construction (not owned by the caller), or null. Any thread. */
    ParametersWrapper* getParametersWrapper() const noexcept;

    // audio::Unit
    void declarePorts (audio::PortsDescription& ports) override;
    void prepare (const audio::ProcessSetup& setup) override;
    /** Takes the pending request, runs doProcess and the poller, and answers the new state. Audio
        thread: no locks, allocation or I/O. */
    int process (juce::AudioBuffer<float>& block) override;
    void release() override;

    // Tweakable: own tweaks first, then the time tweaks.
    int getNumTweaks() const override;
    const TweakInfo& getTweakInfo (int index) const override;
    const Tweak& getTweak (int index) const override;
    void setTweak (int index, const Tweak& value) override;
    juce::String getTweakText (int index, int valueIndex) const override;

    /** True when the effect has time tweaks. Any thread. */
    virtual bool hasTimeTweaks() const;

    /** Applies every tempo-capable parameter's synchronised time. Caller's thread. */
    virtual void applyBeatSync (bool continuous);

    /** Sets the beat duration in ms (<= 0 means 500) and re-applies the synchronised times. Caller's
        thread. */
    virtual void setBeatDuration (bool continuous, double ms);

    /** The beat duration in ms; 0 without time tweaks. Any thread. */
    virtual double getBeatDuration (bool continuous) const;

    /** Selects the beat multiplier of every tempo-capable parameter from a length in beats. Caller's
        thread. */
    virtual void setBeatLength (double beats);

    /** The first parameter's beat multiplier in beats; -1 without time tweaks. Any thread. */
    virtual double getBeatLength() const;

    /** Switches the bypass; the base has none. Preparing or releasing thread. */
    virtual void setBypassed (bool) {}

    /** Whether the effect is bypassed; the base never is. Any thread. */
    virtual bool isBypassed() const { return false; }

    /** Requests a start (mode 2) or a stop (mode 0), taken at the next block; the last request wins.
        Any thread. */
    void setActivation (int mode);

    /** Requests a stop when starting or on; otherwise nothing. Any thread. */
    void requestStop() noexcept;

    /** True after requestStop until a start wins. Any thread. */
    bool isStopRequested() const noexcept { return stopRequested.load (std::memory_order_relaxed); }

    /** Turns a pending requested stop back into a start. Any thread. */
    void cancelStopRequest() noexcept;

    /** The activation state after the last block. Any thread (a snapshot). */
    int32_t getState() const noexcept { return state.load (std::memory_order_relaxed); }

    /** Registers a read-only tweak with the poller, which tells the listeners on the message thread
        every periodMs of audio; nothing without a poller. Main thread, before prepare. */
    void addPolledTweak (int tweakIndex, double periodMs);

    /** The BeatDivisions time tweak that stands for own parameter `index`, or -1. Any thread. */
    int redirectedIndex (int index) const;

protected:
    /** The number of the effect's own tweaks. Any thread. */
    virtual int getNumEffectTweaks() const = 0;
    /** Own descriptor `index` (0 <= index < getNumEffectTweaks). Any thread. */
    virtual const TweakInfo& getEffectTweakInfo (int index) const = 0;
    /** Own tweak `index`, refreshed from the unit. Caller's thread. */
    virtual const Tweak& getEffectTweak (int index) const = 0;
    /** Sets own tweak `index`. Caller's thread. */
    virtual void setEffectTweak (int index, const Tweak& value) = 0;
    /** Own text of one value; the default text unless overridden. Caller's thread. */
    virtual juce::String getEffectTweakText (int index, int valueIndex) const;

    /** Declares the effect's ports. Main thread. */
    virtual void doDeclarePorts (audio::PortsDescription& ports) = 0;
    /** Prepares the effect's processing. Audio thread or stopped. */
    virtual void doPrepare (const audio::ProcessSetup& setup) = 0;
    /** Processes one block; getState tells starting (1) or stopping (3) blocks. Audio thread. */
    virtual void doProcess (juce::AudioBuffer<float>& block) = 0;
    /** Frees what doPrepare allocated. Audio thread or stopped. */
    virtual void doRelease() = 0;
    /** Hears every setActivation call. Caller's thread. */
    virtual void activationRequested (int) {}

    /** The time tweaks, or null. Any thread. */
    TimeTweaks* getTimeTweaks() const noexcept;

    /** Sets the activation state a block ends in (an effect whose own switch decides it). Audio thread,
        inside doProcess. */
    void setBlockState (int32_t newState) noexcept { state.store (newState, std::memory_order_relaxed); }

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    std::atomic<int32_t> state{off};
    std::atomic<int32_t> pendingState{0};
    std::atomic<bool> stopRequested{false};

    int resolveIndex (int index) const;
};

} // namespace fx
