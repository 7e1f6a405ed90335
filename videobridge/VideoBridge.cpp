/*
 * Turns callbacks from pads, mixer, beat clock and audio recorder into control messages for the
 * video core, and turns the video recorder's answers into filed takes, warnings and alerts.
 * Outgoing calls mostly end in postToCore, with a row or column in the message's first place, or
 * -1 where no single one is meant. The recorder's callbacks only note their result and post a
 * message to this object; handleMessage later does the slower work, such as session entries and
 * alert boxes. A take's sound and picture end separately, so pictureStart records how far the
 * picture got and decides who files the sound. It must be set to asked before StartRecording is
 * posted, and the stop notification must come before recorderEndOfRecording, which reads the
 * take's end time.
 */
#include "videobridge/Video.h"

#include "videobridge/VideoSettings.h"

#include "control/ControlValue.h"
#include "engine/mixer/MixerChannel.h"
#include "engine/pads/Pad.h"
#include "foundation/vice/MessageListener.h"
#include "library/SamplePad.h"
#include "library/SampleTrack.h"
#include "settings/SettingsManager.h"
#include "video/recording/TreeRecording.h"

#include <limits>
#include <memory>
#include <utility>

namespace torvane_engine_video
{

namespace
{

    using video::MessageId;

    // Shortest time between the last stamp in recordTimeMs and a missed-frame warning that is let
    // through; handleMessage compares with >=, so a gap of exactly 1000 ms passes.
    constexpr juce::int64 kMissedFrameWarningGapMs = 1000;

