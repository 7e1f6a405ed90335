#pragma once

#include "foundation/lube/CalendarValueEditor.h"

namespace lube
{

/** The editor of Date values: a day picked in its calendar pop-up is stored as a Date value. Message
    thread only. */
class DateEditor : public CalendarValueEditor
{
public:
    /** Edits nothing. Message thread only. */
    DateEditor();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DateEditor)
};

} // namespace lube
