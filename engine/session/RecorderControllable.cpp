/*
 * Turns the recorder's notifications into three posted control values, and writes of the record
 * control into start and stop calls on the session. A notification, whatever thread it comes on,
 * stores two atomics and raises a flag; applyNotification then compares them with the values
 * posted last, so that only changes go out. While a recording runs, a timer refreshes the elapsed
 * text through the same comparison. Changes of the record settings go straight to the recorder.
 */
#include "engine/session/RecorderControllable.h"

#include "engine/core/DeviceMapper.h"
#include "engine/core/EngineServices.h"

#include "audio/Recorder.h"
#include "control/ControlCenter.h"
#include "control/ControlInfo.h"
#include "control/ControlState.h"
#include "control/ControllableHost.h"
#include "control/MethodOutputControl.h"
#include "control/MethodValueControl.h"
#include "settings/ProductFeatures.h"
#include "settings/SettingsManager.h"

#include <utility>

namespace torvane_engine
{

namespace
{

    constexpr int kRefreshMs = 1000;

    brio::Recorder& recorderOrInstance (brio::Recorder* recorder)
    {
        if (recorder != nullptr)
            return *recorder;

        auto* instance = brio::Recorder::getInstance();
        jassert (instance != nullptr);
        return *instance;
    }

} // namespace

RecorderControllable::RecorderControllable (DeviceMapper& mapper, SessionServices* services,
                                            settings::SettingsManager* manager, brio::Recorder* theRecorder)
    : control::Controlled (nullptr), deviceMapper (mapper), session (services), settingsManager (manager),
      recorder (recorderOrInstance (theRecorder)), notified ([this] { applyNotification(); })
{
    using Direction = control::ControlInfo::Direction;
    using Self = RecorderControllable;

    setAddress (family, device, "Recorder");
    addControl (new control::LogicMethodValueControl<Self> (this, &Self::isRecording, &Self::setRecord),
                Ids::record, "Record", "Record", Direction::inOut);
    addControl (new control::IntegerMethodOutputControl<Self> (this, &Self::getRecordState), Ids::recordState,
                "RecordState", "Record State", Direction::out);
    addControl (new control::StringMethodOutputControl<Self> (this, &Self::getElapsedText), Ids::elapsed,
                "RecordElapsedTimePrecisionUpToSeconds", "Record Elapsed Time Precision Up To Seconds",
                Direction::out, true);

    if (auto* centre = deviceMapper.getServices().getControlCenter())
        centre->registerControllable (*this);

    deviceMapper.registerControlled (*this, family, device);

    // Seeded from the recorder before listening starts, so a recording that already runs is not
    // posted as a change by the first notification.
    lastRecord = recorder.isRecording();
    lastRecordState = getRecordState();

    recorder.addListener (this);

    // The pointer stays null when the session has no such object, which tells forgetVideoListener
    // that there is no registration to undo.
    if (session != nullptr && getProductFeatures().selkirt)
        if ((videoListener = session->getVideoRecorderListener()) != nullptr)
            recorder.addListener (videoListener);

    recorder.setStemMask (1);

    if (settingsManager != nullptr)
    {
        settingsManager->addListener (this);

        // The values the settings hold at start are the recorder's too, not only the later changes: the
        // takes go where the Recording page says from the first one on.
        for (auto* name : {"recAudioFormat", "recBasePath"})
            settingChanged (settingsManager, settingsManager->getSettingId (name));
    }
}

RecorderControllable::~RecorderControllable()
{
    if (settingsManager != nullptr)
        settingsManager->removeListener (this);

    stopTimer();

    forgetVideoListener();
    recorder.removeListener (this);
}

// Clears the pointer as it removes the listener, so a second call, such as the destructor's after
// the session's, does nothing.
void RecorderControllable::forgetVideoListener()
{
    if (videoListener != nullptr)
        recorder.removeListener (std::exchange (videoListener, nullptr));
}

bool RecorderControllable::isRecording() const
{
    return recorder.isRecording();
}

void RecorderControllable::setRecord (bool shouldRecord)
{
    if (session == nullptr)
        return;

    if (shouldRecord && !recorder.isWaitingForSignal())
        session->startRecording();
    else
        session->stopRecording();
}

int RecorderControllable::getRecordState() const
{
    // Waiting is tested first and wins when the recorder reports both: waiting and recording
    // together give 2, not 1. applyNotification keeps the same order.
    return recorder.isWaitingForSignal() ? 2 : recorder.isRecording() ? 1 : 0;
}

void RecorderControllable::stopIfRecording()
{
    if (recorder.isRecording() && session != nullptr)
        session->stopRecording();
}

juce::String RecorderControllable::formatElapsed (int seconds)
{
    // Negative input counts as 0. For 3725 seconds, hours is 1, minutes is 62 % 60 = 2 and secs is
    // 5, giving "1:02:05". Hours wrap at 100, so 360000 seconds give "0:00:00".
    seconds = std::max (0, seconds);
    const auto hours = (seconds / 3600) % 100;
    const auto minutes = (seconds / 60) % 60;
    const auto secs = seconds % 60;

    juce::String text;

    if (seconds >= 3600)
        text << (hours >= 10 ? juce::String (hours) : juce::String (hours % 10)) << ":";

    return text << juce::String (minutes).paddedLeft ('0', 2) << ":"
                << juce::String (secs).paddedLeft ('0', 2);
}

//==============================================================================
void RecorderControllable::recorderNotification (brio::RecorderState state)
{
    // Both values are stored before the flag is raised, so applyNotification reads this state or a
    // newer one.
    notifiedRecording.store (state.recording);
    notifiedWaiting.store (state.waitingForSignal);

    // The outputs and the elapsed text belong to the message thread: a notification from a MIDI or OSC
    // thread is applied there.
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        notified.raise();
        notified.deliverNow();
    }
    else
    {
        notified.raise();
    }
}

