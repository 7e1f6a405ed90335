#pragma once

#include "mapping/circuit/TimerChip.h"

#include <algorithm>
#include <vector>

namespace mapping_testing
{

/** A stepped clock and a recording timer for one timer chip: the clock moves only when the test advances
    it, and the timer calls the chip back at each moment it is due, the way JUCE's periodic timer does. */
class SteppedTimer : public mapping::TimerSeam
{
public:
    double clock = 0.0;
    bool running = false;
    int interval = 0;
    double startedAt = 0.0;
    std::vector<int> starts; // every interval started, as asked
    int stops = 0;

    double now() override { return clock; }

    void start (juce::Timer&, int intervalMs) override
    {
        starts.push_back (intervalMs);
        running = true;
        interval = std::max (1, intervalMs);
        startedAt = clock;
    }

    void stop (juce::Timer&) override
    {
        ++stops;
        running = false;
    }

    bool isRunning (const juce::Timer&) override { return running; }

    /** Moves the clock to the time, calling the timer back at every due moment on the way. */
    void advanceTo (juce::Timer& timer, double time)
    {
        while (running && startedAt + interval <= time)
        {
            clock = startedAt + interval;
            startedAt = clock;
            timer.timerCallback();
        }
        clock = time;
    }

    /** Moves the clock to the time and calls the timer back there, due or not (a coarse timer's early
        callback). */
    void callBackAt (juce::Timer& timer, double time)
    {
        clock = time;
        startedAt = clock;
        timer.timerCallback();
    }
};

} // namespace mapping_testing
