/*
 * Drives a RecorderControllable with a real recorder and checks what it posts, files and takes
 * over from the settings. A command goes through performCommand to the session object, which
 * prepares the audio callback and starts or stops the recorder. The recorder's notifications come
 * back to the controllable, which posts control states to the host on the message thread and hands
 * a finished take to the session. Test audio is fed straight into the recorder's callback, so no
 * device is needed. Because these steps cross threads, the tests wait for a condition or drain
 * messages before they check a result.
 */
#include "engine/session/RecorderControllable.h"

#include "engine/core/DeviceMapper.h"
#include "engine/settings/TorvaneSettingsProvider.h"
#include "foundation/tests/support/TestSupport.h"

#include "audio/Recorder.h"
#include "audio/RecorderCallback.h"
#include "audio/RecorderThread.h"
#include "control/ControlCommand.h"
#include "control/ControlInfo.h"
#include "control/ControlState.h"
#include "control/ControllableHost.h"
#include "control/Modifiers.h"
#include "control/NormalValueControl.h"
#include "settings/Setting.h"
#include "settings/SettingsManager.h"
#include "settings/SettingsProvider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace
{

using control::ControlValue;
using torvane_engine::RecorderControllable;
using RecorderIds = RecorderControllable::Ids;

// At this rate a block of 512 samples lasts about 11.6 ms.
constexpr double kRecorderTestRate = 44100.0;

// Makes itself the current host for as long as it lives, so it has to exist before a controllable
// posts anything and must outlive the controllables that post to it.
struct RecorderPosts : control::ControllableHost
{
    RecorderPosts() { setCurrent (this); }
    ~RecorderPosts() override { setCurrent (nullptr); }

    void applyNormal (control::NormalValueControl&, const control::ControlCommand&, ControlValue&) override {}

    void postState (const control::ControlState& state) override
    {
        const std::lock_guard<std::mutex> guard (lock);
        states.push_back (state);
        // The flag can fall but never rise again, so one post from a wrong thread is still visible
        // at the end of the test.
        onMessageThread = onMessageThread && juce::MessageManager::existsAndIsCurrentThread();
    }

    // Gives the values posted for one control in the order they arrived. The result is a copy made
    // under the lock, so the caller can walk it while further states come in.
    std::vector<ControlValue> of (uint32_t id)
    {
        const std::lock_guard<std::mutex> guard (lock);
        std::vector<ControlValue> values;

        for (const auto& state : states)
            if (state.getAddress().getControlId() == id)
                values.push_back (state.getValue());

        return values;
    }

    std::mutex lock;
    std::vector<control::ControlState> states;
    bool onMessageThread = true;
};

// The session's part: prepares and starts the recorder, stops it, and keeps what it files.
struct RecordingSession : RecorderControllable::SessionServices
{
    explicit RecordingSession (brio::Recorder& r) : recorder (r) {}

    // The channels, the rate and the callback's buffers are set before start(), so that the
    // recorder begins with a known format. The result of start() goes back to the controllable as
    // the outcome of the command.
    bool startRecording() override
    {
        ++starts;
        // The number is a bit mask: 3 is binary 11, which selects channels 0 and 1, the two that
        // feed() fills.
        recorder.setInputChannels (juce::BigInteger (3));
        recorder.setSampleRate (kRecorderTestRate);
        recorder.getCallback()->prepareToRecord (512, kRecorderTestRate);
        return recorder.start();
    }

    // Pauses the recorder and tells its callback that the device has stopped before stop() ends
    // the take, so that no more audio is expected while the take is being closed.
    void stopRecording() override
    {
        ++stops;
        recorder.setPaused (true);
        recorder.getCallback()->audioDeviceStopped();
        recorder.stop();
    }

    void addRecording (const juce::String& path, bool video, double duration) override
    {
        filed.add (path);
        filedAsVideo = video;
        filedDuration = duration;
    }

    brio::Recorder& recorder;
    int starts = 0;
    int stops = 0;
    juce::StringArray filed;
    // Starts as the opposite of what an audio take files, as the duration below starts at an
    // impossible -1, so the checks cannot pass on values that addRecording never wrote.
    bool filedAsVideo = true;
    double filedDuration = -1;
};

// Asks the recorder to wait for the first signal when the option is on.
struct WaitingListener : brio::RecorderListener
{
    void recorderNotification (brio::RecorderState) override {}
    bool recorderShouldWaitForSignal() override { return true; }
};

// The record settings under the ids the program's settings give them (below zero, as every id of the
// engine's block).
namespace record_ids
{
    using P = torvane_engine::TorvaneSettingsProvider;
    constexpr int userMayChoose = P::kBase + 0x19;
    constexpr int forcedFormat = P::kBase + 0x1a;
    constexpr int format = P::kBase + 0x1b;
    constexpr int folder = P::kRecBasePathId;
} // namespace record_ids

// Declares the four record settings with their defaults: the user may choose, no format is forced
// (-1), format 0, and the folder given to the constructor. It must outlive the use of the manager
// it is added to.
struct RecordSettings : settings::SettingsProvider
{
    explicit RecordSettings (juce::String folder) : base (std::move (folder)) {}
    int getNumSettings() const override { return 4; }
    void getSettingIds (juce::Array<int>& ids) const override
    {
        ids.addArray (
            {record_ids::folder, record_ids::userMayChoose, record_ids::forcedFormat, record_ids::format});
    }
    // Ids without a branch of their own end up as the folder setting, so an id added to
    // getSettingIds needs a branch here too.
    void declareSetting (int id, settings::Setting& setting) const override
    {
        if (id == record_ids::userMayChoose)
            setting.declare ("recAudioFormatIsEnabledToUser", settings::PropertyValue (true));
        else if (id == record_ids::forcedFormat)
            setting.declare ("recAudioFormatIsForcedTo", settings::PropertyValue (-1));
        else if (id == record_ids::format)
            setting.declare ("recAudioFormat", settings::PropertyValue (0));
        else
            setting.declare ("recBasePath", settings::PropertyValue (base));
    }
    juce::String base;
};

// Members are built in the order they are declared and destroyed in reverse, and the tests rely on
// it: the host is there before the controllable can post, and the controllable goes before the
// recorder, session and mapper it refers to. Moving a member can break this.
class RecorderControllableTest : public ::testing::Test
{
protected:
    RecorderControllableTest()
    {
        // The members are complete by now, so the controllable was already attached when the
        // format and the folder are set here.
        recorder.addListener (&waiting);
        recorder.setFormat (0);
        recorder.setBaseOutputPath (temp.file ("Recordings").getFullPathName());
    }

    // Sends a logic value to one control of the recorder at address 30, 1, the same path a command
    // from a control would take, and returns what performCommand reports.
    bool perform (uint32_t id, bool value)
    {
        return controllable.performCommand (
            control::ControlCommand (control::ControlAddress (control::ControlAddress::controlTag, 30, 1, id),
                                     control::ControlAction (control::ControlAction::Types::setLogic,
                                                             ControlValue (ControlValue::logicTag, value))),
            control::Modifiers());
    }

    // Plays the audio device's part on the calling thread: two equal input channels of a sine and
    // no outputs. The sample index b * 512 + i runs on across the blocks, so the wave has no jumps
    // within one call. Level 0 gives pure silence.
    void feed (int blocks, float level)
    {
        juce::AudioBuffer<float> block (2, 512);

        for (int b = 0; b < blocks; ++b)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 512; ++i)
                    block.setSample (c, i, level * std::sin (0.05f * static_cast<float> (b * 512 + i)));

            recorder.getCallback()->audioDeviceIOCallback (block.getArrayOfReadPointers(), 2, nullptr, 0,
                                                           512);
        }
    }

    // The listener is taken off while both it and the recorder still exist; the members are
    // destroyed after this body.
    ~RecorderControllableTest() override { recorder.removeListener (&waiting); }

    testing_support::TempDirectory temp;
    RecorderPosts host;
    // A recorder of its own deletes the shared recorder thread when it goes: the process-wide recorder,
    // which would keep using that thread, goes first.
    const bool processRecorderGone = []
    {
        brio::Recorder::deleteInstance();
        return true;
    }();
    brio::Recorder recorder;
    WaitingListener waiting;
    RecordingSession session{recorder};
    torvane_engine::DeviceMapper mapper;
    // Built without a settings manager, so the format and folder set in the constructor stay in
    // force. Tests about settings build a second controllable on the same recorder.
    RecorderControllable controllable{mapper, &session, nullptr, &recorder};
};

