/*
 * Joins several data sources into one list, a header entry ahead of each source's items, and
 * checks how that list follows its sources as they are added, replaced, deleted or cleared.
 * Sources are made by makeList or answered as placeholders by a registry, and take their place in
 * the view through addSource. Changes reach a listener by posted messages, so deliverPosted has to
 * run before the listener's record is read. The last two tests work on the shared registry
 * instance, so they must leave no source of theirs registered there.
 */
#include "skin/widgets/VirtualDataSource.h"

#include "datasources/DataSourceRegistry.h"
#include "datasources/tests/support/RecordingListener.h"

#include <gtest/gtest.h>

using maquillage::DataSourceRegistry;
using maquillage::VirtualDataSource;
using skin_data_testing::deliverPosted;
using skin_data_testing::makeList;
using skin_data_testing::RecordingListener;
using skin_data_testing::selectionOf;

TEST (VirtualDataSource, WithoutSourcesItIsEmptyAndAnswersTheSeparator)
{
    // Naming sources in the address adds none of them: the list stays empty until addSource is
    // called. Index 0 still answers the separator and counts as available, while a negative index
    // does not.
    VirtualDataSource view ("data://a,data://b");
    EXPECT_EQ (view.getUri(), "data://a,data://b");
    EXPECT_EQ (view.getNumItems(), 0);
    EXPECT_EQ (view.getItem (0).getValue ("default"), "---");
    EXPECT_EQ (view.getProperties().getValue ("default"), "---");
    EXPECT_TRUE (view.isAvailable (0));
    EXPECT_FALSE (view.isAvailable (-1));
    EXPECT_EQ (view.getFirstSelected(), -1);
    EXPECT_FALSE (view.isMultipleSelection());
    EXPECT_EQ (view.toXmlText (false, true), "");
}

