#pragma once

#include <vector>

namespace torvane_engine
{

/** A Hann-windowed, unscaled forward complex FFT of `size` points (real input, zero imaginary part) on split
    arrays, with the magnitudes of the first size/2 bins, optionally normalised to span 0 to 1. Set up off the
    audio thread; compute is lock- and allocation-free; one thread at a time. */
class ComplexFftMagnitude
{
public:
    /** A transform of size points (the order is the exact integer log2). Allocates; takes the planner lock.
     */
    explicit ComplexFftMagnitude (int size);
    ~ComplexFftMagnitude();
    ComplexFftMagnitude (const ComplexFftMagnitude&) = delete;
    ComplexFftMagnitude& operator= (const ComplexFftMagnitude&) = delete;

    /** Windows and transforms `size` samples and writes size/2 magnitudes; with normalise they span 0 to 1,
       and all-equal magnitudes (silence) become zeros. No locks or allocation. */
    void compute (const float* samples, float* magnitudes, bool normalise) noexcept;

    /** The number of points. */
    int getSize() const noexcept { return size; }

private:
    int size;
    void* plan = nullptr;
    float* data = nullptr; ///< the input's real and imaginary halves, then the output's
    std::vector<float> window;
};

} // namespace torvane_engine
