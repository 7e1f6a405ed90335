/*
 * Plays a pack's video inside the row, or its sound preview on the pad when there is no video
 * address or no movie view. playClicked starts and stops the movie; the view's notices set the
 * progress, the loading flag and the button image, and a timer swaps picture and spinner and lays
 * the row out again. The same timer waits for the artwork's picture, and stops once no movie plays
 * and the picture is no longer awaited.
 */
#include "librarywindows/StorePackVideoListCell.h"

#include <cmath>

namespace torvane_engine_video
{

using torvane_engine::StoreMovieView;

StorePackVideoListCell::StorePackVideoListCell (const torvane_engine::StoreServices& theServices)
    : StorePackCell (theServices)
{
    // Differs from 0, which timerCallback takes for a movie that has not moved yet.
    previewProgress = -1.0;
    completeConstruction (resolutionLabel);
}

StorePackVideoListCell::~StorePackVideoListCell()
{
    detach();
    stopTimer();
    // Destroyed while the row, its parent and listener, is still whole, and after the timer that
    // uses it has stopped.
    movieView.reset();
}

void StorePackVideoListCell::fillItem (const torvane_engine::Inapplist::Item& item)
{
    // A reused row that still plays the movie of another pack stops it before it shows this one.
    if (moviePlaying && movieView != nullptr)
        stopMovie();

    resolutionLabel.setText (item.resolution, juce::dontSendNotification);
    videoPreviewLink = makePreviewLink (item.previewVideo, item.productId);
    // Tests the item's address, as the link is never empty: it has the product id parameter even
    // without an address.
    hasVideoPreview = item.previewVideo.isNotEmpty();

    if (hasVideoPreview)
    {
        if (movieView == nullptr && services.createMovieView)
        {
            // Made with the first item that has a video and kept for later ones. It stays hidden
            // until played; if none is made, playClicked turns to the preview pad.
            movieView = services.createMovieView();

            if (movieView != nullptr)
            {
                movieView->addListener (this);
                addChildComponent (*movieView);
            }
        }

        if (movieView != nullptr)
            movieView->setLooping (true);
    }

    // The artwork's width follows its picture's proportions: lay out again once it has arrived.
    if (!moviePlaying && !isTimerRunning())
        startTimer (kTimerIntervalMs);
}

void StorePackVideoListCell::playClicked()
{
    if (!hasVideoPreview || movieView == nullptr)
    {
        playOnPreviewPad (getPreviewLink(), false);
        return;
    }

    if (movieView->isPlaying())
    {
        stopMovie();
    }
    else
    {
        if (!isWebAddress (videoPreviewLink))
            return;

        // Set before the view is started, because play tells the listeners and the timer stops
        // itself when it finds no movie playing.
        moviePlaying = true;
        movieView->loadMovie (juce::URL (videoPreviewLink), false);
        movieView->setVisible (true);
        artwork.setVisible (false);
        movieView->play();
    }

    resized();
}

void StorePackVideoListCell::stopMovie()
{
    moviePlaying = false;
    movieView->stop();
    movieView->setVisible (false);
    artwork.setVisible (true);
    previewProgress = -1.0;
    // Run directly, not triggered: stop has reported the stopped state, which clears loading, so
    // the Play button is visible again at once.
    handleAsyncUpdate();
}

bool StorePackVideoListCell::showsProgressLine() const
{
    return moviePlaying && previewProgress.load() > 0.0;
}

void StorePackVideoListCell::moviePositionChanged (StoreMovieView* view, double seconds)
{
    if (view != movieView.get() || view == nullptr)
        return;

    const auto length = view->getLengthInSeconds();

    // With nothing open the length is 0 and the last progress stays; 30 seconds of 120 give 0.25.
    if (length > 0.0)
        previewProgress = seconds / length;

    triggerAsyncUpdate();
}

void StorePackVideoListCell::moviePlayStateChanged (StoreMovieView* view, int state)
{
    if (view != movieView.get() || view == nullptr)
        return;

    loading = state == StoreMovieView::bufferEmpty;

    if (state == StoreMovieView::playing)
    {
        showStopImage (true);

        if (!isTimerRunning())
            startTimer (kTimerIntervalMs);
    }
    else if (state == StoreMovieView::stopped)
    {
        showStopImage (false);
    }

    playButton.repaint();
    triggerAsyncUpdate();
}

void StorePackVideoListCell::timerCallback()
{
    if (moviePlaying && movieView != nullptr)
    {
        // Until the position leaves 0 both view and artwork are hidden, and resized lays out the
        // artwork's place, where the spinner is drawn.
        waiting = loading || previewProgress.load() == 0.0;
        movieView->setVisible (!waiting);

        if (waiting)
            artwork.setVisible (false);
    }
    else
    {
        waiting = false;

        // Without a movie the timer only waits for the artwork's picture.
        if (!artwork.isWaiting())
            stopTimer();
    }

    resized();
    repaint();
}

void StorePackVideoListCell::handleAsyncUpdate()
{
    StorePackCell::handleAsyncUpdate();
    playButton.setVisible (!loading);

    // The spinner turns only through repaints, which the timer supplies.
    if (loading && !isTimerRunning())
        startTimer (kTimerIntervalMs);
}

void StorePackVideoListCell::resized()
{
    const auto m = getMetrics();
    playButton.setBounds (15, 15, m.p, m.h);
    int mediaWidth = m.h;

    if (movieView != nullptr && movieView->isVisible())
    {
        // With h 50 a visible movie is 100 wide. An artwork of ratio 1.5 gets 75, and one without
        // a known ratio stays a square of 50; the text column shifts accordingly.
        mediaWidth = 2 * m.h;
        movieView->setBounds (m.p + 25, 15, mediaWidth, m.h);
    }
    else
    {
        const auto ratio = artwork.getImageAspectRatio();

        if (ratio > 0.0f)
            mediaWidth = static_cast<int> (std::trunc (static_cast<float> (m.h) * ratio));

        artwork.setBounds (m.p + 25, 15, mediaWidth, m.h);
    }

    // The strip of 125 holds the tempo in its first 55 pixels and the resolution in the remaining
    // 70.
    const auto ix = layoutTexts (m, m.p + mediaWidth + 35, 125);
    resolutionLabel.setBounds (ix + 55, 15, 70, m.t);
    layoutActionButton (m);
}

void StorePackVideoListCell::paintOverChildren (juce::Graphics& g)
{
    if (loading || waiting)
    {
        const auto area = artwork.getBounds();
        getLookAndFeel().drawSpinningWaitAnimation (g, juce::Colours::white, area.getX(), area.getY(),
                                                    area.getWidth(), area.getHeight());
    }
}

} // namespace torvane_engine_video
