/*
 * Checks lists on their own and then through the process-wide registry. A listener that counts its
 * calls shows which operations notify and how often, and remembers both ends of a replacement. The
 * registry keeps its entries and saved selections from one test to the next, so each registry test
 * uses its own name and unregisters the sources it registered.
 */
#include "skin/data/DataSourceRegistry.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{

struct CountingListener : maquillage::DataSourceListener
{
    void dataSourceChanged (maquillage::DataSourceBase*) override { ++changes; }
    void selectionChanged (maquillage::DataSourceBase*) override { ++selections; }
    void dataSourceReplaced (maquillage::DataSourceBase* o, maquillage::DataSourceBase* n) override
    {
        replacedFrom = o;
        replacedBy = n;
    }

    int changes = 0;
    int selections = 0;
    maquillage::DataSourceBase* replacedFrom = nullptr;
    maquillage::DataSourceBase* replacedBy = nullptr;
};

juce::NamedValueSet item (const juce::String& text)
{
    juce::NamedValueSet p;
    p.set ("default", text);
    return p;
}

// Items are added without notifying, so a new list has no change waiting that could disturb a
// listener's count.
std::unique_ptr<maquillage::DataSource> makeList (const juce::String& uri, int count)
{
    auto source = std::make_unique<maquillage::DataSource> (uri, 0, 0);
    for (int i = 0; i < count; ++i)
        source->addItem (item ("item " + juce::String (i)), false);
    return source;
}

} // namespace

TEST (DataSourceTest, SingleSelectionMovesAndTellsOnlyOnChange)
{
    auto list = makeList ("data://test/single", 3);
    auto& source = *list;
    CountingListener listener;
    source.addListener (&listener);

    EXPECT_EQ (source.getSelectedIndex(), -1);
    EXPECT_TRUE (source.setItemSelected (2, true, true));
    EXPECT_FALSE (source.setItemSelected (2, true, true));
    EXPECT_TRUE (source.setItemSelected (0, true, false));
    EXPECT_EQ (source.getSelectedIndex(), 0);
    EXPECT_FALSE (source.setItemSelected (7, true, true));
    EXPECT_TRUE (source.setItemSelected (-1, true, true));
    EXPECT_EQ (source.getSelectedIndex(), -1);
    // Two calls get through: selecting item 2 and clearing the selection. The repeated selection
    // and index 7 change nothing, and the move to item 0 is made with notify off.
    EXPECT_EQ (listener.selections, 2);

    EXPECT_EQ (source.getItemProperty (1, "default").toString(), "item 1");
    EXPECT_TRUE (source.getItemProperty (3, "default").isVoid());
    EXPECT_TRUE (source.getItemProperty (1, "iconUri").isVoid());
    source.removeListener (&listener);
}

TEST (DataSourceTest, ChangesPostedTogetherArriveOnceOnTheMessageThread)
{
    maquillage::DataSource source ("data://test/changes", 0, 0);
    CountingListener listener;
    source.addListener (&listener, true);
    // The one call so far comes from attaching with notifyNow, before anything was posted.
    EXPECT_EQ (listener.changes, 1);

    source.addItem (item ("a"), true);
    source.addItem (item ("b"), true);
    source.clear (true);
    // Two additions and a clear have been posted, yet the count stays at 1 until the messages are
    // drained; the three then arrive as one call, which makes 2.
    EXPECT_EQ (listener.changes, 1);
    testing_support::drainMessages();
    EXPECT_EQ (listener.changes, 2);
    EXPECT_EQ (source.getNumItems(), 0);
    source.removeListener (&listener);
}

TEST (DataSourceTest, TitleIsTheSourcesOwnDefault)
{
    maquillage::DataSource source ("data://test/title", 0, 3);
    source.setTitle ("Video Input");
    EXPECT_EQ (source.getProperty ("default").toString(), ">>>Video Input");
    // The 3 is only stored and handed back; the list does nothing with it itself.
    EXPECT_EQ (source.getAvailabilityBehaviour(), 3);
}

TEST (DataSourceRegistryTest, PlaceholderHandsItsListenersToTheRealSource)
{
    auto& registry = maquillage::DataSourceRegistry::getInstance();
    CountingListener listener;
    auto* placeholder = registry.getDataSource ("data://test/late");
    ASSERT_NE (placeholder, nullptr);
    EXPECT_FALSE (registry.isRegistered ("data://test/late"));
    // A second lookup finds the kept placeholder, so listeners attached through either pointer
    // share one source.
    EXPECT_EQ (registry.getDataSource ("data://test/late"), placeholder);
    placeholder->addListener (&listener);

    maquillage::DataSource real ("data://test/late", 0, 0);
    registry.registerDataSource (&real, false);
    // The placeholder was deleted before registerDataSource returned; from here on only its
    // address is compared.
    EXPECT_EQ (listener.replacedFrom, placeholder);
    EXPECT_EQ (listener.replacedBy, &real);
    EXPECT_TRUE (real.hasListener (&listener));
    EXPECT_EQ (registry.getDataSource ("data://test/late"), &real);

    real.removeListener (&listener);
    // Has to happen before real leaves scope: the registry does not own it and would keep a
    // pointer to a destroyed object.
    registry.unregisterDataSource (&real);
    EXPECT_FALSE (registry.isRegistered ("data://test/late"));
}

TEST (DataSourceRegistryTest, PersistentSelectionComesBackAtTheNextRegistration)
{
    auto& registry = maquillage::DataSourceRegistry::getInstance();
    {
        auto first = makeList ("data://test/kept", 4);
        first->setPersistent (true);
        registry.registerDataSource (first.get(), false);
        first->setItemSelected (2, true, true);
        // Stores 2 under the name, which stays there after the first list is destroyed.
        registry.unregisterDataSource (first.get());
    }
    auto second = makeList ("data://test/kept", 4);
    second->setPersistent (true);
    registry.registerDataSource (second.get(), false);
    EXPECT_EQ (second->getSelectedIndex(), 2);
    registry.unregisterDataSource (second.get());

    // A 2 is still saved under this name, but a list that is not persistent does not receive it.
    auto loose = makeList ("data://test/kept", 4);
    registry.registerDataSource (loose.get(), false);
    EXPECT_EQ (loose->getSelectedIndex(), -1);
    registry.unregisterDataSource (loose.get());
}
