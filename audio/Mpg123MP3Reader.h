#pragma once

#include "audio/AudioReaderBase.h"

#include <array>
#include <cstdint>
#include <vector>

#include <sys/types.h>

struct mpg123_handle_struct;

namespace brio
{

/** Reads an MP3 stream with the mpg123 library. The library is fed from the stream through replacement
    read and seek functions, gapless decoding is off, and the whole stream is scanned once at opening so
    that the length and every seek are sample-exact. Any region is served by seeking and decoding; it
    delivers floats.

    A region that cannot be decoded reads as silence: the reader then records its error state
    (hasReadError) and logs the first error; the read itself reports success so that callers waiting for
    the region go on. Past the end of the data every read gives zeros. The channel count found at opening
    never changes: a stream whose channel count changes on the way is mapped onto it (and the change
    recorded as an error). A read that goes on where the last one ended decodes on without a seek. A reader is
   used by one thread at a time; readers may be created and destroyed on any threads. */
class Mpg123MP3Reader : public AudioReaderBase
{
public:
    /** Opens the stream, which the reader then owns. A stream mpg123 cannot open or format leaves the
        sample rate at 0 (the format then rejects it). Any thread but audio. */
    explicit Mpg123MP3Reader (juce::InputStream* stream);
    ~Mpg123MP3Reader() override;

    /** Decodes [start, start + numSamples) into float destinations; silence before 0 and past the end.
        One thread at a time. */
    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

    /** Gives the stream back to the caller instead of deleting it with the reader. Any thread. */
    void detachStream() noexcept;

    /** The number under which the stream is known to mpg123. Any thread. */
    int getStreamId() const noexcept { return streamId; }

    /** Live readers, that is users of the mpg123 library. Any thread. */
    static int getLibraryUserCount();

    /** Most destination channels a read fills. */
    static constexpr int kMaxChannels = 8;

private:
    bool ensureDecodeCapacity (juce::int64 samples);
    void convertDecoded (int destinations, bool anyNull, juce::int64 frames) noexcept;
    bool seekDecoderTo (juce::int64 sample, int channels);

    mpg123_handle_struct* handle = nullptr;
    juce::InputStream* stream;
    int16_t* decodeBuffer = nullptr;
    uint32_t decodeCapacity = 0;
    int streamId = -1;
    std::array<float*, kMaxChannels + 1> channelPointers{};
    bool inSequence = false;
    juce::int64 nextPosition = 0;
    // Where the decoder stands (-1 when not known), and the channels it delivers, which a change of
    // format inside the stream may make differ from the announced count.
    juce::int64 decoderPosition = -1;
    // The scan's frame index, given back to mpg123 when a seek opens the stream again.
    std::vector<off_t> frameIndex;
    off_t frameIndexStep = 0;
    int decodedChannels = 0;
    int pendingChannels = 0;

    JUCE_DECLARE_NON_COPYABLE (Mpg123MP3Reader)
};

} // namespace brio
