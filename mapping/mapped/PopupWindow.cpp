#include "mapping/mapped/PopupWindow.h"

#include "foundation/core/NullaryNotification.h"

namespace mapped
{

PopupWindow::PopupWindow (const juce::String& title, juce::Component* content)
    : juce::DocumentWindow (title, juce::Colour (0xffd3d3d3), juce::DocumentWindow::closeButton, true)
{
    setContentOwned (content, false);
    setVisible (false);
}

PopupWindow::~PopupWindow() = default;

void PopupWindow::closeButtonPressed()
{
    listeners.notify (this, core::NullaryNotification<PopupWindow, PopupWindowListener,
                                                      &PopupWindowListener::windowCloseRequested>());
    delete this;
}

void PopupWindow::open (int width, int height)
{
    centreAroundComponent (nullptr, width, height);
    setVisible (true);
    setAlwaysOnTop (true);
}

} // namespace mapped
