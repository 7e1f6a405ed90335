#include "sharing/ModalDialogs.h"

#include "sharing/ServiceManager.h"

#include <utility>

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

namespace
{
    /** A form's window holding what is called when it closes. */
    class FormWindow : public juce::DialogWindow
    {
    public:
        FormWindow (const juce::String& title, juce::Colour background, std::function<void (int)> whenClosed)
            : juce::DialogWindow (title, background, true, true), closed (std::move (whenClosed))
        {
        }

        /** The form goes before `closed`, which may hold what the form uses (its service, its details):
            kept until the window goes, it keeps them for the form hidden with it. */
        ~FormWindow() override { clearContentComponent(); }

        /** What to call, the first time; nothing afterwards. */
        std::function<void (int)> takeClosed() { return std::exchange (told, true) ? nullptr : closed; }

    private:
        std::function<void (int)> closed;
        bool told = false;
    };
} // namespace

juce::DialogWindow* showFormWindow (std::unique_ptr<juce::Component> form, const juce::String& title,
                                    std::function<void (int result)> closed)
{
    auto* manager = ServiceManager::getInstance();
    if (manager == nullptr || form == nullptr)
        return nullptr;
    const auto background = form->getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    auto window = std::make_unique<FormWindow> (title, background, std::move (closed));
    window->setContentOwned (form.release(), true);
    window->setResizable (false, false);
    window->setUsingNativeTitleBar (true);
    window->centreWithSize (window->getWidth(), window->getHeight());
    window->setAlwaysOnTop (true);
    window->setVisible (true);
    auto* shown = window.get();
    // The modal state's callback holds nothing but a pointer that goes with the window: a window the
    // manager deletes is told nothing afterwards.
    window->enterModalState (true,
                             juce::ModalCallbackFunction::create (
                                 [safe = juce::Component::SafePointer<FormWindow> (shown)] (int result)
                                 {
                                     auto* closedWindow = safe.getComponent();
                                     if (closedWindow == nullptr)
                                         return;
                                     auto call = closedWindow->takeClosed();
                                     // Hidden, it goes once this has returned (the manager lets it go).
                                     closedWindow->setVisible (false);
                                     if (call)
                                         call (result);
                                 }),
                             false);
    manager->keepUploadWindow (std::move (window));
    return shown;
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
