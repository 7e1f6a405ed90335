#pragma once

#include "librarywindows/StoreMovieView.h"
#include "movieview/MovieComponent.h"

#include <memory>

namespace torvane_engine
{

/** The store's movie view for a video pack row: the widgets' movie view filling the component, its
    position and play state passed on to the row. Message thread. */
class StoreMovieComponent : public StoreMovieView, private maquillage::MovieComponent::Listener
{
public:
    /** A view with no movie. */
    StoreMovieComponent();
    ~StoreMovieComponent() override;

    bool loadMovie (const juce::URL& url, bool controllerVisible) override;
    void play() override;
    void stop() override;
    bool isPlaying() const override;
    void setLooping (bool shouldLoop) override;
    double getLengthInSeconds() const override;
    void addListener (StoreMovieView::Listener* listener) override;

    /** The movie view inside. */
    maquillage::MovieComponent& getMovie() noexcept { return movie; }

    /** A new store movie view (the store services' factory). */
    static std::unique_ptr<StoreMovieView> make();

    void resized() override;

private:
    void moviePositionChanged (maquillage::MovieComponent* view, double seconds) override;
    void moviePlayStateChanged (maquillage::MovieComponent* view, int state) override;

    maquillage::MovieComponent movie;
    juce::Array<StoreMovieView::Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StoreMovieComponent)
};

} // namespace torvane_engine
