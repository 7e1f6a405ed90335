/*
 * Forwards calls to the FFmpeg functions of the same names, adding the locking that each group
 * needs. Opening, probing and closing of media and codec contexts hold an optional shared lock and
 * then the wrapper's own lock; codec lookups and avio opening and closing hold the own lock alone;
 * the remaining calls, among them reading, decoding, encoding and scaling, hold none. Callers of
 * that last group must therefore keep two threads from using one context at once. A single
 * instance is created on first demand and published through an atomic pointer. FFmpeg's results
 * and error codes go back to the caller unchanged.
 */
#include "video/core/AvWrapper.h"

#include <atomic>

#if defined(__SANITIZE_THREAD__)
// Entry points of the ThreadSanitizer runtime, declared by hand; C linkage is needed for the names
// to resolve at link time.
extern "C" void AnnotateIgnoreWritesBegin (const char* file, int line);
extern "C" void AnnotateIgnoreWritesEnd (const char* file, int line);
#endif

namespace video
{

namespace
{
    // Null until construction has finished, and null again once the published wrapper is
    // destroyed.
    std::atomic<AvWrapper*> instance{nullptr};
    // Set and read under creationLock, to recognise a nested getInstance call made while the
    // constructor is still running.
    std::atomic<bool> constructing{false};

