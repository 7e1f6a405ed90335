#include "audio/AvWrapper.h"
#include "librarywindows/MuxerWindow.h"
#include "sharing/Manager.h"
#include "sharing/MuxerAVFoundation.h"
#include "sharing/MuxerHvVideo.h"
#include "sharing/RecordSharingService.h"
#include "sharing/tests/support/MediaTools.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace sharing_muxer_test
{

using sharing_media_tools::ffmpegMake;

/** A movie of 64 × 36 for one second, with a 880 Hz sound track of its own. */
bool makeMovie (const juce::File& file, const juce::String& videoCodec, const juce::String& audioCodec)
{
    return ffmpegMake ({"-f", "lavfi", "-i", "testsrc=size=64x36:rate=25:duration=1", "-f", "lavfi", "-i",
                        "sine=frequency=880:duration=1", "-c:v", videoCodec, "-c:a", audioCodec, "-shortest"},
                       file);
}

/** A stereo 440 Hz sound of the length, in the format the name says. */
bool makeSound (const juce::File& file, const juce::String& seconds)
{
    return ffmpegMake ({"-f", "lavfi", "-i", "sine=frequency=440:duration=" + seconds, "-ac", "2"}, file);
}

/** The MD5 of every packet of the first video stream, in order. */
juce::StringArray videoPacketHashes (const juce::File& file)
{
    return sharing_media_tools::probe (
        {"-select_streams", "v:0", "-show_entries", "packet=data_hash", "-show_data_hash", "MD5"},
        file.getFullPathName());
}

/** "codec,type" of every stream. */
juce::StringArray streamKinds (const juce::File& file)
{
    return sharing_media_tools::probe ({"-show_entries", "stream=codec_name,codec_type"},
                                       file.getFullPathName());
}

/** The first audio stream's duration in seconds, from its packets (0 when it has none). */
double audioDuration (const juce::File& file)
{
    const auto lines = sharing_media_tools::probe (
        {"-select_streams", "a:0", "-show_entries", "packet=pts_time,duration_time"}, file.getFullPathName());
    double end = 0.0;
    for (const auto& line : lines)
    {
        juce::StringArray fields;
        fields.addTokens (line, ",", {});
        if (fields.size() >= 2)
            end = juce::jmax (end, fields[0].getDoubleValue() + fields[1].getDoubleValue());
    }
    return end;
}

double formatDuration (const juce::File& file)
{
    return sharing_media_tools::probe ({"-show_entries", "format=duration"}, file.getFullPathName())[0]
        .getDoubleValue();
}

/** The folder's file names, sorted (letter case counting) and joined by spaces. */
juce::String fileNames (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
        names.add (entry.getFile().getFileName());
    names.sort (false);
    return names.joinIntoString (" ");
}

juce::MemoryBlock fileBytes (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

/** The names as fileNames lists them: sorted, letter case counting. */
juce::String sortedNames (juce::StringArray names)
{
    names.sort (false);
    return names.joinIntoString (" ");
}

/** Installs the sharing layer for the dialog's worker, as start-up does. */
struct InstalledRecordSharing
{
    InstalledRecordSharing() { remote_media::RecordSharingService::install(); }
    ~InstalledRecordSharing() { remote_media::RecordSharingService::uninstall(); }
};

/** A muxer owner that keeps what it is told. */
struct RecordingMuxerOwner : transcode::MuxerOwner
{
    void setMuxProgress (double progress) override
    {
        progressSeen.push_back (progress);
        if (watched != juce::File())
            namesSeen.push_back (fileNames (watched));
    }
    bool keepAudioFile() override { return keep; }
    bool useAVFoundation() override { return platform; }

    std::vector<double> progressSeen;
    /** The watched folder's names at each report, when a folder is watched. */
    juce::File watched;
    std::vector<juce::String> namesSeen;
    bool keep = true, platform = true;
};

// The dialog's worker with the installed sharing layer: the recording's path holds its own video packets
// with the chosen sound's duration, nothing is left beside it, and the chosen sound stays.
TEST (RecordMuxTest, TheRecordingGetsTheChosenSoundInPlace)
{
    struct Case
    {
        const char* video;
        const char* videoCodec;
        const char* audioCodec;
        const char* sound;
        const char* expectedAudioCodec;
    };
    const Case cases[] = {
        {"take.mov", "mpeg4", "aac", "take.wav", "aac"},
        {"take.mov", "mpeg4", "aac", "song.aiff", "aac"},
        {"Live Take.MP4", "mpeg4", "aac", "take.WAV", "aac"},
        {"take.webm", "libvpx", "libvorbis", "take.wav", "vorbis"},
    };
    const InstalledRecordSharing sharing;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.video + juce::String (" with ") + c.sound);
        testing_support::TempDirectory folder;
        const auto video = folder.file (c.video);
        const auto sound = folder.file (c.sound);
        ASSERT_TRUE (makeMovie (video, c.videoCodec, c.audioCodec));
        ASSERT_TRUE (makeSound (sound, "0.6"));
        const auto originalPackets = videoPacketHashes (video);
        ASSERT_EQ (25, originalPackets.size());
        const auto soundBefore = fileBytes (sound);

        torvane_engine::MuxerWindow window (video, sound);
        window.run();

        EXPECT_EQ (originalPackets, videoPacketHashes (video));
        juce::StringArray kinds (juce::String (c.videoCodec) == "libvpx" ? "vp8,video" : "mpeg4,video",
                                 juce::String (c.expectedAudioCodec) + ",audio");
        EXPECT_EQ (kinds, streamKinds (video));
        // An AAC track ends on its last frame of 1024 samples.
        EXPECT_NEAR (formatDuration (sound), audioDuration (video), 1024.0 / 44100.0);
        EXPECT_EQ (sortedNames ({c.video, c.sound}), fileNames (folder.getFolder()));
        EXPECT_TRUE (fileBytes (sound) == soundBefore);
        EXPECT_DOUBLE_EQ (1.0, window.getShownProgress());
    }
}

