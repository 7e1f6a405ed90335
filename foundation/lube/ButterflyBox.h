#pragma once

#include "foundation/lube/ComponentBox.h"

namespace lube
{

/** A box of three children: a centre (child 1) taking the split of the length and two wings sharing the
    rest. Message thread only. */
class ButterflyBox : public ComponentBox
{
public:
    /** Message thread only. */
    explicit ButterflyBox (float newSplit = 0.5f, float marginRatio = 0.0f)
        : ComponentBox (marginRatio), split (newSplit)
    {
    }

    /** Stores the split and lays out again. Message thread only. */
    void setSplit (float newSplit);
    float getSplit() const noexcept { return split; }

    /** Blue at alpha 0.2. Message thread only. */
    void paintPlaceholder (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0, 0, 255).withAlpha (0.2f));
    }

    /** Message thread only. */
    void layoutChildren() override;
    /** Message thread only. */
    int getCapacity() const override { return 3; }

private:
    float split;
};

} // namespace lube
