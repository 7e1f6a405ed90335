/*
 * Checks the model behind a MIDI mapping table: which events make rows, how names move between
 * rows, when the mapping counts as complete and what the cells show. The tests build a Table,
 * which hands names and events to the model and assigns the names to rows in order, then change
 * something and read the model back. Listeners, painting and the combo box are driven by direct
 * calls, so no message loop has to run. The last test shares the model with a recording thread,
 * paced by two atomics.
 */
#include "midi/MidiMappingTableModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{

// Velocity is not part of an event's key: note (60, 100) and note (60, 20) share one row, while
// another number or channel makes a new row.
midi::MidiEvent note (int number, int velocity = 100, int channel = 1)
{
    return midi::MidiEvent (juce::MidiMessage::noteOn (channel, number, (juce::uint8)velocity));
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
        // The moves come after the constructor's own assignments, so {2, "forward"} takes the name
        // off row 0 and leaves rows 1 and 2 named.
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
    // The caller owns the returned component, here through cell. Column 3 holds the combo box; for
    // column 2 the model returns no component.
    std::unique_ptr<juce::Component> cell (t.model.refreshComponentForCell (1, 3, false, nullptr));
    auto* box = dynamic_cast<juce::ComboBox*> (cell.get());
    ASSERT_NE (box, nullptr);
    // The box's name is its row number. comboBoxChanged receives nothing but the box, so the row
    // has to be found from it.
    EXPECT_EQ (box->getName(), "1");
    EXPECT_EQ (box->getText(), "backward");
    EXPECT_EQ (t.model.refreshComponentForCell (1, 2, false, nullptr), nullptr);

    // Id 0 means no selection in a juce::ComboBox. Notifications stay off so that the handler runs
    // only through the direct call below.
    box->setSelectedId (0, juce::dontSendNotification);
    t.model.comboBoxChanged (box);
    EXPECT_EQ (t.model.getAssignedName (1), "backward");

    // Items follow the order in which the names were added, so index 0 is "forward". Choosing it
    // for row 1 replaces "backward" and empties row 0, since a name sits on one row at a time.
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
    // Both changes wait in one pending update: nothing is heard until it is delivered, and then
    // the two arrive as a single call.
    EXPECT_EQ (ear.heard, 0);
    t.model.handleUpdateNowIfNeeded();
    EXPECT_EQ (ear.heard, 1);
    t.model.removeListener (&ear);
}

TEST (MidiMappingTableModel, PaintsLightTextOnADarkRow)
{
    Table t ({60}, {});
    // The image starts out black, so the row colour checked at the far corner can only come from
    // painting.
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

TEST (MidiMappingTableModel, RowsPaintedWhileTheDriverThreadRecordsShowTheEventRecordedAtThatRow)
{
    // Round r plays the 128 notes on channel r + 1, so every event is new and row i holds note i % 128 of
    // channel i / 128 + 1; each append may move every stored event.
    constexpr int kRounds = 6;
    // Row 130, for example, is note 2 on channel 2.
    const auto recordedAt = [] (int row) { return note (row % 128, 100, row / 128 + 1); };

    Table t ({}, {"touched"});
    std::atomic<int> paintedRounds{0};
    std::atomic<bool> recorded{false};
    std::jthread driver (
        [&]
        {
            // Each round starts once the message thread has painted the rows of the one before, so the
            // appends run while it paints.
            for (int round = 0; round < kRounds; ++round)
            {
                while (paintedRounds.load() < round)
                    std::this_thread::yield();
                for (int n = 0; n < 128; ++n)
                    t.model.addEvent (note (n, 100, round + 1));
            }
            recorded = true;
        });
    // A failed assertion lets the driver finish its rounds before it is joined.
    const juce::ScopeGuard letGo{[&paintedRounds] { paintedRounds = kRounds; }};

    juce::Image image (juce::Image::RGB, 120, 20, true);
    juce::Graphics g (image);
    bool last = false;
    int mismatches = 0;
    while (!last)
    {
        // Read before the row count. If the flag is already set, the pass that follows sees every
        // row; read afterwards, it could end the loop with the last rows unchecked.
        last = recorded.load();
        const int rows = t.model.getNumRows();
        for (int row = 0; row < rows; ++row)
        {
            t.model.paintCell (g, row, 2, 120, 20, false);
            mismatches += t.model.getCellText (row, 2) != recordedAt (row).getShortDescription (true);
        }

        if (rows > 0)
        {
            t.model.assignName (rows - 1, "touched");
            const auto touched = t.model.getEventForName ("touched");
            ASSERT_NE (touched, nullptr);
            EXPECT_EQ (touched->getKey(), recordedAt (rows - 1).getKey());
        }
        // Only whole rounds are released: 200 painted rows give 1, which lets round 1 run but
        // keeps round 2 waiting.
        paintedRounds = rows / 128;
    }
    driver.join();

    EXPECT_EQ (mismatches, 0);
    EXPECT_EQ (t.model.getNumRows(), kRounds * 128);
    EXPECT_EQ (t.model.getCellText (kRounds * 128, 2), "") << "past the last row";
}

} // namespace
