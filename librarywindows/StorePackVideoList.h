#pragma once

#include "librarywindows/StoreListComponent.h"
#include "librarywindows/StoreServices.h"

namespace torvane_engine_video
{

/** The video edition's store list of video packs ("VIDEO PACKS", "Play with more video"): the orange
    header, the footer with the catalogue's date and one row per video pack of the catalogue. Made for the
    store panel by the engine's video object. Message thread. */
class StorePackVideoList : public torvane_engine::StoreListComponent
{
public:
    /** The list of the store panel (may be null) over the services' store, preview pad and movie views.
        Message thread. */
    StorePackVideoList (torvane_engine::StoreComponent* owner, const torvane_engine::StoreServices& services);

    /** Stops following the catalogue before anything is destroyed. */
    ~StorePackVideoList() override;

    int getNumRows() override;
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;

private:
    torvane_engine::StoreServices services;
};

} // namespace torvane_engine_video
