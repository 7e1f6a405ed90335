#pragma once

#include "foundation/vice/CalendarComponent.h"
#include "foundation/vice/CalendarComponentListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

/** A calendar as the custom item of a pop-up menu, which closes with the item's identifier as soon as a
    date is selected. The calendar (not owned) is a plain child and outlives this item. Message thread. */
class PopupMenuCalendarComponent : public juce::PopupMenu::CustomComponent, public CalendarComponentListener
{
public:
    /** Listens to the calendar and shows it at (0, 0, 200, 150). Message thread only. */
    explicit PopupMenuCalendarComponent (CalendarComponent& calendar);

    /** Stops listening to the calendar. Message thread only. */
    ~PopupMenuCalendarComponent() override;

    /** 200 by 150. Message thread only. */
    void getIdealSize (int& idealWidth, int& idealHeight) override;

    /** Triggers the menu item, closing the menu. Message thread only. */
    void selectedDateChanged (CalendarComponent&) override;

private:
    CalendarComponent* calendar;
};

} // namespace vice
