#pragma once

#include "foundation/lube/CustomValueEditor.h"

#include "foundation/vice/CalendarComponentListener.h"

namespace lube
{

class Type;

/** The shared body of the date editors: drawn as a combo box showing the value, it opens a month calendar
    in a pop-up menu on a mouse release or on Return, cursor up or cursor down. The day picked goes into a
    working copy of the value, which is stored back when the pop-up closes (also when it was dismissed).
    It edits every value. Message thread only. */
class CalendarValueEditor : public CustomValueEditor<juce::Component>, public vice::CalendarComponentListener
{
public:
    /** Leaves an open pop-up's calendar and closes the menu. Message thread only. */
    ~CalendarValueEditor() override;

    /** Every value. Message thread only. */
    bool canEdit (const Value* value) const override;
    /** Nothing: the editor repaints on focus, mouse and a picked day only. Message thread only. */
    void valueDataChanged (const Value* value) override;

    /** The combo-box drawing with its button, a focus frame and the value. Message thread only. */
    void paintSurface (juce::Graphics& g, const Style& style) override;
    /** The drawing box covers the editor. Message thread only. */
    void resized() override;

    /** A release anywhere opens the pop-up; the others repaint. Message thread only. */
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    /** Return, cursor up and cursor down open the pop-up and are consumed; other keys are not. Message
        thread only. */
    bool keyPressed (const juce::KeyPress& key) override;
    /** Repaint. Message thread only. */
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

    /** The day picked goes into the working value, at the calendar's noon. Message thread only. */
    void selectedDateChanged (vice::CalendarComponent& calendar) override;

    /** Opens the pop-up and returns at once, with no loop of its own; the working value is stored when it
        closes, and nothing once the editor went (the pop-up goes with it). Nothing without a value or with
        the pop-up already open. Message thread only. */
    void showPopup();

    /** Whether the pop-up is open. Message thread only. */
    bool isPopupOpen() const noexcept { return openCalendar != nullptr; }

protected:
    /** An editor storing picked days as values of the type (a date or a date-and-time type). */
    explicit CalendarValueEditor (const Type& dateType);

private:
    const Type& dateType;
    Value working;
    juce::ComboBox drawingBox;
    vice::CalendarComponent* openCalendar = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CalendarValueEditor)
};

} // namespace lube
