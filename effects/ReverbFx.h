#pragma once

#include "effects/ReverbParametersWrapper.h"
#include "effects/ReverbUnit.h"
#include "effects/UnitFx.h"

namespace fx
{

/** The reverb: nine direct parameters. Taken out of bypass it leaves freeze at once, keeping the tail
    it built on the copy while bypassed; it reports no tail of its own. Built on the main thread; tweaks
    on callers' threads. */
class ReverbFx final : public UnitFx
{
public:
    /** Takes ownership of `unit`. Main thread. */
    explicit ReverbFx (audio::ReverbUnit* unit);

    /** Un-bypassing a bypassed reverb releases a freeze first. Preparing thread. */
    void setBypassed (bool shouldBeBypassed) override;

    int getNumEffectTweaks() const override { return 9; }
    const TweakInfo& getEffectTweakInfo (int index) const override;
    const Tweak& getEffectTweak (int index) const override;
    void setEffectTweak (int index, const Tweak& value) override;
    juce::String getEffectTweakText (int index, int valueIndex) const override;

protected:
    /** The unit's ports with a tail of 0. Main thread. */
    void doDeclarePorts (audio::PortsDescription& ports) override;

private:
    audio::ReverbUnit* reverbUnit;
    ReverbParametersWrapper* parameters;

    double unitValue (int index) const noexcept;
};

} // namespace fx
