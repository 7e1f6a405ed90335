/*
 * Checks the FFmpeg-backed JUCE audio format against the ffmpeg command itself, so the expected
 * samples come from a separate run instead of from stored files. The first use of the shared
 * fixtures creates the media in a temporary folder. A test then opens a file, reads it in blocks
 * as interleaved 16-bit values and takes the largest difference from the command's raw decoding.
 * Raw decodings are kept beside the media and reused, so they must exist before several threads
 * ask for the same one. Seeks are judged by the change in a counter shared by all readers, so a
 * test notes the count first and compares afterwards.
 */
#include "engine/graph/FfmpegAudioFormat.h"

#include "audio/AvWrapper.h"
#include "engine/tests/support/MediaFixtures.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

namespace ffmpeg_format_test
{
namespace
{

using ffmpegutils::FfmpegAudioFormat;
using ffmpegutils::AvWrapper;
using media_fixtures::runCommand;

/** Media made once by the ffmpeg command: two different tones (440 Hz left, 660 Hz right, 3 s) in MP3 and
    M4A, H.264 + AAC in MP4, VP8 + Vorbis in WebM, 5.1 AC-3 in MKV, six-channel 16-bit PCM in MOV, and a
    25 fps test picture without sound in MP4 and WebM. */
class Fixtures
{
public:
    // The first call runs every ffmpeg command in the constructor and later calls reuse the
    // result. C++ initialises a local static once even if threads race here.
    static Fixtures& get()
    {
        static Fixtures fixtures;
        return fixtures;
    }

    // Only builds a path. The file need not exist, and BadFilesGiveNoReader... uses this to choose
    // where it writes its own extra files.
    juce::File file (const char* name) const { return folder.file (name); }
    bool isComplete() const { return made; }

