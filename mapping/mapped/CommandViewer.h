#pragma once

#include "mapping/mapped/PopupChip.h"

#include "mapping/circuit/ControlCommandPin.h"

#include "control/ControlCommand.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mapped
{

/** The read-only text of a command viewer: white on black, multi-line with word wrap. Message thread. */
class EventViewer : public juce::TextEditor
{
public:
    EventViewer();
    ~EventViewer() override;

    /** Appends "<time of day> : command code: <command>" and a line break at the end of the text, wherever
        the caret was and whatever was selected. Message thread. */
    void addCommand (const control::ControlCommand& command);

    /** Appends a line built elsewhere, and a line break. Message thread. */
    void addLine (const juce::String& line);

    /** The line of a command at a time of day, "9:05:07am : command code: <command>". Any thread. */
    static juce::String lineOf (const control::ControlCommand& command, juce::Time time);

private:
    JUCE_LEAK_DETECTOR (EventViewer)
};

/** The inner chip of a command viewer: each command reaching "input" becomes a line of the open viewer.
    A command pushed on another thread is written there and posted to the message thread, where the viewer
    is looked up; commands reaching a closed viewer are dropped. The propagating thread. */
class CommandViewerChip : public mapping::Chip
{
public:
    CommandViewerChip();

    /** Writes the command's line into the open viewer, at once on the message thread, posted from any
        other. */
    void process (mapping::ChipPin* pin) override;

    /** The viewer that receives the lines; null while closed. Message thread only. */
    void setViewer (EventViewer* newViewer) { viewer = newViewer; }
    EventViewer* getViewer() const { return viewer.getComponent(); }

private:
    control::ControlCommandPin* input;
    juce::Component::SafePointer<EventViewer> viewer;

    JUCE_LEAK_DETECTOR (CommandViewerChip)
};

/** The named chip "CommandViewer": opens the "Command Viewer" window listing the commands that reach it.
    Message thread, except its inner chip's processing. */
class CommandViewer : public PopupChip
{
public:
    CommandViewer();

    const juce::String& className() const override;

    /** Opens the window with an empty viewer, unless it is open. Message thread. */
    void openPopup() override;

    /** A fresh viewer chip without window. */
    Chip* clone() const override;

    CommandViewerChip* getViewerChip() const noexcept { return static_cast<CommandViewerChip*> (getChip()); }

private:
    /** Lets go of the viewer before the window deletes it. */
    void windowClosing() override;
};

} // namespace mapped
