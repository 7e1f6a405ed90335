#pragma once

#include "engine/graph/PeakPicker.h"
#include "engine/graph/SlidingSpectrum.h"

#include <cstdint>
#include <vector>

namespace torvane_engine
{

/** Finds onsets block by block (blocks of 128 samples in mode 1, the fine detector; 256 in mode 2, the coarse
    one) from a spectral onset function and a peak picker, and builds the weighted histogram of the distances
    between strong onsets. Every per-frame write is bounded by the arrays (capacity frames and 1000 spare).
   Set up off the audio thread; one thread at a time. */
class OnsetDetector
{
public:
    /** A detector for `capacity` mono samples at `sampleRate`. Allocates. */
    OnsetDetector (int capacity, int sampleRate, int blockSize, int mode);

    /** Analyses one block of blockSize samples (or only counts it when `analyse` is false). No allocation. */
    void processBlock (const float* block, bool analyse) noexcept;

    /** Builds the onset-distance histogram from the onsets found. Allocates temporaries. */
    void buildHistogram();

    /** Marks frame `frame` as an onset of the given strength (tools and tests). */
    void markOnset (int frame, float strength) noexcept;

    /** The weighted histogram, frameLength entries. */
    const std::vector<double>& getHistogram() const noexcept { return histogram; }

    /** Frames the capacity holds. */
    int getFrameCapacity() const noexcept { return frameCapacity; }

    /** Blocks seen so far. */
    int getFrame() const noexcept { return frame; }

    /** True when frame f was found to be an onset. */
    bool isOnset (int f) const noexcept;

    /** The strength stored for frame f (0 outside the arrays). */
    float getStrength (int f) const noexcept;

private:
    float onsetFunction() const noexcept;

    int capacity;
    int sampleRate;
    int blockSize;
    int mode;
    int frameCapacity;
    int frameLength;
    int frame = 0;
    std::vector<uint8_t> flags;
    std::vector<float> strengths;
    std::vector<double> histogram;
    SlidingSpectrum spectrum;
    std::vector<float> magnitudes;
    PeakPicker picker{0.2f};
};

} // namespace torvane_engine
