#pragma once

#include "foundation/lube/RelativeTimeType.h"

namespace lube
{

/** A duration in seconds, shown as hours, minutes, seconds and milliseconds ("01:02:05:500"). The text form
 * is the plain number. */
class RelativeTimeMsecType : public RelativeTimeType
{
public:
    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const RelativeTimeMsecType& getInstance();

    /** The display text (see the class). */
    bool isPrettyPrintable (const ValueData& data) const override;
    juce::String prettyPrint (const ValueData& data) const override;

protected:
    RelativeTimeMsecType() = default;
};

} // namespace lube
