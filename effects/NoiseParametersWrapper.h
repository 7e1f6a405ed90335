#pragma once

#include "effects/DecibelRange.h"
#include "effects/MelRange.h"
#include "effects/NoiseUnit.h"
#include "effects/ParametersWrapper.h"

namespace fx
{

/** The noise effect's parameters and ranges; no time parameters, no polled tweaks. Owned by the
    effect. */
class NoiseParametersWrapper final : public ParametersWrapper
{
public:
    /** Describes the parameters of `unit` (not owned). Main thread. */
    explicit NoiseParametersWrapper (audio::NoiseUnit* noiseUnit) noexcept : unit (noiseUnit) {}

    bool hasTimeTweaks() const override { return false; }
    bool needsTweakPoller() const override { return false; }
    int getNumParameters() const override { return 5; }
    void describeParameters (std::vector<ParameterDescription>& out) const override
    {
        out = {{"Dry level", 0, 0.5},
               {"Filter Q", 0, 0.5},
               {"Filter frequency", 0, 0.1},
               {"Filter gain", 0, 0.5},
               {"Mix level", 0, 0.5}};
    }
    bool getTimeRange (int, double*, double*) const override { return false; }
    void setTimeValue (int, bool, double) override {}

    /** The unit. Any thread. */
    audio::NoiseUnit& getUnit() const noexcept { return *unit; }

    /** The filter frequency range, 100 to 14,000 Hz. */
    const MelRange frequencyRange{100.0, 14000.0};
    /** The dry level range, -96 to +3 dB. */
    const DecibelRange dryRange = DecibelRange::fromDecibels (-96.0, 3.0);
    /** The noise gain range, -24 to +24 dB. */
    const DecibelRange filterGainRange = DecibelRange::fromDecibels (-24.0, 24.0);
    /** The span of the filter's Q above 0.1. */
    const double qSpan = 14.9;

private:
    audio::NoiseUnit* unit;
};

} // namespace fx
