#pragma once

#include "engine/session/TempoTapper.h"

#include "audio/BeatClockListener.h"
#include "control/ControlAddress.h"
#include "control/Controlled.h"
#include "settings/SettingsListener.h"

#include <juce_events/juce_events.h>

#include <atomic>

namespace settings
{
class SettingsManager;
}

namespace torvane_engine
{

class BeatClock;
class DeviceMapper;
class SessionBeatDevice;

/** The controllable face of the session's beat clock, under the container "BeatClock": start and stop,
    reset, tempo and its steps, tap tempo and the audio-input tempo switch as controls; the progress through
    the bar and the beat number as outputs; the beat blink the pads show; the clock's phase for its
    listeners. It follows "Master Clock Num Beats" and, in the plug-in build, "Sync with Host".

    Position, tempo and running notifications arrive on the message thread (the beat device's timer
    delivers them). Control writes come on the thread that performs the command (message, MIDI or OSC);
    the timer runs on the message thread. Before a beat device is attached every read answers 0 or false
    and every write does nothing. */
class BeatDeviceController : public control::Controlled,
                             public clocks::BeatClockListener,
                             private juce::Timer,
                             public settings::SettingsListener
{
public:
    /** Told of the clock's phase: within the current beat, and within the current 16 beats. */
    class Listener
    {
    public:
        virtual void beatProgressChanged (BeatDeviceController*, double /*beatPhase*/,
                                          double /*fourBarPhase*/)
        {
        }

    protected:
        ~Listener() = default;
    };

    /** What the session does for the controller. */
    class SessionServices
    {
    public:
        /** Asks the audio graph to stop (true) or run (false) the clock. Control threads. */
        virtual void setClockStopRequested (bool stop) = 0;

        /** True while the audio graph's stop request stands. Any thread. */
        virtual bool isClockStopped() const = 0;

        /** Passes the beat blink to every mixer channel and its pads. Message thread. */
        virtual void setBeatBlink (bool on) = 0;

        /** Hands a new tempo on to Ableton Link or to the processor's tempo parameter. Message thread. */
        virtual void publishTempo (double bpm) = 0;

        /** Stops the preview pad when it plays. Control threads. */
        virtual void stopPreviewPad() {}

        /** The session's video object, told of the clock's phase, or null. Message thread. */
        virtual Listener* getVideoListener() { return nullptr; }

    protected:
        ~SessionServices() = default;
    };

    /** Setting ids. */
    static constexpr int kSyncWithHostSettingId = static_cast<int> (0xff020029u);
    static constexpr int kMasterClockNumBeatsSettingId = static_cast<int> (0xff020017u);

    /** Control ids. */
    struct Ids
    {
        static constexpr uint32_t startStop = 1, toggleStartStop = 2, resetClock = 3, progress = 4, bpm = 5,
                                  incBpm = 6, decBpm = 7, beat = 8, tapTempo = 9, audioInputBpm = 10;
    };

    /** The tempo range of every write but applyTempo. */
    static constexpr double kMinBpm = 20.0;
    static constexpr double kMaxBpm = 999.0;

    /** Registers the controls under family 28, device index + 1, with the mapper and the control centre
        (when there is one); takes in both settings at once. The session and settings are not owned and
        may be null (tests). Message thread. */
    BeatDeviceController (DeviceMapper& deviceMapper, int index, SessionServices* session = nullptr,
                          settings::SettingsManager* settingsManager = nullptr,
                          TempoTapper::TimeSource tapTimes = {});

    /** Leaves the settings' and the clock's listeners. Message thread. */
    ~BeatDeviceController() override;

    /** Follows the beat device's clock. Message thread. */
    void attachBeatDevice (SessionBeatDevice& device);

    /** Follows a clock directly (the device's, or a test's). Message thread. */
    void attachClock (BeatClock& clock);

    /** The attached clock, or null. Any thread. */
    BeatClock* getBeatClock() const noexcept { return clock; }

    //==============================================================================
    /** "StartStop": running and not asked to stop. Any thread. */
    bool isStarted() const;

    /** "StartStop" written: asks the audio graph to run or stop the clock, then posts the value. Control
        threads. */
    void setStartStop (bool start);

    /** "ToggleStartStop". Control threads. */
    void toggleStartStop();

    /** "ResetClock": resets the clock when no position jump is pending. Control threads. */
    void resetClock();

    /** "Progress": the phase through the bar (4 or 16 beats). Any thread. */
    double getProgress() const;

    /** "BPM": the clock's tempo. Any thread. */
    double getBpm() const;

    /** "BPM" written: the tempo clamped to 20..999, unless the host's tempo holds. Control threads. */
    void setBpm (double bpm);

    /** "IncBPM" and "DecBPM": 0.1 up or down from the unrounded tempo. Control threads. */
    void incrementBpm();
    void decrementBpm();

    /** "Beat": the last beat number posted, 0 to 31. Any thread. */
    int getBeat() const noexcept { return beatIndex.load(); }

    /** "TapTempo". Control threads. */
    void tapTempo();

    /** "AudioInputBPM" read and written (the write posts only a change; nothing in the plug-in build). */
    bool isAudioInputBpm() const noexcept { return audioInputBpm.load(); }
    void setAudioInputBpm (bool on);

    /** Sets the tempo as given, without clamping or the host's lock, and posts "BPM" (the processor's tempo
        parameter). Control threads. */
    void applyTempo (double bpm);

    /** Starts the clock without moving it, or stops it; posts nothing. Message thread. */
    void setRunning (bool start);

    /** Resets the clock and posts "Progress". Message thread. */
    void resetClockAndProgress();

    /** Posts "Progress" and tells the listeners, last first, the phases of one beat and of 16 beats.
        Message thread. */
    void postProgress();

    /** Listeners of the clock's phase (added once). Message thread. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** True while the host's tempo holds (plug-in build with "Sync with Host"). Any thread. */
    bool isHostTempoLocked() const noexcept { return hostTempoLock.load(); }

    /** The quantize type "Progress" shows: 5 (4 beats) or 7 (16 beats). Any thread. */
    int getProgressQuantize() const noexcept { return progressQuantize.load(); }

    //==============================================================================
    void beatClockPositionChanged (clocks::BeatClock*, bool) override;
    void beatClockTempoChanged (clocks::BeatClock*, bool) override;
    void beatClockRunningChanged (clocks::BeatClock*) override;
    void settingChanged (const settings::SettingsManager* manager, int id) override;

    /** The blink timer's current interval, 0 when stopped (tests). Message thread. */
    int getBlinkInterval() const noexcept { return isTimerRunning() ? getTimerInterval() : 0; }

    /** Runs the blink timer's step now (tests). Message thread. */
    void stepBlink() { timerCallback(); }

private:
    void registerControls();
    void timerCallback() override;
    void applyClamped (double bpm);
    void post (uint32_t id, const control::ControlValue& value) const;
    void postBpm() const;
    static double clampBpm (double bpm) noexcept;

    DeviceMapper& deviceMapper;
    const int index;
    const uint32_t family = 28;
    const uint32_t device;
    SessionServices* session;
    settings::SettingsManager* settingsManager;
    SessionBeatDevice* beatDevice = nullptr;
    BeatClock* clock = nullptr;

    std::atomic<int> beatIndex{0};
    double msPerBeat = -1.0;
    double msIntoBeat = 0.0;
    bool blinkPhase = false;
    bool wasRunning = false;
    std::atomic<int> progressQuantize{5};
    juce::Array<Listener*> listeners;
    std::atomic<bool> hostTempoLock{false};
    TempoTapper tapper;
    std::atomic<bool> audioInputBpm{false};
};

} // namespace torvane_engine
