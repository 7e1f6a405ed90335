#pragma once

#include "foundation/lube/ComponentBox.h"
#include "foundation/vice/RelativeBounds.h"

#include <vector>

namespace lube
{

/** A box that places child i by position i. Message thread only. */
class PositioningBox : public ComponentBox
{
public:
    /** Adds the next child's position. Message thread only. */
    void addPosition (const vice::RelativeBounds& position) { positions.push_back (position); }

    /** Forgets every position. Message thread only. */
    void clearPositions() { positions.clear(); }

    /** Message thread only. */
    void layoutChildren() override
    {
        const auto count = juce::jmin ((int)positions.size(), getNumChildComponents());
        for (int i = 0; i < count; ++i)
            getChildComponent (i)->setBounds (positions[(size_t)i].getRectangle (getLocalBounds()));
    }

    /** The number of positions. Message thread only. */
    int getCapacity() const override { return (int)positions.size(); }

private:
    std::vector<vice::RelativeBounds> positions;
};

} // namespace lube
