#pragma once

#include "foundation/lube/ComponentBox.h"

namespace lube
{

/** A box that shares its length equally among its children, with a margin (the ratio of its smaller
    side) round and between them. Message thread only. */
class FlatBox : public ComponentBox
{
public:
    /** Message thread only. */
    explicit FlatBox (float marginRatio = 0.0f) : ComponentBox (marginRatio) {}

    /** Red at alpha 0.2. Message thread only. */
    void paintPlaceholder (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (255, 0, 0).withAlpha (0.2f));
    }

    /** Message thread only. */
    void layoutChildren() override;
};

} // namespace lube
