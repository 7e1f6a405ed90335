/*
 * Keeps a musical position that audio blocks move forward, and answers where the beat and grid
 * lines lie around it. Positions are held in reference milliseconds, in which a beat is 500 long
 * at every tempo above 0; the speed ratio converts to and from real time. Changes are not
 * announced where they happen: they raise flags, and the deliver methods later take each flag and
 * notify. The beats since the start are counted apart from the wrapped position, from a sample
 * counter and a base.
 */
#include "engine/graph/BeatClock.h"

#include "foundation/sys/AtomicImpl.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace torvane_engine
{

namespace
{
    constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
    constexpr double kReferenceBeatMs = 500.0;
    constexpr double kOnLineMs = 0.01;    // a position this near the cycle start counts as on it
    constexpr double kOnLineBeats = 0.01; // a position this near a beat line counts as on it

    // The tolerance is absolute and tiny, so beyond small values this is practically an exact
    // comparison.
    bool equalWithinEpsilon (double a, double b) noexcept
    {
        return std::abs (a - b) <= kEpsilon;
    }
} // namespace

BeatClock::BeatClock()
{
    // The first deliverPositionChange then announces the initial position.
    raise (positionChangedFlag);
}

void BeatClock::setSessionHooks (SessionClockHooks* hooks) noexcept
{
    session.store (hooks, std::memory_order_release);
}

// Several raises before a take merge into one change. The flag is set before the wake, so whoever
// is woken finds it.
void BeatClock::raise (std::int32_t& flag) noexcept
{
    sys::atomicCompareAndSwap32 (&flag, 0, 1);
    if (auto* wake = changeWake.load (std::memory_order_acquire))
        wake->raise();
}

// The swap returns the old value, so of several threads asking at once just one gets true.
bool BeatClock::take (std::int32_t& flag) noexcept
{
    return sys::atomicCompareAndSwap32 (&flag, 1, 0) == 1;
}

void BeatClock::setSampleRate (double rate) noexcept
{
    put (sampleRate, rate);
    // Without a valid rate a sample lasts 0 ms, so blocks have no duration and nothing divides by
    // zero.
    put (msPerSample, rate > 0.0 ? 1000.0 / rate : 0.0);
}

// Gives the block's length in reference milliseconds: 480 samples at 48000 Hz are 10 ms, and at a
// speed ratio of 1.5 they count as 15.
double BeatClock::blockMs (const juce::AudioBuffer<float>& block) const noexcept
{
    return block.getNumSamples() * get (msPerSample) * get (speedRatio);
}

void BeatClock::advance (const juce::AudioBuffer<float>& block) noexcept
{
    const double rate = get (sampleRate);
    const double cycle = get (cycleMs);
    if (!isRunning() || !(rate > 0.0))
        return;

    // Cleared before the early returns below, so a position that holds reports no step.
    put (lastStepMs, 0.0);
    if (!(cycle > 0.0))
        return; // tempo 0: the position holds

    const double old = get (positionMs);
    const double ratio = get (speedRatio);
    const auto before = sampleCounter.load (std::memory_order_relaxed);
    const auto counted = before + block.getNumSamples();
    sampleCounter.store (counted, std::memory_order_relaxed);
    // The beats are counted from the sample counter at one speed and rate: a change of either starts a
    // new count from the beats reached, so that the beats already played keep their number.
    if (ratio != get (beatsBaseSpeed) || rate != get (beatsBaseRate))
        rebaseBeats (before, get (elapsedBeats), ratio, rate);
    // Computing from the sample total instead of adding up blocks keeps rounding errors from
    // piling up. At 48000 Hz and ratio 1, 48000 samples are 1000 ms, or 2 beats; at ratio 1.5 they
    // are 3.
    put (elapsedBeats,
         get (beatsBase) + static_cast<double> (counted - beatsBaseSamples.load (std::memory_order_relaxed)) *
                               1000.0 / rate * ratio / kReferenceBeatMs);

    double p = old + blockMs (block);
    // The total takes the step before the wrap, so it keeps growing across cycles.
    put (totalPositionMs, get (totalPositionMs) + (p - old));
    p = std::fmod (p, cycle);

    if (equalWithinEpsilon (p, old))
        return;
    put (positionMs, p);
    raise (positionChangedFlag);
    externallyPositioned.store (false, std::memory_order_relaxed);
    // After a wrap the old position is moved back one cycle: with a cycle of 16000, going from
    // 15990 to 10 is a step of 10 - (-10) = 20. A wrap raises no jump flag.
    put (lastStepMs, p - (old > p ? old - cycle : old));
}

// Moves just the running total; the position, the beats and the flags stay as they are.
void BeatClock::advanceTotal (const juce::AudioBuffer<float>& block) noexcept
{
    if (isRunning() && get (sampleRate) > 0.0)
        put (totalPositionMs, get (totalPositionMs) + blockMs (block));
}

void BeatClock::setTempo (bool keepBase, double bpm) noexcept
{
    // NaN and negative tempos become 0, the tempo at which the position holds.
    bpm = std::isnan (bpm) ? 0.0 : std::max (bpm, 0.0);
    // An unchanged tempo ends here, before the base tempo, the flag and the session hook.
    if (equalWithinEpsilon (bpm, get (tempo)))
        return;

    put (tempo, bpm);
    raise (tempoChangedFlag);
    if (!keepBase)
        put (baseTempo, bpm);

    if (bpm == 0.0)
    {
        // The speed ratio keeps its last value, so the conversions that divide by it still work at
        // tempo 0.
        put (cycleMs, 0.0);
        put (beatMs, 0.0);
    }
    else
    {
        const double cycle = get (cycleMs);
        const double position = get (positionMs);
        // Coming from tempo 0 there is no cycle to scale by, so the position restarts at 0.
        const double q = cycle > 0.0 ? position / cycle * referenceCycleMs : 0.0;
        put (cycleMs, referenceCycleMs);
        put (beatMs, kReferenceBeatMs);
        put (speedRatio, bpm / referenceTempo);
        if (q != position)
        {
            raise (positionChangedFlag);
            // A difference within one sample is rounding from the scaling above and does not count
            // as a jump.
            if (std::abs (q - position) > get (msPerSample))
                raise (positionJumpFlag);
            put (positionMs, q);
        }
    }

    if (auto* hooks = session.load (std::memory_order_acquire))
        hooks->pushTempoToLink();
}

// A negative position means start from where the clock stands. The value is taken as reference
// milliseconds, without the conversion setPositionMs makes.
void BeatClock::start (double position) noexcept
{
    if ((runState.exchange (kRunning, std::memory_order_relaxed) & kRunning) == 0)
        raise (runningChangedFlag);

    if (position >= 0.0)
    {
        if (!equalWithinEpsilon (position, get (positionMs)))
        {
            put (positionMs, position);
            raise (positionChangedFlag);
            raise (positionJumpFlag);
        }
        raise (tempoChangedFlag);
    }
}

// The position is kept, and stopping a stopped clock raises nothing.
void BeatClock::stop() noexcept
{
    if ((runState.exchange (kStopped, std::memory_order_relaxed) & kRunning) != 0)
        raise (runningChangedFlag);
}

// Returns the position to the cycle start without changing the run state. The total, the sample
// counter and the elapsed beats are not reset.
void BeatClock::reset() noexcept
{
    if (!equalWithinEpsilon (get (positionMs), 0.0))
    {
        put (positionMs, 0.0);
        raise (positionChangedFlag);
        raise (positionJumpFlag);
    }
    raise (tempoChangedFlag);
    // A running clock works the phase out afresh in getPhaseForQuantize; a stopped one would go on
    // answering with the old phase.
    if (!isRunning())
        put (cyclePhase, 0.0);
    externallyPositioned.store (false, std::memory_order_relaxed);
}

// Takes real milliseconds from outside. The result is not wrapped into the cycle, which is why the
// readers below apply fmod themselves, and a move raises no jump flag.
void BeatClock::setPositionMs (double ms) noexcept
{
    put (lastStepMs, 0.0);
    const double ratio = get (speedRatio);
    const double p = ms * ratio;
    const double old = get (positionMs);
    externallyPositioned.store (true, std::memory_order_relaxed);
    if (std::abs (p - old) > kEpsilon)
    {
        put (positionMs, p);
        raise (positionChangedFlag);
        put (lastStepMs, p - old);
    }

    // The counter and the beat base are set to match the new position, so that advance counts on
    // from there. At ratio 1.5 and 48000 Hz, 1000 ms is stored as 1500, which is beat 3 and sample
    // 48000.
    if (ratio != 0.0)
    {
        const double position = get (positionMs);
        const auto counted = static_cast<std::int64_t> (position / ratio * get (sampleRate) / 1000.0);
        sampleCounter.store (counted, std::memory_order_relaxed);
        put (elapsedBeats, position / kReferenceBeatMs);
        rebaseBeats (counted, position / kReferenceBeatMs, ratio, get (sampleRate));
    }
}

// The speed and rate are stored with the base because advance compares them to notice when a new
// base is due.
void BeatClock::rebaseBeats (std::int64_t samples, double beats, double ratio, double rate) noexcept
{
    beatsBaseSamples.store (samples, std::memory_order_relaxed);
    put (beatsBase, beats);
    put (beatsBaseSpeed, ratio);
    put (beatsBaseRate, rate);
}

void BeatClock::setPositionBeats (double beats) noexcept
{
    // The division undoes the multiplication in setPositionMs: beat 3 at ratio 1.5 goes in as 1000
    // ms and is stored as 1500.
    setPositionMs (beats * get (beatMs) / get (speedRatio));
}

bool BeatClock::isIdle() const noexcept
{
    return runState.load (std::memory_order_relaxed) == kStopped;
}

bool BeatClock::isIdleOrRunning() const noexcept
{
    // A state that is not kStopped and lacks the running bit answers false.
    const auto state = runState.load (std::memory_order_relaxed);
    return state == kStopped || (state & kRunning) != 0;
}

double BeatClock::getPositionMs() const noexcept
{
    const double ratio = get (speedRatio);
    return ratio > 0.0 ? get (positionMs) / ratio : 0.0;
}

double BeatClock::getLastStepMs() const noexcept
{
    const double ratio = get (speedRatio);
    return ratio != 0.0 ? get (lastStepMs) / ratio : 0.0;
}

double BeatClock::getBeatInCycle() const noexcept
{
    const double cycle = get (cycleMs);
    const double beat = get (beatMs);
    if (!(cycle > 0.0) || !(beat > 0.0))
        return 0.0;
    const double e = std::fmod (get (positionMs), cycle);
    // Snapping to exactly 0 lets getBeatIndex test for the cycle start with a plain comparison.
    return std::abs (e) <= kOnLineMs ? 0.0 : e / beat;
}

int BeatClock::getBeatIndex() const noexcept
{
    const double b = getBeatInCycle();
    if (b == 0.0)
        return 0;
    const double r = std::nearbyint (b);
    // Rounding up just before a line hides small position errors: 3.995 counts as beat 4, while
    // 3.98 is still beat 3.
    return static_cast<int> (std::abs (b - r) <= kOnLineBeats ? r : std::floor (b));
}

double BeatClock::getPhaseForQuantize (int quantizeType) noexcept
{
    if (isRunning())
    {
        // A tempo of 0 or of 1000 BPM or more gives the cycle no duration: the last phase holds.
        const double cycleDuration = getQuantizeDurationMs (8);
        // The previous grid point is never ahead of the position, so its negated distance is the
        // time since the cycle start. The phase is stored, and a stopped clock answers with the
        // last one.
        if (cycleDuration > 0.0)
            put (cyclePhase, -previousGridPointMs (8, 0.0) / cycleDuration);
    }
    const double unit = clocks::gridUnitBeats (quantizeType);
    if (unit <= 0.0)
        return 0.0;
    // A unit of 4 beats fits 8 times into 32, so a cycle phase of 0.3 becomes 2.4 and the answer
    // is 0.4.
    return std::fmod (32.0 / unit * get (cyclePhase), 1.0);
}

// setPositionMs ends free running; the next advance that moves the position, or a reset, restores
// it.
bool BeatClock::isFreeRunning() const noexcept
{
    return !externallyPositioned.load (std::memory_order_relaxed);
}

bool BeatClock::takePositionJump() noexcept
{
    return take (positionJumpFlag);
}

void BeatClock::deliverRunningChange()
{
    // The flag is taken before the call, so a change raised during the notification stays pending
    // for the next delivery.
    if (take (runningChangedFlag))
        notifyRunningChanged();
}

void BeatClock::deliverTempoChange()
{
    if (take (tempoChangedFlag))
        notifyTempoChanged (false);
}

void BeatClock::deliverPositionChange()
{
    if (take (positionChangedFlag))
        notifyPositionChanged (false);
}

bool BeatClock::hasPendingChanges() const noexcept
{
    // A plain read of the flags the raises swap atomically: a change raised after the read wakes its
    // owner through the change wake.
    const auto raised = [] (const std::int32_t& flag)
    { return __atomic_load_n (&flag, __ATOMIC_ACQUIRE) != 0; };
    // The jump flag is left out: it is fetched through takePositionJump and has no deliver method.
    return raised (runningChangedFlag) || raised (tempoChangedFlag) || raised (positionChangedFlag);
}

// Gives the signed distance in real milliseconds from the position to the grid point before it
// (negative or 0) or after it (positive or 0). A stopped clock or tempo 0 gives 0. The method
// finds a candidate g in reference milliseconds, shifts it by the offset, then corrects it by a
// unit if it landed on the wrong side.
double BeatClock::gridPointMs (int type, double offsetMs, bool next) const noexcept
{
    const double tempoNow = get (tempo);
    const double cycle = get (cycleMs);
    const double beat = get (beatMs);
    if (!isRunning() || tempoNow == 0.0 || !(cycle > 0.0))
        return 0.0;

    const double e = std::fmod (get (positionMs), cycle);
    double g = 0.0;
    double unit = beat;
    using clocks::QuantizeType;
    const auto grid = static_cast<QuantizeType> (type);

    if (grid == QuantizeType::thirtyTwoBeats)
    {
        g = next ? cycle : 0.0;
        unit = 32.0 * beat;
    }
    else
    {
        double h = 0.0;
        if (std::abs (e) > kOnLineMs)
        {
            const double b = e / beat;
            const double r = std::nearbyint (b);
            // Near a line both directions choose that line. At position 1300, beat 2.6, the next
            // line is beat 3 and the previous one beat 2.
            h = std::abs (b - r) <= kOnLineBeats ? r : (next ? std::ceil (b) : std::floor (b));
        }
        const double onBeat = h * beat;
        g = onBeat;

        if (grid >= QuantizeType::eighthBeat && grid <= QuantizeType::halfBeat)
        {
            // Most subdivisions that fit strictly inside a beat, indexed by the type's own number,
            // so these three types must stay within 0 to 2.
            static constexpr int kMaxSteps[] = {7, 3, 1};
            unit = beat * clocks::gridUnitBeats (type);
            const double d = next ? onBeat - e : e - onBeat;
            // Trying the largest k first finds the subdivision nearest to the position. For half
            // beats at 1100, the next beat is 1500 and d is 400, more than 250, so g becomes 1250.
            for (int k = kMaxSteps[type]; k >= 1; --k)
            {
                if (d > k * unit)
                {
                    g = next ? onBeat - k * unit : onBeat + k * unit;
                    break;
                }
            }
        }
        else if (grid >= QuantizeType::twoBeats && grid <= QuantizeType::sixteenBeats)
        {
            const double multiple = clocks::gridUnitBeats (type);
            unit = beat * multiple;
            // For four beats at beat 2.6, next has h = 3 and goes to beat 4, while previous has h
            // = 2 and goes to beat 0.
            g = (next ? std::ceil (h / multiple) : std::floor (h / multiple)) * multiple * beat;
        }
    }

    // The offset moves the grid earlier. With one-beat units, position 1300 and offset 250, next
    // starts from 1500, drops to 1250, which is already past, and is corrected to 1750. One unit
    // of correction covers offsets of up to a unit.
    g -= offsetMs;

    if (!next)
    {
        if (g > e)
            g = std::fmod (g - unit, cycle);
        else if (e - g > unit)
            g = std::fmod (g + unit, cycle);
    }
    else
    {
        if (e > g)
            g += unit;
        else if (g - e > unit)
        {
            g -= unit;
            while (g < 0.0)
                g += cycle;
        }
    }

    return (g - e) / get (speedRatio);
}

double BeatClock::previousGridPointMs (int quantizeType, double offsetMs) const
{
    return gridPointMs (quantizeType, offsetMs, false);
}

double BeatClock::nextGridPointMs (int quantizeType, double offsetMs) const
{
    return gridPointMs (quantizeType, offsetMs, true);
}

// Positions and steps come out in reference milliseconds here, unlike getPositionMs and
// getLastStepMs, which convert them.
double BeatClock::getValue (int index) const
{
    switch (index)
    {
    case 0:
        return get (tempo);
    case 1:
        return get (baseTempo);
    case 2:
        return get (sampleRate);
    case 3:
        return get (positionMs);
    case 4:
        return get (lastStepMs);
    case 5:
        return get (totalPositionMs);
    default:
        return 0.0;
    }
}

// Follows the source's tempo, then its start, then its place within the alignment unit. The result
// is true just when the alignment moved the position and raised the jump flag; a start by itself
// does not make it true.
bool BeatClock::syncTo (clocks::BeatClock& source, bool tempoOnly, int alignType, bool useBaseTempo,
                        bool raiseJump)
{
    if (!source.isSyncSource())
        return false;
    // A tempo set with keepBase differs from the base and is left alone. The call sets both, so
    // following goes on next time.
    if (get (tempo) == get (baseTempo))
        setTempo (false, source.getValue (useBaseTempo ? 1 : 0));
    if (tempoOnly)
        return false;

    if (!isRunning() && source.isRunning())
    {
        runState.store (kRunning, std::memory_order_relaxed);
        raise (runningChangedFlag);
        if (get (positionMs) != 0.0)
        {
            put (positionMs, 0.0);
            raise (positionChangedFlag);
            raise (positionJumpFlag);
        }
        raise (tempoChangedFlag);
    }
    // The source does not stop this clock; alignment needs both in the same run state.
    if (source.isRunning() != isRunning())
        return false;

    // The source answers in real milliseconds; this clock keeps reference milliseconds.
    const double beat = get (beatMs);
    const double position = get (positionMs);
    const double ratio = get (speedRatio);
    // Keeps the number of the unit this clock is in and takes the place within it from the source.
    // At position 1300 and ratio 1.5, with the source 100 ms past its beat, one-beat alignment
    // gives 1000 + 150 = 1150.
    const auto aligned = [&] (int unitBeats, int unitsPerCycle)
    {
        const auto n = static_cast<std::int64_t> (std::floor (position / (unitBeats * beat)));
        return static_cast<double> (n % unitsPerCycle) * unitBeats * beat -
               source.previousGridPointMs (alignType, 0.0) * ratio;
    };

    double p = position;
    if (beat > 0.0)
    {
        using clocks::QuantizeType;
        switch (static_cast<QuantizeType> (alignType))
        {
        case QuantizeType::oneBeat:
            p = aligned (1, 16);
            break;
        case QuantizeType::fourBeats:
            p = aligned (4, 4);
            break;
        case QuantizeType::eightBeats:
            p = aligned (8, 8);
            break;
        case QuantizeType::sixteenBeats:
            // Here the clock's own unit number is dropped, and the position becomes the source's
            // place in its sixteen beats.
            p = -source.previousGridPointMs (clocks::toNumber (QuantizeType::sixteenBeats), 0.0) * ratio;
            break;
        default:
            break;
        }
    }

    if (equalWithinEpsilon (p, position))
        return false;
    put (positionMs, p);
    raise (positionChangedFlag);
    if (!raiseJump)
        return false;
    raise (positionJumpFlag);
    return true;
}

} // namespace torvane_engine
