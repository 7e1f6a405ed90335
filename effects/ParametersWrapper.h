#pragma once

#include "effects/ParameterDescription.h"

#include <vector>

namespace fx
{

/** Describes an effect's parameters to the effect model: which can follow the tempo, whether read-only
    tweaks are polled, and how a synchronised time reaches the unit. Owned by the effect; called on the
    caller's thread of the tweak or tempo operation. */
class ParametersWrapper
{
public:
    /** Any thread. */
    virtual ~ParametersWrapper() = default;

    /** True when at least one parameter can follow the tempo. Any thread. */
    virtual bool hasTimeTweaks() const = 0;

    /** True when the effect has read-only tweaks to be polled. Any thread. */
    virtual bool needsTweakPoller() const = 0;

    /** The number of parameters. Any thread. */
    virtual int getNumParameters() const = 0;

    /** Resizes `out` to getNumParameters entries and fills them in parameter order. Any thread. */
    virtual void describeParameters (std::vector<ParameterDescription>& out) const = 0;

    /** For a tempo-capable parameter writes its shortest and longest time in ms and answers true;
        otherwise false, writing nothing. Any thread. */
    virtual bool getTimeRange (int index, double* minMs, double* maxMs) const = 0;

    /** Applies a time in ms (normalised false) or the free normalised value (true) to a tempo-capable
        parameter; other indexes are ignored. Caller's thread. */
    virtual void setTimeValue (int index, bool normalised, double value) = 0;
};

} // namespace fx
