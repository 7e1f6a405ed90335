#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace maquillage
{

/** The style values an audio timeline reads, each present only when the skin style sets it: "color",
    "color-active" and "background-color". The skin fills it from a node's described style. A plain
    value. */
struct TimelineStyle
{
    std::optional<juce::Colour> colour;
    std::optional<juce::Colour> colourActive;
    std::optional<juce::Colour> backgroundColour;
};

} // namespace maquillage
