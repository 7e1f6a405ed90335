/*
 * Translates a block's visible parameters into descriptions for the effect and sets them in their
 * own unit or by position between their bounds. Whether a parameter counts as a time depends on
 * its kind alone.
 */
#include "effects/DspParametersWrapper.h"

namespace fx
{

bool DspParametersWrapper::hasTimeTweaks() const
{
    for (int i = 0; i < dsp->getParameterCount(); ++i)
        if (dsp->getParameterInfo (i).kind == kTimeKind)
            return true;
    return false;
}

void DspParametersWrapper::describeParameters (std::vector<ParameterDescription>& out) const
{
    const int count = dsp->getParameterCount();
    out.resize (static_cast<size_t> (count));
    for (int i = 0; i < count; ++i)
    {
        const auto& p = dsp->getParameterInfo (i);
        auto& entry = out[static_cast<size_t> (i)];
        entry.name = p.name;
        entry.isTimeCapable = p.kind == kTimeKind ? 1 : 0;
        // This is the default, not the current value: a default of 250 between 0 and 1000 is
        // described as 0.25.
        entry.value = static_cast<double> ((p.defaultValue - p.minimum) / (p.maximum - p.minimum));
    }
}

bool DspParametersWrapper::getTimeRange (int index, double* minMs, double* maxMs) const
{
    // When the result is false, both outputs are left as they were.
    if (index < 0 || index >= dsp->getParameterCount())
        return false;
    const auto& p = dsp->getParameterInfo (index);
    if (p.kind != kTimeKind)
        return false;
    *minMs = static_cast<double> (p.minimum);
    *maxMs = static_cast<double> (p.maximum);
    return true;
}

void DspParametersWrapper::setTimeValue (int index, bool normalised, double value)
{
    if (index < 0 || index >= dsp->getParameterCount())
        return;
    if (!normalised)
    {
        dsp->setParameter (index, static_cast<float> (value));
        return;
    }
    const auto& p = dsp->getParameterInfo (index);
    // Nothing is clamped on either path: with bounds 0 and 500, 0.5 stores 250 and 1.2 stores 600.
    dsp->setParameter (index, p.minimum + (p.maximum - p.minimum) * static_cast<float> (value));
}

} // namespace fx
