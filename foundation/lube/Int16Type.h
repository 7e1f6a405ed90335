#pragma once

#include "foundation/lube/NumericType.h"

namespace lube
{

/** The int16 number type. */
class Int16Type : public IntegralType<int16_t>
{
public:
    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const Int16Type& getInstance();

protected:
    Int16Type() = default;
};

} // namespace lube
