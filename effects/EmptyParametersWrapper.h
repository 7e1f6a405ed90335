#pragma once

#include "effects/ParametersWrapper.h"

namespace fx
{

/** A wrapper of no parameters; wrappers that only announce a tweak poller derive from it. */
class EmptyParametersWrapper : public ParametersWrapper
{
public:
    bool hasTimeTweaks() const override { return false; }
    bool needsTweakPoller() const override { return false; }
    int getNumParameters() const override { return 0; }
    void describeParameters (std::vector<ParameterDescription>&) const override {}
    bool getTimeRange (int, double*, double*) const override { return false; }
    void setTimeValue (int, bool, double) override {}
};

} // namespace fx