    /** What `ffmpeg -f s16le` decodes of the file, two channels interleaved. */
    std::vector<int16_t> reference (const char* name, bool downmix) const
    {
        // The raw file doubles as a cache: "surround.mkv" gives "surround.mkv.2ch.raw" with
        // downmix and "surround.mkv.raw" without. Nothing locks it, so two threads must not both
        // be first to ask for the same name.
        const auto raw = folder.file (juce::String (name) + (downmix ? ".2ch.raw" : ".raw"));
        if (!raw.existsAsFile())
        {
            juce::StringArray command{"ffmpeg", "-v", "error", "-y", "-i", file (name).getFullPathName()};
            // Without a downmix the command keeps the source's channel count. Six-channel files
            // need it, because the comparison steps through the samples two to a frame.
            if (downmix)
                command.addArray ({"-ac", "2"});
            command.addArray ({"-f", "s16le", raw.getFullPathName()});
            runCommand (command);
        }
        juce::MemoryBlock bytes;
        raw.loadFileAsData (bytes);
        // Two bytes make one sample and four make one stereo frame: 3 s at 44100 Hz are 132300
        // frames, 264600 samples or 529200 bytes. The bytes are copied unswapped, which relies on
        // a little-endian host. If no raw file came out, the vector is empty and the 80000-frame
        // minimum in expectDecodesLikeTheCommand fails.
        std::vector<int16_t> samples (bytes.getSize() / 2);
        std::memcpy (samples.data(), bytes.getData(), samples.size() * 2);
        return samples;
    }

private:
    // The folder and the flag have their initial values before this body runs, so the lambda below
    // can use both from its first call.
    Fixtures()
    {
        // The bar separates the expressions of the two channels. Different pitches and levels make
        // swapped or mixed channels show up as large differences.
        const juce::String tone = "aevalsrc=0.5*sin(440*2*PI*t)|0.4*sin(660*2*PI*t):s=44100:d=3";
        const juce::String surround = "aevalsrc=0.3*sin(300*2*PI*t)|0.3*sin(400*2*PI*t)|0.3*sin(500*2*PI*t)|"
                                      "0.3*sin(600*2*PI*t)|0.3*sin(700*2*PI*t)|0.3*sin(800*2*PI*t):s=48000:d=3";
        // 25 pictures a second for 2 s give 50 pictures of 40 ms each.
        const juce::String picture = "testsrc=size=64x48:rate=25:duration=2";
        // Options come first and the output path last, and ffmpeg picks the container from the
        // name's extension. After one failure the && skips all later commands, so the flag stays
        // false.
        auto make = [this] (juce::StringArray arguments, const char* name)
        {
            juce::StringArray command{"ffmpeg", "-v", "error", "-y"};
            command.addArray (arguments);
            command.add (file (name).getFullPathName());
            made = made && runCommand (command);
        };
        make ({"-f", "lavfi", "-i", tone, "-c:a", "libmp3lame", "-b:a", "128k"}, "tone.mp3");
        make ({"-f", "lavfi", "-i", tone, "-c:a", "aac", "-b:a", "128k"}, "tone.m4a");
        // -shortest stops at the 2 s picture although the tone lasts 3 s. That leaves roughly
        // 88200 frames of sound, still above the 80000 the comparison demands.
        make ({"-f", "lavfi", "-i", picture, "-f", "lavfi", "-i", tone, "-c:v", "libx264", "-c:a", "aac",
               "-shortest"},
              "clip.mp4");
        make ({"-f", "lavfi", "-i", picture, "-f", "lavfi", "-i", tone, "-c:v", "libvpx", "-c:a", "libvorbis",
               "-shortest"},
              "clip.webm");
        make ({"-f", "lavfi", "-i", surround, "-c:a", "ac3", "-channel_layout", "5.1"}, "surround.mkv");
        make ({"-f", "lavfi", "-i", surround, "-c:a", "pcm_s16le"}, "surround.mov");
        make ({"-f", "lavfi", "-i", picture, "-an", "-c:v", "libx264"}, "mute.mp4");
        for (const char* name : {"tone.wav", "tone.aiff", "tone.flac", "tone.ogg"})
            make ({"-f", "lavfi", "-i", tone}, name);
        // Written as live streams: neither the container nor its stream knows its duration.
        make ({"-f", "lavfi", "-i", tone, "-c:a", "libvorbis", "-live", "1"}, "tone.live.mkv");
        make ({"-f", "lavfi", "-i", picture, "-an", "-c:v", "libvpx", "-live", "1"}, "mute.live.mkv");
        make ({"-f", "lavfi", "-i", picture, "-an", "-c:v", "libvpx"}, "mute.webm");
    }

