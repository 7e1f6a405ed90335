#pragma once

#include "effects/ParametersWrapper.h"
#include "effects/ReverbUnit.h"

namespace fx
{

/** The reverb effect's nine parameters, each passed to the unit as it is; no time parameters, no
    polled tweaks. Owned by the effect. */
class ReverbParametersWrapper final : public ParametersWrapper
{
public:
    /** Describes the parameters of `unit` (not owned). Main thread. */
    explicit ReverbParametersWrapper (audio::ReverbUnit* reverbUnit) noexcept : unit (reverbUnit) {}

    bool hasTimeTweaks() const override { return false; }
    bool needsTweakPoller() const override { return false; }
    int getNumParameters() const override { return 9; }
    void describeParameters (std::vector<ParameterDescription>& out) const override
    {
        out = {{"Dry level", 0, 0.5}, {"Wet level", 0, 0.5},     {"Duration", 0, 0.75},
               {"Damping", 0, 0.25},  {"Stereo Spread", 0, 1.0}, {"Freeze", 0, 0.0},
               {"Room Size", 0, 0.5}, {"LP Cutoff", 0, 1.0},     {"HP Cutoff", 0, 0.0}};
    }
    bool getTimeRange (int, double*, double*) const override { return false; }
    void setTimeValue (int, bool, double) override {}

    /** The unit. Any thread. */
    audio::ReverbUnit& getUnit() const noexcept { return *unit; }

private:
    audio::ReverbUnit* unit;
};

} // namespace fx
