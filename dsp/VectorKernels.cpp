/*
 * Defines the public vector entries as one-line calls through kernelTable, generated from the
 * BRX_KERNELS list, plus a 32-to-16-bit conversion computed here.
 */
#include "dsp/VectorKernels.h"

#include "dsp/KernelList.h"
#include "dsp/Rounding.h"

#include <algorithm>

namespace brx
{

// The parameters and arguments bring their own parentheses, so they paste in unchanged.
#define BRX_FORWARD(result, name, parameters, arguments)                                                     \
    result name parameters noexcept                                                                          \
    {                                                                                                        \
        return kernelTable.name arguments;                                                                   \
    }

BRX_KERNELS (BRX_FORWARD)
#undef BRX_FORWARD

void convert32sTo16s (int16_t* dst, const int32_t* src, std::size_t n) noexcept
{
    // Exact in double: every 32-bit value and its quotient by 65536 are representable.
    for (std::size_t i = 0; i < n; ++i)
    {
        // Ties go to even: 32768 gives 0.5 and becomes 0, 98304 gives 1.5 and becomes 2.
        const double rounded = nearestEven (static_cast<double> (src[i]) / 65536.0);
        // INT32_MAX rounds up to 32768, which int16_t cannot hold, so the clamp must precede the
        // cast.
        dst[i] = static_cast<int16_t> (std::clamp (rounded, -32768.0, 32767.0));
    }
}

} // namespace brx
