#pragma once

// A unit effect with tempo-capable parameters for the time-tweak tests (header only).

#include "effects/ParametersWrapper.h"
#include "effects/tests/support/TestUnits.h"

#include <utility>
#include <vector>

namespace fx_test
{

/** Parameters "Time" (10 to 1000 ms), "Rate" (100 to 1000 ms), both tempo-capable, and "Mix"; records
    every time value it is given. */
class TimeTestWrapper final : public fx::ParametersWrapper
{
public:
    struct Applied
    {
        int index;
        bool normalised;
        double value;
    };

    TimeTestWrapper (bool poller = false, double lowestRate = 100.0, double highestRate = 1000.0)
        : withPoller (poller), rateMin (lowestRate), rateMax (highestRate)
    {
    }

    bool hasTimeTweaks() const override { return true; }
    bool needsTweakPoller() const override { return withPoller; }
    int getNumParameters() const override { return 3; }

    void describeParameters (std::vector<fx::ParameterDescription>& out) const override
    {
        out = {{"Time", 1, 0.25}, {"Rate", 1, 0.75}, {"Mix", 0, 0.5}};
    }

    bool getTimeRange (int index, double* minMs, double* maxMs) const override
    {
        if (index == 0)
            return (*minMs = 10.0), (*maxMs = 1000.0), true;
        if (index == 1)
            return (*minMs = rateMin), (*maxMs = rateMax), true;
        return false;
    }

    void setTimeValue (int index, bool normalised, double value) override
    {
        applied.push_back ({index, normalised, value});
    }

    /** The last value given to a parameter. */
    const Applied* last (int index) const
    {
        for (auto it = applied.rbegin(); it != applied.rend(); ++it)
            if (it->index == index)
                return &*it;
        return nullptr;
    }

    std::vector<Applied> applied;

private:
    bool withPoller;
    double rateMin, rateMax;
};

/** A unit effect of the three parameters above over a GainTestUnit. */
class TimeTestFx final : public fx::UnitFx
{
public:
    explicit TimeTestFx (TimeTestWrapper* wrapperToOwn)
        : UnitFx ("TimeTest", new GainTestUnit(), wrapperToOwn), wrapper (wrapperToOwn)
    {
    }

    TimeTestWrapper* wrapper;

protected:
    int getNumEffectTweaks() const override { return 3; }

    const fx::TweakInfo& getEffectTweakInfo (int index) const override
    {
        static const fx::TweakInfo infos[3] = {
            {"Time", 1, 1, 3, 0.25, 1}, {"Rate", 1, 1, 3, 0.75, 1}, {"Mix", 1, 0, 3, 0.5, 1}};
        return infos[index];
    }

    const fx::Tweak& getEffectTweak (int index) const override { return tweakAt (index); }
    void setEffectTweak (int index, const fx::Tweak& value) override { tweakAt (index).assign (value); }
};

} // namespace fx_test
