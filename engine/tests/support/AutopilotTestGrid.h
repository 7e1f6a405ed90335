#pragma once

// The loop grid as the autopilot sees it, for tests (header only: the folder's test support is not
// compiled on its own).

#include "engine/graph/AutopilotAction.h"
#include "engine/graph/AutopilotGrid.h"

#include <set>
#include <utility>
#include <vector>

namespace autopilot_test_support
{

/** A loop grid of columns × rows pads, each with media unless taken away, quantised to a bar. */
struct TestGrid : torvane_engine::AutopilotGrid
{
    TestGrid (int c, int r) : columns (c), rows (r) {}

    int getColumnCount() const noexcept override { return columns; }
    int getRowCount() const noexcept override { return rows; }
    bool hasPad (int c, int r) const noexcept override
    {
        return c < columns && r < rows && !missing.count ({c, r});
    }
    bool hasMedia (int c, int r) const noexcept override { return hasPad (c, r) && !noMedia.count ({c, r}); }
    int getQuantizeIndex (int, int) const noexcept override { return quantizeIndex; }
    int getPlayModeId (int c, int r) const noexcept override { return playing.count ({c, r}) ? 1 : 0; }
    void autopilotPlayRequest (int c, int r, bool play, int type) override
    {
        requests.push_back ({c, r, play ? 1 : 0, type});
    }

    void takeRowMedia (int row)
    {
        for (int c = 0; c < columns; ++c)
            noMedia.insert ({c, row});
    }

    int columns, rows;
    int quantizeIndex = 5;
    std::set<std::pair<int, int>> missing, noMedia, playing;
    std::vector<torvane_engine::AutopilotAction> requests;
};

} // namespace autopilot_test_support
