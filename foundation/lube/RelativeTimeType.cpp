/*
 * Formats a duration in seconds as clock text and supplies its editor. The two static helpers turn
 * doubles into integers for this type, its millisecond variant and the editor, so they all
 * truncate alike.
 */
#include "foundation/lube/RelativeTimeType.h"

#include "foundation/lube/RelativeTimeEditor.h"

#include <cmath>

namespace lube
{

const RelativeTimeType& RelativeTimeType::getInstance()
{
    static const auto* const instance = new RelativeTimeType();
    return *instance;
}

int64_t RelativeTimeType::relativeTimeTypeWholeMilliseconds (double seconds) noexcept
{
    const double ms = std::trunc (seconds * 1000.0);
    // Tested after the multiplication, so a finite input whose product overflows to infinity also
    // gives 0.
    if (!std::isfinite (ms))
        return 0;
    // 9.2e18 lies just inside the 64-bit range, which keeps the cast defined.
    return static_cast<int64_t> (juce::jlimit (-9.2e18, 9.2e18, ms));
}

int32_t RelativeTimeType::relativeTimeTypeWhole32 (double number) noexcept
{
    if (!std::isfinite (number))
        return 0;
    // Both limits are exact as doubles, so the cast cannot leave the 32-bit range.
    return static_cast<int32_t> (juce::jlimit (-2147483648.0, 2147483647.0, std::trunc (number)));
}

bool RelativeTimeType::isPrettyPrintable (const ValueData&) const
{
    return true;
}

juce::String RelativeTimeType::prettyPrint (const ValueData& data) const
{
    const double seconds = read (data);
    // Half a second is 500 milliseconds and passes, giving "00:00".
    if (relativeTimeTypeWholeMilliseconds (seconds) == 0)
        return {};

    juce::String text;
    const auto hours = relativeTimeTypeWhole32 (seconds / 3600.0);
    if (hours > 0)
        text << (hours <= 9 ? "0" : "") << hours << ":";

    // For 3725 seconds this is 62 % 60 = 2, printed "02" after the hours "01:".
    const auto minutes = relativeTimeTypeWhole32 (seconds / 60.0) % 60;
    text << (minutes <= 9 ? "0" : "") << minutes << ":";

    const auto secs = relativeTimeTypeWhole32 (seconds) % 60;
    text << (secs <= 9 ? "0" : "") << secs;
    return text;
}

bool RelativeTimeType::isEditable (const ValueData&) const
{
    return true;
}

ValueEditor* RelativeTimeType::createEditor (const ValueData&) const
{
    return new RelativeTimeEditor();
}

bool RelativeTimeType::acceptsEditor (const ValueData&, const ValueEditor* editor) const
{
    return dynamic_cast<const RelativeTimeEditor*> (editor) != nullptr;
}

} // namespace lube
