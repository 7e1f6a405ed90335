/*
 * Shows the settings panel in a dialog and carries its page and bounds from one window to the
 * next. The constructor goes through content, title bar, size limits and placement in that order,
 * with recording of bounds switched off until the end. From then on each move or resize updates
 * both the process-wide copy and the setting, while the page is kept only on destruction. The
 * close button writes the settings out, notifies the listeners and deletes the window, so the
 * window has to be created with new.
 */
#include "application/PreferencesWindow.h"

#include "foundation/vice/Window.h"
#include "program/ProgramAccessors.h"
#include "settings/PropertyValue.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsManager.h"

namespace torvane_program
{

namespace
{
    const juce::Colour kBackground (237, 237, 237);

    // Kept for the rest of the process: the next window opens where and on what the last one closed.
    juce::Rectangle<int> lastBounds;
    juce::String lastPage;

    /** Whether the point lies on an always-on-top native window other than the given one. */
    bool isUnderAlwaysOnTopWindow (juce::Point<int> point, const juce::Component* except)
    {
        for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        {
            auto* peer = juce::ComponentPeer::getPeer (i);
            auto& component = peer->getComponent();
            if (&component != except && component.isAlwaysOnTop() && peer->getBounds().contains (point))
                return true;
        }
        return false;
    }

