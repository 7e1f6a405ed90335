#pragma once

#include "foundation/lube/FlatBox.h"

namespace lube
{

/** A box that splits its length between two children: a fraction for the first when the split is
    positive, else a fixed length of minus the split. Other child counts are laid out flat. Message thread
    only. */
class DualBox : public FlatBox
{
public:
    /** Message thread only. */
    explicit DualBox (float newSplit = 0.5f, float marginRatio = 0.0f)
        : FlatBox (marginRatio), split (newSplit)
    {
    }

    /** Stores the split and lays out again. Message thread only. */
    void setSplit (float newSplit);

    /** The split 1 - x. Message thread only. */
    void setSplitFromEnd (float x) { setSplit (1.0f - x); }

    float getSplit() const noexcept { return split; }

    /** The two areas the children get. Message thread only. */
    void getDualAreas (juce::Rectangle<int>& first, juce::Rectangle<int>& second) const;

    /** Green at alpha 0.2. Message thread only. */
    void paintPlaceholder (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0, 128, 0).withAlpha (0.2f));
    }

    /** Message thread only. */
    void layoutChildren() override;
    /** Message thread only. */
    int getCapacity() const override { return 2; }

private:
    float split;
};

} // namespace lube
