#pragma once

#include "foundation/lube/CalendarValueEditor.h"

namespace lube
{

/** The editor of DateAndTime values: a day picked in its calendar pop-up is stored as a DateAndTime value.
   Message thread only. */
class DateAndTimeEditor : public CalendarValueEditor
{
public:
    /** Edits nothing. Message thread only. */
    DateAndTimeEditor();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DateAndTimeEditor)
};

} // namespace lube