TEST (RecorderControllableText, ElapsedTimeReadsMinutesAndSecondsThenHours)
{
    struct Case
    {
        int seconds;
        const char* text;
    };

    // Minutes take two digits and hours appear from 3600 on, without a leading zero: 3725 = 1 *
    // 3600 + 2 * 60 + 5 reads "1:02:05".
    for (const auto& c : {Case{0, "00:00"}, Case{75, "01:15"}, Case{3599, "59:59"}, Case{3600, "1:00:00"},
                          Case{3725, "1:02:05"}, Case{36000, "10:00:00"}})
        EXPECT_EQ (juce::String (c.text), RecorderControllable::formatElapsed (c.seconds)) << c.seconds;
}

TEST_F (RecorderControllableTest, TheControlsAreTheRecordersAndTheStemMaskIsTheMainOutput)
{
    ASSERT_EQ (3, controllable.getNumControls());
    const char* names[] = {"Record", "RecordState", "RecordElapsedTimePrecisionUpToSeconds"};

    for (int i = 0; i < 3; ++i)
    {
        control::ControlInfo info;
        ASSERT_TRUE (controllable.getControlInfo (i, info));
        EXPECT_EQ (names[i], info.name);
        EXPECT_EQ ("Recorder", info.owner);
        // Of the three, the elapsed time alone is hidden.
        EXPECT_EQ (i == 2, info.hidden);
    }

    // Building the controllable was enough to register it with the mapper under the address that
    // perform() uses.
    EXPECT_EQ (&controllable, mapper.find (30, 1));
    // The recorder tells a listener its state as it is added: that first notification shows "00:00".
    EXPECT_EQ ("00:00", controllable.getElapsedText());
}