// The stream-copy muxer opens its inputs with the engine reader's demuxers and as local files only: a
// sound in a container the reader does not take (Sun AU, whatever its name) is not read.
TEST (RecordMuxTest, TheStreamCopyMuxerReadsOnlyTheReadersContainers)
{
    testing_support::TempDirectory folder;
    const auto tone = folder.file ("tone.wav");
    const auto other = folder.file ("tone.m4a");
    for (const auto* format : {"wav", "au"})
        ASSERT_TRUE (sharing_media_tools::ffmpegMake (
            {"-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-f", format},
            juce::String (format) == "wav" ? tone : other))
            << "needs ffmpeg";
    EXPECT_GT (transcode::MuxerHvVideo (tone, folder.file ("a.webm")).getAudioDurationMs(), 900);
    EXPECT_EQ (0, transcode::MuxerHvVideo (other, folder.file ("b.webm")).getAudioDurationMs());
}

// A file the muxers cannot use leaves the recording as it was and nothing beside it: a corrupt video, one
// cut in half, a corrupt sound, a sound cut short that must be converted first, a "sound" with only a
// picture, and a sound the video's container cannot carry (PCM in MPEG-4).
TEST (RecordMuxTest, BadInputLeavesTheRecordingAsItWas)
{
    enum class Bad
    {
        video,
        truncatedVideo,
        sound,
        truncatedSound,
        soundWithoutAudio,
        pairing
    };
    struct Case
    {
        bool platform;
        const char* video;
        Bad bad;
    };
    const Case cases[] = {{true, "take.mov", Bad::video},
                          {false, "take.mov", Bad::video},
                          {true, "take.mov", Bad::truncatedVideo},
                          {false, "take.mov", Bad::truncatedVideo},
                          {true, "take.mov", Bad::sound},
                          {false, "take.webm", Bad::sound},
                          {true, "take.mov", Bad::truncatedSound},
                          {false, "take.webm", Bad::truncatedSound},
                          {true, "take.mov", Bad::soundWithoutAudio},
                          {false, "take.mov", Bad::soundWithoutAudio},
                          {false, "take.mp4", Bad::pairing}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.video) + (c.platform ? " platform " : " stream copy ") +
                      juce::String ((int)c.bad));
        testing_support::TempDirectory folder;
        const auto video = folder.file (c.video);
        const auto sound = folder.file (c.bad == Bad::soundWithoutAudio ? "picture.mov" : "take.wav");
        if (c.bad == Bad::video)
        {
            juce::MemoryBlock noise (20000);
            juce::Random random (7);
            random.fillBitsRandomly (noise.getData(), noise.getSize());
            video.replaceWithData (noise.getData(), noise.getSize());
        }
        else
        {
            const bool webm = video.hasFileExtension ("webm");
            ASSERT_TRUE (makeMovie (video, webm ? "libvpx" : "mpeg4", webm ? "libvorbis" : "aac"));
            if (c.bad == Bad::truncatedVideo)
            {
                const auto whole = fileBytes (video);
                video.replaceWithData (whole.getData(), whole.getSize() / 2);
            }
        }
        if (c.bad == Bad::sound)
            sound.replaceWithText ("RIFF, but nothing a sound file holds");
        else if (c.bad == Bad::soundWithoutAudio)
            ASSERT_TRUE (ffmpegMake (
                {"-f", "lavfi", "-i", "testsrc=size=64x36:rate=25:duration=1", "-c:v", "mpeg4"}, sound));
        else
            ASSERT_TRUE (makeSound (sound, "0.6"));
        if (c.bad == Bad::truncatedSound)
        {
            const auto whole = fileBytes (sound);
            sound.replaceWithData (whole.getData(), whole.getSize() * 2 / 3);
        }
        const auto videoBefore = fileBytes (video);
        const auto soundBefore = fileBytes (sound);

        RecordingMuxerOwner owner;
        owner.platform = c.platform;
        owner.keep = false;
        auto muxer = transcode::Manager::getInstance().createMuxer (owner);
        muxer->setCompletionMode (transcode::Muxer::continueVideo);
        muxer->mux (sound, video);

        EXPECT_TRUE (fileBytes (video) == videoBefore);
        EXPECT_TRUE (fileBytes (sound) == soundBefore);
        EXPECT_EQ (sortedNames ({c.video, sound.getFileName()}), fileNames (folder.getFolder()));
    }
}

