#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** Draws a component in grey: the image effect of a node whose "effect" holds "desaturate". Message
    thread. */
class DesaturateEffect : public juce::ImageEffectFilter
{
public:
    /** Turns the image grey in place and draws it at the alpha. */
    void applyEffect (juce::Image& image, juce::Graphics& g, float scaleFactor, float alpha) override;
};

} // namespace maquillage
