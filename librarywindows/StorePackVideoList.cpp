/*
 * Supplies the video pack list with its titles, header, footer and rows, answering the list box's
 * calls for row count and row components from the catalogue's video packs. The services copy kept
 * here also carries the factory from which the cells make their movie views.
 */
#include "librarywindows/StorePackVideoList.h"

#include "librarywindows/ListFooter.h"
#include "librarywindows/StoreImages.h"
#include "librarywindows/StorePackRows.h"
#include "librarywindows/StorePackVideoListCell.h"

#include "packs/Store.h"

namespace torvane_engine_video
{

StorePackVideoList::StorePackVideoList (torvane_engine::StoreComponent* storePanel,
                                        const torvane_engine::StoreServices& theServices)
    : StoreListComponent (storePanel, theServices.store), services (theServices)
{
    // Cells and list have to follow the same store, so the base's store replaces the one in the
    // copy.
    services.store = getStore();
    setTitles ("VIDEO PACKS", "Play with more video");
    setHeader (torvane_engine::StoreImages::createDrawable ("store_videopack_header"));
    auto dateFooter = std::make_unique<torvane_engine::ListFooter> (getStore());
    dateFooter->setSize (40, 40);
    setFooter (std::move (dateFooter));
    initialiseList();
}

StorePackVideoList::~StorePackVideoList()
{
    stopFollowingCatalogue();
}

int StorePackVideoList::getNumRows()
{
    // A count of 0 without a store keeps refreshPackRow from reaching the lambda below, which uses
    // the store unchecked.
    return getStore() != nullptr ? getStore()->getInapplist().getVideoPackCount() : 0;
}

juce::Component* StorePackVideoList::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    return torvane_engine::refreshPackRow<StorePackVideoListCell> (
        row, existing, getNumRows(),
        [this] (int index) { return getStore()->getInapplist().getVideoPack (index); }, services);
}

} // namespace torvane_engine_video
