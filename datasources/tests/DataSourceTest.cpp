/*
 * Checks how a data source changes its entries, selection and availability, and which
 * notifications follow. Most of it is a table: for each row a fresh source gets a listener, act
 * changes the source, deliverPosted runs the message loop, the record is compared with posted, and
 * check looks at the final state. The loop has to run in between because changes made with a
 * posting flag reach listeners as messages. The later tests cover attaching and detaching, posts
 * from a worker thread, a source that dies with a post pending, and copying.
 */
#include "datasources/DataSource.h"

#include "datasources/tests/support/RecordingListener.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using skin_data_testing::deliverPosted;
using skin_data_testing::entryOf;
using skin_data_testing::makeList;
using skin_data_testing::RecordingListener;
using skin_data_testing::selectionOf;

namespace
{
// One row of the table below, with the source's set-up, the steps to run on it and what must
// result.
struct EdgeCase
{
    // Shown through SCOPED_TRACE when a check in this row fails.
    const char* name;
    // The two behaviours go straight to the source. For selection, 0 holds one entry, 1 holds
    // several and 2 marks entries without reporting them as selected. For availability, 1 and 2
    // derive it from the selection and 3 uses a separate unavailable set; rows about something
    // else pass 0.
    int count, selectionBehaviour, availabilityBehaviour;
    std::function<void (maquillage::DataSource&)> act;
    // The complete record in order, not a subset: an extra or missing notification fails the row.
    juce::StringArray posted;
    // Runs after the record has been compared, so what a check posts itself does not count.
    std::function<void (maquillage::DataSource&)> check;
};
} // namespace

