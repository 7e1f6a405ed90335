#pragma once

#include "foundation/core/Notifier.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mapped
{

class PopupWindow;

/** Hears that the user closes a chip's window. Message thread. */
class PopupWindowListener
{
public:
    /** The close button was pressed; the window deletes itself, with its content, right after. */
    virtual void windowCloseRequested (const PopupWindow* window) = 0;

protected:
    ~PopupWindowListener() = default;
};

/** The small light grey desktop window of an inspection chip: a title, the close button and one owned
    content component. Its close button tells the listeners, in order, then the window deletes itself;
    deleting it otherwise tells nobody. It starts hidden: the opener sizes, places and shows it. Message
    thread. */
class PopupWindow : public juce::DocumentWindow
{
public:
    /** A hidden window on the desktop owning the content, not resized to it. Message thread. */
    PopupWindow (const juce::String& title, juce::Component* content);
    ~PopupWindow() override;

    /** Appends a listener. Message thread. */
    void addListener (PopupWindowListener* listener) { listeners.addListener (listener); }

    /** Removes a listener. Message thread. */
    void removeListener (PopupWindowListener* listener) { listeners.removeListener (listener); }

    /** Tells the listeners, then deletes this window. Message thread. */
    void closeButtonPressed() override;

    /** Sizes the window, centres it on the active window (or the main display), shows it and keeps it on
        top: how every chip opens its window. Message thread. */
    void open (int width, int height);

private:
    core::Notifier<PopupWindow, PopupWindowListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupWindow)
};

} // namespace mapped
