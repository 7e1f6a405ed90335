#pragma once

#include "foundation/lube/NumericType.h"

namespace lube
{

/** The int64 number type. */
class Int64Type : public IntegralType<int64_t>
{
public:
    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const Int64Type& getInstance();

protected:
    Int64Type() = default;
};

} // namespace lube
