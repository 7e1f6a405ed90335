#pragma once

namespace torvane_engine
{

/** The session's loop grid as the autopilot sees it: its size and, per position (column, row), whether a
    pad is there, whether it has media, its quantize type and play mode, and the pad's autopilot request. */
class AutopilotGrid
{
public:
    /** Columns of the loop grid. Any thread. */
    virtual int getColumnCount() const noexcept = 0;

    /** Rows of the loop grid. Any thread. */
    virtual int getRowCount() const noexcept = 0;

    /** True when the grid has a pad at the position. Any thread. */
    virtual bool hasPad (int column, int row) const noexcept = 0;

    /** True when the pad at the position has a media path. Any thread. */
    virtual bool hasMedia (int column, int row) const noexcept = 0;

    /** The pad's current quantize type. Any thread. */
    virtual int getQuantizeIndex (int column, int row) const noexcept = 0;

    /** The pad's play mode id (0 while it does not play). Any thread. */
    virtual int getPlayModeId (int column, int row) const noexcept = 0;

    /** Asks the pad to play or stop on the grid of the quantize type. The thread the autopilot runs on. */
    virtual void autopilotPlayRequest (int column, int row, bool play, int quantizeType) = 0;

protected:
    ~AutopilotGrid() = default;
};

} // namespace torvane_engine
