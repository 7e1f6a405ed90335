#include "video/recording/RecordMuxerHvVideo.h"
#include "video/recording/RecorderEncoderHvVideo.h"

#include "foundation/tests/support/TestSupport.h"
#include "foundation/tests/support/ToolAnswers.h"
#include "video/tests/support/VideoClips.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using testing_support::TempDirectory;
using video::RecorderEncoderHvVideo;
using video::RecordMuxerHvVideo;
using video_testing::runFfmpeg;

/** What ffprobe says of a file's streams: "codec_type,codec_name,nb_read_frames" lines, and the duration. */
juce::String probe (const juce::File& file)
{
    return testing_support::ffprobeCsv (
        {"-count_frames", "-show_entries",
         "stream=codec_type,codec_name,nb_read_frames,r_frame_rate:format=duration"},
        file);
}

/** A moving BGRA test picture: a bar that walks one step a frame over a gradient. */
std::vector<std::uint8_t> makeFrame (int width, int height, int index)
{
    std::vector<std::uint8_t> pixels ((size_t)width * (size_t)height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            auto* p = &pixels[((size_t)y * (size_t)width + (size_t)x) * 4];
            const bool bar = ((x + index * 4) / 16) % 8 == 0;
            p[0] = (std::uint8_t) (bar ? 255 : x * 255 / width);
            p[1] = (std::uint8_t) (y * 255 / height);
            p[2] = (std::uint8_t) (bar ? 255 : 128);
            p[3] = 255;
        }
    return pixels;
}

/** Encodes `frames` frames 40 ms apart into file. */
bool encodeTake (const juce::File& file, int width, int height, int frames)
{
    RecorderEncoderHvVideo encoder;
    if (!encoder.open (file.getFullPathName(), width, height))
        return false;
    for (int i = 0; i < frames; ++i)
    {
        auto pixels = makeFrame (width, height, i);
        const Ogre::PixelBox box ((uint32_t)width, (uint32_t)height, 1, Ogre::PF_BYTE_BGRA, pixels.data());
        if (!encoder.encodeFrame (box, (std::int64_t)i * 40, i + 1))
            return false;
    }
    return encoder.close();
}

struct RecordingHost : video::RecordMuxer::Host
{
    void videoRecorderMuxProgress (double p) override { progress.push_back (p); }
    bool shouldKeepAudio() const override { return keepAudio; }
    std::vector<double> progress;
    bool keepAudio = false;
};

TEST (RecorderEncoderHvVideo, AWebmTakeIsVp9AtAMillisecondTimeBaseWithEvenSizes)
{
    TempDirectory temp;
    RecorderEncoderHvVideo encoder;
    ASSERT_TRUE (encoder.open (temp.file ("take.webm").getFullPathName(), 853, 479));
    EXPECT_EQ (encoder.threaded, 1);
    EXPECT_EQ (encoder.getCodecWidth(), 854);
    EXPECT_EQ (encoder.getCodecHeight(), 480);
    const auto* codec = encoder.getCodecContext();
    EXPECT_EQ (codec->codec_id, AV_CODEC_ID_VP9);
    EXPECT_EQ (codec->time_base.num, 1);
    EXPECT_EQ (codec->time_base.den, 1000);
    EXPECT_EQ (codec->pix_fmt, AV_PIX_FMT_YUV420P);
    EXPECT_NE (codec->flags & AV_CODEC_FLAG_GLOBAL_HEADER, 0);
    EXPECT_GE (encoder.currentTimestamp(), 0);

    // Closed without a frame: nothing covered.
    EXPECT_TRUE (encoder.close());
    EXPECT_EQ (encoder.duration(), 0.0);
    EXPECT_FALSE (encoder.close()); // nothing left to close
}

