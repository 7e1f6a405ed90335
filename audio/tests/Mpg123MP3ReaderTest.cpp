#include "audio/AsynchronousAudioFormatReader.h"
#include "audio/BidirectionalBufferingAudioSource.h"
#include "audio/CachedAudioReader.h"
#include "audio/ExtendedAudioFormatReader.h"
#include "audio/LoopingAudioSource.h"
#include "audio/MediaSource.h"
#include "audio/MP3AudioFormatMPG123.h"
#include "audio/Mpg123MP3Reader.h"
#include "audio/SparseAudioFormatReader.h"
#include "audio/tests/support/AudioTestReaders.h"
#include "audio/tests/support/RecordingReadListener.h"

#include "foundation/tests/support/LogLines.h"
#include "foundation/tests/support/RunTool.h"
#include "foundation/tests/support/TestSupport.h"

#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include <thread>

namespace
{
juce::MemoryBlock loadTestFile (const char* name)
{
    juce::MemoryBlock data;
    audio_test::testDataFolder().getChildFile (name).loadFileAsData (data);
    return data;
}

/** A reader of the bytes through the MP3 format, or null. */
std::unique_ptr<juce::AudioFormatReader> openMp3 (const juce::MemoryBlock& bytes)
{
    brio::MP3AudioFormatMPG123 format;
    return std::unique_ptr<juce::AudioFormatReader> (
        format.createReaderFor (new juce::MemoryInputStream (bytes, true), true));
}

/** Every frame of the reader as interleaved little-endian 16-bit samples (the floats it gives are
    16-bit values × 2^-15, so this is exact), read in pieces of `piece` frames, last piece first when
    `backwards` is set, so that every piece starts with a seek. */
juce::MemoryBlock decodeAll16 (juce::AudioFormatReader& reader, int piece = 0, bool backwards = false)
{
    const auto length = static_cast<int> (reader.lengthInSamples);
    const auto channels = static_cast<int> (reader.numChannels);
    juce::AudioBuffer<float> out (channels, length);

    if (piece <= 0)
        piece = length;

    const int pieces = (length + piece - 1) / piece;

    for (int i = 0; i < pieces; ++i)
    {
        const int start = (backwards ? pieces - 1 - i : i) * piece;
        reader.read (&out, start, std::min (piece, length - start), start, true, true);
    }

    juce::MemoryBlock bytes (static_cast<size_t> (length * channels * 2));
    auto* b = static_cast<uint8_t*> (bytes.getData());

    for (int i = 0; i < length; ++i)
        for (int c = 0; c < channels; ++c)
        {
            const auto v = static_cast<uint16_t> (static_cast<int16_t> (out.getSample (c, i) * 32768.0f));
            *b++ = static_cast<uint8_t> (v & 0xff);
            *b++ = static_cast<uint8_t> (v >> 8);
        }

    return bytes;
}

/** The frame count and MD5 of "mpg123 --no-gapless -s" of a fixture, from its ".ref" file. */
struct Mpg123Reference
{
    juce::int64 frames = 0;
    juce::String md5;
};

Mpg123Reference referenceOf (const char* name)
{
    const auto lines = juce::StringArray::fromLines (
        audio_test::testDataFolder().getChildFile (juce::String (name) + ".ref").loadFileAsString());
    return {lines[0].fromFirstOccurrenceOf ("frames ", false, false).getLargeIntValue(),
            lines[1].fromFirstOccurrenceOf ("md5 ", false, false).trim()};
}

/** The largest difference, in 16-bit steps, between two decodes of equal size. */
int largestDifference (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    if (a.getSize() != b.getSize())
        return 65536;

    const auto* x = static_cast<const int16_t*> (a.getData());
    const auto* y = static_cast<const int16_t*> (b.getData());
    int largest = 0;

    for (size_t i = 0; i < a.getSize() / 2; ++i)
        largest = std::max (largest, std::abs (x[i] - y[i]));

    return largest;
}

/** Half a minute of pink noise under a deep tremolo (loud passages and near silence, so that the bit
    reservoir runs from empty to full), made by sox, encoded by ffmpeg as VBR (-q:a 4), and its reference
    decoded by "mpg123 --no-gapless". Long enough that mpg123's seek index no longer holds every frame. */
struct LongVbrFixture
{
    juce::MemoryBlock mp3;
    Mpg123Reference reference;
};

LongVbrFixture makeLongVbrFixture (const testing_support::TempDirectory& folder, int channels)
{
    const auto name = "noise-" + juce::String (channels);
    const auto wav = folder.file (name + ".wav"), mp3 = folder.file (name + ".mp3"),
               raw = folder.file (name + ".s16");
    LongVbrFixture fixture;

    if (!testing_support::runTool ({"sox", "-R", "-n", "-r", "44100", "-c", juce::String (channels),
                                    wav.getFullPathName(), "synth", "30", "pinknoise", "tremolo", "0.8",
                                    "100", "gain", "-3"}) ||
        !testing_support::runTool ({"ffmpeg", "-loglevel", "error", "-y", "-i", wav.getFullPathName(),
                                    "-codec:a", "libmp3lame", "-q:a", "4", mp3.getFullPathName()}) ||
        !testing_support::runTool (
            {"mpg123", "--no-gapless", "-q", "-O", raw.getFullPathName(), mp3.getFullPathName()}))
        return fixture;

    juce::MemoryBlock decoded;
    raw.loadFileAsData (decoded);
    mp3.loadFileAsData (fixture.mp3);
    fixture.reference = {static_cast<juce::int64> (decoded.getSize() / (2u * static_cast<size_t> (channels))),
                         juce::MD5 (decoded).toHexString()};
    return fixture;
}
} // namespace

