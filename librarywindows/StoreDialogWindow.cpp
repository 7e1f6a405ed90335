/*
 * Hosts the store panel in a desktop window and keeps that window above the program's others while
 * the program is active. fillLaunchOptions creates the panel inside the options, and the
 * constructor then moves it into the window. After that, showInFront and setPage drive the window,
 * and each change of keyboard focus decides again whether it stays on top.
 */
#include "librarywindows/StoreDialogWindow.h"

#include "librarywindows/StoreComponent.h"

#include "foundation/vice/Window.h"

namespace torvane_engine
{

void StoreDialogWindow::fillLaunchOptions (juce::DialogWindow::LaunchOptions& options,
                                           const StoreServices& services)
{
    options.dialogTitle = "Store";
    options.dialogBackgroundColour = juce::Colour (kBackgroundColour);
    // The options own the panel until a window takes it, so options that are dropped unused delete
    // it.
    options.content.setOwned (new StoreComponent (services));
    options.escapeKeyTriggersCloseButton = false;
    options.useNativeTitleBar = true;
    options.resizable = true;
    options.useBottomRightCornerResizer = false;
}

StoreDialogWindow::StoreDialogWindow (juce::DialogWindow::LaunchOptions& options,
                                      const StoreServices& theServices)
    : juce::DialogWindow (options.dialogTitle, options.dialogBackgroundColour,
                          options.escapeKeyTriggersCloseButton, false),
      services (theServices)
{
    // Added here rather than by the base, whose constructor cannot ask for this window's style.
    addToDesktop (getDesktopWindowStyleFlags());

    // The title bar first: the window then takes the content's size as its own client area.
    setUsingNativeTitleBar (options.useNativeTitleBar);

    // Ownership follows the options: owned content is deleted with the window, other content is
    // only shown. release() empties the options, so they can supply content to one window only.
    // The `true` makes the window resize itself to fit the content.
    if (options.content.willDeleteObject())
        setContentOwned (options.content.release(), true);
    else
        setContentNonOwned (options.content.release(), true);

    setResizable (options.resizable, options.useBottomRightCornerResizer);
    vice::centreAroundOtherDesktopWindow (this);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

StoreDialogWindow::~StoreDialogWindow()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    clearContentComponent();
}

StoreComponent* StoreDialogWindow::getStoreComponent() const
{
    // Null when there is no content or it is another kind of component, so callers must check.
    return dynamic_cast<StoreComponent*> (getContentComponent());
}

int StoreDialogWindow::getDesktopWindowStyleFlags() const
{
    return kStyleFlags;
}

void StoreDialogWindow::closeButtonPressed()
{
    // Only a request: the window neither hides nor deletes itself here.
    StoreWindowHook::requestHide();
}

void StoreDialogWindow::globalFocusChanged (juce::Component*)
{
    // A hidden window must not be brought forward by focus moving elsewhere.
    if (!isVisible())
        return;

    if (services.isApplicationActive())
    {
        setAlwaysOnTop (true);
        return;
    }

    setAlwaysOnTop (false);
    // Keyboard focus is taken only if one of the program's own components holds it.
    toFront (juce::Component::getCurrentlyFocusedComponent() != nullptr);
}

void StoreDialogWindow::showInFront()
{
    setAlwaysOnTop (true);
    setVisible (true);
    toFront (true);
}

void StoreDialogWindow::setPage (int index)
{
    if (auto* panel = getStoreComponent())
        panel->setPage (index);
}

} // namespace torvane_engine
