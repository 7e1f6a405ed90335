#include "sharing/ModalDialogs.h"

namespace remote_media
{

void setSharingDialogOptions (juce::DialogWindow::LaunchOptions& options, const juce::String& title,
                              juce::Colour background)
{
    options.dialogTitle = title;
    options.dialogBackgroundColour = background;
    options.escapeKeyTriggersCloseButton = true;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;
    options.useNativeTitleBar = true;
    options.componentToCentreAround = nullptr;
}

int runDialogModally (juce::DialogWindow::LaunchOptions& options)
{
    std::unique_ptr<juce::DialogWindow> window (options.create());
    window->setAlwaysOnTop (true);
    return window->runModalLoop();
}

int runFormModally (juce::Component& form, const juce::String& title)
{
    juce::DialogWindow::LaunchOptions options;
    setSharingDialogOptions (options, title,
                             form.getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
    options.content.setNonOwned (&form);
    return runDialogModally (options);
}

void closeParentDialog (juce::Component& form, int result)
{
    if (auto* window = form.findParentComponentOfClass<juce::DialogWindow>())
    {
        window->exitModalState (result);
        form.setVisible (false);
    }
}

} // namespace remote_media