    testing_support::TempDirectory folder;
    bool made = true;
};

// Passing true lets the format delete the stream if opening fails, and a successful reader owns
// it, so nothing leaks either way. The result is null on failure. The format object ends with this
// function, so the reader has to work without it.
std::unique_ptr<juce::AudioFormatReader> open (const juce::File& file)
{
    FfmpegAudioFormat format;
    return std::unique_ptr<juce::AudioFormatReader> (
        format.createReaderFor (new juce::FileInputStream (file), true));
}

/** The reader's samples × 32768 from `start`, two channels interleaved. */
std::vector<int> readAll (juce::AudioFormatReader& reader, juce::int64 start, int count, int block = 4096)
{
    // A 16-bit sample s that became the float s / 32768 comes back exactly: 0.5 gives 16384. That
    // is what allows a tolerance of 0.
    std::vector<int> out;
    juce::AudioBuffer<float> buffer (2, block);
    for (int done = 0; done < count; done += block)
    {
        // The last block may be short: 10000 frames in blocks of 4096 are read as 4096, 4096 and
        // 1808. Each block starts where the one before ended, so the reader sees one sequential
        // pass.
        const int n = std::min (block, count - done);
        reader.read (&buffer, 0, n, start + done, true, true);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 2; ++c)
                out.push_back (juce::roundToInt (buffer.getSample (c, i) * 32768.0f));
    }
    return out;
}

/** Largest difference from the reference over frames [from, to). */
int worstDifference (const std::vector<int>& got, const std::vector<int16_t>& reference, size_t from,
                     size_t to, size_t referenceStart = 0)
{
    int worst = 0;
    // The index counts interleaved samples, not frames, and only the reference is shifted by
    // referenceStart. With from = 2048 and referenceStart = 77777, got[4096] is compared with
    // reference[159650]. Nothing checks the bounds, so both vectors must reach the frame given by
    // to. An empty range returns 0, which looks like a perfect match.
    for (size_t i = from * 2; i < to * 2; ++i)
        worst = std::max (worst, std::abs (got[i] - reference[referenceStart * 2 + i]));
    return worst;
}

struct Decoded
{
    const char* name;
    bool downmix;
    // Largest allowed difference for a single sample, in 16-bit steps.
    int tolerance;
};

// Other tests pick entries by index: 0 and 4 for the duplicate readers, 2 and 4 for the pipe. Keep
// the order, or change those indices with it.
const std::vector<Decoded> kDecoded{{"tone.mp3", false, 0},     {"tone.m4a", false, 0},
                                    {"clip.webm", false, 0},    {"clip.mp4", false, 0},
                                    {"surround.mkv", true, 1}, {"surround.mov", true, 1}};

/** Decodes a whole file in blocks and compares it with the ffmpeg command's decoding. */
void expectDecodesLikeTheCommand (const Decoded& c)
{
    // A fatal assertion leaves only this function, so a calling loop goes on with its next file.
    // The trace tells which file failed.
    SCOPED_TRACE (c.name);
    const auto reference = Fixtures::get().reference (c.name, c.downmix);
    auto reader = open (Fixtures::get().file (c.name));
    ASSERT_NE (reader, nullptr);
    // Two channels are expected even from the six-channel sources, since the reader does the
    // downmix.
    ASSERT_EQ (reader->numChannels, 2u);
    // The reader's length and the command's output may differ slightly at the end, so only the
    // frames both have are compared.
    const auto frames = std::min<size_t> (static_cast<size_t> (reader->lengthInSamples), reference.size() / 2);
    // Without this minimum, an empty decoding would compare no samples and pass.
    ASSERT_GT (frames, 80000u);
    const auto got = readAll (*reader, 0, static_cast<int> (frames));
    EXPECT_LE (worstDifference (got, reference, 0, frames), c.tolerance);
}

TEST (FfmpegAudioFormat, NamesItsExtensionsRatesAndDepthsAndCannotWrite)
{
    FfmpegAudioFormat format;
    EXPECT_EQ (format.getFormatName(), "FFMPEG Audio format");
    EXPECT_EQ (format.getFileExtensions().joinIntoString (" "),
               ".mp3 .avi .mpg .mpeg .mp4 .m4v .mkv .vob .flv .divx .mov .webm .wmv .cdg .gif .aac .wma .m4a "
               ".m2v .ac3 .mp1 .mp2");
    EXPECT_EQ (format.getPossibleSampleRates(), juce::Array<int> ({22050, 32000, 44100, 48000}));
    EXPECT_EQ (format.getPossibleBitDepths(), juce::Array<int> ({16, 24, 32}));
    EXPECT_TRUE (format.canDoStereo() && format.canDoMono() && format.isCompressed());
    // The output stream can live on the stack because a null writer takes no ownership of it.
    juce::MemoryOutputStream out;
    EXPECT_EQ (format.createWriterFor (&out, 44100.0, 2, 16, {}, 0), nullptr);
}

TEST (FfmpegAudioFormat, ReadsEveryFileAsTheFfmpegCommandDecodesItWithoutSeeking)
{
    ASSERT_TRUE (Fixtures::get().isComplete());
    // Noted before any reader is opened, so a counted seek during opening would fail the test as
    // well.
    const auto seeks = AvWrapper::getSeekCount();
    for (const auto& c : kDecoded)
        expectDecodesLikeTheCommand (c);
    EXPECT_EQ (AvWrapper::getSeekCount(), seeks); // sequential reads never seek
}

// Media given as a web address reaches this format whatever its container: the engine's other sound
// formats read too.
TEST (FfmpegAudioFormat, ReadsTheSoundFormatsAWebStreamMayHold)
{
    ASSERT_TRUE (Fixtures::get().isComplete());
    for (const char* name : {"tone.wav", "tone.aiff", "tone.flac", "tone.ogg"})
        expectDecodesLikeTheCommand ({name, false, 0});
}

TEST (FfmpegAudioFormat, AVideoWithoutSoundReadsAsSilenceForItsLength)
{
    ASSERT_TRUE (Fixtures::get().isComplete());
    for (const char* name : {"mute.mp4", "mute.webm"})
    {
        SCOPED_TRACE (name);
        juce::String probed;
        runCommand ({"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0",
                     Fixtures::get().file (name).getFullPathName()},
                    &probed);
        // Rounded to whole microseconds, so the length below can be worked out in 64-bit integers
        // without floating-point error.
        const auto micros = std::llround (probed.trim().getDoubleValue() * 1000000.0);

        auto reader = open (Fixtures::get().file (name));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->sampleRate, 44100.0);
        EXPECT_EQ (reader->numChannels, 2u);
        // For a probed duration of 2.000000 s this is 88200 - 1764 = 86436. 1764 is 44100 / 25,
        // the length of one picture.
        EXPECT_EQ (reader->lengthInSamples, micros * 44100 / 1000000 - 1764);

        juce::AudioBuffer<float> block (2, 4096);
        // A new buffer holds undefined values, so it is zeroed first. The single 1.0 planted next
        // then proves that the read really overwrites the block with silence.
        block.applyGain (0.0f);
        block.setSample (0, 10, 1.0f);
        EXPECT_TRUE (reader->read (&block, 0, 4096, 1000, true, true));
        EXPECT_EQ (block.getMagnitude (0, 4096), 0.0f);
    }
}

