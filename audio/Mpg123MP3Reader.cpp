#include "audio/Mpg123MP3Reader.h"

#include "audio/MP3AudioFormatMPG123.h"
#include "dsp/VectorKernels.h"

#include <mpg123.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <numeric>

namespace brio
{

namespace
{
    /** The process-wide stream table and library user count. Readers are created and destroyed on several
        threads, so both are guarded by one mutex; a stream is looked up under it and then used by its own
        reader's thread only. */
    struct Mpg123Streams
    {
        std::mutex mutex;
        std::map<int, juce::InputStream*> table;
        int users = 0;
    };

    Mpg123Streams& mpg123Streams()
    {
        static Mpg123Streams streams;
        return streams;
    }

    juce::InputStream* mpg123StreamFor (int id)
    {
        auto& streams = mpg123Streams();
        const std::lock_guard<std::mutex> guard (streams.mutex);
        const auto found = streams.table.find (id);
        return found != streams.table.end() ? found->second : nullptr;
    }

    ssize_t mpg123ReadFromStream (int id, void* buffer, size_t bytes)
    {
        auto* stream = mpg123StreamFor (id);

        if (stream == nullptr)
            return 0;

        return static_cast<ssize_t> (stream->read (buffer, bytes)); // a negative result is a read error
    }

    off_t mpg123SeekInStream (int id, off_t offset, int whence)
    {
        auto* stream = mpg123StreamFor (id);

        if (stream == nullptr)
            return -1;

        juce::int64 target = offset;

        if (whence == SEEK_CUR)
            target += stream->getPosition();
        else if (whence == SEEK_END)
            target += stream->getTotalLength();
        else if (whence != SEEK_SET)
            return -1;

        if (target < 0)
            return -1;

        stream->setPosition (target);
        return static_cast<off_t> (stream->getPosition());
    }

    /** Frames to decode per mpg123 call: keeps the decode buffer small whatever the request. */
    constexpr juce::int64 kMpg123FramesPerCall = 65536;