void RecorderControllable::applyNotification()
{
    const auto recording = notifiedRecording.load();
    const auto waiting = notifiedWaiting.load();

    if (recording != lastRecord)
    {
        lastRecord = recording;
        post (Ids::record, control::ControlValue (control::ControlValue::logicTag, recording));
    }

    const auto state = waiting ? 2 : recording ? 1 : 0;

    if (state != lastRecordState)
    {
        lastRecordState = state;
        post (Ids::recordState, control::ControlValue (control::ControlValue::integerTag, state));
    }

    if (recording)
    {
        // Starting a JUCE timer that already runs resets its countdown, so repeated notifications
        // leave it alone. While the recorder only waits, neither branch applies and the timer
        // stays as it is.
        if (!isTimerRunning())
            startTimer (kRefreshMs);
    }
    else if (!waiting)
    {
        stopTimer();
    }

    refreshElapsedText();
}

void RecorderControllable::timerCallback()
{
    refreshElapsedText();
}

void RecorderControllable::refreshElapsedText()
{
    // Once the recorder is idle the seconds keep their last value, so the length of the finished
    // take stays on display.
    auto seconds = lastFormattedSeconds;

    if (recorder.isRecording() || recorder.isWaitingForSignal())
        seconds = recorder.getElapsedSeconds();

    if (seconds != lastFormattedSeconds)
    {
        lastFormattedText = formatElapsed (seconds);
        lastFormattedSeconds = seconds;
    }

    // Compared apart from the seconds: elapsedText starts empty and lastFormattedText at "00:00",
    // so the first refresh posts even at 0 seconds.
    if (lastFormattedText != elapsedText)
    {
        elapsedText = lastFormattedText;
        post (Ids::elapsed, control::ControlValue (control::ControlValue::stringTag, elapsedText));
    }
}

void RecorderControllable::recorderEndOfRecording (const juce::String& path)
{
    if (session == nullptr || path.isEmpty())
        return;

    // The video side files that take itself, and filing the sound here as well would add a second
    // entry.
    if (getProductFeatures().selkirt && session->isVideoRecordingEnabled())
        return;

    session->addRecording (path, false, recorder.getElapsedMilliseconds());
}

void RecorderControllable::settingChanged (const settings::SettingsManager* manager, int id)
{
    // A setting id is any int but -1 ("none"): the program's blocks lie below zero.
    if (manager == nullptr || id == -1)
        return;

    const auto format = manager->getSettingId ("recAudioFormat");
    const auto forced = manager->getSettingId ("recAudioFormatIsForcedTo");
    const auto userMayChoose = manager->getSettingId ("recAudioFormatIsEnabledToUser");

    // Each of the three ids leads to the same recomputation, since a change of either forcing
    // setting can alter which format applies. An id of -1 was turned away above, so a name that
    // yields -1 cannot match.
    if (format != -1 && (id == format || id == forced || id == userMayChoose))
    {
        // While the video recording holds the format (the user may not choose one), the takes are in the
        // format it joins into its picture, as the Recording page shows it.
        const auto held =
            forced != -1 && userMayChoose != -1 && !manager->getValueCopy (userMayChoose).getBool()
                ? manager->getValueCopy (forced).getInt()
                : -1;
        recorder.setFormat (held != -1 ? held : manager->getValueCopy (format).getInt());
    }
    else if (id == manager->getSettingId ("recBasePath"))
    {
        const auto path = manager->getValueCopy (id).getString();

        // Tested before a juce::File is made, as that constructor expects a full path. On refusal
        // the recorder keeps its present folder.
        if (!juce::File::isAbsolutePath (path))
        {
            juce::Logger::writeToLog ("Recorder: the recordings folder is not a full path: \"" + path + "\"");
            return;
        }

        const juce::File folder (path);

        if (!folder.isDirectory() && !folder.createDirectory())
            juce::Logger::writeToLog ("Recorder: the recordings folder cannot be created: " +
                                      folder.getFullPathName());

        recorder.setBaseOutputPath (folder.getFullPathName());
    }
}

void RecorderControllable::post (uint32_t id, const control::ControlValue& value) const
{
    // The address uses the same family and device the controls were registered under. Without a
    // current host the value is dropped.
    if (auto* host = control::ControllableHost::getCurrent())
        host->postState (control::ControlState (
            control::ControlAddress (control::ControlAddress::controlTag, family, device, 0, id), value));
}

} // namespace torvane_engine
