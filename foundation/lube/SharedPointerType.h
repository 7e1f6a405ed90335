#pragma once

#include "foundation/lube/EmptyType.h"

#include "foundation/core/RefCounted.h"

#include <juce_core/juce_core.h>

namespace lube
{

/** A type whose data is a counted holder of one T shared by the copies of a value: copying shares the
    holder, releasing drops one reference and the last one deletes the object. The count is safe on any
    thread; the object itself is used by one thread at a time. */
template <typename T> class SharedPointerType : public EmptyType
{
public:
    /** The holder of one owned object, deleted with it. */
    class RefCountedCustomData : public core::RefCounted
    {
    public:
        /** Takes ownership of the object. Any thread. */
        explicit RefCountedCustomData (T* objectToOwn) noexcept : object (objectToOwn) {}
        /** Deletes the object. The thread that drops the last reference. */
        ~RefCountedCustomData() override { delete object; }

        T* const object;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RefCountedCustomData)
    };

    /** The shared object, or null for data without a holder. */
    static T* get (const ValueData& data) noexcept
    {
        auto* holder = getHolder (data);
        return holder != nullptr ? holder->object : nullptr;
    }

    /** Makes the data hold a new holder of the object with a count of 1. The old data must be released
        first. */
    static void store (ValueData& data, T* objectToOwn)
    {
        auto* holder = new RefCountedCustomData (objectToOwn);
        holder->incReferenceCount();
        data.setCustomData (holder);
    }

    /** Shares the source's holder (one more reference). */
    void copyData (const ValueData& source, ValueData& target) const override
    {
        if (auto* holder = getHolder (source))
        {
            holder->incReferenceCount();
            target.setCustomData (holder);
        }
        else
        {
            target.clear();
        }
    }

    /** Drops one reference; the last deletes the holder and its object. */
    void releaseData (ValueData& data) const override
    {
        if (auto* holder = getHolder (data))
            if (holder->decReferenceCountWithoutDeleting())
                delete holder;
        data.clear();
    }

protected:
    SharedPointerType() = default;

private:
    static RefCountedCustomData* getHolder (const ValueData& data) noexcept
    {
        return data.isCustomData() ? static_cast<RefCountedCustomData*> (data.getCustomData()) : nullptr;
    }
};

} // namespace lube
