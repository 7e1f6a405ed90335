#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace vice
{

/** The largest width and the largest height among the total areas of all displays, each taken separately;
    0 when there is no display. Message thread only. */
void getLargestDisplaySize (int32_t& width, int32_t& height);

/** Makes the model the application's main menu, shown in the main window's menu bar (Linux has no
    system-wide menu bar); the model already installed is not installed again. The model is not owned.
    Message thread only. */
void setMainMenu (juce::MenuBarModel* model);

/** Removes the application's main menu, also from the main window. Message thread only. */
void clearMainMenu();

/** The application's main menu, or null. Message thread only. */
juce::MenuBarModel* getMainMenu() noexcept;

/** Gives the keyboard focus to the nearest ancestor above the component that wants it; nothing for null
    or when none wants it. Message thread only. */
void focusFirstFocusableParent (juce::Component* component);

/** Draws a snapshot of the whole component, taken at scale 1 and not clipped to the component, into the
    destination with the given placement. Message thread only. */
void drawComponentSnapshot (juce::Component& component, juce::Graphics& g, juce::Rectangle<float> destination,
                            juce::RectanglePlacement placement);

/** A cubic curve from A's centre to B's centre (parent coordinates): a mostly horizontal pair bends
    through (B.x, A.y) and (A.x, B.y), any other through (A.x, B.y) and (B.x, A.y). Message thread only. */
void makeCurvedConnection (const juce::Component& a, const juce::Component& b, juce::Path& path);

/** An S curve from A's centre to B's centre (parent coordinates) through the mean height of the two.
    Message thread only. */
void makeSCurveConnection (const juce::Component& a, const juce::Component& b, juce::Path& path);

/** The S curve between the screen centres of A and B, expressed in the target's coordinates.
    Message thread only. */
void makeSCurveConnectionIn (const juce::Component& a, const juce::Component& b,
                             const juce::Component& target, juce::Path& path);

/** Gives the component the area of the display nearest its centre, less 22 pixels at the top for a menu
    bar. Message thread only. */
void fillDisplayBelowMenuBar (juce::Component& component);

/** Resize limits from the given minimum up to the largest display width and height. Message thread only. */
void setResizeLimitsToDisplays (juce::ResizableWindow& window, int32_t minimumWidth, int32_t minimumHeight);

} // namespace vice