// Without any duration the length comes from the last packet's end: the video's for a video without
// sound, the sound's (found from 90 % into the file on) otherwise.
TEST (FfmpegAudioFormat, WithoutADurationTheLengthIsWhereTheLastPacketEnds)
{
    ASSERT_TRUE (Fixtures::get().isComplete());
    for (const char* name : {"mute.live.mkv", "tone.live.mkv"})
    {
        SCOPED_TRACE (name);
        const auto file = Fixtures::get().file (name);
        juce::String probed;
        runCommand ({"ffprobe", "-v", "error", "-show_entries", "format=duration:stream=duration", "-of",
                     "csv=p=0", file.getFullPathName()},
                    &probed);
        // Guards the test's premise: a digit here would mean that ffprobe found a duration, and
        // the reader could take its length from that.
        ASSERT_FALSE (probed.containsAnyOf ("0123456789")) << "the fixture has a duration: " << probed;
        runCommand ({"ffprobe", "-v", "error", "-show_entries", "packet=dts,duration", "-of", "csv=p=0",
                     file.getFullPathName()},
                    &probed);
        juce::StringArray packets;
        packets.addLines (probed.trim());
        juce::StringArray last;
        last.addTokens (packets[packets.size() - 1], ",", {});
        // The last line holds the final packet's dts and duration in milliseconds. A dts of 1960
        // and a duration of 40 give 1999.
        const double endMs = last[0].getDoubleValue() + last[1].getDoubleValue() - 1.0; // time base 1/1000

        auto reader = open (file);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->sampleRate, 44100.0);
        // The two paths convert differently: 1999 ms is 88155.9 samples, which is 88156 rounded
        // for the silent video but 88155 truncated for sound.
        if (juce::String (name).startsWith ("mute"))
            EXPECT_EQ (reader->lengthInSamples, juce::roundToInt (endMs / 1000.0 * 44100.0));
        else
            EXPECT_EQ (reader->lengthInSamples, static_cast<juce::int64> (endMs / 1000.0 * 44100.0));
    }
    // Finding the end leaves the sound to be read from its start.
    expectDecodesLikeTheCommand ({"tone.live.mkv", false, 0});
}

