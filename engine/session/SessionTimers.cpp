// What the Session does on its own timers and when the world around it changes: the meters, the launch
// animation, the settings it follows, the host's parameters, the live tempo, Link's peers, and the start
// and stop of the performance recording.

#include "engine/session/Session.h"

#include "engine/graph/MetronomeAudioProcessor.h"
#include "engine/graph/SessionAudioProcessor.h"
#include "engine/mixer/MixerChannel.h"

#include "audio/Recorder.h"
#include "audio/RecorderCallback.h"
#include "control/ControlValue.h"
#include "settings/SettingsManager.h"

#include <cmath>

namespace torvane_engine
{

// Keeps posted controls and engine objects in step with timers, settings, host parameters and Link
// peers, and starts and stops the take recorder. The meter timer posts the levels that moved and
// stops itself once all is quiet; a callback left with the audio processor starts it again.
// Changes from outside arrive by id or message type and become calls on the channels, metronome or
// beat controller, or posted controls. The recorder's callback is prepared before the recorder
// starts, and both a refused start and a normal stop end it through audioDeviceStopped.
std::atomic<bool> Session::launchAnimationStarted{false};

//==============================================================================
// Timers

bool Session::meterMoved (double level, double last) noexcept
{
    // A NaN level compares false here, so it is neither posted nor kept as the last level.
    return std::abs (level - last) > 2.220446049250313e-16;
}

void Session::postMeter (uint32_t id, double level, double& last)
{
    if (!meterMoved (level, last))
        return;
    // This is the level last posted, not the last one read, so a slow drift adds up until it
    // passes the threshold.
    last = level;
    postControl (id, control::ControlValue (control::ControlValue::normalTag, level));
}

void Session::stepMeters()
{
    postMeter (Ids::inputVuMeter, getInputLevel(), lastInputLevel);
    postMeter (Ids::masterVuMeterLeft, getMasterLevelLeft(), lastMasterLeft);
    postMeter (Ids::masterVuMeterRight, getMasterLevelRight(), lastMasterRight);
    bool silent = lastInputLevel == 0.0 && lastMasterLeft == 0.0 && lastMasterRight == 0.0;
    for (auto& channel : mixerChannels)
    {
        // Stepped before silence is tested, so each channel's meter moves on even when an earlier
        // one has already made silent false.
        channel->stepMeter();
        silent = silent && channel->getVuMeter() == 0.0;
    }

    // At rest nothing moves: the timer stops rather than wake the message thread 30 times a second for
    // zeros, and the first block that sounds starts it again.
    if (silent && audioProcessor != nullptr && !audioProcessor->arePadsActive())
    {
        // The timer stops before the callback is handed over: in the reverse order, a callback
        // that ran at once would start the timer only to have it stopped here, and the meters
        // would stand still.
        stopTimer (kMeterTimer);
        audioProcessor->callWhenSoundComes (
            [this]
            {
                startTimer (kMeterTimer, kMeterIntervalMs);
                stepMeters();
            });
    }
}

void Session::timerCallback (int timerId)
{
    if (timerId == kMeterTimer)
    {
        stepMeters();
    }
    else if (timerId == kAnimationTimer)
    {
        if (auto* animation = getAnimation (currentAnimation))
            animation->step();
    }
}

void Session::startLaunchAnimation()
{
    // The exchange sets the flag and reads its old value in one step, so of several callers, even
    // on different threads, just one gets past. The flag is static, so a second Session in the
    // same process does not get past either.
    if (launchAnimationStarted.exchange (true))
        return;
    animationChoice.setSeed (juce::Time::currentTimeMillis());
    startAnimation (-1);
}

//==============================================================================
// Messages and the outside world

void Session::handleReactionMessage (int type, int argument)
{
    if (type == kLinkPeersMessage)
    {
        abletonLinkPeers.store (argument);
        postControl (Ids::numAbletonLinkPeer,
                     control::ControlValue (control::ControlValue::integerTag, argument));
        // One peer or more switches off the tempo taken from the audio input; a fall back to 0
        // peers does not switch it on again here.
        if (argument >= 1 && beatController != nullptr && beatController->isAudioInputBpm())
            beatController->setAudioInputBpm (false);
    }
    else if (type == kMissingFilesMessage)
    {
        showMissingFiles();
    }
}

void Session::liveBpmDetected (double bpm)
{
    if (beatController != nullptr)
        beatController->setBpm (bpm);
}

void Session::audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float value)
{
    if (audioProcessor == nullptr)
        return;

    switch (audioProcessor->getLocalIdOfParameter (parameterIndex))
    {
    case SessionAudioProcessor::volumeParam:
        postControl (Ids::masterVolume,
                     control::ControlValue (control::ControlValue::normalTag, getMasterVolume()));
        break;
    case SessionAudioProcessor::targetBpmParam:
        // The host's value is normalised, so it is scaled to beats per minute: 0.12 gives 0.12 *
        // 999.99, about 120.
        if (beatController != nullptr)
            beatController->applyTempo ((double)value * 999.99);
        break;
    default:
        break;
    }
}

