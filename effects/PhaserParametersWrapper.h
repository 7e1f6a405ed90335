#pragma once

#include "effects/MelRange.h"
#include "effects/ParametersWrapper.h"
#include "effects/PhaserUnit.h"

namespace fx
{

/** The phaser's five parameters; "Rate" can follow the tempo as an LFO period of 40 to 100,000 ms.
    Owned by the effect. */
class PhaserParametersWrapper final : public ParametersWrapper
{
public:
    /** Describes the parameters of `unit` (not owned). Main thread. */
    explicit PhaserParametersWrapper (audio::PhaserUnit* phaserUnit) noexcept : unit (phaserUnit) {}

    bool hasTimeTweaks() const override { return true; }
    bool needsTweakPoller() const override { return false; }
    int getNumParameters() const override { return 5; }
    void describeParameters (std::vector<ParameterDescription>& out) const override
    {
        out = {{"Feedback", 0, 0.5},
               {"Depth", 0, 0.5},
               {"Min frequency", 0, 0.5},
               {"Max frequency", 0, 0.5},
               {"Rate", 1, 0.5}};
    }
    bool getTimeRange (int index, double* minMs, double* maxMs) const override
    {
        if (index != 4)
            return false;
        *minMs = 40.0;
        *maxMs = 100000.0;
        return true;
    }
    /** A period in ms becomes its rate; the free value lies linearly in rate from 0.01 to 25 Hz, the
        ends of the time range. A period of 0 or less is ignored. Caller's thread. */
    void setTimeValue (int index, bool normalised, double value) override
    {
        if (index != 4)
            return;
        if (normalised)
            unit->setRate (0.01 + 24.99 * value);
        else if (value > 0.0)
            unit->setRate (1000.0 / value);
    }

    /** The unit. Any thread. */
    audio::PhaserUnit& getUnit() const noexcept { return *unit; }

    /** The sweep frequency range, 80 to 12,000 Hz. */
    const MelRange frequencyRange{80.0, 12000.0};
    /** The lowest rate of the "Rate" tweak (the double nearest to the float 0.01). */
    const double rateMin = static_cast<double> (0.01f);
    /** The span of the "Rate" tweak (the double nearest to the float 29.99). */
    const double rateSpan = static_cast<double> (29.99f);

private:
    audio::PhaserUnit* unit;
};

} // namespace fx
