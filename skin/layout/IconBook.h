#pragma once

#include "skin/layout/RefCountedDrawable.h"

#include "foundation/core/Ref.h"

#include <vector>

namespace maquillage
{

/** A numbered set of shared drawings, all empty at first. Message thread. */
class IconBook
{
public:
    /** A book of count empty entries. */
    explicit IconBook (int count);

    virtual ~IconBook();

    /** The entry holds the drawing (a new reference) and drops the one it held. The index must lie below
        the count. */
    void setIcon (int index, RefCountedDrawable* drawable);

    /** The entry's drawing, or null when empty. The index must lie below the count. */
    RefCountedDrawable* getIcon (int index) const;

    /** The number of entries. */
    int getNumIcons() const noexcept { return (int)icons.size(); }

private:
    std::vector<core::Ref<RefCountedDrawable>> icons;
};

} // namespace maquillage