// The platform muxer reports 0, 0.5 and 1, deletes the AIFF only when its owner does not keep it, and
// never a file of the user's that its AAC file is named like.
TEST (RecordMuxTest, PlatformMuxerProgressAndTheAiffItWasMadeFrom)
{
    for (const bool keep : {true, false})
    {
        testing_support::TempDirectory folder;
        const auto video = folder.file ("take.mov");
        const auto sound = folder.file ("take.aiff");
        ASSERT_TRUE (makeMovie (video, "mpeg4", "aac"));
        ASSERT_TRUE (makeSound (sound, "0.6"));
        // A file of the user's where the AAC file would go is never touched.
        const auto usersOwn = folder.file ("take.m4a");
        usersOwn.replaceWithText ("the user's own");

        RecordingMuxerOwner owner;
        owner.keep = keep;
        transcode::MuxerAVFoundation muxer (&owner);
        muxer.mux (sound, video);

        EXPECT_EQ ((std::vector<double>{0.0, 0.5, 1.0}), owner.progressSeen);
        EXPECT_EQ (keep, sound.existsAsFile());
        EXPECT_EQ ("the user's own", usersOwn.loadFileAsString());
        EXPECT_EQ (sortedNames (keep ? juce::StringArray ("take.aiff", "take.m4a", "take.mov")
                                     : juce::StringArray ("take.m4a", "take.mov")),
                   fileNames (folder.getFolder()));
        EXPECT_EQ ("mpeg4,video aac,audio", streamKinds (video).joinIntoString (" "));
    }
}

