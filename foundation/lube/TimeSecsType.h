#pragma once

#include "foundation/lube/TimeType.h"

namespace lube
{

/** A point in time shown as the local time of day with seconds. The text form is the plain number. */
class TimeSecsType : public TimeType
{
public:
    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const TimeSecsType& getInstance();

    /** The display text (see the class). */
    bool isPrettyPrintable (const ValueData& data) const override;
    juce::String prettyPrint (const ValueData& data) const override;

protected:
    TimeSecsType() = default;
};

} // namespace lube
