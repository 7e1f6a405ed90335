#pragma once

#include "foundation/lube/NumericType.h"

namespace lube
{

/** The single-precision number type. */
class FloatType : public NumericType<float>
{
public:
    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const FloatType& getInstance();

protected:
    FloatType() = default;
};

} // namespace lube
