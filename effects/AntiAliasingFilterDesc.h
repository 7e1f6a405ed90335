#pragma once

#include "effects/IIRFilterDesc.h"

namespace brx
{

/** A descriptor of type 9 (anti-aliasing low-pass, independent of the rate). Its `cutoff` is the base
   record's `frequency` field: above 1 a ratio (Nyquist ÷ cutoff), up to 1 a fraction of Nyquist. Owner's
   thread. */
class AntiAliasingFilterDesc : public IIRFilterDesc
{
public:
    /** The cut-off as a ratio or a fraction of Nyquist. */
    double getCutoff() const noexcept { return frequency; }

    /** Sets the cut-off as a ratio or a fraction of Nyquist. */
    void setCutoff (double cutoff) noexcept { frequency = cutoff; }
};

} // namespace brx
