/*
 * Extends the inherited hours, minutes and seconds text with a three-digit millisecond part.
 */
#include "foundation/lube/RelativeTimeMsecType.h"

namespace lube
{

const RelativeTimeMsecType& RelativeTimeMsecType::getInstance()
{
    static const auto* const instance = new RelativeTimeMsecType();
    return *instance;
}

bool RelativeTimeMsecType::isPrettyPrintable (const ValueData&) const
{
    return true;
}

juce::String RelativeTimeMsecType::prettyPrint (const ValueData& data) const
{
    auto text = RelativeTimeType::prettyPrint (data);
    // The base text is empty below one whole millisecond, and it stays empty here instead of
    // becoming ":000".
    if (text.isEmpty())
        return text;

    const auto ms = relativeTimeTypeWholeMilliseconds (read (data)) % 1000;
    // Pads to three digits: 7 becomes "007", 45 becomes "045".
    text << ":" << (ms < 100 ? "0" : "") << (ms <= 9 ? "0" : "") << ms;
    return text;
}

} // namespace lube
