#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace remote_media
{

/** Sets the launch options of a sharing dialog window of the title and background: closed by the escape
    key, not resizable, centred on the screen, with the native title bar. Message thread. */
void setSharingDialogOptions (juce::DialogWindow::LaunchOptions& options, const juce::String& title,
                              juce::Colour background);

/** Shows the form in a sharing dialog window of the title, in its look's window background, always on top
    and modal without a loop of its own: it returns at once. The window owns the form, and the service
    manager keeps the window (ServiceManager::keepUploadWindow). Once the window closes (closeParentDialog,
    or its close button: 0) it hides and `closed` is called with the modal result, once; the manager lets
    the window go after that call, and a window the manager's end takes down first calls nothing. `closed`,
    with whatever it holds (what the form uses), goes with the window. Without a manager nothing shows and
    nothing is called: null then, else the window. Message thread. */
juce::DialogWindow* showFormWindow (std::unique_ptr<juce::Component> form, const juce::String& title,
                                    std::function<void (int result)> closed);

/** Ends the modal state of the form's dialog window with the result and hides the form; nothing without a
    dialog window. Message thread. */
void closeParentDialog (juce::Component& form, int result);

} // namespace remote_media
