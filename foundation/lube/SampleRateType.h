#pragma once

#include "foundation/lube/DoubleType.h"

namespace lube
{

/** A sample rate in hertz, shown as "44100 Hz", or "N/A" when not above 0. The text form is the plain number.
 */
class SampleRateType : public DoubleType
{
public:
    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const SampleRateType& getInstance();

    /** The display text (see the class). */
    bool isPrettyPrintable (const ValueData& data) const override;
    juce::String prettyPrint (const ValueData& data) const override;

protected:
    SampleRateType() = default;
};

} // namespace lube
