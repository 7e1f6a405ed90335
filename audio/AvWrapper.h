#pragma once

#include <juce_events/juce_events.h>

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <atomic>

namespace ffmpegutils
{

/** The process-wide FFmpeg wrapper of the audio and transcoding code. Opening, probing and closing
    containers, creating streams and opening and closing codecs take the process-wide shared lock, then the
    wrapper's own lock; codec look-ups take the own lock only; the per-packet and per-frame calls on contexts
    one caller owns (reading packets, seeking, flushing, decoding, encoding, frame allocation, picture
    filling) and the pure helpers take neither, so that readers on several threads never wait for each other.
    The video engine takes the same shared lock. Both locks are recursive; the shared one is always taken
    first. Results are handed back unchanged. */
class AvWrapper : private juce::DeletedAtShutdown
{
public:
    /** The wrapper, made on first use (null while it is being made on this very thread). Any thread. */
    static AvWrapper* getInstance();

    /** The wrapper when it exists, without making it. Any thread. */
    static AvWrapper* getInstanceWithoutCreating() noexcept;

    /** The process-wide FFmpeg lock: recursive, alive from program start to exit. Any thread. */
    static juce::CriticalSection& getLock();

    /** The same lock as getLock, handed to the other FFmpeg users. Any thread. */
    static juce::CriticalSection& getSharedLock() { return getLock(); }

    /** Enter and leave the shared lock (the audio reader holds it through its whole opening). Any thread. */
    static void lockShared() { getLock().enter(); }
    static void unlockShared() { getLock().exit(); }

    /** The wrapper's own recursive lock. Any thread. */
    juce::CriticalSection& getOwnLock() noexcept { return ownLock; }

    /** FFmpeg 5 registers its formats and codecs by itself: takes the own lock and does nothing else. */
    void registerAll();

    /** Seeks made through any wrapper of the process since start. Any thread. */
    static juce::int64 getSeekCount() noexcept { return seeks.load(); }

    /** Holds the shared lock, then the own lock, for a set-up that calls FFmpeg directly. */
    class SetUpLock
    {
    public:
        explicit SetUpLock (AvWrapper& wrapper);
        ~SetUpLock();

    private:
        AvWrapper& owner;
        JUCE_DECLARE_NON_COPYABLE (SetUpLock)
    };

    // Shared lock, then own lock.
    int avformat_open_input (AVFormatContext** context, const char* url, const AVInputFormat* format,
                             AVDictionary** options);
    int avformat_find_stream_info (AVFormatContext* context);
    int avformat_find_stream_info (AVFormatContext* context, AVDictionary** options);
    /** Makes the stream and gives it the id. */
    AVStream* avformat_new_stream (AVFormatContext* context, const AVCodec* codec, int id);
    AVCodecContext* avcodec_alloc_context3 (const AVCodec* codec);
    int avcodec_parameters_to_context (AVCodecContext* codec, const AVCodecParameters* parameters);
    int avcodec_open2 (AVCodecContext* codec, const AVCodec* with, AVDictionary** options);
    int avcodec_close (AVCodecContext* codec);
    void avcodec_free_context (AVCodecContext** codec);
    void avformat_close_input (AVFormatContext** context);

    // Own lock only.
    const AVCodec* avcodec_find_decoder (AVCodecID id);
    const AVCodec* avcodec_find_decoder_by_name (const char* name);
    const AVCodec* avcodec_find_encoder (AVCodecID id);

    // No lock of the wrapper: each context belongs to one caller at a time.
    AVFrame* av_frame_alloc();
    void av_frame_free (AVFrame** frame);
    int av_read_frame (AVFormatContext* context, AVPacket* packet);
    int av_seek_frame (AVFormatContext* context, int streamIndex, int64_t timestamp, int flags);
    void avcodec_flush_buffers (AVCodecContext* codec);
    int avcodec_send_packet (AVCodecContext* codec, const AVPacket* packet);
    int avcodec_receive_frame (AVCodecContext* codec, AVFrame* frame);
    int avcodec_send_frame (AVCodecContext* codec, const AVFrame* frame);
    int avcodec_receive_packet (AVCodecContext* codec, AVPacket* packet);
    AVPacket* av_packet_alloc();
    void av_packet_free (AVPacket** packet);
    void av_packet_unref (AVPacket* packet);
    int av_image_fill_arrays (uint8_t* data[4], int lineSizes[4], const uint8_t* source, AVPixelFormat format,
                              int width, int height, int align);

    // No lock.
    void* av_malloc (size_t size);
    void av_free (void* pointer);
    void av_freep (void* pointer);
    AVIOContext* avio_alloc_context (unsigned char* buffer, int bufferSize, int writeFlag, void* opaque,
                                     int (*readPacket) (void*, uint8_t*, int),
                                     int (*writePacket) (void*, uint8_t*, int),
                                     int64_t (*seek) (void*, int64_t, int));
    int64_t avio_size (AVIOContext* io);
    int av_index_search_timestamp (AVStream* stream, int64_t timestamp, int flags);
    int av_samples_get_buffer_size (int* lineSize, int channels, int samples, AVSampleFormat format,
                                    int align);
    int av_write_frame (AVFormatContext* context, AVPacket* packet);
    int av_image_get_buffer_size (AVPixelFormat format, int width, int height, int align);
    void avcodec_align_dimensions2 (AVCodecContext* codec, int* width, int* height, int lineSizeAlign[8]);
    void av_dump_format (AVFormatContext* context, int index, const char* url, int isOutput);
    void avformat_free_context (AVFormatContext* context);
    SwsContext* sws_getContext (int sourceWidth, int sourceHeight, AVPixelFormat sourceFormat,
                                int destinationWidth, int destinationHeight, AVPixelFormat destinationFormat,
                                int flags);
    SwsContext* sws_getCachedContext (SwsContext* context, int sourceWidth, int sourceHeight,
                                      AVPixelFormat sourceFormat, int destinationWidth, int destinationHeight,
                                      AVPixelFormat destinationFormat, int flags);
    int sws_scale (SwsContext* context, const uint8_t* const source[], const int sourceStrides[], int sliceY,
                   int sliceHeight, uint8_t* const destination[], const int destinationStrides[]);
    void sws_freeContext (SwsContext* context);
    int sws_isSupportedInput (AVPixelFormat format);
    int sws_isSupportedOutput (AVPixelFormat format);

    ~AvWrapper() override;

private:
    AvWrapper();

    juce::CriticalSection ownLock;
    static std::atomic<juce::int64> seeks;

    JUCE_DECLARE_NON_COPYABLE (AvWrapper)
};

} // namespace ffmpegutils
