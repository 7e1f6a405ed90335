#include "audio/Mpg123MP3Reader.h"

#include "audio/MP3AudioFormatMPG123.h"
#include "dsp/VectorKernels.h"

#include <mpg123.h>

#include <algorithm>
#include <map>
#include <mutex>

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

    long rate = 0;
    int channels = 0;
    int encoding = 0;

    if (mpg123_getformat (handle, &rate, &channels, &encoding) != MPG123_OK || channels < 1 ||
        channels > kMaxChannels)
        return;

    const auto length = static_cast<juce::int64> (mpg123_length (handle));
    const auto seekResult = static_cast<juce::int64> (mpg123_seek (handle, 0, SEEK_SET));

    // An empty decode, or a stream that will not go back to its start, is rejected.
    if (length <= 0 || seekResult != 0)
        return;

    sampleRate = static_cast<double> (rate);
    numChannels = static_cast<unsigned int> (channels);
    lengthInSamples = length;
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
    const int channels = static_cast<int> (numChannels);

    while (w < n)
    {
        if (handle == nullptr || channels < 1)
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

        const juce::int64 frames = std::min (n - w, kMpg123FramesPerCall);

        if (!ensureDecodeCapacity (frames * channels))
        {
            noteReadError ("no memory to decode into");
            break;
        }

        if (!atPosition)
        {
            const auto wanted = decodeStart + w;
            const auto landed =
                static_cast<juce::int64> (mpg123_seek (handle, static_cast<off_t> (wanted), SEEK_SET));

            if (landed < 0 || landed != wanted)
            {
                noteReadError ("seeking to sample " + juce::String (wanted) + " failed");
                break;
            }

            atPosition = true;
        }

        size_t done = 0;
        const auto bytes = static_cast<size_t> (frames * channels) * sizeof (int16_t);
        const int result =
            mpg123_read (handle, reinterpret_cast<unsigned char*> (decodeBuffer), bytes, &done);
        bool endOfRead = false;

        if (result == MPG123_DONE || result == MPG123_ERR || result == MPG123_OUT_OF_SYNC ||
            result == MPG123_RESYNC_FAIL)
        {
            // The end of the data inside the scanned length means the rest could not be read.
            const auto ended =
                decodeStart + w + static_cast<juce::int64> (done / (static_cast<size_t> (channels) * 2));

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

            if (rate > 0)
                sampleRate = static_cast<double> (rate);

            inSequence = true;

            if (newChannels != channels && newChannels >= 1 && newChannels <= kMaxChannels)
            {
                const auto decoded = static_cast<juce::int64> (done / (static_cast<size_t> (channels) * 2));
                nextPosition = decodeStart + w + decoded;
                numChannels = static_cast<unsigned int> (newChannels);
                done = static_cast<size_t> (decoded) * static_cast<size_t> (channels) * 2;
                endOfRead = true;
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

        const auto decodedFrames = std::min<juce::int64> (
            n - w, static_cast<juce::int64> (done / (static_cast<size_t> (channels) * sizeof (int16_t))));

        if (decodedFrames > 0)
        {
            if (!anyNull)
            {
                brx::deinterleave16sTo32f (channelPointers.data(), decodeBuffer, channels,
                                           static_cast<int> (decodedFrames));
            }
            else
            {
                constexpr float scale = 1.0f / 32768.0f;

                for (int c = 0; c < destinations; ++c)
                    if (float* out = channelPointers[static_cast<size_t> (c)])
                        for (juce::int64 f = 0; f < decodedFrames; ++f)
                            out[f] =
                                static_cast<float> (decodeBuffer[f * channels + std::min (c, channels - 1)]) *
                                scale;
            }

            if (result != MPG123_NEW_FORMAT || !endOfRead)
                nextPosition = decodeStart + w + decodedFrames;

            w += decodedFrames;
        }

        if (endOfRead)
            break;
    }

    // Whatever could not be decoded (an error, the end of the data, a change of channel count) is silence,
    // never what the destination held before.
    silence (lead + w, lead + n);
    return true;
}

} // namespace brio
