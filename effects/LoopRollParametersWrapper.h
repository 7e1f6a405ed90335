#pragma once

#include "effects/LoopRollUnit.h"
#include "effects/ParametersWrapper.h"

namespace fx
{

/** The loop roll's one parameter, "Length", tempo-capable from 10 to 6,000 ms. Owned by the effect. */
class LoopRollParametersWrapper final : public ParametersWrapper
{
public:
    /** The shortest and the longest length in ms the tweak reaches. */
    static constexpr double kMinMs = 10.0;
    static constexpr double kMaxMs = 6000.0;

    /** Describes the length of `unit` (not owned). Main thread. */
    explicit LoopRollParametersWrapper (audio::LoopRollUnit* rollUnit) noexcept : unit (rollUnit) {}

    bool hasTimeTweaks() const override { return true; }
    bool needsTweakPoller() const override { return false; }
    int getNumParameters() const override { return 1; }
    void describeParameters (std::vector<ParameterDescription>& out) const override
    {
        out = {{"Length", 1, 0.5}};
    }
    bool getTimeRange (int index, double* minMs, double* maxMs) const override
    {
        if (index != 0)
            return false;
        *minMs = kMinMs;
        *maxMs = kMaxMs;
        return true;
    }
    /** The length in ms, or its free normalised value along the tweak's mapping. Caller's thread. */
    void setTimeValue (int index, bool normalised, double value) override
    {
        if (index == 0)
            unit->setLengthMs (normalised ? kMinMs + (kMaxMs - kMinMs) * value : value);
    }

private:
    audio::LoopRollUnit* unit;
};

} // namespace fx
