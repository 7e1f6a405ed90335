/*
 * Records one level value and four band energies per block into tables allocated up front, with
 * the block count as the write position. Bands are registered first, since each block is summed
 * over the bin ranges stored at that time.
 */
#include "engine/graph/BandEnergyAnalyzer.h"

#include <algorithm>
#include <cmath>

namespace torvane_engine
{

// The block size of at least 8 keeps the divisions by it and by a quarter of it valid. The tables
// have 1000 entries more than can be recorded, which stay 0: 100000 samples in blocks of 1024 give
// 97 blocks and 1097 entries.
BandEnergyAnalyzer::BandEnergyAnalyzer (int samples, int rate, int block)
    : capacity (std::max (samples, 0)), sampleRate (rate), blockSize (std::max (block, 8)),
      frameCapacity (capacity / blockSize), frameLength (frameCapacity + 1000),
      level (static_cast<size_t> (frameLength), 0.0f), spectrum (2 * blockSize, blockSize),
      magnitudes (static_cast<size_t> (blockSize), 0.0f)
{
    for (auto& b : bands)
        b.assign (static_cast<size_t> (frameLength), 0.0f);
}

void BandEnergyAnalyzer::addBand (int band, float lower, float upper, float power) noexcept
{
    if (band < 1 || band > 4)
        return;

    // The edges as the table gives them, with a bin width of rate / (2 × block size), in single precision.
    const float width = float (sampleRate) / float (2 * blockSize);
    const auto b = static_cast<size_t> (band);
    lowerBin[b] = static_cast<int> (std::floor (lower / width));
    // At rate 22050 and block size 1024 a bin is about 10.77 Hz wide, so 100 to 200 Hz becomes
    // bins 9 to 18, with 19 as the end.
    upperBin[b] = std::min (static_cast<int> (std::ceil (upper / width)), blockSize);
    exponent[b] = static_cast<int> (std::floor (power));
}

void BandEnergyAnalyzer::process (const float* samples, int offset, int length, bool analyse) noexcept
{
    if (length != blockSize || count >= frameCapacity)
        return;
    if (!analyse)
    {
        // The block still takes its place in the tables, with zeros, so later blocks keep their
        // index.
        ++count;
        return;
    }

    const float* block = samples + offset;
    float sum = 0.0f;
    // Every fourth sample is enough for the level; the divisor counts just those.
    for (int i = 0; i < blockSize; i += 4)
        sum += std::fabs (block[i]);
    level[static_cast<size_t> (count)] = sum / float (blockSize / 4);

    spectrum.push (block, magnitudes.data());
    for (size_t k = 1; k <= 4; ++k)
    {
        double energySum = 0.0;
        for (int i = std::max (lowerBin[k], 0); i < upperBin[k]; ++i)
            energySum += magnitudes[static_cast<size_t> (i)];
        // A band that was not registered has an empty range and exponent 0, and so records 1, not
        // 0.
        bands[k][static_cast<size_t> (count)] = static_cast<float> (std::pow (energySum, exponent[k]));
    }
    ++count;
}

float BandEnergyAnalyzer::energy (int band, int block) const noexcept
{
    if (band < 1 || band > 4 || block < 0 || block >= frameLength)
        return 0.0f;
    return bands[static_cast<size_t> (band)][static_cast<size_t> (block)];
}

} // namespace torvane_engine
