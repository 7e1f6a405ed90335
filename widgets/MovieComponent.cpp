/*
 * Shows the pictures a MoviePlayer decodes and turns its events and clock into calls to the
 * listeners. The player's thread sets a flag and triggers an async update; handleAsyncUpdate()
 * then repaints, tells the start position or deals with the end on the message thread. loadMovie()
 * opens the file at once or leaves it in pendingFile until parentHierarchyChanged() finds a
 * window. While playing, a timer reports state and position.
 */
#include "widgets/MovieComponent.h"

namespace maquillage
{

namespace
{
    constexpr int kPositionIntervalMs = 25;
}

MovieComponent::MovieComponent()
    : player (
          [this] (MoviePlayer::Event event)
          {
              // The player's thread only raises flags; the message thread acts on them.
              if (event == MoviePlayer::Event::picture)
                  pictureArrived = true;
              else if (event == MoviePlayer::Event::ready)
                  readyArrived = true;
              else
                  endArrived = true;
              triggerAsyncUpdate();
          })
{
    // An opaque component must cover its whole area, so both branches of paint() fill it first.
    setOpaque (true);
    setVisible (true);
}

MovieComponent::~MovieComponent()
{
    // The player's thread can trigger updates until closeMovie() has joined it, so the pending one
    // is cancelled afterwards. Listeners still registered hear a last state 0 here if a movie was
    // open.
    closeMovie();
    cancelPendingUpdate();
}

void MovieComponent::addListener (Listener* listener)
{
    listeners.addIfNotAlreadyThere (listener);
}

void MovieComponent::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

bool MovieComponent::loadMovie (const juce::File& file, bool showController)
{
    closeMovie();
    movieOpen = true;
    controllerVisible = showController;
    pendingFile = file;

    if (getPeer() == nullptr)
        return false;

    openNow();
    return true;
}

void MovieComponent::openNow()
{
    movieFile = pendingFile;
    pendingFile = juce::File();
    player.open (movieFile);
    repaint();
}

void MovieComponent::parentHierarchyChanged()
{
    if (getPeer() != nullptr && movieOpen && pendingFile != juce::File())
        openNow();
}

void MovieComponent::closeMovie()
{
    if (movieOpen)
        stop();

    stopTimer();
    player.close();
    // Cleared after the player's thread has ended; before that it could raise a flag again for the
    // old movie.
    pictureArrived = readyArrived = endArrived = false;
    movieOpen = false;
    movieFile = pendingFile = juce::File();
    repaint();
}

void MovieComponent::getMovieNaturalSize (int& width, int& height) const
{
    const auto size = player.getNaturalSize();
    width = size.getWidth();
    height = size.getHeight();
}

double MovieComponent::getLengthInSeconds() const
{
    return std::floor (player.getLength());
}

void MovieComponent::play()
{
    if (!movieOpen)
        return;

    player.play();
    startTimer (kPositionIntervalMs);
    tellState (1);
}

void MovieComponent::stop()
{
    if (!movieOpen)
        return;

    player.pause();
    player.seek (0.0);
    stopTimer();
    tellState (0);
}

void MovieComponent::setPosition (double seconds)
{
    // Cuts off instead of rounding: 1.2345678 becomes 1.23456.
    player.seek (std::trunc (seconds * 100000.0) / 100000.0);
    tellPosition (player.getPosition());
}

double MovieComponent::getPosition() const
{
    return player.isOpen() ? player.getPosition() : 0.0;
}

void MovieComponent::movieContentStatusChanged (const juce::String& status)
{
    if (status == "readyToPlay")
        tellPosition (0.0);
}

void MovieComponent::handleAsyncUpdate()
{
    // Several events can share one update, so each kind has its own flag, taken by an exchange.
    if (pictureArrived.exchange (false))
        repaint();

    if (readyArrived.exchange (false))
        movieContentStatusChanged ("readyToPlay");

    if (endArrived.exchange (false))
    {
        // The player still counts as playing at its end, so the seek alone sets it going again.
        if (looping)
            player.seek (0.0); // goes on playing from the start
        else
            stop();
    }
}

void MovieComponent::timerCallback()
{
    tellState (player.isPlaying() ? 1 : 0);
    tellPosition (player.getPosition());
}

void MovieComponent::tellState (int state)
{
    // Runs backwards and clamps i after the call because a listener may remove itself or others:
    // with three listeners, if the call at index 2 removes two, i becomes 1 and the next call goes
    // to index 0.
    for (int i = listeners.size(); --i >= 0;)
    {
        listeners.getUnchecked (i)->moviePlayStateChanged (this, state);
        i = juce::jmin (i, listeners.size());
    }
}

void MovieComponent::tellPosition (double seconds)
{
    for (int i = listeners.size(); --i >= 0;)
    {
        listeners.getUnchecked (i)->moviePositionChanged (this, seconds);
        i = juce::jmin (i, listeners.size());
    }
}

void MovieComponent::paint (juce::Graphics& g)
{
    if (!movieOpen)
    {
        g.fillAll (juce::Colour (50, 205, 50));
        return;
    }

    g.fillAll (juce::Colours::black);
    const auto picture = player.getPicture();
    if (picture.isValid())
        g.drawImage (picture, getLocalBounds().toFloat(), juce::RectanglePlacement::centred);
}

} // namespace maquillage
