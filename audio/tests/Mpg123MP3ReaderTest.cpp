#include "audio/AsynchronousAudioFormatReader.h"
#include "audio/MP3AudioFormatMPG123.h"
#include "audio/Mpg123MP3Reader.h"
#include "audio/tests/support/AudioTestReaders.h"
#include "audio/tests/support/RecordingReadListener.h"

#include "foundation/tests/support/TestSupport.h"

#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

#include <memory>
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
    16-bit values × 2^-15, so this is exact). */
juce::MemoryBlock decodeAll16 (juce::AudioFormatReader& reader)
{
    const auto length = static_cast<int> (reader.lengthInSamples);
    const auto channels = static_cast<int> (reader.numChannels);
    juce::AudioBuffer<float> out (channels, length);
    reader.read (&out, 0, length, 0, true, true);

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
    // The reference: "mpg123 --no-gapless -s" of the same file, as its frame count and MD5.
    const auto reference = juce::StringArray::fromLines (
        audio_test::testDataFolder().getChildFile ("sine-440-stereo.mp3.ref").loadFileAsString());
    const auto frames = reference[0].fromFirstOccurrenceOf ("frames ", false, false).getLargeIntValue();
    const auto md5 = reference[1].fromFirstOccurrenceOf ("md5 ", false, false).trim();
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

/** Counts the messages logged while it is the current logger. */
struct CountingLogger : public juce::Logger
{
    CountingLogger() { juce::Logger::setCurrentLogger (this); }
    ~CountingLogger() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override
    {
        const juce::ScopedLock sl (lock);
        messages.add (message);
    }

    juce::CriticalSection lock;
    juce::StringArray messages;
};
} // namespace

TEST (Mpg123MP3Reader, ABadRegionReadsAsSilenceIsRecordedAndAJobOnItStillCompletes)
{
    CountingLogger log;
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
    const juce::ScopedLock sl (log.lock);
    ASSERT_EQ (log.messages.size(), 1);
    EXPECT_TRUE (log.messages[0].startsWith ("brio MP3 file (mpg123): "));
}

TEST (Mpg123MP3Reader, AChangeOfChannelCountLeavesTheRestOfTheReadSilent)
{
    // A mono file followed by a stereo one: the decoder reports a new format where the second begins.
    juce::MemoryBlock joined = loadTestFile ("sine-660-mono.mp3");
    joined.append (loadTestFile ("sine-440-stereo.mp3").getData(),
                   loadTestFile ("sine-440-stereo.mp3").getSize());

    auto reader = openMp3 (joined);
    ASSERT_NE (reader, nullptr);
    const auto channelsAtStart = reader->numChannels;
    const auto length = static_cast<int> (reader->lengthInSamples);

    juce::AudioBuffer<float> out (2, length);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (out.getWritePointer (c), 0.7f, length);

    float* destinations[] = {out.getWritePointer (0), out.getWritePointer (1)};
    ASSERT_TRUE (reader->readSamples (reinterpret_cast<int* const*> (destinations), 2, 0, 0, length));

    EXPECT_EQ (channelsAtStart, 1u);
    EXPECT_EQ (reader->numChannels, 2u); // taken from the new format
    // Whatever the decoder did at the seam, no sample of the destination keeps what it held before.
    int stale = 0;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < length; ++i)
            stale += out.getSample (c, i) == 0.7f;
    EXPECT_EQ (stale, 0);

    // The next read decodes the stereo part with its own channels.
    ASSERT_TRUE (reader->read (&out, 0, 4096, length - 20000, true, true));
    EXPECT_GT (out.getMagnitude (1, 0, 4096), 0.05f);
}