TEST (MP3AudioFormatMPG123, DescribesItselfAsAReadOnlyMp3Format)
{
    brio::MP3AudioFormatMPG123 format;
    EXPECT_EQ (format.getFormatName(), "brio MP3 file (mpg123)");
    EXPECT_EQ (format.getFileExtensions(), juce::StringArray (".mp3"));
    EXPECT_EQ (format.getPossibleSampleRates(), (juce::Array<int>{22050, 32000, 44100, 48000}));
    EXPECT_EQ (format.getPossibleBitDepths(), juce::Array<int> (16));
    EXPECT_TRUE (format.canDoStereo());
    EXPECT_TRUE (format.canDoMono());
    EXPECT_TRUE (format.isCompressed());

    juce::MemoryOutputStream sink;
    EXPECT_EQ (format.createWriterFor (&sink, 44100.0, 2, 16, {}, 0), nullptr);
}

TEST (Mpg123MP3Reader, DecodesTheFfmpegFixtureExactlyAsTheMpg123PlayerDoes)
{
    const auto [frames, md5] = referenceOf ("sine-440-stereo.mp3");
    ASSERT_EQ (frames, 89856);

    auto reader = openMp3 (loadTestFile ("sine-440-stereo.mp3"));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->getFormatName(), "brio MP3 file (mpg123)");
    EXPECT_EQ (reader->sampleRate, 44100.0);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_TRUE (reader->usesFloatingPointData);
    EXPECT_EQ (reader->bitsPerSample, 16u);
    EXPECT_EQ (brio::AudioReaderBase::preferredBlockSizeOf (reader.get()), 4096);
    EXPECT_EQ (reader->lengthInSamples, frames);

    EXPECT_EQ (juce::MD5 (decodeAll16 (*reader)).toHexString(), md5);
    EXPECT_FALSE (brio::AudioReaderBase::readErrorOf (reader.get()));
}

