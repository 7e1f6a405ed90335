#pragma once

#include "foundation/lube/NumericType.h"

namespace lube
{

/** The uint64 number type. */
class Uint64Type : public IntegralType<uint64_t>
{
public:
    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const Uint64Type& getInstance();

protected:
    Uint64Type() = default;
};

} // namespace lube