    // Wall-clock time, used for the start and stop stamps sent to the core as well as for the
    // take's length, so that these values can be compared with each other.
    juce::int64 nowMs()
    {
        return juce::Time::currentTimeMillis();
    }

} // namespace

//==================================================================================================
// Pads.

int Video::getSlotOf (const torvane_engine::Pad& pad) const
{
    // Slots run down a column first, with a stride of 8 or 10 depending on the layout. Row 3 in
    // column 2 gives 3 + 8 * 2 = 19, or 3 + 10 * 2 = 23. Slots stay distinct only while the row is
    // below the stride.
    return pad.getRow() + (selkirt ? 8 : 10) * pad.getColumn();
}

juce::String Video::getPadMediaPath (const torvane_engine::Pad& pad) const
{
    // A track's own path wins whenever the pad has a track. Without one, only the two live schemes
    // below pass; any other path becomes an empty string, which mediaChanged then treats as the
    // slot's new media.
    if (pad.getTrackRow() != nullptr)
        return pad.getTrackFilePath();
    // Live inputs play without a track, from their address.
    const auto& path = pad.getMediaPath();
    return path.startsWith ("device://") || path.startsWith ("syphon://") ? path : juce::String();
}

// Loads the pad's media into its slot when the path differs from the one last loaded there, then
// sends the pad's settings again in either case. slotMedia is the memory of what was last loaded,
// so repeated notifications for the same file do not restart the load.
void Video::mediaChanged (torvane_engine::Pad* pad)
{
    if (pad == nullptr || core == nullptr)
        return;

    const auto path = getPadMediaPath (*pad);
    const int slot = getSlotOf (*pad);
    auto& stored = slotMedia[slot];
    if (stored != path)
    {
        // The identity is a number that names the media, carried as a pointer-sized value.
        const auto identity = static_cast<juce::pointer_sized_int> (pad->getMediaId().hashCode64());
        // The optional tap is told of the load just before the core, with the same slot and path.
        if (coreTap.load)
            coreTap.load (slot, path);
        core->loadSlot (slot, path, reinterpret_cast<void*> (identity), 0, 1);
        stored = path;
    }
    // Sent after the load so that the settings follow the new media. The first call sends nothing
    // for a pad that is not playing; the second has no such condition.
    videoParametersChanged (pad);
    shaderValuesChanged (pad);
}

// Tells the core whether the slot is active. The row is the message's address and the column is
// worked into the message id, as in the other slot messages.
void Video::playStateChanged (torvane_engine::Pad* pad, bool playing)
{
    if (pad == nullptr || core == nullptr)
        return;
    postToCore (video::ControlMessage (
        pad->getRow(), video::messageFor (MessageId::SetSlotActive, pad->getColumn()), playing));
    // Changes made while the pad was stopped were skipped by videoParametersChanged, so the
    // current values are sent when it starts. This relies on the pad already reporting isPlaying()
    // at this point.
    if (playing)
        videoParametersChanged (pad);
}

// Sends colour, key, placement and source flag as four separate messages, always as a full set
// read from the track. A stopped pad or one without a track sends nothing, so live inputs keep
// whatever the core holds.
void Video::videoParametersChanged (torvane_engine::Pad* pad)
{
    if (pad == nullptr || core == nullptr || !pad->isPlaying())
        return;
    const auto* track = pad->getTrackRow();
    if (track == nullptr)
        return;

    const int row = pad->getRow(), column = pad->getColumn();
    postToCore (video::ControlMessage (row, video::messageFor (MessageId::SetColumnColour, column),
                                       (double)track->getVideoContrast(), (double)track->getVideoBrightness(),
                                       (double)track->getVideoSaturation(), (double)track->getVideoHue()));
    // A disabled key is expressed by sending colour 0; the two key parameters still go out with
    // their current values.
    postToCore (video::ControlMessage (row, video::messageFor (MessageId::SetSlotKey, column), 0,
                                       track->isVideoKeyEnabled() ? track->getVideoKeyColor() : 0,
                                       (double)track->getVideoKeyParam1(),
                                       (double)track->getVideoKeyParam2()));
    postToCore (video::ControlMessage (row, video::messageFor (MessageId::SetSlotPlacement, column),
                                       (double)track->getVideoScale(), (double)track->getVideoXPosition(),
                                       (double)track->getVideoYPosition()));
    // The flag is true when the pad takes its audio from a row other than the track its picture
    // settings come from, and also when it has no audio row, since the track is not null here.
    postToCore (video::ControlMessage (row, video::messageFor (MessageId::SetSlotSourceFlag, column),
                                       pad->getAudioRow() != track));
}

// Sends one message per property of the generator state, with the property name as the key. A
// state that is not an object ends the call without sending anything, and an object without
// properties sends nothing either.
void Video::shaderValuesChanged (torvane_engine::Pad* pad)
{
    if (pad == nullptr || core == nullptr)
        return;
    const auto* padRow = pad->getPadRow();
    if (padRow == nullptr)
        return;
    const auto state = padRow->getGeneratorState();
    auto* object = state.getDynamicObject();
    if (object == nullptr || state.isArray())
        return;
    for (const auto& property : object->getProperties())
        postToCore (video::ControlMessage (
            pad->getRow(), video::messageFor (MessageId::SetSlotShaderValue, pad->getColumn()),
            property.name.toString(), property.value));
}

//==================================================================================================
// Mixer, beat clock and session.

void Video::volumeChanged (torvane_engine::MixerChannel* channel, double volume)
{
    // Mixer messages are addressed by column, where the pad messages above use the row. The volume
    // is passed on unscaled as the alpha.
    if (channel != nullptr)
        postToCore (video::ControlMessage (channel->getColumnIndex(), MessageId::SetAlpha, volume));
}

void Video::effectiveMuteChanged (torvane_engine::MixerChannel* channel, bool muted)
{
    if (channel != nullptr)
        postToCore (video::ControlMessage (channel->getColumnIndex(), MessageId::SetChannelMuted, muted));
}

void Video::beatProgressChanged (torvane_engine::BeatDeviceController*, double beatPhase, double fourBarPhase)
{
    postToCore (video::ControlMessage (-1, MessageId::SetFxTiming, beatPhase, fourBarPhase));
}

void Video::padChanged (torvane_engine::Pad*, unsigned int, unsigned int) {}

void Video::gridSizeChanged (int columns, int rows)
{
    postToCore (video::ControlMessage (-1, MessageId::SetGridSize, columns, rows));
}

//==================================================================================================
// The audio recorder.

void Video::prepareNotification()
{
    if (core == nullptr)
        return;

    // With this run count stop() does not report by itself; the counter logs its single run when
    // it is destroyed at the end of the call.
    juce::PerformanceCounter counter ("Video::prepareNotification", std::numeric_limits<int>::max());
    counter.start();
    // The event lives on the heap because the queued message keeps a raw pointer to it and may
    // outlast this call. A local event would be gone when a late signal arrives.
    auto prepared = std::make_unique<juce::WaitableEvent>();
    video::ControlMessage message (-1, MessageId::PrepareRecording);
    message.setWaitEvent (prepared.get());
    postToCore (message);
    // The render thread answers within its own longest wait; a core that drops the message signals too.
    // Without an answer the event is left to the queued message, whose late signal then finds it alive.
    if (!prepared->wait (kPrepareTimeoutMs))
    {
        juce::Logger::writeToLog ("Video::prepareNotification: no answer from the render thread within " +
                                  juce::String (kPrepareTimeoutMs) + " ms");
        // Gives up ownership without destroying the event. In the answered case the unique_ptr
        // frees it as usual, since the signal has already been given.
        prepared.release();
    }
    counter.stop();
}

void Video::recorderNotification (brio::RecorderState state)
{
    // Waiting for a signal counts as not recording yet, and a mode of -1 keeps the picture out of
    // it altogether.
    if (!state.recording || state.waitingForSignal || videoRecordingMode == -1)
    {
        // exchange returns the former state, so the end time and the progress reset happen once
        // per take. StopRecording below is posted for every such notification, even if no take was
        // running.
        if (recording.exchange (false))
        {
            takeEndedMs.store (nowMs());
            setMuxProgress (0.0);
        }
        // The sound's take ends now: the picture gets its frames up to this moment.
        postToCore (video::ControlMessage (-1, MessageId::StopRecording, nowMs()));
        return;
    }
    // Only the first notification of a take opens it. Later ones must not put pictureStart back to
    // asked, as that would wipe an answer already given. The state is set before StartRecording is
    // posted, so the answer cannot arrive first and be overwritten.
    if (!recording.exchange (true))
    {
        pictureStart.store (PictureStart::asked);
        takeStartedMs.store (nowMs());
    }
    // Renewed at every notification while recording, which also holds back missed-frame warnings
    // for the following second.
    recordTimeMs.store (nowMs());
    // The sound's take begins now; the render thread may hear of it a few frames later.
    postToCore (video::ControlMessage (-1, MessageId::StartRecording, nowMs()));
}

void Video::recorderBaseOutputPathChanged (const juce::String& path)
{
    postToCore (video::ControlMessage (-1, MessageId::SetRecordFolder, path));
}

void Video::recorderFilenamePatternChanged (const juce::String& pattern)
{
    postToCore (video::ControlMessage (-1, MessageId::SetRecordFileName, pattern));
}

void Video::recorderFilesPathChanged (const juce::String& text)
{
    postToCore (video::ControlMessage (-1, MessageId::SetRecordTags, text));
}

// Decides what becomes of the finished sound. If the picture started, nothing is filed here,
// because the recorder's success or not-joined callback files the take. If it was refused, the
// sound is filed alone at once. If no answer has come, the sound waits in unansweredSound until
// handleMessage sees the start or the refusal.
void Video::recorderEndOfRecording (const juce::String& paths)
{
    // The value is the take's length in milliseconds: a start at 5000 and an end at 12500 give
    // 7500.0.
    const RecordedTake sound{paths, (double)(takeEndedMs.load() - takeStartedMs.load())};
    // Reading and clearing in one step means that an answer arriving at the same moment is either
    // seen here or finds none and is settled through its posted message.
    const auto answer = pictureStart.exchange (PictureStart::none);
    if (answer == PictureStart::refused)
        fileSoundAlone (sound);
    // A take shorter than the render thread's way to its start: the answer comes after the sound's end.
    else if (answer == PictureStart::asked)
        unansweredSound = sound;
}

void Video::fileSoundAlone (const RecordedTake& sound)
{
    if (sound.files.isEmpty())
        return;
    // The sound the picture would have been joined with; a list the join would not use gives its first.
    auto file = video::TreeRecording::pickAudioFile (sound.files);
    if (file.isEmpty())
        file = juce::StringArray::fromTokens (sound.files, ";", "")[0];
    session.addRecording (file, false, sound.value);
}

//==================================================================================================
// The video recorder.

void Video::videoRecorderStarted (video::Recorder*, const video::VideoRecordDetails&)
{
    auto asked = PictureStart::asked;
    // Moves only from asked to started. A refusal, or the none left by a sound that has already
    // ended, stays as it is; the message is posted in each case.
    pictureStart.compare_exchange_strong (asked, PictureStart::started);
    postToSelf (recorderStartedMessage);
}

void Video::videoRecorderStopped (video::Recorder*)
{
    postToSelf (recorderStoppedMessage);
}

void Video::videoRecorderMissedFrame (video::Recorder*, int missedFrames)
{
    postToSelf (missedFrameMessage, missedFrames);
}

void Video::videoRecorderMuxStarted (video::Recorder*)
{
    postToSelf (muxStartedMessage);
}

void Video::videoRecorderMuxProgress (video::Recorder*, double progress)
{
    // The message carries an int, so progress travels in thousandths and is divided again in
    // handleMessage: 0.4567 becomes 456 and arrives as 0.456.
    postToSelf (muxProgressMessage, static_cast<int> (progress * 1000.0));
}

void Video::videoRecorderMuxStopped (video::Recorder*)
{
    postToSelf (muxStoppedMessage);
}

namespace
{
    /** A recorder's ";"-separated file list (a name may be quoted), without empty names or quotes. */
    juce::StringArray splitTakeFiles (const juce::String& files)
    {
        juce::StringArray tokens;
        // The quote character protects separators inside a name: "a;1.wav";b.mov gives two
        // entries, and the quotes are stripped afterwards.
        tokens.addTokens (files, ";", "\"");
        tokens.removeEmptyStrings();
        for (auto& token : tokens)
            token = token.unquoted();
        return tokens;
    }
} // namespace

// Stores a result under the lock and only then posts the message, so the handler finds the slot
// filled. The lock is released before posting.
void Video::keepTake (RecordedTake& slot, const juce::String& files, double value, int type)
{
    {
        const std::lock_guard<std::mutex> hold (recordedMutex);
        slot = {files, value};
    }
    postToSelf (type);
}

Video::RecordedTake Video::takenTake (const RecordedTake& slot)
{
    // Returns a copy, so the caller can work with the files without holding the lock. The slot
    // keeps its content.
    const std::lock_guard<std::mutex> hold (recordedMutex);
    return slot;
}

void Video::videoRecorderSuccess (video::Recorder*, const juce::String& files, double value)
{
    keepTake (recorded, files, value, recorderSuccessMessage);
}

void Video::videoRecorderSuccess (video::Recorder* recorder, const juce::String& files)
{
    // No value was reported, so -1.0 stands in for it and is filed with the take as such.
    videoRecorderSuccess (recorder, files, -1.0);
}

void Video::videoRecorderNotJoined (video::Recorder*, const juce::String& files, double value)
{
    keepTake (unjoined, files, value, recorderNotJoinedMessage);
}

void Video::videoRecorderNotStarted (video::Recorder*, const juce::String& videoFile)
{
    // The render thread retries the start at each of the sound's notifications: one warning per take.
    if (pictureStart.exchange (PictureStart::refused) != PictureStart::refused)
        keepTake (refused, videoFile, -1.0, recorderNotStartedMessage);
}

//==================================================================================================
// The video lists.

void Video::dataSourceChanged (const maquillage::DataSourceBase* source)
{
    // Only the two known lists are followed; changes from other sources are ignored.
    if (source != nullptr && (source == effectList.load() || source == transitionList.load()))
        selectionChanged (source);
}

void Video::selectionChanged (const maquillage::DataSourceBase* source)
{
    const auto* list = source;
    if (list == nullptr)
        return;
    const bool effects = list == effectList.load();
    if (!effects && list != transitionList.load())
        return;
    const int index = list->getFirstSelected();
    if (index < 0)
        return;
    // Only the effect list sets an index, shifted by one, so the first entry becomes 1. Both lists
    // then report the chosen name as an event.
    if (effects)
        setVideoFxIndex (index + 1);
    sendEvent ("VIDEO", effects ? "Fx" : "Mix", list->getStringAt (index, "default"));
}

//==================================================================================================
// Messages to the object itself.

void Video::postToSelf (int type, int value)
{
    auto* message = new vice::MessageListener::Message();
    message->type = type;
    message->firstArgument = value;
    postMessage (message);
}

void Video::setMuxProgress (double progress)
{
    // The stored value is updated before the new one is published. handleMessage passes 0.0 when
    // joining starts, fractions while it runs and -1.0 once it has stopped.
    muxProgress.store (progress);
    post (Ids::recordMuxProgress, control::ControlValue (control::ControlValue::realTag, progress));
}

void Video::showAlert (const juce::String& title, const juce::String& text)
{
    // The tap sees the alert in addition to the message box, not in its place. The box is
    // asynchronous, so the caller goes on without waiting for the user.
    if (coreTap.alert)
        coreTap.alert (title, text);
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, text, "OK");
}

