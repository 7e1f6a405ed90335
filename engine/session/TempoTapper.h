#pragma once

#include "foundation/core/Interval.h"

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace torvane_engine
{

/** Turns a performer's taps into a tempo. It decides by itself which recent taps belong to the current run:
    a pause, or a tap far off the beat, starts a new run, so no reset and no time-out are needed.

    Taps arrive from whichever thread performs the tap control (message, MIDI or OSC): a small lock keeps
    two taps at once from shifting the held taps under each other. Never called on the audio thread. */
class TempoTapper
{
public:
    /** Where tap times come from, in milliseconds (monotonic, fractional). */
    using TimeSource = std::function<double()>;

    /** Taps held at the most. */
    static constexpr size_t kMaxTaps = 16;

    /** Taps a run needs before it gives a tempo. */
    static constexpr size_t kMinTaps = 4;

    /** No estimate, reading tap times from JUCE's high-resolution millisecond counter. */
    TempoTapper();

    /** No estimate, reading tap times from the given source (tests). */
    explicit TempoTapper (TimeSource source);

    virtual ~TempoTapper() = default;

    TempoTapper (const TempoTapper&) = delete;
    TempoTapper& operator= (const TempoTapper&) = delete;

    /** Records a tap now and estimates again: whether the estimate lies within 20..999 beats per minute,
        and the estimate (0 when there is none). Control threads. */
    std::pair<bool, double> tap();

    /** The current estimate, or 0. Control threads. */
    double getTempo() const;

    /** Taps held now. Control threads. */
    size_t getNumTaps() const;

private:
    std::pair<bool, double> estimate (double time);

    const core::Interval range{20.0, 979.0};
    TimeSource timeSource;
    mutable std::mutex lock;
    double tempo = 0.0;
    std::vector<double> taps;
};

} // namespace torvane_engine
