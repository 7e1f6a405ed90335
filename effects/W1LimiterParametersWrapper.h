#pragma once

#include "effects/EmptyParametersWrapper.h"

namespace fx
{

/** The limiter's wrapper: four parameters, none tempo-capable, and a tweak poller for the limit
    amount. Owned by the effect. */
class W1LimiterParametersWrapper final : public EmptyParametersWrapper
{
public:
    bool needsTweakPoller() const override { return true; }
    int getNumParameters() const override { return 4; }
};

} // namespace fx
