#pragma once

#include "effects/BiFilterUnit.h"
#include "effects/MelRange.h"
#include "effects/ParametersWrapper.h"

namespace fx
{

/** The column filter's parameters: the two cutoff ranges and the resonance span, no time parameters
    and no polled tweaks. Owned by the effect. */
class BiFilterParametersWrapper final : public ParametersWrapper
{
public:
    /** Describes the parameters of `unit` (not owned). Main thread. */
    explicit BiFilterParametersWrapper (audio::BiFilterUnit* unit) noexcept;

    bool hasTimeTweaks() const override { return false; }
    bool needsTweakPoller() const override { return false; }
    int getNumParameters() const override { return 6; }
    void describeParameters (std::vector<ParameterDescription>& out) const override;
    bool getTimeRange (int, double*, double*) const override { return false; }
    void setTimeValue (int, bool, double) override {}

    /** The unit. Any thread. */
    audio::BiFilterUnit& getUnit() const noexcept { return *unit; }

    /** The low-pass cutoff range, 50 to 20,000 Hz. */
    const MelRange lowCutoffRange{50.0, 20000.0};
    /** The high-pass cutoff range, 50 to 5,250 Hz. */
    const MelRange highCutoffRange{50.0, 5250.0};
    /** The lowest resonance (the double nearest to the float 0.707). */
    const double resonanceMin = static_cast<double> (0.707f);
    /** The highest resonance. */
    const double resonanceMax = 5.0;
    /** resonanceMax - resonanceMin. */
    const double resonanceSpan = 5.0 - static_cast<double> (0.707f);

private:
    audio::BiFilterUnit* unit;
};

} // namespace fx
