#pragma once

#include "foundation/lube/CustomSurface.h"
#include "foundation/lube/ValueViewer.h"

#include <utility>

namespace lube
{

/** A value viewer that is a component of class T and its own surface; the concrete viewers derive from
    it and draw by overriding paintSurface. Message thread only. */
template <typename T> class CustomValueViewer : public CustomSurface<T>, public ValueViewer
{
public:
    /** A T built from the arguments, viewing nothing. Message thread only. */
    template <typename... Args>
    explicit CustomValueViewer (Args&&... args) : CustomSurface<T> (std::forward<Args> (args)...)
    {
    }

private:
    JUCE_DECLARE_NON_COPYABLE (CustomValueViewer)
};

} // namespace lube
