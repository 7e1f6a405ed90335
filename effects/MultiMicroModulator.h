#pragma once

#include "effects/MicroModulator.h"
#include "effects/MultiCurveModulator.h"
#include "effects/Tweaks.h"

#include "foundation/core/Ref.h"

#include <memory>
#include <vector>

namespace fx
{

template <unsigned N> class MultiMicroModulator;

/** A micro modulator over two sources. Tweak 0 is "Amount", handed to every curve modulator; then, for
    each target tweak T, the ten tweaks of its curve modulator named T + "Amount" … T + "CurveOrigin".
    Reference-counted; caller's thread. */
template <> class MultiMicroModulator<2u> final : public MicroModulator
{
public:
    /** A curve modulator with a new curve for every tweak of `target`, which it holds. Owner's thread. */
    explicit MultiMicroModulator (Tweakable* target);

    /** Drops the list (and its registrations with the modulators) first, then the modulators, then the
        target. Last holder's thread. */
    ~MultiMicroModulator() override;

    int getNumTweaks() const override;
    const TweakInfo& getTweakInfo (int index) const override;
    const Tweak& getTweak (int index) const override;
    void setTweak (int index, const Tweak& value) override;

    Tweakable* getTarget() const override { return target.get(); }
    CurveModulator* getCurveModulator (int index) const override;

private:
    core::Ref<Tweakable> target;
    MultiTweak<2u> amount;
    std::vector<core::Ref<MultiCurveModulator<2u>>> modulators;
    std::unique_ptr<Tweaks> tweaks;
};

} // namespace fx
