/*
 * Shows a movie in a JUCE component and tells listeners its play state and position. A load opens
 * the player at once if the component is in a window; otherwise the file or URL waits in the state
 * until parentHierarchyChanged() finds a window. The player's callback only posts: readiness and
 * failure go through the proxy, pictures and the end through atomic flags and an async update. A
 * timer reports state and position while the movie plays. Listeners may close the movie from
 * within a call, so the player is fetched again after they have been told.
 */
#include "movieview/MovieComponent.h"
#include "movieview/ListenerCalls.h"

#include "engine/graph/TesselAudioIO.h"

#include <cmath>

namespace maquillage
{

namespace
{
    // Positions are told up to 40 times a second.
    constexpr int kPositionIntervalMs = 25;
    constexpr int kWarningLevel = 3;

    // One log for all components, made at its first use and empty until setConsoleLog() fills it.
    MovieComponent::ConsoleLog& consoleLog()
    {
        static MovieComponent::ConsoleLog log;
        return log;
    }
} // namespace

MovieComponent::PlayerState::PlayerState() : proxy (std::make_unique<MovieContentProxy> (contentListeners)) {}

MovieComponent::MovieComponent()
{
    setOpaque (true);
    setVisible (true);
    // Added hidden; makeState() shows the view and closeMovie() hides it again.
    addChildComponent (playerView);
    playerView.onPlayPause = [this] { isPlaying() ? player()->pause() : play(); };
    // The view gives a fraction of the length: 0.5 of a 90 second movie seeks to 45.
    playerView.onSeek = [this] (double fraction) { setPosition (fraction * getLengthInSeconds()); };
}

MovieComponent::~MovieComponent()
{
    // Closing comes first, since a live player can still trigger an update. Cancelling afterwards
    // removes the last one posted.
    closeMovie();
    cancelPendingUpdate();
}

void MovieComponent::setConsoleLog (ConsoleLog log)
{
    consoleLog() = std::move (log);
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
    return load (file, {}, showController);
}

bool MovieComponent::loadMovie (const juce::URL& url, bool showController)
{
    return load ({}, url, showController);
}

// Returns true if the player was opened now and false if the movie waits for a window. Exactly one
// of file and url is meant to be filled; a non-empty url wins.
bool MovieComponent::load (const juce::File& file, const juce::URL& url, bool showController)
{
    const auto isUrl = !url.isEmpty();

    if (getPeer() != nullptr)
    {
        if (state != nullptr && state->player != nullptr)
            closeMovie();

        // A movie waiting for the window keeps its state; otherwise a fresh one is made.
        if (state == nullptr)
        {
            closeMovie();
            makeState();
        }

        openPlayer (file, url, showController);

        // Cleared only after opening: when parentHierarchyChanged() calls, url refers to this very
        // pendingURL, and clearing it sooner would leave openPlayer() an empty one.
        if (isUrl)
            state->pendingURL = juce::URL();
        else
            state->pendingPath.clear();

        return true;
    }

    // Without a window the new movie replaces whatever was there, playing or still waiting.
    if (state != nullptr)
        closeMovie();

    makeState();
    controllerVisible = showController;

    if (isUrl)
        state->pendingURL = url;
    else
        state->pendingPath = file.getFullPathName();

    return false;
}

void MovieComponent::makeState()
{
    state = std::make_unique<PlayerState>();
    state->contentListeners.add (this);
    playerView.setVisible (true);
    repaint();
}

void MovieComponent::openPlayer (const juce::File& file, const juce::URL& url, bool showController)
{
    movieFile = file;
    movieURL = url;
    // The callback keeps the proxy as a plain pointer. The state owns both proxy and player, so
    // they belong to the same movie.
    auto* proxy = state->proxy.get();
    state->player = std::make_unique<MoviePlayer> (
        [this, proxy] (MoviePlayer::Event event)
        {
            // The player's thread only posts; the message thread acts.
            switch (event)
            {
            case MoviePlayer::Event::ready:
                proxy->statusChanged (MovieContentProxy::kReadyToPlay);
                return;
            case MoviePlayer::Event::failed:
                proxy->statusChanged (MovieContentProxy::kFailed);
                return;
            case MoviePlayer::Event::picture:
                // Set before the update is triggered. Several pictures that arrive before the
                // message thread runs lead to one repaint.
                pictureArrived = true;
                break;
            case MoviePlayer::Event::ended:
                endArrived = true;
                break;
            }
            triggerAsyncUpdate();
        });

    auto* newPlayer = state->player.get();

    // Uses the audio engine only if it is already running and does not create one. The device is
    // set before the movie opens.
    if (auto* audio = torvane_engine::TesselAudioIO::getExistingInstance())
        newPlayer->setAudioDevice (audio->getDeviceManager());

    if (url.isEmpty())
        newPlayer->open (file);
    else
        newPlayer->open (url);

    controllerVisible = showController;
    stallTold = false;
    playerView.setPlayer (newPlayer);
    playerView.setControllerVisible (showController);
    playerView.setBounds (getLocalBounds());
}

void MovieComponent::parentHierarchyChanged()
{
    // This is also called when the window goes away or when a movie is already open; only a
    // waiting movie with a window now present goes on. load() then takes its first branch and
    // keeps the state.
    if (getPeer() == nullptr || state == nullptr || state->player != nullptr)
        return;

    if (!state->pendingURL.isEmpty())
        loadMovie (state->pendingURL, controllerVisible);
    else if (state->pendingPath.isNotEmpty())
        loadMovie (juce::File (state->pendingPath), controllerVisible);
}

void MovieComponent::closeMovie()
{
    if (state != nullptr)
    {
        // The timer stops first, then stop() tells the listeners 0 while the movie is still there
        // for them to ask about.
        stopTimer();
        stop();

        // A listener may have closed the movie while it heard the stop.
        if (state != nullptr && state->player != nullptr)
            state->player->close();
    }

    playerView.setPlayer (nullptr);
    playerView.setVisible (false);
    state.reset();
    movieFile = juce::File();
    movieURL = juce::URL();
    // Flags left by the old player must not act on the next movie.
    pictureArrived = endArrived = failureArrived = false;
    stallTold = false;
    repaint();
}

void MovieComponent::getMovieNaturalSize (int& width, int& height) const
{
    width = height = 0;

    if (auto* p = player(); p != nullptr && p->isReady())
    {
        const auto size = p->getDetails().naturalSize;
        width = size.getWidth();
        height = size.getHeight();
    }
}

double MovieComponent::getLengthInSeconds() const
{
    auto* p = player();
    // Whole seconds, rounded down: 90.7 gives 90. It is 0 until the player is ready, so a seek
    // from the view then goes to the start.
    return p != nullptr && p->isReady() ? std::floor (p->getDetails().length) : 0.0;
}

void MovieComponent::play()
{
    if (state == nullptr)
        return;

    if (auto* p = player())
        p->play();

    startTimer (kPositionIntervalMs);
    // Told at once, without waiting for the first tick of the timer.
    tellState (1);
}

void MovieComponent::stop()
{
    if (state == nullptr)
        return;

    if (auto* p = player())
    {
        if (p->isPlaying())
            p->pause();

        // Also done when the movie was paused already, so a stop ends at the start either way.
        p->seek (0.0);
    }

    tellState (0);
}

void MovieComponent::setPosition (double seconds)
{
    if (auto* p = player())
    {
        // Cuts the time to five decimals without rounding: 1.2345678 becomes 123456.78, then
        // 123456, then 1.23456.
        p->seek (std::trunc (seconds * 100000.0) / 100000.0);
        startTimer (kPositionIntervalMs); // tells the new position once, and goes on while playing
    }
}

double MovieComponent::getPosition() const
{
    auto* p = player();
    return p != nullptr ? p->getPosition() : 0.0;
}

void MovieComponent::setVolume (float newVolume)
{
    if (auto* p = player())
        p->setVolume (newVolume);
}

float MovieComponent::getVolume() const
{
    auto* p = player();
    return p != nullptr ? p->getVolume() : 0.0f;
}

juce::Image MovieComponent::getCurrentPicture() const
{
    auto* p = player();
    return p != nullptr ? p->getPicture() : juce::Image();
}

double MovieComponent::getCurrentPictureTime() const
{
    auto* p = player();
    // -1 stands for no player, as 0 is a valid picture time.
    return p != nullptr ? p->getPictureTime() : -1.0;
}

void MovieComponent::movieContentStatusChanged (const juce::String& status)
{
    if (status == MovieContentProxy::kReadyToPlay)
    {
        fitToMovie();
        playerView.repaint();
        tellPosition (0.0);
    }
    else if (status == MovieContentProxy::kFailed)
    {
        // Closed from the view's own update: the proxy telling this must not go with the state now.
        failureArrived = true;
        triggerAsyncUpdate();
    }
}

void MovieComponent::fitToMovie()
{
    int width = 0, height = 0;
    getMovieNaturalSize (width, height);

    // Without a natural size there is no shape to fit, and the bounds stay as they are.
    if (width == 0 || height == 0)
        return;

    if (getWidth() > 0 && getHeight() > 0)
    {
        // Keeps the movie's proportions and centres it in the current bounds: 200 x 100 in a 400 x
        // 400 area at the origin becomes 400 x 200 at y = 100. The component itself takes on that
        // size, so the next fit starts from it.
        const auto fitted =
            juce::RectanglePlacement (juce::RectanglePlacement::centred)
                .appliedTo (juce::Rectangle<double> (0.0, 0.0, width, height), getBounds().toDouble());
        setBounds (static_cast<int> (fitted.getX()), static_cast<int> (fitted.getY()),
                   static_cast<int> (fitted.getWidth()), static_cast<int> (fitted.getHeight()));
    }
    else
    {
        setBounds (getBounds());
    }
}

void MovieComponent::handleAsyncUpdate()
{
    // Each flag is read and cleared in one step, so a notice set by the player's thread in between
    // is not lost. Failure is handled first, because closing makes the other flags pointless.
    if (failureArrived.exchange (false))
    {
        // Taken before closeMovie(), which empties both the file and the URL.
        const auto source = movieURL.isEmpty() ? movieFile.getFullPathName() : movieURL.toString (true);

        if (consoleLog())
            consoleLog() ("The movie could not be played: " + source, kWarningLevel);

        closeMovie(); // the listeners hear the play state 0
        return;
    }

    if (pictureArrived.exchange (false))
        playerView.repaint();

    if (endArrived.exchange (false))
    {
        if (looping)
        {
            // Looping only seeks, so the listeners hear no stop between two rounds.
            if (auto* p = player())
                p->seek (0.0); // goes on playing from the start
        }
        else
        {
            stop();
        }
    }
}

void MovieComponent::timerCallback()
{
    auto* p = player();

    if (p == nullptr)
    {
        stopTimer();
        return;
    }

    // Nothing moves before the movie is open.
    if (!p->isReady())
        return;

    // While the player waits for data the time stands still: one stall notice, no positions.
    if (p->isStalled())
    {
        // exchange() returns the old value, so the state 2 is told at the first stalled tick only.
        // The flag is reset once data flows again, and a later stall is told anew.
        if (!std::exchange (stallTold, true))
            tellState (2);
        return;
    }

    stallTold = false;
    const auto playing = p->isPlaying();
    tellState (playing ? 1 : 0);

    // A listener may have closed the movie while it heard the state, which would leave p pointing
    // to a deleted player.
    if ((p = player()) == nullptr)
        return;

    tellPosition (p->getPosition());

    // A paused movie gets one last position and then the timer rests. This is how setPosition()
    // reports a seek made while paused.
    if (!playing)
        stopTimer();
}

void MovieComponent::tellState (int playState)
{
    callLastToFirst (listeners, [&] (auto& listener) { listener.moviePlayStateChanged (this, playState); });
}

void MovieComponent::tellPosition (double seconds)
{
    callLastToFirst (listeners, [&] (auto& listener) { listener.moviePositionChanged (this, seconds); });
}

void MovieComponent::paint (juce::Graphics& g)
{
    // Green shows while no movie is loaded, black behind one that is. The component is opaque, so
    // it has to fill its whole area.
    g.fillAll (state == nullptr ? juce::Colour (50, 205, 50) : juce::Colours::black);
}

void MovieComponent::resized()
{
    playerView.setBounds (getLocalBounds());
}

} // namespace maquillage
