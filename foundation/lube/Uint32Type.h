#pragma once

#include "foundation/lube/NumericType.h"

namespace lube
{

/** The uint32 number type. */
class Uint32Type : public IntegralType<uint32_t>
{
public:
    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const Uint32Type& getInstance();

protected:
    Uint32Type() = default;
};

} // namespace lube
