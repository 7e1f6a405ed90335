#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

/** Covers its area with one-pixel lines on every even row (horizontal) or column (vertical), in one
    colour at one opacity: a scan-line overlay. It takes no mouse input. Message thread only. */
class ScanLineLayer : public juce::Component
{
public:
    /** The lines' direction, colour and opacity (0-1). Message thread only. */
    ScanLineLayer (const juce::String& name, bool horizontal, juce::Colour colour, float opacity);

    /** Draws the cached lines. Message thread only. */
    void paint (juce::Graphics& g) override;

    /** Rebuilds the lines for the new size. Message thread only. */
    void resized() override;

private:
    void buildImage (int width, int height);

    bool horizontal;
    float opacity;
    juce::Colour colour;
    juce::Image image;
};

} // namespace vice
