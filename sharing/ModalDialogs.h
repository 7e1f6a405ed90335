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

/** What a kept window calls once its modal state ends, given the window (still showing) and the modal
    result: it may tidy the window up, and answers what to call once the window is hidden, or null. */
using KeptWindowEnd = std::function<std::function<void()> (juce::DialogWindow& window, int result)>;

/** Shows the window (its content, size and place set) always on top and modal without a loop of its own,
    kept by the service manager (ServiceManager::keepUploadWindow), and returns at once. Once its modal
    state ends, `end` runs, the window hides and what `end` answered is called; the manager lets the window
    go afterwards. A window the manager's end takes down first runs nothing, so `end` need hold no more
    than what goes with the window. Without a manager nothing shows and the window is deleted: null then,
    else the window. Message thread. */
juce::DialogWindow* showKeptWindow (std::unique_ptr<juce::DialogWindow> window, KeptWindowEnd end);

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
