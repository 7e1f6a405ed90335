/*
 * Backs a table that pairs received MIDI events with a list of names, one combo box per row.
 * Events arrive through addEvent, and the boxes lead to assignName, which keeps the pairing as a
 * map from row to name. Changes to events or assignments trigger an asynchronous update, so
 * listeners are told later on the message thread and several quick changes can arrive as one
 * notification. isComplete and getEventForName then read the result.
 */
#include "midi/MidiMappingTableModel.h"

namespace midi
{

namespace
{
    const juce::Colour kRowColour (21, 21, 21);
    const juce::Colour kTextColour (198, 206, 217);
} // namespace

MidiMappingTableModel::~MidiMappingTableModel()
{
    // An update still pending must not call back into an object that is being destroyed.
    cancelPendingUpdate();
}

int MidiMappingTableModel::getNumRows()
{
    return events.getNumEvents();
}

void MidiMappingTableModel::paintRowBackground (juce::Graphics& g, int, int, int, bool)
{
    g.fillAll (kRowColour);
}

void MidiMappingTableModel::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    const auto text = getCellText (row, column);
    if (text.isEmpty())
        return;

    g.setFont (juce::Font (12.0f));
    g.setColour (kTextColour);
    g.drawText (text, 0, 0, width, height, juce::Justification::centredLeft, false);
}

juce::String MidiMappingTableModel::getCellText (int row, int column) const
{
    // Columns count from 1: the row number, the event's description, and the box, which
    // refreshComponentForCell supplies and which therefore has no text here.
    if (column == 1)
        return juce::String (row + 1);
    if (column != 2)
        return {};

    // One copy under the list's lock: the driver thread may append (and so move every event) meanwhile.
    const auto event = events.getEvent (row);
    return event.has_value() ? event->getShortDescription (true) : juce::String();
}

juce::Component* MidiMappingTableModel::refreshComponentForCell (int row, int column, bool,
                                                                 juce::Component* existing)
{
    // The table hands over the old component and expects it back or deleted. A new box is made
    // each time, so its items match the current names.
    delete existing;
    if (column != 3)
        return nullptr;

    // The box's name carries its row; comboBoxChanged reads it back from there.
    auto* box = new juce::ComboBox (juce::String (row));
    for (int i = 0; i < names.size(); ++i)
        box->addItem (names[i], i + 1);
    box->addListener (this);

    int chosen = -1;
    const auto assigned = assignments.find (row);
    if (assigned != assignments.end())
        for (int i = 0; i < names.size(); ++i)
            if (names[i] == assigned->second)
                chosen = i;

    // The box shows the row's assignment: announcing it would assign the name again, and that change
    // would refresh the rows, make the boxes again and announce them again, without end.
    box->setSelectedItemIndex (chosen, juce::dontSendNotification);
    return box;
}

void MidiMappingTableModel::comboBoxChanged (juce::ComboBox* box)
{
    // The index is -1 when nothing is selected, and names has no such entry.
    const int index = box->getSelectedItemIndex();
    if (index < 0)
        return;

    assignName (box->getName().getIntValue(), names[index]);
}

void MidiMappingTableModel::assignName (int row, const juce::String& name)
{
    // A name belongs to one row at most. If row 0 holds a name that is now given to row 2, the
    // entry of row 0 goes first, and then row 2 takes it in place of whatever it held.
    for (auto it = assignments.begin(); it != assignments.end();)
        it = it->second == name ? assignments.erase (it) : std::next (it);

    assignments[row] = name;
    triggerAsyncUpdate();
}

void MidiMappingTableModel::addName (const juce::String& name)
{
    names.add (name);
}

void MidiMappingTableModel::clearNames()
{
    names.clear();
    assignments.clear();
    triggerAsyncUpdate();
}

void MidiMappingTableModel::addEvent (const MidiEvent& event)
{
    if (!acceptingEvents.load())
        return;

    events.addEventIfNew (event);
    triggerAsyncUpdate();
}

void MidiMappingTableModel::clearEvents()
{
    events.clear();
    // Assignments refer to events by row number only, so kept ones would attach themselves to
    // whatever events arrive next.
    assignments.clear();
    triggerAsyncUpdate();
}

bool MidiMappingTableModel::isComplete() const
{
    // Without names there is nothing to fulfil, and that counts as not complete.
    if (names.isEmpty())
        return false;

    const int rows = events.getNumEvents();
    for (const auto& name : names)
    {
        if (name.isEmpty())
            return false;

        // The assigned row must also hold an event: with three events, rows 0 to 2 count and row 3
        // does not.
        const bool placed =
            std::any_of (assignments.begin(), assignments.end(),
                         [&] (const auto& entry)
                         { return entry.second == name && entry.first >= 0 && entry.first < rows; });
        if (!placed)
            return false;
    }

    return true;
}

// Answers a copy that the caller owns, or null when the name has no row or its row has no event.
std::unique_ptr<MidiEvent> MidiMappingTableModel::getEventForName (const juce::String& name) const
{
    for (const auto& [row, assigned] : assignments)
        if (assigned == name)
            if (auto event = events.getEvent (row))
                return std::make_unique<MidiEvent> (std::move (*event));

    return nullptr;
}

juce::String MidiMappingTableModel::getAssignedName (int row) const
{
    const auto found = assignments.find (row);
    return found != assignments.end() ? found->second : juce::String();
}

void MidiMappingTableModel::handleAsyncUpdate()
{
    notify (this, core::NullaryNotification<MidiMappingTableModel, MidiMappingTableModelListener,
                                            &MidiMappingTableModelListener::mappingTableChanged>());
}

} // namespace midi
