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

private:
    juce::String shownMessage;

    JUCE_DECLARE_NON_COPYABLE (LiveMapperWindow)
};

} // namespace control
