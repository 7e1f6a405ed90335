/*
 * Draws a movie's latest picture with an optional control strip, and turns clicks on that strip
 * into the owner's callbacks. Painting and hit testing both take their areas from getStripArea and
 * getButtonArea, so what is drawn and what reacts stay in step. The player is only read here,
 * while painting. The setters repaint, but a new picture or position shows only after a repaint
 * from outside.
 */
#include "movieview/MoviePlayerView.h"

namespace maquillage
{

MoviePlayerView::MoviePlayerView()
{
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

void MoviePlayerView::setPlayer (const MoviePlayer* newPlayer)
{
    // The next paint reads this pointer, so it must be replaced or set to null before the player
    // goes.
    player = newPlayer;
    repaint();
}

void MoviePlayerView::setControllerVisible (bool visible)
{
    controllerVisible = visible;
    setInterceptsMouseClicks (visible, false);
    repaint();
}

juce::Rectangle<int> MoviePlayerView::getStripArea() const
{
    return controllerVisible ? getLocalBounds().removeFromBottom (kStripHeight) : juce::Rectangle<int>();
}

juce::Rectangle<int> MoviePlayerView::getButtonArea() const
{
    return getStripArea().removeFromLeft (kStripHeight);
}

void MoviePlayerView::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);

    if (player == nullptr)
        return;

    const auto picture = player->getPicture();

    if (picture.isValid())
        g.drawImage (picture, getLocalBounds().toFloat(), juce::RectanglePlacement::centred);

    if (!controllerVisible)
        return;

    const auto strip = getStripArea();
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillRect (strip);

    g.setColour (juce::Colours::white);
    const auto button = getButtonArea().reduced (5).toFloat();

    if (player->isPlaying())
    {
        g.fillRect (button.withWidth (button.getWidth() / 3.0f));
        g.fillRect (button.withTrimmedLeft (button.getWidth() * 2.0f / 3.0f));
    }
    else
    {
        juce::Path triangle;
        triangle.addTriangle (button.getTopLeft(), button.getBottomLeft(),
                              {button.getRight(), button.getCentreY()});
        g.fillPath (triangle);
    }

    const auto length = player->getDetails().length;
    auto bar = strip.withTrimmedLeft (kStripHeight).reduced (4, 7).toFloat();
    g.setColour (juce::Colours::grey);
    g.fillRect (bar);

    // The length is 0 until the movie is ready; skipping the fill avoids dividing by it and leaves
    // the bar grey.
    if (length > 0.0)
    {
        g.setColour (juce::Colours::white);
        g.fillRect (bar.withWidth (
            bar.getWidth() * static_cast<float> (juce::jlimit (0.0, 1.0, player->getPosition() / length))));
    }
}

void MoviePlayerView::mouseDown (const juce::MouseEvent& event)
{
    if (!controllerVisible || !getStripArea().contains (event.getPosition()))
        return;

    if (getButtonArea().contains (event.getPosition()))
    {
        if (onPlayPause)
            onPlayPause();
        return;
    }

    // Spans the painted bar's width but the strip's full height, as the bar itself is only 4
    // pixels tall. In a view 200 pixels wide it starts at 22 and is 174 wide, so a click at 109
    // gives 0.5; clicks in the margins clamp to 0 or 1.
    const auto bar = getStripArea().withTrimmedLeft (kStripHeight).reduced (4, 0);

    if (onSeek && bar.getWidth() > 0)
        onSeek (juce::jlimit (0.0, 1.0, (event.x - bar.getX()) / static_cast<double> (bar.getWidth())));
}

} // namespace maquillage
