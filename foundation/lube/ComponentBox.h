#pragma once

#include "foundation/lube/Orientable.h"
#include "foundation/lube/Rocking.h"

#include <limits>

namespace lube
{

/** A component that only places its children (which it owns), in a row, a column, a stack, by position
    texts or within size limits; it lays them out on every resize and change of children. Message thread
    only. */
class ComponentBox : public juce::Component, public Rocking, public Orientable
{
public:
    /** A box of the given ratio that lets its children take the clicks. Message thread only. */
    explicit ComponentBox (float newRatio = 0.0f);

    /** Deletes every child. Message thread only. */
    ~ComponentBox() override;

    /** The box's tint, or an empty slot's name; painted by slots always and by other boxes only while
        tints are shown. Message thread only. */
    virtual void paintPlaceholder (juce::Graphics& g);

    /** Places the children. Message thread only. */
    virtual void layoutChildren() {}

    /** How many children the box places. Message thread only. */
    virtual int getCapacity() const { return std::numeric_limits<int>::max(); }

    /** Gives every child rocking this box's orientation, then lays the children out. Message thread only. */
    void rockingChanged() override;

    /** Stores a new ratio and lays out again. Message thread only. */
    void setRatio (float newRatio);
    float getRatio() const noexcept { return ratio; }

    /** round-half-to-even (min (width, height) x ratio), 0 for a box without area. Message thread only. */
    int getMargin() const;

    /** Whether the children go down (orientation 1 unless flipped). Message thread only. */
    bool isVertical() const noexcept { return (getOrientation() == 1) != isFlipped(); }

    /** Shows the boxes' tints (a debugging aid; off by default). Message thread only. */
    static void setTintsShown (bool shouldShow) noexcept;
    static bool areTintsShown() noexcept;

    /** Message thread only. */
    void paint (juce::Graphics& g) override;
    /** Message thread only. */
    void paintOverChildren (juce::Graphics&) override {}
    /** Message thread only. */
    void resized() override { layoutChildren(); }
    /** Message thread only. */
    void childrenChanged() override;

protected:
    /** Places a child along the main axis (offset, length) and across it (offset, length). */
    void placeAlong (juce::Component& child, int mainOffset, int mainLength, int sideOffset,
                     int sideLength) const;

    int getMainSize() const noexcept { return isVertical() ? getHeight() : getWidth(); }
    int getSideSize() const noexcept { return isVertical() ? getWidth() : getHeight(); }

private:
    float ratio;
    bool beingDeleted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentBox)
};

} // namespace lube
