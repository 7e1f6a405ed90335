/*
 * Binds the calendar editor to the shared DateType, which is never destroyed.
 */
#include "foundation/lube/DateEditor.h"

#include "foundation/lube/DateType.h"

namespace lube
{

DateEditor::DateEditor() : CalendarValueEditor (DateType::getInstance()) {}

} // namespace lube
