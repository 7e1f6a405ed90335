// The pad's full refresh from its rows, and the shader inputs of a generator pad kept in its pad row.

#include "engine/pads/Pad.h"

#include "engine/graph/PadAudioProcessor.h"
#include "engine/pads/PadSession.h"

#include "library/SamplePad.h"
#include "library/SampleTrack.h"

namespace torvane_engine
{

void Pad::refreshFromRows()
{
    const bool videoEdition = session.isFeatureEnabled ("Selkirt");
    const bool speedFactorFeature = session.isFeatureEnabled ("SpeedFactor");
    auto* track = content.track.get();
    auto* substitute = content.substituteTrack.get();
    auto* padRow = content.padRow.get();
    auto* audio = substitute != nullptr ? substitute : track;

    const auto postTempoOutputs = [this]
    {
        postReal (mediaBpmControl, getMediaBpm());
        postLogic (87, isDoubleBpmEnabled());
        postLogic (89, isHalveBpmEnabled());
    };

    if (track != nullptr)
    {
        setStringOutput (mediaNameControl, track->getName());
        setStringOutput (mediaIdOutput,
                         samples::SampleTrack::getTableName() + ":" + juce::String (track->getId()));
        setMediaBeatsCount (audio->getBeats());
        postTempoOutputs();
        postInteger (77, content.recordLengthIndex);
        setStringOutput (78, juce::String (content.recordLengthBeats));
        if (videoEdition)
        {
            postKeyColourOutputs();
            postLogic (96, isVideoKeyOn());
            postNormal (101, getVideoKeyParam1());
            postNormal (102, getVideoKeyParam2());
            postNormal (103, getVideoScale());
            postNormal (104, getVideoXPosition());
            postNormal (105, getVideoYPosition());
        }
        postInteger (mediaTypeIdControl, getMediaTypeId());

        if (padRow != nullptr)
        {
            setStringOutput (mediaKeyControl, audio->getKeyName());
            setMediaInstrumentId (static_cast<int> (audio->getInstrumentId()));
            setStringOutput (mediaInstrumentControl, audio->getInstrumentName());

            if (gridKind == drumGrid)
            {
                int channel = -1;
                if (videoEdition)
                    channel = juce::jlimit (0, 7, padRow->getMixerChannel());
                else if (session.isFeatureEnabled ("Drumming"))
                    channel = juce::jlimit (0, 9, padRow->getMixerChannel());
                session.routeDrumPad (*this, channel);
                applyMixerChannel (channel);
            }

            setGain (juce::jlimit (0.0, 1.0, padRow->getGain() / 2.0));
            applyReverse (padRow->getReverse() != 0);
            setPanning (padRow->getPan());
            setTranspose (static_cast<int> (padRow->getPitch()));
            setRepeatFrequency (static_cast<int> (padRow->getRepeat() * 10.0f + 0.001f));

            const int channel = session.getPadMixerChannelIndex (*this);
            if (const auto colour = session.getMixerChannelColorId (channel))
                session.setMixerChannelColorId (channel, *colour, false);
            refreshColorOutputs();

            setTempoFollow (padRow->getTempoFollow() != 0);
            if (speedFactorFeature)
                setSpeedFactor (padRow->getSpeedFactor());
            setMuteAudio (padRow->getMuteAudio() != 0);

            if (videoEdition)
            {
                const int category = static_cast<int> (track->getVideoCategoryId());
                setMediaVideoCategoryId (category);
                const int width = track->getVideoWidth(), height = track->getVideoHeight();
                setStringOutput (mediaVideoResolutionControl,
                                 width < 0 || height < 0
                                     ? juce::String ("~")
                                     : juce::String (width) + "x" + juce::String (height));
                setMediaVideoCategoryId (category);
                setStringOutput (mediaVideoCategoryControl, track->getVideoCategoryName());
            }

            const auto artwork = track->getArtworkFilePath (false);
            setStringOutput (artworkThumbPathControl,
                             artwork.isNotEmpty() ? track->getArtworkFilePath (true) : "");
            setStringOutput (artworkPathOutput, artwork);

            auto& envelope = content.envelope;
            const float beatStep = envelope.getBeatStep();
            const bool snap = envelope.getSnapToBeat();
            envelope.setDefaults();
            envelope.setSnapToBeat (snap);
            envelope.setBeatStep (beatStep);
            content.endChanged = true;
            envelope.setStart (static_cast<float> (audio->getStart()));
            envelope.setEnd (static_cast<float> (audio->getEnd()));
            envelope.setAttack (static_cast<float> (audio->getAttack()));
            envelope.setDecay (static_cast<float> (audio->getDecay()));
            envelope.setLevel (static_cast<float> (audio->getSustain()));
            envelope.setRelease (static_cast<float> (audio->getRelease()));
            content.appliedEnvelope = envelope;
            const AdsrParameters stored = envelope;
            applyEnvelopeValue (envelopeStart, stored.start, true);
            applyEnvelopeValue (envelopeEnd, stored.end, true);
            applyEnvelopeValue (envelopeAttack, stored.attack, true);
            applyEnvelopeValue (envelopeDecay, stored.decay, true);
            applyEnvelopeValue (envelopeSustain, stored.level, true);
            applyEnvelopeValue (envelopeRelease, stored.release, true);
        }
    }
    else
    {
        const auto& path = content.mediaPath;
        if (path.isNotEmpty())
        {
            const auto name = juce::URL::isProbablyAWebsiteURL (path)
                                  ? path.fromLastOccurrenceOf ("/", false, false)
                                  : juce::File (path).getFileNameWithoutExtension();
            setStringOutput (mediaNameControl, name);
            setStringOutput (mediaIdOutput, "filesystem:" + path);
        }
        else
        {
            setStringOutput (mediaNameControl, {});
            setStringOutput (mediaIdOutput, {});
        }
        setMediaBeatsCount (0);
        postTempoOutputs();
        setStringOutput (mediaKeyControl, {});
        postInteger (mediaInstrumentIdControl, getMediaInstrumentId());
        postInteger (mediaSampleTypeIdControl, getMediaSampleTypeId());
        setStringOutput (mediaInstrumentControl, {});
        setStringOutput (playPositionOutput, {});
        postInteger (90, session.getPadMixerChannelIndex (*this));

        setGain (0.5);
        applyReverse (false);
        setPanning (0.5);
        setTranspose (0);
        setRepeatFrequency (0);
        applyReverse (false);
        setPlayModeId (-1);
        setTempoFollow (true);
        if (speedFactorFeature)
            setSpeedFactor (1.0);
        refreshColorOutputs();
        setTimeStretch (true);

        setStringOutput (artworkThumbPathControl, {});
        setStringOutput (artworkPathOutput, {});
        postInteger (mediaTypeIdControl, 0);
        if (videoEdition)
        {
            setStringOutput (mediaVideoResolutionControl, {});
            postInteger (mediaVideoCategoryIdControl, getMediaVideoCategoryId());
            setStringOutput (mediaVideoCategoryControl, {});
            postKeyColourOutputs();
            postLogic (96, isVideoKeyOn());
            for (juce::uint16 id = 101; id <= 105; ++id)
                postNormal (id, 0.0);
        }
    }

    setStringOutput (mediaPathControl, content.mediaPath);
    setStringOutput (audioSubstituteMediaPathControl, substitute != nullptr ? substitute->getFilePath() : "");
    setStringOutput (audioSubstituteMediaNameControl, substitute != nullptr ? substitute->getName() : "");

    postLogic (playControl, content.playing);
    postLogic (stateControl, content.state);
    refreshPadStateOutputs (false);

    int mode = -1;
    if (padRow != nullptr)
    {
        mode = padRow->getPlayModeId();
        setQuantizeValue (padRow->getQuantize());
        setReplaySequenceQuantizeValue (padRow->getReplaySequenceQuantize());
    }
    else
    {
        setQuantizeValue (-1.0);
        setReplaySequenceQuantizeValue (-1.0);
    }
    if (mode == content.playModeId)
        postInteger (playModeIdControl, mode);
    else
        setPlayModeId (mode);

    postLogic (hasAudioSubstituteOutput, hasAudioSubstitute());
    postLogic (20, isMediaEditable());

    if (videoEdition)
        for (int n = 1; n <= 4; ++n)
        {
            postNormal (static_cast<juce::uint16> (105 + 2 * n), getShaderFloatValue (n));
            postLogic (static_cast<juce::uint16> (106 + 2 * n), getShaderBoolValue (n));
        }

    timerCallback (progressTimer);
}

// Shader inputs

void Pad::declareShaderInputs (const std::vector<ShaderInput>& inputs)
{
    shaderInputs.clear();
    for (const auto& input : inputs)
    {
        auto* object = new juce::DynamicObject();
        object->setProperty ("type", input.type);
        object->setProperty ("name", input.name);
        object->setProperty ("normalValue", input.normalValue);
        shaderInputs.add (juce::var (object));
    }
    setStringOutput (declareIsfControlsControl, juce::JSON::toString (juce::var (shaderInputs), true));
}

juce::String Pad::getShaderInputName (int index) const
{
    if (index < 0 || index >= shaderInputs.size())
        return {};
    const auto& input = shaderInputs.getReference (index);
    return input.isObject() && input.hasProperty ("name") ? input["name"].toString() : juce::String();
}

juce::var Pad::readGeneratorState() const
{
    return content.padRow != nullptr ? content.padRow->getGeneratorState() : juce::var();
}

juce::var Pad::shaderValue (int n) const
{
    if (content.padRow == nullptr || n < 1 || n > shaderInputs.size())
        return false;
    const auto state = readGeneratorState();
    const auto name = getShaderInputName (n - 1);
    if (name.isNotEmpty() && state.isObject() && state.hasProperty (name))
        return state[juce::Identifier (name)];
    return shaderInputs.getReference (n - 1)["normalValue"];
}

double Pad::getShaderFloatValue (int n) const
{
    return static_cast<double> (shaderValue (n));
}

bool Pad::getShaderBoolValue (int n) const
{
    return static_cast<bool> (shaderValue (n));
}

void Pad::writeShaderValue (int n, const juce::var& value)
{
    if (content.padRow == nullptr || n < 1 || n > shaderInputs.size())
        return;
    const auto name = getShaderInputName (n - 1);
    if (name.isEmpty())
        return;
    auto state = readGeneratorState();
    // A state that is not an object is replaced by one.
    auto* object = state.getDynamicObject();
    juce::var replaced;
    if (object == nullptr || state.isArray())
    {
        replaced = juce::var (new juce::DynamicObject());
        object = replaced.getDynamicObject();
        state = replaced;
    }
    object->setProperty (name, value);
    if (content.padRow->setGeneratorState (juce::JSON::toString (state, true), saveRowChanges))
        notifyListeners ([this] (Listener& l) { l.shaderValuesChanged (this); });
}

void Pad::setShaderFloatValue (int n, double value)
{
    writeShaderValue (n, value);
}

void Pad::setShaderBoolValue (int n, bool value)
{
    writeShaderValue (n, value);
}

void Pad::setShaderFloat (int n, double value)
{
    setShaderFloatValue (n, value);
    postNormal (static_cast<juce::uint16> (105 + 2 * n), getShaderFloatValue (n));
}

void Pad::setShaderBool (int n, bool value)
{
    setShaderBoolValue (n, value);
    postLogic (static_cast<juce::uint16> (106 + 2 * n), getShaderBoolValue (n));
}

} // namespace torvane_engine
