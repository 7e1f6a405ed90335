#pragma once

#include "foundation/lube/NumericType.h"

namespace lube
{

/** The int32 number type. */
class Int32Type : public IntegralType<int32_t>
{
public:
    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const Int32Type& getInstance();

protected:
    Int32Type() = default;
};

} // namespace lube