// The stream-copy muxer's completion modes: with mode 2 the video goes on after a shorter sound, with
// mode 0 the copy ends with the sound; its progress climbs to 1.
TEST (RecordMuxTest, StreamCopyCompletionModes)
{
    for (const int mode : {0, 2})
    {
        SCOPED_TRACE (mode);
        testing_support::TempDirectory folder;
        const auto video = folder.file ("take.mov");
        const auto sound = folder.file ("take.wav");
        ASSERT_TRUE (makeMovie (video, "mpeg4", "aac"));
        ASSERT_TRUE (makeSound (sound, "0.4"));
        const auto originalPackets = videoPacketHashes (video);

        RecordingMuxerOwner owner;
        owner.platform = false;
        auto muxer = transcode::Manager::getInstance().createMuxer (owner);
        muxer->setCompletionMode (mode);
        // Its FFmpeg set-up is serialised with the audio readers', video engine or not.
        EXPECT_EQ (&ffmpegutils::AvWrapper::getLock(), video::AvWrapper::getInstance()->getSharedLock());
        muxer->mux (sound, video);

        const auto packets = videoPacketHashes (video);
        if (mode == 2)
            EXPECT_EQ (originalPackets, packets);
        else
        {
            EXPECT_GT (packets.size(), 5);
            EXPECT_LT (packets.size(), originalPackets.size());
        }
        EXPECT_EQ ("mpeg4,video pcm_s16le,audio", streamKinds (video).joinIntoString (" "));
        EXPECT_NEAR (0.4, audioDuration (video), 0.01);
        ASSERT_FALSE (owner.progressSeen.empty());
        EXPECT_DOUBLE_EQ (0.0, owner.progressSeen.front());
        EXPECT_DOUBLE_EQ (1.0, owner.progressSeen.back());
        EXPECT_TRUE (std::is_sorted (owner.progressSeen.begin(), owner.progressSeen.end()));
        EXPECT_TRUE (sound.existsAsFile());
    }
}

// The sound a muxer converts first beside the video, seen at its progress reports: the platform muxer
// pre-mixes any sound but an AIFF named so in lower case (take_premux.aiff is gone by the time its AAC file
// is made, and take.AIFF is never deleted as the AIFF the AAC came from); the stream-copy muxer gives a
// WebM video Vorbis sound through take_premux.ogg, there while the packets are copied and deleted
// afterwards, and copies take.ogg as it is. The video keeps its packets and gets the sound's length.
TEST (RecordMuxTest, TheSoundConvertedBesideTheVideo)
{
    struct Case
    {
        bool platform;
        const char* video;
        const char* sound;
        size_t report; // the progress report whose folder is checked
        const char* namesThen;
        const char* namesAfter;
        const char* kinds;
    };
    const Case cases[] = {{true, "take.mov", "take.AIFF", 1, "take.AIFF take.mov take_premux.m4a",
                           "take.AIFF take.mov", "mpeg4,video aac,audio"},
                          {true, "take.mov", "take.aiff", 1, "take.aiff take.m4a take.mov", "take.mov",
                           "mpeg4,video aac,audio"},
                          {false, "take.webm", "take.wav", 0,
                           "take.wav take.webm take_mux.webm take_premux.ogg", "take.wav take.webm",
                           "vp8,video vorbis,audio"},
                          {false, "take.webm", "take.ogg", 0, "take.ogg take.webm take_mux.webm", "take.webm",
                           "vp8,video vorbis,audio"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sound + juce::String (" with ") + c.video);
        testing_support::TempDirectory folder;
        const auto video = folder.file (c.video);
        const auto sound = folder.file (c.sound);
        const bool webm = video.hasFileExtension ("webm");
        ASSERT_TRUE (makeMovie (video, webm ? "libvpx" : "mpeg4", webm ? "libvorbis" : "aac"));
        const auto container = sound.getFileExtension().substring (1).toLowerCase();
        ASSERT_TRUE (ffmpegMake (
            {"-f", "lavfi", "-i", "sine=frequency=440:duration=0.6", "-ac", "2", "-f", container}, sound));
        const auto originalPackets = videoPacketHashes (video);

        RecordingMuxerOwner owner;
        owner.platform = c.platform;
        owner.keep = false;
        owner.watched = folder.getFolder();
        auto muxer = transcode::Manager::getInstance().createMuxer (owner);
        muxer->setCompletionMode (transcode::Muxer::continueVideo);
        muxer->mux (sound, video);

        ASSERT_GT (owner.namesSeen.size(), c.report);
        EXPECT_EQ (c.namesThen, owner.namesSeen[c.report]);
        EXPECT_EQ (c.namesAfter, fileNames (folder.getFolder()));
        EXPECT_EQ (originalPackets, videoPacketHashes (video));
        EXPECT_EQ (c.kinds, streamKinds (video).joinIntoString (" "));
        EXPECT_NEAR (0.6, audioDuration (video), 0.03);
    }
}

