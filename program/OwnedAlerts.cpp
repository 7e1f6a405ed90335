#include "program/OwnedAlerts.h"

namespace program
{

OwnedAlerts::~OwnedAlerts()
{
    box.reset();
}

void OwnedAlerts::show (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                        const juce::StringArray& buttons, std::function<void (int)> answered)
{
    const auto count = juce::jlimit (1, 3, buttons.size());
    const auto button = [&buttons] (int i) { return i < buttons.size() ? buttons[i] : juce::String(); };
    box.reset (juce::LookAndFeel::getDefaultLookAndFeel().createAlertWindow (
        title, message, buttons.isEmpty() ? TRANS ("OK") : button (0), button (1), button (2), icon, count,
        nullptr));

    // The manager ends the box's modal state before it calls back, and holds no other pointer to it.
    box->enterModalState (true,
                          juce::ModalCallbackFunction::create (
                              [this, alive = std::weak_ptr<bool> (token),
                               shown = juce::Component::SafePointer<juce::Component> (box.get()),
                               answered = std::move (answered)] (int result)
                              {
                                  if (alive.expired() || shown == nullptr || shown != box.get())
                                      return;
                                  box.reset();
                                  if (answered)
                                      answered (result);
                              }),
                          false);
}

} // namespace program
