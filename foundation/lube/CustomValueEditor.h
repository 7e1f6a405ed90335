#pragma once

#include "foundation/lube/CustomSurface.h"
#include "foundation/lube/ValueEditor.h"

#include <utility>

namespace lube
{

/** A value editor that is a widget of class T and its own surface: the widget paints through
    paintSurface with the effective style, as usual unless an editor draws itself. Message thread only. */
template <typename T> class CustomValueEditor : public CustomSurface<T>, public ValueEditor
{
public:
    /** A T built from the arguments, editing nothing. Message thread only. */
    template <typename... Args>
    explicit CustomValueEditor (Args&&... args) : CustomSurface<T> (std::forward<Args> (args)...)
    {
    }

private:
    JUCE_DECLARE_NON_COPYABLE (CustomValueEditor)
};

} // namespace lube
