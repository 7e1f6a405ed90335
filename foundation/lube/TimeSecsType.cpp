/*
 * Shows a millisecond time as local hours, minutes and seconds, through one shared instance.
 */
#include "foundation/lube/TimeSecsType.h"

namespace lube
{

const TimeSecsType& TimeSecsType::getInstance()
{
    static const auto* const instance = new TimeSecsType();
    return *instance;
}

bool TimeSecsType::isPrettyPrintable (const ValueData&) const
{
    return true;
}

juce::String TimeSecsType::prettyPrint (const ValueData& data) const
{
    const auto ms = read (data);
    // Zero means no time, so it gives an empty text, not a time of day.
    return ms == 0 ? juce::String() : juce::Time (ms).formatted ("%H:%M:%S");
}

} // namespace lube
