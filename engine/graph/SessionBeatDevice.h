#pragma once

#include "engine/graph/BeatClock.h"
#include "engine/graph/SessionClockHooks.h"

#include "audio/BrioAudioProcessor.h"

#include <juce_events/juce_events.h>

#include <atomic>

namespace torvane_engine
{

/** Carries the session's beat clock through the audio graph: a processor without sound ("SessionBeatDevice",
    no inputs, two outputs) whose blocks advance the clock while it runs, and whose 33 ms timer delivers the
    clock's running, tempo and position changes to its listeners on the message thread and tells the
    session when the phase within the bar moved. */
class SessionBeatDevice : public brio::BrioAudioProcessor, private juce::Timer
{
public:
    /** Makes the clock and starts the timer. The timer stops while the clock stands with nothing left to
        deliver, and the clock's next change starts it again. Message thread. */
    SessionBeatDevice();

    /** Stops the timer before the clock goes. Message thread. */
    ~SessionBeatDevice() override;

    /** Installs the session's hooks for this device and its clock (nullptr for none). Message thread. */
    void setSessionHooks (SessionClockHooks* hooks) noexcept;

    /** Stores the sample rate and gives it to the clock. Message thread, before the blocks. */
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;

    /** Stops the clock when it runs. Message thread. */
    void releaseResources() override;

    /** Advances the clock by the block while it runs; the audio is not touched. Audio thread. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** The session clock. Any thread. */
    BeatClock& getClock() noexcept { return clock; }

    /** The clock's running state. Any thread. */
    bool isClockRunning() const noexcept { return clock.isRunning(); }

    /** Moves only the clock's total by the block, while the host or the network drives the position. Audio
        thread. */
    void advanceTotal (const juce::AudioBuffer<float>& buffer) noexcept;

    /** When the clock runs, moves it back to 0; it keeps running. Audio thread. */
    void resetIfRunning() noexcept;

    /** When the clock is stopped, starts it where it is. Audio thread. */
    void startIfStopped() noexcept;

    /** When the clock runs, stops it, and moves it back to 0 when `reset` is set. Audio thread. */
    void stopClock (bool reset) noexcept;

    /** Follows the host: its tempo, and its time as the position (never below 0). Audio thread. */
    void syncToHost (const juce::AudioPlayHead::PositionInfo& position) noexcept;

    /** Follows the network session: its tempo and its phase in beats. Audio thread. */
    void syncToLink (double tempo, double beats) noexcept;

    /** The sample rate from the last prepareToPlay (44100 before). Any thread. */
    double getDeviceSampleRate() const noexcept { return deviceSampleRate.load (std::memory_order_relaxed); }

    /** Whether the timer looks for the clock's changes: false while it rests. Message thread. */
    bool isWatchingTheClock() const { return isTimerRunning(); }

private:
    static constexpr int kTimerPeriodMs = 33;

    void timerCallback() override;
    void restIfIdle();

    BeatClock clock;
    task::MessageThreadFlag clockChanged{[this]
                                         {
                                             clock.setChangeWake (nullptr);
                                             startTimer (kTimerPeriodMs);
                                             timerCallback();
                                         }};
    double lastPhase = 0.0; // message thread only
    std::atomic<double> deviceSampleRate{44100.0};
    std::atomic<SessionClockHooks*> session{nullptr};
};

} // namespace torvane_engine