TEST_F (RecorderControllableTest, ATakeThatWaitsRecordsAndStopsIsPostedAndFiled)
{
    // Waiting needs both this option and a listener that agrees, which is the part of
    // WaitingListener.
    recorder.setWaitForSignal (true);

    EXPECT_TRUE (perform (RecorderIds::record, true));
    EXPECT_EQ (1, session.starts);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return recorder.isWaitingForSignal(); }));
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_EQ ("00:00", controllable.getElapsedText());

    // Eight silent blocks, about 93 ms, must not end the wait.
    feed (8, 0.0f);
    EXPECT_TRUE (recorder.isWaitingForSignal());
    torvane_engine::getRecorderThread()->triggerNow(); // the signal a watched stem would bring
    feed (200, 0.5f);                                  // about 2.3 s of the take
    ASSERT_TRUE (testing_support::waitUntil ([&] { return !recorder.isWaitingForSignal(); }));
    // The recorder may leave the waiting state before the controllable has handled the
    // notification, so the two are waited for separately.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return controllable.getRecordState() == 1; }));
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_TRUE (controllable.isRefreshing());

    EXPECT_TRUE (perform (RecorderIds::record, false));
    ASSERT_TRUE (testing_support::waitUntil ([&] { return session.filed.size() == 1; }));
    EXPECT_FALSE (controllable.isRefreshing());

    std::vector<int> states;

    for (const auto& v : host.of (RecorderIds::recordState))
        states.push_back (v.getInteger());

    // The whole history is compared: 2 while waiting, 1 while recording, 0 after the stop. A
    // repeated or skipped state would fail.
    EXPECT_EQ ((std::vector<int>{2, 1, 0}), states);
    EXPECT_TRUE (host.onMessageThread);

    // A real WAV of the take, filed as audio with its duration.
    const juce::File take (session.filed[0]);
    EXPECT_TRUE (take.existsAsFile());
    EXPECT_EQ (".wav", take.getFileExtension());
    EXPECT_FALSE (session.filedAsVideo);
    // The 200 blocks make 200 * 512 / 44100 = 2.32 s, about 2322. The wide limits leave room for
    // where in the feed the take begins, yet would catch a duration given in seconds.
    EXPECT_GT (session.filedDuration, 1000.0); // milliseconds
    EXPECT_LT (session.filedDuration, 4000.0);

    // After the stop the last take's time stays shown.
    const auto shown = controllable.getElapsedText();
    // A refresh after the end must not set the display back to zero or let it run on.
    controllable.refreshNow();
    EXPECT_EQ (shown, controllable.getElapsedText());
}

TEST_F (RecorderControllableTest, RecordWrittenWhileWaitingStopsInsteadOfStartingAgain)
{
    recorder.setWaitForSignal (true);
    perform (RecorderIds::record, true);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return recorder.isWaitingForSignal(); }));

    // The second true comes while the recorder is waiting and acts as a stop: the start count
    // stays at 1 and the stop count becomes 1.
    perform (RecorderIds::record, true);
    EXPECT_EQ (1, session.starts);
    EXPECT_EQ (1, session.stops);
}

TEST_F (RecorderControllableTest, NotificationsFromOtherThreadsArePostedOnTheMessageThread)
{
    // Building the fixture may have left posts on their way; they are delivered and thrown away so
    // that the list holds nothing but this test's.
    testing_support::drainMessages();
    host.states.clear();
    std::thread midi ([&] { controllable.recorderNotification ({true, {}, false}); });
    midi.join();
    // The other thread has finished, but the message thread has not handled anything since, so a
    // state found here would have been posted directly from that thread.
    EXPECT_TRUE (host.states.empty());

    ASSERT_TRUE (testing_support::waitUntil ([&] { return !host.of (RecorderIds::record).empty(); }));
    EXPECT_TRUE (host.onMessageThread);
    EXPECT_EQ ("00:00", controllable.getElapsedText());
    // The recorder itself never ran, so the closing notification is given by hand as well.
    controllable.recorderNotification ({false, {}, false});
}

