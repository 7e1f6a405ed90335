#pragma once

#include <cstdint>

namespace torvane_engine
{

/** An unscaled forward real FFT of 2^order points with the magnitudes of its first size/2 bins (bin 0, the
    constant component, reported as 0). The magnitudes come from the square root or from the square-root
   table, whichever measured faster at set-up (the table only while it exists). Set up off the audio thread;
   compute is lock- and allocation-free; one thread at a time. */
class RealFftMagnitude
{
public:
    /** A transform of 2^order points. Allocates; takes the planner lock. */
    explicit RealFftMagnitude (int order);
    ~RealFftMagnitude();
    RealFftMagnitude (const RealFftMagnitude&) = delete;
    RealFftMagnitude& operator= (const RealFftMagnitude&) = delete;

    /** Transforms `size` samples and writes size/2 magnitudes. No locks or allocation. */
    void compute (const float* input, float* magnitudes) noexcept;

    /** The number of points. */
    int getSize() const noexcept { return size; }

    /** The order. */
    int getOrder() const noexcept { return order; }

    /** True when the magnitudes come from the square root rather than the table. */
    bool usesMagnitudePrimitive() const noexcept { return useIpp; }

    /** The transform of the last compute, CCS-packed: re0, im0, re1, im1, … (size + 2 floats). */
    const float* getSpectrum() const noexcept { return spectrum; }

private:
    bool magnitudePrimitiveIsFaster() const;

    int order;
    int size;
    bool useIpp = true;
    void* plan = nullptr;
    float* spectrum = nullptr;
};

} // namespace torvane_engine
