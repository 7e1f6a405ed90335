#pragma once

#include "librarywindows/RecordMovieView.h"
#include "movieview/MovieComponent.h"

namespace torvane_engine
{

/** The recording details dialog's movie view: the widgets' movie view filling the component, its position
    and play state passed on to the dialog's listeners. Message thread. */
class RecordMovieComponent : public RecordMovieView, private maquillage::MovieComponent::Listener
{
public:
    /** A view with no movie. */
    RecordMovieComponent();
    ~RecordMovieComponent() override;

    void addListener (RecordMovieView::Listener* listener) override;
    void removeListener (RecordMovieView::Listener* listener) override;
    /** Opens the file (once the view is on a window), without playback controls. */
    void loadFile (const juce::File& file) override;
    void closeMovie() override;
    void play() override;
    void stop() override;
    bool isPlaying() const override;
    void setLooping (bool looping) override;
    double getLengthInSeconds() const override;
    void setPosition (double seconds) override;

    /** The movie view inside. */
    maquillage::MovieComponent& getMovie() noexcept { return movie; }

    /** Installs this view as the dialog's movie view factory. Start-up, message thread. */
    static void install();

    /** Removes the factory. Shut-down, message thread. */
    static void uninstall();

    void resized() override;

private:
    void moviePositionChanged (maquillage::MovieComponent* view, double seconds) override;
    void moviePlayStateChanged (maquillage::MovieComponent* view, int state) override;

    maquillage::MovieComponent movie;
    juce::Array<RecordMovieView::Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecordMovieComponent)
};

} // namespace torvane_engine
