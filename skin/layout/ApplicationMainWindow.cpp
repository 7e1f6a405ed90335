/*
 * Puts a window on the desktop through DocumentWindow's last constructor argument, and turns its
 * close button into a quit request or a stopped message loop.
 */
#include "skin/layout/ApplicationMainWindow.h"

namespace maquillage
{

ApplicationMainWindow::ApplicationMainWindow (const juce::String& name, juce::Colour background, int buttons)
    : juce::DocumentWindow (name, background, buttons, true)
{
}

void ApplicationMainWindow::closeButtonPressed()
{
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        application->systemRequestedQuit();
    else
        juce::MessageManager::getInstance()->stopDispatchLoop();
}

} // namespace maquillage
