#pragma once

#include "mididevices/MidiEvent.h"
#include "mididevices/MidiEventList.h"

#include "foundation/core/Notification.h"
#include "foundation/core/Notifier.h"
#include "foundation/core/NullaryNotification.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>

namespace midi
{

class MidiMappingTableModel;

/** Hears that the table's content changed, from the message loop. */
class MidiMappingTableModelListener
{
public:
    virtual ~MidiMappingTableModelListener() = default;
    virtual void mappingTableChanged (MidiMappingTableModel* model) = 0;
};

/** The table of an event-sequence learn: one row per captured event (column 1 its number, 2 its short
    description, 3 a combo box of the preset's event names, the row's assignment). A name is assigned to
    at most one row. Message thread; the event list takes its own lock. */
class MidiMappingTableModel
    : public juce::TableListBoxModel,
      public juce::ComboBox::Listener,
      private juce::AsyncUpdater,
      public core::Notifier<MidiMappingTableModel, MidiMappingTableModelListener,
                            core::Notification<MidiMappingTableModel, MidiMappingTableModelListener>>
{
public:
    MidiMappingTableModel() = default;
    ~MidiMappingTableModel() override;

    int getNumRows() override;
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell (int row, int column, bool selected,
                                              juce::Component* existing) override;

    /** A row's combo box picked a name: it moves to that row. */
    void comboBoxChanged (juce::ComboBox* box) override;

    /** Gives the name to the row alone. */
    void assignName (int row, const juce::String& name);

    /** The names every row offers. */
    void addName (const juce::String& name);
    void clearNames();
    const juce::StringArray& getNames() const noexcept { return names; }

    /** Adds a copy of the event unless one with its key is listed (nothing while not accepting). The
        thread that carries the event. */
    void addEvent (const MidiEvent& event);

    /** Drops the events and the assignments; the names stay. */
    void clearEvents();

    /** Whether addEvent records; the learn pauses it while its window does not listen. Any thread. */
    void setAcceptingEvents (bool accepting) noexcept { acceptingEvents.store (accepting); }

    /** Whether every name is assigned to a row that holds an event. */
    bool isComplete() const;

    /** A copy of the event of the lowest row assigned the name, or null. */
    std::unique_ptr<MidiEvent> getEventForName (const juce::String& name) const;

    /** The text the cell shows: the row's number, its event's short description, empty for the combo box's
        column or a row that holds no event. Any thread (the event is copied under the list's lock). */
    juce::String getCellText (int row, int column) const;

    /** The name assigned to the row, empty when none. */
    juce::String getAssignedName (int row) const;

    /** Tells the listeners now of a change still waiting for the message loop. */
    using juce::AsyncUpdater::handleUpdateNowIfNeeded;

    /** Tells the listeners. */
    void handleAsyncUpdate() override;

private:
    MidiEventList events;
    juce::StringArray names;
    std::map<int, juce::String> assignments;
    std::atomic<bool> acceptingEvents{true};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiMappingTableModel)
};

} // namespace midi