TEST (FfmpegAudioFormat, ReadsBeforeTheStartAndPastTheEndGiveSilence)
{
    ASSERT_TRUE (Fixtures::get().isComplete());
    const auto reference = Fixtures::get().reference ("tone.m4a", false);
    auto reader = open (Fixtures::get().file ("tone.m4a"));
    ASSERT_NE (reader, nullptr);

    // The first 100 frames, or 200 interleaved values, lie before the start. Value 200 is
    // therefore the left sample of frame 0 and matches reference[0].
    const auto early = readAll (*reader, -100, 1000);
    EXPECT_EQ (*std::max_element (early.begin(), early.begin() + 200), 0);
    EXPECT_EQ (*std::min_element (early.begin(), early.begin() + 200), 0);
    int worst = 0;
    for (size_t i = 200; i < early.size(); ++i)
        worst = std::max (worst, std::abs (early[i] - reference[i - 200]));
    EXPECT_EQ (worst, 0);

    // Across the end: the rest is zeros, and the read succeeds at the end of the input.
    const auto length = reader->lengthInSamples;
    juce::AudioBuffer<float> block (2, 4096);
    // The second pass asks for the same place after the first has run into the end, so the reader
    // must be able to go back from there.
    for (auto* pass : {"from the middle", "again"})
    {
        SCOPED_TRACE (pass);
        // Calling readSamples directly skips the preparation in AudioFormatReader::read, so the
        // zeros must come from this reader. Its signature takes int pointers even when the data is
        // float, hence the cast.
        EXPECT_TRUE (reader->readSamples (reinterpret_cast<int* const*> (block.getArrayOfWritePointers()), 2, 0,
                                          length - 1000, 4096));
        EXPECT_EQ (block.getMagnitude (1000, 3096), 0.0f);
    }
    // The block still holds 1000 frames from the last pass, so the read has to clear them itself.
    EXPECT_TRUE (reader->readSamples (reinterpret_cast<int* const*> (block.getArrayOfWritePointers()), 2, 0,
                                      length + 10, 4096));
    EXPECT_EQ (block.getMagnitude (0, 4096), 0.0f);
}

TEST (FfmpegAudioFormat, AReadElsewhereSeeksOnceAndLandsOnItsFrame)
{
    ASSERT_TRUE (Fixtures::get().isComplete());
    struct Case
    {
        const char* name;
        bool downmix;
        size_t settle; // frames after the seek point that may differ: two codec frames
        int tolerance; // AAC's noise substitution draws from a generator a seek does not rewind
    };
    // PCM samples do not depend on earlier ones, so that file needs no settling. Its tolerance of
    // 1 is the same as for its downmix in kDecoded.
    for (const Case c : {Case{"surround.mov", true, 0, 1}, Case{"tone.mp3", false, 2 * 1152, 0},
                         Case{"tone.m4a", false, 2 * 1024, 1}})
    {
        SCOPED_TRACE (c.name);
        const auto reference = Fixtures::get().reference (c.name, c.downmix);
        auto reader = open (Fixtures::get().file (c.name));
        ASSERT_NE (reader, nullptr);
        auto* ffmpegReader = dynamic_cast<ffmpegutils::FfmpegAudioFormatReader*> (reader.get());
        ASSERT_NE (ffmpegReader, nullptr);
        EXPECT_GT (ffmpegReader->getPrerollSamples(), 0);

        // The targets jump forward, back and forward again, and none continues the previous read.
        // They also fall inside codec frames, not on multiples of 1152 or 1024. The furthest read
        // ends at frame 112291, within the 132300 of the shortest file.
        for (const juce::int64 target : {77777, 12345, 100003})
        {
            SCOPED_TRACE (target);
            const auto seeks = AvWrapper::getSeekCount();
            // The block is as large as the count, so this is a single read call and may cost only
            // one seek.
            const auto got = readAll (*reader, target, 8192, 8192);
            EXPECT_EQ (AvWrapper::getSeekCount(), seeks + 1);
            EXPECT_LE (worstDifference (got, reference, c.settle, 8192, static_cast<size_t> (target)),
                       c.tolerance);

            // Reading on from there seeks no more.
            const auto next = readAll (*reader, target + 8192, 4096, 4096);
            EXPECT_EQ (AvWrapper::getSeekCount(), seeks + 1);
            // Compared from frame 0: the decoder has settled by now, so the continuation gets no
            // allowance.
            EXPECT_LE (worstDifference (next, reference, 0, 4096, static_cast<size_t> (target + 8192)),
                       c.tolerance);
        }
    }
}