    // Tests the whole display area, including parts taken by a taskbar or menu bar. Right and
    // bottom edges are outside: on a display 1920 wide at x 0, x 1920 does not count.
    bool isOnSomeDisplay (juce::Point<int> point)
    {
        for (auto& display : juce::Desktop::getInstance().getDisplays().displays)
            if (display.totalArea.contains (point))
                return true;
        return false;
    }
} // namespace

PreferencesWindow::PreferencesWindow (settings::SettingsManager& settingsManager,
                                      const ProductFeatures& features)
    : juce::DialogWindow ({}, kBackground, false, true), manager (settingsManager)
{
    setName (makeTitle());

    lookAndFeel = std::make_unique<PreferencesLookAndFeel>();
    lookAndFeel->setPreferencesColours();
    setLookAndFeel (lookAndFeel.get());

    auto panel = std::make_unique<torvane_engine::SettingsPanel> (manager, features);
    panel->setSize (kContentWidth, kContentHeight);
    // The window takes ownership on the next line; the plain pointer is kept for the calls after
    // it.
    auto* shownPanel = panel.release();
    setContentOwned (shownPanel, true);
    // Pages made before the panel was in the window take the window's look-and-feel now.
    shownPanel->sendLookAndFeelChange();

    if (lastPage.isNotEmpty())
        shownPanel->setCurrentPage (lastPage);

    setResizable (true, false);

    // The native title bar before the limits and the placement, so that neither is undone by the change
    // of title bar, and the panel keeps its size.
    setUsingNativeTitleBar (true);
    setContentComponentSize (kContentWidth, kContentHeight);

    // Stays all 0 when the native window cannot tell its frame yet.
    juce::BorderSize<int> frame;
    if (auto* peer = getPeer())
        if (const auto size = peer->getFrameSizeIfPresent())
            frame = *size;
    const int width = getWidth(), height = getHeight();
    // The smallest size is the opening size plus the frame. The largest is worked out in whole
    // numbers, multiplying first: 682 by 640 gives 1136 by 853.
    setResizeLimits (width + frame.getLeftAndRight(), height + frame.getTopAndBottom(), width * 5 / 3,
                     height * 4 / 3);

    placeWindow();

    juce::Desktop::getInstance().addFocusChangeListener (this);
    // Cleared last: the sizes passed through above would otherwise overwrite the stored bounds
    // before placeWindow() reads them.
    constructing = false;
}

PreferencesWindow::~PreferencesWindow()
{
    // Read first, as the panel is deleted further down.
    if (auto* panel = getSettingsPanel())
        lastPage = panel->getCurrentPageName();

    juce::Desktop::getInstance().removeFocusChangeListener (this);
    if (keyboardEvents != nullptr)
        removeKeyListener (keyboardEvents);
    // The panel's components use the window's look-and-feel, so they must go before it is detached
    // and deleted.
    clearContentComponent();
    setLookAndFeel (nullptr);
    lookAndFeel.reset();
}

void PreferencesWindow::hearKeysOf (core::Ref<control::ControllerMapping> mapping)
{
    if (keyboardEvents != nullptr)
        removeKeyListener (keyboardEvents);
    // The listener belongs to the mapping, so the mapping is held as long as the listener is
    // registered. The old listener is removed above, before the next line lets go of the old
    // mapping.
    keyboardEvents = mapping != nullptr ? mapping->getKeyListener() : nullptr;
    keyboardMapping = keyboardEvents != nullptr ? std::move (mapping) : nullptr;
    if (keyboardEvents != nullptr)
        addKeyListener (keyboardEvents);
}

juce::String PreferencesWindow::makeTitle() const
{
    // The name goes in after the translation, so the text looked up stays the same and a
    // translation can put the name where its grammar needs it.
    return juce::translate ("%s Preferences").replace ("%s", getApplicationName());
}

void PreferencesWindow::placeWindow()
{
    // A stored value wins over the bounds kept in the process, which serve only when the setting
    // is empty.
    const auto stored = manager.getValueCopy (kLastBoundsSettingId).toString();
    if (stored.isNotEmpty())
        lastBounds = juce::Rectangle<int>::fromString (stored);

    // Only the centre has to be visible, so a window partly off the screen keeps its place. Bounds
    // "100 50 700 660" are judged by the point (450, 380).
    const auto centre =
        lastBounds.getPosition() + juce::Point<int> (lastBounds.getWidth() / 2, lastBounds.getHeight() / 2);
    const bool unusable = lastBounds.getWidth() < 1 || isUnderAlwaysOnTopWindow (centre, this) ||
                          !isOnSomeDisplay (centre) || lastBounds.getHeight() < 1;

    if (!unusable)
        setBounds (lastBounds);
    else if (!vice::centreAroundOtherDesktopWindow (this))
        centreWithSize (getWidth(), getHeight());
}

void PreferencesWindow::showPage (const juce::String& pageName)
{
    if (auto* panel = getSettingsPanel())
        panel->setCurrentPage (pageName);
}

torvane_engine::SettingsPanel* PreferencesWindow::getSettingsPanel() const
{
    // Gives null once the content is cleared, which the callers check for.
    return dynamic_cast<torvane_engine::SettingsPanel*> (getContentComponent());
}

int PreferencesWindow::getDesktopWindowStyleFlags() const
{
    return juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowIsResizable |
           juce::ComponentPeer::windowHasCloseButton | juce::ComponentPeer::windowIsTemporary;
}

void PreferencesWindow::closeButtonPressed()
{
    // Saved before the modal check, so the settings are written even when the close is then
    // abandoned.
    if (auto* file = dynamic_cast<settings::SettingsFile*> (&manager))
        file->saveIfNeeded();

    if (isCurrentlyBlockedByAnotherModalComponent())
    {
        juce::PopupMenu::dismissAllActiveMenus();
        // Asked again because something other than a menu may still be modal.
        if (isCurrentlyBlockedByAnotherModalComponent())
            return;
    }

    // Synchronous, so the listeners run while the window still exists; they must drop their
    // pointers to it and not delete it themselves. No member may be touched after the delete.
    sendSynchronousChangeMessage();
    delete this;
}

void PreferencesWindow::localisationChanged (const babylon::Localisation*)
{
    setName (makeTitle());
}

void PreferencesWindow::globalFocusChanged (juce::Component*)
{
    if (!isVisible())
        return;

    if (juce::Process::isForegroundProcess())
    {
        setAlwaysOnTop (true);
        return;
    }

    setAlwaysOnTop (false);
    // Fetched only after the change above, since JUCE may recreate the native window when the
    // always-on-top state changes.
    if (auto* peer = getPeer())
    {
        auto* mainWindow = vice::Window::getMainWindow();
        peer->toFront (mainWindow != nullptr && mainWindow->getPeer() != nullptr);
    }
}

void PreferencesWindow::resized()
{
    juce::DialogWindow::resized();
    recordBounds();
}

void PreferencesWindow::moved()
{
    juce::DialogWindow::moved();
    recordBounds();
}

void PreferencesWindow::recordBounds()
{
    if (constructing)
        return;

    lastBounds = getBounds();
    // This only updates the manager; closeButtonPressed() does the saving to file.
    manager.setValue (kLastBoundsSettingId, settings::PropertyValue (lastBounds.toString()));
}

juce::Rectangle<int> PreferencesWindow::getLastBounds()
{
    return lastBounds;
}

juce::String PreferencesWindow::getLastPage()
{
    return lastPage;
}

// The setting is left alone, so a next window still opens at the stored bounds if there are any.
void PreferencesWindow::forgetLastBoundsAndPage()
{
    lastBounds = {};
    lastPage = {};
}

} // namespace torvane_program