// The stream-copy muxer's progress is the sound's position over its whole seconds: a sound under one second
// reports 1 from its first packet, a longer one climbs through values between.
TEST (RecordMuxTest, StreamCopyProgressOfAShortSound)
{
    struct Case
    {
        const char* seconds;
        bool climbs;
    };
    const Case cases[] = {{"0.4", false}, {"3", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.seconds);
        testing_support::TempDirectory folder;
        const auto video = folder.file ("take.mov");
        const auto sound = folder.file ("take.wav");
        ASSERT_TRUE (makeMovie (video, "mpeg4", "aac"));
        ASSERT_TRUE (makeSound (sound, c.seconds));

        RecordingMuxerOwner owner;
        owner.platform = false;
        auto muxer = transcode::Manager::getInstance().createMuxer (owner);
        muxer->setCompletionMode (0);
        muxer->mux (sound, video);

        const auto between = std::count_if (owner.progressSeen.begin(), owner.progressSeen.end(),
                                            [] (double p) { return p > 0.0 && p < 1.0; });
        EXPECT_EQ (c.climbs, between > 0);
        if (!c.climbs)
        {
            EXPECT_EQ ((std::vector<double>{0.0, 0.0, 1.0}), owner.progressSeen);
        }
        ASSERT_FALSE (owner.progressSeen.empty());
        EXPECT_DOUBLE_EQ (1.0, owner.progressSeen.back());
    }
}

// What the dialog asks before an upload, and what the manager converts.
TEST (RecordMuxTest, ConversionsTheManagerOffers)
{
    remote_media::RecordSharingService sharing;
    auto& manager = transcode::Manager::getInstance();
    struct Case
    {
        const char* source;
        const char* destination;
        bool converts;
    };
    const Case cases[] = {{"take.WAV", "take.ogg", true}, {"take.txt", "take.wav", false},
                          {".mov", ".wav", true},         {".mov", ".mp4", false},
                          {".aiff", ".FLAC", true},       {"take", "take.wav", false}};
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.converts, manager.canTranscode (c.source, c.destination))
            << c.source << " " << c.destination;
        EXPECT_EQ (c.converts, sharing.canConvert (c.source, c.destination))
            << c.source << " " << c.destination;
    }
    EXPECT_EQ (nullptr, sharing.getService ("Youtube", true));
}

// A transcoder job writes its blocks of 8192 samples and starts a destination left behind afresh.
TEST (RecordMuxTest, TranscoderCopiesEveryBlockIntoAFreshFile)
{
    testing_support::TempDirectory folder;
    const auto source = folder.file ("take.wav");
    const auto destination = folder.file ("take.aiff");
    ASSERT_TRUE (ffmpegMake ({"-f", "lavfi", "-i", "sine=duration=1:sample_rate=22050", "-af",
                              "atrim=end_sample=20000", "-ac", "1"},
                             source));
    destination.replaceWithText (juce::String::repeatedString ("left over ", 50000));

    auto job = transcode::Manager::getInstance().createTranscoder (source, destination, 10, {});
    ASSERT_NE (nullptr, job);
    struct Calls
    {
        std::vector<juce::int64> done;
    } calls;
    const bool finished = job->run (
        [] (void* data, juce::int64 done, juce::int64)
        {
            static_cast<Calls*> (data)->done.push_back (done);
            return true;
        },
        &calls);

    EXPECT_TRUE (finished);
    EXPECT_EQ ((std::vector<juce::int64>{8192, 16384}), calls.done);
    juce::AiffAudioFormat aiff;
    std::unique_ptr<juce::AudioFormatReader> reader (
        aiff.createReaderFor (destination.createInputStream().release(), true));
    ASSERT_NE (nullptr, reader);
    EXPECT_EQ (20000, reader->lengthInSamples);
    EXPECT_LT (destination.getSize(), 41000); // nothing of the old file after the new one
    EXPECT_EQ (nullptr,
               transcode::Manager::getInstance().createTranscoder (source, folder.file ("take.mp3"), 10, {}));
}

} // namespace sharing_muxer_test
