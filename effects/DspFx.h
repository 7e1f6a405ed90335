#pragma once

#include "effects/Dsp.h"
#include "effects/DspParametersWrapper.h"
#include "effects/DspUnit.h"
#include "effects/UnitFx.h"

#include <vector>

namespace fx
{

/** Any DSP block as an effect: one tweak per visible parameter of the block, normalised between its
    bounds; its time parameters can follow the tempo. Setting a tweak notifies nobody. Bypass-aware.
    Built on the main thread; tweaks on callers' threads. */
class DspFx final : public UnitFx
{
public:
    /** Takes ownership of `dsp` (through its unit) and names the effect after it. Main thread. */
    explicit DspFx (xfx::Dsp* dsp);

    /** The tail the block declares, in ms. Main thread, before the ports are declared. */
    void setDeclaredTail (int ms) noexcept;

    /** The block. Any thread. */
    xfx::Dsp& getDsp() const noexcept { return *dsp; }

    int getNumEffectTweaks() const override { return static_cast<int> (tweakInfos.size()); }
    const TweakInfo& getEffectTweakInfo (int index) const override;
    const Tweak& getEffectTweak (int index) const override;
    void setEffectTweak (int index, const Tweak& value) override;
    juce::String getEffectTweakText (int index, int valueIndex) const override;

private:
    xfx::Dsp* dsp;
    std::vector<TweakInfo> tweakInfos;
};

} // namespace fx
