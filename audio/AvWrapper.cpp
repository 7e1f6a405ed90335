/*
 * Forwards calls to the FFmpeg functions of the same names, adding locks, a seek counter and a
 * stream id. One instance is made on first demand and kept in an atomic pointer, which its
 * destructor clears. Calls under a SetUpLock hold both locks, look-ups hold ownLock, and the rest
 * go straight through, so there the caller must keep two threads off the same context. The leading
 * :: picks the FFmpeg function; without it a member would call itself.
 */
#include "audio/AvWrapper.h"

#include <atomic>

namespace ffmpegutils
{

namespace
{
    std::atomic<AvWrapper*> instance{nullptr};
    // Set and cleared under creationLock, so only the constructing thread can find it true in
    // getInstance.
    std::atomic<bool> constructing{false};

    // Separate from the shared lock, so getInstance does not wait while another thread opens a
    // container. Being a function-local static, it is built on first use, whatever the order of
    // static initialisers.
    juce::CriticalSection& creationLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    // Made before main, so that it exists before any thread can ask for it.
    [[maybe_unused]] juce::CriticalSection& startupLock = AvWrapper::getLock();
    [[maybe_unused]] juce::CriticalSection& startupCreationLock = creationLock();
} // namespace

juce::CriticalSection& AvWrapper::getLock()
{
    static juce::CriticalSection lock;
    return lock;
}

AvWrapper* AvWrapper::getInstanceWithoutCreating() noexcept
{
    return instance.load (std::memory_order_acquire);
}

// The first load is the quick path without a lock once the wrapper exists.
AvWrapper* AvWrapper::getInstance()
{
    if (auto* existing = instance.load (std::memory_order_acquire))
        return existing;

    const juce::ScopedLock sl (creationLock());
    // Checked again because another thread may have made the wrapper while this one waited for the
    // lock.
    if (auto* existing = instance.load (std::memory_order_acquire))
        return existing;
    // The lock is recursive, so a nested call on the constructing thread gets here instead of
    // blocking, while other threads wait at the lock. Callers reached from the constructor must
    // handle null.
    if (constructing.load())
        return nullptr; // asked again from inside the construction

    constructing = true;
    auto* made = new AvWrapper();
    constructing = false;
    // Published only when fully built; the release store pairs with the acquire loads, so a thread
    // that sees the pointer sees a finished object.
    instance.store (made, std::memory_order_release);
    return made;
}

std::atomic<juce::int64> AvWrapper::seeks{0};

AvWrapper::AvWrapper()
{
    registerAll();
}

// Clears the pointer only if it still names this object. A later getInstance would then make a new
// wrapper.
AvWrapper::~AvWrapper()
{
    auto* self = this;
    instance.compare_exchange_strong (self, nullptr);
}

void AvWrapper::registerAll()
{
    // FFmpeg 5 registers its formats and codecs by itself: nothing to call under the lock.
    const juce::ScopedLock own (ownLock);
}

// The order matters: a thread that took ownLock first and then wanted the shared lock could
// deadlock with one in here. Do not create this guard while holding only ownLock.
AvWrapper::SetUpLock::SetUpLock (AvWrapper& wrapper) : owner (wrapper)
{
    getLock().enter();
    owner.ownLock.enter();
}

// Leaves in the reverse order of entry.
AvWrapper::SetUpLock::~SetUpLock()
{
    owner.ownLock.exit();
    getLock().exit();
}

// Shared lock, then own lock -------------------------------------------------------------------------------

int AvWrapper::avformat_open_input (AVFormatContext** context, const char* url, const AVInputFormat* format,
                                    AVDictionary** options)
{
    // When opening fails, FFmpeg frees a context the caller supplied and sets the pointer to null.
    const SetUpLock locks (*this);
    return ::avformat_open_input (context, url, format, options);
}

int AvWrapper::avformat_find_stream_info (AVFormatContext* context)
{
    const SetUpLock locks (*this);
    return ::avformat_find_stream_info (context, nullptr);
}

int AvWrapper::avformat_find_stream_info (AVFormatContext* context, AVDictionary** options)
{
    const SetUpLock locks (*this);
    return ::avformat_find_stream_info (context, options);
}

AVStream* AvWrapper::avformat_new_stream (AVFormatContext* context, const AVCodec* codec, int id)
{
    const SetUpLock locks (*this);
    auto* stream = ::avformat_new_stream (context, codec);
    // FFmpeg's own call takes no id, so it is set here, still under the locks. A failed allocation
    // returns null and skips this.
    if (stream != nullptr)
        stream->id = id;
    return stream;
}

AVCodecContext* AvWrapper::avcodec_alloc_context3 (const AVCodec* codec)
{
    const SetUpLock locks (*this);
    return ::avcodec_alloc_context3 (codec);
}

int AvWrapper::avcodec_parameters_to_context (AVCodecContext* codec, const AVCodecParameters* parameters)
{
    const SetUpLock locks (*this);
    return ::avcodec_parameters_to_context (codec, parameters);
}

int AvWrapper::avcodec_open2 (AVCodecContext* codec, const AVCodec* with, AVDictionary** options)
{
    const SetUpLock locks (*this);
    return ::avcodec_open2 (codec, with, options);
}

// Closes the codec but leaves the context allocated; avcodec_free_context is still needed.
int AvWrapper::avcodec_close (AVCodecContext* codec)
{
    const SetUpLock locks (*this);
    return ::avcodec_close (codec);
}

void AvWrapper::avcodec_free_context (AVCodecContext** codec)
{
    const SetUpLock locks (*this);
    ::avcodec_free_context (codec);
}

// Frees the context as well as closing the input, and sets the caller's pointer to null.
void AvWrapper::avformat_close_input (AVFormatContext** context)
{
    const SetUpLock locks (*this);
    ::avformat_close_input (context);
}

// Own lock only --------------------------------------------------------------------------------------------

const AVCodec* AvWrapper::avcodec_find_decoder (AVCodecID id)
{
    // The lock covers just the look-up. The descriptor found is static FFmpeg data, so it stays
    // valid afterwards; null means no such codec.
    const juce::ScopedLock own (ownLock);
    return ::avcodec_find_decoder (id);
}

const AVCodec* AvWrapper::avcodec_find_decoder_by_name (const char* name)
{
    const juce::ScopedLock own (ownLock);
    return ::avcodec_find_decoder_by_name (name);
}

const AVCodec* AvWrapper::avcodec_find_encoder (AVCodecID id)
{
    const juce::ScopedLock own (ownLock);
    return ::avcodec_find_encoder (id);
}

// No lock of the wrapper -----------------------------------------------------------------------------------

AVFrame* AvWrapper::av_frame_alloc() { return ::av_frame_alloc(); }
void AvWrapper::av_frame_free (AVFrame** frame) { ::av_frame_free (frame); }
// A packet read successfully holds a reference that the caller must drop with av_packet_unref
// before reusing it.
int AvWrapper::av_read_frame (AVFormatContext* context, AVPacket* packet) { return ::av_read_frame (context, packet); }

int AvWrapper::av_seek_frame (AVFormatContext* context, int streamIndex, int64_t timestamp, int flags)
{
    // Counted before the call, so failed seeks are included. The counter is atomic because no lock
    // is held here.
    ++seeks;
    return ::av_seek_frame (context, streamIndex, timestamp, flags);
}

// Needed after a seek, or the decoder may still return frames from the old position.
void AvWrapper::avcodec_flush_buffers (AVCodecContext* codec) { ::avcodec_flush_buffers (codec); }

// AVERROR(EAGAIN) means frames must be received before this packet is sent again. A null packet
// starts draining the last frames.
int AvWrapper::avcodec_send_packet (AVCodecContext* codec, const AVPacket* packet)
{
    return ::avcodec_send_packet (codec, packet);
}

int AvWrapper::avcodec_receive_frame (AVCodecContext* codec, AVFrame* frame)
{
    return ::avcodec_receive_frame (codec, frame);
}

// The encoding counterpart: a null frame starts draining, and packets are then received until the
// end is reported.
int AvWrapper::avcodec_send_frame (AVCodecContext* codec, const AVFrame* frame)
{
    return ::avcodec_send_frame (codec, frame);
}

int AvWrapper::avcodec_receive_packet (AVCodecContext* codec, AVPacket* packet)
{
    return ::avcodec_receive_packet (codec, packet);
}

AVPacket* AvWrapper::av_packet_alloc() { return ::av_packet_alloc(); }
void AvWrapper::av_packet_free (AVPacket** packet) { ::av_packet_free (packet); }
void AvWrapper::av_packet_unref (AVPacket* packet) { ::av_packet_unref (packet); }

// Sets only pointers and line sizes into source and copies no pixels, so source must outlive their
// use.
int AvWrapper::av_image_fill_arrays (uint8_t* data[4], int lineSizes[4], const uint8_t* source,
                                     AVPixelFormat format, int width, int height, int align)
{
    return ::av_image_fill_arrays (data, lineSizes, source, format, width, height, align);
}

// No lock --------------------------------------------------------------------------------------------------

void* AvWrapper::av_malloc (size_t size) { return ::av_malloc (size); }
void AvWrapper::av_free (void* pointer) { ::av_free (pointer); }
// Takes the address of the pointer, not the pointer itself, and sets it to null after freeing.
void AvWrapper::av_freep (void* pointer) { ::av_freep (pointer); }

// The buffer must come from av_malloc, since FFmpeg may free it and put another in its place.
AVIOContext* AvWrapper::avio_alloc_context (unsigned char* buffer, int bufferSize, int writeFlag, void* opaque,
                                            int (*readPacket) (void*, uint8_t*, int),
                                            int (*writePacket) (void*, uint8_t*, int),
                                            int64_t (*seek) (void*, int64_t, int))
{
    return ::avio_alloc_context (buffer, bufferSize, writeFlag, opaque, readPacket, writePacket, seek);
}

int64_t AvWrapper::avio_size (AVIOContext* io) { return ::avio_size (io); }

int AvWrapper::av_index_search_timestamp (AVStream* stream, int64_t timestamp, int flags)
{
    return ::av_index_search_timestamp (stream, timestamp, flags);
}

// For example, 2 channels of 1024 packed 16-bit samples with align 1 need 2 * 1024 * 2 = 4096
// bytes. Errors are negative.
int AvWrapper::av_samples_get_buffer_size (int* lineSize, int channels, int samples, AVSampleFormat format,
                                           int align)
{
    return ::av_samples_get_buffer_size (lineSize, channels, samples, format, align);
}

int AvWrapper::av_write_frame (AVFormatContext* context, AVPacket* packet)
{
    return ::av_write_frame (context, packet);
}

// align rounds up each line: RGB24 at 10 x 2 has 30-byte lines, so 60 bytes with align 1 but 64
// with align 32.
int AvWrapper::av_image_get_buffer_size (AVPixelFormat format, int width, int height, int align)
{
    return ::av_image_get_buffer_size (format, width, height, align);
}

// Width and height are read and then overwritten with the padded sizes.
void AvWrapper::avcodec_align_dimensions2 (AVCodecContext* codec, int* width, int* height,
                                           int lineSizeAlign[8])
{
    ::avcodec_align_dimensions2 (codec, width, height, lineSizeAlign);
}

void AvWrapper::av_dump_format (AVFormatContext* context, int index, const char* url, int isOutput)
{
    ::av_dump_format (context, index, url, isOutput);
}

void AvWrapper::avformat_free_context (AVFormatContext* context) { ::avformat_free_context (context); }

SwsContext* AvWrapper::sws_getContext (int sourceWidth, int sourceHeight, AVPixelFormat sourceFormat,
                                       int destinationWidth, int destinationHeight,
                                       AVPixelFormat destinationFormat, int flags)
{
    // The three nulls mean no source filter, no destination filter and default scaler parameters.
    return ::sws_getContext (sourceWidth, sourceHeight, sourceFormat, destinationWidth, destinationHeight,
                             destinationFormat, flags, nullptr, nullptr, nullptr);
}

// Returns the same context when the settings match; otherwise it frees the old one and makes
// another. Callers must keep the result and drop the pointer they passed in.
SwsContext* AvWrapper::sws_getCachedContext (SwsContext* context, int sourceWidth, int sourceHeight,
                                             AVPixelFormat sourceFormat, int destinationWidth,
                                             int destinationHeight, AVPixelFormat destinationFormat, int flags)
{
    return ::sws_getCachedContext (context, sourceWidth, sourceHeight, sourceFormat, destinationWidth,
                                   destinationHeight, destinationFormat, flags, nullptr, nullptr, nullptr);
}

// sliceY and sliceHeight count source rows; a whole picture is 0 and its full height.
int AvWrapper::sws_scale (SwsContext* context, const uint8_t* const source[], const int sourceStrides[],
                          int sliceY, int sliceHeight, uint8_t* const destination[],
                          const int destinationStrides[])
{
    return ::sws_scale (context, source, sourceStrides, sliceY, sliceHeight, destination, destinationStrides);
}

void AvWrapper::sws_freeContext (SwsContext* context) { ::sws_freeContext (context); }
int AvWrapper::sws_isSupportedInput (AVPixelFormat format) { return ::sws_isSupportedInput (format); }
int AvWrapper::sws_isSupportedOutput (AVPixelFormat format) { return ::sws_isSupportedOutput (format); }

} // namespace ffmpegutils
