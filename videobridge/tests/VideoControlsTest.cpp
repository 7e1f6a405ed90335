/*
 * Drives one Video object through its setters and through stored settings, then checks what comes
 * out on the rig's side: queued messages, posted states, options and tracker events. VideoRig
 * holds these records, and make() builds the object, so a setting written before make() is seen by
 * construction and one written after it arrives as a change. The take calls remove what they
 * return, which lets a later check for an empty result cover just the steps since the last take.
 * Messages can be checked without a running render thread because they stay queued.
 */
#include "videobridge/tests/support/VideoTestRig.h"

#include "control/ControlInfo.h"
#include "datasources/DataSourceRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace video_controls_test
{

using video_engine_testing::Video;
using video_engine_testing::VideoRig;
using video_engine_testing::VideoSettings;
using Ids = Video::Ids;
using settings::PropertyValue;

// Names come back in index order, so comparing the vector also checks each control's position.
// EXPECT_TRUE doesn't stop the loop: a failing index still adds an entry and the later names keep
// their places.
std::vector<juce::String> controlNames (const Video& video)
{
    std::vector<juce::String> names;
    for (int i = 0; i < video.getNumControls(); ++i)
    {
        control::ControlInfo info;
        EXPECT_TRUE (video.getControlInfo (i, info));
        names.push_back (info.name);
    }
    return names;
}

// An unregistered list counts as 0 items. The callers therefore assert a minimum length before
// they compute wrapped positions from it; with n = 0 the expected values would mean nothing.
int listLength (const char* uri)
{
    auto* list = maquillage::DataSourceRegistry::getInstance().getDataSource (uri);
    return list != nullptr ? list->getNumItems() : 0;
}

TEST (VideoControls, TheFamilyHoldsItsControlsInOrderAndScreenSharingOnlyWithItsFeature)
{
    for (const bool sharing : {true, false})
    {
        VideoRig rig;
        // The feature has to go before make(), so that the object is built without it.
        if (!sharing)
            rig.session.features.removeString ("VideoScreenSharing");
        auto& video = rig.make();

        uint32_t family = 0, device = 0;
        juce::String name;
        video.getAddress (family, device, name);
        EXPECT_EQ (family, 35u);
        EXPECT_EQ (device, 1u);
        EXPECT_EQ (name, "Video");

        std::vector<juce::String> expected{"VideoEngineStarting", "VideoEngineStarted",
                                           "ConnectExternalDisplay"};
        // ScreenSharing takes index 3 when present, giving 26 controls. Without it there are 25
        // and ToggleExternalDisplay moves from index 4 to 3, as do all later names by one.
        if (sharing)
            expected.push_back ("ScreenSharing");
        for (const auto* n :
             {"ToggleExternalDisplay", "TransitionType",      "RecordWarningMessage", "RecordMuxProgress",
              "MasterVolume",          "MasterHue",           "MasterContrast",       "MasterBrightness",
              "MasterSaturation",      "MasterPerspectiveX0", "MasterPerspectiveY0",  "MasterPerspectiveX1",
              "MasterPerspectiveY1",   "MasterPerspectiveX2", "MasterPerspectiveY2",  "MasterPerspectiveX3",
              "MasterPerspectiveY3",   "VideoFxIndex",        "VideoFxOnOff",         "VideoFxOnLock",
              "VideoFxParamX",         "VideoFxParamY"})
            expected.push_back (n);
        EXPECT_EQ (controlNames (video), expected);

        // The engine's state and the external display are hidden from the catalogue.
        for (int i = 0; i < video.getNumControls(); ++i)
        {
            control::ControlInfo info;
            video.getControlInfo (i, info);
            // The bound of 3 holds in both rounds because the optional control comes after the
            // three hidden ones.
            EXPECT_EQ (info.hidden, i < 3) << info.name;
        }
    }
}

TEST (VideoControls, WithoutASkinTheEngineNeitherStartsNorRunsAndSettingsOnlyQueueMessages)
{
    VideoRig rig;
    auto& video = rig.make();

    ASSERT_NE (video.getCore(), nullptr);
    EXPECT_EQ (video.getCore()->getRenderTree().getSlotCount(), 64);
    EXPECT_FALSE (video.isEngineStarting());
    EXPECT_FALSE (video.isEngineStarted());

    // The value arrives through the setting, so it is already stored when the hue changes and a
    // single message results. Calling a colour setter directly gives two, as the saturation test
    // shows.
    rig.set (VideoSettings::kVideoOutputHue, PropertyValue (0.7));
    const auto hue = rig.takeMessages (video::MessageId::SetHue);
    ASSERT_EQ (hue.size(), 1u);
    // Master values carry target -1, while the effect messages checked further down carry target
    // 0.
    EXPECT_EQ (hue[0].getTarget(), -1);
    EXPECT_DOUBLE_EQ ((double)hue[0].getValue0(), 0.7);
    EXPECT_DOUBLE_EQ (video.getMasterHue(), 0.7);
    EXPECT_FALSE (video.getCore()->isThreadRunning());
}

TEST (VideoControls, ConstructionAppliesEverySettingOnce)
{
    VideoRig rig;
    // These three are stored before the object exists; what is read back afterwards can only have
    // been picked up while it was built.
    rig.set (VideoSettings::kVideoOutputContrast, PropertyValue (0.25));
    rig.set (VideoSettings::kVideoPerspective, PropertyValue (juce::String ("0.1,0.2;0.9,0.1;1,1;0,1")));
    rig.set (VideoSettings::kVideoOutputIsFullscreen, PropertyValue (true));
    auto& video = rig.make();

    EXPECT_DOUBLE_EQ (video.getMasterContrast(), 0.25);
    EXPECT_NEAR (video.getPerspectiveX (0), 0.1, 1e-7);
    // Pairs are separated by semicolons and run from corner 0 to corner 3, so Y of corner 1 is the
    // second number of "0.9,0.1".
    EXPECT_NEAR (video.getPerspectiveY (1), 0.1, 1e-7);
    EXPECT_EQ (video.getVideoRecordingMode(), 3); // "Record video output" 4
    EXPECT_EQ (video.getGeneratorResolution(), 3);
    // Video recording takes the audio format choice away at every launch.
    EXPECT_EQ (rig.get (VideoSettings::kRecAudioFormatIsForcedTo).getInt(), 2);
    EXPECT_FALSE (rig.get (VideoSettings::kRecAudioFormatIsEnabledToUser).getBool());
    // Before the layout is ready the external display reads off, and so it is stored.
    EXPECT_FALSE (video.isExternalDisplayConnected());
    // The stored value was true a moment ago, so this shows construction writing the setting back,
    // not just reading it.
    EXPECT_FALSE (rig.get (VideoSettings::kVideoOutputIsFullscreen).getBool());
}

// Positions count from 1 and the message carries the position less one. With a list of 10, writing
// 12 gives position 2 and message value 1; writing 0 or 20 gives position 10 and value 9, since a
// remainder of 0 stands for the last item; writing -1 gives position 9.
TEST (VideoControls, TransitionPositionsWrapIntoTheListEndingAMultipleOnTheLastItem)
{
    VideoRig rig;
    auto& video = rig.make();
    const int n = listLength ("data://video/transitions");
    ASSERT_GE (n, 3);

    struct Case
    {
        int written, position;
    };
    for (const auto& c :
         {Case{0, n}, Case{-1, n - 1}, Case{n + 2, 2}, Case{2 * n, n}, Case{1, 1}, Case{n, n}})
    {
        // Emptied for each case, so that the counts of one below belong to this write and not to
        // construction or the case before.
        rig.states.clear();
        rig.messages.clear();
        video.setTransitionType (c.written);
        const auto messages = rig.takeMessages (video::MessageId::SetTransition);
        ASSERT_EQ (messages.size(), 1u) << c.written;
        EXPECT_EQ (messages[0].getTarget(), -1);
        EXPECT_EQ ((int)messages[0].getValue0(), c.position - 1) << c.written;
        // The posted state holds the wrapped position counted from 1, not the number written and
        // not the zero-based value of the message.
        const auto posted = rig.states.take (Ids::transitionType);
        ASSERT_EQ (posted.size(), 1u);
        EXPECT_EQ (posted[0].getInteger(), c.position) << c.written;
    }
}

TEST (VideoControls, TheEffectIndexWrapsAndAnUnchangedIndexPostsNothing)
{
    VideoRig rig;
    auto& video = rig.make();
    const int n = listLength ("data://video/fx");
    ASSERT_GE (n, 2);

    // Index 2 goes out as value 1, the same shift from one-based to zero-based as for transitions.
    video.setVideoFxIndex (2);
    auto messages = rig.takeMessages (video::MessageId::SelectFx);
    ASSERT_EQ (messages.size(), 1u);
    EXPECT_EQ (messages[0].getTarget(), 0);
    EXPECT_EQ ((int)messages[0].getValue0(), 1);
    EXPECT_EQ (rig.states.take (Ids::videoFxIndex).size(), 1u);

    video.setVideoFxIndex (2);
    // The comparison with the current index comes after wrapping: with 5 effects, 7 wraps to 2,
    // which is already selected. One check after both calls covers the repeated and the wrapped
    // write.
    video.setVideoFxIndex (n + 2);
    EXPECT_TRUE (rig.takeMessages (video::MessageId::SelectFx).empty());
    EXPECT_TRUE (rig.states.take (Ids::videoFxIndex).empty());

    // A multiple of the length lands on the last effect, so with 5 effects 10 selects index 5 and
    // sends 4.
    video.setVideoFxIndex (2 * n);
    messages = rig.takeMessages (video::MessageId::SelectFx);
    ASSERT_EQ (messages.size(), 1u);
    EXPECT_EQ ((int)messages[0].getValue0(), n - 1);
    EXPECT_EQ (video.getVideoFxIndex(), n);
}

TEST (VideoControls, TheLockHoldsTheEffectOnAndUnlockingSwitchesItOff)
{
    VideoRig rig;
    auto& video = rig.make();

    // Locking turns the effect on by itself: one enable message, and a state for the switch as
    // well as for the lock.
    video.setVideoFxLock (true);
    EXPECT_TRUE (video.isVideoFxOn());
    auto enabled = rig.takeMessages (video::MessageId::SetFxEnabled);
    ASSERT_EQ (enabled.size(), 1u);
    EXPECT_TRUE ((bool)enabled[0].getValue0());
    EXPECT_EQ (rig.states.takeLogic (Ids::videoFxOnOff), std::vector<bool> ({true}));
    EXPECT_EQ (rig.states.takeLogic (Ids::videoFxOnLock), std::vector<bool> ({true}));

    // While the lock is on, a request to switch off is dropped whole, with no field change,
    // message or state.
    video.setVideoFxOn (false);
    EXPECT_TRUE (video.isVideoFxOn());
    EXPECT_TRUE (rig.takeMessages (video::MessageId::SetFxEnabled).empty());
    EXPECT_TRUE (rig.states.take (Ids::videoFxOnOff).empty());

    // Releasing the lock also switches the effect off, although no separate off request follows
    // the one dropped above.
    video.setVideoFxLock (false);
    EXPECT_FALSE (video.isVideoFxOn());
    enabled = rig.takeMessages (video::MessageId::SetFxEnabled);
    ASSERT_EQ (enabled.size(), 1u);
    EXPECT_FALSE ((bool)enabled[0].getValue0());
}

TEST (VideoControls, EffectParametersIgnoreTinyAndNonFiniteChanges)
{
    VideoRig rig;
    auto& video = rig.make();

    video.setVideoFxParamX (0.3);
    EXPECT_EQ (rig.takeMessages (video::MessageId::SetFxValue1).size(), 1u);
    // Near 0.3 neighbouring doubles lie about 5.6e-17 apart, so adding 1e-17 rounds back to the
    // same value and this is an unchanged write.
    video.setVideoFxParamX (0.3 + 1e-17);
    video.setVideoFxParamX (std::numeric_limits<double>::quiet_NaN());
    video.setVideoFxParamY (std::numeric_limits<double>::infinity());
    EXPECT_TRUE (rig.takeMessages (video::MessageId::SetFxValue1).empty());
    EXPECT_TRUE (rig.takeMessages (video::MessageId::SetFxValue2).empty());
    EXPECT_DOUBLE_EQ (video.getVideoFxParamX(), 0.3);
    // Y was never given a finite value here, so it still has its starting 0.5.
    EXPECT_DOUBLE_EQ (video.getVideoFxParamY(), 0.5);

    // The master picture refuses them too, before any message or state.
    rig.states.clear();
    video.setMasterVolume (std::numeric_limits<double>::quiet_NaN());
    video.setPerspectiveX (2, std::numeric_limits<double>::infinity());
    // The whole queue is checked, not one message id, so a refused value that leaked out under any
    // id would show.
    EXPECT_TRUE (rig.messages.empty());
    EXPECT_TRUE (rig.states.states.empty());
    EXPECT_DOUBLE_EQ (video.getMasterVolume(), 1.0);
}

TEST (VideoControls, ThePerspectiveSettingSetsTheCornersAndMalformedTextsChangeNone)
{
    VideoRig rig;
    auto& video = rig.make();

    rig.set (VideoSettings::kVideoPerspective, PropertyValue (juce::String ("0.1,0.2;0.9,0.1;1,1;0,1")));
    EXPECT_NEAR (video.getPerspectiveX (0), 0.1, 1e-7);
    EXPECT_NEAR (video.getPerspectiveY (0), 0.2, 1e-7);
    // 13 and 14 are the places of MasterPerspectiveX0 and MasterPerspectiveY0 in the control list
    // with screen sharing present, counted from 0.
    EXPECT_NEAR (rig.states.take (13).at (0).getNormal(), 0.1, 1e-7);
    EXPECT_NEAR (rig.states.take (14).at (0).getNormal(), 0.2, 1e-7);
    const auto corner = rig.takeMessages (video::MessageId::SetPerspectiveX);
    ASSERT_EQ (corner.size(), 1u);
    EXPECT_NEAR ((double)corner[0].getValue0(), 0.1, 1e-7);

    // An empty text is not malformed: it puts the corners back to the full picture, here (0, 0)
    // for corner 0 and X = 1 for corner 1. The skipped corner below relies on this reset for its
    // expected 0.0.
    rig.set (VideoSettings::kVideoPerspective, PropertyValue (juce::String()));
    EXPECT_DOUBLE_EQ (video.getPerspectiveX (0), 0.0);
    EXPECT_DOUBLE_EQ (video.getPerspectiveY (0), 0.0);
    EXPECT_DOUBLE_EQ (video.getPerspectiveX (1), 1.0);

    rig.messages.clear();
    // Three pairs and five pairs are both refused as a whole. Each text starts with 0.5,0.5, so
    // applying pairs before counting them would move corner 0 and queue a message.
    for (const auto* text : {"0.5,0.5;1,0;1,1", "0.5,0.5;1,0;1,1;0,1;0,0"})
        rig.set (VideoSettings::kVideoPerspective, PropertyValue (juce::String (text)));
    EXPECT_TRUE (rig.messages.empty());

    // A corner with a malformed pair is skipped; the others apply.
    rig.set (VideoSettings::kVideoPerspective, PropertyValue (juce::String ("0.4;1,0;1,1;0.3,0.9")));
    EXPECT_DOUBLE_EQ (video.getPerspectiveX (0), 0.0);
    EXPECT_NEAR (video.getPerspectiveX (3), 0.3, 1e-7);
}

TEST (VideoControls, ColourSettersStoreTheirSettingAndTheSettingCallsBackOnce)
{
    VideoRig rig;
    auto& video = rig.make();

    // The setter posts even when the value is unchanged, so what ends the loop is the setting not
    // calling back for an equal value.
    video.setMasterSaturation (0.8);
    EXPECT_DOUBLE_EQ (rig.get (VideoSettings::kVideoOutputSaturation).getDouble(), 0.8);
    // Once by the write, once by the setting's call-back with the same value; the second store changes
    // nothing and ends the exchange.
    EXPECT_EQ (rig.takeMessages (video::MessageId::SetSaturation).size(), 2u);
    EXPECT_EQ (rig.states.take (Ids::masterSaturation).size(), 2u);

    // Volume sends a single message, with no second round through a setting.
    video.setMasterVolume (0.4);
    EXPECT_EQ (rig.takeMessages (video::MessageId::SetAlpha).size(), 1u);
}

TEST (VideoControls, GeneratorResolutionRatioModeAndRecordingModeReachTheCoreAsOptions)
{
    VideoRig rig;
    rig.make();

    // 9 is not accepted as a mode and falls back to 3, and the option is sent all the same; 5
    // passes unchanged.
    rig.set (VideoSettings::kGeneratorResolution, PropertyValue (9));
    EXPECT_EQ (rig.takeOption ("VideoGeneratorResolutionMode"), juce::StringArray ("3"));
    rig.set (VideoSettings::kGeneratorResolution, PropertyValue (5));
    EXPECT_EQ (rig.takeOption ("VideoGeneratorResolutionMode"), juce::StringArray ("5"));
    rig.set (VideoSettings::kVideoOutputRatioMode, PropertyValue (2));
    EXPECT_EQ (rig.takeOption ("RatioMode"), juce::StringArray ("2"));

    // Off gives the audio format choice back; on again takes it away and forces Ogg.
    rig.set (VideoSettings::kRecordVideoOutput, PropertyValue (0));
    EXPECT_EQ (rig.takeOption ("VideoRecordingMode"), juce::StringArray ("-1"));
    EXPECT_TRUE (rig.get (VideoSettings::kRecAudioFormatIsEnabledToUser).getBool());
    EXPECT_FALSE (rig.video->isVideoRecordingEnabled());

    // Overwriting the forced format with -1 first proves that the 2 read below was written again
    // by switching recording on, not left over from construction.
    rig.set (VideoSettings::kRecAudioFormatIsForcedTo, PropertyValue (-1));
    rig.set (VideoSettings::kRecordVideoOutput, PropertyValue (4));
    EXPECT_EQ (rig.takeOption ("VideoRecordingMode"), juce::StringArray ("3"));
    EXPECT_EQ (rig.get (VideoSettings::kRecAudioFormatIsForcedTo).getInt(), 2);
    EXPECT_FALSE (rig.get (VideoSettings::kRecAudioFormatIsEnabledToUser).getBool());
    EXPECT_TRUE (rig.video->isVideoRecordingEnabled());

    // Out of range switches recording off.
    rig.set (VideoSettings::kRecordVideoOutput, PropertyValue (9));
    EXPECT_EQ (rig.takeOption ("VideoRecordingMode"), juce::StringArray ("-1"));
}

TEST (VideoControls, ScreenSharingPostsItsMessagesAndAnUnchangedValueSendsNothing)
{
    VideoRig rig;
    auto& video = rig.make();

    // Sharing starts off, so this write changes nothing and must leave no trace in the tracker or
    // the states.
    video.setScreenSharing (false);
    EXPECT_TRUE (rig.tracker.events.isEmpty());
    EXPECT_TRUE (rig.states.take (Ids::screenSharing).empty());

    video.setScreenSharing (true);
    EXPECT_EQ (rig.takeMessages (video::MessageId::StartScreenSharing).size(), 1u);
    EXPECT_EQ (rig.states.takeLogic (Ids::screenSharing), std::vector<bool> ({true}));
    EXPECT_TRUE (rig.get (VideoSettings::kScreenSharingOutput).getBool());
    EXPECT_EQ (rig.tracker.events, juce::StringArray ("SCREEN/Use Screen Sharing/syphon"));

    video.setScreenSharing (false);
    EXPECT_EQ (rig.takeMessages (video::MessageId::StopScreenSharing).size(), 1u);
    // The tracker list is read without being emptied, so a size still at 1 means that stopping
    // added no event.
    EXPECT_EQ (rig.tracker.events.size(), 1);
}

TEST (VideoControls, TheExternalDisplayNeedsTheLayoutAndItsToggleFlipsTheStoredFlag)
{
    VideoRig rig;
    auto& video = rig.make();

    // Before the layout is ready the posted state and the getter both say off, yet the stored flag
    // has flipped. The second half of the test depends on that flag.
    video.toggleExternalDisplay();
    EXPECT_EQ (rig.states.takeLogic (Ids::connectExternalDisplay), std::vector<bool> ({false}));
    EXPECT_FALSE (video.isExternalDisplayConnected());
    EXPECT_TRUE (rig.tracker.events.isEmpty());

    // The flag flipped: once the layout is ready the display connects.
    video.layoutInitializationComplete (nullptr);
    // The timer is stopped so that its call-back can't run during the checks, and the display
    // update is called by hand instead.
    video.stopTimer (Video::startTimerId);
    video.updateExternalDisplay();
    // Several states may have been posted on the way; the last one is what counts.
    EXPECT_EQ (rig.states.takeLogic (Ids::connectExternalDisplay).back(), true);
    EXPECT_TRUE (video.isExternalDisplayConnected());
    EXPECT_TRUE (rig.get (VideoSettings::kVideoOutputIsFullscreen).getBool());
    EXPECT_TRUE (rig.tracker.events.contains ("SCREEN/Use Full-Screen/"));
}

TEST (VideoControls, WithoutARenderCoreWritesUpdateTheirFieldsButPostNoMessages)
{
    VideoRig rig;
    auto& video = rig.make();
    // After this call getCore() returns null, while the Video object itself lives on and still
    // takes writes.
    video.stopVideoEngine (true, true);
    ASSERT_EQ (video.getCore(), nullptr);

    video.setMasterHue (0.9);
    EXPECT_DOUBLE_EQ (video.getMasterHue(), 0.9);
    EXPECT_FALSE (rig.states.take (Ids::masterHue).empty());
    EXPECT_DOUBLE_EQ (rig.get (VideoSettings::kVideoOutputHue).getDouble(), 0.9);
    // Without the core the transition type reads -1, which is no valid position, since those start
    // at 1.
    EXPECT_EQ (video.getTransitionType(), -1);

    // Without the lists the effect index has nothing to wrap into.
    video.setVideoFxIndex (3);
    EXPECT_TRUE (rig.states.take (Ids::videoFxIndex).empty());
    // The option is dropped like the messages, so both records must still be empty at the end.
    rig.set (VideoSettings::kGeneratorResolution, PropertyValue (1));
    EXPECT_TRUE (rig.messages.empty());
    EXPECT_TRUE (rig.options.empty());
}

TEST (VideoControls, TextOutputsPostOnlyChangedTexts)
{
    VideoRig rig;
    auto& video = rig.make();

    video.setStringOutput (Ids::recordWarningMessage, "Frames were lost");
    video.setStringOutput (Ids::recordWarningMessage, "Frames were lost");
    EXPECT_EQ (rig.states.take (Ids::recordWarningMessage).size(), 1u);
    EXPECT_EQ (video.getRecordWarningMessage(), "Frames were lost");

    // An empty text is posted each time: it clears what shows it.
    video.setStringOutput (Ids::recordWarningMessage, {});
    video.setStringOutput (Ids::recordWarningMessage, {});
    EXPECT_EQ (rig.states.take (Ids::recordWarningMessage).size(), 2u);
}

} // namespace video_controls_test
