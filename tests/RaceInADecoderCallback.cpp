// A race of our own in a decoder callback that libavcodec calls on its frame threads: the main thread
// writes the callback's counter without a lock while a decoder thread increments it. Built under
// ThreadSanitizer, the race must be reported although libavcodec's frames lie below the callback on its
// stack and libavcodec made its thread (RaceInADecoderCallback.cmake checks the report). Prints whether the
// callback ran on a thread other than the main one; fails when the codec cannot be set up.

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <atomic>
#include <cstdio>
#include <thread>

namespace
{

int buffersAsked = 0; // unguarded on purpose: the race the sanitizer has to report
std::thread::id mainThread;
std::atomic<bool> askedOnADecoderThread{false};

int getBufferCountingUnguarded (AVCodecContext* context, AVFrame* frame, int flags)
{
    ++buffersAsked;
    if (std::this_thread::get_id() != mainThread)
        askedOnADecoderThread = true;
    return avcodec_default_get_buffer2 (context, frame, flags);
}

/** One small grey picture as a PNG packet; null when the encoder is missing. */
AVPacket* encodedPicture()
{
    const AVCodec* codec = avcodec_find_encoder (AV_CODEC_ID_PNG);
    AVCodecContext* encoder = codec != nullptr ? avcodec_alloc_context3 (codec) : nullptr;
    if (encoder == nullptr)
        return nullptr;
    encoder->width = 16;
    encoder->height = 16;
    encoder->pix_fmt = AV_PIX_FMT_RGB24;
    encoder->time_base = {1, 25};
    AVFrame* picture = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    picture->width = encoder->width;
    picture->height = encoder->height;
    picture->format = encoder->pix_fmt;
    const bool encoded = avcodec_open2 (encoder, codec, nullptr) == 0 &&
                         av_frame_get_buffer (picture, 0) == 0 && av_frame_make_writable (picture) == 0 &&
                         avcodec_send_frame (encoder, picture) == 0 &&
                         avcodec_receive_packet (encoder, packet) == 0;
    av_frame_free (&picture);
    avcodec_free_context (&encoder);
    if (!encoded)
        av_packet_free (&packet);
    return packet;
}

} // namespace

int main()
{
    mainThread = std::this_thread::get_id();
    AVPacket* packet = encodedPicture();
    const AVCodec* codec = avcodec_find_decoder (AV_CODEC_ID_PNG);
    AVCodecContext* decoder = codec != nullptr ? avcodec_alloc_context3 (codec) : nullptr;
    if (packet == nullptr || decoder == nullptr)
    {
        std::fprintf (stderr, "race in a decoder callback: no PNG encoder or decoder\n");
        return 2;
    }
    // Frame threads: libavcodec calls get_buffer2 on the thread that decodes each packet.
    decoder->thread_count = 4;
    decoder->thread_type = FF_THREAD_FRAME;
    decoder->get_buffer2 = &getBufferCountingUnguarded;
#if FF_API_THREAD_SAFE_CALLBACKS
    // FFmpeg 5 still asks a custom callback to be declared safe to call on its threads.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    decoder->thread_safe_callbacks = 1;
#pragma GCC diagnostic pop
#endif
    if (avcodec_open2 (decoder, codec, nullptr) != 0)
    {
        std::fprintf (stderr, "race in a decoder callback: the decoder does not open\n");
        return 2;
    }
    AVFrame* frame = av_frame_alloc();
    for (int i = 0; i < 8; ++i)
    {
        avcodec_send_packet (decoder, packet);
        // No lock and no hand-over orders this write with the decoder thread's increment of the packet.
        buffersAsked = 0;
        while (avcodec_receive_frame (decoder, frame) == 0)
            av_frame_unref (frame);
    }
    avcodec_send_packet (decoder, nullptr);
    while (avcodec_receive_frame (decoder, frame) == 0)
        av_frame_unref (frame);
    std::printf ("the callback ran on a decoder thread: %s\n", askedOnADecoderThread ? "yes" : "no");
    av_frame_free (&frame);
    av_packet_free (&packet);
    avcodec_free_context (&decoder);
    return 0;
}
