#pragma once

#include "movieview/MoviePlayer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace maquillage
{

/** The picture of a movie view: draws the player's current picture fitted and centred on black and,
    when the controller is visible, a small strip along the bottom with a play/pause button and the
    position. Message thread. */
class MoviePlayerView : public juce::Component
{
public:
    /** The strip's height in pixels. */
    static constexpr int kStripHeight = 18;

    MoviePlayerView();

    /** The player whose picture is drawn (not owned; null: none). */
    void setPlayer (const MoviePlayer* player);

    /** Whether the strip is shown (and takes clicks). */
    void setControllerVisible (bool visible);
    bool isControllerVisible() const noexcept { return controllerVisible; }

    /** The button was clicked. */
    std::function<void()> onPlayPause;

    /** The position bar was clicked at the fraction (0 … 1) of the movie. */
    std::function<void (double fraction)> onSeek;

    /** The strip's area; empty while it is hidden. */
    juce::Rectangle<int> getStripArea() const;

    /** The play/pause button's area inside the strip. */
    juce::Rectangle<int> getButtonArea() const;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;

private:
    const MoviePlayer* player = nullptr;
    bool controllerVisible = false;

    JUCE_DECLARE_NON_COPYABLE (MoviePlayerView)
};

} // namespace maquillage
