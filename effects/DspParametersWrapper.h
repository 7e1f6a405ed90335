#pragma once

#include "effects/Dsp.h"
#include "effects/ParametersWrapper.h"

namespace fx
{

/** The parameters of a DSP block as an effect sees them: every visible parameter, those of kind 6 (a
    time in the block's own unit) tempo-capable within their bounds. Owned by the effect. */
class DspParametersWrapper final : public ParametersWrapper
{
public:
    /** The kind of a block parameter that holds a time. */
    static constexpr int32_t kTimeKind = 6;

    /** Describes the parameters of `dsp` (not owned; the effect's unit owns it). Main thread. */
    explicit DspParametersWrapper (xfx::Dsp* block) noexcept : dsp (block) {}

    bool hasTimeTweaks() const override;
    bool needsTweakPoller() const override { return false; }
    int getNumParameters() const override { return dsp->getParameterCount(); }
    void describeParameters (std::vector<ParameterDescription>& out) const override;
    bool getTimeRange (int index, double* minMs, double* maxMs) const override;

    /** Sets parameter `index` (whatever its kind) to a value in its own unit, or to the free normalised
        value between its bounds, in single precision. Caller's thread. */
    void setTimeValue (int index, bool normalised, double value) override;

private:
    xfx::Dsp* dsp;
};

} // namespace fx
