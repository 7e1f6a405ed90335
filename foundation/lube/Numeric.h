#pragma once

#include "foundation/lube/ObjectInterface.h"

#include "foundation/lube/NumberFormatter.h"
#include "foundation/core/ScopedPtr.h"

#include <juce_core/juce_core.h>

namespace lube
{

template <typename T> class Range;

/** An object with a numeric state, its range and its display format. */
class Numeric : public ObjectInterface
{
public:
    /** A new formatter for the number, owned by the caller. Any thread. */
    virtual core::ScopedPtr<NumberFormatter> createNumberFormatter() const = 0;

    /** Writes the range of the number into the given record. Any thread that may read the object. */
    virtual void getRange (Range<double>& range) const = 0;

    /** The number. Any thread that may read the object. */
    virtual double getNumber() const = 0;

    /** Changes the number; answers whether it was accepted. Thread that changes the object. */
    virtual bool setNumber (double number) = 0;

private:
    JUCE_LEAK_DETECTOR (Numeric)
};

} // namespace lube
