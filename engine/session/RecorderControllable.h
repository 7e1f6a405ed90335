#pragma once

#include "audio/RecorderListener.h"
#include "control/Controlled.h"
#include "foundation/task/MessageThreadFlag.h"
#include "settings/SettingsListener.h"

#include <juce_events/juce_events.h>

#include <atomic>

namespace brio
{
class Recorder;
}

namespace settings
{
class SettingsManager;
}

namespace torvane_engine
{

class DeviceMapper;

/** The performance recorder's face in the control world, under "Recorder" (family 30, device 1): starting
    and stopping a recording, the recorder's state and the elapsed time as controls, kept current from the
    recorder's notifications and a one-second timer; each finished take is filed in the library through the
    session, and the record settings (format, folder) go to the recorder.

    Commands come on the thread that performs them (message, MIDI or OSC), and so do the recorder's
    notifications of a start or stop; the outputs are rebuilt and posted on the message thread only, where
    the timer and the settings notifications run too. */
class RecorderControllable : public control::Controlled,
                             public brio::RecorderListener,
                             private juce::Timer,
                             public settings::SettingsListener
{
public:
    /** What the session does for the recorder's controls. */
    class SessionServices
    {
    public:
        /** Starts a recording of the session (the session prepares the recorder); false when none
            started. Control threads. */
        virtual bool startRecording() = 0;

        /** Stops the recording. Control threads. */
        virtual void stopRecording() = 0;

        /** Files a finished take in the library: its file, whether it is a video, its length in
            milliseconds. Message thread. */
        virtual void addRecording (const juce::String& path, bool video, double durationMs) = 0;

        /** True when the video side records and files the take itself. Message thread. */
        virtual bool isVideoRecordingEnabled() const { return false; }

        /** The engine video object, which follows the recorder too, or null. Message thread. */
        virtual brio::RecorderListener* getVideoRecorderListener() { return nullptr; }

    protected:
        ~SessionServices() = default;
    };

    /** Control ids. */
    struct Ids
    {
        static constexpr uint32_t record = 1, recordState = 2, elapsed = 3;
    };

    /** Registers the controls with the mapper and the control centre (when there is one), follows the
        recorder (the process-wide one when null) and sets its stem mask to the main output. The settings
        are not read now: the recorder keeps its format and folder until one changes. Message thread. */
    RecorderControllable (DeviceMapper& deviceMapper, SessionServices* session,
                          settings::SettingsManager* settingsManager = nullptr,
                          brio::Recorder* recorder = nullptr);

    /** Leaves the settings' and the recorder's listeners. Message thread. */
    ~RecorderControllable() override;

    /** "Record": true while the recorder records. Any thread. */
    bool isRecording() const;

    /** "Record" written: true while not waiting for the start signal starts a recording; anything else
        stops it. Control threads. */
    void setRecord (bool shouldRecord);

    /** "RecordState": 2 waiting for the start signal, 1 recording, 0 idle. Any thread. */
    int getRecordState() const;

    /** "RecordElapsedTimePrecisionUpToSeconds": the last posted elapsed text. Message thread. */
    juce::String getElapsedText() const { return elapsedText; }

    /** Stops a running recording (the session, while it is destroyed). Message thread. */
    void stopIfRecording();

    /** Takes the session's video object off the recorder's listeners (the session, before it destroys
        that object: the recorder is the process-wide one and outlives it). Message thread. */
    void forgetVideo();

    /** The elapsed text of a number of seconds: "mm:ss", "h:mm:ss" from one hour, "hh:mm:ss" from ten. */
    static juce::String formatElapsed (int seconds);

    void recorderNotification (brio::RecorderState state) override;
    void recorderEndOfRecording (const juce::String& path) override;
    void settingChanged (const settings::SettingsManager* manager, int id) override;

    /** Runs the one-second refresh now (tests). Message thread. */
    void refreshNow() { timerCallback(); }

    /** True while the one-second refresh runs (tests). Message thread. */
    bool isRefreshing() const { return isTimerRunning(); }

private:
    void timerCallback() override;
    void applyNotification();
    void refreshElapsedText();
    void post (uint32_t id, const control::ControlValue& value) const;

    DeviceMapper& deviceMapper;
    SessionServices* session;
    settings::SettingsManager* settingsManager;
    brio::Recorder& recorder;
    brio::RecorderListener* videoListener = nullptr; // the session's video object, while it listens
    const uint32_t family = 30;
    const uint32_t device = 1;

    // Written by the notifying thread, read on the message thread.
    std::atomic<bool> notifiedRecording{false};
    std::atomic<bool> notifiedWaiting{false};

    // Message thread.
    bool lastRecord = false;
    int lastRecordState = 0;
    juce::String elapsedText;
    int lastFormattedSeconds = 0;
    juce::String lastFormattedText{"00:00"};
    task::MessageThreadFlag notified;
};

} // namespace torvane_engine
