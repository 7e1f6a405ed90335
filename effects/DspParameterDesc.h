#pragma once

#include <cstdint>

namespace xfx
{

/** One row of a block type's parameter table, in the parameter's own unit. A plain value. */
struct DspParameterDesc
{
    int32_t kind;
    int32_t flags;
    const char* name;
    float defaultValue;
    float minimum;
    float maximum;
};

} // namespace xfx
