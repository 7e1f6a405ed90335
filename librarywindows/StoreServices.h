#pragma once

#include "librarywindows/StoreMovieView.h"
#include "librarywindows/StorePreviewPad.h"

#include <functional>
#include <memory>

namespace torvane_engine
{

class Store;

/** What the store window, its lists and their rows take from the program around them. Empty members
    mean: the process's store, no preview pad (Play does nothing), no movie view (video rows preview their
    sound), the product's edition and JUCE's answer to whether this is the active application. */
struct StoreServices
{
    /** The store whose catalogue and downloads are shown; the process's store when null. */
    Store* store = nullptr;

    /** The Session's preview pad, or null. Message thread. */
    std::function<StorePreviewPad*()> previewPad;

    /** A new movie view for a video pack row, or null. Message thread. */
    std::function<std::unique_ptr<StoreMovieView>()> createMovieView;

    /** True in the video edition (product feature "Selkirt"); the product's flag when empty. */
    std::function<bool()> videoEdition;

    /** True while this is the active application; `juce::Process::isForegroundProcess` when empty. */
    std::function<bool()> applicationActive;

    /** The store, the process's when none is set. */
    Store* getStore() const;

    /** The preview pad, or null. */
    StorePreviewPad* getPreviewPad() const { return previewPad ? previewPad() : nullptr; }

    /** Whether this is the video edition. */
    bool isVideoEdition() const;

    /** Whether this is the active application. */
    bool isApplicationActive() const;
};

} // namespace torvane_engine