TEST (Mpg123MP3Reader, ChunkedBlockAndBackwardReadsEqualTheMpg123PlayerAcrossEverySeam)
{
    testing_support::TempDirectory folder;

    struct Case
    {
        juce::String name;
        juce::MemoryBlock mp3;
        Mpg123Reference reference;
    };

    // Committed: noise under a sweep, made with sox and encoded by ffmpeg as VBR (-q:a 4) and CBR
    // (96 kbit/s). Made here: half a minute of VBR in stereo and in mono.
    std::vector<Case> cases;
    for (const auto* name : {"noise-sweep-vbr.mp3", "noise-sweep-cbr.mp3"})
        cases.push_back ({name, loadTestFile (name), referenceOf (name)});
    for (int channels : {2, 1})
    {
        auto made = makeLongVbrFixture (folder, channels);
        ASSERT_GT (made.mp3.getSize(), 0u) << "sox, ffmpeg and mpg123 made no fixture";
        cases.push_back ({"30 s VBR, channels " + juce::String (channels), made.mp3, made.reference});
    }

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // Reads that follow each other, as the cached loader's chunks and the sparse reader's blocks
        // do, equal the player's output sample for sample.
        auto direct = openMp3 (c.mp3);
        ASSERT_NE (direct, nullptr);
        ASSERT_EQ (direct->lengthInSamples, c.reference.frames);
        const auto inOrder = decodeAll16 (*direct, 4096);
        EXPECT_EQ (juce::MD5 (inOrder).toHexString(), c.reference.md5) << "in order";

        brio::CachedAudioReader cached (openMp3 (c.mp3).release(), -1);
        ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop (
            [&] { return cached.getLoaded() == cached.lengthInSamples; }));
        EXPECT_EQ (juce::MD5 (decodeAll16 (cached)).toHexString(), c.reference.md5) << "cached";
        EXPECT_FALSE (cached.hasReadError());

        brio::SparseAudioFormatReader sparse (openMp3 (c.mp3).release(), true);
        EXPECT_EQ (juce::MD5 (decodeAll16 (sparse, 1000)).toHexString(), c.reference.md5) << "sparse";

        // Every piece read last first starts with a seek: the bit reservoir is refilled before it, and the
        // mono synthesis rounds as it did in the decode from the start.
        EXPECT_EQ (largestDifference (decodeAll16 (*direct, 10007, true), inOrder), 0) << "backwards";
        brio::SparseAudioFormatReader sparseBackwards (openMp3 (c.mp3).release(), true);
        EXPECT_EQ (largestDifference (decodeAll16 (sparseBackwards, 1000, true), inOrder), 0)
            << "sparse backwards";

        EXPECT_FALSE (brio::AudioReaderBase::readErrorOf (direct.get()));
        EXPECT_FALSE (sparse.hasReadError());
    }
}

TEST (Mpg123MP3Reader, AStreamedMonoVbrLoopPlaysEveryPassAsTheWholeFileReadHasIt)
{
    // A pad's media source streaming a mono VBR MP3, looped from places across it and started at its loop
    // start: each pass seeks into the file, and every frame must be the whole-file read's, to the sample.
    testing_support::TempDirectory folder;
    const auto made = makeLongVbrFixture (folder, 1);
    ASSERT_GT (made.mp3.getSize(), 0u) << "sox, ffmpeg and mpg123 made no fixture";
    auto whole = openMp3 (made.mp3);
    ASSERT_NE (whole, nullptr);
    ASSERT_EQ (whole->numChannels, 1u);
    juce::AudioBuffer<float> file (1, static_cast<int> (whole->lengthInSamples));
    whole->read (&file, 0, file.getNumSamples(), 0, true, false);

    constexpr int blockSize = 512;
    constexpr double loopMs = 1500.0;
    const auto loopFrames = static_cast<juce::int64> (loopMs * 44.1);
    for (const double startMs : {1230.0, 7770.0, 15010.0, 22220.0, 28000.0})
    {
        SCOPED_TRACE ("loop from " + juce::String (startMs) + " ms");
        const auto loopStart = static_cast<juce::int64> (startMs * 44.1);
        brio::MediaSource source (
            new brio::ExtendedAudioFormatReader (openMp3 (made.mp3).release(), true, false));
        auto* buffering = source.getBufferingSource();
        ASSERT_NE (buffering, nullptr);
        ASSERT_TRUE (source.setLoopRangeMs ({startMs, loopMs}));
        source.setNextReadPosition (loopStart);
        ASSERT_TRUE (source.startLooping());
        source.prepareToPlay (blockSize, 44100.0);

        const auto caughtUp = [&]
        {
            const auto at = buffering->getNextReadPosition();
            const auto half = static_cast<juce::int64> (buffering->getWindowCapacity()) / 2;
            const auto range = buffering->getBufferedRange();
            return range.getStart() <= std::max<juce::int64> (0, at - half) &&
                   range.getEnd() >= std::min (loopStart + loopFrames, at + half) &&
                   buffering->isLoopBuffered();
        };

        int mismatches = 0;
        juce::AudioBuffer<float> block (2, blockSize);
        for (juce::int64 done = 0; done < 3 * loopFrames + blockSize; done += blockSize)
        {
            ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop (caughtUp));
            block.clear();
            source.getNextAudioBlock (juce::AudioSourceChannelInfo (block));
            for (int i = 0; i < blockSize; ++i)
            {
                const auto played = done + i;
                // The few frames after a seam where the loop's end rings out into its start are not the
                // file's.
                if (played >= loopFrames &&
                    played % loopFrames < brio::LoopingAudioSource::seamCrossfadeFrames)
                    continue;
                const auto expected = file.getSample (0, static_cast<int> (loopStart + played % loopFrames));
                for (int channel = 0; channel < 2; ++channel)
                    if (std::abs (block.getSample (channel, i) - expected) > 1.0e-6f && mismatches++ < 5)
                        ADD_FAILURE() << "frame " << played << ", channel " << channel << ": "
                                      << block.getSample (channel, i) << " instead of " << expected;
            }
        }
        EXPECT_EQ (mismatches, 0);
        source.releaseResources();
    }
}

