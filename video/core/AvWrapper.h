#pragma once

#include <juce_events/juce_events.h>

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace video
{

/** Every FFmpeg call of the video engine goes through here. Calls that create, probe or destroy demuxer,
    stream or codec state take the shared process-wide FFmpeg lock, then the wrapper's own lock; decoder
    look-up and file I/O take the own lock only; the per-packet and per-frame calls on contexts one caller
    owns (reading packets, decoding, seeking, flushing, frame allocation, picture filling) take neither, so
    that decoders on several threads never wait for each other: the caller's own lock serialises its
    contexts. Pure computations, memory helpers, scaling, encoding and muxing take none either. Both locks
    are recursive. Results are handed back unchanged. */
class AvWrapper : private juce::DeletedAtShutdown
{
public:
    /** The one wrapper, made on first use; null when asked from inside its own construction. Any thread. */
    static AvWrapper* getInstance();

    /** The wrapper when it exists, without making it. Any thread. */
    static AvWrapper* getInstanceWithoutCreating() noexcept;

    /** Binds the process-wide FFmpeg lock, once at start-up, before any decoder, encoder or extractor
        exists. Without it the first group of calls takes the own lock only. */
    void setSharedLock (juce::CriticalSection* lock) noexcept { sharedLock = lock; }

    juce::CriticalSection* getSharedLock() const noexcept { return sharedLock; }
    juce::CriticalSection& getOwnLock() noexcept { return ownLock; }

    // Shared lock, then own lock.
    int avformat_open_input (AVFormatContext** context, const char* url, const AVInputFormat* format,
                             AVDictionary** options);
    int avformat_find_stream_info (AVFormatContext* context);
    int avformat_find_stream_info (AVFormatContext* context, AVDictionary** options);
    AVStream* avformat_new_stream (AVFormatContext* context, int id, const AVCodec* codec);
    AVStream* avformat_new_stream (AVFormatContext* context, const AVCodec* codec, int id);
    int av_find_best_stream (AVFormatContext* context, AVMediaType type, int wanted, int related,
                             const AVCodec** decoder, int flags);
    AVCodecContext* avcodec_alloc_context3 (const AVCodec* codec);
    int avcodec_parameters_to_context (AVCodecContext* codec, const AVCodecParameters* parameters);
    int avcodec_open2 (AVCodecContext* codec, const AVCodec* with, AVDictionary** options);
    int avcodec_close (AVCodecContext* codec);
    void avcodec_free_context (AVCodecContext** codec);
    void avformat_close_input (AVFormatContext** context);
    int avcodec_parameters_from_context (AVCodecParameters* parameters, const AVCodecContext* codec);
    int avcodec_parameters_copy (AVCodecParameters* destination, const AVCodecParameters* source);

    // Own lock only.
    const AVCodec* avcodec_find_decoder (AVCodecID id);
    const AVCodec* avcodec_find_decoder_by_name (const char* name);
    const AVCodec* avcodec_find_encoder (AVCodecID id);
    int avio_open (AVIOContext** io, const char* url, int flags);
    int avio_close (AVIOContext* io);
    int avio_closep (AVIOContext** io);

    // No lock of the wrapper: the caller's own lock guards the contexts.
    AVFrame* av_frame_alloc();
    void av_frame_free (AVFrame** frame);
    int avcodec_send_packet (AVCodecContext* codec, const AVPacket* packet);
    int avcodec_receive_frame (AVCodecContext* codec, AVFrame* frame);
    int av_read_frame (AVFormatContext* context, AVPacket* packet);
    int av_seek_frame (AVFormatContext* context, int streamIndex, int64_t timestamp, int flags);
    void av_packet_unref (AVPacket* packet);
    void avcodec_flush_buffers (AVCodecContext* codec);
    int av_image_fill_arrays (uint8_t* data[4], int lineSizes[4], const uint8_t* source, AVPixelFormat format,
                              int width, int height, int align);

    // No lock.
    const AVOutputFormat* av_guess_format (const char* shortName, const char* fileName, const char* mimeType);
    AVFormatContext* avformat_alloc_context();
    AVPacket* av_packet_alloc();
    void av_packet_free (AVPacket** packet);
    void* av_malloc (size_t size);
    void av_free (void* pointer);
    void av_freep (void* pointer);
    AVIOContext* avio_alloc_context (unsigned char* buffer, int bufferSize, int writeFlag, void* opaque,
                                     int (*readPacket) (void*, uint8_t*, int),
                                     int (*writePacket) (void*, uint8_t*, int),
                                     int64_t (*seek) (void*, int64_t, int));
    void avio_context_free (AVIOContext** io);
    int64_t avio_size (AVIOContext* io);
    int av_index_search_timestamp (AVStream* stream, int64_t timestamp, int flags);
    int av_samples_get_buffer_size (int* lineSize, int channels, int samples, AVSampleFormat format,
                                    int align);
    int av_image_get_buffer_size (AVPixelFormat format, int width, int height, int align);
    void av_dump_format (AVFormatContext* context, int index, const char* url, int isOutput);
    void avcodec_align_dimensions2 (AVCodecContext* codec, int* width, int* height, int lineSizeAlign[8]);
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
    int avcodec_send_frame (AVCodecContext* codec, const AVFrame* frame);
    int avcodec_receive_packet (AVCodecContext* codec, AVPacket* packet);
    int av_write_frame (AVFormatContext* context, AVPacket* packet);
    int av_interleaved_write_frame (AVFormatContext* context, AVPacket* packet);
    int avformat_write_header (AVFormatContext* context, AVDictionary** options);
    int av_write_trailer (AVFormatContext* context);
    void avformat_free_context (AVFormatContext* context);

    ~AvWrapper() override;

private:
    AvWrapper();

    /** Takes the shared lock (when bound) and then the own lock, for one call. */
    class BothLocks
    {
    public:
        explicit BothLocks (AvWrapper& wrapper);
        ~BothLocks();

    private:
        AvWrapper& owner;
        juce::CriticalSection* shared;
    };

    std::atomic<juce::CriticalSection*> sharedLock{nullptr};
    juce::CriticalSection ownLock;

    JUCE_DECLARE_NON_COPYABLE (AvWrapper)
};

} // namespace video
