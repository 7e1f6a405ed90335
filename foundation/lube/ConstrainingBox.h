#pragma once

#include "foundation/lube/ComponentBox.h"

namespace lube
{

/** A box that gives its one child its area within size limits, centred on request. Message thread only. */
class ConstrainingBox : public ComponentBox
{
public:
    /** The size limits and centring; lays out again. Message thread only. */
    void setConstraints (int minimumWidth, int minimumHeight, int maximumWidth, int maximumHeight,
                         bool centreHorizontally, bool centreVertically);

    /** Message thread only. */
    void layoutChildren() override;
    /** Message thread only. */
    int getCapacity() const override { return 1; }

private:
    int minWidth = 0, minHeight = 0;
    int maxWidth = std::numeric_limits<int>::max(), maxHeight = std::numeric_limits<int>::max();
    bool centreX = false, centreY = false;
};

} // namespace lube
