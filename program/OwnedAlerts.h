#pragma once

#include "foundation/vice/OwnedModalWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace program
{

/** Alert boxes that belong to an object: each is shown with enterModalState, never a modal loop of its own,
    so that a plug-in's host may delete the object while a box is up; deleting the alerts takes down the
    box that is up, and no answer comes after that. The box is the one JUCE's own message boxes make (the
    default look and feel's), with their results: one button gives 0; two give 1 and 0; three give 1, 2
    and 0; Escape or closing gives 0. */
class OwnedAlerts
{
public:
    /** Shows a box with one to three buttons (an empty list gives "OK"), taking down one still up; answered
        gets the result on the message thread once the box is answered, unless the alerts went first.
        Message thread. */
    void show (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
               const juce::StringArray& buttons = {}, std::function<void (int)> answered = {});

    /** Whether a box is up. Message thread. */
    bool isShowing() const noexcept { return box.isShowing(); }

private:
    vice::OwnedModalWindow<juce::AlertWindow> box;
};

} // namespace program