TEST (Mpg123MP3Reader, ReadsBeforeTheStartAndPastTheEndGiveSilence)
{
    auto reader = openMp3 (loadTestFile ("sine-440-stereo.mp3"));
    ASSERT_NE (reader, nullptr);

    juce::AudioBuffer<float> whole (2, 2000);
    ASSERT_TRUE (reader->read (&whole, 0, 2000, 0, true, true));

    juce::AudioBuffer<float> out (2, 1000);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (out.getWritePointer (c), 0.7f, 1000);

    float* destinations[] = {out.getWritePointer (0), out.getWritePointer (1)};
    ASSERT_TRUE (reader->readSamples (reinterpret_cast<int* const*> (destinations), 2, 0, -100, 1000));
    EXPECT_EQ (out.getMagnitude (0, 100), 0.0f);

    int mismatches = 0;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 900; ++i)
            mismatches += out.getSample (c, 100 + i) != whole.getSample (c, i);
    EXPECT_EQ (mismatches, 0);

    const auto length = reader->lengthInSamples;
    ASSERT_TRUE (reader->read (&out, 0, 1000, length - 10, true, true));
    EXPECT_EQ (out.getMagnitude (10, 990), 0.0f);

    // Random access agrees with the straight decode.
    ASSERT_TRUE (reader->read (&out, 0, 500, 1500, true, true));
    EXPECT_EQ (out.getSample (1, 499), whole.getSample (1, 1999));
}

TEST (Mpg123MP3Reader, StreamIdsAreReusedAndTheLibraryLivesWhileReadersDo)
{
    const auto bytes = loadTestFile ("sine-440-stereo.mp3");
    EXPECT_EQ (brio::Mpg123MP3Reader::getLibraryUserCount(), 0);

    auto a = std::make_unique<brio::Mpg123MP3Reader> (new juce::MemoryInputStream (bytes, true));
    auto b = std::make_unique<brio::Mpg123MP3Reader> (new juce::MemoryInputStream (bytes, true));
    EXPECT_EQ (a->getStreamId(), 0);
    EXPECT_EQ (b->getStreamId(), 1);
    EXPECT_EQ (brio::Mpg123MP3Reader::getLibraryUserCount(), 2);

    a.reset();
    auto c = std::make_unique<brio::Mpg123MP3Reader> (new juce::MemoryInputStream (bytes, true));
    EXPECT_EQ (c->getStreamId(), 0);

    b.reset();
    c.reset();
    EXPECT_EQ (brio::Mpg123MP3Reader::getLibraryUserCount(), 0);
}

