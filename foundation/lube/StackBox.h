#pragma once

#include "foundation/lube/ComponentBox.h"

namespace lube
{

/** A box that gives every child its whole area. Message thread only. */
class StackBox : public ComponentBox
{
public:
    /** Message thread only. */
    void layoutChildren() override
    {
        for (auto* child : getChildren())
            child->setBounds (getLocalBounds());
    }
};

} // namespace lube
