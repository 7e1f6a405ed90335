#pragma once

#include "engine/graph/RealFftMagnitude.h"

#include <vector>

namespace torvane_engine
{

/** A sliding Hann-windowed spectrum: each push of `hop` new samples transforms the last `windowLength`
   samples (the window's centre first) into windowLength/2 magnitudes. Set up off the audio thread; push is
   lock- and allocation-free; one thread at a time. */
class SlidingSpectrum
{
public:
    /** A window of windowLength samples moving by hop (windowLength/2 when the window is shorter than twice
       the hop). Allocates. */
    SlidingSpectrum (int windowLength, int hop);

    /** Takes `hop` samples and writes windowLength/2 magnitudes. No locks or allocation. */
    void push (const float* samples, float* magnitudes) noexcept;

    /** The hop in use. */
    int getHop() const noexcept { return hop; }

    /** The FFT's order. */
    int getOrder() const noexcept { return fft.getOrder(); }

private:
    int windowLength;
    int hop;
    std::vector<float> window;
    std::vector<float> work;
    std::vector<float> history;
    RealFftMagnitude fft;
};

} // namespace torvane_engine
