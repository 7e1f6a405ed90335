/*
 * Binds the calendar editor to the shared DateAndTimeType, which is never destroyed.
 */
#include "foundation/lube/DateAndTimeEditor.h"

#include "foundation/lube/DateAndTimeType.h"

namespace lube
{

DateAndTimeEditor::DateAndTimeEditor() : CalendarValueEditor (DateAndTimeType::getInstance()) {}

} // namespace lube
