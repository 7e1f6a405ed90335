/*
 * Prints a time as its short date alone, and pairs the type with DateEditor.
 */
#include "foundation/lube/DateType.h"

#include "foundation/lube/DateEditor.h"

#include "foundation/vice/DateTexts.h"

namespace lube
{

const DateType& DateType::getInstance()
{
    static const auto* const instance = new DateType();
    return *instance;
}

bool DateType::isPrettyPrintable (const ValueData&) const
{
    return true;
}

juce::String DateType::prettyPrint (const ValueData& data) const
{
    const auto ms = read (data);
    // 0 means no date and gives empty text; 1 ms already prints as a date.
    return ms == 0 ? juce::String() : vice::shortDateText (juce::Time (ms));
}

bool DateType::isEditable (const ValueData&) const
{
    return true;
}

ValueEditor* DateType::createEditor (const ValueData&) const
{
    return new DateEditor();
}

bool DateType::acceptsEditor (const ValueData&, const ValueEditor* editor) const
{
    // The test is on the class: a DateAndTimeEditor is refused although it is a
    // CalendarValueEditor too.
    return dynamic_cast<const DateEditor*> (editor) != nullptr;
}

} // namespace lube
