#include "midi/MidiMappingTableModel.h"

#include <gtest/gtest.h>

namespace
{

midi::MidiEvent note (int number, int velocity = 100)
{
    return midi::MidiEvent (juce::MidiMessage::noteOn (1, number, (juce::uint8)velocity));
}

// A table over the events of the notes, with the names, row i assigned the i-th name as the learn does.
struct Table
{
    midi::MidiMappingTableModel model;

    Table (std::initializer_list<int> notes, std::initializer_list<const char*> names)
    {
        for (const auto* name : names)
            model.addName (name);
        for (const int n : notes)
            model.addEvent (note (n));
        int row = 0;
        for (const auto* name : names)
            model.assignName (row++, name);
    }
};

TEST (MidiMappingTableModel, ListsTwoEventsWithOneKeyOnce)
{
    Table t ({}, {});
    t.model.addEvent (note (60, 100));
    t.model.addEvent (note (60, 20));
    t.model.addEvent (note (61));
    EXPECT_EQ (t.model.getNumRows(), 2);

    t.model.setAcceptingEvents (false);
    t.model.addEvent (note (62));
    EXPECT_EQ (t.model.getNumRows(), 2);
}

TEST (MidiMappingTableModel, ClearingTheEventsKeepsTheNamesAndDropsTheAssignments)
{
    Table t ({60, 61}, {"forward", "backward"});
    t.model.clearEvents();
    EXPECT_EQ (t.model.getNames().joinIntoString ("|"), "forward|backward");
    EXPECT_EQ (t.model.getAssignedName (0), "");
    EXPECT_EQ (t.model.getNumRows(), 0);
}

TEST (MidiMappingTableModel, IsCompleteWhenEveryNameIsOnARowWithAnEvent)
{
    struct Case
    {
        const char* name;
        std::initializer_list<int> notes;
        std::initializer_list<const char*> names;
        std::vector<std::pair<int, const char*>> moves;
        bool complete;
    };
    const Case cases[] = {
        {"two names on two rows", {60, 61}, {"forward", "backward"}, {}, true},
        {"two names on two of three rows", {60, 61, 62}, {"forward", "backward"}, {}, true},
        {"row 0's name moved to row 2", {60, 61, 62}, {"forward", "backward"}, {{2, "forward"}}, true},
        {"one name and two rows", {60, 61}, {"forward"}, {}, true},
        // The learn assigns both names before the second event exists.
        {"a second name on a row without an event", {60}, {"forward", "backward"}, {}, false},
        {"no event at all", {}, {"forward"}, {}, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Table t (c.notes, c.names);
        for (const auto& [row, name] : c.moves)
            t.model.assignName (row, name);
        EXPECT_EQ (t.model.isComplete(), c.complete);
    }
}

TEST (MidiMappingTableModel, OneOfTwoNamesAssignedIsIncomplete)
{
    Table t ({60, 61}, {});
    t.model.addName ("forward");
    t.model.addName ("backward");
    t.model.assignName (1, "backward");
    EXPECT_FALSE (t.model.isComplete());
    EXPECT_EQ (t.model.getEventForName ("forward"), nullptr);
    ASSERT_NE (t.model.getEventForName ("backward"), nullptr);
    EXPECT_EQ (t.model.getEventForName ("backward")->getKey(), note (61).getKey());
}

TEST (MidiMappingTableModel, MovingANameToAnotherRowLeavesTheFirstWithout)
{
    Table t ({60, 61, 62}, {"forward", "backward"});
    t.model.assignName (2, "forward");
    EXPECT_EQ (t.model.getAssignedName (0), "");
    EXPECT_EQ (t.model.getAssignedName (2), "forward");
    EXPECT_EQ (t.model.getEventForName ("forward")->getKey(), note (62).getKey());
}

TEST (MidiMappingTableModel, ARowsComboBoxMovesItsNameAndOneWithoutSelectionChangesNothing)
{
    Table t ({60, 61}, {"forward", "backward"});
    std::unique_ptr<juce::Component> cell (t.model.refreshComponentForCell (1, 3, false, nullptr));
    auto* box = dynamic_cast<juce::ComboBox*> (cell.get());
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "1");
    EXPECT_EQ (box->getText(), "backward");
    EXPECT_EQ (t.model.refreshComponentForCell (1, 2, false, nullptr), nullptr);

    box->setSelectedId (0, juce::dontSendNotification);
    t.model.comboBoxChanged (box);
    EXPECT_EQ (t.model.getAssignedName (1), "backward");

    box->setSelectedItemIndex (0, juce::dontSendNotification);
    t.model.comboBoxChanged (box);
    EXPECT_EQ (t.model.getAssignedName (1), "forward");
    EXPECT_EQ (t.model.getAssignedName (0), "");
}

TEST (MidiMappingTableModel, ChangesReachTheListenersFromTheMessageLoop)
{
    struct Ear : midi::MidiMappingTableModelListener
    {
        int heard = 0;
        void mappingTableChanged (midi::MidiMappingTableModel*) override { ++heard; }
    } ear;

    Table t ({}, {});
    t.model.addListener (&ear);
    t.model.addEvent (note (60));
    t.model.assignName (0, "x");
    EXPECT_EQ (ear.heard, 0);
    t.model.handleUpdateNowIfNeeded();
    EXPECT_EQ (ear.heard, 1);
    t.model.removeListener (&ear);
}

TEST (MidiMappingTableModel, PaintsLightTextOnADarkRow)
{
    Table t ({60}, {});
    juce::Image image (juce::Image::RGB, 60, 20, true);
    {
        juce::Graphics g (image);
        t.model.paintRowBackground (g, 0, 60, 20, true);
        t.model.paintCell (g, 0, 1, 60, 20, false);
    }

    EXPECT_EQ (image.getPixelAt (59, 0), juce::Colour (21, 21, 21));
    bool textSeen = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            textSeen = textSeen || image.getPixelAt (x, y) == juce::Colour (198, 206, 217);
    EXPECT_TRUE (textSeen);
}

} // namespace
