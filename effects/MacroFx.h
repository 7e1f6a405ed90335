#pragma once

#include "effects/Fx.h"
#include "effects/LevellerFx.h"
#include "effects/MicroModulator.h"
#include "effects/PortsDescription.h"
#include "effects/Tweaks.h"

#include "foundation/core/Ref.h"

#include <memory>

namespace fx
{

/** An inner effect inside a leveller, presented as one effect whose tweaks are a list composed of its
    parts' (filled by the derived macro); tempo operations go to the inner effect. Built on the main
    thread; tweaks on callers' threads. */
class MacroFx : public Fx, public TweakableListener
{
public:
    /** Named "Macro" + the inner effect's name; holds `inner` and a leveller over it. Main thread. */
    explicit MacroFx (Fx* inner);

    /** Lets the list, the leveller and the inner effect go. Last holder's thread. */
    ~MacroFx() override;

    /** The inner effect's. Caller's thread. */
    void applyBeatSync (bool continuous) override;
    /** Forwarded to the inner effect. Caller's thread. */
    void setBeatDuration (bool continuous, double ms) override;
    /** Forwarded to the inner effect, then the macro notifies. Caller's thread. */
    void setBeatLength (double beats) override;
    /** The inner effect's. Any thread. */
    double getBeatLength() const override;

    /** The leveller's bypass (which reaches the inner effect). Preparing thread. */
    void setBypassed (bool shouldBeBypassed) override;
    /** The leveller's bypass. Any thread. */
    bool isBypassed() const override;

    /** The curve modulators over the inner effect's tweaks. Any thread. */
    virtual MicroModulator& getFxModulator() const = 0;
    /** The curve modulators over the leveller's tweaks. Any thread. */
    virtual MicroModulator& getLevellerModulator() const = 0;
    /** Notifies the macro's listeners. Caller's thread. */
    virtual void changed();

    /** A tweak of the list changed: the macro's listeners hear it. Setter's thread. */
    void tweakableChanged (const Tweakable*) override;

    /** The wrapped effect. Any thread. */
    Fx& getInnerFx() const noexcept { return *innerFx; }
    /** The leveller around it. Any thread. */
    LevellerFx& getLeveller() const noexcept { return *levellerFx; }
    /** The tail the inner effect declares, in ms. Any thread. */
    int32_t getDeclaredTail() const noexcept { return declaredPorts.getTailMs(); }

    int getNumEffectTweaks() const override;
    const TweakInfo& getEffectTweakInfo (int index) const override;
    const Tweak& getEffectTweak (int index) const override;
    void setEffectTweak (int index, const Tweak& value) override;

protected:
    /** The macro's tweak list, which the derived macro fills. Owner's thread. */
    Tweaks& getTweakList() const noexcept { return *tweakList; }
    /** Drops the list before the sources it lists go. Destroying thread. */
    void dropTweakList();

private:
    std::unique_ptr<Tweaks> tweakList;
    core::Ref<Fx> innerFx;
    audio::PortsDescription declaredPorts;
    core::Ref<LevellerFx> levellerFx;
};

} // namespace fx