    /** MPEG frames decoded ahead of every seek target. */
    constexpr long kPreFrames = 16;
} // namespace

Mpg123MP3Reader::Mpg123MP3Reader (juce::InputStream* sourceStream)
    : AudioReaderBase (sourceStream, MP3AudioFormatMPG123::formatName), stream (sourceStream)
{
    usesFloatingPointData = true;
    bitsPerSample = 16;
    sampleRate = 0.0;
    numChannels = 0;
    lengthInSamples = 0;
    preferredBlockSize = 4096;

    {
        auto& streams = mpg123Streams();
        const std::lock_guard<std::mutex> guard (streams.mutex);

        streamId = 0;
        while (streams.table.count (streamId) != 0)
            ++streamId;

        streams.table[streamId] = stream;

        if (streams.users++ == 0)
            mpg123_init();
    }

    if (stream == nullptr)
        return;

    int error = MPG123_OK;
    handle = mpg123_new (nullptr, &error);

    if (handle == nullptr)
        return;

    mpg123_replace_reader (handle, mpg123ReadFromStream, mpg123SeekInStream);
    mpg123_param (handle, MPG123_VERBOSE, 0, 0.0);
    mpg123_param (handle, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
    mpg123_param (handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    mpg123_param (handle, MPG123_RESYNC_LIMIT, 8192, 0.0);
    // A layer III frame may take its data from up to 511 bytes of the frames before it (the bit
    // reservoir); the default of decoding 4 frames ahead of a seek target does not always refill it, and
    // the samples after the seek then differ from a straight decode.
    mpg123_param (handle, MPG123_PREFRAMES, kPreFrames, 0.0);

    // The decode buffer holds signed 16-bit samples: allow no other output encoding.
    mpg123_format_none (handle);
    const long* rates = nullptr;
    size_t numRates = 0;
    mpg123_rates (&rates, &numRates);
    for (size_t i = 0; i < numRates; ++i)
        mpg123_format (handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

    if (mpg123_open_fd (handle, streamId) != MPG123_OK)
        return;

    mpg123_scan (handle);

    {
        off_t* offsets = nullptr;
        off_t step = 0;
        size_t fill = 0;

        if (mpg123_index (handle, &offsets, &step, &fill) == MPG123_OK && offsets != nullptr)
        {
            frameIndex.assign (offsets, offsets + fill);
            frameIndexStep = step;
        }
    }

    long rate = 0;
    int channels = 0;
    int encoding = 0;

    if (mpg123_getformat (handle, &rate, &channels, &encoding) != MPG123_OK || channels < 1 ||
        channels > kMaxChannels)
        return;

    const auto length = static_cast<juce::int64> (mpg123_length (handle));

    if (length <= 0)
        return;

    sampleRate = static_cast<double> (rate);
    numChannels = static_cast<unsigned int> (channels);
    decodedChannels = channels;
    lengthInSamples = length;

    // Back to the start: a positive answer or the generic error rejects the stream; any other error
    // leaves it usable, as the first read seeks again.
    const auto seekResult = static_cast<juce::int64> (mpg123_seek (handle, 0, SEEK_SET));

    if (seekResult > 0 || seekResult == MPG123_ERR)
        sampleRate = 0.0;

    decoderPosition = seekResult == 0 ? 0 : -1;
}

Mpg123MP3Reader::~Mpg123MP3Reader()
{
    if (handle != nullptr)
    {
        mpg123_close (handle);
        mpg123_delete (handle);
    }

    brx::free (decodeBuffer);

    auto& streams = mpg123Streams();
    const std::lock_guard<std::mutex> guard (streams.mutex);
    streams.table.erase (streamId);

    if (--streams.users == 0)
        mpg123_exit();
}

void Mpg123MP3Reader::detachStream() noexcept
{
    input = nullptr;
}

int Mpg123MP3Reader::getLibraryUserCount()
{
    auto& streams = mpg123Streams();
    const std::lock_guard<std::mutex> guard (streams.mutex);
    return streams.users;
}

bool Mpg123MP3Reader::ensureDecodeCapacity (juce::int64 samples)
{
    if (samples <= decodeCapacity)
        return true;

    brx::free (decodeBuffer);
    decodeBuffer = brx::allocate16s (static_cast<int> (samples));
    decodeCapacity = decodeBuffer != nullptr ? static_cast<uint32_t> (samples) : 0u;
    return decodeBuffer != nullptr;
}

void Mpg123MP3Reader::convertDecoded (int destinations, bool anyNull, juce::int64 frames) noexcept
{
    const int announced = static_cast<int> (numChannels);
    const int decoded = decodedChannels;
    const int count = static_cast<int> (frames);

    if (!anyNull && decoded == announced)
    {
        // JUCE's scale, the one every other reader uses, so that the cache's 16-bit copy gives the decoder's
        // samples back exactly. (The DSP library's deinterleaver maps 32767 to exactly 1.0 instead.)
        constexpr float fullScale = 1.0f / 32768.0f;
        for (int c = 0; c < decoded; ++c)
        {
            float* out = channelPointers[static_cast<std::size_t> (c)];
            for (int i = 0; i < count; ++i)
                out[i] = static_cast<float> (decodeBuffer[i * decoded + c]) * fullScale;
        }
        return;
    }

    // A different layout from the decoder is mapped onto the announced one: a mono stream hears the mean
    // of the decoded channels, any other takes decoded channel c (the last one when there are fewer).
    constexpr float scale = 1.0f / 32768.0f;

    for (int c = 0; c < destinations; ++c)
    {
        float* out = channelPointers[static_cast<size_t> (c)];

        if (out == nullptr)
            continue;

        if (announced == 1 && decoded > 1)
        {
            for (int f = 0; f < count; ++f)
            {
                int sum = 0;
                for (int k = 0; k < decoded; ++k)
                    sum += decodeBuffer[f * decoded + k];
                out[f] = static_cast<float> (sum) * scale / static_cast<float> (decoded);
            }
        }
        else
        {
            const int from = std::min (c, decoded - 1);
            for (int f = 0; f < count; ++f)
                out[f] = static_cast<float> (decodeBuffer[f * decoded + from]) * scale;
        }
    }
}

bool Mpg123MP3Reader::seekDecoderTo (juce::int64 sample, int channels)
{
    // The synthesis filter works on a ring of 16 slots, one slot a 32-sample step, and a seek starts it
    // again at its first slot. A decode from the start has that slot at every MPEG frame whose index is a
    // multiple of `period`; elsewhere the filter's sums run in another order and (in mono) may round a
    // sample one step the other way. So the seek goes to a frame of that phase at or before the target and
    // decodes on from there to the target, which gives exactly what the decode from the start gives.
    const auto samplesPerFrame = static_cast<juce::int64> (mpg123_spf (handle));
    juce::int64 from = sample;

    if (samplesPerFrame >= 32)
    {
        const auto stepsPerFrame = samplesPerFrame / 32;
        const auto period = 16 / std::gcd<juce::int64> (16, stepsPerFrame);
        from = (sample / samplesPerFrame) / period * period * samplesPerFrame;
    }

    // mpg123 keeps the ring's place across a seek; opening the stream again (with the frame index of the
    // scan, so nothing is read twice) starts it where a decode from the start began.
    if (mpg123_open_fd (handle, streamId) != MPG123_OK ||
        (!frameIndex.empty() &&
         mpg123_set_index (handle, frameIndex.data(), frameIndexStep, frameIndex.size()) != MPG123_OK))
        return false;

    if (static_cast<juce::int64> (mpg123_seek (handle, static_cast<off_t> (from), SEEK_SET)) != from)
        return false;

    const auto piece = static_cast<juce::int64> (decodeCapacity) / channels;
    int formatAnswers = 0;

    while (from < sample)
    {
        const auto frames = std::min (piece, sample - from);
        size_t done = 0;
        const int result = mpg123_read (handle, reinterpret_cast<unsigned char*> (decodeBuffer),
                                        static_cast<size_t> (frames * channels) * sizeof (int16_t), &done);
        const auto decoded =
            static_cast<juce::int64> (done / (static_cast<size_t> (channels) * sizeof (int16_t)));

        if (result == MPG123_NEW_FORMAT && decoded == 0 && ++formatAnswers < 4)
            continue;

        if ((result != MPG123_OK && result != MPG123_NEW_FORMAT) || decoded <= 0)
            return false;

        from += decoded;
    }

    return true;
}

bool Mpg123MP3Reader::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                   juce::int64 startSampleInFile, int numSamples)
{
    if (numSamples <= 0)
        return true;

    const int destinations = std::min (numDestChannels, kMaxChannels);
    auto silence = [&] (juce::int64 from, juce::int64 to)
    {
        for (int c = 0; c < destinations; ++c)
            if (destChannels[c] != nullptr && to > from)
                brx::zero32f (reinterpret_cast<float*> (destChannels[c]) + startOffsetInDestBuffer + from,
                              static_cast<int> (to - from));
    };

    const juce::int64 start = startSampleInFile;
    const juce::int64 end = start + numSamples;
    const juce::int64 lead = start < 0 ? std::min<juce::int64> (numSamples, -start) : 0;
    const juce::int64 decodeStart = std::max<juce::int64> (start, 0);
    const juce::int64 decodeEnd = std::max (decodeStart, std::min (end, lengthInSamples));
    const juce::int64 n = decodeEnd - decodeStart;

    silence (0, lead);
    silence (lead + n, numSamples);

    if (inSequence && decodeStart != nextPosition)
        inSequence = false;

    bool atPosition = inSequence;
    juce::int64 w = 0;

    while (w < n)
    {
        if (handle == nullptr || numChannels < 1)
        {
            noteReadError ("the stream has no decoder");
            break;
        }

        bool anyNull = false;

        for (int c = 0; c < kMaxChannels + 1; ++c)
        {
            channelPointers[static_cast<size_t> (c)] =
                c < destinations ? reinterpret_cast<float*> (destChannels[c]) : nullptr;

            if (c < destinations && destChannels[c] == nullptr)
                anyNull = true;
        }

        for (int c = 0; c < destinations; ++c)
            if (channelPointers[static_cast<size_t> (c)] != nullptr)
                channelPointers[static_cast<size_t> (c)] += startOffsetInDestBuffer + lead + w;

        const int channels = decodedChannels;
        const juce::int64 frames = std::min (n - w, kMpg123FramesPerCall);

        if (!ensureDecodeCapacity (frames * channels))
        {
            noteReadError ("no memory to decode into");
            break;
        }

        const auto wanted = decodeStart + w;

        // A read that goes on where the decoder stands needs no seek: seeking there again would only
        // decode the frames before it once more.
        if (!atPosition && decoderPosition != wanted)
        {
            if (!seekDecoderTo (wanted, channels))
            {
                decoderPosition = -1;
                noteReadError ("seeking to sample " + juce::String (wanted) + " failed");
                break;
            }
        }

        atPosition = true;
        size_t done = 0;
        const auto bytes = static_cast<size_t> (frames * channels) * sizeof (int16_t);
        const int result =
            mpg123_read (handle, reinterpret_cast<unsigned char*> (decodeBuffer), bytes, &done);
        const auto decodedFrames = std::min<juce::int64> (
            n - w, static_cast<juce::int64> (done / (static_cast<size_t> (channels) * sizeof (int16_t))));
        bool endOfRead = false;

        if (result == MPG123_DONE || result == MPG123_ERR || result == MPG123_OUT_OF_SYNC ||
            result == MPG123_RESYNC_FAIL)
        {
            // The end of the data inside the scanned length means the rest could not be read.
            const auto ended = wanted + decodedFrames;

            if (result != MPG123_DONE)
                noteReadError (juce::String ("decoding failed: ") + mpg123_plain_strerror (result));
            else if (ended < decodeEnd)
                noteReadError ("the data ended at sample " + juce::String (ended) +
                               ", before the length found at opening");

            // What was decoded stays; the rest of the request is silence.
            endOfRead = true;
        }
        else if (result == MPG123_NEW_FORMAT)
        {
            long rate = 0;
            int newChannels = 0;
            int encoding = 0;
            mpg123_getformat (handle, &rate, &newChannels, &encoding);
            inSequence = true;

            if (rate > 0)
                sampleRate = static_cast<double> (rate);

            // The layout announced at opening stays: the decoder's new one is mapped onto it.
            if (newChannels != decodedChannels && newChannels >= 1 && newChannels <= kMaxChannels)
            {
                noteReadError ("the stream changes from " + juce::String (decodedChannels) + " to " +
                               juce::String (newChannels) + " channels at sample " +
                               juce::String (wanted + decodedFrames));
                pendingChannels = newChannels;
            }
        }
        else if (result != MPG123_OK)
        {
            noteReadError (juce::String ("decoding failed: ") + mpg123_plain_strerror (result));
            endOfRead = true;
        }
        else
        {
            inSequence = false;

            if (done == 0)
            {
                noteReadError ("the decoder gave no samples");
                endOfRead = true;
            }
        }

        if (decodedFrames > 0)
        {
            convertDecoded (destinations, anyNull, decodedFrames);
            nextPosition = wanted + decodedFrames;
            w += decodedFrames;
        }

        if (pendingChannels > 0)
        {
            decodedChannels = pendingChannels;
            pendingChannels = 0;
        }

        // After an error the decoder's place is not known: the next read seeks.
        decoderPosition = endOfRead ? -1 : wanted + decodedFrames;

        if (endOfRead)
            break;
    }

    // Whatever could not be decoded (an error, the end of the data) is silence, never what the
    // destination held before.
    silence (lead + w, lead + n);
    return true;
}

} // namespace brio
