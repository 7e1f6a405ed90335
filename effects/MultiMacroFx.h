#pragma once

#include "effects/MacroFx.h"
#include "effects/MultiMicroModulator.h"
#include "effects/MultiTweak.h"

#include "foundation/core/Ref.h"

#include <memory>

namespace fx
{

template <unsigned N> class MultiMacroFx;

/** A macro under two performer controls: "Power" starts and stops macro, leveller and inner effect
    together, and a two-value "Amount" moves every mapped inner and leveller tweak at once through two
    micro modulators. Its tweaks: Power, Amount, the inner effect's mappings, the inner effect's tweaks,
    the leveller's mappings. Built on the main thread, Off until Power is set; tweaks on callers'
    threads. */
template <> class MultiMacroFx<2u> final : public MacroFx
{
public:
    /** The two controls as a tweakable: 0 "Power" (boolean), 1 "Amount" (two values). */
    class MacroTweaks final : public Tweakable
    {
    public:
        /** The controls of `owner`. Main thread. */
        explicit MacroTweaks (MultiMacroFx<2u>& owner) noexcept : macro (owner) {}

        int getNumTweaks() const override { return 2; }
        const TweakInfo& getTweakInfo (int index) const override;
        const Tweak& getTweak (int index) const override;
        /** Power starts or stops the macro; Amount moves the mappings. Caller's thread. */
        void setTweak (int index, const Tweak& value) override;

    private:
        MultiMacroFx<2u>& macro;
    };

    /** Builds the controls, the two modulators and the tweak list over `inner`. Main thread. */
    explicit MultiMacroFx (Fx* inner);

    /** Drops the list, the controls and the modulators, then the macro. Last holder's thread. */
    ~MultiMacroFx() override;

    MicroModulator& getFxModulator() const override { return *fxModulator; }
    MicroModulator& getLevellerModulator() const override { return *levellerModulator; }

    /** The two controls. Any thread. */
    MacroTweaks& getMacroTweaks() const noexcept { return *macroTweaks; }

protected:
    void doDeclarePorts (audio::PortsDescription& ports) override;
    void doPrepare (const audio::ProcessSetup& setup) override;
    /** The leveller processes the inner effect between its gains. Audio thread. */
    void doProcess (juce::AudioBuffer<float>& block) override;
    void doRelease() override;
    /** Passes the request to the leveller, which passes it to the inner effect. Caller's thread. */
    void activationRequested (int mode) override;

private:
    MultiTweak<1u> power{1.0};
    MultiTweak<2u> amount{0.5};
    std::unique_ptr<MacroTweaks> macroTweaks;
    core::Ref<MultiMicroModulator<2u>> fxModulator;
    core::Ref<MultiMicroModulator<2u>> levellerModulator;

    void setPower (const Tweak& value);
    void setAmount (const Tweak& value);
};

} // namespace fx
