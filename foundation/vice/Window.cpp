/*
 * Adds a corner component beside the menu bar to JUCE's document window and tracks one main window
 * for the whole program. A change of the corner component ends in resized, which shares the top
 * row between menu bar and corner and insets the content below both. setMainWindow moves the main
 * menu from the old window to the new one and then tells the listeners.
 */
#include "foundation/vice/Window.h"

#include "foundation/vice/WindowUtilities.h"

namespace vice
{

namespace
{
    struct MainWindowRecord
    {
        // Not owned; a window that is destroyed while it is the main one clears this itself.
        Window* window = nullptr;
        juce::ListenerList<Window::MainWindowListener> listeners;
    };

    MainWindowRecord& mainWindowRecord()
    {
        // Built on first use, so it is ready whenever the first caller arrives.
        static MainWindowRecord record;
        return record;
    }
} // namespace

Window::Window (const juce::String& title, juce::Colour background, int32_t buttons, bool addToDesktop)
    : juce::DocumentWindow (title, background, buttons, addToDesktop)
{
}

Window::~Window()
{
    // Keeps the record from pointing at a destroyed window, and tells the listeners that there is
    // no main window now.
    if (getMainWindow() == this)
        setMainWindow (nullptr);

    // The menu bar shows a model that this window does not own; drop it before the window goes.
    setMenuBar (nullptr);

    if (cornerComponent != nullptr)
        removeChildComponent (cornerComponent.get());

    cornerComponent.reset();
}

// Takes ownership of the component and deletes the previous one; null just removes it.
void Window::setCornerComponent (juce::Component* component, int32_t width, int32_t height)
{
    // Going on with the same pointer would delete the very component being set. The sizes passed
    // are ignored in this case.
    if (component == cornerComponent.get())
        return;

    if (cornerComponent != nullptr)
    {
        removeChildComponent (cornerComponent.get());
        cornerComponent.reset();
        // resized subtracts the width even without a corner component, so it must return to 0; the
        // height is read only while there is one.
        cornerWidth = 0;
    }

    if (component != nullptr)
    {
        cornerComponent.reset (component);
        cornerWidth = width < 1 ? 100 : width;
        cornerHeight = height < 1 ? getLookAndFeel().getDefaultMenuBarHeight() : height;
        // The call names Component because JUCE's ResizableWindow redefines this method to
        // discourage adding children directly to the window.
        Component::addAndMakeVisible (component);
        // Later changes arrive through activeWindowStatusChanged; the starting state has to be set
        // here.
        component->setEnabled (isActiveWindow());
    }

    resized();
}

juce::BorderSize<int> Window::getContentComponentBorder()
{
    const auto b = getBorderThickness().getTop();
    const auto titleHeight = getTitleBarHeight(); // 0 with the native title bar

    // The document window's own border holds the menu bar's height (and leaves it out in kiosk mode).
    const auto menuHeight =
        getMenuBarComponent() != nullptr
            ? juce::jmax (0, juce::DocumentWindow::getContentComponentBorder().getTop() - b - titleHeight)
            : 0;
    const auto cornerRowHeight = cornerComponent != nullptr ? cornerHeight : 0;

    // Menu bar and corner share one row, so the taller one counts. With b 4, title 26, menu 24 and
    // corner 30 the top inset is 4 + 30 + 26 = 60.
    return {b + juce::jmax (menuHeight, cornerRowHeight) + titleHeight, b, b, b};
}

void Window::resized()
{
    juce::DocumentWindow::resized();

    const auto b = getBorderThickness().getTop();

    // At width 800 with b 4 and a corner of 100 the menu bar gets 692, ending at 696, where the
    // corner component starts.
    if (auto* menu = getMenuBarComponent())
        menu->setSize (getWidth() - 2 * b - cornerWidth, menu->getHeight());

    if (cornerComponent != nullptr)
        cornerComponent->setBounds (getWidth() - b - cornerWidth, b + getTitleBarHeight(), cornerWidth,
                                    cornerHeight);

    // The document window places the content before it places the menu bar: place it again now that the
    // menu bar's height is known.
    if (auto* content = getContentComponent())
        content->setBoundsInset (getContentComponentBorder());
}

void Window::activeWindowStatusChanged()
{
    juce::DocumentWindow::activeWindowStatusChanged();

    if (cornerComponent != nullptr)
        cornerComponent->setEnabled (isActiveWindow());
}

void Window::setMainWindow (Window* window)
{
    auto& record = mainWindowRecord();

    if (record.window == window)
        return;

    if (record.window != nullptr)
        record.window->setMenuBar (nullptr);

    // Stored before the listeners are called, so getMainWindow already returns the new window
    // inside their callbacks.
    record.window = window;

    if (window != nullptr)
        window->setMenuBar (getMainMenu());

    record.listeners.call ([window] (MainWindowListener& l) { l.mainWindowChanged (window); });
}

Window* Window::getMainWindow() noexcept
{
    return mainWindowRecord().window;
}

void Window::addMainWindowListener (MainWindowListener* listener)
{
    // The list does not own its listeners, so each must be removed before it is destroyed.
    mainWindowRecord().listeners.add (listener);
}

void Window::removeMainWindowListener (MainWindowListener* listener)
{
    mainWindowRecord().listeners.remove (listener);
}

bool centreAroundOtherDesktopWindow (juce::DialogWindow* dialog)
{
    auto* first = juce::TopLevelWindow::getTopLevelWindow (0);

    // Only the top-level window at index 0 is considered; when that is the dialog itself, the
    // dialog stays where it is.
    if (first == nullptr || first == dialog || dialog == nullptr)
        return false;

    dialog->centreAroundComponent (first, dialog->getWidth(), dialog->getHeight());
    return true;
}

} // namespace vice