void Session::settingChanged (const settings::SettingsManager* manager, int id)
{
    if (manager == nullptr || !manager->hasSetting (id))
        return;

    const auto value = manager->getValueCopy (id);
    const auto forEveryChannel = [this] (auto&& action)
    {
        for (auto& channel : mixerChannels)
            action (*channel);
    };

    switch (id)
    {
    case SettingIds::exclusiveColumnMode:
        setExclusiveMode (value.getInt());
        break;
    case SettingIds::oneShotRetrigger:
        forEveryChannel ([on = value.getBool()] (MixerChannel& channel)
                         { channel.setOneShotRetrigger (on); });
        break;
    case SettingIds::midiVelocity:
        forEveryChannel ([on = value.getBool()] (MixerChannel& channel)
                         { channel.setMidiVelocityEnabled (on); });
        break;
    case SettingIds::masterClockNumBeats:
        // The beat count becomes an accent type first, so the stored field and the metronome hold
        // the same value.
        metronomeBarQuantize.store (MetronomeAudioProcessor::accentTypeForClockBeats (value.getInt()));
        audioProcessor->getMetronome()->setAccentType (metronomeBarQuantize.load());
        break;
    case SettingIds::syncWithHost:
        if (features.audioPluginSpec)
            setPluginHostSync (value.getBool());
        break;
    case SettingIds::adsrEditSnap:
        forEveryChannel ([] (MixerChannel& channel) { channel.updateAdsrSnap(); });
        break;
    case SettingIds::reactToAudioInput:
        // Stored and posted only on a change, so a repeated notice of the same value posts
        // nothing.
        if (value.getBool() != reactToAudioInput.load())
        {
            reactToAudioInput.store (value.getBool());
            postControl (Ids::reactToAudioInput,
                         control::ControlValue (control::ControlValue::logicTag, value.getBool()));
        }
        break;
    case SettingIds::metronomeSound:
        metronomeSound.store (value.getInt());
        audioProcessor->getMetronome()->setSound (value.getInt());
        break;
    case SettingIds::focusPadOnPlay:
        forEveryChannel ([on = value.getBool()] (MixerChannel& channel) { channel.setFocusPadOnPlay (on); });
        break;
    default:
        break;
    }
}

//==============================================================================
// The performance recording

bool Session::startRecording()
{
    auto* takeRecorder = brio::Recorder::getInstance();
    if (!features.recording || takeRecorder == nullptr)
        return false;

    // The pack's name as last posted: the pack row itself is the message thread's.
    takeRecorder->setFilenamePattern ("%Y %m %D - " + getPackNameText() + " - ");
    // A take already running or waiting for its signal counts as success and keeps its channels
    // and preparation; only the filename pattern has been set again.
    if (takeRecorder->isRecording() || takeRecorder->isWaitingForSignal())
        return true;

    juce::BigInteger channels;
    channels.setRange (0, 2, true);
    takeRecorder->setInputChannels (channels);

    const double rate = audioProcessor->getSampleRate();
    const int block = audioProcessor->getBlockSize();
    // The fallbacks give the callback usable numbers even without an engine. With rate 0 and block
    // 0 it is prepared for 44100 and 512, but the later test reads the raw values, so start() is
    // not called and the result is false.
    recordingPreparedRate = rate > 0.0 ? rate : 44100.0;
    recordingPreparedBlock = block >= 1 ? block : 512;
    takeRecorder->setSampleRate (recordingPreparedRate);
    takeRecorder->getCallback()->prepareToRecord (recordingPreparedBlock, recordingPreparedRate);

    // Without a running engine, or when the recorder refuses, nothing records: say so, and let the
    // callback give back what it prepared.
    if (rate <= 0.0 || block <= 0 || !takeRecorder->start())
    {
        takeRecorder->getCallback()->audioDeviceStopped();
        return false;
    }

    sendUsageEvent ("Record", "Record Start", 0);
    return true;
}

void Session::stopRecording()
{
    auto* takeRecorder = brio::Recorder::getInstance();
    // A take still waiting for its signal is ended too; an idle recorder is left untouched.
    if (!features.recording || takeRecorder == nullptr ||
        !(takeRecorder->isRecording() || takeRecorder->isWaitingForSignal()))
        return;

    takeRecorder->setPaused (true);
    takeRecorder->getCallback()->audioDeviceStopped();
    takeRecorder->stop();
}

void Session::resetRecorderChannel (int index)
{
    auto* takeRecorder = brio::Recorder::getInstance();
    // A stem is closed only while the recorder is idle; during a take or a wait the request is
    // dropped, not postponed.
    if (takeRecorder == nullptr || takeRecorder->isRecording() || takeRecorder->isWaitingForSignal())
        return;
    takeRecorder->closeStem (index);
}

} // namespace torvane_engine