TEST (Mpg123MP3Reader, ReadersMadeAndUsedOnSeveralThreadsKeepTheirStreamsApart)
{
    const auto bytes = loadTestFile ("sine-440-stereo.mp3");
    auto reference = openMp3 (bytes);
    ASSERT_NE (reference, nullptr);
    const auto expected = juce::MD5 (decodeAll16 (*reference)).toHexString();
    reference.reset();

    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;

    for (int t = 0; t < 4; ++t)
        threads.emplace_back (
            [&]
            {
                for (int i = 0; i < 3; ++i)
                {
                    auto reader = openMp3 (bytes);
                    if (reader == nullptr || juce::MD5 (decodeAll16 (*reader)).toHexString() != expected)
                        ++mismatches;
                }
            });

    for (auto& t : threads)
        t.join();

    EXPECT_EQ (mismatches.load(), 0);
    EXPECT_EQ (brio::Mpg123MP3Reader::getLibraryUserCount(), 0);
}

TEST (Mpg123MP3Reader, FilesThatAreNotMp3GiveNoReaderAndTheCallerMayKeepItsStream)
{
    testing_support::TempDirectory folder;
    const auto wav = folder.file ("tone.wav");
    ASSERT_TRUE (audio_test::writeTestWav (wav, 20000, 2));
    juce::MemoryBlock wavBytes;
    ASSERT_TRUE (wav.loadFileAsData (wavBytes));

    juce::MemoryBlock noise (20000);
    juce::Random random (42);
    for (size_t i = 0; i < noise.getSize(); ++i)
        noise[i] = static_cast<char> (random.nextInt (256));

    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
    };
    const Case cases[] = {
        {"empty", {}}, {"wav", wavBytes}, {"noise", noise}, {"text", juce::MemoryBlock ("not audio", 9)}};

    brio::MP3AudioFormatMPG123 format;

    // The streams read the cases' own bytes, which outlive them: JUCE's copying constructor copy-assigns
    // the block, and for the empty one that copies from a null pointer.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto stream = std::make_unique<juce::MemoryInputStream> (c.bytes, false);
        EXPECT_EQ (format.createReaderFor (stream.get(), false), nullptr);
        stream->setPosition (0); // still ours, still usable
        EXPECT_EQ (stream->getTotalLength(), static_cast<juce::int64> (c.bytes.getSize()));

        EXPECT_EQ (format.createReaderFor (new juce::MemoryInputStream (c.bytes, false), true), nullptr);
    }

    EXPECT_EQ (brio::Mpg123MP3Reader::getLibraryUserCount(), 0);
}

TEST (Mpg123MP3Reader, ATruncatedFileOpensWithTheLengthThatRemains)
{
    const auto bytes = loadTestFile ("sine-440-stereo.mp3");
    auto whole = openMp3 (bytes);
    ASSERT_NE (whole, nullptr);

    juce::MemoryBlock truncated (bytes.getData(), bytes.getSize() / 2);
    auto half = openMp3 (truncated);
    ASSERT_NE (half, nullptr);
    EXPECT_GT (half->lengthInSamples, 0);
    EXPECT_LT (half->lengthInSamples, whole->lengthInSamples * 3 / 4);

    juce::AudioBuffer<float> a (2, 4096), b (2, 4096);
    ASSERT_TRUE (whole->read (&a, 0, 4096, 10000, true, true));
    ASSERT_TRUE (half->read (&b, 0, 4096, 10000, true, true));
    EXPECT_EQ (a.getSample (0, 4095), b.getSample (0, 4095));
}

namespace
{
/** A stream over memory whose second half fails to read once armed, as a file with a bad region does. */
class FailingSecondHalfStream : public juce::MemoryInputStream
{
public:
    using juce::MemoryInputStream::MemoryInputStream;

    int read (void* destination, int bytes) override
    {
        if (armed && getPosition() >= getTotalLength() / 2)
            return -1;

        return juce::MemoryInputStream::read (destination, bytes);
    }

    std::atomic<bool> armed{false};
};

} // namespace

