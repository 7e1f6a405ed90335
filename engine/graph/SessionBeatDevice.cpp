/*
 * Joins the clock's audio-side control to a message-thread timer. The block, start, stop and sync
 * calls act on the clock directly, and each timer tick then delivers the resulting changes and
 * refreshes the session if the phase within the bar moved. When the clock is stopped with nothing
 * pending, the tick trades the timer for a wake flag, and the next change brings the timer back.
 */
#include "engine/graph/SessionBeatDevice.h"

#include "audio/BeatClock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace torvane_engine
{

namespace
{
    constexpr int kBarQuantizeType = toNumber (clocks::QuantizeType::fourBeats);
} // namespace

SessionBeatDevice::SessionBeatDevice() : brio::BrioAudioProcessor ("SessionBeatDevice", 0, 2)
{
    startTimer (kTimerPeriodMs);
}

SessionBeatDevice::~SessionBeatDevice()
{
    stopTimer();
    // clockChanged is declared after clock and so is destroyed before it; the clock must let go of
    // the flag here, while both still exist.
    clock.setChangeWake (nullptr);
}

void SessionBeatDevice::setSessionHooks (SessionClockHooks* hooks) noexcept
{
    // The release store pairs with the acquire load in timerCallback, so a tick that sees the
    // pointer also sees the hooks object as it was set up.
    session.store (hooks, std::memory_order_release);
    clock.setSessionHooks (hooks);
}

void SessionBeatDevice::prepareToPlay (double sampleRate, int)
{
    deviceSampleRate.store (sampleRate, std::memory_order_relaxed);
    clock.setSampleRate (sampleRate);
}

void SessionBeatDevice::releaseResources()
{
    if (clock.isRunning())
        clock.stop();
}

void SessionBeatDevice::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (clock.isRunning())
        clock.advance (buffer);
}

void SessionBeatDevice::advanceTotal (const juce::AudioBuffer<float>& buffer) noexcept
{
    clock.advanceTotal (buffer);
}

void SessionBeatDevice::resetIfRunning() noexcept
{
    if (clock.isRunning())
        clock.reset();
}

void SessionBeatDevice::startIfStopped() noexcept
{
    if (!clock.isRunning())
        clock.start (-1.0);
}

void SessionBeatDevice::stopClock (bool reset) noexcept
{
    if (!clock.isRunning())
        return;
    clock.stop();
    if (reset)
        clock.reset();
}

void SessionBeatDevice::syncToHost (const juce::AudioPlayHead::PositionInfo& position) noexcept
{
    if (const auto bpm = position.getBpm())
        clock.setTempo (false, *bpm);
    if (const auto seconds = position.getTimeInSeconds())
        clock.setPositionMs (std::max (0.0, *seconds * 1000.0)); // NaN becomes 0 as well
}

void SessionBeatDevice::syncToLink (double tempo, double beats) noexcept
{
    clock.setTempo (false, tempo);
    clock.setPositionBeats (beats);
}

void SessionBeatDevice::timerCallback()
{
    clock.deliverRunningChange();
    clock.deliverTempoChange();
    clock.deliverPositionChange();

    const double phase = clock.getPhaseForQuantize (kBarQuantizeType);
    // lastPhase starts at 0, so a clock standing at phase 0 causes no refresh.
    if (std::abs (phase - lastPhase) > std::numeric_limits<double>::epsilon())
    {
        lastPhase = phase;
        if (auto* hooks = session.load (std::memory_order_acquire))
            hooks->refreshClockPosition();
    }
    restIfIdle();
}

void SessionBeatDevice::restIfIdle()
{
    // The wake goes in before the last look: a change raised after it starts the timer again, one raised
    // before it is seen here and keeps the timer running.
    if (clock.isRunning() || !isTimerRunning())
        return;
    clock.setChangeWake (&clockChanged);
    if (clock.isRunning() || clock.hasPendingChanges())
    {
        // The timer is still running and will look again on its next tick, so the wake is not
        // needed.
        clock.setChangeWake (nullptr);
        return;
    }
    stopTimer();
}

} // namespace torvane_engine
