// The pad's controls: its address and container name, the table of its numbered controls and the
// adapters' getters and setters that only read or write the pad's rows, processor and settings.

#include "engine/pads/Pad.h"

#include "engine/graph/PadAudioProcessor.h"
#include "engine/pads/PadSession.h"
#include "engine/session/DeviceMapper.h"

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
    bool isHiddenControl (uint32_t id, bool videoEdition) noexcept
    {
        if (id == 18 || id == 19 || id == 23 || id == 25 || id == 53)
            return true;
        const bool videoOnly = id == 12 || (id >= 92 && id <= 105) || (id >= 107 && id <= 114);
        return videoOnly && !videoEdition;
    }

} // namespace

juce::String Pad::getContainerName() const
{
    if (gridKind == loopGrid)
        return "PadColumn" + juce::String (column + 1);
    if (gridKind == drumGrid)
        return "DrummingPadColumn" + juce::String (column - getLoopGridWidth() + 1);
    return {};
}

void Pad::registerControls()
{
    setAddress (familyByte, deviceByte, getContainerName());
    addControls();
    if (auto* centre = control::ControlCenter::getInstance())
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

    const bool videoEdition = session.isFeatureEnabled ("Selkirt");
    const bool speedFactor = session.isFeatureEnabled ("SpeedFactor");
    const auto add = [this, videoEdition] (control::Control* adapter, uint32_t id, const char* name,
                                           const char* label, int32_t direction)
    { addControl (adapter, id, name, label, direction, isHiddenControl (id, videoEdition)); };
    constexpr auto in = Direction::in;
    constexpr auto out = Direction::out;
    constexpr auto inOut = Direction::inOut;

    add (new SV (this, &Pad::getMediaPathText, &Pad::setMediaPath), 1, "MediaPath", "Media Path", inOut);
    add (new SV (this, &Pad::getMediaId, &Pad::setMediaId), 2, "MediaId", "Media ID", inOut);
    add (new SO (this, &Pad::getAudioSubstituteMediaPath), 3, "AudioSubstituteMediaPath",
         "Audio Substitute MediaPath", out);
    add (new TI (this, &Pad::revealMediaPath), 18, "RevealMediaPath", "Reveal Media Path", in);
    add (new TI (this, &Pad::revealAudioSubstituteMediaPath), 19, "RevealAudioSubstituteMediaPath",
         "Reveal Audio Substitute Media Path", in);
    add (new LO (this, &Pad::isMediaEditable), 20, "IsMediaEditable", "Is Media Editable", out);
    add (new TI (this, &Pad::editMedia), 21, "EditMedia", "Edit Media", in);
    add (new TI (this, &Pad::requestReloadMedia), 23, "ReloadMedia", "Reload Media", in);
    add (new SV (this, &Pad::getMediaName, &Pad::setMediaName), 5, "MediaName", "Media Name", inOut);
    add (new SO (this, &Pad::getAudioSubstituteMediaName), 4, "AudioSubstituteMediaName",
         "Audio Substitute Media Name", out);
    add (new IV (this, &Pad::getMediaBeatsCount, &Pad::setMediaBeatsCount), 6, "MediaBeatsCount",
         "Media Beats Count", inOut);
    add (new RV (this, &Pad::getMediaBpm, &Pad::setMediaBpm), 7, "MediaBpm", "Media BPM", inOut);
    add (new SV (this, &Pad::getMediaKey, &Pad::setMediaKey), 9, "MediaKey", "Media Key", inOut);
    add (new SO (this, &Pad::getMediaVideoResolution), 17, "MediaVideoResolution",
         "Media Video Resolution (width)x(height)", out);
    add (new IV (this, &Pad::getMediaInstrumentId, &Pad::setMediaInstrumentId), 10, "MediaInstrumentId",
         "Media Instrument Id", inOut);
    add (new SO (this, &Pad::getMediaInstrument), 11, "MediaInstrument", "Media Instrument", out);
    add (new IV (this, &Pad::getMediaSampleTypeId, &Pad::setMediaSampleTypeId), 14, "MediaSampleTypeId",
         "Media Sample Type Id", inOut);
    add (new IO (this, &Pad::getMediaTypeId), 8, "MediaTypeId", "Media Type Id", out);
    add (new SO (this, &Pad::getMediaDuration), 15, "MediaDuration", "Media Duration", out);
    add (new LO (this, &Pad::getMediaLoading), 16, "MediaLoading", "Media Loading", out);
    add (new LO (this, &Pad::hasAudioSubstitute), 22, "HasAudioSubstitute", "Has an Audio Substitute", out);
    add (new SO (this, &Pad::getPlayingPackTrackId), 49, "PlayingPackTrackId", "Playing Pack Track Id", out);
    add (new LV (this, &Pad::isTempoFollow, &Pad::setTempoFollow), 50, "TempoFollow", "Follow Tempo", inOut);
    add (new LV (this, &Pad::isTimeStretch, &Pad::setTimeStretch), 53, "TimeStretch",
         "Use TimeStretching (deprecated)", inOut);
    if (speedFactor)
    {
        add (new NV (this, &Pad::getSpeedFactor, &Pad::setSpeedFactorNormal), 51, "SpeedFactor",
             "Speed Factor", inOut);
        add (new SO (this, &Pad::getSpeedFactorValue), 52, "SpeedFactorValue", "Speed Factor Value", out);
    }
    add (new SO (this, &Pad::getPlayingTrackId), 48, "PlayingTrackId", "Playing Track Id", out);
    add (new TI (this, &Pad::unloadFromPack), 24, "Unload", "Unload", in);
    add (new TI (this, &Pad::unloadKeepingPack), 25, "UnloadWithoutRemovingFromPack",
         "Unload Without Removing FromPack", in);
    add (new TI (this, &Pad::requestUnloadAudioSubstitute), 26, "UnloadAudioSubstitute",
         "Unload Audio Substitute", in);
    add (new LV (this, &Pad::getState, &Pad::setState), 27, "State", "State", inOut);
    add (new LV (this, &Pad::isPlaying, &Pad::setPlay), 33, "Play", "Play", inOut);
    add (new IO (this, &Pad::getPadState), 29, "PadState",
         "PadState as 0:Empty, 1:Loaded, 2:Quantize, 3:Playing", out);
    add (new IO (this, &Pad::getPadColorState), 30, "PadColorState",
         "Pad Color as 0:Empty, 1:Playing, 2:blue, 3:light blue...", out);
    add (new TI (this, &Pad::select), 31, "Select", "Select Pad", in);
    add (new LV (this, &Pad::isPlaying, &Pad::setDirectPlayState), 28, "DirectPlayState",
         "Play Direct Without Quantize or Play Mode", inOut);
    add (new NI (this, &Pad::setPlayAndVolume), 34, "PlayAndVolume", "Play and Volume (velocity)", in);
    add (new NV (this, &Pad::getVolume, &Pad::setVolume), 35, "Volume", "Volume", inOut);
    add (new LV (this, &Pad::isMuteAudio, &Pad::setMuteAudio), 36, "MuteAudio", "Mute Audio", inOut);
    add (new LO (this, &Pad::isPressed), 37, "Pressed", "Pressed", out);
    add (new NV (this, &Pad::getNormalPlay, &Pad::setNormalPlay), 38, "NormalPlay", "Play With Velocity",
         inOut);
    add (new LV (this, &Pad::getPlayPauseState, &Pad::setPlayPause), 39, "PlayPause", "Play / Pause", inOut);
    add (new IV (this, &Pad::getPlayModeId, &Pad::setPlayModeId), 40, "PlayModeId", "Play Mode Id", inOut);
    add (new IV (this, &Pad::getColorId, &Pad::setColorId), 44, "ColorId", "Color Id", inOut);
    add (new SO (this, &Pad::getArtworkThumbPath), 47, "ArtworkThumbPath", "", out);
    add (new SV (this, &Pad::getArtworkPath, &Pad::requestArtworkPath), 45, "ArtworkPath", "", inOut);
    add (new TI (this, &Pad::requestResetArtwork), 46, "ResetArtwork", "Reset Artwork", in);
    add (new NV (this, &Pad::getMediaProgress, &Pad::setMediaProgress), 41, "MediaProgress", "MediaProgress",
         inOut);
    add (new NO (this, &Pad::getBeatProgress), 42, "BeatProgress", "BeatProgress", out);
    add (new SO (this, &Pad::getPlayPosition), 43, "PlayPosition", "Current Play Position", out);
    add (new SO (this, &Pad::getQuantizeValueString), 55, "QuantizeValueString", "Quantize Value String",
         out);
    add (new RV (this, &Pad::getQuantizeValue, &Pad::setQuantizeValue), 54, "QuantizeValue", "Quantize Value",
         inOut);
    add (new LO (this, &Pad::isQuantizePending), 56, "QuantizePending", "Quantized action is pending", out);
    add (new NV (this, &Pad::getStartPosition, &Pad::setStartPosition), 57, "StartPosition",
         "Normal Start Position", inOut);
    add (new NV (this, &Pad::getEndPosition, &Pad::setEndPosition), 58, "EndPosition", "Normal End Position",
         inOut);
    add (new NV (this, &Pad::getAttackControl, &Pad::setAttackControl), 59, "AttackControl", "AttackControl",
         inOut);
    add (new NV (this, &Pad::getDecayControl, &Pad::setDecayControl), 60, "DecayControl", "DecayControl",
         inOut);
    add (new NV (this, &Pad::getSustainControl, &Pad::setSustainControl), 61, "SustainControl",
         "SustainControl", inOut);
    add (new NV (this, &Pad::getReleaseControl, &Pad::setReleaseControl), 62, "ReleaseControl",
         "ReleaseControl", inOut);
    add (new TI (this, &Pad::resetAdsr), 63, "ResetADSR", "Reset ADSR", in);
    add (new NV (this, &Pad::getGain, &Pad::setGain), 64, "Gain", "Gain", inOut);
    add (new SO (this, &Pad::getGainStringValue), 65, "GainStringValue", "Gain String Value", out);
    add (new NV (this, &Pad::getPanning, &Pad::setPanning), 67, "Panning", "Panning", inOut);
    add (new LV (this, &Pad::isReverse, &Pad::setReverse), 66, "Reverse", "Reverse", inOut);
    add (new IV (this, &Pad::getRepeatFrequency, &Pad::setRepeatFrequency), 68, "RepeatFrequency",
         "Repeat Frequency", inOut);
    add (new SO (this, &Pad::getRepeatFrequencyString), 69, "RepeatFrequencyString",
         "Repeat Frequency String", out);
    add (new IV (this, &Pad::getTranspose, &Pad::setTranspose), 70, "Transpose", "Transpose In Semitones",
         inOut);
    addOutputTrigger (71, "PlayDenied", "Play Denied", isHiddenControl (71, videoEdition));
    addOutputTrigger (72, "FocusChangeDenied", "Focus Change Denied", isHiddenControl (72, videoEdition));
    add (new LV (this, &Pad::isRecordOn, &Pad::setRecordControl), 73, "Record", "Record", inOut);
    if (gridKind != drumGrid)
        add (new LV (this, &Pad::isRecordDrumPadsOn, &Pad::setRecordDrumPadsControl), 74, "RecordDrumPads",
             "Record Drumming Pads", inOut);
    add (new LO (this, &Pad::isRecordWait), 75, "RecordWait", "Quantized Wait For Recording", out);
    add (new LV (this, &Pad::isOverdub, &Pad::setOverdub), 76, "Overdub", "Record Overdub", inOut);
    add (new SO (this, &Pad::getRecordLengthString), 78, "RecordLengthString", "Record Length String", out);
    add (new IV (this, &Pad::getRecordLength, &Pad::setRecordLength), 77, "RecordLength", "Record Length",
         inOut);
    add (new NO (this, &Pad::getRecordProgress), 79, "RecordProgress", "Record Progress", out);
    add (new IO (this, &Pad::getRecordBeatCountDown), 80, "RecordBeatCountDown",
         "Record Start Beat Count Down", out);
    if (gridKind == loopGrid)
        add (new II (this, &Pad::sendToDrumPad), 81, "SendToDrumPad", "Send To Drum Pad", in);
    add (new RV (this, &Pad::getReplaySequenceQuantizeValue, &Pad::setReplaySequenceQuantizeValue), 82,
         "ReplaySequenceQuantizeValue", "Quantize Value For Sequence Replay", inOut);
    add (new TI (this, &Pad::dropBpm), 83, "DropBpm", "Drop Sample BPM", in);
    add (new TI (this, &Pad::calcBpm), 84, "CalcBpm", "Calculate Sample BPM from Loop", in);
    add (new TI (this, &Pad::toggleBpm), 85, "ToggleBpm", "Drop or calculate BPM from Loop", in);
    add (new TI (this, &Pad::doubleBpm), 86, "DoubleBpm", "Double Sample BPM", in);
    add (new LO (this, &Pad::isDoubleBpmEnabled), 87, "DoubleBpmEnabled", "Double BPM is enabled", out);
    add (new TI (this, &Pad::halveBpm), 88, "HalveBpm", "Halve Sample BPM", in);
    add (new LO (this, &Pad::isHalveBpmEnabled), 89, "HalveBpmEnabled", "Halve BPM is enabled", out);
    add (new IV (this, &Pad::getMixerChannelControl, &Pad::setMixerChannelControl), 90, "MixerChannel",
         "Mixer Channel", inOut);
    add (new IO (this, &Pad::getChannelRoute), 91, "ChannelRoute", "Channel Route", out);
    add (new IV (this, &Pad::getMediaVideoCategoryId, &Pad::setMediaVideoCategoryId), 12,
         "MediaVideoCategoryId", "Media VideoCategory Id", inOut);
    add (new SO (this, &Pad::getMediaVideoCategory), 13, "MediaVideoCategory", "Media VideoCategory", out);
    add (new NV (this, &Pad::getVideoHue, &Pad::setVideoHue), 92, "VideoHue", "Video Hue", inOut);
    add (new NV (this, &Pad::getVideoContrast, &Pad::setVideoContrast), 93, "VideoContrast", "Video Contrast",
         inOut);
    add (new NV (this, &Pad::getVideoBrightness, &Pad::setVideoBrightness), 94, "VideoBrightness",
         "Video Brightness", inOut);
    add (new NV (this, &Pad::getVideoSaturation, &Pad::setVideoSaturation), 95, "VideoSaturation",
         "Video Saturation", inOut);
    add (new LV (this, &Pad::isVideoKeyOn, &Pad::setVideoKeyOn), 96, "VideoKeyOnOff", "Video Key On/Off",
         inOut);
    add (new SV (this, &Pad::getVideoKeyColor, &Pad::setVideoKeyColor), 97, "VideoKeyColor",
         "Video Key Color", inOut);
    add (new NV (this, &Pad::getVideoKeyColorR, &Pad::setVideoKeyColorR), 98, "VideoKeyColorR",
         "Video Key Color R", inOut);
    add (new NV (this, &Pad::getVideoKeyColorG, &Pad::setVideoKeyColorG), 99, "VideoKeyColorG",
         "Video Key Color G", inOut);
    add (new NV (this, &Pad::getVideoKeyColorB, &Pad::setVideoKeyColorB), 100, "VideoKeyColorB",
         "Video Key Color B", inOut);
    add (new NV (this, &Pad::getVideoKeyParam1, &Pad::setVideoKeyParam1), 101, "VideoKeyParam1",
         "Video Key Param1", inOut);
    add (new NV (this, &Pad::getVideoKeyParam2, &Pad::setVideoKeyParam2), 102, "VideoKeyParam2",
         "Video Key Param2", inOut);
    add (new NV (this, &Pad::getVideoScale, &Pad::setVideoScale), 103, "VideoScale", "Video Scale", inOut);
    add (new NV (this, &Pad::getVideoXPosition, &Pad::setVideoXPosition), 104, "VideoXPosition",
         "video X Position", inOut);
    add (new NV (this, &Pad::getVideoYPosition, &Pad::setVideoYPosition), 105, "VideoYPosition",
         "video Y Position", inOut);
    add (new SO (this, &Pad::getDeclaredShaderInputs), 106, "DeclareISFControls", "DeclareISFControls", out);
    add (new NV (this, &Pad::getShaderFloatInput<1>, &Pad::setShaderFloatInput<1>), 107,
         "VideoISFFloatControl1", "Video ISF Float Control 1", inOut);
    add (new LV (this, &Pad::getShaderBoolInput<1>, &Pad::setShaderBoolInput<1>), 108, "VideoISFBoolControl1",
         "Video ISF Bool Control 1", inOut);
    add (new NV (this, &Pad::getShaderFloatInput<2>, &Pad::setShaderFloatInput<2>), 109,
         "VideoISFFloatControl2", "Video ISF Float Control 2", inOut);
    add (new LV (this, &Pad::getShaderBoolInput<2>, &Pad::setShaderBoolInput<2>), 110, "VideoISFBoolControl2",
         "Video ISF Bool Control 2", inOut);
    add (new NV (this, &Pad::getShaderFloatInput<3>, &Pad::setShaderFloatInput<3>), 111,
         "VideoISFFloatControl3", "Video ISF Float Control 3", inOut);
    add (new LV (this, &Pad::getShaderBoolInput<3>, &Pad::setShaderBoolInput<3>), 112, "VideoISFBoolControl3",
         "Video ISF Bool Control 3", inOut);
    add (new NV (this, &Pad::getShaderFloatInput<4>, &Pad::setShaderFloatInput<4>), 113,
         "VideoISFFloatControl4", "Video ISF Float Control 4", inOut);
    add (new LV (this, &Pad::getShaderBoolInput<4>, &Pad::setShaderBoolInput<4>), 114, "VideoISFBoolControl4",
         "Video ISF Bool Control 4", inOut);
}

