#pragma once

#include "foundation/lube/NumericType.h"

namespace lube
{

/** The uint16 number type. */
class Uint16Type : public IntegralType<uint16_t>
{
public:
    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const Uint16Type& getInstance();

protected:
    Uint16Type() = default;
};

} // namespace lube
