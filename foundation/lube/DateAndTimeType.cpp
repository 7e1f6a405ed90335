/*
 * Prints a time as short date and time of day, and pairs the type with DateAndTimeEditor.
 */
#include "foundation/lube/DateAndTimeType.h"

#include "foundation/lube/DateAndTimeEditor.h"

#include "foundation/vice/DateTexts.h"

namespace lube
{

const DateAndTimeType& DateAndTimeType::getInstance()
{
    static const auto* const instance = new DateAndTimeType();
    return *instance;
}

bool DateAndTimeType::isPrettyPrintable (const ValueData&) const
{
    return true;
}

juce::String DateAndTimeType::prettyPrint (const ValueData& data) const
{
    const auto ms = read (data);
    // 0 stands for no time, so the instant 1 January 1970 00:00 UTC also prints as empty text.
    if (ms == 0)
        return {};

    const juce::Time time (ms);
    return vice::shortDateText (time) + "-" + vice::timeText (time, true);
}

bool DateAndTimeType::isEditable (const ValueData&) const
{
    return true;
}

ValueEditor* DateAndTimeType::createEditor (const ValueData&) const
{
    return new DateAndTimeEditor();
}

bool DateAndTimeType::acceptsEditor (const ValueData&, const ValueEditor* editor) const
{
    // A null editor fails the cast too, so it is refused.
    return dynamic_cast<const DateAndTimeEditor*> (editor) != nullptr;
}

} // namespace lube
