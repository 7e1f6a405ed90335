#include "mapping/mapped/CommandViewer.h"

namespace mapped
{

EventViewer::EventViewer() : juce::TextEditor ({}, 0)
{
    setColour (juce::TextEditor::backgroundColourId, juce::Colours::black);
    setColour (juce::TextEditor::textColourId, juce::Colours::white);
    setReadOnly (true);
    setMultiLine (true, true);
}

EventViewer::~EventViewer() = default;

juce::String EventViewer::lineOf (const control::ControlCommand& command, juce::Time time)
{
    return time.toString (false, true, true, false) + " : command code: " + command.toString();
}

void EventViewer::addCommand (const control::ControlCommand& command)
{
    addLine (lineOf (command, juce::Time::getCurrentTime()));
}

void EventViewer::addLine (const juce::String& line)
{
    // One insertion of the line with its break: the editor lays out its whole text after each insertion.
    moveCaretToEnd();
    insertTextAtCaret (line + "\n");
}

CommandViewerChip::CommandViewerChip() : input (new control::ControlCommandPin (this))
{
    addInputPin ("input", input, input->getDefaultValueText());
}

void CommandViewerChip::process (mapping::ChipPin*)
{
    auto line = EventViewer::lineOf (input->getCommand(), juce::Time::getCurrentTime());

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        if (auto* open = viewer.getComponent())
            open->addLine (line);
        return;
    }

    // The chip travels with the line, so that the viewer is looked up (and found closed) on the message
    // thread only, whatever became of the chip's owner meanwhile.
    core::Ref<CommandViewerChip> self (this);
    juce::MessageManager::callAsync (
        [self, text = std::move (line)]
        {
            if (auto* open = self->viewer.getComponent())
                open->addLine (text);
        });
}

// The viewer pointer is a safe pointer: when the chip's destruction deletes the window, it clears itself.
CommandViewer::CommandViewer() : PopupChip (new CommandViewerChip()) {}

const juce::String& CommandViewer::className() const
{
    static const juce::String text ("CommandViewer");
    return text;
}

void CommandViewer::openPopup()
{
    if (getWindow() != nullptr)
        return;

    auto* viewer = new EventViewer();
    getViewerChip()->setViewer (viewer);
    showWindow ("Command Viewer", viewer, 400, 400);
}

Chip* CommandViewer::clone() const
{
    return new CommandViewer();
}

void CommandViewer::windowClosing()
{
    getViewerChip()->setViewer (nullptr);
}

} // namespace mapped
