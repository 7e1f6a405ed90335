#pragma once

#include "foundation/lube/ComponentBox.h"

namespace lube
{

/** A named place for one component that the application puts in later; an empty slot shows its name.
    Message thread only. */
class ComponentSlot : public ComponentBox
{
public:
    /** An empty slot named `name`. Message thread only. */
    explicit ComponentSlot (const juce::String& name);

    /** The angle of the empty slot's name: pi / 20, or 3 pi / 2 + pi / 20 when vertical. Any thread. */
    static float getNameAngle (bool vertical) noexcept;

    /** The name and a frame, in light grey, while empty. Message thread only. */
    void paintPlaceholder (juce::Graphics& g) override;
    /** Message thread only. */
    void layoutChildren() override;
    /** Message thread only. */
    int getCapacity() const override { return 1; }
    /** Message thread only. */
    void paint (juce::Graphics& g) override { paintPlaceholder (g); }
};

} // namespace lube
