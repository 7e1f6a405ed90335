/*
 * Drives a real pad through its setters and checks that a change reaches the pad's own state, the
 * library rows and the outputs posted to controls. A rig builds a temporary library, a WAV and a
 * prepared processor, then attaches the pad to them and records its posts through an output hook.
 * A test adjusts the session first, then loads the track, since loading also clears the recorded
 * posts. After that, setter calls are compared with getters, the pad or track row, and the latest
 * posted value. The samples collection is a process-wide singleton, so the rig opens it on
 * construction and deletes it at the end.
 */
#include "engine/pads/Pad.h"

#include "engine/graph/PadAudioProcessor.h"
#include "engine/tests/support/PadPackRows.h"
#include "engine/tests/support/PadSessionDouble.h"
#include "engine/tests/support/PadTestRig.h"
#include "library/SamplePad.h"
#include "library/SampleTrack.h"
#include "library/tests/support/LibraryTestSupport.h"

#include "foundation/tests/support/LogLines.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pad_settings_test
{

using torvane_engine::PadControlId;

using testing_support::waitUntil;
using torvane_engine::Pad;

/** A library with a pack (loop grid 7, drum grid 8) and one pad on a prepared processor, loaded from a
    track row over a WAV of the given length. */
struct SettingsRig
{
    // The length sets both the WAV and the row's duration, so tempo sums follow from it. With bpm
    // and beats left at 0, the row starts without a tempo.
    explicit SettingsRig (double seconds, int kind = Pad::loopGrid, double bpm = 0.0, int beats = 0)
        : session (folder.folder.getFolder())
    {
        // The database has to be open before the pack and track rows go in, and the session needs
        // the grid ids before the pad is built from it.
        samples::Collection::getInstance()->openDatabase();
        db = samples::Collection::getInstance()->getDatabase();
        pad_test::insertPackWithGrids (*db);
        session.loopGridId = pad_test::kPackLoopGridId;
        session.drumGridId = pad_test::kPackDrumGridId;

        const auto file = folder.folder.file ("loop.wav");
        // Seconds become samples at the same 44100 Hz the processor is prepared with: 2.0 seconds
        // gives 88200 samples.
        pad_test::writePadWav (file, static_cast<juce::int64> (seconds * 44100.0), pad_test::padSine());
        trackId = library_testing::insertRow (*db, "sampleTracks",
                                              {{"name", "loop"},
                                               {"filePath", file.getFullPathName()},
                                               {"duration", seconds},
                                               {"bpm", bpm},
                                               {"beats", beats},
                                               {"mediaTypeId", 1},
                                               {"partialStart", 0.0},
                                               {"partialLength", 1.0}});
        processor.prepareToPlay (44100.0, 256);
        pad = std::make_unique<Pad> (session, nullptr, kind == Pad::drumGrid ? 8 : 0, kind, 0);
        pad->setAudioProcessor (&processor);
        // The hook captures this, so the rig must stay at one address while the pad lives. The
        // unique_ptr member already rules out copying.
        pad->setOutputHook ([this] (juce::uint16 id, const juce::var& v) { outputs.push_back ({id, v}); });
    }

    ~SettingsRig()
    {
        // Members are destroyed only after this body, so the pad is released by hand while the
        // collection behind its rows still exists.
        pad.reset();
        samples::Collection::deleteInstance();
    }

    // Returns false if the wait ends without a media source. Callers wrap it in ASSERT_TRUE,
    // because the later checks mean nothing without a track.
    bool load()
    {
        pad->setMediaId ("sampleTracks:" + juce::String (trackId));
        // Both conditions are needed: a pad that is not loading may simply have no source yet.
        const bool loaded =
            waitUntil ([this] { return !pad->isMediaLoading() && processor.getMediaSource() != nullptr; });
        // Queued messages run before the clear, so late posts from the load are not mistaken for
        // results of the test's own calls.
        testing_support::drainMessages();
        outputs.clear();
        return loaded;
    }

    // Keeps the order of posting, so repeated posts can be counted and the newest is at the back.
    std::vector<juce::var> posted (torvane_engine::PadControlId id) const
    {
        std::vector<juce::var> values;
        for (const auto& [outputId, value] : outputs)
            if (outputId == toNumber (id))
                values.push_back (value);
        return values;
    }

    // Gives a void var when nothing was posted. JUCE converts that to 0 or false, so use posted()
    // where a missing post must be told from a posted zero.
    juce::var last (torvane_engine::PadControlId id) const
    {
        const auto values = posted (id);
        return values.empty() ? juce::var() : values.back();
    }

    // Declaration order matters from here on: the session is built from this folder, and the
    // processor from the session's context.
    library_testing::LibraryFolder folder;
    pad_test::PadSessionDouble session;
    samples::Database* db = nullptr;
    juce::int64 trackId = 0;
    std::vector<std::pair<juce::uint16, juce::var>> outputs;
    torvane_engine::PadAudioProcessor processor{"Pad", false, session.context};
    std::unique_ptr<Pad> pad;
};

TEST (PadSettings, GainShowsDecibelsAndSilenceAsItsOwnCase)
{
    SettingsRig rig (2.0);
    ASSERT_TRUE (rig.load());
    // The control runs on half the scale of the stored gain: 0.5 stores 1.0, which is 0 dB, and
    // 0.25 reads as -6 dB, a gain of about 0.5.
    rig.pad->setGain (0.5);
    EXPECT_EQ (rig.pad->getGainStringValue(), "0dB");
    EXPECT_DOUBLE_EQ (rig.pad->getPadRow()->getGain(), 1.0);
    rig.pad->setGain (0.0);
    // Zero has no finite decibel value, so it has its own text. CharPointer_UTF8 is needed because
    // the bytes are not ASCII.
    EXPECT_EQ (rig.pad->getGainStringValue(), juce::String (juce::CharPointer_UTF8 ("-\xe2\x88\x9e")));
    EXPECT_DOUBLE_EQ (rig.pad->getPadRow()->getGain(), 0.0);
    rig.pad->setGain (0.25);
    EXPECT_EQ (rig.pad->getGainStringValue(), "-6dB");
}

TEST (PadSettings, AMediaTempoSnapsTheEnvelopeToBeatsOfTheMedia)
{
    SettingsRig rig (8.0);
    ASSERT_TRUE (rig.load());
    rig.pad->setMediaBpm (120.0);
    EXPECT_TRUE (rig.pad->getEnvelope().getSnapToBeat());
    // 8 seconds at 120 BPM hold 16 beats, so one beat is 1/16 = 0.0625 of the media.
    EXPECT_FLOAT_EQ (rig.pad->getEnvelope().getBeatStep(), 0.0625f);
    EXPECT_DOUBLE_EQ (rig.pad->getTrackRow()->getBpm(), 120.0);
    EXPECT_DOUBLE_EQ (static_cast<double> (rig.last (PadControlId::mediaBpm)), 120.0);

    // A remote client's non-number changes nothing.
    rig.pad->setMediaBpm (std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ (rig.pad->getMediaBpm(), 120.0);

    // Eight beats from 0 to 1: "EndPosition" below the end halves the region; a one-beat region stays.
    rig.pad->setMediaBeatsCount (8);
    // The number sent only gives a direction: 0.3 is below the current end of 1.0, so the end goes
    // to 0.5 and not to 0.3.
    rig.pad->setEndPosition (0.3);
    EXPECT_FLOAT_EQ (rig.pad->getEnvelope().end, 0.5f);
    // Three calls take the end from 0.5 through 0.25 and 0.125 to 0.0625. The other three show
    // that it stops there, at the beat step checked above.
    for (int i = 0; i < 6; ++i)
        rig.pad->setEndPosition (0.0);
    EXPECT_FLOAT_EQ (rig.pad->getEnvelope().end, 0.0625f);
    EXPECT_DOUBLE_EQ (rig.pad->getTrackRow()->getEnd(), 0.0625);
}

TEST (PadSettings, StepsMoveTheStartOneSnapStepPerCommand)
{
    SettingsRig rig (1.0, Pad::drumGrid, 120.0, 2);
    // Set before updateSnapStep, which works out the step: half a beat out of two is 0.5 / 2 =
    // 0.25 of the media.
    rig.session.settings[Pad::kAdsrEditSnapSettingId] = 4; // half a beat of two
    ASSERT_TRUE (rig.load());
    rig.pad->updateSnapStep();
    ASSERT_DOUBLE_EQ (rig.pad->getSnapStep(), 0.25);
    // 0.9 is not a target. Being above the current start, it moves the start up one step, from 0
    // to 0.25, and the same value sent again moves it to 0.5.
    rig.pad->setStartPosition (0.9);
    EXPECT_DOUBLE_EQ (rig.pad->getStartPosition(), 0.25);
    rig.pad->setStartPosition (0.9);
    EXPECT_DOUBLE_EQ (rig.pad->getStartPosition(), 0.5);
    EXPECT_DOUBLE_EQ (rig.pad->getTrackRow()->getStart(), 0.5);
}

TEST (PadSettings, TempoToolsReachTheRowAndTheOutputs)
{
    SettingsRig rig (2.0);
    ASSERT_TRUE (rig.load());
    // Bpm and beats must agree with the 2 second length: 4 beats * 60 / 2 s = 120. Doubling and
    // halving change both together, so 240 goes with 8 beats and 60 with 2.
    rig.pad->calcBpm();
    EXPECT_DOUBLE_EQ (rig.pad->getTrackRow()->getBpm(), 120.0);
    EXPECT_EQ (rig.pad->getTrackRow()->getBeats(), 4);

    rig.pad->doubleBpm();
    EXPECT_DOUBLE_EQ (rig.pad->getContent().mediaBpm, 240.0);
    EXPECT_DOUBLE_EQ (rig.pad->getTrackRow()->getBpm(), 240.0);
    EXPECT_EQ (rig.pad->getTrackRow()->getBeats(), 8);
    EXPECT_DOUBLE_EQ (static_cast<double> (rig.last (PadControlId::mediaBpm)), 240.0);
    EXPECT_FALSE (rig.pad->isDoubleBpmEnabled()); // 480 is above 300

    rig.pad->halveBpm();
    rig.pad->halveBpm();
    EXPECT_DOUBLE_EQ (rig.pad->getTrackRow()->getBpm(), 60.0);
    EXPECT_EQ (rig.pad->getTrackRow()->getBeats(), 2);
    rig.pad->halveBpm(); // 30 is below 50
    EXPECT_DOUBLE_EQ (rig.pad->getContent().mediaBpm, 60.0);

    // Dropping the tempo writes 0 to the row, the same value a track without a tempo starts with.
    rig.pad->dropBpm();
    EXPECT_DOUBLE_EQ (rig.pad->getTrackRow()->getBpm(), 0.0);
}

TEST (PadSettings, TempoFollowKeepsTheHeardTempoThroughTheSpeedFactor)
{
    SettingsRig rig (2.0, Pad::loopGrid, 60.0, 2);
    rig.session.features.add ("SpeedFactor");
    ASSERT_TRUE (rig.load());
    // The row already holds 60, so going through 61 makes the second call a real change of tempo.
    rig.pad->setMediaBpm (61.0);
    rig.pad->setMediaBpm (60.0);
    rig.session.context.clock.setTempo (false, 120.0);
    // Following a 120 BPM clock plays the 60 BPM media at double speed. Switching it off moves
    // that ratio, 120 / 60 = 2.0, into the speed factor, and switching it on again returns the
    // factor to 1.0.
    rig.pad->setTempoFollow (true);
    rig.pad->setTempoFollow (false);
    EXPECT_DOUBLE_EQ (rig.pad->getContent().speedFactor, 2.0);
    rig.pad->setTempoFollow (true);
    EXPECT_DOUBLE_EQ (rig.pad->getContent().speedFactor, 1.0);
    // The control position and the factor are different scales: position 0.5 is shown as factor
    // "1", and 0.6 reads back as 0.5.
    rig.pad->setSpeedFactorNormal (0.6);
    EXPECT_DOUBLE_EQ (rig.pad->getSpeedFactor(), 0.5);
    EXPECT_EQ (rig.pad->getSpeedFactorValue(), "1");
}

TEST (PadSettings, SoundSettingsNormaliseWhatTheyAreSent)
{
    SettingsRig rig (2.0);
    ASSERT_TRUE (rig.load());
    // -1 means the pad has no quantize of its own and uses the pack's, so currentQuantizeIndex
    // follows packQuantize. 0 is a separate choice, shown as "-".
    rig.pad->setQuantizeValue (-1.0);
    EXPECT_EQ (rig.pad->getQuantizeValueString(), "GLOBAL");
    rig.session.packQuantize = 1.0;
    EXPECT_EQ (rig.pad->currentQuantizeIndex(), 3);
    // An own quantize as long as the pack's still changes the shown name.
    rig.pad->setQuantizeValue (-1.0);
    rig.pad->setQuantizeValue (1.0);
    EXPECT_EQ (rig.pad->getQuantizeValueString(), "1");
    rig.pad->setQuantizeValue (0.0);
    EXPECT_EQ (rig.pad->getQuantizeValueString(), "-");
    rig.pad->setQuantizeValue (4.0);
    EXPECT_EQ (rig.pad->getQuantizeValueString(), "4");
    EXPECT_DOUBLE_EQ (rig.pad->getPadRow()->getQuantize(), 4.0);

    // Values out of range are ignored here, not clamped: after 10 and -1 the earlier 3 remains.
    // Transpose below does clamp, turning 20 into 12.
    rig.pad->setRepeatFrequency (3);
    rig.pad->setRepeatFrequency (10);
    rig.pad->setRepeatFrequency (-1);
    EXPECT_EQ (rig.pad->getRepeatFrequency(), 3);
    rig.pad->setTranspose (20);
    EXPECT_EQ (rig.pad->getTranspose(), 12);
    rig.pad->setTranspose (-3);
    EXPECT_EQ (rig.pad->getTranspose(), -3);
    rig.pad->setRecordLength (3);
    EXPECT_EQ (rig.pad->getRecordLength(), 5);
    // The beat count and overdub are set first because the accepted record length is checked under
    // them: 9 reads back as 7.
    rig.pad->setMediaBeatsCount (4);
    rig.pad->setOverdub (true);
    rig.pad->setRecordLength (9);
    EXPECT_EQ (rig.pad->getRecordLength(), 7);

    // Cleared so that the count covers just the two calls below. The second one changes nothing
    // and must not post again.
    rig.outputs.clear();
    rig.pad->setReverse (true);
    rig.pad->setReverse (true);
    EXPECT_EQ (rig.posted (PadControlId::reverse).size(), 1u);
    EXPECT_EQ (rig.pad->getPadRow()->getReverse(), 1);

    rig.pad->setMixerChannelControl (12); // a loop pad has no mixer channel of its own
    EXPECT_EQ (rig.posted (PadControlId::mixerChannel).size(), 0u);
}

TEST (PadSettings, DrumPadsStoreNoQuantizeAndClampTheirChannel)
{
    SettingsRig rig (2.0, Pad::drumGrid);
    rig.session.features.add ("Drumming");
    ASSERT_TRUE (rig.load());
    // A loop pad stores this same 4.0 in its row; a drum pad's row stays at 0.
    rig.pad->setQuantizeValue (4.0);
    EXPECT_DOUBLE_EQ (rig.pad->getPadRow()->getQuantize(), 0.0);
    rig.pad->setMixerChannelControl (12);
    EXPECT_EQ (rig.pad->getPadRow()->getMixerChannel(), 7);
    // The post carries the clamped 7, not the 12 that was sent, so the control shows what was
    // stored.
    EXPECT_EQ (static_cast<int> (rig.last (PadControlId::mixerChannel)), 7);
}

TEST (PadSettings, ShaderInputsReadTheirStoredValuesOrTheirDefaults)
{
    SettingsRig rig (2.0);
    rig.session.features.add ("Selkirt");
    ASSERT_TRUE (rig.load());
    rig.outputs.clear();
    // An input's place in the list picks its control number: "a" comes first and answers on float
    // control 1, "b" comes second and answers on bool control 2. Nothing is declared for the
    // third, so it reads 0.
    rig.pad->declareShaderInputs ({{"float", "a", 0.5}, {"bool", "b", true}});
    // The controls are posted with what they now read, which before the inputs was 0 for every one.
    ASSERT_FALSE (rig.posted (PadControlId::videoIsfFloatControl1).empty());
    EXPECT_DOUBLE_EQ (static_cast<double> (rig.last (PadControlId::videoIsfFloatControl1)), 0.5);
    EXPECT_TRUE (static_cast<bool> (rig.last (PadControlId::videoIsfBoolControl2)));
    EXPECT_DOUBLE_EQ (static_cast<double> (rig.last (PadControlId::videoIsfFloatControl3)), 0.0);
    const auto declared = juce::JSON::parse (rig.pad->getDeclaredShaderInputs());
    ASSERT_TRUE (declared.isArray());
    EXPECT_EQ (declared[0]["name"].toString(), "a");
    // Checks the raw text, since parsing would hide the key order: "type" has to come first.
    EXPECT_TRUE (rig.pad->getDeclaredShaderInputs().startsWith ("[{\"type\""));

    // Stored text that does not parse counts as having no values, so the declared default 0.5 is
    // read. The next write still works and leaves the default of "b" in place.
    rig.pad->getPadRow()->setGeneratorState ("not json", false);
    EXPECT_DOUBLE_EQ (rig.pad->getShaderFloat (1), 0.5);
    rig.pad->setShaderFloat (1, 0.25);
    EXPECT_DOUBLE_EQ (rig.pad->getShaderFloat (1), 0.25);
    EXPECT_TRUE (rig.pad->getShaderBool (2));
    const auto stored = rig.pad->getPadRow()->getGeneratorStateText();

    rig.outputs.clear();
    // Slot 3 has no input, so the row text stays as it was, yet the control is posted its real
    // value 0.0 once, which corrects a sender that assumed 0.75.
    rig.pad->setShaderFloat (3, 0.75);
    EXPECT_EQ (rig.pad->getPadRow()->getGeneratorStateText(), stored);
    ASSERT_EQ (rig.posted (PadControlId::videoIsfFloatControl3).size(), 1u);
    EXPECT_DOUBLE_EQ (static_cast<double> (rig.posted (PadControlId::videoIsfFloatControl3)[0]), 0.0);
}

TEST (PadSettings, TheRefreshPostsTheRowsOrTheEmptyDefaults)
{
    SettingsRig rig (2.0);
    ASSERT_TRUE (rig.load());
    rig.pad->getTrackRow()->setVideoKeyParam1 (0.2f, false);
    rig.pad->getTrackRow()->setVideoKeyParam2 (0.7f, false);
    rig.pad->getPadRow()->setPlayModeId (rig.pad->getPlayModeId(), false);
    rig.pad->refreshFromRows();
    // The tolerance is for the row's floats: 0.2f widened to double is not exactly 0.2.
    EXPECT_NEAR (static_cast<double> (rig.last (PadControlId::videoKeyParam1)), 0.2, 1e-6);
    EXPECT_NEAR (static_cast<double> (rig.last (PadControlId::videoKeyParam2)), 0.7, 1e-6);
    EXPECT_EQ (static_cast<int> (rig.last (PadControlId::playModeId)), rig.pad->getPlayModeId());

    rig.pad->requestUnload (false);
    // Lets what the unload queued run before the clear, so the checks below see the refresh of an
    // empty pad.
    testing_support::drainMessages();
    rig.outputs.clear();
    rig.pad->refreshFromRows();
    EXPECT_EQ (rig.pad->getStringOutput (PadControlId::mediaName), "");
    EXPECT_EQ (rig.pad->getStringOutput (PadControlId::mediaId), "");
    // The empty default is the control position for 0 dB, not a silent pad.
    EXPECT_DOUBLE_EQ (rig.pad->getGain(), 0.5);
    EXPECT_DOUBLE_EQ (rig.pad->getPanning(), 0.5);
    EXPECT_EQ (rig.pad->getTranspose(), 0);
    EXPECT_EQ (rig.pad->getPlayModeId(), 0); // -1 through the setter: a loop pad's first mode
    EXPECT_EQ (rig.pad->getMediaBeatsCount(), 0);
}

TEST (PadSettings, ARefreshOverAnAudioEditionsLibraryAsksItForNoVideoCategory)
{
    SettingsRig rig (2.0); // the library of the audio edition, which has no video categories
    // Created before the load, so lines logged by the load and by the refresh are both caught.
    testing_support::LogLines log;
    ASSERT_TRUE (rig.load());
    rig.pad->refreshFromRows();
    EXPECT_EQ (rig.pad->getStringOutput (PadControlId::mediaVideoCategory), "");
    EXPECT_FALSE (log.anyNames ("Library:"));
}

TEST (PadSettings, ARepairedEnvelopeReachesEveryControlTheProcessorAndTheRow)
{
    SettingsRig rig (2.0, Pad::drumGrid);
    ASSERT_TRUE (rig.load());
    // Attack 0.3, decay 0.6 and release 0.1 add up to the whole region of 1.0, which leaves no
    // room for a longer release.
    rig.pad->setEnvelope (torvane_engine::AdsrParameters (0.0f, 1.0f, 0.3f, 0.6f, 1.0f, 0.1f));
    rig.outputs.clear();
    rig.pad->setReleaseControl (1.0); // one step longer: attack, decay and release no longer fit
    const auto envelope = rig.pad->getEnvelope();
    EXPECT_TRUE (envelope.isValid());
    // Relies on the ids from startPosition to releaseControl being consecutive. An id added inside
    // that range must be posted by a repair too.
    for (auto id = PadControlId::startPosition; id <= PadControlId::releaseControl; id = padControlAt (id, 1))
        EXPECT_FALSE (rig.posted (id).empty()) << toNumber (id);
    // The row and the processor must hold the same repaired decay, or a reload would sound
    // different from what is playing now.
    EXPECT_DOUBLE_EQ (rig.pad->getTrackRow()->getDecay(),
                      rig.processor.getLocalParameter (torvane_engine::PadAudioProcessor::kDecay));
    EXPECT_FLOAT_EQ (static_cast<float> (rig.pad->getTrackRow()->getRelease()), envelope.release);
    EXPECT_FLOAT_EQ (static_cast<float> (rig.pad->getTrackRow()->getAttack()), envelope.attack);
}

TEST (PadSettings, ResetInEditLoopModeRestoresOnlyTheRegion)
{
    SettingsRig rig (2.0, Pad::drumGrid);
    ASSERT_TRUE (rig.load());
    rig.pad->setAttackControl (0.5);
    // Read back instead of assuming 0.5, because the test only needs to know that the reset leaves
    // it unchanged.
    const float attack = rig.pad->getEnvelope().attack;
    rig.pad->setEditLoopMode (true);
    // The arguments are a start and an end, so 0.25 to 0.5 gives a length of 0.25.
    rig.pad->setLoopRegion (0.25, 0.5);
    EXPECT_DOUBLE_EQ (rig.pad->getContent().loopLength, 0.25);
    rig.pad->resetAdsr();
    EXPECT_DOUBLE_EQ (rig.pad->getContent().loopStart, 0.0);
    EXPECT_DOUBLE_EQ (rig.pad->getContent().loopLength, 1.0);
    EXPECT_FLOAT_EQ (rig.pad->getEnvelope().attack, attack);
    EXPECT_DOUBLE_EQ (rig.pad->getTrackRow()->getPartialLength(), 1.0);
}

TEST (PadSettings, APadWithoutTrackChangesNoBeatsAndPostsZero)
{
    SettingsRig rig (2.0);
    // The rig is not loaded here, so the pad has no track row to take the 8 beats.
    rig.pad->setMediaBeatsCount (8);
    EXPECT_EQ (static_cast<int> (rig.last (PadControlId::mediaBeatsCount)), 0);
    EXPECT_EQ (rig.pad->getContent().mediaBeats, 0);
    rig.pad->setShaderFloat (1, 0.5); // no row, no input: nothing
    EXPECT_DOUBLE_EQ (rig.pad->getShaderFloat (1), 0.0);
}

} // namespace pad_settings_test
