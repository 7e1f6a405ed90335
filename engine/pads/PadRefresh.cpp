// The pad's full refresh from its rows, and the shader inputs of a generator pad kept in its pad row.

#include "engine/pads/Pad.h"

#include "engine/graph/PadAudioProcessor.h"
#include "engine/pads/PadSession.h"

#include "library/SamplePad.h"
#include "library/SampleTrack.h"

namespace torvane_engine
{

// Works in three cases. With a track and a pad row, everything is posted. With a track but no pad
// row, the gain, colour, artwork and envelope steps are skipped. Without a track, the outputs go
// to defaults and the name comes from the media path. The steps after the branches run in all
// three cases.
void Pad::refreshFromRows()
{
    const bool videoEdition = session.isFeatureEnabled ("Selkirt");
    const bool speedFactorFeature = session.isFeatureEnabled ("SpeedFactor");
    auto* track = content.track.get();
    auto* substitute = content.substituteTrack.get();
    auto* padRow = content.padRow.get();
    // The substitute, when there is one, supplies the beats, key, instrument and envelope. The
    // name, id, artwork and video data still come from the track itself.
    auto* audio = substitute != nullptr ? substitute : track;

    // Both branches call this right after they set the beat count.
    const auto postTempoOutputs = [this]
    {
        postReal (PadControlId::mediaBpm, getMediaBpm());
        postLogic (PadControlId::doubleBpmEnabled, isDoubleBpmEnabled());
        postLogic (PadControlId::halveBpmEnabled, isHalveBpmEnabled());
    };

    if (track != nullptr)
    {
        setStringOutput (PadControlId::mediaName, track->getName());
        // The id is the table name, a colon and the row id. Media without a track gets
        // "filesystem:" and its path instead, so the prefix tells the two kinds apart.
        setStringOutput (PadControlId::mediaId,
                         samples::SampleTrack::getTableName() + ":" + juce::String (track->getId()));
        setMediaBeatsCount (audio->getBeats());
        postTempoOutputs();
        postInteger (PadControlId::recordLength, content.recordLengthIndex);
        setStringOutput (PadControlId::recordLengthString, juce::String (content.recordLengthBeats));
        if (videoEdition)
        {
            postKeyColourOutputs();
            postLogic (PadControlId::videoKeyOnOff, isVideoKeyOn());
            postNormal (PadControlId::videoKeyParam1, getVideoKeyParam1());
            postNormal (PadControlId::videoKeyParam2, getVideoKeyParam2());
            postNormal (PadControlId::videoScale, getVideoScale());
            postNormal (PadControlId::videoXPosition, getVideoXPosition());
            postNormal (PadControlId::videoYPosition, getVideoYPosition());
        }
        postInteger (PadControlId::mediaTypeId, getMediaTypeId());

        if (padRow != nullptr)
        {
            setStringOutput (PadControlId::mediaKey, audio->getKeyName());
            setMediaInstrumentId (static_cast<int> (audio->getInstrumentId()));
            setStringOutput (PadControlId::mediaInstrument, audio->getInstrumentName());

            if (gridKind == drumGrid)
            {
                // -1 means no mixer channel and stays when neither feature is on. "Selkirt" is
                // tested first, so with both features on a stored channel 9 becomes 7, while with
                // "Drumming" alone it stays 9.
                int channel = -1;
                if (videoEdition)
                    channel = juce::jlimit (0, 7, padRow->getMixerChannel());
                else if (session.isFeatureEnabled ("Drumming"))
                    channel = juce::jlimit (0, 9, padRow->getMixerChannel());
                session.routeDrumPad (*this, channel);
                applyMixerChannel (channel);
            }

            // The row's gain runs from 0 to 2 and the control from 0 to 1. A stored 1.0 gives 0.5,
            // the same value an empty pad gets below, and a stored 3.0 is held at 1.0.
            setGain (juce::jlimit (0.0, 1.0, padRow->getGain() / 2.0));
            applyReverse (padRow->getReverse() != 0);
            setPanning (padRow->getPan());
            setTranspose (static_cast<int> (padRow->getPitch()));
            // The cast cuts off the fraction, so the small addend keeps a product just under a
            // whole number from losing one: 4.9999 becomes 5.0009 and then 5.
            setRepeatFrequency (static_cast<int> (padRow->getRepeat() * 10.0f + 0.001f));

            // Asked of the session for loop and drum pads alike. For a drum pad this comes after
            // the routing above.
            const int channel = session.getPadMixerChannelIndex (*this);
            // Sets the colour the channel already has, unsaved, because doing so makes the
            // channel's pads post their colour outputs again. A channel that does not exist gives
            // no colour and is skipped.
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
                // A negative width or height shows as "~". Otherwise 1920 and 1080 give
                // "1920x1080".
                setStringOutput (PadControlId::mediaVideoResolution,
                                 width < 0 || height < 0
                                     ? juce::String ("~")
                                     : juce::String (width) + "x" + juce::String (height));
                setMediaVideoCategoryId (category);
                setStringOutput (PadControlId::mediaVideoCategory, track->getVideoCategoryName());
            }

            // The thumbnail's path is looked up only when the artwork itself has a path, so both
            // outputs are empty together when it has none.
            const auto artwork = track->getArtworkFilePath (false);
            setStringOutput (PadControlId::artworkThumbPath,
                             artwork.isNotEmpty() ? track->getArtworkFilePath (true) : "");
            setStringOutput (PadControlId::artworkPath, artwork);

            auto& envelope = content.envelope;
            // The beat step and the snap flag are not in the row. They are read before setDefaults
            // and put back after it, so that a refresh keeps them.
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
            // The row's sustain is the envelope's level.
            envelope.setLevel (static_cast<float> (audio->getSustain()));
            envelope.setRelease (static_cast<float> (audio->getRelease()));
            content.appliedEnvelope = envelope;
            // A copy of the six values, so that each call below passes what the envelope holds
            // here, even if an earlier call changes the envelope.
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
            // A web path keeps its extension and a file path loses it: a path ending in
            // "/clip.mp4" gives "clip.mp4", while the file "kick.wav" gives "kick".
            const auto name = juce::URL::isProbablyAWebsiteURL (path)
                                  ? path.fromLastOccurrenceOf ("/", false, false)
                                  : juce::File (path).getFileNameWithoutExtension();
            setStringOutput (PadControlId::mediaName, name);
            setStringOutput (PadControlId::mediaId, "filesystem:" + path);
        }
        else
        {
            setStringOutput (PadControlId::mediaName, {});
            setStringOutput (PadControlId::mediaId, {});
        }
        setMediaBeatsCount (0);
        postTempoOutputs();
        setStringOutput (PadControlId::mediaKey, {});
        postInteger (PadControlId::mediaInstrumentId, getMediaInstrumentId());
        postInteger (PadControlId::mediaSampleTypeId, getMediaSampleTypeId());
        setStringOutput (PadControlId::mediaInstrument, {});
        setStringOutput (PadControlId::playPosition, {});
        postInteger (PadControlId::mixerChannel, session.getPadMixerChannelIndex (*this));

        setGain (0.5);
        applyReverse (false);
        setPanning (0.5);
        setTranspose (0);
        setRepeatFrequency (0);
        applyReverse (false);
        setPlayModeId (toNumber (PadPlayMode::invalid));
        setTempoFollow (true);
        if (speedFactorFeature)
            setSpeedFactor (1.0);
        refreshColorOutputs();
        setTimeStretch (true);

        setStringOutput (PadControlId::artworkThumbPath, {});
        setStringOutput (PadControlId::artworkPath, {});
        postInteger (PadControlId::mediaTypeId, 0);
        if (videoEdition)
        {
            setStringOutput (PadControlId::mediaVideoResolution, {});
            postInteger (PadControlId::mediaVideoCategoryId, getMediaVideoCategoryId());
            setStringOutput (PadControlId::mediaVideoCategory, {});
            postKeyColourOutputs();
            postLogic (PadControlId::videoKeyOnOff, isVideoKeyOn());
            // Offsets 0 to 4 count on from videoKeyParam1, so the order of these control ids
            // matters here.
            for (int offset = 0; offset < 5; ++offset) // the key's parameters, scale and position
                postNormal (padControlAt (PadControlId::videoKeyParam1, offset), 0.0);
        }
    }

