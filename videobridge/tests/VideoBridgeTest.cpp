/*
 * Drives the video object through the callbacks that pads, channels, the recorder and the render
 * core use, and checks what comes out: control messages, slot loads, alerts, posted states,
 * reported events and filed recordings. BridgeRig records the messages, loads and alerts through a
 * tap on the core. Tests clear these records before the step they check, so that setup does not
 * count. Where a callback's effect arrives on the message thread, the test drains the messages
 * before looking. The last test compares a whole session's messages with a stored text.
 */
#include "videobridge/tests/support/BridgePadLibrary.h"
#include "videobridge/tests/support/VideoTestRig.h"

#include "engine/core/DeviceMapper.h"
#include "engine/mixer/MixerChannel.h"
#include "engine/pads/Pad.h"
#include "engine/tests/support/MixerTestRig.h"
#include "foundation/tests/support/GoldenFile.h"
#include "library/SamplePad.h"
#include "library/SampleTrack.h"
#include "datasources/DataSourceRegistry.h"
#include "datasources/tests/support/RecordingListener.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace video_bridge_test
{

using testing_support::drainMessages;
using testing_support::waitUntil;
using torvane_engine::Pad;
using video_engine_testing::Video;
using video_engine_testing::VideoRig;
using video_engine_testing::VideoSettings;
using Ids = Video::Ids;
using video::messageFor;
using video::MessageId;

/** The pad library in a folder of the test's own. */
struct BridgePads
{
    // Declared before the library, which is built from its folder, and so destroyed after it.
    testing_support::TempDirectory data;
    video_engine_testing::BridgePadLibrary library{data.getFolder()};

    Pad& pad (int column, int row) { return library.pad (column, row); }
    juce::File load (Pad& target, const juce::String& name)
    {
        // A default File means that the load failed. The check is an EXPECT because gtest's ASSERT
        // macros return without a value and cannot be used in a function that returns one.
        const auto file = library.load (target, name);
        EXPECT_NE (file, juce::File());
        return file;
    }
    bool play (Pad& target) { return library.play (target); }
};

/** The video object with the slot loads it asks of its core recorded. */
struct BridgeRig : VideoRig
{
    Video& makeBridge()
    {
        // The tap goes in once the object exists, so slot loads and alerts from its construction
        // are not in these records.
        auto& made = make();
        retap();
        return made;
    }

    void retap()
    {
        // The four callbacks take, in order, messages, options, slot loads and alerts. An alert is
        // kept as one "title|text" string, so a single comparison covers both parts.
        video->setCoreTap ({[this] (const video::ControlMessage& m) { messages.push_back (m); },
                            [this] (const juce::String& key, const juce::String& value)
                            { options.emplace_back (key, value); },
                            [this] (int slot, const juce::String& path) { loads.emplace_back (slot, path); },
                            [this] (const juce::String& title, const juce::String& text)
                            { alerts.add (title + "|" + text); }});
    }

    // Gives identity and order alone, so a test can compare the whole sequence at once and then
    // look at targets and values message by message.
    std::vector<MessageId> ids() const
    {
        std::vector<MessageId> all;
        for (const auto& m : messages)
            all.push_back (m.getId());
        return all;
    }

    std::vector<std::pair<int, juce::String>> loads;
    juce::StringArray alerts;
};

TEST (VideoBridge, APadsMediaLoadsItsSlotOnlyWhenThePathChangesAndARestartLoadsItAgain)
{
    BridgePads lib;
    auto& pad = lib.pad (2, 5); // slot 5 + 8 x 2
    BridgeRig rig;
    rig.session.pads[{2, 5}] = &pad;
    auto& video = rig.makeBridge();

    const auto file = lib.load (pad, "tone.wav");
    video.mediaChanged (&pad);
    // The same path a second time: the single load asserted below shows that a repeated
    // notification is dropped.
    video.mediaChanged (&pad);
    ASSERT_EQ (rig.loads.size(), 1u);
    EXPECT_EQ (rig.loads[0], std::make_pair (21, file.getFullPathName()));

    // Unloaded (the empty path loads once, clearing the slot) and loaded again with the same file.
    ASSERT_TRUE (pad.unload (false));
    video.mediaChanged (&pad);
    video.mediaChanged (&pad);
    lib.load (pad, "tone.wav");
    video.mediaChanged (&pad);
    // Five notifications so far have given three loads: the file, the empty path and the file
    // again. The unload in between is what makes the same file count as a change.
    ASSERT_EQ (rig.loads.size(), 3u);
    EXPECT_EQ (rig.loads[1], std::make_pair (21, juce::String()));
    EXPECT_EQ (rig.loads[2], std::make_pair (21, file.getFullPathName()));

    // The output is ready again after a restart: the announced pad loads its media into the empty core.
    rig.session.announce = [&] { video.mediaChanged (&pad); };
    video.coreOutputReady();
    ASSERT_EQ (rig.loads.size(), 4u);
    EXPECT_EQ (rig.loads[3], std::make_pair (21, file.getFullPathName()));
}

TEST (VideoBridge, PlayingPostsTheSlotsFlagThenTheTracksVideoParametersInOrder)
{
    BridgePads lib;
    // Column 3 goes into the message id through messageFor, and row 1 becomes the message's
    // target.
    auto& pad = lib.pad (3, 1);
    BridgeRig rig;
    auto& video = rig.makeBridge();
    lib.load (pad, "play.wav");
    auto* track = pad.getTrackRow();
    // The numbers are binary fractions, which float and double both hold exactly, so the
    // comparisons below need no tolerance. The four colour values differ from one another, so two
    // swapped fields would show.
    track->setVideoContrast (0.25f, false);
    track->setVideoBrightness (0.5f, false);
    track->setVideoSaturation (0.75f, false);
    track->setVideoHue (0.125f, false);
    track->setVideoKeyEnabled (true, false);
    track->setVideoKeyColor (0x7f00ff00, false);
    track->setVideoKeyParam1 (0.5f, false);
    track->setVideoKeyParam2 (0.25f, false);
    track->setVideoScale (2.0f, false);
    track->setVideoXPosition (0.25f, false);
    track->setVideoYPosition (0.75f, false);

    // Not playing: the flag only, and no video parameters on their own.
    rig.messages.clear();
    video.playStateChanged (&pad, false);
    video.videoParametersChanged (&pad);
    ASSERT_EQ (rig.ids(), std::vector<MessageId> ({messageFor (MessageId::SetSlotActive, 3)}));
    EXPECT_EQ (rig.messages[0].getTarget(), 1);
    EXPECT_FALSE ((bool)rig.messages[0].getValue0());

    // The pad has to play for real: videoParametersChanged posted nothing for the idle pad above,
    // and posts its four messages for the playing one further down.
    ASSERT_TRUE (lib.play (pad));
    rig.messages.clear();
    video.playStateChanged (&pad, true);
    // The order is part of the expectation: the slot's flag first, then colour, key, placement and
    // source flag, all for the same column and row.
    ASSERT_EQ (rig.ids(),
               std::vector<MessageId> (
                   {messageFor (MessageId::SetSlotActive, 3), messageFor (MessageId::SetColumnColour, 3),
                    messageFor (MessageId::SetSlotKey, 3), messageFor (MessageId::SetSlotPlacement, 3),
                    messageFor (MessageId::SetSlotSourceFlag, 3)}));
    for (const auto& m : rig.messages)
        EXPECT_EQ (m.getTarget(), 1);
    EXPECT_TRUE ((bool)rig.messages[0].getValue0());
    const auto& colour = rig.messages[1];
    // The colour message carries contrast, brightness, saturation and hue in that order.
    EXPECT_EQ ((double)colour.getValue0(), 0.25);
    EXPECT_EQ ((double)colour.getValue1(), 0.5);
    EXPECT_EQ ((double)colour.getValue2(), 0.75);
    EXPECT_EQ ((double)colour.getValue3(), 0.125);
    const auto& key = rig.messages[2];
    // The key message starts with a 0, followed by the key colour and the two key parameters.
    EXPECT_EQ ((int)key.getValue0(), 0);
    EXPECT_EQ ((int)key.getValue1(), 0x7f00ff00);
    EXPECT_EQ ((double)key.getValue2(), 0.5);
    EXPECT_EQ ((double)key.getValue3(), 0.25);
    const auto& placement = rig.messages[3];
    EXPECT_EQ ((double)placement.getValue0(), 2.0);
    EXPECT_EQ ((double)placement.getValue1(), 0.25);
    EXPECT_EQ ((double)placement.getValue2(), 0.75);
    EXPECT_FALSE ((bool)rig.messages[4].getValue0()); // the sound is the track's own

    // A key switched off sends the transparent colour.
    track->setVideoKeyEnabled (false, false);
    rig.messages.clear();
    video.videoParametersChanged (&pad);
    // Called directly, videoParametersChanged posts the four parameter messages without the slot's
    // flag, so the key message is at index 1 here and not at 2 as above.
    ASSERT_EQ (rig.messages.size(), 4u);
    EXPECT_EQ ((int)rig.messages[1].getValue1(), 0);
    // Ends the playback started above before the rig and the library go.
    pad.stopNow();
}

TEST (VideoBridge, GeneratorStatesPostOneValuePerPropertyAndMalformedStatesNothing)
{
    BridgePads lib;
    auto& pad = lib.pad (1, 4);
    BridgeRig rig;
    auto& video = rig.makeBridge();
    lib.load (pad, "gen.wav");
    auto* row = pad.getPadRow();
    ASSERT_NE (row, nullptr);

    // Each property becomes a message of its own, in the order of the text, with the name in the
    // first value and the property's value in the second. A number stays a number and a string
    // stays a string.
    row->setGeneratorState (R"({"speed": 0.5, "colour": "red", "count": 3})", false);
    rig.messages.clear();
    video.shaderValuesChanged (&pad);
    ASSERT_EQ (rig.ids(), std::vector<MessageId> ({messageFor (MessageId::SetSlotShaderValue, 1),
                                                   messageFor (MessageId::SetSlotShaderValue, 1),
                                                   messageFor (MessageId::SetSlotShaderValue, 1)}));
    // The target is the pad's row, 4; its column, 1, is in the id. The three messages share both
    // and differ in their values alone.
    EXPECT_EQ (rig.messages[0].getTarget(), 4);
    EXPECT_EQ (rig.messages[0].getValue0().toString(), "speed");
    EXPECT_EQ ((double)rig.messages[0].getValue1(), 0.5);
    EXPECT_EQ (rig.messages[1].getValue0().toString(), "colour");
    EXPECT_EQ (rig.messages[1].getValue1().toString(), "red");
    EXPECT_EQ (rig.messages[2].getValue0().toString(), "count");

    // The list mixes different failures: "{}" is a valid object without properties, "[1, 2]" and
    // "7" are valid JSON but not objects, and "{not json" does not parse. In each case the result
    // must be silence, not a message with an empty name.
    for (const char* text : {"{}", "[1, 2]", "7", "{not json", ""})
    {
        row->setGeneratorState (text, false);
        rig.messages.clear();
        video.shaderValuesChanged (&pad);
        EXPECT_TRUE (rig.messages.empty()) << text;
    }
}

TEST (VideoBridge, ChannelsBeatAndGridPostTheirValuesAndEffectsAndSoloPostNothing)
{
    BridgeRig rig;
    auto& video = rig.makeBridge();
    torvane_engine::DeviceMapper mapper;
    mixer_test::MixerSessionDouble services;
    ProductFeatures features;
    features.selkirt = true;
    torvane_engine::MixerChannel channel (mapper, 5, &services, features);
    // Cleared after the channel is built, so anything posted during setup stays out of the
    // sequence.
    rig.messages.clear();

    // Seven calls lead to four messages. The channel's own mute and solo post nothing; the core
    // learns of silence through effectiveMuteChanged alone. Selecting an effect posts nothing
    // either.
    video.volumeChanged (&channel, 0.625);
    video.effectiveMuteChanged (&channel, true);
    video.soloChanged (&channel, true);
    video.muteChanged (&channel, true);
    video.beatProgressChanged (nullptr, 0.25, 0.5);
    video.gridSizeChanged (8, 6);
    video.fxSelected (nullptr, 2);
    ASSERT_EQ (rig.ids(), std::vector<MessageId> ({MessageId::SetAlpha, MessageId::SetChannelMuted,
                                                   MessageId::SetFxTiming, MessageId::SetGridSize}));
    // The channel's index, 5, is the target of both channel messages.
    EXPECT_EQ (rig.messages[0].getTarget(), 5);
    EXPECT_EQ ((double)rig.messages[0].getValue0(), 0.625);
    EXPECT_EQ (rig.messages[1].getTarget(), 5);
    EXPECT_TRUE ((bool)rig.messages[1].getValue0());
    // Beat timing belongs to no single channel, and its target is -1.
    EXPECT_EQ (rig.messages[2].getTarget(), -1);
    EXPECT_EQ ((double)rig.messages[2].getValue0(), 0.25);
    EXPECT_EQ ((double)rig.messages[2].getValue1(), 0.5);
    // The kind is checked as well as the number, because the cast to int on the next line would
    // also accept a double.
    EXPECT_TRUE (rig.messages[3].getValue0().isInt());
    EXPECT_EQ ((int)rig.messages[3].getValue0(), 8);
    EXPECT_EQ ((int)rig.messages[3].getValue1(), 6);
}

TEST (VideoBridge, RecorderNotificationsStartAndStopTheVideoRecordingByTheSetting)
{
    BridgeRig rig;
    auto& video = rig.makeBridge();

    video.recorderBaseOutputPathChanged ("/rec");
    video.recorderFilenamePatternChanged ("take-%d");
    video.recorderFilesPathChanged ("a;b");
    ASSERT_EQ (rig.ids(), std::vector<MessageId> ({MessageId::SetRecordFolder, MessageId::SetRecordFileName,
                                                   MessageId::SetRecordTags}));
    EXPECT_EQ (rig.messages[0].getValue0().toString(), "/rec");
    EXPECT_EQ (rig.messages[1].getValue0().toString(), "take-%d");
    EXPECT_EQ (rig.messages[2].getValue0().toString(), "a;b");

    // A stop while nothing records: StopRecording and no progress.
    rig.messages.clear();
    // The first field says whether the recorder records, and the last whether it still waits for
    // its start signal.
    video.recorderNotification ({false, {}, false});
    EXPECT_EQ (rig.ids(), std::vector<MessageId> ({MessageId::StopRecording}));
    EXPECT_TRUE (rig.states.take (Ids::recordMuxProgress).empty());

    // "Record video output" outside 1..5: never a start.
    for (const int choice : {0, 9})
    {
        rig.settings.setValue (VideoSettings::kRecordVideoOutput, settings::PropertyValue (choice), false);
        rig.messages.clear();
        video.recorderNotification ({true, {}, false});
        EXPECT_EQ (rig.ids(), std::vector<MessageId> ({MessageId::StopRecording})) << choice;
        EXPECT_FALSE (video.isRecordingVideo());
    }

    // 4 lies within 1..5, so a start is now possible. The first notification is still waiting and
    // posts StopRecording like an idle recorder; the second posts StartRecording.
    rig.settings.setValue (VideoSettings::kRecordVideoOutput, settings::PropertyValue (4), false);
    rig.messages.clear();
    video.recorderNotification ({true, {}, true}); // waiting for its start signal
    video.recorderNotification ({true, {}, false});
    EXPECT_EQ (rig.ids(), std::vector<MessageId> ({MessageId::StopRecording, MessageId::StartRecording}));
    EXPECT_TRUE (video.isRecordingVideo());

    // Both records are emptied, so the one progress state found below comes from this stop. Unlike
    // the stop with nothing recording, a stop that ends a recording posts a progress of 0.
    rig.messages.clear();
    rig.states.clear();
    video.recorderNotification ({false, {}, false});
    EXPECT_EQ (rig.ids(), std::vector<MessageId> ({MessageId::StopRecording}));
    EXPECT_FALSE (video.isRecordingVideo());
    const auto progress = rig.states.take (Ids::recordMuxProgress);
    ASSERT_EQ (progress.size(), 1u);
    EXPECT_EQ (progress[0].getReal(), 0.0);
}

TEST (VideoBridge, TheVideoRecordersNewsReachTheMessageThread)
{
    BridgeRig rig;
    auto& video = rig.makeBridge();
    const auto warning = [&] { return video.getRecordWarningMessage(); };

    // Three reports within a second: one warning, with the first count.
    for (const int missed : {5, 6, 7})
        video.videoRecorderMissedFrame (nullptr, missed);
    drainMessages();
    EXPECT_EQ (
        warning(),
        "Video encoder missed 5 frames. Click here to reduce video encoder quality, and restart recording.");
    EXPECT_EQ (rig.states.take (Ids::recordWarningMessage).size(), 1u);

    // A start clears it and takes the choice away; a stop gives it back.
    video.videoRecorderStarted (nullptr, {});
    // The callbacks' effects are seen only after the message queue has run, so each group of calls
    // is followed by a drain.
    drainMessages();
    EXPECT_TRUE (warning().isEmpty());
    EXPECT_TRUE (rig.settings.isReadOnly (VideoSettings::kRecordVideoOutput));
    video.videoRecorderMuxStarted (nullptr);
    video.videoRecorderMuxProgress (nullptr, 0.4567);
    drainMessages();
    // Progress is cut to thousandths, not rounded: 0.4567 gives 0.456, where rounding would give
    // 0.457.
    EXPECT_EQ (video.getMuxProgress(), 0.456);
    video.videoRecorderStopped (nullptr);
    drainMessages();
    EXPECT_FALSE (rig.settings.isReadOnly (VideoSettings::kRecordVideoOutput));
    // Stopping the recorder resets the progress to 0; the end of the mux then sets it to -1, which
    // sets "no mux running" apart from "nothing done yet".
    EXPECT_EQ (video.getMuxProgress(), 0.0);
    video.videoRecorderMuxStopped (nullptr);
    drainMessages();
    EXPECT_EQ (video.getMuxProgress(), -1.0);

    // A success files the recorder's video file (listed after the audio takes, kept or not) as a video
    // with its value; nothing without files.
    video.videoRecorderSuccess (nullptr, "a.ogg;b.ogg;/takes/x Video.webm", 1234.0);
    drainMessages();
    // Without a duration, the recording is filed with -1. The audio file listed just before the
    // video is not filed.
    video.videoRecorderSuccess (nullptr, "a.ogg;b.ogg;/takes/x.ogg;/takes/y Video.webm");
    drainMessages();
    // Only empty entries, so nothing is filed: the five successes here give four recordings.
    video.videoRecorderSuccess (nullptr, ";;");
    drainMessages();
    // Quotes keep a path with a semicolon in one piece: the entry is /takes/a;b.mp4, not two
    // halves, and the quotes are not part of the filed path.
    video.videoRecorderSuccess (nullptr, R"(/takes/c.ogg;"/takes/a;b.mp4")");
    drainMessages();
    video.videoRecorderSuccess (nullptr, ";/takes/d.mp4");
    drainMessages();
    ASSERT_EQ (rig.session.recordings.size(), 4u);
    EXPECT_EQ (rig.session.recordings[0].path, "/takes/x Video.webm");
    EXPECT_TRUE (rig.session.recordings[0].video);
    EXPECT_EQ (rig.session.recordings[0].durationMs, 1234.0);
    EXPECT_EQ (rig.session.recordings[1].path, "/takes/y Video.webm");
    EXPECT_EQ (rig.session.recordings[1].durationMs, -1.0);
    EXPECT_EQ (rig.session.recordings[2].path, "/takes/a;b.mp4");
    EXPECT_EQ (rig.session.recordings[3].path, "/takes/d.mp4");
}

TEST (VideoBridge, ATakeWhoseSoundAndPictureCouldNotBeJoinedIsFiledAsWhatIsLeftAndSaidWithItsFiles)
{
    // A case says which files exist at the end of the take, whether they are empty, which one is
    // filed and what the alert says. {S} and {P} stand for the full paths of the sound and the
    // picture, which are known once the rig has its folder.
    struct Case
    {
        const char* name;
        bool soundLeft, pictureLeft;
        const char* filed; // "sound", "picture" or nothing
        const char* said;
        bool soundEmpty = false, pictureEmpty = false; // left with nothing in it, as a full disk leaves it
    };
    // The sound is filed if it has content, otherwise the picture if it has, otherwise nothing. An
    // empty file is removed and named as such, and counts as not kept. Missing files and empty
    // files have different texts: the first says that neither was found, the second asks about a
    // full disk.
    const Case cases[] = {
        {"both left", true, true, "sound",
         "The take's sound and picture could not be joined into one file. Kept: {S}, {P}. The sound is "
         "listed "
         "under the recordings."},
        {"only the picture left", false, true, "picture",
         "The take's sound and picture could not be joined into one file. Kept: {P}. The picture is listed "
         "under the recordings."},
        {"nothing left", false, false, "",
         "The take's sound and picture could not be joined into one file, and neither file was found: {S}, "
         "{P}."},
        {"the sound and an empty picture left", true, true, "sound",
         "The take's sound and picture could not be joined into one file. Kept: {S}. The sound is listed "
         "under the recordings. Removed, being empty: {P}.",
         false, true},
        {"an empty sound and the picture left", true, true, "picture",
         "The take's sound and picture could not be joined into one file. Kept: {P}. The picture is listed "
         "under the recordings. Removed, being empty: {S}.",
         true, false},
        {"both left empty", true, true, "",
         "The take's sound and picture could not be joined into one file, and nothing of it reached the disk "
         "(is it full?). Removed, being empty: {S}, {P}.",
         true, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new rig for each case, so files, recordings and alerts cannot carry over from one to
        // the next.
        BridgeRig rig;
        auto& video = rig.makeBridge();
        const auto sound = rig.folder.file ("x.ogg");
        const auto picture = rig.folder.file ("x Video.webm");
        if (c.soundLeft)
        {
            // create() leaves a file of zero bytes, and replaceWithText one with content.
            ASSERT_TRUE (c.soundEmpty ? sound.create().wasOk() : sound.replaceWithText ("sound"));
        }
        if (c.pictureLeft)
        {
            ASSERT_TRUE (c.pictureEmpty ? picture.create().wasOk() : picture.replaceWithText ("picture"));
        }

        // The sound and the picture are the last two entries of the list; the "a.ogg" before them
        // is another recording and must appear neither in the alert nor among the recordings.
        video.videoRecorderNotJoined (
            nullptr, "a.ogg;" + sound.getFullPathName() + ";" + picture.getFullPathName(), 1234.0);
        drainMessages();

        const juce::String filed (c.filed);
        if (filed.isEmpty())
            EXPECT_TRUE (rig.session.recordings.empty());
        else
        {
            ASSERT_EQ (rig.session.recordings.size(), 1u);
            EXPECT_EQ (rig.session.recordings[0].path,
                       (filed == "sound" ? sound : picture).getFullPathName());
            // The flag follows the kind of file: a filed sound is not marked as a video, although
            // the video recorder reported it.
            EXPECT_EQ (rig.session.recordings[0].video, filed == "picture");
            EXPECT_EQ (rig.session.recordings[0].durationMs, 1234.0);
        }
        // Comparing with a one-element array also checks that there was exactly one alert.
        EXPECT_EQ (rig.alerts, juce::StringArray ("Recording could not be joined|" +
                                                  juce::String (c.said)
                                                      .replace ("{S}", sound.getFullPathName())
                                                      .replace ("{P}", picture.getFullPathName())));
        // An empty file is removed; every other file stays.
        EXPECT_EQ (sound.existsAsFile(), c.soundLeft && !c.soundEmpty);
        EXPECT_EQ (picture.existsAsFile(), c.pictureLeft && !c.pictureEmpty);
        // Closes any alert still open, and the drain lets the closing finish before the next case
        // builds its rig.
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        drainMessages();
    }
}

TEST (VideoBridge, ATakeWhosePictureCouldNotStartIsSaidOnceAndItsSoundFiledWhenItEnds)
{
    BridgeRig rig;
    auto& video = rig.makeBridge();
    rig.settings.setValue (VideoSettings::kRecordVideoOutput, settings::PropertyValue (4), false);
    const auto sound = rig.folder.file ("x.ogg");
    ASSERT_TRUE (sound.replaceWithText ("sound"));
    const auto picture = rig.folder.file ("x Video.webm").getFullPathName();
    // Builds the expected alert. The tail says what becomes of the sound, and is empty when the
    // sound could not be closed and so is not filed.
    const auto said = [&picture] (const juce::String& tail)
    {
        return juce::StringArray ("Picture could not be recorded|The take's picture could not be recorded: " +
                                  picture + " could not be written." + tail);
    };
    const juce::String whileRecording = " The sound records on and is listed under the recordings when the "
                                        "take ends.";
    const juce::String afterTheEnd = " The sound is listed under the recordings.";

    // The render thread answers a take's start (the picture started, or was refused) some frames after
    // the sound asked; a short take's sound may have ended by then.
    enum class Answer
    {
        refused,
        started
    };
    // The cases combine three things: the picture's answer, whether it comes before or after the
    // sound's end, and whether the sound's files were closed. The sound is filed on its own just
    // where the picture was refused and the sound was closed.
    struct Case
    {
        const char* name;
        Answer answer;
        bool answeredAfterTheEnd;
        juce::String closedFiles; // what the sound's end gives: "" when its files could not be closed
        bool soundFiled;
    };
    const Case cases[] = {
        {"picture refused", Answer::refused, false, sound.getFullPathName(), true},
        {"picture refused, sound not closed", Answer::refused, false, {}, false},
        {"picture recorded", Answer::started, false, sound.getFullPathName(), false},
        {"picture refused after the sound ended", Answer::refused, true, sound.getFullPathName(), true},
        {"picture refused after a sound not closed ended", Answer::refused, true, {}, false},
        {"picture started after the sound ended", Answer::started, true, sound.getFullPathName(), false}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // One rig serves all the cases, so its records are emptied before each; state kept by the
        // video object from one take must not affect the next.
        rig.alerts.clear();
        rig.session.recordings.clear();
        const auto answer = [&]
        {
            // While the sound records, a refused start is retried at each of its notifications: one
            // warning.
            for (int retry = 0; retry < (c.answer == Answer::refused ? 2 : 1); ++retry)
            {
                if (!c.answeredAfterTheEnd)
                    video.recorderNotification ({true, {}, false});
                if (c.answer == Answer::refused)
                    video.videoRecorderNotStarted (nullptr, picture);
                else
                    video.videoRecorderStarted (nullptr, {});
            }
            drainMessages();
        };

        // Starts the take. With the setting at 4 this asks for the picture, and the sound is then
        // waiting for the picture's answer.
        video.recorderNotification ({true, {}, false});
        if (!c.answeredAfterTheEnd)
        {
            answer();
            // An early refusal is announced at once, with the text for a sound still recording,
            // but nothing can be filed before the take ends.
            EXPECT_EQ (rig.alerts, c.answer == Answer::refused ? said (whileRecording) : juce::StringArray());
            EXPECT_TRUE (rig.session.recordings.empty());
        }

        // The end comes in two steps: the notification that recording stopped, then the list of
        // the sound's closed files.
        video.recorderNotification ({false, {}, false});
        video.recorderEndOfRecording (c.closedFiles);
        drainMessages();
        if (c.answeredAfterTheEnd)
        {
            // With no answer yet, the sound must not be filed: if the picture did start, the
            // joined take is still to come from the video recorder.
            EXPECT_TRUE (rig.session.recordings.empty());
            answer();
            // A late refusal is said once with the text for a finished take, and the sound is
            // filed in the same step if its file was closed.
            EXPECT_EQ (rig.alerts, c.answer == Answer::refused ? said (c.soundFiled ? afterTheEnd : "")
                                                               : juce::StringArray());
        }
        // A started picture leaves the filing to the video recorder's own success or failure
        // callbacks, which are not called here, so the list stays empty.
        ASSERT_EQ (rig.session.recordings.size(), c.soundFiled ? 1u : 0u);
        if (c.soundFiled)
        {
            EXPECT_EQ (rig.session.recordings[0].path, sound.getFullPathName());
            EXPECT_FALSE (rig.session.recordings[0].video);
            // The length of the take depends on the clock, so it is merely required not to be
            // negative; -1 is what a recording without a known duration carries.
            EXPECT_GE (rig.session.recordings[0].durationMs, 0.0);
        }
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        drainMessages();
    }
}

TEST (VideoBridge, SharingAlertsNeedATextAndAFailureSwitchesSharingOff)
{
    BridgeRig rig;
    auto& video = rig.makeBridge();
    video.setScreenSharing (true);
    ASSERT_TRUE (video.isScreenSharing());

    video.coreOutputSharingWarning ("");
    video.coreOutputSharingFailed ("");
    drainMessages();
    EXPECT_TRUE (rig.alerts.isEmpty());
    EXPECT_TRUE (video.isScreenSharing());

    // A warning informs and leaves sharing on; the failure below also switches it off.
    video.coreOutputSharingWarning ("slow");
    drainMessages();
    EXPECT_EQ (rig.alerts, juce::StringArray ("Warning: Output sharing performance|slow"));
    EXPECT_TRUE (video.isScreenSharing());

    video.coreOutputSharingFailed ("gone");
    drainMessages();
    // The alerts were not cleared, so the failure is the second entry, after the warning.
    EXPECT_EQ (rig.alerts[1], "Error: Output sharing failled|gone");
    EXPECT_FALSE (video.isScreenSharing());
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    drainMessages();
}

TEST (VideoBridge, TheVideoListsSelectionsSetTheEffectAndAreReported)
{
    BridgeRig rig;
    auto& video = rig.makeBridge();
    auto& registry = maquillage::DataSourceRegistry::getInstance();
    auto* effects = registry.getDataSource ("data://video/fx");
    auto* transitions = registry.getDataSource ("data://video/transitions");
    ASSERT_NE (effects, nullptr);
    ASSERT_NE (transitions, nullptr);
    // Rows 2 and 1 are selected below, so the lists must be long enough for them.
    ASSERT_GT (effects->getNumItems(), 2);
    ASSERT_GT (transitions->getNumItems(), 1);
    ASSERT_TRUE (skin_data_testing::deliverPosted()); // the selections made at start
    rig.tracker.events.clear();

    effects->select (2, true, true);
    ASSERT_TRUE (skin_data_testing::deliverPosted());
    // The effect's index is one more than the selected row: row 2 gives 3.
    EXPECT_EQ (video.getVideoFxIndex(), 3);
    EXPECT_EQ (rig.tracker.events, juce::StringArray ("VIDEO/Fx/" + effects->getStringAt (2, "default")));

    rig.tracker.events.clear();
    transitions->select (1, true, true);
    ASSERT_TRUE (skin_data_testing::deliverPosted());
    // Choosing a transition is reported under Mix and leaves the effect's index alone.
    EXPECT_EQ (video.getVideoFxIndex(), 3);
    EXPECT_EQ (rig.tracker.events,
               juce::StringArray ("VIDEO/Mix/" + transitions->getStringAt (1, "default")));

    // A replaced list: the new one is followed, the old one no longer.
    maquillage::DataSource replacement ("data://test/fx", 0, 0);
    for (const char* name : {"ONE", "TWO"})
    {
        juce::PropertySet item;
        item.setValue ("default", name);
        replacement.addItem (item, false);
    }
    // From here on the replacement stands for the effects list, and the video object must no
    // longer act on the old one.
    video.dataSourceReplaced (effects, &replacement);
    rig.tracker.events.clear();
    // The selection is made first and the callback is then called by hand, so there is nothing to
    // deliver here.
    replacement.select (1, true, false);
    video.selectionChanged (&replacement);
    // The old list still has row 2 selected. If it were still followed, the index would go back to
    // 3 and a second event would appear; expected are 2, from the replacement's row 1, and a
    // single event.
    video.selectionChanged (effects);
    EXPECT_EQ (video.getVideoFxIndex(), 2);
    EXPECT_EQ (rig.tracker.events, juce::StringArray ("VIDEO/Fx/TWO"));
    // The replacement is a local that dies before the rig, so the registry's list is put back
    // while both exist.
    video.dataSourceReplaced (&replacement, effects);
}

TEST (VideoBridge, PreparingARecordingWaitsForTheRenderThreadAndADroppedMessageEndsTheWait)
{
    using namespace std::chrono_literals;
    BridgeRig rig;
    auto& video = rig.makeBridge();

    // No render thread: the core drops the message and wakes the caller at once.
    const auto before = juce::Time::getMillisecondCounterHiRes();
    video.prepareNotification();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - before, (double)Video::kPrepareTimeoutMs);
    EXPECT_EQ (rig.ids(), std::vector<MessageId> ({MessageId::PrepareRecording}));

    video.layoutInitializationComplete (nullptr);
    // The announcement shows that the output became ready, not merely that a thread was started.
    // Starting takes time, hence the long limit.
    ASSERT_TRUE (waitUntil ([&] { return rig.session.announcements == 1; }, 30s));
    ASSERT_TRUE (video.getCore()->isRunning());
    rig.messages.clear();
    // Now a running render thread has to answer. The call must post the same single message and
    // leave the thread running.
    video.prepareNotification();
    EXPECT_EQ (rig.ids(), std::vector<MessageId> ({MessageId::PrepareRecording}));
    EXPECT_TRUE (video.getCore()->isRunning());
    // Ends the render thread before the rig is taken down.
    video.stopVideoEngine (false, true);
}

/** One line per message: id, target and values as JSON with their kind, in the order posted. */
juce::String describeMessages (const std::vector<video::ControlMessage>& messages)
{
    juce::String text;
    for (const auto& m : messages)
    {
        text << video::toNumber (m.getId()) << " " << m.getTarget();
        // A recording's start and stop carry the moment they were asked for: the clock's, never the same.
        const bool moment =
            m.getId() == video::MessageId::StartRecording || m.getId() == video::MessageId::StopRecording;
        // Replaces the changing time with a fixed word and skips the other values, so two runs
        // give the same text. A moment of another kind than int64 is written out as it is.
        if (moment && m.getValue0().isInt64())
        {
            text << " l<moment>\n";
            continue;
        }
        // Unset values print nothing. The letter keeps kinds apart that could look alike as
        // numbers: an int 8 is written "i8", and a true "btrue". Whatever is none of the four
        // named kinds gets an "s".
        for (const auto* value : {&m.getValue0(), &m.getValue1(), &m.getValue2(), &m.getValue3()})
            if (!value->isVoid())
                text << " "
                     << (value->isBool()     ? "b"
                         : value->isInt()    ? "i"
                         : value->isInt64()  ? "l"
                         : value->isDouble() ? "d"
                                             : "s")
                     << juce::JSON::toString (*value, true);
        text << "\n";
    }
    return text;
}

TEST (VideoBridge, ASessionsMessagesToTheRenderCoreMatchTheirStoredCopy)
{
    BridgePads lib;
    auto& pad = lib.pad (2, 3);
    BridgeRig rig;
    auto& video = rig.makeBridge();
    lib.load (pad, "golden.wav");
    auto* track = pad.getTrackRow();
    track->setVideoContrast (0.25f, false);
    track->setVideoKeyEnabled (true, false);
    track->setVideoKeyColor (0x7f00ff00, false);
    track->setVideoScale (2.0f, false);
    pad.getPadRow()->setGeneratorState (R"({"speed": 0.5, "colour": "red"})", false);
    ASSERT_TRUE (lib.play (pad));
    // The stored copy begins here; the object's start and the pad's loading are not part of it.
    rig.messages.clear();

    // The pad plays, so its flag is followed by the video parameters set above; the generator
    // state then adds one message for each of its two properties.
    video.playStateChanged (&pad, true);
    video.shaderValuesChanged (&pad);
    video.playStateChanged (&pad, false);

    torvane_engine::DeviceMapper mapper;
    mixer_test::MixerSessionDouble services;
    ProductFeatures features;
    features.selkirt = true;
    torvane_engine::MixerChannel channel (mapper, 5, &services, features);
    video.volumeChanged (&channel, 0.625);
    video.effectiveMuteChanged (&channel, true);
    video.beatProgressChanged (nullptr, 0.25, 0.5);
    video.gridSizeChanged (8, 6);

    video.recorderBaseOutputPathChanged ("/rec");
    video.recorderFilenamePatternChanged ("take-%d");
    video.recorderFilesPathChanged ("a;b");
    // Lets the next notification start a recording. This start and the stop after it are the
    // messages whose moments describeMessages replaces.
    rig.settings.setValue (VideoSettings::kRecordVideoOutput, settings::PropertyValue (4), false);
    video.recorderNotification ({true, {}, false});
    video.recorderNotification ({false, {}, false});

    video.setScreenSharing (true);
    video.setScreenSharing (false);
    // The five master values are all different, so a value sent under another control's id would
    // change the text.
    video.setMasterVolume (0.5);
    video.setMasterHue (0.75);
    video.setMasterContrast (0.125);
    video.setMasterBrightness (0.375);
    video.setMasterSaturation (0.625);
    for (int corner = 0; corner < 4; ++corner)
    {
        // X runs 0, 0.125, 0.25, 0.375 and Y runs 1, 0.875, 0.75, 0.625 over the corners. No
        // number occurs twice, so a swapped corner or axis shows in the copy.
        video.setPerspectiveX (corner, 0.125 * corner);
        video.setPerspectiveY (corner, 1.0 - 0.125 * corner);
    }
    video.setVideoFxOn (true);
    video.setVideoFxParamX (0.25);
    video.setVideoFxParamY (0.75);
    pad.stopNow();

    // A change in the order, target, kind or value of a message makes the texts differ, so a
    // deliberate change to what is posted needs the stored file updated with it.
    EXPECT_TRUE (testing_support::matchesGolden (
        juce::File (SELKIRT_TEST_DATA_DIR).getChildFile ("golden/render-core-messages.txt"),
        describeMessages (rig.messages)));
}

} // namespace video_bridge_test
