/*
 * Has JUCE's default look and feel build the alert box and gives it to the owned modal window,
 * whose callback passes the result on.
 */
#include "program/OwnedAlerts.h"

namespace program
{

void OwnedAlerts::show (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                        const juce::StringArray& buttons, std::function<void (int)> answered)
{
    // An empty list counts as one button, labelled OK.
    const auto count = juce::jlimit (1, 3, buttons.size());
    const auto button = [&buttons] (int i) { return i < buttons.size() ? buttons[i] : juce::String(); };
    box.show (
        std::unique_ptr<juce::AlertWindow> (juce::LookAndFeel::getDefaultLookAndFeel().createAlertWindow (
            title, message, buttons.isEmpty() ? TRANS ("OK") : button (0), button (1), button (2), icon,
            count, nullptr)),
        [answered = std::move (answered)] (int result, auto gone)
        {
            // Emptied first, since answered may call show again.
            gone.reset();
            if (answered)
                answered (result);
        });
}

} // namespace program
