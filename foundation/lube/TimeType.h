#pragma once

#include "foundation/lube/Int64Type.h"

namespace lube
{

/** A point in time in milliseconds since 1970 UTC (0 means none), shown in local time as "%m/%d/%y-%H:%M".
 * The text form is the plain number. */
class TimeType : public Int64Type
{
public:
    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const TimeType& getInstance();

    /** The display text (see the class). */
    bool isPrettyPrintable (const ValueData& data) const override;
    juce::String prettyPrint (const ValueData& data) const override;

protected:
    TimeType() = default;
};

} // namespace lube
