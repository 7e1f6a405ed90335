// The pad's controls: its address and container name, the table of its numbered controls and the
// adapters' getters and setters that only read or write the pad's rows, processor and settings.

#include "engine/pads/Pad.h"

#include "engine/core/DeviceMapper.h"
#include "engine/core/EngineServices.h"
#include "engine/graph/PadAudioProcessor.h"
#include "engine/pads/PadSession.h"

#include "audio/BeatClock.h"
#include "control/ControlCenter.h"
#include "control/ControlInfo.h"
#include "control/MethodInputControl.h"
#include "control/MethodOutputControl.h"
#include "control/MethodValueControl.h"
#include "control/TriggerMethodInputControl.h"
#include "library/Collection.h"
#include "library/SamplePad.h"
#include "library/SampleTrack.h"

#include <cmath>

namespace torvane_engine
{

namespace
{

    // Hidden from the editors' control lists: always, or without the video edition.
    bool isHiddenControl (PadControlId id, bool videoEdition) noexcept
    {
        using enum PadControlId;
        // These five stay out of the lists whatever the edition. Hiding is only a flag:
        // addControls still adds each of them under its number.
        if (id == revealMediaPath || id == revealAudioSubstituteMediaPath || id == reloadMedia ||
            id == unloadWithoutRemovingFromPack || id == timeStretch)
            return true;
        // The ranges compare ids by number, so they hold only while the picture ids run unbroken
        // from 92 to 105 and the shader inputs from 107 to 114. An id placed inside a range is
        // hidden along with its neighbours. declareIsfControls, 106, lies between the two ranges
        // and is not matched by either.
        const bool videoOnly = id == mediaVideoCategoryId || (id >= videoHue && id <= videoYPosition) ||
                               (id >= videoIsfFloatControl1 && id <= videoIsfBoolControl4);
        // For example videoScale, 103, is hidden when videoEdition is false and listed when it is
        // true, while volume, 35, is listed in both cases.
        return videoOnly && !videoEdition;
    }

} // namespace

// The name is built from the grid kind and the column alone, so pads of one column share it and
// the row plays no part. Column numbers in the name count from 1. registerControls passes the
// result to setAddress.
juce::String Pad::getContainerName() const
{
    // Column 0 gives "PadColumn1".
    if (gridKind == loopGrid)
        return "PadColumn" + juce::String (column + 1);
    // Drum columns are numbered on from the loop grid's, so its width is taken off first: with a
    // loop grid 8 wide, column 10 gives "DrummingPadColumn3".
    if (gridKind == drumGrid)
        return "DrummingPadColumn" + juce::String (column - getLoopGridWidth() + 1);
    // A pad of neither grid has an empty container name, and registerControls sets its address
    // with that.
    return {};
}

// Makes the pad reachable in three steps: its address, then its table of controls, then the two
// registries. Keep the registries last, so that neither is handed a pad whose address or controls
// are still to come.
void Pad::registerControls()
{
    // The same family and device bytes go to the device mapper below; the two calls have to agree,
    // or the mapper would hold the pad under another address than its own.
    setAddress (familyByte, deviceByte, getContainerName());
    addControls();
    // Both the control centre and the device mapper are optional. Without them the pad still has
    // its address and its controls, but is not announced to the one that is absent.
    if (auto* centre = session.getServices().getControlCenter())
        centre->registerControllable (*this);
    if (deviceMapper != nullptr)
        deviceMapper->registerControlled (*this, familyByte, deviceByte);
}

void Pad::addControls()
{
    using Direction = control::ControlInfo::Direction;
    using SV = control::StringMethodValueControl<Pad>;
    using SO = control::StringMethodOutputControl<Pad>;
    using TI = control::TriggerMethodInputControl<Pad>;
    using LO = control::LogicMethodOutputControl<Pad>;
    using LV = control::LogicMethodValueControl<Pad>;
    using IV = control::IntegerMethodValueControl<Pad>;
    using II = control::IntegerMethodInputControl<Pad>;
    using IO = control::IntegerMethodOutputControl<Pad>;
    using RV = control::RealMethodValueControl<Pad>;
    using NV = control::NormalMethodValueControl<Pad>;
    using NI = control::NormalMethodInputControl<Pad>;
    using NO = control::NormalMethodOutputControl<Pad>;

    // The features are read here, once per call, so they decide the table as it is built. This one
    // only sets the hidden flag of the video controls; it does not keep any of them out.
    const bool videoEdition = session.isFeatureEnabled ("Selkirt");
    // Unlike the video feature, this one decides whether its two controls exist at all.
    const bool speedFactor = session.isFeatureEnabled ("SpeedFactor");
    // Every control with an adapter goes through this helper, so that its number and its hidden
    // flag are derived from the same id and cannot drift apart.
    const auto add = [this, videoEdition] (control::Control* adapter, PadControlId id, const char* name,
                                           const char* label, int32_t direction)
    { addControl (adapter, toNumber (id), name, label, direction, isHiddenControl (id, videoEdition)); };
    constexpr auto in = Direction::in;
    constexpr auto out = Direction::out;
    constexpr auto inOut = Direction::inOut;

    add (new SV (this, &Pad::getMediaPathText, &Pad::setMediaPath), PadControlId::mediaPath, "MediaPath",
         "Media Path", inOut);
    add (new SV (this, &Pad::getMediaId, &Pad::setMediaId), PadControlId::mediaId, "MediaId", "Media ID",
         inOut);
    // Output only: the substitute's path and name can be read here, but the only control in this
    // table that acts on a loaded substitute by removing it is UnloadAudioSubstitute.
    add (new SO (this, &Pad::getAudioSubstituteMediaPath), PadControlId::audioSubstituteMediaPath,
         "AudioSubstituteMediaPath", "Audio Substitute MediaPath", out);
    add (new TI (this, &Pad::revealMediaPath), PadControlId::revealMediaPath, "RevealMediaPath",
         "Reveal Media Path", in);
    add (new TI (this, &Pad::revealAudioSubstituteMediaPath), PadControlId::revealAudioSubstituteMediaPath,
         "RevealAudioSubstituteMediaPath", "Reveal Audio Substitute Media Path", in);
    add (new LO (this, &Pad::isMediaEditable), PadControlId::isMediaEditable, "IsMediaEditable",
         "Is Media Editable", out);
    add (new TI (this, &Pad::editMedia), PadControlId::editMedia, "EditMedia", "Edit Media", in);
    // Hidden from the lists in both editions, like the two reveal triggers above.
    add (new TI (this, &Pad::requestReloadMedia), PadControlId::reloadMedia, "ReloadMedia", "Reload Media",
         in);
    add (new SV (this, &Pad::getMediaName, &Pad::setMediaName), PadControlId::mediaName, "MediaName",
         "Media Name", inOut);
    add (new SO (this, &Pad::getAudioSubstituteMediaName), PadControlId::audioSubstituteMediaName,
         "AudioSubstituteMediaName", "Audio Substitute Media Name", out);
    add (new IV (this, &Pad::getMediaBeatsCount, &Pad::setMediaBeatsCount), PadControlId::mediaBeatsCount,
         "MediaBeatsCount", "Media Beats Count", inOut);
    add (new RV (this, &Pad::getMediaBpm, &Pad::setMediaBpm), PadControlId::mediaBpm, "MediaBpm", "Media BPM",
         inOut);
    add (new SV (this, &Pad::getMediaKey, &Pad::setMediaKey), PadControlId::mediaKey, "MediaKey", "Media Key",
         inOut);
    // The label tells the text format that getMediaVideoResolution produces; change the two
    // together.
    add (new SO (this, &Pad::getMediaVideoResolution), PadControlId::mediaVideoResolution,
         "MediaVideoResolution", "Media Video Resolution (width)x(height)", out);
    add (new IV (this, &Pad::getMediaInstrumentId, &Pad::setMediaInstrumentId),
         PadControlId::mediaInstrumentId, "MediaInstrumentId", "Media Instrument Id", inOut);
    // The instrument's name has no setter. It follows MediaInstrumentId, whose setter posts this
    // output as well.
    add (new SO (this, &Pad::getMediaInstrument), PadControlId::mediaInstrument, "MediaInstrument",
         "Media Instrument", out);
    add (new IV (this, &Pad::getMediaSampleTypeId, &Pad::setMediaSampleTypeId),
         PadControlId::mediaSampleTypeId, "MediaSampleTypeId", "Media Sample Type Id", inOut);
    add (new IO (this, &Pad::getMediaTypeId), PadControlId::mediaTypeId, "MediaTypeId", "Media Type Id", out);
    add (new SO (this, &Pad::getMediaDuration), PadControlId::mediaDuration, "MediaDuration",
         "Media Duration", out);
    add (new LO (this, &Pad::getMediaLoading), PadControlId::mediaLoading, "MediaLoading", "Media Loading",
         out);
    add (new LO (this, &Pad::hasAudioSubstitute), PadControlId::hasAudioSubstitute, "HasAudioSubstitute",
         "Has an Audio Substitute", out);
    add (new SO (this, &Pad::getPlayingPackTrackId), PadControlId::playingPackTrackId, "PlayingPackTrackId",
         "Playing Pack Track Id", out);
    add (new LV (this, &Pad::isTempoFollow, &Pad::setTempoFollow), PadControlId::tempoFollow, "TempoFollow",
         "Follow Tempo", inOut);
    add (new LV (this, &Pad::isTimeStretch, &Pad::setTimeStretch), PadControlId::timeStretch, "TimeStretch",
         "Use TimeStretching (deprecated)", inOut);
    // Without the feature, ids 51 and 52 have no control on this pad, so code that looks them up
    // has to cope with their absence.
    if (speedFactor)
    {
        add (new NV (this, &Pad::getSpeedFactor, &Pad::setSpeedFactorNormal), PadControlId::speedFactor,
             "SpeedFactor", "Speed Factor", inOut);
        add (new SO (this, &Pad::getSpeedFactorValue), PadControlId::speedFactorValue, "SpeedFactorValue",
             "Speed Factor Value", out);
    }
    add (new SO (this, &Pad::getPlayingTrackId), PadControlId::playingTrackId, "PlayingTrackId",
         "Playing Track Id", out);
    add (new TI (this, &Pad::unloadFromPack), PadControlId::unload, "Unload", "Unload", in);
    // A separate trigger with its own method, not a variant of Unload's: both empty the pad, and
    // only Unload appears in the editors' lists.
    add (new TI (this, &Pad::unloadKeepingPack), PadControlId::unloadWithoutRemovingFromPack,
         "UnloadWithoutRemovingFromPack", "Unload Without Removing FromPack", in);
    add (new TI (this, &Pad::requestUnloadAudioSubstitute), PadControlId::unloadAudioSubstitute,
         "UnloadAudioSubstitute", "Unload Audio Substitute", in);
    add (new LV (this, &Pad::getState, &Pad::setState), PadControlId::state, "State", "State", inOut);
    // Play and DirectPlayState read the same isPlaying and differ only in their setters. A change
    // of the playing state therefore concerns both ids, 33 and 28.
    add (new LV (this, &Pad::isPlaying, &Pad::setPlay), PadControlId::play, "Play", "Play", inOut);
    // The label spells out the numbers getPadState may return, so a new state needs a new entry
    // here too.
    add (new IO (this, &Pad::getPadState), PadControlId::padState, "PadState",
         "PadState as 0:Empty, 1:Loaded, 2:Quantize, 3:Playing", out);
    add (new IO (this, &Pad::getPadColorState), PadControlId::padColorState, "PadColorState",
         "Pad Color as 0:Empty, 1:Playing, 2:blue, 3:light blue...", out);
    add (new TI (this, &Pad::select), PadControlId::select, "Select", "Select Pad", in);
    add (new LV (this, &Pad::isPlaying, &Pad::setDirectPlayState), PadControlId::directPlayState,
         "DirectPlayState", "Play Direct Without Quantize or Play Mode", inOut);
    // Input only: one value both starts the pad and sets its level, so there is no single state to
    // read back. Play and Volume carry the two halves as outputs.
    add (new NI (this, &Pad::setPlayAndVolume), PadControlId::playAndVolume, "PlayAndVolume",
         "Play and Volume (velocity)", in);
    add (new NV (this, &Pad::getVolume, &Pad::setVolume), PadControlId::volume, "Volume", "Volume", inOut);
    add (new LV (this, &Pad::isMuteAudio, &Pad::setMuteAudio), PadControlId::muteAudio, "MuteAudio",
         "Mute Audio", inOut);
    add (new LO (this, &Pad::isPressed), PadControlId::pressed, "Pressed", "Pressed", out);
    add (new NV (this, &Pad::getNormalPlay, &Pad::setNormalPlay), PadControlId::normalPlay, "NormalPlay",
         "Play With Velocity", inOut);
    add (new LV (this, &Pad::getPlayPauseState, &Pad::setPlayPause), PadControlId::playPause, "PlayPause",
         "Play / Pause", inOut);
    add (new IV (this, &Pad::getPlayModeId, &Pad::setPlayModeId), PadControlId::playModeId, "PlayModeId",
         "Play Mode Id", inOut);
    add (new IV (this, &Pad::getColorId, &Pad::setColorId), PadControlId::colorId, "ColorId", "Color Id",
         inOut);
    // The artwork paths have empty labels, yet they are not flagged as hidden.
    add (new SO (this, &Pad::getArtworkThumbPath), PadControlId::artworkThumbPath, "ArtworkThumbPath", "",
         out);
    add (new SV (this, &Pad::getArtworkPath, &Pad::requestArtworkPath), PadControlId::artworkPath,
         "ArtworkPath", "", inOut);
    add (new TI (this, &Pad::requestResetArtwork), PadControlId::resetArtwork, "ResetArtwork",
         "Reset Artwork", in);
    add (new NV (this, &Pad::getMediaProgress, &Pad::setMediaProgress), PadControlId::mediaProgress,
         "MediaProgress", "MediaProgress", inOut);
    add (new NO (this, &Pad::getBeatProgress), PadControlId::beatProgress, "BeatProgress", "BeatProgress",
         out);
    add (new SO (this, &Pad::getPlayPosition), PadControlId::playPosition, "PlayPosition",
         "Current Play Position", out);
    // Quantizing has two controls: this text for display, and the real number below, which is the
    // one that can be set.
    add (new SO (this, &Pad::getQuantizeValueString), PadControlId::quantizeValueString,
         "QuantizeValueString", "Quantize Value String", out);
    add (new RV (this, &Pad::getQuantizeValue, &Pad::setQuantizeValue), PadControlId::quantizeValue,
         "QuantizeValue", "Quantize Value", inOut);
    add (new LO (this, &Pad::isQuantizePending), PadControlId::quantizePending, "QuantizePending",
         "Quantized action is pending", out);
    add (new NV (this, &Pad::getStartPosition, &Pad::setStartPosition), PadControlId::startPosition,
         "StartPosition", "Normal Start Position", inOut);
    add (new NV (this, &Pad::getEndPosition, &Pad::setEndPosition), PadControlId::endPosition, "EndPosition",
         "Normal End Position", inOut);
    add (new NV (this, &Pad::getAttackControl, &Pad::setAttackControl), PadControlId::attackControl,
         "AttackControl", "AttackControl", inOut);
    add (new NV (this, &Pad::getDecayControl, &Pad::setDecayControl), PadControlId::decayControl,
         "DecayControl", "DecayControl", inOut);
    add (new NV (this, &Pad::getSustainControl, &Pad::setSustainControl), PadControlId::sustainControl,
         "SustainControl", "SustainControl", inOut);
    add (new NV (this, &Pad::getReleaseControl, &Pad::setReleaseControl), PadControlId::releaseControl,
         "ReleaseControl", "ReleaseControl", inOut);
    add (new TI (this, &Pad::resetAdsr), PadControlId::resetAdsr, "ResetADSR", "Reset ADSR", in);
    add (new NV (this, &Pad::getGain, &Pad::setGain), PadControlId::gain, "Gain", "Gain", inOut);
    add (new SO (this, &Pad::getGainStringValue), PadControlId::gainStringValue, "GainStringValue",
         "Gain String Value", out);
    add (new NV (this, &Pad::getPanning, &Pad::setPanning), PadControlId::panning, "Panning", "Panning",
         inOut);
    add (new LV (this, &Pad::isReverse, &Pad::setReverse), PadControlId::reverse, "Reverse", "Reverse",
         inOut);
    add (new IV (this, &Pad::getRepeatFrequency, &Pad::setRepeatFrequency), PadControlId::repeatFrequency,
         "RepeatFrequency", "Repeat Frequency", inOut);
    add (new SO (this, &Pad::getRepeatFrequencyString), PadControlId::repeatFrequencyString,
         "RepeatFrequencyString", "Repeat Frequency String", out);
    add (new IV (this, &Pad::getTranspose, &Pad::setTranspose), PadControlId::transpose, "Transpose",
         "Transpose In Semitones", inOut);
    // An output trigger has no getter or setter to bind, so it bypasses the helper and has to ask
    // for its hidden flag itself. The same goes for the next one.
    addOutputTrigger (toNumber (PadControlId::playDenied), "PlayDenied", "Play Denied",
                      isHiddenControl (PadControlId::playDenied, videoEdition));
    addOutputTrigger (toNumber (PadControlId::focusChangeDenied), "FocusChangeDenied", "Focus Change Denied",
                      isHiddenControl (PadControlId::focusChangeDenied, videoEdition));
    add (new LV (this, &Pad::isRecordOn, &Pad::setRecordControl), PadControlId::record, "Record", "Record",
         inOut);
    // A drum pad does not offer to record the drum pads. The test is for "not drum", so a pad that
    // belongs to neither grid gets this control as well.
    if (gridKind != drumGrid)
        add (new LV (this, &Pad::isRecordDrumPadsOn, &Pad::setRecordDrumPadsControl),
             PadControlId::recordDrumPads, "RecordDrumPads", "Record Drumming Pads", inOut);
    add (new LO (this, &Pad::isRecordWait), PadControlId::recordWait, "RecordWait",
         "Quantized Wait For Recording", out);
    add (new LV (this, &Pad::isOverdub, &Pad::setOverdub), PadControlId::overdub, "Overdub", "Record Overdub",
         inOut);
    add (new SO (this, &Pad::getRecordLengthString), PadControlId::recordLengthString, "RecordLengthString",
         "Record Length String", out);
    add (new IV (this, &Pad::getRecordLength, &Pad::setRecordLength), PadControlId::recordLength,
         "RecordLength", "Record Length", inOut);
    add (new NO (this, &Pad::getRecordProgress), PadControlId::recordProgress, "RecordProgress",
         "Record Progress", out);
    add (new IO (this, &Pad::getRecordBeatCountDown), PadControlId::recordBeatCountDown,
         "RecordBeatCountDown", "Record Start Beat Count Down", out);
    // Here the test is for the loop grid itself, so a pad outside both grids has RecordDrumPads
    // but not SendToDrumPad. The integer sent is a packed position, which sendToDrumPad takes
    // apart.
    if (gridKind == loopGrid)
        add (new II (this, &Pad::sendToDrumPad), PadControlId::sendToDrumPad, "SendToDrumPad",
             "Send To Drum Pad", in);
    // Carries a plain real number. reapplyReplayQuantize passes -1.0 to the same setter for a pad
    // that follows the session, so negative values have a meaning here.
    add (new RV (this, &Pad::getReplaySequenceQuantizeValue, &Pad::setReplaySequenceQuantizeValue),
         PadControlId::replaySequenceQuantizeValue, "ReplaySequenceQuantizeValue",
         "Quantize Value For Sequence Replay", inOut);
    add (new TI (this, &Pad::dropBpm), PadControlId::dropBpm, "DropBpm", "Drop Sample BPM", in);
    add (new TI (this, &Pad::calcBpm), PadControlId::calcBpm, "CalcBpm", "Calculate Sample BPM from Loop",
         in);
    // Shares its label's two actions with the DropBpm and CalcBpm triggers above, for surfaces
    // that have a single button to spare.
    add (new TI (this, &Pad::toggleBpm), PadControlId::toggleBpm, "ToggleBpm",
         "Drop or calculate BPM from Loop", in);
    add (new TI (this, &Pad::doubleBpm), PadControlId::doubleBpm, "DoubleBpm", "Double Sample BPM", in);
    add (new LO (this, &Pad::isDoubleBpmEnabled), PadControlId::doubleBpmEnabled, "DoubleBpmEnabled",
         "Double BPM is enabled", out);
    add (new TI (this, &Pad::halveBpm), PadControlId::halveBpm, "HalveBpm", "Halve Sample BPM", in);
    add (new LO (this, &Pad::isHalveBpmEnabled), PadControlId::halveBpmEnabled, "HalveBpmEnabled",
         "Halve BPM is enabled", out);
    add (new IV (this, &Pad::getMixerChannelControl, &Pad::setMixerChannelControl),
         PadControlId::mixerChannel, "MixerChannel", "Mixer Channel", inOut);
    add (new IO (this, &Pad::getChannelRoute), PadControlId::channelRoute, "ChannelRoute", "Channel Route",
         out);
    // Hidden without the video edition, while its read-only name below is listed in both.
    add (new IV (this, &Pad::getMediaVideoCategoryId, &Pad::setMediaVideoCategoryId),
         PadControlId::mediaVideoCategoryId, "MediaVideoCategoryId", "Media VideoCategory Id", inOut);
    add (new SO (this, &Pad::getMediaVideoCategory), PadControlId::mediaVideoCategory, "MediaVideoCategory",
         "Media VideoCategory", out);
    // From here to VideoYPosition the ids form the first range isHiddenControl tests. They are
    // added in both editions, so the numbers stay occupied either way.
    add (new NV (this, &Pad::getVideoHue, &Pad::setVideoHue), PadControlId::videoHue, "VideoHue", "Video Hue",
         inOut);
    add (new NV (this, &Pad::getVideoContrast, &Pad::setVideoContrast), PadControlId::videoContrast,
         "VideoContrast", "Video Contrast", inOut);
    add (new NV (this, &Pad::getVideoBrightness, &Pad::setVideoBrightness), PadControlId::videoBrightness,
         "VideoBrightness", "Video Brightness", inOut);
    add (new NV (this, &Pad::getVideoSaturation, &Pad::setVideoSaturation), PadControlId::videoSaturation,
         "VideoSaturation", "Video Saturation", inOut);
    add (new LV (this, &Pad::isVideoKeyOn, &Pad::setVideoKeyOn), PadControlId::videoKeyOnOff, "VideoKeyOnOff",
         "Video Key On/Off", inOut);
    add (new SV (this, &Pad::getVideoKeyColor, &Pad::setVideoKeyColor), PadControlId::videoKeyColor,
         "VideoKeyColor", "Video Key Color", inOut);
    add (new NV (this, &Pad::getVideoKeyColorR, &Pad::setVideoKeyColorR), PadControlId::videoKeyColorR,
         "VideoKeyColorR", "Video Key Color R", inOut);
    add (new NV (this, &Pad::getVideoKeyColorG, &Pad::setVideoKeyColorG), PadControlId::videoKeyColorG,
         "VideoKeyColorG", "Video Key Color G", inOut);
    add (new NV (this, &Pad::getVideoKeyColorB, &Pad::setVideoKeyColorB), PadControlId::videoKeyColorB,
         "VideoKeyColorB", "Video Key Color B", inOut);
    add (new NV (this, &Pad::getVideoKeyParam1, &Pad::setVideoKeyParam1), PadControlId::videoKeyParam1,
         "VideoKeyParam1", "Video Key Param1", inOut);
    add (new NV (this, &Pad::getVideoKeyParam2, &Pad::setVideoKeyParam2), PadControlId::videoKeyParam2,
         "VideoKeyParam2", "Video Key Param2", inOut);
    add (new NV (this, &Pad::getVideoScale, &Pad::setVideoScale), PadControlId::videoScale, "VideoScale",
         "Video Scale", inOut);
    add (new NV (this, &Pad::getVideoXPosition, &Pad::setVideoXPosition), PadControlId::videoXPosition,
         "VideoXPosition", "video X Position", inOut);
    add (new NV (this, &Pad::getVideoYPosition, &Pad::setVideoYPosition), PadControlId::videoYPosition,
         "VideoYPosition", "video Y Position", inOut);
    // Publishes what the loaded shader declares; the eight controls that follow are fixed slots,
    // present whether or not a shader uses them.
    add (new SO (this, &Pad::getDeclaredShaderInputs), PadControlId::declareIsfControls, "DeclareISFControls",
         "DeclareISFControls", out);
    // The slot number is a template argument because a method pointer has no room for an extra
    // parameter: each slot needs a function of its own. Float and bool slots alternate in id, so
    // slot 2 has 109 and 110.
    add (new NV (this, &Pad::getShaderFloatInput<1>, &Pad::setShaderFloatInput<1>),
         PadControlId::videoIsfFloatControl1, "VideoISFFloatControl1", "Video ISF Float Control 1", inOut);
    add (new LV (this, &Pad::getShaderBoolInput<1>, &Pad::setShaderBoolInput<1>),
         PadControlId::videoIsfBoolControl1, "VideoISFBoolControl1", "Video ISF Bool Control 1", inOut);
    add (new NV (this, &Pad::getShaderFloatInput<2>, &Pad::setShaderFloatInput<2>),
         PadControlId::videoIsfFloatControl2, "VideoISFFloatControl2", "Video ISF Float Control 2", inOut);
    add (new LV (this, &Pad::getShaderBoolInput<2>, &Pad::setShaderBoolInput<2>),
         PadControlId::videoIsfBoolControl2, "VideoISFBoolControl2", "Video ISF Bool Control 2", inOut);
    add (new NV (this, &Pad::getShaderFloatInput<3>, &Pad::setShaderFloatInput<3>),
         PadControlId::videoIsfFloatControl3, "VideoISFFloatControl3", "Video ISF Float Control 3", inOut);
    add (new LV (this, &Pad::getShaderBoolInput<3>, &Pad::setShaderBoolInput<3>),
         PadControlId::videoIsfBoolControl3, "VideoISFBoolControl3", "Video ISF Bool Control 3", inOut);
    add (new NV (this, &Pad::getShaderFloatInput<4>, &Pad::setShaderFloatInput<4>),
         PadControlId::videoIsfFloatControl4, "VideoISFFloatControl4", "Video ISF Float Control 4", inOut);
    add (new LV (this, &Pad::getShaderBoolInput<4>, &Pad::setShaderBoolInput<4>),
         PadControlId::videoIsfBoolControl4, "VideoISFBoolControl4", "Video ISF Bool Control 4", inOut);
}

// Media and row adapters

juce::String Pad::getAudioSubstituteMediaPath() const
{
    // The substitute is a track of its own beside content.track. With none loaded the text is
    // empty, which is also what a control shows after the substitute is removed.
    return content.substituteTrack != nullptr ? content.substituteTrack->getFilePath() : juce::String();
}

juce::String Pad::getAudioSubstituteMediaName() const
{
    return content.substituteTrack != nullptr ? content.substituteTrack->getName() : juce::String();
}

juce::String Pad::getMediaName() const
{
    // An empty pad reads as an empty name, so a caller cannot tell it from a track whose name is
    // empty.
    return content.track != nullptr ? content.track->getName() : juce::String();
}

void Pad::setMediaName (const juce::String& name)
{
    // Renaming an empty pad does nothing and posts nothing.
    if (content.track == nullptr)
        return;
    content.track->setName (name, saveRowChanges);
    // The name is read back from the track instead of echoing the argument, so the control shows
    // what the row really holds.
    setStringOutput (PadControlId::mediaName, content.track->getName());
}

juce::String Pad::getMediaVideoResolution() const
{
    if (content.track == nullptr)
        return {};
    // A dimension of zero or less is unknown and shown as "~": a width of 1920 with a height of 0
    // gives "1920x~". A pad without media gives an empty string instead, not "~x~".
    const auto dimension = [] (int n) { return n > 0 ? juce::String (n) : juce::String ("~"); };
    return dimension (content.track->getVideoWidth()) + "x" + dimension (content.track->getVideoHeight());
}

int Pad::getMediaInstrumentId() const
{
    // Instrument and sample type belong to the audio row, not to the track in general. Media
    // without such a row read as 0 and an empty name.
    const auto* audio = getAudioRow();
    return audio != nullptr ? static_cast<int> (audio->getInstrumentId()) : 0;
}

void Pad::setMediaInstrumentId (int id)
{
    // Without an audio row the id is dropped and no output is posted.
    if (auto* audio = getAudioRow())
    {
        audio->setInstrumentId (id, saveRowChanges);
        postInteger (PadControlId::mediaInstrumentId, id);
        // Must come after setInstrumentId, because the name is looked up from the id the row holds
        // by then. Posting the id alone would leave the old name on display.
        setStringOutput (PadControlId::mediaInstrument, audio->getInstrumentName());
    }
}

juce::String Pad::getMediaInstrument() const
{
    const auto* audio = getAudioRow();
    return audio != nullptr ? audio->getInstrumentName() : juce::String();
}

int Pad::getMediaSampleTypeId() const
{
    const auto* audio = getAudioRow();
    return audio != nullptr ? static_cast<int> (audio->getTypeId()) : 0;
}

void Pad::setMediaSampleTypeId (int id)
{
    // As with the instrument, media without an audio row ignore the call. There is no name output
    // to keep in step here.
    if (auto* audio = getAudioRow())
    {
        audio->setTypeId (id, saveRowChanges);
        postInteger (PadControlId::mediaSampleTypeId, id);
    }
}

int Pad::getMediaTypeId() const
{
    return content.track != nullptr ? content.track->getMediaTypeId() : 0;
}

juce::String Pad::getArtworkThumbPath() const
{
    // The argument true asks the track for the thumbnail rather than the full artwork.
    return content.track != nullptr ? content.track->getArtworkFilePath (true) : juce::String();
}

int Pad::getMediaVideoCategoryId() const
{
    return content.track != nullptr ? static_cast<int> (content.track->getVideoCategoryId()) : 0;
}

void Pad::setMediaVideoCategoryId (int id)
{
    // The category is held by the track itself, so a loaded track is enough here and no audio row
    // is needed.
    if (content.track == nullptr)
        return;
    content.track->setVideoCategoryId (id, saveRowChanges);
    postInteger (PadControlId::mediaVideoCategoryId, id);
    // Read after the id has been stored, so that name and id leave the pad as a matching pair.
    setStringOutput (PadControlId::mediaVideoCategory, content.track->getVideoCategoryName());
}

juce::String Pad::getMediaVideoCategory() const
{
    return content.track != nullptr ? content.track->getVideoCategoryName() : juce::String();
}

// Video adapters: written through to the track; a changed row tells the listeners.

template <typename Value>
void Pad::writeVideo (bool (samples::SampleTrack::*setter) (Value, bool), double value, PadControlId id,
                      double (Pad::*getter)() const)
{
    // The setter's result says whether the row changed, and listeners are told only then, so
    // repeating a value does not make them redo the picture. Value is deduced from the setter's
    // own parameter, and the double from the control is converted to it. An empty pad skips both
    // the write and the notice.
    if (content.track != nullptr && ((*content.track).*setter) (static_cast<Value> (value), saveRowChanges))
        notifyListeners ([this] (Listener& l) { l.videoParametersChanged (this); });
    // Posted even when nothing was written, and read back through the getter, so the control
    // returns to the value in force. On an empty pad setVideoHue (0.8) posts 0.5.
    postNormal (id, (this->*getter)());
}

double Pad::getVideoHue() const
{
    // An empty pad reads 0.5, as do contrast, brightness and saturation. The key parameters, scale
    // and positions fall back to 0.0 instead.
    return content.track != nullptr ? content.track->getVideoHue() : 0.5;
}

void Pad::setVideoHue (double value)
{
    // The id and the getter must name the same property as the setter; writeVideo cannot check
    // that, and a mix-up would post one value under another control.
    writeVideo (&samples::SampleTrack::setVideoHue, value, PadControlId::videoHue, &Pad::getVideoHue);
}

double Pad::getVideoContrast() const
{
    return content.track != nullptr ? content.track->getVideoContrast() : 0.5;
}

void Pad::setVideoContrast (double value)
{
    writeVideo (&samples::SampleTrack::setVideoContrast, value, PadControlId::videoContrast,
                &Pad::getVideoContrast);
}

double Pad::getVideoBrightness() const
{
    return content.track != nullptr ? content.track->getVideoBrightness() : 0.5;
}

void Pad::setVideoBrightness (double value)
{
    writeVideo (&samples::SampleTrack::setVideoBrightness, value, PadControlId::videoBrightness,
                &Pad::getVideoBrightness);
}

double Pad::getVideoSaturation() const
{
    return content.track != nullptr ? content.track->getVideoSaturation() : 0.5;
}

void Pad::setVideoSaturation (double value)
{
    writeVideo (&samples::SampleTrack::setVideoSaturation, value, PadControlId::videoSaturation,
                &Pad::getVideoSaturation);
}

bool Pad::isVideoKeyOn() const
{
    // No media counts as key off.
    return content.track != nullptr && content.track->isVideoKeyEnabled();
}

void Pad::setVideoKeyOn (bool on)
{
    // The setter takes a bool and there is no normal value to post, so this does not go through
    // writeVideo. Listeners are still told only of a real change.
    if (content.track != nullptr && content.track->setVideoKeyEnabled (on, saveRowChanges))
        notifyListeners ([this] (Listener& l) { l.videoParametersChanged (this); });
}

double Pad::getVideoKeyParam1() const
{
    // Falls back to 0.0, not to the 0.5 of the colour adjustments above.
    return content.track != nullptr ? content.track->getVideoKeyParam1() : 0.0;
}

void Pad::setVideoKeyParam1 (double value)
{
    writeVideo (&samples::SampleTrack::setVideoKeyParam1, value, PadControlId::videoKeyParam1,
                &Pad::getVideoKeyParam1);
}

double Pad::getVideoKeyParam2() const
{
    return content.track != nullptr ? content.track->getVideoKeyParam2() : 0.0;
}

void Pad::setVideoKeyParam2 (double value)
{
    writeVideo (&samples::SampleTrack::setVideoKeyParam2, value, PadControlId::videoKeyParam2,
                &Pad::getVideoKeyParam2);
}

double Pad::getVideoScale() const
{
    return content.track != nullptr ? content.track->getVideoScale() : 0.0;
}

void Pad::setVideoScale (double value)
{
    // The value goes to the track as the control sends it; any scaling or limiting is up to the
    // track's setter, and the getter's answer is what is posted.
    writeVideo (&samples::SampleTrack::setVideoScale, value, PadControlId::videoScale, &Pad::getVideoScale);
}

double Pad::getVideoXPosition() const
{
    return content.track != nullptr ? content.track->getVideoXPosition() : 0.0;
}

void Pad::setVideoXPosition (double value)
{
    writeVideo (&samples::SampleTrack::setVideoXPosition, value, PadControlId::videoXPosition,
                &Pad::getVideoXPosition);
}

double Pad::getVideoYPosition() const
{
    return content.track != nullptr ? content.track->getVideoYPosition() : 0.0;
}

void Pad::setVideoYPosition (double value)
{
    writeVideo (&samples::SampleTrack::setVideoYPosition, value, PadControlId::videoYPosition,
                &Pad::getVideoYPosition);
}

juce::String Pad::getVideoKeyColor() const
{
    if (content.track == nullptr)
        return {};
    // The row keeps the colour as a signed int, and the cast only reinterprets its bits as ARGB:
    // -16711936 is 0xff00ff00, an opaque green, and reads "ff00ff00".
    return juce::Colour (static_cast<juce::uint32> (content.track->getVideoKeyColor())).toString();
}

void Pad::setVideoKeyColor (const juce::String& text)
{
    // An empty text passes this test, since it contains no other character; the length test below
    // is what turns it away. A leading "#" or "0x" fails here.
    const bool hexDigits = text.containsOnly ("0123456789abcdefABCDEF");
    // Accepted are exactly 6 or 8 hex digits, and only with media loaded.
    if (content.track == nullptr || !((text.length() == 6 && hexDigits) || (text.length() == 8 && hexDigits)))
    {
        // Refused text is answered with the colour still in force, so that the sender's field does
        // not keep showing what was rejected. On an empty pad that is an empty text and three
        // zeros.
        postKeyColourOutputs();
        return;
    }
    // In the 8 digit form alpha comes first, so "ffff0000" is an opaque red.
    setKeyColour (juce::Colour::fromString (text));
}

double Pad::getVideoKeyColorR() const
{
    // The stored byte is scaled to the range 0 to 1: a red of 51 reads as 0.2. The setter
    // multiplies by 255 to go back.
    return content.track != nullptr
               ? juce::Colour ((juce::uint32)content.track->getVideoKeyColor()).getFloatRed()
               : 0.0;
}

double Pad::getVideoKeyColorG() const
{
    return content.track != nullptr
               ? juce::Colour ((juce::uint32)content.track->getVideoKeyColor()).getFloatGreen()
               : 0.0;
}

double Pad::getVideoKeyColorB() const
{
    return content.track != nullptr
               ? juce::Colour ((juce::uint32)content.track->getVideoKeyColor()).getFloatBlue()
               : 0.0;
}

void Pad::setVideoKeyColorR (double value)
{
    // With no colour to change, the outputs are still posted, which puts the control back to 0.
    if (content.track == nullptr)
        return postKeyColourOutputs();
    // Starts from the stored colour, so that moving one component leaves the other two and alpha
    // as they are.
    const juce::Colour c ((juce::uint32)content.track->getVideoKeyColor());
    // Expects 0 to 1 and rounds to the nearest byte: 0.2 becomes 51 and 1.0 becomes 255.
    setKeyColour (juce::Colour ((juce::uint8)juce::roundToInt (value * 255.0), c.getGreen(), c.getBlue(),
                                c.getAlpha()));
}

void Pad::setVideoKeyColorG (double value)
{
    if (content.track == nullptr)
        return postKeyColourOutputs();
    const juce::Colour c ((juce::uint32)content.track->getVideoKeyColor());
    // Only green is replaced; the argument order is red, green, blue, alpha.
    setKeyColour (
        juce::Colour (c.getRed(), (juce::uint8)juce::roundToInt (value * 255.0), c.getBlue(), c.getAlpha()));
}

void Pad::setVideoKeyColorB (double value)
{
    if (content.track == nullptr)
        return postKeyColourOutputs();
    const juce::Colour c ((juce::uint32)content.track->getVideoKeyColor());
    // Blue is the third argument here, with alpha carried over last.
    setKeyColour (
        juce::Colour (c.getRed(), c.getGreen(), (juce::uint8)juce::roundToInt (value * 255.0), c.getAlpha()));
}

// The one place that stores a key colour, shared by the text setter and the three component
// setters. It uses content.track without a test, so callers must have made sure that media are
// loaded.
void Pad::setKeyColour (juce::Colour colour)
{
    // A colour equal to the stored one, as the setter's result tells, ends here with no notice and
    // no post.
    if (content.track->setVideoKeyColor (static_cast<int> (colour.getARGB()), saveRowChanges))
    {
        notifyListeners ([this] (Listener& l) { l.videoParametersChanged (this); });
        // All four outputs go out even if one component moved, because the text form contains
        // every component.
        postKeyColourOutputs();
    }
}

// Reads each value afresh through the getters, so it suits both a changed colour and a refused
// one. It is also valid on an empty pad, where the getters supply the fallbacks.
void Pad::postKeyColourOutputs()
{
    setStringOutput (PadControlId::videoKeyColor, getVideoKeyColor());
    postNormal (PadControlId::videoKeyColorR, getVideoKeyColorR());
    postNormal (PadControlId::videoKeyColorG, getVideoKeyColorG());
    postNormal (PadControlId::videoKeyColorB, getVideoKeyColorB());
}

int Pad::getVideoSlotIndex() const
{
    return gridKind == loopGrid ? row + column * getLoopGridWidth() : row;
}

double Pad::getVideoMediaPosition() const noexcept
{
    // Taken from the processor, not from the rows: without one there is no playback and the
    // position is 0.0.
    return content.processor != nullptr ? content.processor->getPlayPositionMs() : 0.0;
}

bool Pad::getTimelineFlag() const
{
    // A recorded sequence rules the flag out before the edition is looked at.
    if (content.sequencer != nullptr && content.sequencer->hasSequence())
        return false;
    // So the flag is true only for a pad without a sequence, in a session where this feature is
    // off. It is the same feature that lists the video controls.
    return !session.isFeatureEnabled ("Selkirt");
}

// Splits the drum pads into a left and a right half, sending the left to the first mixer channel
// and the right to the last.
int Pad::getDefaultDrumChannel() const
{
    const int columns = session.getColumnCount();
    const int half = juce::roundToInt (columns / 2.0);
    // With 8 columns half is 4, so display columns 0 to 3 give channel 0 and the rest give channel
    // 7.
    return getDisplayColumn() < half ? 0 : columns - 1;
}

void Pad::reapplyReplayQuantize()
{
    // A pad row says what the pad stores: one given to the pad while its media still load is not applied
    // yet, and the pad's flag still tells of what it held before.
    const bool follows = content.padRow != nullptr ? content.padRow->getReplaySequenceQuantize() < 0.0
                                                   : content.replayQuantizeFollowsSession;
    // Goes through the ordinary setter with the negative value that means "follow the session". A
    // pad with a value of its own is left untouched.
    if (follows)
        setReplaySequenceQuantizeValue (-1.0);
}

// Copies this pad to a drum pad given as one integer, since an integer control can carry only one
// value. The upper 16 bits are the first grid coordinate and the lower 16 the second, both counted
// from 0.
void Pad::sendToDrumPad (int position)
{
    // An empty pad has nothing to send and must not overwrite the target with its emptiness.
    if (content.mediaPath.isEmpty())
        return;
    // For example 131075, which is 0x00020003, asks for the coordinates 2 and 3.
    auto* target = session.getGridPad (drumGrid, position >> 16, position & 0xffff);
    // A position without a pad is ignored, and a pad is never duplicated onto itself.
    if (target == nullptr || target == this)
        return;
    // The copy is made by the target, which reads from this pad.
    target->duplicateFrom (*this);
}

} // namespace torvane_engine
