/*
 * Turns a stream of audio blocks into per-frame onset flags and strengths, then into a histogram
 * of the distances between onsets. Each analysed block passes through the spectrum, the onset
 * function and the peak picker in that order, and the result lands at the current frame index. The
 * spectrum and picker are fed block after block, so blocks must arrive in time order. The
 * histogram is built from the stored arrays once the blocks are in.
 */
#include "engine/graph/OnsetDetector.h"

#include <algorithm>
#include <cmath>

namespace torvane_engine
{
namespace
{

    constexpr int kSpareFrames = 1000;
    constexpr int kMaxCollected = 20000;
    constexpr int kStrongest = 1000;
    constexpr int kMinDistance = 21;
    constexpr float kMinLevel = 0.005f;

} // namespace

// Members are initialised in declaration order, and the sizes here build on earlier ones. The
// minimum block of 8 keeps the divisions by the block size valid. For example, 44100 samples in
// blocks of 128 give 344 frames and arrays of 1344 entries.
OnsetDetector::OnsetDetector (int samples, int rate, int block, int detectorMode)
    : capacity (std::max (samples, 0)), sampleRate (rate), blockSize (std::max (block, 8)),
      mode (detectorMode), frameCapacity (capacity / blockSize), frameLength (frameCapacity + kSpareFrames),
      flags (static_cast<size_t> (frameLength), 0), strengths (static_cast<size_t> (frameLength), 0.0f),
      histogram (static_cast<size_t> (frameLength), 0.0), spectrum (2 * blockSize, blockSize),
      magnitudes (static_cast<size_t> (blockSize), 0.0f)
{
}

bool OnsetDetector::isOnset (int f) const noexcept
{
    return f >= 0 && f < frameLength && flags[static_cast<size_t> (f)] != 0;
}

float OnsetDetector::getStrength (int f) const noexcept
{
    return f >= 0 && f < frameLength ? strengths[static_cast<size_t> (f)] : 0.0f;
}

void OnsetDetector::markOnset (int f, float strength) noexcept
{
    if (f >= 0 && f < frameLength)
    {
        flags[static_cast<size_t> (f)] = 1;
        strengths[static_cast<size_t> (f)] = strength;
    }
}

float OnsetDetector::onsetFunction() const noexcept
{
    double sum = 0.0;
    if (mode == 1)
    {
        for (int i = 0; i < blockSize; ++i)
            sum += double (i + 1) * magnitudes[static_cast<size_t> (i)];
    }
    else
    {
        // Only the lowest 25 magnitudes count, weighted from 25 down to 1, and the fourth power
        // favours strong ones: 14 in the first entry adds 1, while 28 adds 16.
        for (int i = 0; i < std::min (25, blockSize); ++i)
            sum += std::pow (double (25 - i) * magnitudes[static_cast<size_t> (i)] / 350.0, 4.0);
    }
    return static_cast<float> (sum);
}

void OnsetDetector::processBlock (const float* block, bool analyse) noexcept
{
    if (!analyse)
    {
        // A skipped block still takes up a frame, so later onsets keep their true distances.
        ++frame;
        return;
    }

    float level = 0.0f;
    for (int i = 0; i < blockSize; i += 4)
        level += std::fabs (block[i]);
    level /= float (blockSize / 4);

    // The spectrum and picker run before the level test, so quiet blocks enter their history too.
    spectrum.push (block, magnitudes.data());
    float strength = 0.0f;
    const bool peak = picker.pick (onsetFunction(), strength);

    // Frames past the arrays (a chunk beyond the capacity's spare) are counted, never written.
    if (frame >= 0 && frame < frameLength)
    {
        flags[static_cast<size_t> (frame)] = level > kMinLevel && peak ? 1 : 0;
        // Strength is kept for frames that are not onsets as well, because the histogram reads the
        // neighbours of each onset.
        strengths[static_cast<size_t> (frame)] = std::max (strength, 0.0f);
    }
    ++frame;
}

void OnsetDetector::buildHistogram()
{
    struct Onset
    {
        int position;
        double previous, current, next;
    };

    std::vector<Onset> onsets;
    for (int j = 0; j < frameCapacity && static_cast<int> (onsets.size()) < kMaxCollected; ++j)
        if (flags[static_cast<size_t> (j)] != 0)
            onsets.push_back ({j, getStrength (j - 1), getStrength (j), getStrength (j + 1)});

    double threshold = 0.0;
    if (static_cast<int> (onsets.size()) > kStrongest)
    {
        std::vector<double> currents;
        currents.reserve (onsets.size());
        for (const auto& o : onsets)
            currents.push_back (o.current);
        // Sorting descending up to this index puts the 1001st strongest value there. Onsets equal
        // to it pass the later tests, so ties can let more through. The work is done on a copy
        // because the pair loop needs the onsets in position order.
        std::nth_element (currents.begin(), currents.begin() + kStrongest, currents.end(), std::greater<>());
        threshold = currents[static_cast<size_t> (kStrongest)];
    }

    auto add = [this] (int index, double value)
    {
        if (index >= 0 && index < frameLength)
            histogram[static_cast<size_t> (index)] += value;
    };

    for (size_t a = 0; a < onsets.size(); ++a)
    {
        const auto& j = onsets[a];
        if (j.current < threshold)
            continue;

        for (size_t b = a + 1; b < onsets.size(); ++b)
        {
            const auto& k = onsets[b];
            const int d = k.position - j.position;
            if (k.current < threshold || d < kMinDistance)
                continue;

            // Correlates the two onsets' three-frame shapes, spreading each pair over five
            // distances. Two shapes of 1, 2, 1 add 1, 4, 6, 4, 1 around d.
            add (d - 2, k.previous * j.next);
            add (d - 1, k.current * j.next + j.current * k.previous);
            add (d, j.next * k.next + j.current * k.current + j.previous * k.previous);
            add (d + 1, j.current * k.next + k.current * j.previous);
            add (d + 2, j.previous * k.next);
        }
    }

    // Long distances have fewer places to occur, so they are scaled up: with 344 frames, distance
    // 172 is doubled. The cap of 30 stops the last few distances from being blown up by very few
    // pairs.
    const double n = frameCapacity;
    for (int i = 0; i < frameCapacity; ++i)
        histogram[static_cast<size_t> (i)] *= std::min (30.0, n / (n - double (i)));
}

} // namespace torvane_engine