    setStringOutput (PadControlId::mediaPath, content.mediaPath);
    setStringOutput (PadControlId::audioSubstituteMediaPath,
                     substitute != nullptr ? substitute->getFilePath() : "");
    setStringOutput (PadControlId::audioSubstituteMediaName,
                     substitute != nullptr ? substitute->getName() : "");

    postLogic (PadControlId::play, content.playing);
    postLogic (PadControlId::state, content.state);
    refreshPadStateOutputs (false);

    // -1 is the number of PadPlayMode::invalid and stays when there is no pad row. The test is on
    // the pad row, not on the track.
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
    // An unchanged mode is just posted again; a changed one goes through setPlayModeId.
    if (mode == content.playModeId)
        postInteger (PadControlId::playModeId, mode);
    else
        setPlayModeId (mode);

    postLogic (PadControlId::hasAudioSubstitute, hasAudioSubstitute());
    postLogic (PadControlId::isMediaEditable, isMediaEditable());

    postShaderValues();

    // Does the progress timer's work once now, without waiting for its next tick.
    timerCallback (progressTimer);
}

// Shader inputs

void Pad::declareShaderInputs (const std::vector<ShaderInput>& inputs)
{
    // The new list replaces the old one, and its order sets the numbering: control n reads the
    // entry at index n - 1.
    shaderInputs.clear();
    for (const auto& input : inputs)
    {
        // The var made from this pointer below takes shared ownership of the object, so it is not
        // deleted here.
        auto* object = new juce::DynamicObject();
        object->setProperty ("type", input.type);
        object->setProperty ("name", input.name);
        object->setProperty ("normalValue", input.normalValue);
        shaderInputs.add (juce::var (object));
    }
    setStringOutput (PadControlId::declareIsfControls, juce::JSON::toString (juce::var (shaderInputs), true));
    // What the controls read changes with the inputs: before them, every control read 0.
    postShaderValues();
}

