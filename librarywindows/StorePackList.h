#pragma once

#include "librarywindows/StoreListComponent.h"
#include "librarywindows/StoreServices.h"

namespace torvane_engine
{

/** The store's list of sample packs ("SAMPLE PACKS", "Play with more music"): the red header, the footer
    with the catalogue's date and one row per sample pack of the catalogue. Message thread. */
class StorePackList : public StoreListComponent
{
public:
    /** The list of the store panel (may be null) over the services' store and preview pad. Message
        thread. */
    StorePackList (StoreComponent* owner, const StoreServices& services);

    /** Stops following the catalogue before anything is destroyed. */
    ~StorePackList() override;

    int getNumRows() override;
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;

private:
    StoreServices services;
};

} // namespace torvane_engine