void Video::fileUnjoinedTake (const juce::String& files, double value)
{
    // The recorder lists the other audio takes, then the sound, then the silent picture. The sound is what
    // a user recorded the take for, so it is filed while it is there; the picture only when it is all that
    // is left.
    const auto tokens = splitTakeFiles (files);
    // Positions count from the end: for a.wav;b.wav;c.mov the picture is c.mov and the sound is
    // b.wav. A single entry is taken as the picture, and the sound becomes an empty File that the
    // checks below pass over.
    if (tokens.isEmpty())
        return;
    const juce::File picture (tokens[tokens.size() - 1]);
    const juce::File sound (tokens.size() > 1 ? tokens[tokens.size() - 2] : juce::String());

    // A file that a full disk (or a writer that failed at its start) left empty holds nothing of the take:
    // it is removed, neither kept nor filed.
    juce::StringArray emptied;
    for (const auto& file : {sound, picture})
        if (file != juce::File() && file.existsAsFile() && file.getSize() == 0 && file.deleteFile())
            emptied.add (file.getFullPathName());

    // Checked again after the removal above, so files just deleted drop out of the list.
    juce::StringArray kept;
    for (const auto& file : {sound, picture})
        if (file != juce::File() && file.existsAsFile())
            kept.add (file.getFullPathName());

    // Points at one of the two local files, or at nothing. Comparing it with &picture later tells
    // which kind was filed and picks the matching text.
    const auto* filed = sound.existsAsFile() ? &sound : picture.existsAsFile() ? &picture : nullptr;
    juce::String text = juce::translate ("The take's sound and picture could not be joined into one file");
    if (filed == nullptr && !emptied.isEmpty())
    {
        text << juce::translate (", and nothing of it reached the disk (is it full?)");
    }
    else if (filed == nullptr)
    {
        text << juce::translate (", and neither file was found: ")
             << juce::StringArray (sound.getFullPathName(), picture.getFullPathName()).joinIntoString (", ")
             << ".";
    }
    else
    {
        session.addRecording (filed->getFullPathName(), filed == &picture, value);
        text << ". " << juce::translate ("Kept: ") << kept.joinIntoString (", ") << ". "
             << juce::translate (filed == &picture ? "The picture is listed under the recordings."
                                                   : "The sound is listed under the recordings.");
    }
    // The text for an unfiled take still lacks its full stop here, while the other one already
    // ends with it, hence the two different joints.
    if (!emptied.isEmpty())
        text << (filed == nullptr ? ". " : " ") << juce::translate ("Removed, being empty: ")
             << emptied.joinIntoString (", ") << ".";
    juce::Logger::writeToLog ("Video: " + text);
    showAlert (juce::translate ("Recording could not be joined"), text);
}