TEST (FfmpegAudioFormat, EightThreadsReadingAtOnceGetWhatEachGetsAlone)
{
    ASSERT_TRUE (Fixtures::get().isComplete());
    std::vector<Decoded> cases (kDecoded);
    // With the six files, these two repeats make eight cases, so tone.mp3 and surround.mkv are
    // each open in two readers at once.
    cases.push_back (kDecoded[0]);
    cases.push_back (kDecoded[4]);
    // Two threads on the same file would otherwise both find the raw file missing and write it
    // together.
    for (const auto& c : cases)
        Fixtures::get().reference (c.name, c.downmix); // made before the threads start

    std::vector<std::thread> threads;
    for (const auto& c : cases)
        threads.emplace_back ([c] { expectDecodesLikeTheCommand (c); });
    // Every thread must be joined, since destroying a joinable std::thread ends the program.
    for (auto& t : threads)
        t.join();
}

/** A stream that cannot seek, as a pipe, counting the attempts. */
class PipeStream : public juce::InputStream
{
public:
    explicit PipeStream (const juce::File& file) : source (file) {}
    // -1 is JUCE's value for an unknown length, so the length of the sound cannot be estimated
    // from the stream's size.
    juce::int64 getTotalLength() override { return -1; }
    bool isExhausted() override { return source.isExhausted(); }
    int read (void* destination, int bytes) override { return source.read (destination, bytes); }
    juce::int64 getPosition() override { return source.getPosition(); }
    // The position stays where it was, so a caller that ignores the false return would go on
    // reading from the wrong place.
    bool setPosition (juce::int64) override
    {
        ++seekAttempts;
        return false;
    }

    juce::FileInputStream source;
    int seekAttempts = 0;
};

TEST (FfmpegAudioFormat, AnUnseekableStreamIsReadFrontToBack)
{
    ASSERT_TRUE (Fixtures::get().isComplete());
    for (const Decoded& c : {kDecoded[2], kDecoded[4]}) // containers that carry their duration up front
    {
        SCOPED_TRACE (c.name);
        // The reader owns the pipe. The raw pointer is kept only to read the counter, which must
        // happen while the reader is alive.
        auto* pipe = new PipeStream (Fixtures::get().file (c.name));
        FfmpegAudioFormat format;
        std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderForUnseekable (pipe, true));
        ASSERT_NE (reader, nullptr);
        const auto reference = Fixtures::get().reference (c.name, c.downmix);
        const auto frames = std::min<size_t> (static_cast<size_t> (reader->lengthInSamples), reference.size() / 2);
        const auto got = readAll (*reader, 0, static_cast<int> (frames));
        EXPECT_LE (worstDifference (got, reference, 0, frames), c.tolerance);
        // Covers opening as well as reading, as the counter starts with the stream.
        EXPECT_EQ (pipe->seekAttempts, 0);
    }
}

