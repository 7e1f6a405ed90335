#pragma once

#include "audio/BeatClockListener.h"

#include <vector>

namespace clocks
{

/** The quantize types by their grid unit, and none. The numbers never change: packs, rows and controls store
    them. */
enum class QuantizeType : int
{
    eighthBeat = 0,
    quarterBeat = 1,
    halfBeat = 2,
    oneBeat = 3,
    twoBeats = 4,
    fourBeats = 5,
    eightBeats = 6,
    sixteenBeats = 7,
    thirtyTwoBeats = 8,
    none = 9
};

/** The type's number, as stored. Any thread. */
constexpr int toNumber (QuantizeType type) noexcept
{
    return static_cast<int> (type);
}

/** Number of quantize types that have a grid unit (0 to 8); any other type means no quantisation. */
constexpr int kNumGridTypes = 9;

/** The grid unit of a quantize type in beats, or 0 for a type outside 0..8 (no quantisation). Any thread. */
double gridUnitBeats (int quantizeType) noexcept;

/** The first quantize type 0..8 whose grid unit lies within 0.001 beats of `beats`, otherwise 9. Any thread.
 */
int quantizeTypeFromBeats (double beats) noexcept;

/** True for a tempo strictly between 0 and 1000 BPM. Any thread. */
bool isValidTempo (double bpm) noexcept;

/** The beat grid as a clock answers it: the quantised actions ask it where the grid points of a
    quantisation type lie, and listeners follow its tempo, position and running state. The engine's
    session clock implements it. */
class BeatClock
{
public:
    virtual ~BeatClock() = default;

    /** Milliseconds from now to the previous grid point of the type (0 or negative), the grid point moved
        earlier by the anticipation; 0 while the clock is stopped or its tempo is 0. Audio thread. */
    virtual double previousGridPointMs (int quantizeType, double anticipationMs) const = 0;

    /** Milliseconds from now to the next grid point of the type (0 or positive, 0 exactly on a grid point),
        the grid point moved earlier by the anticipation; 0 while the clock is stopped or its tempo is 0.
        Audio thread. */
    virtual double nextGridPointMs (int quantizeType, double anticipationMs) const = 0;

    /** The previous or the next grid point, whichever is nearer (the next on a tie); 0 while stopped.
        Any thread. */
    virtual double nearestGridPointMs (int quantizeType, double anticipationMs) const;

    /** A value of the clock by index: 0 the tempo, 1 the base tempo; 0 for what the clock does not hold.
        Any thread. */
    virtual double getValue (int index) const;

    /** True while the clock runs. Audio thread. */
    virtual bool isRunning() const = 0;

    /** True when other clocks may follow this one (`syncTo`). Any thread. */
    virtual bool isSyncSource() const { return false; }

    /** Makes this clock follow another; answers true when the position jumped and the jump was asked to be
        reported. This base follows nothing and answers false. */
    virtual bool syncTo (BeatClock& source, bool tempoOnly, int alignType, bool useBaseTempo, bool raiseJump);

    /** The length of the type's grid unit in real milliseconds at the current tempo (`getValue` (0)); one
        beat for a type outside 0..8; 0 when the tempo is not valid. Any thread. */
    virtual double getQuantizeDurationMs (int quantizeType) const;

    /** True while the clock runs backwards, when quantised actions swap next and previous; the engine's
        clock never does. Audio thread. */
    virtual bool isReversed() const { return false; }

    /** The same as isReversed, under the name the quantised actions use. Audio thread. */
    bool isRunningBackwards() const { return isReversed(); }

    /** Appends a listener the clock does not own, unless it is already listening. Message thread
        (allocates). */
    void addListener (BeatClockListener* listener);

    /** Removes the listener, keeping the order of the rest; nothing when it is absent. Message thread. */
    void removeListener (BeatClockListener* listener);

    /** Tells every listener that the position changed. The thread that delivers (the message thread). */
    void notifyPositionChanged (bool flag);

    /** Tells every listener that the tempo changed. The thread that delivers (the message thread). */
    void notifyTempoChanged (bool flag);

    /** Tells every listener that the running state changed. The thread that delivers (the message thread).
     */
    void notifyRunningChanged();

private:
    template <typename Call> void forEachListener (Call&& call);

    std::vector<BeatClockListener*> listeners;
};

} // namespace clocks
