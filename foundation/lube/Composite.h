#pragma once

#include "foundation/lube/ObjectInterface.h"

#include "foundation/lube/Composer.h"

#include <juce_core/juce_core.h>

namespace lube
{

class Value;

/** An object made of a sequence of elements. The base has none and refuses every change; no operation
    throws, failures answer false. The thread that owns the object. */
class Composite : public Composer
{
public:
    /** Appends every element of this object to the target (the count is read again after each one);
        false at the first element that cannot be read or that the target refuses. Tells nobody. */
    bool compose (Composite& target) override;

    /** The number of elements; 0 in the base. */
    virtual int getNumElements() const;
    /** Reads the element at the index into value; false in the base. */
    virtual bool getElement (int index, Value& value) const;
    /** Replaces the element at the index; false in the base. */
    virtual bool setElement (int index, const Value& value);
    /** Inserts the value before the element at the index; false in the base. */
    virtual bool insertElement (int index, const Value& value);
    /** Appends the value; false in the base. */
    virtual bool appendElement (const Value& value);
    /** Removes the element at the index; false in the base. */
    virtual bool removeElement (int index);

    /** Whether the index lies within the elements. */
    bool hasElement (int index) const { return index >= 0 && index < getNumElements(); }

private:
    JUCE_LEAK_DETECTOR (Composite)
};

} // namespace lube
