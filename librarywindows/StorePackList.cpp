/*
 * Supplies the sample pack list with its titles, header, footer and rows. The list box asks for
 * the row count and for row components, and both are answered from the store's catalogue, with
 * refreshPackRow reusing or making the cells.
 */
#include "librarywindows/StorePackList.h"

#include "librarywindows/ListFooter.h"
#include "librarywindows/StoreImages.h"
#include "librarywindows/StorePackListCell.h"
#include "librarywindows/StorePackRows.h"

#include "packs/Store.h"

namespace torvane_engine
{

StorePackList::StorePackList (StoreComponent* storePanel, const StoreServices& theServices)
    : StoreListComponent (storePanel, theServices.store), services (theServices)
{
    // The cells register with the store in services, so it is set to the one this list reads its
    // packs from.
    services.store = getStore();
    setTitles ("SAMPLE PACKS", "Play with more music");
    setHeader (StoreImages::createDrawable ("store_soundpack_header"));
    auto dateFooter = std::make_unique<ListFooter> (getStore());
    dateFooter->setSize (40, 40);
    setFooter (std::move (dateFooter));
    initialiseList();
}

StorePackList::~StorePackList()
{
    stopFollowingCatalogue();
}

int StorePackList::getNumRows()
{
    // Without a store the count is 0, and refreshPackRow then returns before it calls the lambda
    // below, which uses the store unchecked.
    return getStore() != nullptr ? getStore()->getInapplist().getPackCount() : 0;
}

juce::Component* StorePackList::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    return refreshPackRow<StorePackListCell> (
        row, existing, getNumRows(),
        [this] (int index) { return getStore()->getInapplist().getPack (index); }, services);
}

} // namespace torvane_engine