    // A function-local static is built on first use, so the lock is valid even when another unit's
    // static initialiser asks for the instance first.
    juce::CriticalSection& creationLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    // Forces the lock into being during this unit's static initialisation instead of at the first
    // getInstance call.
    [[maybe_unused]] juce::CriticalSection& startupCreationLock = creationLock();

#if defined(__SANITIZE_THREAD__)
    /** Under ThreadSanitizer, the memory accesses made on this thread while it lives go unchecked (its
        locks and hand-overs still count). Around FFmpeg's flush and close of a decoder only, which call none
        of our code: they free the pictures and destroy the locks of its frame threads, which handed them
        over through atomics that the sanitizer does not see, inside functions that have no name in the
        library, so no suppression could name those accesses without hiding our own code as well. */
    struct FfmpegAccessesUnchecked
    {
        // Begin and end must pair up on the same thread, which a scoped local object ensures on
        // every way out of the function.
        FfmpegAccessesUnchecked() { AnnotateIgnoreWritesBegin (__FILE__, __LINE__); }
        ~FfmpegAccessesUnchecked() { AnnotateIgnoreWritesEnd (__FILE__, __LINE__); }
    };
#else
    // Empty in ordinary builds, so the callers need no #if of their own; they mark the object
    // maybe_unused because it then does nothing.
    struct FfmpegAccessesUnchecked
    {
    };
#endif
} // namespace

// Never creates and never waits: the answer is null before the first getInstance has finished and
// after destruction. The acquire load pairs with the release store in getInstance, so a non-null
// pointer leads to a fully constructed object.
AvWrapper* AvWrapper::getInstanceWithoutCreating() noexcept
{
    return instance.load (std::memory_order_acquire);
}

// Double-checked creation: the usual call costs one atomic load, and only the first callers reach
// the lock. Callers must be ready for null, which a nested call during construction receives.
AvWrapper* AvWrapper::getInstance()
{
    if (auto* existing = instance.load (std::memory_order_acquire))
        return existing;

    const juce::ScopedLock sl (creationLock());
    // Another thread may have finished creating the wrapper while this one waited for the lock.
    if (auto* existing = instance.load (std::memory_order_acquire))
        return existing;
    // The JUCE lock is re-entrant, so the creating thread itself can get this far again from
    // within the constructor. Null ends that recursion; other threads wait at the lock instead.
    if (constructing.load())
        return nullptr;

    constructing = true;
    auto* made = new AvWrapper();
    constructing = false;
    // Published only after the constructor has returned, so the lock-free path can't hand out a
    // half-built wrapper.
    instance.store (made, std::memory_order_release);
    return made;
}

AvWrapper::AvWrapper()
{
    // FFmpeg 5 registers its formats and codecs by itself: there is nothing to call under the lock.
    // Its own log stays quiet, as the sound readers keep it: every pack sound is probed here as a possible
    // movie, and the refusal of each by the demuxer list is no news. Our own messages tell what failed.
    av_log_set_level (AV_LOG_QUIET);
}

AvWrapper::~AvWrapper()
{
    // Clears the pointer only if it still names this object, so destroying an unpublished wrapper
    // leaves the published one alone. A local copy is needed because a failed exchange overwrites
    // its expected value.
    auto* self = this;
    instance.compare_exchange_strong (self, nullptr);
}

// Reads the shared lock's pointer once and keeps it, so the destructor leaves the very lock that
// was entered even if the wrapper is given another one meanwhile. That lock must outlive this
// guard. With none set, only the own lock is taken.
AvWrapper::BothLocks::BothLocks (AvWrapper& wrapper) : owner (wrapper), shared (wrapper.sharedLock.load())
{
    if (shared != nullptr)
        shared->enter();
    // The shared lock always comes first. Code that already holds ownLock must not go on to enter
    // the shared one, or two threads could each wait for the other.
    owner.ownLock.enter();
}

AvWrapper::BothLocks::~BothLocks()
{
    // Released in the reverse order of entering.
    owner.ownLock.exit();
    if (shared != nullptr)
        shared->exit();
}

// Shared lock, then own lock -------------------------------------------------------------------------------

int AvWrapper::avformat_open_input (AVFormatContext** context, const char* url, const AVInputFormat* format,
                                    AVDictionary** options)
{
    // When opening fails, FFmpeg frees a context passed in and nulls the caller's pointer, so it
    // must not be freed again.
    const BothLocks locks (*this);
    return ::avformat_open_input (context, url, format, options);
}

int AvWrapper::avformat_find_stream_info (AVFormatContext* context)
{
    const BothLocks locks (*this);
    // Null means no options for the individual streams; the other overload passes them on.
    return ::avformat_find_stream_info (context, nullptr);
}

int AvWrapper::avformat_find_stream_info (AVFormatContext* context, AVDictionary** options)
{
    const BothLocks locks (*this);
    return ::avformat_find_stream_info (context, options);
}

AVStream* AvWrapper::avformat_new_stream (AVFormatContext* context, int id, const AVCodec* codec)
{
    // The id is written before the locks are released. A null stream from a failed allocation is
    // returned as it is. The new stream belongs to the context and is freed with it.
    const BothLocks locks (*this);
    auto* stream = ::avformat_new_stream (context, codec);
    if (stream != nullptr)
        stream->id = id;
    return stream;
}

AVStream* AvWrapper::avformat_new_stream (AVFormatContext* context, const AVCodec* codec, int id)
{
    // Only swaps the arguments; the overload called takes the locks.
    return avformat_new_stream (context, id, codec);
}

int AvWrapper::av_find_best_stream (AVFormatContext* context, AVMediaType type, int wanted, int related,
                                    const AVCodec** decoder, int flags)
{
    const BothLocks locks (*this);
    // The result is a stream index, or a negative error when nothing fits, so check the sign
    // before indexing with it.
    return ::av_find_best_stream (context, type, wanted, related, decoder, flags);
}

AVCodecContext* AvWrapper::avcodec_alloc_context3 (const AVCodec* codec)
{
    const BothLocks locks (*this);
    return ::avcodec_alloc_context3 (codec);
}

int AvWrapper::avcodec_parameters_to_context (AVCodecContext* codec, const AVCodecParameters* parameters)
{
    const BothLocks locks (*this);
    return ::avcodec_parameters_to_context (codec, parameters);
}

int AvWrapper::avcodec_open2 (AVCodecContext* codec, const AVCodec* with, AVDictionary** options)
{
    const BothLocks locks (*this);
    return ::avcodec_open2 (codec, with, options);
}

int AvWrapper::avcodec_close (AVCodecContext* codec)
{
    const BothLocks locks (*this);
    // Declared after the locks and so destroyed before them: checking is back on by the time they
    // are released.
    [[maybe_unused]] const FfmpegAccessesUnchecked unchecked;
    return ::avcodec_close (codec);
}

void AvWrapper::avcodec_free_context (AVCodecContext** codec)
{
    // Frees the context and nulls the caller's pointer, so a repeated call finds nothing to free.
    const BothLocks locks (*this);
    [[maybe_unused]] const FfmpegAccessesUnchecked unchecked;
    ::avcodec_free_context (codec);
}

void AvWrapper::avformat_close_input (AVFormatContext** context)
{
    // For contexts opened with avformat_open_input; also nulls the caller's pointer. Contexts made
    // for output go to avformat_free_context.
    const BothLocks locks (*this);
    ::avformat_close_input (context);
}

int AvWrapper::avcodec_parameters_from_context (AVCodecParameters* parameters, const AVCodecContext* codec)
{
    const BothLocks locks (*this);
    return ::avcodec_parameters_from_context (parameters, codec);
}

int AvWrapper::avcodec_parameters_copy (AVCodecParameters* destination, const AVCodecParameters* source)
{
    const BothLocks locks (*this);
    return ::avcodec_parameters_copy (destination, source);
}

// Own lock only, and (from av_frame_alloc to av_image_fill_arrays) no lock of the wrapper -------------------

AVFrame* AvWrapper::av_frame_alloc()
{
    return ::av_frame_alloc();
}

void AvWrapper::av_frame_free (AVFrame** frame)
{
    ::av_frame_free (frame);
}

const AVCodec* AvWrapper::avcodec_find_decoder (AVCodecID id)
{
    // The three codec lookups take the own lock without the shared one, so they don't wait for its
    // other holders. The codecs returned are FFmpeg's static data and are not freed.
    const juce::ScopedLock sl (ownLock);
    return ::avcodec_find_decoder (id);
}

const AVCodec* AvWrapper::avcodec_find_decoder_by_name (const char* name)
{
    const juce::ScopedLock sl (ownLock);
    return ::avcodec_find_decoder_by_name (name);
}

const AVCodec* AvWrapper::avcodec_find_encoder (AVCodecID id)
{
    const juce::ScopedLock sl (ownLock);
    return ::avcodec_find_encoder (id);
}

int AvWrapper::avcodec_send_packet (AVCodecContext* codec, const AVPacket* packet)
{
    // Runs unlocked so that several decoders can work in parallel. AVERROR(EAGAIN) is not a
    // failure: frames have to be received before the same packet is sent again. A null packet
    // starts draining.
    return ::avcodec_send_packet (codec, packet);
}

int AvWrapper::avcodec_receive_frame (AVCodecContext* codec, AVFrame* frame)
{
    return ::avcodec_receive_frame (codec, frame);
}

int AvWrapper::av_read_frame (AVFormatContext* context, AVPacket* packet)
{
    // Reading may block on the disk, and without a lock that holds up no other user of the
    // wrapper. Each packet received must be released with av_packet_unref.
    return ::av_read_frame (context, packet);
}

int AvWrapper::av_seek_frame (AVFormatContext* context, int streamIndex, int64_t timestamp, int flags)
{
    // Moves the demuxer only; a decoder fed from it still holds earlier pictures until
    // avcodec_flush_buffers is called.
    return ::av_seek_frame (context, streamIndex, timestamp, flags);
}

void AvWrapper::av_packet_unref (AVPacket* packet)
{
    ::av_packet_unref (packet);
}

void AvWrapper::avcodec_flush_buffers (AVCodecContext* codec)
{
    // Flushing takes no lock, so the codec must not be decoding on another thread meanwhile.
    [[maybe_unused]] const FfmpegAccessesUnchecked unchecked;
    ::avcodec_flush_buffers (codec);
}

int AvWrapper::av_image_fill_arrays (uint8_t* data[4], int lineSizes[4], const uint8_t* source,
                                     AVPixelFormat format, int width, int height, int align)
{
    // Sets pointers into source without copying, so that buffer must outlive their use.
    return ::av_image_fill_arrays (data, lineSizes, source, format, width, height, align);
}

int AvWrapper::avio_open (AVIOContext** io, const char* url, int flags)
{
    const juce::ScopedLock sl (ownLock);
    return ::avio_open (io, url, flags);
}

int AvWrapper::avio_close (AVIOContext* io)
{
    const juce::ScopedLock sl (ownLock);
    // The caller's pointer dangles afterwards; avio_closep nulls it as well.
    return ::avio_close (io);
}

int AvWrapper::avio_closep (AVIOContext** io)
{
    const juce::ScopedLock sl (ownLock);
    return ::avio_closep (io);
}

// No lock --------------------------------------------------------------------------------------------------

const AVOutputFormat* AvWrapper::av_guess_format (const char* shortName, const char* fileName,
                                                  const char* mimeType)
{
    return ::av_guess_format (shortName, fileName, mimeType);
}

AVFormatContext* AvWrapper::avformat_alloc_context()
{
    return ::avformat_alloc_context();
}
AVPacket* AvWrapper::av_packet_alloc()
{
    return ::av_packet_alloc();
}
void AvWrapper::av_packet_free (AVPacket** packet)
{
    ::av_packet_free (packet);
}
void* AvWrapper::av_malloc (size_t size)
{
    // FFmpeg memory needs av_free or av_freep, not free or delete. The buffer given to
    // avio_alloc_context has to come from here, since FFmpeg may replace it.
    return ::av_malloc (size);
}
void AvWrapper::av_free (void* pointer)
{
    ::av_free (pointer);
}
// Expects the address of the pointer, which it nulls after freeing. As the parameter is void*, the
// compiler accepts the pointer itself without a warning.
void AvWrapper::av_freep (void* pointer)
{
    ::av_freep (pointer);
}

AVIOContext* AvWrapper::avio_alloc_context (unsigned char* buffer, int bufferSize, int writeFlag,
                                            void* opaque, int (*readPacket) (void*, uint8_t*, int),
                                            int (*writePacket) (void*, uint8_t*, int),
                                            int64_t (*seek) (void*, int64_t, int))
{
    return ::avio_alloc_context (buffer, bufferSize, writeFlag, opaque, readPacket, writePacket, seek);
}

// Frees the context but not its buffer, which must be released first through the context's current
// buffer pointer.
void AvWrapper::avio_context_free (AVIOContext** io)
{
    ::avio_context_free (io);
}
int64_t AvWrapper::avio_size (AVIOContext* io)
{
    return ::avio_size (io);
}

int AvWrapper::av_index_search_timestamp (AVStream* stream, int64_t timestamp, int flags)
{
    return ::av_index_search_timestamp (stream, timestamp, flags);
}

int AvWrapper::av_samples_get_buffer_size (int* lineSize, int channels, int samples, AVSampleFormat format,
                                           int align)
{
    // For packed 16-bit stereo, 1024 samples at align 1 need 1024 * 2 * 2 = 4096 bytes.
    return ::av_samples_get_buffer_size (lineSize, channels, samples, format, align);
}

int AvWrapper::av_image_get_buffer_size (AVPixelFormat format, int width, int height, int align)
{
    // At align 1, 640 x 360 takes 921,600 bytes as BGRA and 345,600 as YUV 4:2:0. Use the same
    // align in av_image_fill_arrays, or the planes won't match the buffer.
    return ::av_image_get_buffer_size (format, width, height, align);
}

void AvWrapper::av_dump_format (AVFormatContext* context, int index, const char* url, int isOutput)
{
    ::av_dump_format (context, index, url, isOutput);
}

void AvWrapper::avcodec_align_dimensions2 (AVCodecContext* codec, int* width, int* height,
                                           int lineSizeAlign[8])
{
    ::avcodec_align_dimensions2 (codec, width, height, lineSizeAlign);
}

SwsContext* AvWrapper::sws_getContext (int sourceWidth, int sourceHeight, AVPixelFormat sourceFormat,
                                       int destinationWidth, int destinationHeight,
                                       AVPixelFormat destinationFormat, int flags)
{
    // The three nulls mean no source filter, no destination filter and default scaler parameters.
    // The result is null when the conversion can't be set up.
    return ::sws_getContext (sourceWidth, sourceHeight, sourceFormat, destinationWidth, destinationHeight,
                             destinationFormat, flags, nullptr, nullptr, nullptr);
}

SwsContext* AvWrapper::sws_getCachedContext (SwsContext* context, int sourceWidth, int sourceHeight,
                                             AVPixelFormat sourceFormat, int destinationWidth,
                                             int destinationHeight, AVPixelFormat destinationFormat,
                                             int flags)
{
    // Returns the same context when the parameters match; otherwise frees it and makes another.
    // Keep only the returned pointer.
    return ::sws_getCachedContext (context, sourceWidth, sourceHeight, sourceFormat, destinationWidth,
                                   destinationHeight, destinationFormat, flags, nullptr, nullptr, nullptr);
}

int AvWrapper::sws_scale (SwsContext* context, const uint8_t* const source[], const int sourceStrides[],
                          int sliceY, int sliceHeight, uint8_t* const destination[],
                          const int destinationStrides[])
{
    return ::sws_scale (context, source, sourceStrides, sliceY, sliceHeight, destination, destinationStrides);
}

void AvWrapper::sws_freeContext (SwsContext* context)
{
    ::sws_freeContext (context);
}
int AvWrapper::sws_isSupportedInput (AVPixelFormat format)
{
    return ::sws_isSupportedInput (format);
}
int AvWrapper::sws_isSupportedOutput (AVPixelFormat format)
{
    return ::sws_isSupportedOutput (format);
}

int AvWrapper::avcodec_send_frame (AVCodecContext* codec, const AVFrame* frame)
{
    // A null frame starts draining; packets are then received until AVERROR_EOF.
    return ::avcodec_send_frame (codec, frame);
}

int AvWrapper::avcodec_receive_packet (AVCodecContext* codec, AVPacket* packet)
{
    return ::avcodec_receive_packet (codec, packet);
}

int AvWrapper::av_write_frame (AVFormatContext* context, AVPacket* packet)
{
    // The packet stays the caller's, who must also supply packets in the right interleaving order.
    return ::av_write_frame (context, packet);
}

int AvWrapper::av_interleaved_write_frame (AVFormatContext* context, AVPacket* packet)
{
    // Takes over the packet's reference and may hold it back to order streams by time, so the
    // caller finds the packet blank afterwards.
    return ::av_interleaved_write_frame (context, packet);
}

int AvWrapper::avformat_write_header (AVFormatContext* context, AVDictionary** options)
{
    // Must succeed before any packet is written. It may change the streams' time bases, so rescale
    // timestamps to the values found after this call.
    return ::avformat_write_header (context, options);
}

int AvWrapper::av_write_trailer (AVFormatContext* context)
{
    // Call it only after a successful header, and before the contexts are freed; it writes out
    // packets still held for interleaving.
    return ::av_write_trailer (context);
}
void AvWrapper::avformat_free_context (AVFormatContext* context)
{
    ::avformat_free_context (context);
}

} // namespace video
