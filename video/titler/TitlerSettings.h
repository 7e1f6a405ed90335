#pragma once

#include <juce_graphics/juce_graphics.h>

namespace video
{

/** The one record of titler settings every image and text layer reads when it lays out or renders.
    Render thread only. */
class TitlerSettings
{
public:
    /** Centred both ways, in JUCE's justification flags. */
    static constexpr int kCentred = 36;

    /** The process's record. Render thread. */
    static TitlerSettings& get() noexcept;

    /** Puts every field back to its first value. Render thread. */
    void reset() noexcept { *this = TitlerSettings(); }

    float imageScale = 1.0f;
    float imageOpacity = 1.0f;
    int imageJustification = kCentred;
    float textScale = 1.0f;
    float textOpacity = 1.0f;
    int textJustification = kCentred;
    float outlineThickness = 0.0f; // tenths of the font height
    float scrollSpeedX = 0.5f;     // 0.5 still, below towards negative, above towards positive
    float scrollSpeedY = 0.5f;
    juce::Colour textColour{0xffffffff};
    juce::Colour outlineColour{0xff000000};
    juce::String fontName{"Arial"};
    int fontStyle = juce::Font::plain;
    bool wasScrolling = false;
};

} // namespace video
