/*
 * Builds the offer dialog's three buttons and swaps the text component it owns.
 */
#include "program/UpdateAlertWindow.h"

namespace program
{

UpdateAlertWindow::UpdateAlertWindow() : juce::AlertWindow ({}, {}, juce::MessageBoxIconType::InfoIcon)
{
    addButton (juce::translate ("Download"), download, juce::KeyPress (juce::KeyPress::returnKey));
    addButton (juce::translate ("Forget"), forget);
    addButton (juce::translate ("Later"), later, juce::KeyPress (juce::KeyPress::escapeKey));
}

void UpdateAlertWindow::setMessageComponent (std::unique_ptr<juce::Component> component)
{
    // The old component leaves the dialog before the assignment deletes it; index 0 finds it while
    // no other custom component is added.
    if (message != nullptr)
        removeCustomComponent (0);

    message = std::move (component);

    if (message != nullptr)
        addCustomComponent (message.get());
}

} // namespace program
