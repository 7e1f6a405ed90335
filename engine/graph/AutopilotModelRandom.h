#pragma once

#include "engine/graph/AutopilotModel.h"

#include <utility>
#include <vector>

namespace torvane_engine
{

/** Adds one randomly chosen pad with media every advance length, one beat ahead, and stops the oldest
    once more than the pad count play ("Random"); a new pad in a playing pad's column takes it over. */
class AutopilotModelRandom : public AutopilotModel
{
public:
    /** Message thread (allocates). */
    explicit AutopilotModelRandom (AutopilotGrid& grid, int gridSize = kMaxGridSize);

    /** Seeds the model's random picks (tests). Message thread. */
    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

protected:
    void reset() noexcept override;
    void clear() noexcept override { candidates.clear(); }
    void step (double beats) noexcept override;

private:
    using Position = std::pair<int, int>;

    int lastStep = -1;
    int stepBeats = 4;
    int quantizeType = 3;
    std::vector<Position> playing;
    std::vector<Position> candidates;
    juce::Random random;
};

} // namespace torvane_engine
