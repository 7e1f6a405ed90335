/*
 * Builds the store window's content by picking one of two pack lists and stretching it over the
 * whole panel.
 */
#include "librarywindows/StoreComponent.h"

#include "librarywindows/StorePackList.h"

#include "engine/session/StoreWindowHook.h"
#include "packs/Store.h"

namespace torvane_engine
{

StoreComponent::StoreComponent (const StoreServices& theServices) : services (theServices)
{
    // Filled in before either list is made, because both can read the store from these services.
    services.store = services.getStore();
    setSize (kWidth, kHeight);

    if (services.isVideoEdition())
        content = StoreWindowHook::createStorePackList (*this);
    else
        content = std::make_unique<StorePackList> (this, services);

    if (content != nullptr)
    {
        addAndMakeVisible (*content);
        // setSize ran resized() while the content was still null, so the list gets its first
        // bounds here.
        content->setBounds (getLocalBounds());
    }

    if (services.store != nullptr)
        services.store->getInapplist().addListener (this);

    repaint();
}

StoreComponent::~StoreComponent()
{
    if (services.store != nullptr)
        services.store->getInapplist().removeListener (this);

    cancelPendingUpdate();
    stopTimer();
    content.reset();
}

void StoreComponent::setPage (int index)
{
    // The page starts at 0, so a first setPage (0) does nothing.
    if (index == page)
        return;

    page = index;
    slidingPanel.showPanel (index);
}

void StoreComponent::resized()
{
    if (content != nullptr)
        content->setBounds (getLocalBounds());
}

} // namespace torvane_engine