TEST (RecorderEncoderHvVideo, EveryFrameFedReachesTheFileAndDecodesCloseToWhatWasFed)
{
    TempDirectory temp;
    const auto file = temp.file ("take.webm");
    {
        RecorderEncoderHvVideo encoder;
        ASSERT_TRUE (encoder.open (file.getFullPathName(), 320, 240));
        for (int i = 0; i < 250; ++i)
        {
            auto pixels = makeFrame (320, 240, i);
            const Ogre::PixelBox box (320, 240, 1, Ogre::PF_BYTE_BGRA, pixels.data());
            ASSERT_TRUE (encoder.encodeFrame (box, (std::int64_t)i * 40, i + 1));
        }
        EXPECT_NEAR (encoder.duration(), 9959.0, 1.0);
        ASSERT_TRUE (encoder.close());
        EXPECT_NEAR (encoder.duration(), 9959.0, 1.0);
    }

    // One VP9 stream of every frame (the encoder's held-back frames were drained), 25 fps, 10 s.
    const auto lines = juce::StringArray::fromLines (probe (file));
    ASSERT_EQ (lines.size(), 2) << lines.joinIntoString ("|");
    EXPECT_EQ (lines[0], "vp9,video,25/1,250");
    EXPECT_NEAR (lines[1].getDoubleValue(), 10.0, 0.1);

    // The pictures decode close to the ones fed.
    const auto decoded = temp.file ("decoded.bgra");
    ASSERT_TRUE (runFfmpeg (
        {"-i", file.getFullPathName(), "-pix_fmt", "bgra", "-f", "rawvideo", decoded.getFullPathName()}));
    juce::MemoryBlock bytes;
    decoded.loadFileAsData (bytes);
    ASSERT_EQ (bytes.getSize(), (size_t)320 * 240 * 4 * 250);
    for (const int index : {0, 124, 249})
    {
        const auto fed = makeFrame (320, 240, index);
        const auto* got = static_cast<const std::uint8_t*> (bytes.getData()) + (size_t)index * fed.size();
        double squared = 0;
        for (size_t i = 0; i < fed.size(); ++i)
            if (i % 4 != 3)
                squared += (double)((int)got[i] - (int)fed[i]) * ((int)got[i] - (int)fed[i]);
        const double mse = squared / ((double)fed.size() * 0.75);
        const double psnr = 10.0 * std::log10 (255.0 * 255.0 / std::max (mse, 1e-9));
        EXPECT_GT (psnr, 25.0) << "frame " << index;
    }
}

