#pragma once

#include "foundation/lube/NumericType.h"

namespace lube
{

/** The uint8 number type. */
class Uint8Type : public IntegralType<uint8_t>
{
public:
    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const Uint8Type& getInstance();

protected:
    Uint8Type() = default;
};

} // namespace lube
