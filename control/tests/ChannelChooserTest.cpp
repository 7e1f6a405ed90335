/*
 * Checks the list of channel choices on its own, then the combo box that shows it. The list pairs
 * a channel number with a text and tracks a zero-based selection; the box turns that into
 * one-based item ids and maps the chosen id back to a channel. Change messages arrive
 * asynchronously, so the listener test must run the message queue before it counts them.
 */
#include "control/ChannelChooser.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

using control::ChannelChoices;
using control::ChannelChooser;

namespace
{
ChannelChoices makeChooserTestChoices (std::initializer_list<int32_t> channels, int32_t selected)
{
    ChannelChoices choices;
    for (auto channel : channels)
        choices.add (channel, "Deck " + juce::String (channel));
    choices.setSelected (selected);
    return choices;
}

struct ChooserChangeCounter : juce::ComboBox::Listener
{
    int changes = 0;
    void comboBoxChanged (juce::ComboBox*) override { ++changes; }
};
} // namespace

TEST (ChannelChoices, TheFirstEntryIsSelectedAndLaterEntriesKeepTheSelection)
{
    ChannelChoices choices;
    // A selection made while the list is empty does not survive: the first add() puts it at 0.
    choices.setSelected (3);
    choices.add (7, "Deck 7");
    EXPECT_EQ (choices.getSelected(), 0);
    choices.add (8, "Deck 8");
    choices.add (9, "Deck 9");
    EXPECT_EQ (choices.getSelected(), 0);
    EXPECT_EQ (choices.size(), 3);
    EXPECT_EQ (choices.getSelectedChannel(), 7);
    EXPECT_EQ (choices.getSelectedText(), "Deck 7");

    choices.setSelected (2);
    EXPECT_EQ (choices.getSelectedChannel(), 9);
    EXPECT_EQ (choices.getEntry (1).text, "Deck 8");

    // Index 5 is past the three entries, so the lookups fall back to channel 0 and an empty text.
    choices.setSelected (5);
    EXPECT_EQ (choices.getSelectedChannel(), 0);
    EXPECT_EQ (choices.getSelectedText(), "");
}

TEST (ChannelChooser, ShowsTheChoicesAsNumberedItemsWithTheListsSelection)
{
    ChannelChooser chooser;
    EXPECT_EQ (chooser.getName(), "ChannelChooser");
    EXPECT_EQ (chooser.getNumItems(), 0);
    EXPECT_EQ (chooser.getSelectedChannel(), 0);

    chooser.setChoices (makeChooserTestChoices ({3, 4}, 1));
    ASSERT_EQ (chooser.getNumItems(), 2);
    // Ids are index plus one, because a juce::ComboBox keeps id 0 for "nothing selected"; selected
    // index 1 therefore becomes id 2.
    EXPECT_EQ (chooser.getItemId (0), 1);
    EXPECT_EQ (chooser.getItemId (1), 2);
    EXPECT_EQ (chooser.getItemText (1), "Deck 4");
    EXPECT_EQ (chooser.getSelectedId(), 2);
    EXPECT_EQ (chooser.getSelectedChannel(), 4);

    chooser.setSelectedId (1, juce::dontSendNotification);
    EXPECT_EQ (chooser.getSelectedChannel(), 3);
}

TEST (ChannelChooser, NewChoicesReplaceTheItemsAndListenersHearOnlyOfTheClearing)
{
    ChannelChooser chooser;
    ChooserChangeCounter counter;
    chooser.addListener (&counter);

    chooser.setChoices (makeChooserTestChoices ({3, 4}, 1));
    testing_support::drainMessages();
    EXPECT_EQ (counter.changes, 0);

    chooser.setChoices (makeChooserTestChoices ({5, 6, 7}, 2));
    // Still zero here, since the notice is only queued until messages run.
    EXPECT_EQ (counter.changes, 0);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return counter.changes > 0; }));
    testing_support::drainMessages();
    EXPECT_EQ (counter.changes, 1);
    EXPECT_EQ (chooser.getNumItems(), 3);
    EXPECT_EQ (chooser.getItemText (0), "Deck 5");
    EXPECT_EQ (chooser.getSelectedChannel(), 7);

    // The counter is destroyed before the chooser, which must not keep a pointer to it.
    chooser.removeListener (&counter);
}
