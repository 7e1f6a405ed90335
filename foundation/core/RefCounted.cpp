#include "foundation/core/RefCounted.h"

#include "foundation/sys/AtomicImpl.h"

#include <atomic>
#include <iostream>

namespace core
{

RefCounted::~RefCounted()
{
    // Holders of a deleted object are left dangling; the warning is all that can be done here.
    if (count != 0)
        std::cout << "~RefCounted: count != 0 !!!";
}

void RefCounted::incReferenceCount() noexcept
{
    sys::atomicIncrement32 (&count);
}

bool RefCounted::decReferenceCountWithoutDeleting() noexcept
{
    // The common last release costs a single compare-and-swap.
    if (sys::atomicCompareAndSwap32 (&count, 1, 0) == 1)
        return true;

    // Read before the decrement: once this reference is gone, the last holder may delete the object at
    // any moment, so nothing of it may be read afterwards.
    auto* const observerToTell = observer;
    const auto left = sys::atomicDecrement32 (&count);

    if (left == 0) // another holder released between the swap and the decrement
        return true;

    if (left == 1 && observerToTell != nullptr)
        observerToTell->referenceCountReachedOne (this);

    return false;
}

int RefCounted::getReferenceCount() const noexcept
{
    // A relaxed load is the plain read of the count without a data race against concurrent changes.
    return std::atomic_ref<int32_t> (const_cast<int32_t&> (count)).load (std::memory_order_relaxed);
}

bool RefCounted::isReferenced() const noexcept
{
    return getReferenceCount() > 0;
}

bool RefCounted::decReferenceCountNonAtomic() noexcept
{
    return --count == 0;
}

} // namespace core
