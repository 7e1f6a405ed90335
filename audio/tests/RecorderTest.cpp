/*
 * Runs the recorder from its settings to finished files, checking notifications, refused starts,
 * alerts and the recorded audio. Settings and listener calls stay on the test's thread, while a
 * second thread feeds blocks to the recorder's callback and a process-wide recorder thread writes
 * the files. A take needs a format, a stem mask, input channels and a sample rate, then a prepared
 * callback and start. Because the recorder thread is shared by all recorders, tests must put back
 * what they replace in it. Alerts and some endings arrive as messages, so tests drain or wait
 * before checking them.
 */
#include "audio/Recorder.h"

#include "audio/RecorderCallback.h"
#include "audio/RecorderThread.h"
#include "audio/RecordingFileNamer.h"
#include "audio/SeekableUMCAudioFormat.h"
#include "audio/tests/support/FullVolumeStream.h"
#include "audio/tests/support/MediaTools.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace
{

/** Writes down every notification as a line of text. */
class LoggingListener : public brio::RecorderListener
{
public:
    juce::StringArray log;
    bool canStart = true;
    // An empty path is a real answer, given when nothing was filed, so "(none)" marks that no end
    // has come yet.
    juce::String endOfRecording{"(none)"};
    bool endOnMessageThread = false;

    void prepareNotification() override { log.add ("prepare"); }
    // The line holds recording, the stem mask and waiting for a signal as numbers: "state 0 1 0"
    // is an idle recorder with stem 1 selected.
    void recorderNotification (brio::RecorderState state) override
    {
        log.add ("state " + juce::String (int (state.recording)) + " " +
                 juce::String (state.stems.getValue()) + " " + juce::String (int (state.waitingForSignal)));
    }
    void recorderBaseOutputPathChanged (const juce::String& path) override { log.add ("folder " + path); }
    void recorderFilenamePatternChanged (const juce::String& pattern) override
    {
        log.add ("pattern " + pattern);
    }
    void recorderFilesPathChanged (const juce::String&) override { log.add ("files"); }
    void recorderStartNewHistorySession (bool) override { log.add ("history start"); }
    void recorderEndHistorySession() override { log.add ("history end"); }
    void recorderEndOfRecording (const juce::String& paths) override
    {
        log.add ("end " + paths);
        endOfRecording = paths;
        endOnMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
    }
    // Returning false vetoes a start.
    bool recorderCanStart() override { return canStart; }
};

class RecorderTest : public testing::Test
{
protected:
    // Declared before the recorder, so the folder is removed only after the recorder is gone.
    testing_support::TempDirectory temp;
    brio::Recorder recorder;
    LoggingListener listener;
    juce::StringArray alerts; // "title: text" of each alert shown

    void SetUp() override
    {
        recorder.setBaseOutputPath (temp.file ("Recordings").getFullPathName());
        recorder.addListener (&listener);
        // Adding a listener sends the current state to it, so the log is emptied to let each test
        // start from nothing.
        listener.log.clear();
        // The presenter is static and captures this, so TearDown must take it away before the
        // object goes.
        brio::Recorder::setAlertPresenter ([this] (const juce::String& title, const juce::String& text)
                                           { alerts.add (title + ": " + text); });
    }

    void TearDown() override
    {
        // Alerts still queued are delivered while the presenter and the listener are in place.
        testing_support::drainMessages (std::chrono::milliseconds (20));
        brio::Recorder::setAlertPresenter (nullptr);
        recorder.removeListener (&listener);
    }
};

TEST_F (RecorderTest, TheSameFormatCodeTwiceBuildsNothing)
{
    auto* thread = torvane_engine::getRecorderThread();
    recorder.setFormat (2);
    auto* ogg = thread->getFormat();
    ASSERT_NE (ogg, nullptr);
    recorder.setFormat (2);
    EXPECT_EQ (thread->getFormat(), ogg);
    // Code 9 has no format behind it: the code is remembered, but the thread keeps the format it
    // had.
    recorder.setFormat (9);
    EXPECT_EQ (recorder.getFormatCode(), 9);
    EXPECT_EQ (thread->getFormat(), ogg);
}

TEST_F (RecorderTest, AnIdleStopSendsAStateAndAnEmptyEnd)
{
    recorder.stop();
    // Even without a take the listener gets a state and an end, the latter with an empty path.
    EXPECT_EQ (listener.log, juce::StringArray ({"state 0 0 0", "end "}));
}

TEST_F (RecorderTest, AddingAListenerTellsEveryListenerAgain)
{
    LoggingListener second;
    recorder.setFilenamePattern ("%Y - ");
    listener.log.clear();
    recorder.addListener (&second);
    const auto folder = "folder " + temp.file ("Recordings").getFullPathName();
    // The order is fixed: state, folder, pattern. Both logs must match it, since the first
    // listener is told again as well.
    juce::StringArray expected;
    expected.add ("state 0 0 0");
    expected.add (folder);
    expected.add ("pattern %Y - ");
    EXPECT_EQ (listener.log, expected);
    EXPECT_EQ (second.log, expected);
    recorder.removeListener (&second);
}

TEST_F (RecorderTest, ARecorderGoingAwayLeavesTheSharedThreadToTheOthers)
{
    recorder.setSampleRate (48000.0);
    {
        brio::Recorder second;
        second.setSampleRate (32000.0);
    }
    torvane_engine::deleteRecorderThread(); // refused while the fixture's recorder holds the thread

    // The thread the fixture's recorder holds is still the process's, with the rate it was given last.
    EXPECT_EQ (torvane_engine::getRecorderThread()->getSampleRate(), 32000.0);
    // The first recorder still drives the same thread after the other one is gone.
    recorder.setSampleRate (44100.0);
    EXPECT_EQ (torvane_engine::getRecorderThread()->getSampleRate(), 44100.0);
    LoggingListener late;
    recorder.addListener (&late);
    EXPECT_FALSE (late.log.isEmpty());
    recorder.removeListener (&late);
}

TEST_F (RecorderTest, RefusedStartsLeaveTheRecorderIdle)
{
    // An empty mask, a veto and a folder that cannot be made.
    EXPECT_FALSE (recorder.start());
    // A refused start still reports the idle state once, with no end and no history lines.
    EXPECT_EQ (listener.log, juce::StringArray ("state 0 0 0"));

    // With a stem selected the empty mask no longer refuses the start, so the veto alone does.
    recorder.setStemMask (1);
    listener.canStart = false;
    EXPECT_FALSE (recorder.start());
    listener.canStart = true;

    // A plain file stands where the parent folder would have to be, so the folder cannot be
    // created.
    ASSERT_TRUE (temp.file ("file").create().wasOk());
    recorder.setBaseOutputPath (temp.file ("file/Recordings").getFullPathName());
    EXPECT_FALSE (recorder.start());
    EXPECT_FALSE (recorder.isRecording());
    EXPECT_FALSE (torvane_engine::getRecorderThread()->hasOpenStems());
}

TEST_F (RecorderTest, AStartWithNowhereToWriteSaysWhyAndAVetoSaysNothing)
{
    struct Case
    {
        const char* folder; // under the test's folder unless it is a full path
        const char* said;   // the alert's text after the folder, or "" for none
    };

    ASSERT_TRUE (temp.file ("file").create().wasOk());
    recorder.setStemMask (1);

    // The three rows are a folder that cannot be made, one that exists but takes no files, and a
    // usable one whose start is vetoed.
    for (const auto& c : {Case{"file/Recordings", "it cannot be created."},
                          Case{"/proc/self", "it cannot be written."}, Case{"Recordings", ""}})
    {
        const auto folder =
            juce::File::isAbsolutePath (c.folder) ? juce::File (c.folder) : temp.file (c.folder);
        recorder.setBaseOutputPath (folder.getFullPathName());
        listener.canStart = juce::String (c.said).isNotEmpty(); // the last start is vetoed: no alert
        alerts.clear();

        EXPECT_FALSE (recorder.start()) << c.folder;
        // The alert is looked at only after the messages have been drained, so a late one would
        // also be caught in the silent case.
        testing_support::drainMessages (std::chrono::milliseconds (20));
        EXPECT_FALSE (recorder.isRecording());
        EXPECT_FALSE (torvane_engine::getRecorderThread()->hasOpenStems());

        if (juce::String (c.said).isEmpty())
            EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
        else
            EXPECT_EQ (alerts,
                       juce::StringArray ("Recording could not start: Recordings cannot be saved in this "
                                          "folder (" +
                                          folder.getFullPathName() + "): " + c.said))
                << c.folder;
    }

    listener.canStart = true;
}

TEST_F (RecorderTest, TwoRestrictionMessagesShowOneAlert)
{
    // Both messages are posted before any is handled, and they must merge into one alert.
    recorder.postRestrictionMessage();
    recorder.postRestrictionMessage();
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_EQ (alerts,
               juce::StringArray ({"Spotify Restrictions: Recording and Hot Sampling tracks from Spotify "
                                   "are disabled."}));
}

constexpr int kRate = 44100;
// Ten seconds, or 441,000 frames.
constexpr int kFrames = 10 * kRate;

// Depends only on channel and frame, so the expected sample can be computed again when the file is
// read back. Pitch and level differ between the channels, which exposes swapped ones.
float sineAt (int channel, int frame)
{
    return float ((channel == 0 ? 0.5 : 0.9) *
                  std::sin (2.0 * M_PI * (channel == 0 ? 440.0 : 660.0) * frame / kRate));
}

// Scales by 32767 and rounds to the nearest integer, halves to even: 0.5 gives 16383.5 and so
// 16384. The limit keeps the result within -32767 to 32767, so -32768 never appears.
int expected16 (float x)
{
    return int (std::nearbyint (juce::jlimit (-32767.0, 32767.0, double (x) * 32767.0)));
}

double rms (juce::AudioFormatReader& reader, int channel)
{
    juce::AudioBuffer<float> buffer (int (reader.numChannels), kFrames);
    reader.read (&buffer, 0, kFrames, 0, true, true);
    return double (buffer.getRMSLevel (channel, 0, kFrames));
}

struct FormatCase
{
    int code;
    const char* extension;
    // True where decoding must give back every 16-bit sample unchanged; the other formats are
    // compared by level.
    bool sampleExact;
};

class RecorderEndToEnd : public RecorderTest, public testing::WithParamInterface<FormatCase>
{
};

// The session's order: pattern, channels, rate, prepare, start; a test thread plays the audio thread.
TEST_P (RecorderEndToEnd, RecordsEveryFrameFedUntilThePause)
{
    const auto param = GetParam();
    recorder.setFormat (param.code);
    recorder.setStemMask (1);
    recorder.setFilenamePattern ("%Y %m %D - Pack - ");
    // The value 3 has bits 0 and 1 set, which selects the first two input channels.
    recorder.setInputChannels (juce::BigInteger (3));
    recorder.setSampleRate (kRate);
    auto* callback = recorder.getCallback();
    callback->prepareToRecord (512, kRate);
    ASSERT_TRUE (recorder.start());
    // Taken right after the start, because the expected file name is expanded from this time.
    const auto startTime = juce::Time::getCurrentTime();
    auto* thread = torvane_engine::getRecorderThread();

    std::atomic<bool> fed{false};
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> block (2, 512);
            // 441,000 is not a multiple of 512: after 861 full blocks the last one has 168 frames,
            // so a short block is covered too.
            for (int start = 0; start < kFrames; start += 512)
            {
                const int n = std::min (512, kFrames - start);
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < n; ++i)
                        block.setSample (c, i, sineAt (c, start + i));
                // The feeder runs faster than real time. It waits until fewer than 65,536 frames
                // are queued, since frames that find no room would be missing from the file.
                testing_support::waitUntilWithoutMessageLoop ([&] { return thread->getNumReady() < 65536; },
                                                              std::chrono::seconds (30));
                // Begins after the wait, so only the callback itself is held to the realtime
                // rules.
                testing_support::ScopedRealtimeCheck realtime;
                callback->audioDeviceIOCallback (block.getArrayOfReadPointers(), 2, nullptr, 0, n);
            }
            fed = true;
        });
    // This wait keeps the message loop running while the other thread feeds.
    EXPECT_TRUE (testing_support::waitUntil ([&] { return fed.load(); }, std::chrono::seconds (60)));
    audio.join();

    // Lines from the start are dropped, so index 0 is the first line of the stop.
    listener.log.clear();
    // Pausing comes first, then the device stop, then the recorder's stop. The feeder has been
    // joined by now, so no block can arrive in between.
    recorder.setPaused (true);
    callback->audioDeviceStopped();
    recorder.stop();
    EXPECT_EQ (callback->getElapsedSeconds(), 10);
    // The end is told before the files are closed and the history session ended.
    ASSERT_GE (listener.log.size(), 2);
    // The recorder is idle again, but the stem mask stays at 1.
    EXPECT_EQ (listener.log[0], "state 0 1 0");
    EXPECT_EQ (listener.log[1], "history end");

    ASSERT_TRUE (listener.endOnMessageThread);
    const juce::File file (listener.endOfRecording);
    const rec::RecordingFileNamer namer ({}, "%Y %m %D - Pack - ");
    EXPECT_EQ (file.getFileName(),
               namer.expandPattern (startTime, {}) + " Torvane Recording" + param.extension);
    EXPECT_EQ (file.getParentDirectory(), temp.file ("Recordings"));

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    // The manager takes ownership of the format passed in.
    formats.registerFormat (new media::SeekableUMCAudioFormat(), false);
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    ASSERT_NE (reader, nullptr);
    ASSERT_EQ (reader->numChannels, 2u);

    // The .m4a file may differ by up to 1024 frames in length; the other formats must hold exactly
    // the frames that were fed.
    if (param.code == 4)
        EXPECT_NEAR (double (reader->lengthInSamples), double (kFrames), 1024.0);
    else
        EXPECT_EQ (reader->lengthInSamples, kFrames);

    if (param.sampleExact)
    {
        std::vector<int> left (kFrames), right (kFrames);
        int* channels[] = {left.data(), right.data()};
        ASSERT_TRUE (reader->read (channels, 2, 0, kFrames, false));
        int mismatches = 0;
        // The reader delivers integers aligned to the top of 32 bits, so the 16-bit sample is in
        // the upper half. Mismatches are counted, so a bad file gives one failure instead of
        // thousands.
        for (int i = 0; i < kFrames; ++i)
            mismatches += (left[size_t (i)] >> 16) != expected16 (sineAt (0, i)) ||
                          (right[size_t (i)] >> 16) != expected16 (sineAt (1, i));
        EXPECT_EQ (mismatches, 0);
    }
    else
    {
        // Lossy: the level of each channel survives.
        EXPECT_NEAR (rms (*reader, 0), 0.5 / std::sqrt (2.0), 0.03);
        // The level of a sine is its peak divided by the square root of two: about 0.354 on the
        // left and 0.636 on the right. The margins are too small for swapped channels to pass.
        EXPECT_NEAR (rms (*reader, 1), 0.9 / std::sqrt (2.0), 0.05);
    }
}

