/*
 * Shows the store's sample packs as a list: the constructor sets titles, header and footer before
 * initialiseList, and each row's cell is made or reused by refreshPackRow from the pack at that
 * index.
 */
#include "library/ui/StorePackList.h"

#include "library/ui/ListFooter.h"
#include "library/ui/StoreImages.h"
#include "library/ui/StorePackListCell.h"
#include "library/ui/StorePackRows.h"

#include "library/packs/Store.h"

namespace torvane_engine
{

StorePackList::StorePackList (StoreComponent* storePanel, const StoreServices& theServices)
    : StoreListComponent (storePanel, theServices.store), services (theServices)
{
    // The cells receive these services, so their store must be the one the base class returns.
    services.store = getStore();
    setTitles ("SAMPLE PACKS", "Play with more music");
    setHeader (StoreImages::createDrawable ("store_soundpack_header"));
    auto dateFooter = std::make_unique<ListFooter> (getStore());
    dateFooter->setSize (40, 40);
    setFooter (std::move (dateFooter));
    initialiseList();
}

int StorePackList::getNumRows()
{
    // Without a store the list is simply empty.
    return getStore() != nullptr ? getStore()->getInapplist().getPackCount() : 0;
}

juce::Component* StorePackList::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    return refreshPackRow<StorePackListCell> (
        row, existing, getNumRows(),
        [this] (int index) { return getStore()->getInapplist().getPack (index); }, services);
}

} // namespace torvane_engine
