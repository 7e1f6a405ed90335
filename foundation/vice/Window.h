#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

namespace vice
{

/** The document window that the program's top-level windows derive from: a drag-and-drop container that
    never moves when dragged inside, with an optional corner component at the right end of the menu-bar
    row. The process keeps one main window (the one brought forward when another instance starts), which
    also shows the application's main menu. Message thread only. */
class Window : public juce::DocumentWindow, public juce::DragAndDropContainer
{
public:
    /** Hears when another window becomes the main window (or none). */
    class MainWindowListener
    {
    public:
        /** Destroys the listener; it leaves first. Message thread only. */
        virtual ~MainWindowListener() = default;

        /** The main window is now the given one, or null. Message thread only. */
        virtual void mainWindowChanged (Window* newMainWindow) = 0;
    };

    /** A document window with the given title, background, title-bar buttons (a DocumentWindow button
        mask) and desktop placement; no corner component. Message thread only. */
    Window (const juce::String& title, juce::Colour background, int32_t buttons, bool addToDesktop);

    /** Deletes the corner component and, when this is the main window, leaves that place empty.
        Message thread only. */
    ~Window() override;

    /** Puts an owned component at the right end of the menu-bar row (width 100 below 1, the look-and-feel's
        menu-bar height below 1), deleting an earlier one; null only removes it; the same component again
        changes nothing. It is enabled only while the window is active. Message thread only. */
    void setCornerComponent (juce::Component* component, int32_t width, int32_t height);

    /** The corner component, or null. Message thread only. */
    juce::Component* getCornerComponent() const noexcept { return cornerComponent.get(); }

    /** The corner component's width, 0 without one. Message thread only. */
    int32_t getCornerWidth() const noexcept { return cornerWidth; }

    /** The corner component's height. Message thread only. */
    int32_t getCornerHeight() const noexcept { return cornerHeight; }

    /** Below the border, the title bar (none when native) and the taller of menu bar and corner component.
        Message thread only. */
    juce::BorderSize<int> getContentComponentBorder() override;

    /** Lays out the document window, then narrows the menu bar to make room for the corner component.
        Message thread only. */
    void resized() override;

    /** Ignored: a drag inside the window never moves it. Message thread only. */
    void mouseDrag (const juce::MouseEvent&) override {}

    /** Makes the window the process's main window (null for none) and shows the application's main menu
        in it; listeners hear of a change. Message thread only. */
    static void setMainWindow (Window* window);

    /** The process's main window, or null. Message thread only. */
    static Window* getMainWindow() noexcept;

    /** Registers a listener of main-window changes. Message thread only. */
    static void addMainWindowListener (MainWindowListener* listener);

    /** Unregisters a listener of main-window changes. Message thread only. */
    static void removeMainWindowListener (MainWindowListener* listener);

protected:
    /** Enables the corner component exactly while the window is active. Message thread only. */
    void activeWindowStatusChanged() override;

private:
    std::unique_ptr<juce::Component> cornerComponent;
    int32_t cornerWidth = 0;
    int32_t cornerHeight = 24;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Window)
};

/** Centres a dialog on the process's first top-level window with its current size; false (and nothing
    moves) when there is none or the dialog is that window. Message thread only. */
bool centreAroundOtherDesktopWindow (juce::DialogWindow* dialog);

} // namespace vice
