#pragma once

#include "effects/IIRFilter.h"

#include <vector>

namespace brx
{

/** The system's own filter engine. A six-coefficient descriptor runs as order/2 identical second-order
   sections in series (single-precision state, double-precision arithmetic); a direct-form descriptor of
   2·order + 2 coefficients and an order other than 2 runs as one direct-form filter of that order in double
   precision. Coefficients are normalised by a0; results within ±1e-8 become exactly 0, keeping decaying tails
   out of the denormal range. A descriptor with a0 = 0 or a non-finite coefficient is refused. */
class IIRFilterGeneric : public IIRFilter
{
public:
    IIRFilterGeneric() = default;
    ~IIRFilterGeneric() override = default;

    /** Clears every section's (or the direct form's) memory. Owner's thread. */
    void reset() noexcept override;

    /** Filters n samples in place. Audio thread: no locks or allocation. */
    void process (float* data, int32_t n) noexcept override;

    /** Loads the descriptor unless its order is below 1 or its coefficients are unusable (a0 = 0, not finite,
        more than the capacity), keeping what it had then. The same structure keeps the memory; another one
        starts from silence. Owner's thread; allocates only when the section count changes. */
    void setDescriptor (const IIRFilterDesc& descriptor) override;

    /** True while every section's (or the direct form's) memory is zero, or process would leave the
        samples alone: tails end there, as results within ±1e-8 become exactly 0. Owner's thread. */
    bool isAtRest() const noexcept override;

    /** Deletes the sections; not ready afterwards. Owner's thread. */
    void release() noexcept override;

    /** Second-order sections in use (0 in direct form). Any thread. */
    int getNumSections() const noexcept { return static_cast<int> (sections.size()); }

    /** True while a direct-form descriptor is loaded. Any thread. */
    bool isDirectForm() const noexcept { return directOrder > 0; }

private:
    /** One section's memory: the previous two inputs and outputs. */
    struct Section
    {
        float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    };

    static constexpr int kMaxDirectOrder = IIRFilterDesc::kMaxCoefficients / 2 - 1;

    void processSections (float* data, int32_t n) noexcept;
    void processDirectForm (float* data, int32_t n) noexcept;

    std::vector<Section> sections;
    int directOrder = 0;
    double inputs[kMaxDirectOrder] = {};  ///< direct form: x[n−1] … x[n−order]
    double outputs[kMaxDirectOrder] = {}; ///< direct form: y[n−1] … y[n−order]
};

} // namespace brx
