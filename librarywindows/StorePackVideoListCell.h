#pragma once

#include "librarywindows/StorePackCell.h"

namespace torvane_engine_video
{

/** A row of the video pack list: artwork (as wide as its picture's proportions), title, description,
    tempo and resolution, the action button, and a Play button that plays the pack's "preview_video" in a
    looping movie view inside the row, in place of the artwork (with a spinner while it buffers), or, for a
    pack without one, its "preview" on the preview pad. */
class StorePackVideoListCell : public torvane_engine::StorePackCell,
                               public torvane_engine::StoreMovieView::Listener
{
public:
    /** A row of the services' store, preview pad and movie views, showing nothing yet. Message thread. */
    explicit StorePackVideoListCell (const torvane_engine::StoreServices& services);

    /** Deletes the movie view, then unregisters as every row does. */
    ~StorePackVideoListCell() override;

    void resized() override;
    void paintOverChildren (juce::Graphics& g) override;
    void timerCallback() override;
    void handleAsyncUpdate() override;
    void moviePositionChanged (torvane_engine::StoreMovieView* view, double seconds) override;
    void moviePlayStateChanged (torvane_engine::StoreMovieView* view, int state) override;

    juce::Label& getResolutionLabel() noexcept { return resolutionLabel; }

    /** The movie view, null until an item with "preview_video" came. Message thread. */
    torvane_engine::StoreMovieView* getMovieView() const noexcept { return movieView.get(); }

    /** The video preview's address. Message thread. */
    const juce::String& getVideoPreviewLink() const noexcept { return videoPreviewLink; }

    bool isMoviePlaying() const noexcept { return moviePlaying; }
    bool isLoading() const noexcept { return loading; }
    bool isWaiting() const noexcept { return waiting; }

protected:
    void fillItem (const torvane_engine::Inapplist::Item& item) override;
    void playClicked() override;
    double progressWithOtherPreview() const override { return -1.0; }
    bool showsProgressLine() const override;

private:
    /** Stops the movie and shows the artwork again. */
    void stopMovie();

    std::unique_ptr<torvane_engine::StoreMovieView> movieView;
    bool moviePlaying = false;
    juce::Label resolutionLabel;
    juce::String videoPreviewLink;
    bool hasVideoPreview = false;
    bool loading = false;
    bool waiting = false;
};

} // namespace torvane_engine_video
