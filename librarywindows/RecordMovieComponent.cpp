/*
 * Adapts maquillage::MovieComponent to the RecordMovieView interface. Commands are forwarded down
 * to the inner view, while its position and state callbacks come back to this object, which sends
 * them on to its own listeners with itself as the sender. After install(), RecordMovieView::make()
 * returns this type until uninstall() empties the factory.
 */
#include "librarywindows/RecordMovieComponent.h"

#include "movieview/ListenerCalls.h"

namespace torvane_engine
{

RecordMovieComponent::RecordMovieComponent()
{
    movie.addListener (this);
    addAndMakeVisible (movie);
}

RecordMovieComponent::~RecordMovieComponent()
{
    // The member movie is destroyed only after this body has run, so it can still be told to
    // forget this listener.
    movie.removeListener (this);
}

void RecordMovieComponent::addListener (RecordMovieView::Listener* listener)
{
    // Only the pointer is kept, so a listener must remove itself before it is destroyed; adding it
    // twice still gives one call per event.
    listeners.addIfNotAlreadyThere (listener);
}

void RecordMovieComponent::removeListener (RecordMovieView::Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void RecordMovieComponent::loadFile (const juce::File& file)
{
    movie.loadMovie (file, false);
}

void RecordMovieComponent::closeMovie()
{
    movie.closeMovie();
}

void RecordMovieComponent::play()
{
    movie.play();
}

void RecordMovieComponent::stop()
{
    movie.stop();
}

bool RecordMovieComponent::isPlaying() const
{
    return movie.isPlaying();
}

void RecordMovieComponent::setLooping (bool looping)
{
    movie.setLooping (looping);
}

double RecordMovieComponent::getLengthInSeconds() const
{
    return movie.getLengthInSeconds();
}

void RecordMovieComponent::setPosition (double seconds)
{
    movie.setPosition (seconds);
}

void RecordMovieComponent::resized()
{
    movie.setBounds (getLocalBounds());
}

void RecordMovieComponent::moviePositionChanged (maquillage::MovieComponent*, double seconds)
{
    maquillage::callLastToFirst (listeners,
                                 [&] (auto& listener) { listener.moviePositionChanged (this, seconds); });
}

void RecordMovieComponent::moviePlayStateChanged (maquillage::MovieComponent*, int state)
{
    // The state passes through unchanged, so the inner view's numbers must keep the meaning
    // RecordMovieView::Listener gives them.
    maquillage::callLastToFirst (listeners,
                                 [&] (auto& listener) { listener.movieStateChanged (this, state); });
}

void RecordMovieComponent::install()
{
    RecordMovieView::setFactory ([] { return std::make_unique<RecordMovieComponent>(); });
}

void RecordMovieComponent::uninstall()
{
    RecordMovieView::setFactory ({});
}

} // namespace torvane_engine
