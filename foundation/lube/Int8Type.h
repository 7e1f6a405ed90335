#pragma once

#include "foundation/lube/NumericType.h"

namespace lube
{

/** The int8 number type. */
class Int8Type : public IntegralType<int8_t>
{
public:
    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const Int8Type& getInstance();

protected:
    Int8Type() = default;
};

} // namespace lube
