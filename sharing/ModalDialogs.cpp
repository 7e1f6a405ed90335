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

        /** What to call with the result, the first time; nothing afterwards. */
        std::function<void()> takeClosed (int result)
        {
            if (std::exchange (told, true) || !closed)
                return nullptr;
            // A copy: the window's own keeps what it holds until the window goes.
            return [call = closed, result] { call (result); };
        }

    private:
        std::function<void (int)> closed;
        bool told = false;
    };
} // namespace

juce::DialogWindow* showKeptWindow (std::unique_ptr<juce::DialogWindow> window, KeptWindowEnd end)
{
    auto* manager = ServiceManager::getInstance();
    if (manager == nullptr || window == nullptr)
        return nullptr;
    auto* shown = window.get();
    shown->setAlwaysOnTop (true);
    shown->setVisible (true);
    // The modal state's callback holds nothing but a pointer that goes with the window, and the end: a
    // window the manager deletes is told nothing afterwards.
    shown->enterModalState (true,
                            juce::ModalCallbackFunction::create (
                                [safe = juce::Component::SafePointer<juce::DialogWindow> (shown),
                                 end = std::move (end)] (int result)
                                {
                                    auto* ended = safe.getComponent();
                                    if (ended == nullptr)
                                        return;
                                    auto call = end ? end (*ended, result) : nullptr;
                                    // Hidden, it goes once this has returned (the manager lets it go).
                                    ended->setVisible (false);
                                    if (call)
                                        call();
                                }),
                            false);
    manager->keepUploadWindow (std::move (window));
    return shown;
}

juce::DialogWindow* showFormWindow (std::unique_ptr<juce::Component> form, const juce::String& title,
                                    std::function<void (int result)> closed)
{
    if (ServiceManager::getInstance() == nullptr || form == nullptr)
        return nullptr;
    const auto background = form->getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    auto window = std::make_unique<FormWindow> (title, background, std::move (closed));
    window->setContentOwned (form.release(), true);
    window->setResizable (false, false);
    window->setUsingNativeTitleBar (true);
    window->centreWithSize (window->getWidth(), window->getHeight());
    return showKeptWindow (std::move (window), [] (juce::DialogWindow& ended, int result)
                           { return static_cast<FormWindow&> (ended).takeClosed (result); });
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
