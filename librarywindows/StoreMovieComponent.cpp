/*
 * Wraps a movie component behind the store's movie interface, so that code using it depends only
 * on StoreMovieView. Commands go straight down to the movie; its notices come back up through the
 * two overrides, which pass them to this object's own listeners.
 */
#include "librarywindows/StoreMovieComponent.h"

#include "movieview/ListenerCalls.h"

namespace torvane_engine
{

StoreMovieComponent::StoreMovieComponent()
{
    movie.addListener (this);
    addAndMakeVisible (movie);
}

StoreMovieComponent::~StoreMovieComponent()
{
    movie.removeListener (this);
}

std::unique_ptr<StoreMovieView> StoreMovieComponent::make()
{
    // Returned as the interface, with ownership going to the caller.
    return std::make_unique<StoreMovieComponent>();
}

bool StoreMovieComponent::loadMovie (const juce::URL& url, bool controllerVisible)
{
    return movie.loadMovie (url, controllerVisible);
}

void StoreMovieComponent::play()
{
    movie.play();
}

void StoreMovieComponent::stop()
{
    movie.stop();
}

bool StoreMovieComponent::isPlaying() const
{
    return movie.isPlaying();
}

void StoreMovieComponent::setLooping (bool shouldLoop)
{
    movie.setLooping (shouldLoop);
}

double StoreMovieComponent::getLengthInSeconds() const
{
    return movie.getLengthInSeconds();
}

void StoreMovieComponent::addListener (StoreMovieView::Listener* listener)
{
    // Adding a listener twice still gives it one call per notice.
    listeners.addIfNotAlreadyThere (listener);
}

void StoreMovieComponent::resized()
{
    movie.setBounds (getLocalBounds());
}

void StoreMovieComponent::moviePositionChanged (maquillage::MovieComponent*, double seconds)
{
    // Listeners get `this` as the sender, since they know the view and not the movie inside it.
    maquillage::callLastToFirst (listeners,
                                 [&] (auto& listener) { listener.moviePositionChanged (this, seconds); });
}

void StoreMovieComponent::moviePlayStateChanged (maquillage::MovieComponent*, int state)
{
    // The state number is passed on unchanged, so it keeps the movie component's meaning.
    maquillage::callLastToFirst (listeners,
                                 [&] (auto& listener) { listener.moviePlayStateChanged (this, state); });
}

} // namespace torvane_engine