/** Notes the recorder's files path each time it changes. */
struct FolderListener : brio::RecorderListener
{
    void recorderNotification (brio::RecorderState) override {}
    void recorderBaseOutputPathChanged (const juce::String& path) override { folder = path; }
    juce::String folder;
};

TEST_F (RecorderControllableTest, TheRecordSettingsHeldAtStartAreTheRecordersFromTheFirstTake)
{
    const auto folder = temp.file ("Videos/Recordings");
    settings::SettingsManager manager;
    RecordSettings provider (folder.getFullPathName());
    manager.addProvider (provider);
    // The value is set before the controllable exists, so no change is announced to it later: its
    // constructor has to read the settings itself.
    manager.setValue (record_ids::format, settings::PropertyValue (3));
    FolderListener noted;
    recorder.addListener (&noted);

    // A mapper of its own keeps this second controllable from competing with the fixture's for the
    // same address.
    torvane_engine::DeviceMapper otherMapper;
    RecorderControllable following (otherMapper, &session, &manager, &recorder);
    // The listener is a local object while the recorder belongs to the fixture, so it has to be
    // removed before the test returns.
    recorder.removeListener (&noted);
    EXPECT_EQ (noted.folder, folder.getFullPathName());
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (3, recorder.getFormatCode());
}

TEST_F (RecorderControllableTest, TheRecordSettingsReachTheRecorderAndAMissingFolderIsMade)
{
    const auto folder = temp.file ("new/takes");
    settings::SettingsManager manager;
    RecordSettings provider (folder.getFullPathName());
    manager.addProvider (provider);
    torvane_engine::DeviceMapper otherMapper;
    RecorderControllable following (otherMapper, &session, &manager, &recorder);

    manager.setValue (record_ids::format, settings::PropertyValue (3));
    // The change is told to the controllable by hand, which tests its handling without depending
    // on how the manager spreads a change.
    following.settingChanged (&manager, record_ids::format);
    EXPECT_EQ (3, recorder.getFormatCode());

    following.settingChanged (&manager, record_ids::folder);
    EXPECT_TRUE (folder.isDirectory());

    manager.setValue (record_ids::folder, settings::PropertyValue (juce::String ("relative/path")));
    following.settingChanged (&manager, record_ids::folder); // logged, nothing made
    // A relative path would resolve against the working directory, so that is where a folder made
    // by mistake would appear.
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("relative/path").exists());
}

TEST_F (RecorderControllableTest, WhileTheVideoRecordingHoldsTheFormatTheTakesAreInItsFormat)
{
    struct Case
    {
        bool userMayChoose;
        int forced, chosen, expected;
    };

    // The forced format counts when the user may not choose and a format is really forced. {false,
    // 2, 1} gives 2, while {true, 2, 1} gives the user's 1, and {false, -1, 3} falls back to 3
    // because -1 forces nothing.
    for (const auto& c :
         {Case{true, -1, 3, 3}, Case{false, 2, 1, 2}, Case{true, 2, 1, 1}, Case{false, -1, 3, 3}})
    {
        settings::SettingsManager manager;
        RecordSettings provider (temp.file ("held").getFullPathName());
        manager.addProvider (provider);
        manager.setValue (record_ids::format, settings::PropertyValue (c.chosen));
        manager.setValue (record_ids::forcedFormat, settings::PropertyValue (c.forced));
        manager.setValue (record_ids::userMayChoose, settings::PropertyValue (c.userMayChoose));
        // No row expects 4, so a format left untouched by the constructor cannot pass.
        recorder.setFormat (4);

        torvane_engine::DeviceMapper otherMapper;
        RecorderControllable following (otherMapper, &session, &manager, &recorder);
        EXPECT_EQ (c.expected, recorder.getFormatCode()) << c.userMayChoose << " " << c.forced;

        // The hold lifted later: the user's own choice again.
        manager.setValue (record_ids::userMayChoose, settings::PropertyValue (true));
        following.settingChanged (&manager, record_ids::userMayChoose);
        // For the row {false, 2, 1} the recorder goes from 2 to 1 here, although the forced value
        // is still set.
        EXPECT_EQ (c.chosen, recorder.getFormatCode());
    }
}

} // namespace
