/*
 * Lends an existing calendar to a menu as one item, turning its date change into the item's
 * trigger.
 */
#include "foundation/vice/PopupMenuCalendarComponent.h"

namespace vice
{

// The false turns off triggering by mouse click, so a click that selects no date leaves the menu
// open.
PopupMenuCalendarComponent::PopupMenuCalendarComponent (CalendarComponent& calendarToShow)
    : juce::PopupMenu::CustomComponent (false), calendar (&calendarToShow)
{
    calendar->addListener (this);
    calendar->setBounds (0, 0, 200, 150);
    addAndMakeVisible (*calendar);
}

PopupMenuCalendarComponent::~PopupMenuCalendarComponent()
{
    calendar->removeListener (this);
}

void PopupMenuCalendarComponent::getIdealSize (int& idealWidth, int& idealHeight)
{
    idealWidth = 200;
    idealHeight = 150;
}

void PopupMenuCalendarComponent::selectedDateChanged (CalendarComponent&)
{
    triggerMenuItem();
}

} // namespace vice