// Media and row adapters

juce::String Pad::getAudioSubstituteMediaPath() const
{
    return content.substituteTrack != nullptr ? content.substituteTrack->getFilePath() : juce::String();
}

juce::String Pad::getAudioSubstituteMediaName() const
{
    return content.substituteTrack != nullptr ? content.substituteTrack->getName() : juce::String();
}

juce::String Pad::getMediaName() const
{
    return content.track != nullptr ? content.track->getName() : juce::String();
}

void Pad::setMediaName (const juce::String& name)
{
    if (content.track == nullptr)
        return;
    content.track->setName (name, saveRowChanges);
    setStringOutput (mediaNameControl, content.track->getName());
}

juce::String Pad::getMediaVideoResolution() const
{
    if (content.track == nullptr)
        return {};
    const auto dimension = [] (int n) { return n > 0 ? juce::String (n) : juce::String ("~"); };
    return dimension (content.track->getVideoWidth()) + "x" + dimension (content.track->getVideoHeight());
}

int Pad::getMediaInstrumentId() const
{
    const auto* audio = getAudioRow();
    return audio != nullptr ? static_cast<int> (audio->getInstrumentId()) : 0;
}

void Pad::setMediaInstrumentId (int id)
{
    if (auto* audio = getAudioRow())
    {
        audio->setInstrumentId (id, saveRowChanges);
        postInteger (mediaInstrumentIdControl, id);
        setStringOutput (mediaInstrumentControl, audio->getInstrumentName());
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
    if (auto* audio = getAudioRow())
    {
        audio->setTypeId (id, saveRowChanges);
        postInteger (mediaSampleTypeIdControl, id);
    }
}

int Pad::getMediaTypeId() const
{
    return content.track != nullptr ? content.track->getMediaTypeId() : 0;
}

juce::String Pad::getArtworkThumbPath() const
{
    return content.track != nullptr ? content.track->getArtworkFilePath (true) : juce::String();
}

int Pad::getMediaVideoCategoryId() const
{
    return content.track != nullptr ? static_cast<int> (content.track->getVideoCategoryId()) : 0;
}

void Pad::setMediaVideoCategoryId (int id)
{
    if (content.track == nullptr)
        return;
    content.track->setVideoCategoryId (id, saveRowChanges);
    postInteger (mediaVideoCategoryIdControl, id);
    setStringOutput (mediaVideoCategoryControl, content.track->getVideoCategoryName());
}

juce::String Pad::getMediaVideoCategory() const
{
    return content.track != nullptr ? content.track->getVideoCategoryName() : juce::String();
}

// Video adapters: written through to the track; a changed row tells the listeners.

template <typename Value>
void Pad::writeVideo (bool (samples::SampleTrack::*setter) (Value, bool), double value, juce::uint16 id,
                      double (Pad::*getter)() const)
{
    if (content.track != nullptr && ((*content.track).*setter) (static_cast<Value> (value), saveRowChanges))
        notifyListeners ([this] (Listener& l) { l.videoParametersChanged (this); });
    postNormal (id, (this->*getter)());
}

double Pad::getVideoHue() const
{
    return content.track != nullptr ? content.track->getVideoHue() : 0.5;
}

void Pad::setVideoHue (double value)
{
    writeVideo (&samples::SampleTrack::setVideoHue, value, 92, &Pad::getVideoHue);
}

double Pad::getVideoContrast() const
{
    return content.track != nullptr ? content.track->getVideoContrast() : 0.5;
}

void Pad::setVideoContrast (double value)
{
    writeVideo (&samples::SampleTrack::setVideoContrast, value, 93, &Pad::getVideoContrast);
}

double Pad::getVideoBrightness() const
{
    return content.track != nullptr ? content.track->getVideoBrightness() : 0.5;
}

void Pad::setVideoBrightness (double value)
{
    writeVideo (&samples::SampleTrack::setVideoBrightness, value, 94, &Pad::getVideoBrightness);
}

double Pad::getVideoSaturation() const
{
    return content.track != nullptr ? content.track->getVideoSaturation() : 0.5;
}

void Pad::setVideoSaturation (double value)
{
    writeVideo (&samples::SampleTrack::setVideoSaturation, value, 95, &Pad::getVideoSaturation);
}

bool Pad::isVideoKeyOn() const
{
    return content.track != nullptr && content.track->isVideoKeyEnabled();
}

void Pad::setVideoKeyOn (bool on)
{
    if (content.track != nullptr && content.track->setVideoKeyEnabled (on, saveRowChanges))
        notifyListeners ([this] (Listener& l) { l.videoParametersChanged (this); });
}

double Pad::getVideoKeyParam1() const
{
    return content.track != nullptr ? content.track->getVideoKeyParam1() : 0.0;
}

void Pad::setVideoKeyParam1 (double value)
{
    writeVideo (&samples::SampleTrack::setVideoKeyParam1, value, 101, &Pad::getVideoKeyParam1);
}

double Pad::getVideoKeyParam2() const
{
    return content.track != nullptr ? content.track->getVideoKeyParam2() : 0.0;
}

void Pad::setVideoKeyParam2 (double value)
{
    writeVideo (&samples::SampleTrack::setVideoKeyParam2, value, 102, &Pad::getVideoKeyParam2);
}

double Pad::getVideoScale() const
{
    return content.track != nullptr ? content.track->getVideoScale() : 0.0;
}

void Pad::setVideoScale (double value)
{
    writeVideo (&samples::SampleTrack::setVideoScale, value, 103, &Pad::getVideoScale);
}

double Pad::getVideoXPosition() const
{
    return content.track != nullptr ? content.track->getVideoXPosition() : 0.0;
}

void Pad::setVideoXPosition (double value)
{
    writeVideo (&samples::SampleTrack::setVideoXPosition, value, 104, &Pad::getVideoXPosition);
}

double Pad::getVideoYPosition() const
{
    return content.track != nullptr ? content.track->getVideoYPosition() : 0.0;
}

void Pad::setVideoYPosition (double value)
{
    writeVideo (&samples::SampleTrack::setVideoYPosition, value, 105, &Pad::getVideoYPosition);
}

juce::String Pad::getVideoKeyColor() const
{
    if (content.track == nullptr)
        return {};
    return juce::Colour (static_cast<juce::uint32> (content.track->getVideoKeyColor())).toString();
}

void Pad::setVideoKeyColor (const juce::String& text)
{
    const bool hexDigits = text.containsOnly ("0123456789abcdefABCDEF");
    if (content.track == nullptr || !((text.length() == 6 && hexDigits) || (text.length() == 8 && hexDigits)))
    {
        postKeyColourOutputs();
        return;
    }
    setKeyColour (juce::Colour::fromString (text));
}

double Pad::getVideoKeyColorR() const
{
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
    if (content.track == nullptr)
        return postKeyColourOutputs();
    const juce::Colour c ((juce::uint32)content.track->getVideoKeyColor());
    setKeyColour (juce::Colour ((juce::uint8)juce::roundToInt (value * 255.0), c.getGreen(), c.getBlue(),
                                c.getAlpha()));
}

void Pad::setVideoKeyColorG (double value)
{
    if (content.track == nullptr)
        return postKeyColourOutputs();
    const juce::Colour c ((juce::uint32)content.track->getVideoKeyColor());
    setKeyColour (
        juce::Colour (c.getRed(), (juce::uint8)juce::roundToInt (value * 255.0), c.getBlue(), c.getAlpha()));
}

void Pad::setVideoKeyColorB (double value)
{
    if (content.track == nullptr)
        return postKeyColourOutputs();
    const juce::Colour c ((juce::uint32)content.track->getVideoKeyColor());
    setKeyColour (
        juce::Colour (c.getRed(), c.getGreen(), (juce::uint8)juce::roundToInt (value * 255.0), c.getAlpha()));
}

void Pad::setKeyColour (juce::Colour colour)
{
    if (content.track->setVideoKeyColor (static_cast<int> (colour.getARGB()), saveRowChanges))
    {
        notifyListeners ([this] (Listener& l) { l.videoParametersChanged (this); });
        postKeyColourOutputs();
    }
}

void Pad::postKeyColourOutputs()
{
    setStringOutput (videoKeyColorControl, getVideoKeyColor());
    postNormal (98, getVideoKeyColorR());
    postNormal (99, getVideoKeyColorG());
    postNormal (100, getVideoKeyColorB());
}

int Pad::getVideoSlotIndex() const
{
    return gridKind == loopGrid ? row + column * getLoopGridWidth() : row;
}

double Pad::getVideoMediaPosition() const noexcept
{
    return content.processor != nullptr ? content.processor->getPlayPositionMs() : 0.0;
}

bool Pad::getTimelineFlag() const
{
    if (content.sequencer != nullptr && content.sequencer->hasSequence())
        return false;
    return !session.isFeatureEnabled ("Selkirt");
}

int Pad::getDefaultDrumChannel() const
{
    const int columns = session.getColumnCount();
    const int half = juce::roundToInt (columns / 2.0);
    return getDisplayColumn() < half ? 0 : columns - 1;
}

void Pad::reapplyReplayQuantize()
{
    if (content.replayQuantizeFollowsSession)
        setReplaySequenceQuantizeValue (-1.0);
}

void Pad::sendToDrumPad (int position)
{
    if (content.mediaPath.isEmpty())
        return;
    auto* target = session.getGridPad (drumGrid, position >> 16, position & 0xffff);
    if (target == nullptr || target == this)
        return;
    target->duplicateFrom (*this);
}

} // namespace torvane_engine