TEST (DataSource, EdgeCasesChangeTheListAndPostWhatTheyChanged)
{
    using maquillage::DataSource;
    const EdgeCase cases[] = {
        {"single selection replaces and refuses repeats or entries beyond the end",
         5,
         0,
         0,
         [] (DataSource& s)
         {
             // Five entries have indices 0 to 4. Selecting 1 and then 3 succeeds and posts twice;
             // the repeat, the 5 just past the end and the -2 return false and post nothing.
             EXPECT_TRUE (s.select (1, true, true));
             EXPECT_TRUE (s.select (3, true, true));
             EXPECT_FALSE (s.select (3, true, true));
             EXPECT_FALSE (s.select (5, true, true));
             EXPECT_FALSE (s.select (-2, true, true));
         },
         {"selection", "selection"},
         [] (DataSource& s)
         {
             EXPECT_EQ (selectionOf (s), juce::Array<int> ({3}));
             EXPECT_FALSE (s.isMultipleSelection());
         }},
        {"multiple selection keeps every entry and -1 empties it",
         4,
         1,
         0,
         [] (DataSource& s)
         {
             // Four calls change something and post: adding 0, adding 2, taking 2 out and emptying
             // with -1. Taking 2 out again and emptying an empty selection return false and stay
             // silent.
             s.select (0, true, true);
             s.select (2, true, true);
             EXPECT_EQ (selectionOf (s), juce::Array<int> ({0, 2}));
             EXPECT_TRUE (s.select (2, false, true));
             EXPECT_FALSE (s.select (2, false, true));
             EXPECT_TRUE (s.select (-1, true, true));
             EXPECT_FALSE (s.select (-1, true, true));
         },
         {"selection", "selection", "selection", "selection"},
         [] (DataSource& s)
         {
             EXPECT_TRUE (s.getSelection().isEmpty());
             EXPECT_TRUE (s.isMultipleSelection());
         }},
        {"marking answers not selected, keeps the lowest first and posts enablement",
         4,
         2,
         0,
         [] (DataSource& s)
         {
             // Entry 3 is marked before entry 1, yet getFirstSelected gives 1: the order is by
             // index and not by time.
             s.select (3, true, true);
             s.select (1, true, true);
         },
         {"enablement", "enablement"},
         [] (DataSource& s)
         {
             EXPECT_FALSE (s.isSelected (1));
             EXPECT_EQ (s.getFirstSelected(), 1);
             EXPECT_TRUE (s.select (-1, true, true)) << "emptying posts a selection change even so";
         }},
        {"inserting at 0 moves {0, 3} to {1, 4}; beyond the end or at -1 appends",
         4,
         1,
         0,
         [] (DataSource& s)
         {
             // Passing false changes the selection without a post, so this set-up leaves no trace
             // in the record.
             s.select (0, true, false);
             s.select (3, true, false);
             // The result is the last index after the insertion, not the place of the new entry:
             // four entries become five, so inserting at 0 gives 4. The two appends then give 5
             // and 6 and leave the selection alone. Of the three calls one passes true, hence the
             // single "changed".
             EXPECT_EQ (s.insertItem (entryOf ("new"), 0, true), 4);
             EXPECT_EQ (s.insertItem (entryOf ("end"), 9, false), 5);
             EXPECT_EQ (s.insertItem (entryOf ("last"), -1, false), 6);
         },
         {"changed"},
         [] (DataSource& s)
         {
             EXPECT_EQ (selectionOf (s), juce::Array<int> ({1, 4}));
             EXPECT_EQ (s.getStringAt (0, {}), "new");
             EXPECT_EQ (s.getStringAt (6, {}), "last");
         }},
        {"removing the selected entry 1 of five keeps index 1 selected",
         5,
         0,
         0,
         [] (DataSource& s)
         {
             // The entries behind move down, so index 1 now holds "item 2". The selected index is
             // the same but stands for another entry, which is why a "selection" is posted between
             // "changed" and "deleted 1".
             s.select (1, true, false);
             s.removeItem (1, true);
         },
         {"changed", "selection", "deleted 1"},
         [] (DataSource& s)
         {
             EXPECT_EQ (s.getFirstSelected(), 1);
             EXPECT_EQ (s.getStringAt (1, "default"), "item 2");
         }},
        {"removing the selected last entry selects the new last",
         3,
         0,
         0,
         [] (DataSource& s)
         {
             // Of indices 0 to 2 the last is removed, so the selection falls back to 1 instead of
             // pointing past the end.
             s.select (2, true, false);
             s.removeItem (2, false);
         },
         {},
         [] (DataSource& s) { EXPECT_EQ (s.getFirstSelected(), 1); }},
        {"removing the selected last entry skips a new last that takes no selection",
         3,
         0,
         0,
         [] (DataSource& s)
         {
             // The fallback would be entry 1, which refuses selection. The search does not go on
             // to entry 0, so nothing is selected and the answer is -1.
             s.getEditableItem (1).setValue ("selectableEntryType", false);
             s.select (2, true, false);
             s.removeItem (2, false);
         },
         {},
         [] (DataSource& s) { EXPECT_EQ (s.getFirstSelected(), -1); }},
        {"removing the only entry while selected leaves nothing selected",
         1,
         0,
         0,
         [] (DataSource& s)
         {
             // With no entry left there is nothing to fall back to.
             s.select (0, true, false);
             s.removeItem (0, false);
         },
         {},
         [] (DataSource& s) { EXPECT_TRUE (s.getSelection().isEmpty()); }},
        {"removing beyond the end removes nothing but still posts",
         3,
         0,
         0,
         [] (DataSource& s) { s.removeItem (7, true); },
         {"changed", "deleted 7"},
         [] (DataSource& s) { EXPECT_EQ (s.getNumItems(), 3); }},
        {"availability 1 takes a selected entry 0 away",
         3,
         1,
         1,
         [] (DataSource& s) { s.select (0, true, false); },
         {},
         [] (DataSource& s)
         {
             // Under behaviour 1 being selected makes an entry unavailable, and index 0 is no
             // exception.
             EXPECT_FALSE (s.isAvailable (0));
             EXPECT_TRUE (s.isAvailable (1));
         }},
        {"availability 2 keeps a selected entry 0",
         3,
         1,
         2,
         [] (DataSource& s)
         {
             // Both entries are selected, and only entry 1 becomes unavailable: behaviour 2
             // differs from 1 in that it spares index 0.
             s.select (0, true, false);
             s.select (1, true, false);
         },
         {},
         [] (DataSource& s)
         {
             EXPECT_TRUE (s.isAvailable (0));
             EXPECT_FALSE (s.isAvailable (1));
         }},
        {"availability 3 follows the unavailable set, posting every time",
         3,
         0,
         3,
         [] (DataSource& s)
         {
             // The second call changes nothing in the set and posts all the same, so two
             // notifications are expected.
             s.setAvailable (2, false);
             s.setAvailable (2, false);
         },
         {"enablement", "enablement"},
         [] (DataSource& s)
         {
             EXPECT_FALSE (s.isAvailable (2));
             s.setAvailable (2, true);
             EXPECT_TRUE (s.isAvailable (2));
         }},
        {"clear keeps the unavailable set and posts nothing",
         3,
         0,
         3,
         [] (DataSource& s)
         {
             s.setAvailable (1, false);
             s.select (0, true, false);
             // Delivers the post of setAvailable before the list is cleared, so the one
             // "enablement" in the record belongs to that call.
             EXPECT_TRUE (deliverPosted());
             s.clear();
         },
         {"enablement"},
         [] (DataSource& s)
         {
             EXPECT_EQ (s.getNumItems(), 0);
             EXPECT_EQ (s.getFirstSelected(), -1);
             // The unavailable set holds indices, not entries, so index 1 stays in it although the
             // list is empty; entries added later would meet it.
             EXPECT_FALSE (s.isAvailable (1));
         }},
        {"removing all items posts one change",
         3,
         0,
         0,
         [] (DataSource& s) { s.removeAllItems (true); },
         {"changed"},
         [] (DataSource& s) { EXPECT_EQ (s.getNumItems(), 0); }},
        {"searches stop at the first match and reads outside the entries are empty",
         3,
         0,
         0,
         [] (DataSource& s)
         {
             // Adds a second "item 1" at index 3, so the searches have two candidates and must
             // settle on index 1.
             s.addItem (entryOf ("item 1"), false);
             EXPECT_TRUE (s.selectWhere ("default", "item 1", true, true));
             EXPECT_FALSE (s.selectWhere ("default", "none", true, true));
         },
         {"selection"},
         [] (DataSource& s)
         {
             EXPECT_EQ (s.getFirstSelected(), 1);
             EXPECT_EQ (s.indexOfText ("item 1"), 1);
             EXPECT_TRUE (s.containsText ("item 2"));
             EXPECT_EQ (s.indexOfItemWhere ("default", "none"), -1);
             EXPECT_EQ (s.getStringAt (-1, {}), "");
             EXPECT_EQ (s.getStringAt (9, {}), "");
             EXPECT_EQ (s.getStringAt (0, "iconUri"), "");
             EXPECT_FALSE (s.getItemProperties (9).containsKey ("default"));
             EXPECT_FALSE (s.getItem (-3).containsKey ("default"));
             // Index -1 still yields something that can be written to, but the value is gone at
             // the next call.
             s.getEditableItem (-1).setValue ("default", "stray");
             EXPECT_FALSE (s.getEditableItem (-1).containsKey ("default")) << "no stray entry is kept";
             auto ran = 0;
             // The function runs just when the entry exists: once for index 1, not for 9 or -1, so
             // ran ends at 1.
             EXPECT_TRUE (s.editItem (1,
                                      [&] (juce::PropertySet& entry)
                                      {
                                          entry.setValue ("default", "edited");
                                          ++ran;
                                      }));
             EXPECT_FALSE (s.editItem (9, [&] (juce::PropertySet&) { ++ran; }));
             EXPECT_FALSE (s.editItem (-1, [&] (juce::PropertySet&) { ++ran; }));
             EXPECT_EQ (ran, 1);
             EXPECT_EQ (s.getStringAt (1, {}), "edited");
         }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh source per row, so no selection or unavailable index carries over to the next
        // one.
        auto source = makeList ("data://test/edge", c.count, c.selectionBehaviour, c.availabilityBehaviour);
        RecordingListener listener;
        source->addListener (&listener);
        c.act (*source);
        ASSERT_TRUE (deliverPosted());
        EXPECT_EQ (listener.heard, c.posted);
        c.check (*source);
        source->removeListener (&listener);
    }
}

TEST (DataSource, ListenersAttachOnceAndHearTheImmediateChangeBeforeReturning)
{
    auto source = makeList ("data://test/listeners", 2);
    RecordingListener listener;
    // With true the listener hears "changed" inside the call, before any message loop runs.
    source->addListener (&listener, true);
    EXPECT_EQ (listener.heard, juce::StringArray ("changed"));
    // Attaching again without the flag adds no notification, and the single "selection" below
    // shows that the listener is not held twice.
    source->addListener (&listener);
    EXPECT_EQ (listener.getDataSource(), source.get());

    source->postSelectionChanged();
    ASSERT_TRUE (deliverPosted());
    EXPECT_EQ (listener.heard, juce::StringArray ("changed", "selection"));

    source->removeListener (&listener);
    EXPECT_EQ (listener.getDataSource(), nullptr);
    // The title goes into the source's own properties, not into an entry, with ">>>" in front; a
    // source without a title shows "---" there.
    source->setSectionTitle ("Video Input");
    EXPECT_EQ (source->getProperties().getValue ("default"), ">>>Video Input");
    EXPECT_EQ (maquillage::DataSource ("data://test/header", 0, 0).getProperties().getValue ("default"),
               "---");
}

TEST (DataSource, PostsFromAWorkerArriveOnTheMessageThreadOnePerPostInOrder)
{
    auto source = makeList ("data://test/worker", 4);
    RecordingListener listener;
    source->addListener (&listener);

    std::thread worker (
        [&]
        {
            // Five calls give six notifications, because the removal posts both "changed" and
            // "deleted 3". The two equal posts in a row are not merged, and removing 3 leaves the
            // selected entry 2 alone, so no second "selection" appears.
            source->select (2, true, true);
            source->setAvailable (1, false);
            source->postDataSourceChanged();
            source->postDataSourceChanged();
            source->removeItem (3, true);
        });
    worker.join();
    ASSERT_TRUE (deliverPosted());
    EXPECT_EQ (listener.heard,
               juce::StringArray ({"selection", "enablement", "changed", "changed", "changed", "deleted 3"}));
    EXPECT_FALSE (listener.offMessageThread);
    source->removeListener (&listener);

    // Posted, then the source goes before delivery: nothing arrives, and the listener hears the going
    // at once.
    RecordingListener late;
    source->addListener (&late);
    std::thread poster ([&] { source->postDataSourceChanged(); });
    // The worker uses source, so it has to end before the reset.
    poster.join();
    source.reset();
    EXPECT_EQ (late.heard, juce::StringArray ("going"));
    EXPECT_EQ (late.getDataSource(), nullptr);
    // Runs the loop past the pending post, which proves that it is dropped and does not reach the
    // listener later.
    ASSERT_TRUE (deliverPosted());
    EXPECT_EQ (late.heard, juce::StringArray ("going"));
}

TEST (DataSource, ACopyTakesTheEntriesAndBehavioursButNoSelection)
{
    auto original = makeList ("data://test/original", 3, 1, 3);
    original->setPersistent (true);
    // Selected in the original just so that the -1 of the copy shows the selection was left
    // behind.
    original->select (1, true, false);
    original->setSectionTitle ("Original");

    const maquillage::DataSource copy ("data://test/copy", *original);
    EXPECT_EQ (copy.getUri(), "data://test/copy");
    EXPECT_EQ (copy.getNumItems(), 3);
    EXPECT_EQ (copy.getStringAt (2, {}), "item 2");
    EXPECT_TRUE (copy.isPersistent());
    EXPECT_EQ (copy.getSelectionBehaviour(), 1);
    EXPECT_EQ (copy.getAvailabilityBehaviour(), 3);
    EXPECT_EQ (copy.getFirstSelected(), -1);
}
