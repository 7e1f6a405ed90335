#pragma once

#include "foundation/lube/NumericType.h"

namespace lube
{

/** The double-precision number type. */
class DoubleType : public NumericType<double>
{
public:
    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const DoubleType& getInstance();

protected:
    DoubleType() = default;
};

} // namespace lube