TEST (RecorderEncoderHvVideo, UnknownContainersAndUnwritableFoldersFailToOpen)
{
    TempDirectory temp;
    struct Case
    {
        const char* name;
        juce::String path;
    };
    const Case cases[] = {
        {"unknown extension", temp.file ("take.nothing").getFullPathName()},
        {"missing folder", temp.file ("missing/take.webm").getFullPathName()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RecorderEncoderHvVideo encoder;
        EXPECT_FALSE (encoder.open (c.path, 320, 240));
        EXPECT_FALSE (encoder.close());
        EXPECT_FALSE (juce::File (c.path).exists());
    }
}

/** A take's audio: Ogg Vorbis of the given length. */
bool makeAudioTake (const juce::File& file, double seconds)
{
    return runFfmpeg ({"-f", "lavfi", "-i", "sine=frequency=440:duration=" + juce::String (seconds), "-ac",
                       "2", "-c:a", "libvorbis", file.getFullPathName()});
}

TEST (RecordMuxerHvVideo, JoinsTheTakesAudioIntoItsVideoUnderTheVideosName)
{
    for (const bool keep : {false, true})
    {
        SCOPED_TRACE (keep ? "keeping the audio" : "without the audio");
        TempDirectory temp;
        const auto video = temp.file ("Take.webm");
        const auto audio = temp.file ("Take.ogg");
        ASSERT_TRUE (encodeTake (video, 160, 120, 250));
        ASSERT_TRUE (makeAudioTake (audio, 10.0));

        RecordingHost host;
        host.keepAudio = keep;
        RecordMuxerHvVideo muxer (host);
        muxer.mux (audio, video);
        ASSERT_TRUE (muxer.succeeded);

        EXPECT_FALSE (temp.file ("Take_mux.webm").exists());
        EXPECT_EQ (audio.exists(), keep);
        const auto lines = juce::StringArray::fromLines (probe (video));
        ASSERT_EQ (lines.size(), 3) << lines.joinIntoString ("|");
        EXPECT_TRUE (lines[0].startsWith ("vp9,video"));
        EXPECT_TRUE (lines[1].startsWith ("vorbis,audio"));
        EXPECT_NEAR (lines[2].getDoubleValue(), 10.0, 0.2);

        ASSERT_GE (host.progress.size(), 3u);
        EXPECT_EQ (host.progress.front(), 0.0);
        EXPECT_EQ (host.progress.back(), 1.0);
        for (size_t i = 1; i < host.progress.size(); ++i)
            EXPECT_GT (host.progress[i] - host.progress[i - 1], 0.001);
    }
}

TEST (RecordMuxerHvVideo, ShortAudioReportsDoneAtEveryPacketAndTheShorterInputEndsTheJoin)
{
    TempDirectory temp;
    const auto video = temp.file ("Take.webm");
    const auto audio = temp.file ("Take.ogg");
    ASSERT_TRUE (encodeTake (video, 160, 120, 100));
    ASSERT_TRUE (makeAudioTake (audio, 0.5));

    RecordingHost host;
    RecordMuxerHvVideo muxer (host);
    muxer.mux (audio, video);
    ASSERT_TRUE (muxer.succeeded);
    ASSERT_GT (host.progress.size(), 2u);
    for (size_t i = 1; i < host.progress.size(); ++i)
        EXPECT_EQ (host.progress[i], 1.0);
    // The join stopped with the audio: about half a second of video made it.
    const auto lines = juce::StringArray::fromLines (probe (video));
    ASSERT_EQ (lines.size(), 3);
    EXPECT_LT (lines[0].fromLastOccurrenceOf (",", false, false).getIntValue(), 30);
}

TEST (RecordMuxerHvVideo, AFailedJoinDeletesNothingOfTheTake)
{
    TempDirectory temp;
    const auto video = temp.file ("Take.webm");
    ASSERT_TRUE (encodeTake (video, 160, 120, 25));
    juce::MemoryBlock videoBytes;
    video.loadFileAsData (videoBytes);

    const auto goodAudio = temp.file ("good.ogg");
    ASSERT_TRUE (makeAudioTake (goodAudio, 1.0));
    juce::MemoryBlock oggBytes;
    goodAudio.loadFileAsData (oggBytes);

    struct Case
    {
        const char* name;
        juce::MemoryBlock audio;
    };
    const Case cases[] = {
        {"empty audio", {}},
        {"truncated audio", juce::MemoryBlock (oggBytes.getData(), 200)},
        {"not Ogg at all", juce::MemoryBlock ("RIFF....WAVEfmt ", 16)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto audio = temp.file ("Take.ogg");
        // (JUCE deletes a file replaced with no data.)
        ASSERT_TRUE (c.audio.isEmpty() ? (audio.deleteFile() && audio.create().wasOk())
                                       : audio.replaceWithData (c.audio.getData(), c.audio.getSize()));
        RecordingHost host;
        RecordMuxerHvVideo muxer (host);
        muxer.mux (audio, video);
        EXPECT_FALSE (muxer.succeeded);
        EXPECT_TRUE (audio.existsAsFile());
        juce::MemoryBlock now;
        video.loadFileAsData (now);
        EXPECT_EQ (now, videoBytes); // the silent video stands as it was
        EXPECT_FALSE (temp.file ("Take_mux.webm").exists());
    }

    // A "video" without a stream fails too, and the audio take stays.
    const auto empty = temp.file ("Empty.webm");
    ASSERT_TRUE (empty.create());
    RecordingHost host;
    RecordMuxerHvVideo muxer (host);
    muxer.mux (goodAudio, empty);
    EXPECT_FALSE (muxer.succeeded);
    EXPECT_TRUE (goodAudio.existsAsFile());
}

} // namespace
