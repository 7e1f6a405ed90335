#include "foundation/lube/CalendarValueEditor.h"

#include "foundation/lube/DateAndTimeType.h"
#include "foundation/lube/DateType.h"
#include "foundation/lube/TimeType.h"

#include "foundation/vice/CalendarComponent.h"
#include "foundation/vice/PopupMenuCalendarComponent.h"

namespace lube
{

namespace calendar_value_editor_detail
{
    const juce::Colour lightGrey (230, 230, 230);

    // The pop-up's dark look; the weekday colours go into the shared style, for every later calendar too.
    void recolour (vice::CalendarComponent& calendar)
    {
        calendar.setHeaderBand (true, juce::Colour (0xff555555));
        calendar.setBackgroundColour (juce::Colour (0xff151515));
        for (int i = 0; i < vice::CalendarComponent::kNumDayCells; ++i)
            calendar.getDayCell (i).setHighlightColour (lightGrey);
        calendar.setBorder (false, calendar.findColour (juce::ComboBox::outlineColourId));

        for (auto& pair : vice::CalendarStyle::getDefault().weekdayColours)
            pair = {lightGrey, juce::Colour (0x00ffffff)};

        calendar.refresh();
    }

    // Milliseconds since 1970 of a time value; a value of another type starts on today.
    int64_t startOf (const Value& value)
    {
        const auto* type = value.getType();
        const bool holdsTime = dynamic_cast<const TimeType*> (type) != nullptr;
        const int64_t milliseconds = holdsTime ? value.getInt64() : 0;
        return milliseconds != 0 ? milliseconds : juce::Time::currentTimeMillis();
    }
} // namespace calendar_value_editor_detail

CalendarValueEditor::CalendarValueEditor (const Type& typeOfDates) : dateType (typeOfDates)
{
    addChildComponent (drawingBox);
    setWantsKeyboardFocus (true);
}

CalendarValueEditor::~CalendarValueEditor()
{
    // The pop-up may still be up: it must no longer reach this editor.
    if (openCalendar != nullptr)
    {
        openCalendar->removeListener (this);
        openCalendar = nullptr;
        juce::PopupMenu::dismissAllActiveMenus();
    }
}

bool CalendarValueEditor::canEdit (const Value*) const
{
    return true;
}

void CalendarValueEditor::valueDataChanged (const Value*) {}

void CalendarValueEditor::paintSurface (juce::Graphics& g, const Style& style)
{
    const int w = getWidth();
    const int h = getHeight();

    getLookAndFeel().drawComboBox (g, w, h, isMouseButtonDown(), w - (h - 4), 0, h - 4, h, drawingBox);

    if (isEnabled() && hasKeyboardFocus (false))
    {
        g.setColour (findColour (juce::TextButton::buttonColourId));
        g.drawRect (0, 0, w, h, 2);
    }

    getValue().paint (g, {1, 1, w - h + 3, h - 2}, style);
}

void CalendarValueEditor::resized()
{
    drawingBox.setBounds (getLocalBounds());
}

void CalendarValueEditor::mouseEnter (const juce::MouseEvent&)
{
    repaint();
}

void CalendarValueEditor::mouseExit (const juce::MouseEvent&)
{
    repaint();
}

void CalendarValueEditor::mouseDown (const juce::MouseEvent&)
{
    repaint();
}

void CalendarValueEditor::mouseUp (const juce::MouseEvent&)
{
    repaint();
    showPopup();
}

bool CalendarValueEditor::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::returnKey && key != juce::KeyPress::upKey && key != juce::KeyPress::downKey)
        return false;

    showPopup();
    return true;
}

void CalendarValueEditor::focusGained (FocusChangeType)
{
    repaint();
}

void CalendarValueEditor::focusLost (FocusChangeType)
{
    repaint();
}

void CalendarValueEditor::selectedDateChanged (vice::CalendarComponent& calendar)
{
    const auto milliseconds = calendar.getSelectedDate().toMilliseconds();

    if (&dateType == &DateAndTimeType::getInstance())
        working.setDateAndTime (milliseconds);
    else
        working.setDate (milliseconds);

    repaint();
}

void CalendarValueEditor::showPopup()
{
    if (!hasValue() || openCalendar != nullptr)
        return;

    working = getValue();

    // No loop of its own: a plug-in's host may delete the editor while the menu is up. The calendar is the
    // menu callback's, which the framework deletes after the menu's window: it outlives the item showing
    // it, whether or not the editor went first.
    auto calendar =
        std::make_shared<vice::CalendarComponent> (juce::String(), vice::CalendarStyle::getDefault());
    calendar->setDate (juce::Time (calendar_value_editor_detail::startOf (working)), true);
    calendar->addListener (this);
    calendar_value_editor_detail::recolour (*calendar);

    juce::ReferenceCountedObjectPtr<vice::PopupMenuCalendarComponent> item (
        new vice::PopupMenuCalendarComponent (*calendar));
    juce::PopupMenu menu;
    juce::PopupMenu::Item entry;
    entry.itemID = 1;
    entry.customComponent = item;
    menu.addItem (std::move (entry));

    openCalendar = calendar.get();
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                        [self = juce::Component::SafePointer<CalendarValueEditor> (this), calendar] (int)
                        {
                            // An editor that went has left the calendar already.
                            if (self == nullptr)
                                return;
                            self->openCalendar = nullptr;
                            calendar->removeListener (self.getComponent());
                            if (auto value = self->getEditedValue(); value != nullptr)
                                *value = self->working;
                        });
}

} // namespace lube
