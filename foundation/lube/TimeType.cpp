/*
 * Shows a millisecond time as local date and time, through one shared instance.
 */
#include "foundation/lube/TimeType.h"

namespace lube
{

const TimeType& TimeType::getInstance()
{
    static const auto* const instance = new TimeType();
    return *instance;
}

bool TimeType::isPrettyPrintable (const ValueData&) const
{
    return true;
}

juce::String TimeType::prettyPrint (const ValueData& data) const
{
    const auto ms = read (data);
    // In a UTC zone 90000000 gives "01/02/70-01:00"; zero gives an empty text.
    return ms == 0 ? juce::String() : juce::Time (ms).formatted ("%m/%d/%y-%H:%M");
}

} // namespace lube
