/*
 * Holds the grid arithmetic and default answers that beat clocks share, and passes their changes
 * on to listeners. A derived clock supplies its running state and the previous and next grid
 * points; the nearest point and the grid unit's duration are worked out from those and from
 * getValue.
 */
#include "audio/BeatClock.h"

#include <algorithm>
#include <cmath>

namespace clocks
{

namespace
{
    constexpr double kGridUnitBeats[kNumGridTypes] = {0.125, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0, 32.0};
}

double gridUnitBeats (int quantizeType) noexcept
{
    // As unsigned, a negative type becomes a huge number, so one comparison rejects both ends of
    // the range.
    return static_cast<unsigned> (quantizeType) < static_cast<unsigned> (kNumGridTypes)
               ? kGridUnitBeats[quantizeType]
               : 0.0;
}

int quantizeTypeFromBeats (double beats) noexcept
{
    for (int type = 0; type < kNumGridTypes; ++type)
        if (std::abs (kGridUnitBeats[type] - beats) <= 0.001)
            return type;
    return kNumGridTypes;
}

bool isValidTempo (double bpm) noexcept
{
    // NaN fails both comparisons and so counts as invalid.
    return bpm > 0.0 && bpm < 1000.0;
}

double BeatClock::nearestGridPointMs (int quantizeType, double anticipationMs) const
{
    if (!isRunning())
        return 0.0;
    const double previous = previousGridPointMs (quantizeType, anticipationMs);
    const double next = nextGridPointMs (quantizeType, anticipationMs);
    // Offsets of -100 and 400 ms give -100; the strict comparison lets next win at -250 and 250.
    return std::abs (previous) < std::abs (next) ? previous : next;
}

double BeatClock::getValue (int) const
{
    return 0.0;
}

bool BeatClock::syncTo (BeatClock&, bool, int, bool, bool)
{
    return false;
}

double BeatClock::getQuantizeDurationMs (int quantizeType) const
{
    const double bpm = getValue (0);
    if (!isValidTempo (bpm))
        return 0.0;
    const double beatMs = 60000.0 / bpm;
    const double unit = gridUnitBeats (quantizeType);
    // At 120 BPM a beat lasts 500 ms, so type 5 (4 beats) gives 2000 ms and type 9 falls back to
    // 500 ms.
    return unit > 0.0 ? beatMs * unit : beatMs;
}

void BeatClock::addListener (BeatClockListener* listener)
{
    if (std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back (listener);
}

void BeatClock::removeListener (BeatClockListener* listener)
{
    const auto it = std::find (listeners.begin(), listeners.end(), listener);
    if (it != listeners.end())
        listeners.erase (it);
}

template <typename Call> void BeatClock::forEachListener (Call&& call)
{
    // The size is read again before each call: a listener may remove itself or others while it is told.
    for (std::size_t i = 0; i < listeners.size(); ++i)
        call (*listeners[i]);
}

void BeatClock::notifyPositionChanged (bool flag)
{
    forEachListener ([this, flag] (BeatClockListener& l) { l.beatClockPositionChanged (this, flag); });
}

void BeatClock::notifyTempoChanged (bool flag)
{
    forEachListener ([this, flag] (BeatClockListener& l) { l.beatClockTempoChanged (this, flag); });
}

void BeatClock::notifyRunningChanged()
{
    forEachListener ([this] (BeatClockListener& l) { l.beatClockRunningChanged (this); });
}

} // namespace clocks
