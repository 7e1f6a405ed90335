#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace control
{

/** The base of the learn windows: an alert window without icon or associated component. Message thread. */
class LiveMapperWindow : public juce::AlertWindow
{
public:
    LiveMapperWindow (const juce::String& title, const juce::String& message)
        : juce::AlertWindow (title, message, juce::MessageBoxIconType::NoIcon, nullptr),
          shownMessage (message)
    {
    }

    /** Replaces the message and keeps it. */
    void showMessage (const juce::String& message)
    {
        shownMessage = message;
        setMessage (message);
    }

    /** The message shown. */
    const juce::String& getShownMessage() const noexcept { return shownMessage; }

    /** The button of the result (OK 0, Cancel 1), or null. */
    juce::Button* getButton (int result) const
    {
        for (auto* child : getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                if (button->getCommandID() == result)
                    return button;
        return nullptr;
    }

    /** Sends every button's clicks to the handler, instead of ending the modal state. */
    template <typename Handler> void routeButtonClicks (Handler handler)
    {
        for (auto* child : getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                button->onClick = [handler, button] { handler (button); };
    }

private:
    juce::String shownMessage;

    JUCE_DECLARE_NON_COPYABLE (LiveMapperWindow)
};

} // namespace control
