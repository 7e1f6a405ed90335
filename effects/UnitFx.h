#pragma once

#include "effects/BusUnit.h"
#include "effects/Fx.h"
#include "effects/MultiTweak.h"

#include <atomic>
#include <memory>

namespace fx
{

/** An effect whose sound is made by one owned unit: forwards the unit operations, keeps one value tweak
    per parameter, and while bypassed lets the block pass while the unit runs on a copy of it (so its
    delay lines and tails stay current). Built bypassed on the main thread. */
class UnitFx : public Fx
{
public:
    /** Owns `unit` and `wrapper` (may be null); with a wrapper, one zero tweak per parameter. Main
        thread. */
    UnitFx (const juce::String& name, audio::BusUnit* unit, ParametersWrapper* wrapper);

    /** Deletes the tweaks, then the unit, then the base. Last holder's thread. */
    ~UnitFx() override;

    /** Stores the bypass, read once per block. Any thread. */
    void setBypassed (bool shouldBeBypassed) override;

    /** Whether the effect is bypassed. Any thread. */
    bool isBypassed() const override;

    /** A mean combinator for numeric tweaks, a boolean one for boolean tweaks, none for unknown indexes.
        Caller's thread. */
    core::Ref<CombinableTweak::Combinator> createCombinator (int index) const override;

    /** A new mean combinator for kind 1 or 2, a boolean one for kind 0, none for any other kind. Any
        thread. */
    static core::Ref<CombinableTweak::Combinator> combinatorForKind (int kind);

    /** The unit. Any thread. */
    audio::BusUnit* getUnit() const noexcept { return unit.get(); }

protected:
    void doDeclarePorts (audio::PortsDescription& ports) override;
    void doPrepare (const audio::ProcessSetup& setup) override;
    /** Processes in place, or while bypassed on a copy in the bypass scratch; a block the scratch cannot
        hold passes and the unit skips it. Audio thread. */
    void doProcess (juce::AudioBuffer<float>& block) override;
    void doRelease() override;

    /** Gives the effect `count` zero tweaks (for effects built without a wrapper). Main thread. */
    void allocateTweaks (int tweakCount);

    /** Own tweak `index` (0 <= index < the tweak count). Caller's thread. */
    MultiTweak<1u>& tweakAt (int index) const noexcept { return tweaks[static_cast<size_t> (index)]; }

    /** The number of own value tweaks. Any thread. */
    int getNumValueTweaks() const noexcept { return numTweaks; }

private:
    std::unique_ptr<audio::BusUnit> unit;
    mutable std::unique_ptr<MultiTweak<1u>[]> tweaks;
    int numTweaks = 0;
    std::atomic<bool> bypassed{true};
};

} // namespace fx
