#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** The window the layout manager opens for the skin when the program gives it no host. It is on the
    desktop from construction. Message thread. */
class ApplicationMainWindow : public juce::DocumentWindow
{
public:
    /** A window with the name, background and title-bar buttons, put on the desktop. */
    ApplicationMainWindow (const juce::String& name, juce::Colour background, int requiredButtons);

    /** Asks the application to quit, through its quit path (which saves the skin state); without an
        application object, stops the message loop. */
    void closeButtonPressed() override;
};

} // namespace maquillage
