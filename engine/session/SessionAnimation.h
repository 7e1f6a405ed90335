#pragma once

namespace torvane_engine
{

/** One of the session's launch light shows over the loop grid: stepped by the session's timer, each step
    writes the "State" output of every loop-grid pad (lit or unlit, whatever the pad does) and, after the
    last frame, hands back to the session, which restores the pads' real state. Message thread. */
class SessionAnimation
{
public:
    /** What an animation uses of the session. */
    class SessionServices
    {
    public:
        /** Rows of the current pack's grid. Message thread. */
        virtual int getRowCount() const = 0;

        /** Columns of the current pack's grid. Message thread. */
        virtual int getColumnCount() const = 0;

        /** Forces the "State" output of the loop-grid pad at (column, row) to lit or unlit and posts it.
            Message thread. */
        virtual void updateGridPadStateOutput (int column, int row, bool lit) = 0;

        /** Ends the running animation: stops its timer and has every pad post its outputs again.
            Message thread. */
        virtual void endAnimation() = 0;

    protected:
        ~SessionServices() = default;
    };

    /** An idle animation over the session's grid (not owned). */
    explicit SessionAnimation (SessionServices& owner) noexcept : session (owner) {}

    virtual ~SessionAnimation() = default;

    /** The total running time in milliseconds (600). Message thread. */
    virtual int getDuration() const { return duration; }

    /** Milliseconds between two steps, for the session's current grid. Message thread. */
    virtual int getStepInterval() const = 0;

    /** Makes the animation ready to run from its first frame. Message thread. */
    virtual void reset() { stepCounter = -1; }

    /** Called when the animation has ended; nothing to do here. Message thread. */
    virtual void finished() {}

    /** Draws the next frame and ends the animation after its last one. Message thread. */
    virtual void step() = 0;

    /** The step counter, -1 after a reset. Message thread. */
    int getStep() const noexcept { return stepCounter; }

protected:
    /** The quotient duration / divisor to the nearest integer (halves to even), at least 1 ms. */
    int intervalFor (int divisor) const noexcept;

    /** Writes every loop-grid pad, row by row, lit where isLit (row, column, s) holds for the counter s
        before the step; then advances the counter, and ends the animation when s was endStep or more (the
        step for endStep is the last). A grid without rows or columns ends at once. */
    template <typename LitRule> void drawFrame (int endStep, LitRule&& isLit)
    {
        const auto rows = session.getRowCount();
        const auto columns = session.getColumnCount();

        if (rows <= 0 || columns <= 0)
        {
            session.endAnimation();
            return;
        }

        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j)
                session.updateGridPadStateOutput (j, i, isLit (i, j, stepCounter));

        if (stepCounter++ >= endStep)
            session.endAnimation();
    }

    SessionServices& session;

private:
    int stepCounter = -1;
    int duration = 600;
};

} // namespace torvane_engine