TEST (Mpg123MP3Reader, ABadRegionReadsAsSilenceIsRecordedAndAJobOnItStillCompletes)
{
    testing_support::LogLines log;
    const auto bytes = loadTestFile ("sine-440-stereo.mp3");
    auto* stream = new FailingSecondHalfStream (bytes, true);
    auto* damaged = new brio::Mpg123MP3Reader (stream);
    ASSERT_NE (damaged->sampleRate, 0.0);
    const auto length = static_cast<int> (damaged->lengthInSamples);
    stream->armed = true;

    brio::AsynchronousAudioFormatReader reader (damaged, true);
    EXPECT_FALSE (reader.hasReadError());

    audio_test::RecordingReadListener listener (length);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (listener.frames.getWritePointer (c), 0.7f, length);

    ASSERT_TRUE (reader.requestRead (&listener, 0, length));
    ASSERT_TRUE (testing_support::waitUntil ([&] { return listener.finished.size() == 1; }));

    EXPECT_TRUE (reader.hasReadError());
    EXPECT_TRUE (damaged->hasReadError());
    EXPECT_GT (listener.frames.getMagnitude (0, 8192, 4096), 0.05f);         // the intact start decodes
    EXPECT_EQ (listener.frames.getMagnitude (0, length - 8192, 8192), 0.0f); // the bad end is silence

    // Reading the bad region again records nothing new: the error was logged once.
    juce::AudioBuffer<float> again (2, 1000);
    EXPECT_TRUE (reader.read (&again, 0, 1000, length - 1000, true, true));
    const auto lines = log.getLines();
    ASSERT_EQ (lines.size(), 1);
    EXPECT_TRUE (lines[0].startsWith ("brio MP3 file (mpg123): "));

    // Loaded into the cache, the damage is still known once the decoder is gone.
    auto* cachedStream = new FailingSecondHalfStream (bytes, true);
    auto* cachedSource = new brio::Mpg123MP3Reader (cachedStream);
    cachedStream->armed = true;
    brio::CachedAudioReader cached (cachedSource, -1);
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop (
        [&] { return cached.getLoaded() == cached.lengthInSamples; }));
    EXPECT_TRUE (cached.hasReadError());
}

TEST (Mpg123MP3Reader, AChangeOfChannelCountIsMappedOntoTheLayoutAnnouncedAtOpeningAndRecorded)
{
    const auto mono = loadTestFile ("sine-660-mono.mp3");
    const auto stereo = loadTestFile ("noise-sweep-vbr.mp3");

    struct Case
    {
        const char* name;
        const juce::MemoryBlock& first;
        const juce::MemoryBlock& second;
        unsigned int channels;
    };

    // One stream followed by another: the decoder reports a new format where the second begins.
    for (const auto& c :
         {Case{"mono, then stereo", mono, stereo, 1u}, Case{"stereo, then mono", stereo, mono, 2u}})
    {
        SCOPED_TRACE (c.name);
        juce::MemoryBlock joined (c.first);
        joined.append (c.second.getData(), c.second.getSize());

        auto reader = openMp3 (joined);
        auto alone = openMp3 (c.first);
        ASSERT_NE (reader, nullptr);
        ASSERT_EQ (reader->numChannels, c.channels);
        const auto firstLength = static_cast<int> (alone->lengthInSamples);
        const auto length = static_cast<int> (reader->lengthInSamples);

        // One read over both parts, through JUCE's read, which fills the channels the reader announces.
        juce::AudioBuffer<float> out (2, length), expected (2, firstLength);
        ASSERT_TRUE (reader->read (&out, 0, length, 0, true, true));
        ASSERT_TRUE (alone->read (&expected, 0, firstLength, 0, true, true));

        EXPECT_EQ (reader->numChannels, c.channels);
        EXPECT_TRUE (brio::AudioReaderBase::readErrorOf (reader.get()));

        // The first part is decoded as it is on its own, every channel its own (the first 40,000 frames,
        // well before the seam).
        int mismatches = 0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 40000 && i < firstLength - 2304; ++i)
                mismatches += out.getSample (ch, i) != expected.getSample (ch, i);
        EXPECT_EQ (mismatches, 0);

        // The second part still sounds on every channel.
        EXPECT_GT (out.getMagnitude (0, length - 20000, 10000), 0.05f);
        EXPECT_GT (out.getMagnitude (1, length - 20000, 10000), 0.05f);
    }
}
