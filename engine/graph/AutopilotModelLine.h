#pragma once

#include "engine/graph/AutopilotModel.h"

#include <vector>

namespace torvane_engine
{

/** Plays one row of the grid at a time, moving down the rows every advance length: the pads of the row
    that have media, up to the pad count, picked at random, with the previous row's pads stopped. Requests
    are quantised to the bar, and the row changes a lead before the bar so they land on it. */
class AutopilotModelLine : public AutopilotModel
{
public:
    /** A line model named as the session names it ("Lines"). Message thread (allocates). */
    AutopilotModelLine (const juce::String& name, AutopilotGrid& grid, int gridSize = kMaxGridSize);

    /** Seeds the model's random picks (tests). Message thread. */
    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

    /** The row playing, or -1. */
    int getCurrentRow() const noexcept { return currentRow; }

protected:
    void reset() noexcept override { offset = 0.0; }
    void step (double beats) noexcept override;

    /** The row for the beat position. */
    virtual int targetRow (double position) noexcept;

    /** The row after the current one. */
    virtual int nextRow() noexcept;

    int currentRow = -1;
    double stepLength = 16.0;
    double offset = 0.0;
    int quantizeType = 5;

private:
    juce::Random random;
    std::vector<int> candidates;
    std::vector<int> picked;
};

} // namespace torvane_engine
