#pragma once

#include "effects/ParametersWrapper.h"
#include "effects/TremoloUnit.h"

namespace fx
{

/** The tremolo's four parameters; "Rate" can follow the tempo as an LFO period of 20 to 100,000 ms.
    Owned by the effect. */
class TremoloParametersWrapper final : public ParametersWrapper
{
public:
    /** Describes the parameters of `unit` (not owned). Main thread. */
    explicit TremoloParametersWrapper (audio::TremoloUnit* tremoloUnit) noexcept : unit (tremoloUnit) {}

    bool hasTimeTweaks() const override { return true; }
    bool needsTweakPoller() const override { return false; }
    int getNumParameters() const override { return 4; }
    void describeParameters (std::vector<ParameterDescription>& out) const override
    {
        out = {{"Kind", 0, 0.5}, {"Rate", 1, 0.5}, {"Depth", 0, 0.5}, {"Invert", 0, 0.0}};
    }
    bool getTimeRange (int index, double* minMs, double* maxMs) const override
    {
        if (index != 1)
            return false;
        *minMs = 20.0;
        *maxMs = 100000.0;
        return true;
    }
    /** A period in ms becomes its rate; the free value is the "Rate" tweak's, 0.01 to 50 Hz. A period of
        0 or less is ignored. Caller's thread. */
    void setTimeValue (int index, bool normalised, double value) override
    {
        if (index != 1)
            return;
        if (normalised)
            unit->setRate (rateMin + rateSpan * value);
        else if (value > 0.0)
            unit->setRate (1000.0 / value);
    }

    /** The unit. Any thread. */
    audio::TremoloUnit& getUnit() const noexcept { return *unit; }

    /** The lowest rate, 0.01 Hz. */
    const double rateMin = 0.01;
    /** The span of the rate above it. */
    const double rateSpan = 49.99;

private:
    audio::TremoloUnit* unit;
};

} // namespace fx
