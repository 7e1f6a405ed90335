#pragma once

#include "foundation/lube/EmptyType.h"

#include <juce_core/juce_core.h>

namespace lube
{

/** A type whose data is a T on the heap, owned by the value through the type: copying allocates a copy,
    releasing deletes it. Any thread, as for lube::Type. */
template <typename T> class CustomCopyableType : public EmptyType
{
public:
    /** The held object; precondition: the data holds one. */
    static T& get (const ValueData& data) noexcept { return *static_cast<T*> (data.getCustomData()); }

    /** Whether the data holds an object (custom data that is not null). */
    static bool holds (const ValueData& data) noexcept
    {
        return data.isCustomData() && data.getCustomData() != nullptr;
    }

    /** Makes the data hold a new copy of v, deleting what it held. */
    static void store (ValueData& data, const T& v)
    {
        if (holds (data))
            get (data) = v;
        else
            data.setCustomData (new T (v));
    }

    /** A new copy of the source's object, or void for void source data. */
    void copyData (const ValueData& source, ValueData& target) const override
    {
        if (holds (source))
            target.setCustomData (new T (get (source)));
        else
            target.clear();
    }

    /** Deletes the object and makes the data void. */
    void releaseData (ValueData& data) const override
    {
        if (holds (data))
            delete static_cast<T*> (data.getCustomData());
        data.clear();
    }

protected:
    CustomCopyableType() = default;
};

} // namespace lube