// Posts inputs 1 to 4, each as a float and as a bool whatever its declared type. Does nothing
// without the "Selkirt" feature.
void Pad::postShaderValues()
{
    if (!session.isFeatureEnabled ("Selkirt"))
        return;
    for (int n = 1; n <= 4; ++n)
    {
        // Float and bool control ids alternate, hence the step of two: inputs 1, 2, 3 and 4 use
        // offsets 0, 2, 4 and 6 from the first id of their kind.
        postNormal (padControlAt (PadControlId::videoIsfFloatControl1, 2 * (n - 1)), getShaderFloatValue (n));
        postLogic (padControlAt (PadControlId::videoIsfBoolControl1, 2 * (n - 1)), getShaderBoolValue (n));
    }
}

// Takes a 0-based index, unlike the 1-based n of the value methods. Gives an empty name outside
// the list or for an entry without one.
juce::String Pad::getShaderInputName (int index) const
{
    if (index < 0 || index >= shaderInputs.size())
        return {};
    const auto& input = shaderInputs.getReference (index);
    return input.isObject() && input.hasProperty ("name") ? input["name"].toString() : juce::String();
}

// Without a pad row the result is a void var, which is not an object, so readers find no stored
// value in it.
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

// A stored number converts too: 0 gives false and 0.3 gives true.
bool Pad::getShaderBoolValue (int n) const
{
    return static_cast<bool> (shaderValue (n));
}

// Reads the whole state, changes one name in it and writes it all back, so values stored under
// other names stay. Ignored without a pad row, with n out of range or for an input without a name,
// since the name is the key.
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
        // The text written below is made from state, so state must refer to the new object or the
        // value set in it would be lost.
        state = replaced;
    }
    object->setProperty (name, value);
    // Listeners hear of the change only when the row's setter returns true.
    if (content.padRow->setGeneratorState (juce::JSON::toString (state, true), saveRowChanges))
        notifyListeners ([this] (Listener& l) { l.shaderValuesChanged (this); });
}

// Stores the value without posting the control's output; setShaderFloat does both.
void Pad::setShaderFloatValue (int n, double value)
{
    writeShaderValue (n, value);
}

void Pad::setShaderBoolValue (int n, bool value)
{
    writeShaderValue (n, value);
}

// Posts the value read back, not the one passed in. If the write was ignored, as without a pad
// row, the output shows what the input still reads.
void Pad::setShaderFloat (int n, double value)
{
    setShaderFloatValue (n, value);
    postNormal (padControlAt (PadControlId::videoIsfFloatControl1, 2 * (n - 1)), getShaderFloatValue (n));
}

// Works as setShaderFloat does, on the bool control: input 3 posts at offset 4 from the first bool
// id.
void Pad::setShaderBool (int n, bool value)
{
    setShaderBoolValue (n, value);
    postLogic (padControlAt (PadControlId::videoIsfBoolControl1, 2 * (n - 1)), getShaderBoolValue (n));
}

} // namespace torvane_engine
