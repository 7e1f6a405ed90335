/*
 * Copies elements one by one through the virtual getElement and appendElement. With the base's
 * count of 0, compose succeeds without touching the target.
 */
#include "foundation/lube/Composite.h"

#include "foundation/lube/Value.h"

namespace lube
{

bool Composite::compose (Composite& target)
{
    for (int i = 0; i < getNumElements(); ++i)
    {
        Value value;
        // Elements appended before a failure stay in the target; nothing is rolled back.
        if (!getElement (i, value) || !target.appendElement (value))
            return false;
    }
    return true;
}

int Composite::getNumElements() const
{
    return 0;
}

bool Composite::getElement (int, Value&) const
{
    return false;
}

bool Composite::setElement (int, const Value&)
{
    return false;
}

bool Composite::insertElement (int, const Value&)
{
    return false;
}

bool Composite::appendElement (const Value&)
{
    return false;
}

bool Composite::removeElement (int)
{
    return false;
}

} // namespace lube
