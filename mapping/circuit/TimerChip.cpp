/*
 * Supplies the real clock and timer, and wraps each timer callback in the circuit's lock before
 * handing it to tick.
 */
#include "mapping/circuit/TimerChip.h"

namespace mapping
{

namespace
{

    class RealTimerSeam final : public TimerSeam
    {
    public:
        double now() override { return juce::Time::getMillisecondCounterHiRes(); }
        void start (juce::Timer& timer, int intervalMs) override { timer.startTimer (intervalMs); }
        void stop (juce::Timer& timer) override { timer.stopTimer(); }
        bool isRunning (const juce::Timer& timer) override { return timer.isTimerRunning(); }
    };

} // namespace

TimerSeam& TimerSeam::real()
{
    // Holds no state, so all chips can share it.
    static RealTimerSeam seam;
    return seam;
}

void TimerChip::timerCallback()
{
    if (entryLock == nullptr)
    {
        tick();
        return;
    }

    // Held until tick returns; juce::CriticalSection is re-entrant, so tick may take it again.
    const juce::ScopedLock entered (*entryLock);
    tick();
}

} // namespace mapping