TEST (VirtualDataSource, EntriesOfTwoSourcesFollowTheirHeadersAndSelectionsGoToTheirSource)
{
    auto first = makeList ("data://test/first", 2);
    auto second = makeList ("data://test/second", 3, 1);
    first->setSectionTitle ("First");
    VirtualDataSource view ("data://test/first,data://test/second");
    RecordingListener listener;
    view.addListener (&listener);
    // Each source takes one entry for its header plus its items, so the first fills 0 to 2 and the
    // second 3 to 6, which makes 1 + 2 + 1 + 3 = 7. The header shows the section title after
    // ">>>", or "---" for the second source.
    view.addSource (first.get(), false);
    view.addSource (second.get(), true);
    ASSERT_TRUE (deliverPosted());
    EXPECT_EQ (listener.heard, juce::StringArray ({"changed", "changed", "changed", "selection"}));

    ASSERT_EQ (view.getNumItems(), 7);
    const char* expected[] = {">>>First", "item 0", "item 1", "---", "item 0", "item 1", "item 2"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (view.getItemProperties (i).getValue ("default"), expected[i]) << i;
    EXPECT_EQ (view.getStringAt (6, "default"), "item 2");
    // Past the end the text is the separator's, but the properties of a negative index hold no
    // default text at all.
    EXPECT_EQ (view.getStringAt (9, "default"), "---");
    EXPECT_FALSE (view.getItemProperties (-1).containsKey ("default"));
    // "item 1" stands at 2 and at 5; the search answers the first match.
    EXPECT_EQ (view.indexOfText ("item 1"), 2);
    EXPECT_EQ (view.indexOfItemWhere ("default", "item 2"), 6);
    EXPECT_TRUE (view.isMultipleSelection());

    listener.heard.clear();
    // The second source's items start at 4, so entry 5 is its item 5 - 4 = 1.
    EXPECT_TRUE (view.select (5, true, true));
    EXPECT_TRUE (second->isSelected (1));
    EXPECT_EQ (selectionOf (view), juce::Array<int> ({5}));
    EXPECT_EQ (view.getFirstSelected(), 5);
    // 0 and 3 are headers, -1 and 7 lie just outside the list.
    for (const int refused : {0, 3, -1, 7})
        EXPECT_FALSE (view.select (refused, true, true)) << refused;
    EXPECT_FALSE (view.isSelected (3));
    ASSERT_TRUE (deliverPosted());
    ASSERT_TRUE (deliverPosted());
    EXPECT_EQ (listener.heard, juce::StringArray ({"selection", "selection"}))
        << "the view's own, then the source's passed on";

    view.setAvailable (3, false);
    EXPECT_TRUE (view.isAvailable (3)) << "a header is always available";
    // Clearing the view empties the sources themselves; their two headers stay.
    view.clear();
    EXPECT_EQ (first->getNumItems(), 0);
    EXPECT_EQ (second->getNumItems(), 0);
    EXPECT_EQ (view.getNumItems(), 2);
    // The listener is declared after the view and so is destroyed before it; the view must not
    // keep a pointer to it.
    view.removeListener (&listener);
}

TEST (VirtualDataSource, ASourceListedTwiceIsReplacedAtItsFirstPlaceOnly)
{
    DataSourceRegistry registry;
    auto* placeholder = registry.getDataSource ("data://test/twice");
    VirtualDataSource view ("data://test/twice,data://test/twice");
    view.addSource (placeholder, false);
    view.addSource (placeholder, false);

    auto real = makeList ("data://test/twice", 2);
    ASSERT_TRUE (registry.registerDataSource (real.get(), false));
    ASSERT_EQ (view.getSources().size(), 2u);
    EXPECT_EQ (view.getSources()[0], real.get());
    EXPECT_EQ (view.getSources()[1], placeholder);
    // Two headers, the real source's two items and none from the placeholder: 1 + 2 + 1 + 0 = 4.
    EXPECT_EQ (view.getNumItems(), 4);
    // The view outlives the real source here, as it is declared earlier, so it lets go of its
    // sources first.
    view.detachFromSources();
    EXPECT_TRUE (view.getSources().empty());
    EXPECT_EQ (real->getNumListeners(), 0);
    registry.unregisterDataSource (real.get());
}

TEST (VirtualDataSource, ADeletedSourceGivesWayToWhatTheRegistryNowAnswers)
{
    auto& registry = DataSourceRegistry::getInstance();
    auto leaving = makeList ("data://test/leaving", 2);
    auto staying = makeList ("data://test/staying", 1);
    ASSERT_TRUE (registry.registerDataSource (leaving.get(), false));
    ASSERT_TRUE (registry.registerDataSource (staying.get(), false));
    VirtualDataSource view ("data://test/leaving,data://test/staying");
    view.addSource (leaving.get(), false);
    view.addSource (staying.get(), false);

    // Unregistered first: the registry answers a placeholder for the name, which takes the place.
    registry.unregisterDataSource (leaving.get());
    leaving.reset();
    ASSERT_EQ (view.getSources().size(), 2u);
    EXPECT_EQ (view.getSources()[0], registry.getDataSource ("data://test/leaving"));
    // The placeholder leaves only its header: 1 + 0 + 1 + 1 = 3.
    EXPECT_EQ (view.getNumItems(), 3);

    // Deleted while still registered: the registry answers the source itself, so the place goes. Its
    // owner unregisters it while it is told of the deletion, after the view.
    struct Unregistering : maquillage::DataSourceListener
    {
        void dataSourceIsBeingDeleted (const maquillage::DataSourceBase* source) override
        {
            DataSourceRegistry::getInstance().unregisterDataSource (
                const_cast<maquillage::DataSourceBase*> (source));
        }
    } owner;
    // Added after the view took the source, so that the view is told first and still finds the
    // name registered.
    staying->addListener (&owner);
    staying.reset();
    EXPECT_EQ (view.getSources().size(), 1u);
    EXPECT_FALSE (registry.isRegistered ("data://test/staying"));
}

TEST (VirtualDataSource, WhileTheRegistryGoesAPlaceholdersPlaceGoesWithoutANewRegistry)
{
    auto* placeholder = DataSourceRegistry::getInstance().getDataSource ("data://test/unregistered");
    VirtualDataSource view ("data://test/unregistered");
    view.addSource (placeholder, false);

    DataSourceRegistry::deleteInstance();
    EXPECT_TRUE (view.getSources().empty());
    EXPECT_EQ (DataSourceRegistry::getInstanceWithoutCreating(), nullptr);
}
