#pragma once

#include "engine/graph/SlidingSpectrum.h"

#include <array>
#include <cstddef>
#include <vector>

namespace torvane_engine
{

/** The level and four band energies of the half-rate signal per block of 1024 samples, for the beat grid.
   Blocks beyond the capacity are ignored. Set up off the audio thread; one thread at a time; no allocation
   after set-up. */
class BandEnergyAnalyzer
{
public:
    /** An analyser for `capacity` half-rate samples at `sampleRate` (the tempo analyser's rate), `blockSize`
     * 1024. */
    BandEnergyAnalyzer (int capacity, int sampleRate, int blockSize);

    /** Registers band `band` (1 to 4) with its nominal edges in Hz and exponent. */
    void addBand (int band, float lower, float upper, float exponent) noexcept;

    /** Records one block of `length` samples at samples + offset (ignored unless length is the block size and
       the capacity has room). */
    void process (const float* samples, int offset, int length, bool analyse) noexcept;

    /** The band's first and one-past-last bins. */
    int getLowerBin (int band) const noexcept { return lowerBin[static_cast<std::size_t> (band)]; }
    int getUpperBin (int band) const noexcept
    {
        return upperBin[static_cast<std::size_t> (band)];
    } ///< as getLowerBin

    /** Band `band`'s energy of block i (0 outside the recorded blocks). */
    float energy (int band, int block) const noexcept;

    /** Blocks recorded. */
    int getCount() const noexcept { return count; }

private:
    int capacity;
    int sampleRate;
    int blockSize;
    std::array<int, 5> lowerBin{};
    std::array<int, 5> upperBin{};
    std::array<int, 5> exponent{};
    int frameCapacity;
    int frameLength;
    int count = 0;
    std::vector<float> level;
    std::array<std::vector<float>, 5> bands;
    SlidingSpectrum spectrum;
    std::vector<float> magnitudes;
};

} // namespace torvane_engine