void Video::handleMessage (const juce::Message& message)
{
    // Messages of other types are ignored.
    const auto* posted = dynamic_cast<const vice::MessageListener::Message*> (&message);
    if (posted == nullptr)
        return;

    switch (posted->type)
    {
    case recorderStartedMessage:
        // The picture files the take with its sound.
        unansweredSound.reset();
        // The video output setting is locked while the recorder runs and released again by
        // recorderStoppedMessage.
        if (settingsManager != nullptr)
            settingsManager->setEditable (VideoSettings::kRecordVideoOutput, false);
        setStringOutput (Ids::recordWarningMessage, {});
        break;
    case recorderStoppedMessage:
        if (settingsManager != nullptr)
            settingsManager->setEditable (VideoSettings::kRecordVideoOutput, true);
        setMuxProgress (0.0);
        break;
    case missedFrameMessage:
        // Limits the warning to one per gap: with a stamp of 10000, a message at 10400 is dropped
        // and one at 11000 is shown and becomes the new stamp.
        if (nowMs() - recordTimeMs.load() >= kMissedFrameWarningGapMs)
        {
            recordTimeMs.store (nowMs());
            setStringOutput (
                Ids::recordWarningMessage,
                juce::String ("Video encoder missed %d frames. Click here to reduce video encoder "
                              "quality, and restart recording.")
                    .replace ("%d", juce::String (posted->firstArgument)));
        }
        break;
    case muxStartedMessage:
        setMuxProgress (0.0);
        break;
    case muxProgressMessage:
        setMuxProgress (posted->firstArgument / 1000.0);
        break;
    case muxStoppedMessage:
        setMuxProgress (-1.0);
        break;
    case shaderInputsMessage:
    {
        std::vector<std::pair<int, std::vector<video::ShaderDescription::Input>>> inputs;
        {
            // The pending list is swapped out under the lock and applied after its release, so
            // applying inputs does not hold up whoever adds more. If an earlier message took
            // everything, the list is empty and the loop does nothing.
            const std::lock_guard<std::mutex> hold (shaderInputsMutex);
            inputs.swap (pendingShaderInputs);
        }
        for (const auto& [slot, declared] : inputs)
            applyShaderInputs (slot, declared);
        break;
    }
    case recorderSuccessMessage:
    {
        const auto take = takenTake (recorded);
        // The recorder lists the audio takes first and its video file last; the audio takes may already
        // be gone (joined into the video), so only the last file is the take to file.
        const auto files = splitTakeFiles (take.files);
        if (!files.isEmpty())
            session.addRecording (files[files.size() - 1], true, take.value);
        break;
    }
    case recorderNotJoinedMessage:
    {
        const auto take = takenTake (unjoined);
        fileUnjoinedTake (take.files, take.value);
        break;
    }
    case recorderNotStartedMessage:
    {
        auto text = juce::translate ("The take's picture could not be recorded: ") +
                    takenTake (refused).files + juce::translate (" could not be written.");
        // No parked sound means that the sound's take has not yet ended as far as this object
        // knows; recorderEndOfRecording will find the refusal and file it.
        if (!unansweredSound.has_value())
            text << " "
                 << juce::translate ("The sound records on and is listed under the recordings when the "
                                     "take ends.");
        // The sound has already ended: it is filed now, if its files could be closed.
        else if (const auto sound = std::exchange (unansweredSound, std::nullopt); sound->files.isNotEmpty())
        {
            fileSoundAlone (*sound);
            text << " " << juce::translate ("The sound is listed under the recordings.");
        }
        juce::Logger::writeToLog ("Video: " + text);
        showAlert (juce::translate ("Picture could not be recorded"), text);
        break;
    }
    case sharingFailedMessage:
    {
        // The text is fetched when the message is handled, not carried in it. An empty text means
        // there is nothing to report, and sharing is left as it is.
        const auto text = getSharingErrorText();
        if (text.isNotEmpty())
        {
            showAlert ("Error: Output sharing failled", text);
            setScreenSharing (false);
        }
        break;
    }
    case sharingWarningMessage:
    {
        // A warning only informs the user; unlike the failure above it leaves sharing switched on.
        const auto text = getSharingWarningText();
        if (text.isNotEmpty())
            showAlert ("Warning: Output sharing performance", text);
        break;
    }
    default:
        break;
    }
}

} // namespace torvane_engine_video