TEST_F (RecorderTest, ATakeWhoseFolderCanTakeNoMoreStopsKeepsWhatWasWrittenAndSaysSo)
{
    enum class Folder
    {
        almostFull,    // the free space falls under the guard's margin
        refusesWrites, // the volume fills before the guard sees it
        madeReadOnly   // the files are open already: the take goes on
    };
    struct Case
    {
        const char* name;
        Folder folder;
    };
    auto* thread = torvane_engine::getRecorderThread();
    const auto recordings = temp.file ("Recordings");
    // 172 blocks of 512 are 88,064 frames, just under two seconds.
    constexpr int kReadOnlyFrames = 172 * 512; // two seconds of whole blocks

    for (const auto& c :
         {Case{"almost full", Folder::almostFull}, Case{"refuses writes", Folder::refusesWrites},
          Case{"made read-only", Folder::madeReadOnly}})
    {
        SCOPED_TRACE (c.name);
        alerts.clear();
        listener.endOfRecording = "(none)";
        // Reports plenty of space until 20,000 frames are recorded, so the start succeeds and the
        // shortage comes in mid-take. The other cases always see about a gigabyte free.
        thread->setFreeSpaceProbe (
            [&] (const juce::File&) -> juce::int64 {
                return c.folder == Folder::almostFull && thread->getFramesRecorded() >= 20000 ? 4096
                                                                                              : 1 << 30;
            });
        thread->setStreamOpener (
            [&] (const juce::File& file) -> std::unique_ptr<juce::FileOutputStream>
            {
                // Only this case gets a stream that starts refusing writes. The space probe keeps
                // reporting room, so the failed write itself has to end the take.
                if (c.folder == Folder::refusesWrites)
                    return std::make_unique<testing_support::FullVolumeStream> (file, 100000);
                return std::make_unique<juce::FileOutputStream> (file, 32768);
            });
        recorder.setFormat (0);
        recorder.setStemMask (1);
        recorder.setInputChannels (juce::BigInteger (3));
        recorder.setSampleRate (kRate);
        auto* callback = recorder.getCallback();
        callback->prepareToRecord (512, kRate);
        ASSERT_TRUE (recorder.start());
        auto paths = thread->getFilePaths();
        // Empty entries are dropped, leaving the one path of the selected stem.
        paths.removeEmptyStrings();
        ASSERT_EQ (paths.size(), 1);
        // Remembered now, because a take with refused writes reports an empty path at its end and
        // could not be found from that.
        const juce::File take (paths[0]);
        if (c.folder == Folder::madeReadOnly)
        {
            // Mode 0500 stops files from being created or removed in the folder but does not
            // affect ones already open. It is set after the start, which would otherwise be
            // refused.
            ASSERT_EQ (::chmod (recordings.getFullPathName().toRawUTF8(), 0500), 0);
        }

        // The audio thread plays on until the take ends, as a device does (a read-only folder's take: two
        // seconds).
        std::atomic<bool> done{false};
        // Counts the frames handed to the callback, both as the limit for the read-only case and
        // as the upper bound on the file's length.
        std::atomic<int> fed{0};
        std::thread audio (
            [&]
            {
                juce::AudioBuffer<float> block (2, 512);
                for (int ch = 0; ch < 2; ++ch)
                    juce::FloatVectorOperations::fill (block.getWritePointer (ch), 0.25f, 512);
                // The cases that end by themselves have no real limit; the cap only keeps fed from
                // overflowing.
                while (!done.load() && fed.load() < (c.folder == Folder::madeReadOnly
                                                         ? kReadOnlyFrames
                                                         : std::numeric_limits<int>::max() - 512))
                {
                    // The wait also ends on done, because the queue might not drain once the take
                    // is over. After 30 seconds the thread gives up, so the join below cannot
                    // hang.
                    if (!testing_support::waitUntilWithoutMessageLoop (
                            [&] { return thread->getNumReady() < 65536 || done.load(); },
                            std::chrono::seconds (30)))
                        return;
                    callback->audioDeviceIOCallback (block.getArrayOfReadPointers(), 2, nullptr, 0, 512);
                    fed += 512;
                }
            });

        // Nothing ends this take by itself, so the test stops it in the usual order. In the other
        // two cases the recorder has to stop on its own.
        if (c.folder == Folder::madeReadOnly)
        {
            EXPECT_TRUE (testing_support::waitUntil ([&] { return fed.load() >= kReadOnlyFrames; },
                                                     std::chrono::seconds (60)));
            recorder.setPaused (true);
            callback->audioDeviceStopped();
            recorder.stop();
        }
        // Compared with the marker rather than with an empty string, since the refused case ends
        // with an empty path.
        EXPECT_TRUE (testing_support::waitUntil ([&] { return listener.endOfRecording != "(none)"; },
                                                 std::chrono::seconds (60)));
        // Set before the join, as the feeder would otherwise keep playing.
        done = true;
        audio.join();
        ::chmod (recordings.getFullPathName().toRawUTF8(), 0700);

        EXPECT_FALSE (recorder.isRecording());
        EXPECT_FALSE (thread->hasOpenStems());
        // A take whose files closed whole is filed; one whose writes were refused is not, but stays on disk,
        // readable up to the refusal.
        EXPECT_EQ (listener.endOfRecording,
                   c.folder == Folder::refusesWrites ? juce::String() : take.getFullPathName());
        auto reader = testing_support::openWithBasicFormats (take);
        ASSERT_NE (reader, nullptr);
        if (c.folder == Folder::madeReadOnly)
        {
            // The folder's mode costs no frame: every block that was fed is in the file.
            EXPECT_EQ (reader->lengthInSamples, kReadOnlyFrames);
            EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
        }
        else
        {
            EXPECT_GT (reader->lengthInSamples, 0);
            // The feeder plays on until the test sees the end, so a take cut short must hold fewer
            // frames than were fed.
            EXPECT_LT (reader->lengthInSamples, fed.load());
            EXPECT_EQ (alerts,
                       juce::StringArray ("Recording stopped: The recordings folder could take no more of "
                                          "the take (" +
                                          recordings.getFullPathName() +
                                          "): the disk is full or the folder cannot be written. It is "
                                          "kept up to there: " +
                                          take.getFullPathName() + "."));
        }
        // Deleted so that the next case does not find a recording already in the folder.
        take.deleteFile();
    }

    // The probe and the opener above capture locals of this test by reference, and the shared
    // thread can outlive them. Plain replacements are set so that a later take does not call into
    // dead variables.
    thread->setFreeSpaceProbe ([] (const juce::File& folder) { return folder.getBytesFreeOnVolume(); });
    thread->setStreamOpener ([] (const juce::File& file)
                             { return std::make_unique<juce::FileOutputStream> (file, 32768); });
}

// Each case is named after its extension without the dot, such as "wav", because test names cannot
// contain one.
INSTANTIATE_TEST_SUITE_P (Formats, RecorderEndToEnd,
                          testing::Values (FormatCase{0, ".wav", true}, FormatCase{1, ".aiff", true},
                                           FormatCase{2, ".ogg", false}, FormatCase{3, ".flac", true},
                                           FormatCase{4, ".m4a", false}),
                          [] (const auto& testInfo)
                          { return juce::String (testInfo.param.extension).substring (1).toStdString(); });

} // namespace
