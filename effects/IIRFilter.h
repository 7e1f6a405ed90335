#pragma once

#include "effects/IIRFilterDesc.h"

#include <cstdint>

namespace brx
{

/** A running IIR filter: applies a designed descriptor to one channel in place, block after block, keeping
   its memory between blocks. Created, loaded and destroyed only through brx::IIRFilterFactory. No lock: the
   owner processes on the audio thread and never loads, resets, releases or destroys it meanwhile. */
class IIRFilter
{
public:
    /** Clears the filter's memory; coefficients and readiness stay. Owner's thread. */
    virtual void reset() noexcept = 0;

    /** Filters n samples in place; nothing when not ready or bypassed. Audio thread: no locks or allocation.
     */
    virtual void process (float* data, int32_t n) noexcept = 0;

    /** Loads a designed descriptor: order, coefficients, ready. Owner's thread; allocates only when the
        structure changes. */
    virtual void setDescriptor (const IIRFilterDesc& descriptor) = 0;

    /** Frees the engine's state; the filter is no longer ready. Owner's thread. */
    virtual void release() noexcept = 0;

    /** Zeroes the stored coefficients. Owner's thread. */
    virtual void clearCoefficients() noexcept;

    /** True while processing silence would give silence and leave the filter as it is (its memory is all
        zero, or process would not touch the samples). A filter that cannot tell answers false. Owner's
        thread. */
    virtual bool isAtRest() const noexcept { return false; }

    /** True once a descriptor has been loaded (until release). Any thread. */
    bool isReady() const noexcept { return ready; }

    /** While set, process leaves the samples and the memory alone. Owner's thread. */
    void setBypassed (bool shouldBeBypassed) noexcept { bypassed = shouldBeBypassed; }

    /** The loaded order, −1 before a load. Any thread. */
    int32_t getOrder() const noexcept { return order; }

protected:
    IIRFilter() = default;
    virtual ~IIRFilter() = default;
    IIRFilter (const IIRFilter&) = delete;
    IIRFilter& operator= (const IIRFilter&) = delete;

    friend class IIRFilterFactory;

    bool ready = false;
    bool bypassed = false;
    int32_t order = -1;
    int32_t numCoefficients = 0;
    double coefficients[IIRFilterDesc::kMaxCoefficients] = {};
};

} // namespace brx
