#include "engine/session/TempoTapper.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <limits>

namespace torvane_engine
{

TempoTapper::TempoTapper() : TempoTapper (TimeSource()) {}

TempoTapper::TempoTapper (TimeSource source) : timeSource (std::move (source))
{
    if (timeSource == nullptr)
        timeSource = [] { return juce::Time::getMillisecondCounterHiRes(); };

    taps.reserve (kMaxTaps + 1);
}

std::pair<bool, double> TempoTapper::tap()
{
    // The time is read under the lock: two taps at once are held in the order of their times.
    const std::lock_guard<std::mutex> guard (lock);
    return estimate (timeSource());
}

double TempoTapper::getTempo() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return tempo;
}

size_t TempoTapper::getNumTaps() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return taps.size();
}

std::pair<bool, double> TempoTapper::estimate (double time)
{
    taps.push_back (time);

    if (taps.size() > kMaxTaps)
        taps.erase (taps.begin(), taps.end() - static_cast<std::ptrdiff_t> (kMaxTaps));

    if (taps.size() < kMinTaps)
    {
        tempo = 0.0;
        return {false, 0.0};
    }

    // Grow a window backwards from the newest taps while the spread of its tempos stays under 10 % of
    // their mean; a zero interval gives an infinite fast tempo, which no window passes.
    const auto newest = taps.size() - 1;
    auto shortest = std::numeric_limits<double>::max();
    auto longest = 0.0;
    auto runStart = taps.size(); // none yet

    for (auto first = newest; first-- > 0;)
    {
        const auto interval = taps[first + 1] - taps[first];
        shortest = std::min (shortest, interval);
        longest = std::max (longest, interval);

        if (newest - first < kMinTaps - 1)
            continue;

        const auto fast = 60000.0 / shortest;
        const auto slow = 60000.0 / longest;

        if (!(0.05 * (fast + slow) > fast - slow))
            break;

        runStart = first;
    }

    if (runStart == taps.size())
    {
        tempo = 0.0;
        return {false, 0.0};
    }

    taps.erase (taps.begin(), taps.begin() + static_cast<std::ptrdiff_t> (runStart));

    const auto averageInterval = (taps.back() - taps.front()) / static_cast<double> (taps.size() - 1);
    tempo = std::clamp (60000.0 / averageInterval, range.getStart(), range.getEnd());
    return {range.contains (tempo), tempo};
}

} // namespace torvane_engine
