#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace maquillage
{

/** The process-wide records that skin nodes on the desktop read beside the windowing layer: the body
    component they are placed around, the focus window that keeps the keyboard focus, the application's
    presentation options and the window levels, and the display areas. Message thread. */

/** The presentation option bits. */
enum PresentationOption
{
    autoHideDock = 0x1,
    autoHideMenuBar = 0x4,
    disableProcessSwitching = 0x20
};

/** The window levels: above pop-up menus, and normal. */
enum WindowLevel
{
    normalWindowLevel = 4,
    popUpMenuWindowLevel = 11
};

/** Publishes the component around which nodes on the desktop are placed (the skin's body); null clears
    it. The record forgets a component that is deleted. Message thread. */
void setDesktopReferenceComponent (juce::Component* body);

/** The body component, or null. Message thread. */
juce::Component* getDesktopReferenceComponent() noexcept;

/** Records the window that keeps the keyboard focus (null clears it); the record forgets a window that
    goes. Message thread. */
void setFocusWindow (juce::ComponentPeer* window);

/** The focus window, or null. Message thread. */
juce::ComponentPeer* getFocusWindow() noexcept;

/** The application's presentation options. Any thread. */
int getPresentationOptions() noexcept;

/** Sets the presentation options; both auto-hide bits put the window into the window manager's full-screen
    state, taking one away takes it out. Message thread. */
void setPresentationOptions (int options, juce::ComponentPeer* window);

/** Gives the window a level: above everything for popUpMenuWindowLevel, normal otherwise. Message
    thread. */
void setWindowLevel (juce::ComponentPeer& window, int level);

/** The level last given to the window, normal when none. Message thread. */
int getWindowLevel (juce::ComponentPeer& window);

/** The total areas of the displays in juce::Desktop's order, or those installed for tests. Message
    thread. */
juce::Array<juce::Rectangle<int>> currentDisplayAreas();

/** Installs display areas in place of the real ones; nothing installed gives the real ones back. Message
    thread. */
void setDisplayAreasForTesting (std::optional<juce::Array<juce::Rectangle<int>>> areas);

/** The area that contains the point, else the nearest; an empty rectangle when there are none. */
juce::Rectangle<int> displayAreaContaining (const juce::Array<juce::Rectangle<int>>& areas,
                                            juce::Point<int> point);

} // namespace maquillage
