// A node leaving the tree for a window of its own, or covering a display: the desktop modes, the window
// level and presentation options they set, and the keyboard focus kept with the focus window.

#include "skin/tree/LayoutComponent.h"

#include "skin/layout/LayoutManager.h"
#include "skin/tree/DesktopRecords.h"

namespace maquillage
{

namespace desktop_detail
{
    /** JUCE's windowAppearsOnTaskbar, windowHasTitleBar and windowHasCloseButton. */
    constexpr int kDefaultDesktopFlags = 137;

    void showHiddenFocusWindow()
    {
        if (auto* focus = getFocusWindow())
            if (!focus->getComponent().isVisible())
                focus->getComponent().setVisible (true);
    }
} // namespace desktop_detail

// JUCE searches up the parent chain for a peer, so this is true for a node nested in another
// component's window as well as for one on the desktop itself.
bool LayoutComponent::isInsideWindow() const
{
    return getPeer() != nullptr;
}

void LayoutComponent::stopFocusHandling()
{
    // coverDisplay sets the flag when it registers the listener, so a node that never registered,
    // or already gave it up, changes nothing here.
    if (!focusListenerRegistered)
        return;

    juce::Desktop::getInstance().removeFocusChangeListener (this);
    focusListenerRegistered = false;
}

void LayoutComponent::refreshDesktopPlacement()
{
    // The mode passed is the one already stored, so without force placeOnDesktop would see no
    // change and return.
    setOnDesktop (describedStyle.isOnDesktop.getValue(), true);
}

void LayoutComponent::setOnDesktop (int mode, bool force)
{
    // Windows belong to the message thread. A call from any other thread is packed into a message,
    // with force carried as 1 or 0, and returns before anything is placed.
    if (!juce::MessageManager::existsAndIsCurrentThread())
    {
        vice::MessageListener::MessagePtr message (new vice::MessageListener::Message());
        message->type = setOnDesktopMessage;
        message->firstArgument = mode;
        message->secondArgument = force ? 1 : 0;
        postMessage (message);
        return;
    }

    placeOnDesktop (mode, force);
}

void LayoutComponent::placeOnDesktop (int mode, bool force)
{
    if (describedStyle.isOnDesktop.getValue() == mode && !force)
        return;

    desktopRequests.add (mode);
    // The new mode is stored before any window work, because the fallbacks below call
    // placeOnDesktop with previous and no force; were the old mode still stored, that call would
    // return at once. On a forced refresh previous equals mode, and the same early test then ends
    // the fallback instead of recursing.
    const auto previous = describedStyle.isOnDesktop.getValue();
    describedStyle.isOnDesktop = mode;
    displayedStyle.isOnDesktop = mode;

    if (mode != 0 && !isOnDesktop())
    {
        const auto& styleFlags = describedStyle.desktopFlags;
        addToDesktop (styleFlags.isSet() ? styleFlags.getValue() : desktop_detail::kDefaultDesktopFlags,
                      nullptr);
    }
    else if (mode == 0)
    {
        if (isOnDesktop())
            removeFromDesktop();

        // Once off the desktop, the node can still have a peer through its parent.
        if (isInsideWindow())
            desktop_detail::showHiddenFocusWindow();
    }

    // A listener left from an earlier mode goes first; coverDisplay registers it again only when
    // asked for focus handling.
    stopFocusHandling();

    if (mode < 2)
    {
        leaveFullScreen (previous);
        return;
    }

    if (mode == 2)
    {
        coverDisplay (localPointToGlobal (juce::Point<int> (getWidth() / 2, getHeight() / 2)), false);
        return;
    }

    if (mode > 4)
    {
        coverDisplay ({}, false);
        return;
    }

    // Modes 3 and 4 look for a display other than the one holding this component's centre.
    auto* body = getDesktopReferenceComponent();

    if (!isInsideWindow() || body == nullptr)
        return;

    const auto bodyCentre = body->getScreenBounds().getCentre();
    const auto areas = currentDisplayAreas();

    if (areas.size() > 2)
    {
        // No loop of its own: a plug-in's host may delete the program while the menu is up. The choice is
        // taken when the menu closes; a node that goes takes its menu down, unanswered.
        screenMenu.show (makeScreenMenu (areas, bodyCentre),
                         juce::PopupMenu::Options().withTargetComponent (this).withMousePosition(),
                         [this, areas, previous] (int chosen)
                         {
                             // Ids are one above the index in the captured areas, so 3 means
                             // areas[2]. JUCE reports a dismissed menu as 0, which falls back to
                             // the previous mode.
                             if (chosen < 1 || chosen > areas.size())
                                 placeOnDesktop (previous, false);
                             else
                                 coverDisplay (areas[chosen - 1].getCentre(), false);
                         });
        return;
    }

    for (const auto& area : areas)
    {
        // With displays spanning x 0 to 1920 and 1920 to 3840 and a body centre at x 960, the
        // first is skipped and the second is covered through its centre at x 2880.
        if (!area.contains (bodyCentre))
        {
            coverDisplay (area.getCentre(), false);
            return;
        }
    }

    // Reached when no display lies apart from the body centre, as with a single screen: mode 4
    // covers with focus handling, mode 3 goes back to the previous mode.
    if (mode == 4)
        coverDisplay (body->getLocalBounds().getCentre(), true);
    else
        placeOnDesktop (previous, false);
}

juce::PopupMenu LayoutComponent::makeScreenMenu (const juce::Array<juce::Rectangle<int>>& areas,
                                                 juce::Point<int> body)
{
    juce::PopupMenu menu;
    menu.addSectionHeader (TRANS ("Available Screens"));

    for (int i = 0; i < areas.size(); ++i)
        if (!areas[i].contains (body))
            menu.addItem (i + 1, TRANS ("Screen") + " " + juce::String (i + 1));

    return menu;
}

void LayoutComponent::leaveFullScreen (int previous)
{
    const auto areas = currentDisplayAreas();
    // Compared before the window gets its saved bounds back, because that move may change what
    // getBounds returns.
    const auto coveredMain = !areas.isEmpty() && getBounds() == areas.getFirst();
    const auto saved = juce::Rectangle<int>::fromString (desktopBounds);

    // Bounds never saved would give a window of no size that nobody can reach: it keeps its own.
    if (auto* window = getPeer(); window != nullptr && !saved.isEmpty())
        window->setBounds (saved, false);

    setWindowMode (this, false, previous == 3 || coveredMain, 0);

    if (auto* window = getPeer())
    {
        setWindowLevel (*window, normalWindowLevel);
        desktop_detail::showHiddenFocusWindow();
    }
}

void LayoutComponent::coverDisplay (juce::Point<int> reference, bool focusHandling)
{
    const auto areas = currentDisplayAreas();
    const auto target = displayAreaContaining (areas, reference);

    // Recorded before setBounds below changes them, because leaveFullScreen hands these bounds
    // back to the window.
    if (auto* window = getPeer())
        desktopBounds = window->getBounds().toString();

    const auto coversMain = !areas.isEmpty() && target == areas.getFirst();
    setWindowMode (this, true, coversMain, areas.size() > 1 ? 1 : 0);
    setBounds (target);

    // One pass number stamps the four displayed positions and is handed to the layout manager with
    // them.
    const auto pass = static_cast<int> (juce::Time::getMillisecondCounter());
    auto place = [pass] (LayoutPosition& position, int value)
    {
        position = value;
        position.setLayoutPass (pass);
    };

    place (displayedStyle.x, target.getX());
    place (displayedStyle.y, target.getY());
    place (displayedStyle.width, target.getWidth());
    place (displayedStyle.height, target.getHeight());

    // The layout update may end with this node deleted, so no member is used after it until the
    // pointer has been checked.
    juce::Component::SafePointer<LayoutComponent> alive (this);

    if (auto* manager = LayoutManager::getInstanceWithoutCreating())
        manager->updateLayoutOf (this, false, false, false, pass);

    if (alive == nullptr)
        return;

    if (auto* window = getPeer())
        window->toFront (false);

    if (!focusHandling)
        return;

    if (auto* window = getPeer())
        window->grabFocus();

    if (auto* focus = getFocusWindow())
        focus->getComponent().grabKeyboardFocus();

    juce::Desktop::getInstance().addFocusChangeListener (this);
    focusListenerRegistered = true;
}

void LayoutComponent::setWindowMode (LayoutComponent* node, bool onDesktop, bool presentationReset,
                                     int menuBarMode)
{
    auto* shown = node != nullptr ? node->getComponent() : nullptr;
    auto* window = shown != nullptr ? shown->getPeer() : nullptr;
    auto options = getPresentationOptions();

    if (onDesktop)
    {
        // Covering the main display starts from a fresh set of options; for another display the
        // current ones are kept and adjusted below.
        if (presentationReset)
            options = autoHideDock | autoHideMenuBar;

        if (window != nullptr)
            setWindowLevel (*window, popUpMenuWindowLevel);
    }
    else
    {
        auto* focus = getFocusWindow();

        // Options are cleared only while a focus window exists and is not full screen; otherwise
        // the current ones go on to the menu bar step.
        if (presentationReset && focus != nullptr && !focus->isFullScreen())
            options = 0;

        if (window != nullptr)
            setWindowLevel (*window, normalWindowLevel);
    }

    if (menuBarMode == 1)
    {
        options |= autoHideDock | disableProcessSwitching;
    }
    else if (menuBarMode == 0)
    {
        options &= ~disableProcessSwitching;

        // AppKit accepts an auto-hiding menu bar only with a hidden or auto-hiding Dock, so the
        // Dock bit stays while the menu bar bit is set. If only autoHideDock and
        // disableProcessSwitching were set, both are gone by here and options is 0.
        if ((options & autoHideMenuBar) == 0)
            options &= ~autoHideDock;
    }

    setPresentationOptions (options, window);
}

} // namespace maquillage
