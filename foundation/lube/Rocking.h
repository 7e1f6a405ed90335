#pragma once

#include "foundation/lube/ComponentMixin.h"

namespace lube
{

/** Turns its component between horizontal (0) and vertical (1) with its shape: while enabled, every resize
    measures the orientation again and reports a change through `rockingChanged`. Message thread only. */
class Rocking : public virtual ComponentMixin, public juce::ComponentListener
{
public:
    /** Disabled, not flipped, horizontal. Message thread only. */
    Rocking() = default;

    /** Leaves its component's listener list. Message thread only. */
    ~Rocking() override;

    /** Starts or stops following the component's shape. Message thread only. */
    void setRockingEnabled (bool shouldBeEnabled);

    /** Exchanges the orientation measured from the shape, once. Message thread only. */
    void flip();

    /** Sets the orientation (0 horizontal, 1 vertical). Message thread only. */
    void setOrientation (int newOrientation);

    /** Gives the other rocking the opposite orientation of this one. Message thread only. */
    void setOppositeOrientation (Rocking& other) const;

    bool isRockingEnabled() const noexcept { return enabled; }
    bool isFlipped() const noexcept { return flipped; }
    int getOrientation() const noexcept { return orientation; }

    /** 1 when the component is at most as wide as high (or has no shape), else 0; exchanged when flipped.
        Message thread only. */
    virtual int computeOrientation();

    /** Lays the component out again. Message thread only. */
    virtual void rockingChanged();

    /** Measures the orientation again while enabled. Message thread only. */
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

private:
    bool enabled = false;
    bool flipped = false;
    int orientation = 0;
    juce::Component* listenedComponent = nullptr;

    JUCE_DECLARE_NON_COPYABLE (Rocking)
};

} // namespace lube
