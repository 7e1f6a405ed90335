#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace remote_media
{

/** Sets the launch options of a sharing dialog window of the title and background: closed by the escape
    key, not resizable, centred on the screen, with the native title bar. Message thread. */
void setSharingDialogOptions (juce::DialogWindow::LaunchOptions& options, const juce::String& title,
                              juce::Colour background);

/** Creates the window of the options, always on top, and runs its modal loop; the modal result. The window
    is deleted afterwards (not a content it does not own). Message thread. */
int runDialogModally (juce::DialogWindow::LaunchOptions& options);

/** Runs a form in a modal sharing dialog window of the title, in its look's window background; the window
    does not own the form. The modal result. Message thread. */
int runFormModally (juce::Component& form, const juce::String& title);

/** Ends the modal state of the form's dialog window with the result and hides the form; nothing without a
    dialog window. Message thread. */
void closeParentDialog (juce::Component& form, int result);

} // namespace remote_media