TEST (FfmpegAudioFormat, BadFilesGiveNoReaderOrSilenceAndRefusedStreamsStayTheCallers)
{
    ASSERT_TRUE (Fixtures::get().isComplete());
    std::vector<std::pair<juce::String, juce::MemoryBlock>> inputs;
    inputs.push_back ({"empty", {}});

    juce::MemoryBlock garbage (70000);
    // The fixed seed gives the same garbage on every run, so a failure can be repeated.
    std::mt19937 random (7);
    for (size_t i = 0; i < garbage.getSize(); ++i)
        garbage[i] = static_cast<char> (random());
    inputs.push_back ({"garbage", garbage});

    // Only a subtitle track: no sound, no picture.
    const auto subtitles = Fixtures::get().file ("words.srt");
    subtitles.replaceWithText ("1\n00:00:00,000 --> 00:00:02,000\nhello\n");
    const auto dataOnly = Fixtures::get().file ("words.mkv");
    ASSERT_TRUE (runCommand ({"ffmpeg", "-v", "error", "-y", "-i", subtitles.getFullPathName(),
                              dataOnly.getFullPathName()}));
    juce::MemoryBlock words;
    dataOnly.loadFileAsData (words);
    inputs.push_back ({"subtitles only", words});

    for (const char* name : {"clip.mp4", "tone.mp3", "surround.mkv", "clip.webm"})
    {
        juce::MemoryBlock whole;
        Fixtures::get().file (name).loadFileAsData (whole);
        // 16 and 700 bytes leave little more than the beginning of a file, a third breaks off in
        // the middle, and the last cut loses only the final 300 bytes.
        for (const size_t cut : {size_t{16}, size_t{700}, whole.getSize() / 3, whole.getSize() - 300})
            inputs.push_back ({juce::String (name) + " cut at " + juce::String (cut),
                               juce::MemoryBlock (whole.getData(), cut)});
        auto flipped = whole;
        // Changes bytes 100, 1097, 2094 and so on. The XOR value is not zero, so each of them
        // really changes, while the first 100 bytes stay intact.
        for (size_t i = 100; i < flipped.getSize(); i += 997)
            flipped[i] = static_cast<char> (flipped[i] ^ 0x5a);
        inputs.push_back ({juce::String (name) + " bit-flipped", flipped});
    }

    FfmpegAudioFormat format;
    for (const auto& [name, bytes] : inputs)
    {
        SCOPED_TRACE (name);
        // false means the bytes are not copied: the stream reads straight from the entry in
        // inputs, which outlives it.
        auto stream = std::make_unique<juce::MemoryInputStream> (bytes, false);
        // false leaves a refused stream with the caller, so the unique_ptr keeps it until the
        // outcome is known.
        std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (stream.get(), false));
        if (reader == nullptr)
        {
            // Still the caller's: readable and deleted here.
            stream->setPosition (0);
            EXPECT_EQ (stream->readIntoMemoryBlock (*std::make_unique<juce::MemoryBlock>()),
                       static_cast<size_t> (bytes.getSize()));
            continue;
        }
        // The reader now owns the stream. Without the release it would be deleted twice.
        stream.release();
        // Damaged data may claim an enormous length. The cap bounds the work and keeps the value
        // within an int.
        const auto frames = static_cast<int> (std::min<juce::int64> (reader->lengthInSamples, 200000));
        juce::AudioBuffer<float> block (2, 8192);
        for (int at = 0; at < frames; at += 8192)
            reader->read (&block, 0, 8192, at, true, true);
        // Jumps back to the middle, so damaged input also meets a read out of sequence. The
        // results are not checked, as such data may give sound or silence.
        reader->read (&block, 0, 8192, frames / 2, true, true);
    }
}

TEST (FfmpegAudioFormat, ReadersMadeAfterTheShutDownSweepUseTheNewWrapper)
{
    ASSERT_TRUE (Fixtures::get().isComplete());
    for (int round = 0; round < 2; ++round)
    {
        auto reader = open (Fixtures::get().file ("tone.m4a"));
        ASSERT_NE (reader, nullptr);
        juce::AudioBuffer<float> block (2, 4096);
        EXPECT_TRUE (reader->read (&block, 0, 4096, 20000, true, true));
        // The left tone has a peak of 0.5 and so an RMS of about 0.35. Anything above 0.1 shows
        // that sound was decoded, not silence.
        EXPECT_GT (block.getRMSLevel (0, 0, 4096), 0.1f);
        // The reader must go before the sweep, because it works through the wrapper that the sweep
        // deletes.
        reader.reset();
        // This deletes every DeletedAtShutdown object in the process, not only the wrapper, so
        // nothing may hold on to one across this line.
        juce::DeletedAtShutdown::deleteAll(); // the wrapper goes; the next reader gets a new one
    }
}

} // namespace
} // namespace ffmpeg_format_test
