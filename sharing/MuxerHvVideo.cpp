/*
 * Copies coded packets from a video file and a sound file into a new movie, always reading next
 * from the input that lags behind. mux() stores the paths and converts the sound if needed,
 * muxFiles() calls remux() and renames the result over the video, and remux() opens, copies,
 * writes the trailer and closes. These steps share the FFmpeg contexts, the last read results and
 * the last written positions as members. closeOutput() has to come before reset(), which clears
 * the output pointers without freeing anything. remux() can also be called directly with its own
 * paths, and then no original is replaced.
 */
#include "sharing/MuxerHvVideo.h"

#include "sharing/Manager.h"

#include "engine/graph/FfmpegAudioFormat.h"

namespace transcode
{

namespace
{
    /** Opens a local file with the engine reader's demuxers only and no protocol but the file's own: a
        "movie" that is a playlist or a concat script would otherwise make FFmpeg open what it names. */
    int openLocalInput (video::AvWrapper& wrapper, AVFormatContext** context, const char* path)
    {
        // The open call takes the entries it knows and hands back the rest in the same dictionary,
        // which has to be freed whether or not it succeeded.
        AVDictionary* options = nullptr;
        av_dict_set (&options, "format_whitelist", ffmpegutils::FfmpegAudioFormat::kContainers, 0);
        av_dict_set (&options, "protocol_whitelist", "file", 0);
        const int result = wrapper.avformat_open_input (context, path, nullptr, &options);
        av_dict_free (&options);
        return result;
    }

    // The index of the first stream of the type, or -1 when the file has none.
    int firstStreamOfType (const AVFormatContext& context, AVMediaType type)
    {
        for (unsigned int i = 0; i < context.nb_streams; ++i)
            if (context.streams[i]->codecpar->codec_type == type)
                return (int)i;
        return -1;
    }
} // namespace

MuxerHvVideo::MuxerHvVideo (MuxerOwner* ownerToUse) : Muxer (ownerToUse), wrapper (getFfmpeg())
{
    reset();
}

MuxerHvVideo::MuxerHvVideo (const juce::File& audio, const juce::File& video)
    : Muxer (nullptr), wrapper (getFfmpeg()), audioFile (audio.getFullPathName()),
      videoFile (video.getFullPathName())
{
    reset();
}

MuxerHvVideo::~MuxerHvVideo()
{
    // Closes both inputs, however many the last remux used. The packet is freed separately because
    // it is kept from one remux to the next.
    closeOutput (2);
    wrapper.av_packet_free (&packet);
}

// Puts the state of one remux back to its start. A read result of 0 means that the input has not
// ended. The inputs, the packet, the paths and the completion mode are left alone.
void MuxerHvVideo::reset()
{
    outputFormat = nullptr;
    outputContext = nullptr;
    audioOutStream = videoOutStream = nullptr;
    audioPosition = videoPosition = 0;
    audioInput = videoInput = -1;
    audioStreamIndex = videoStreamIndex = -1;
    videoReadResult = audioReadResult = 0;
    audioBytes = videoBytes = 0;
    audioDurationSeconds = 0;
    videoPacketsWritten = 0;
    outputOpen = writeFailed = false;
}

void MuxerHvVideo::mux (const juce::File& audio, const juce::File& video)
{
    audioFile = audio.getFullPathName();
    videoFile = video.getFullPathName();

    // WebM carries Vorbis sound: any other audio is converted beside the video first.
    juce::File premux;
    if (video.getFileExtension() == ".webm" && audio.getFileExtension() != ".ogg")
    {
        // A name not yet in use is chosen, so the pre-mix overwrites no file and can be deleted
        // afterwards.
        premux = video.getSiblingFile (audio.getFileNameWithoutExtension() + "_premux.ogg")
                     .getNonexistentSibling (false);
        auto job = Manager::getInstance().createTranscoder (audio, premux, 10, {});
        if (job == nullptr)
            return;
        const bool converted = job->run (nullptr, nullptr);
        job.reset();
        if (!converted)
        {
            // A sound cut short would replace the recording's whole sound track.
            premux.deleteFile();
            return;
        }
        audioFile = premux.getFullPathName();
    }

    muxFiles();

    if (premux != juce::File())
        premux.deleteFile();
}

bool MuxerHvVideo::muxFiles()
{
    const juce::File video (videoFile);
    const auto muxed = getMuxedFile (video);
    const juce::String paths[2] = {videoFile, audioFile};
    // The extension carries its dot, so ".mov" matches no FFmpeg short name and the format is
    // guessed from the output name, such as "take_mux.mov". A plain "mov" matches at once.
    if (!remux (paths, 2, muxed.getFullPathName(), video.getFileExtension()))
        return false;
    if (!replaceVideo (muxed, video))
    {
        muxed.deleteFile();
        return false;
    }
    if (owner != nullptr && !owner->keepAudioFile())
        juce::File (audioFile).deleteFile();
    return true;
}

bool MuxerHvVideo::remux (const juce::String* inputPaths, int count, const juce::String& outputPath,
                          const juce::String& formatName)
{
    // Releases what an earlier remux may have left before reset() forgets the pointers to it.
    closeOutput (2);
    reset();
    bool written = openInputsAndOutput (inputPaths, count, outputPath, formatName);
    if (written)
    {
        written = copyPackets();
        // The trailer call stands on the left so that it runs even after a failed copy: once the
        // header is written, it is what ends the muxer's work.
        written = wrapper.av_write_trailer (outputContext) >= 0 && written;
    }
    // Closing also stands first, so it runs on every path, and it precedes the deletion of a
    // failed output. An error while closing makes the whole remux fail.
    written = closeOutput (count) && written;
    if (!written)
        juce::File (outputPath).deleteFile();
    return written;
}

bool MuxerHvVideo::openInputsAndOutput (const juce::String* inputPaths, int count,
                                        const juce::String& outputPath, const juce::String& formatName)
{
    if (count < 1 || count > 2)
        return false;
    outputFormat = wrapper.av_guess_format (formatName.toRawUTF8(), nullptr, nullptr);
    if (outputFormat == nullptr)
        outputFormat = wrapper.av_guess_format (nullptr, outputPath.toRawUTF8(), nullptr);
    if (outputFormat == nullptr)
        return false;
    if (avformat_alloc_output_context2 (&outputContext, outputFormat, nullptr, outputPath.toRawUTF8()) < 0)
        return false;
    if (packet == nullptr && (packet = wrapper.av_packet_alloc()) == nullptr)
        return false;

    // The position in the list decides the role: input 0 gives the picture, input 1 the sound.
    // Each adds one stream to the output.
    for (int i = 0; i < count; ++i)
    {
        const auto path = inputPaths[i].toRawUTF8();
        if (openLocalInput (wrapper, &inputs[i], path) < 0)
        {
            inputs[i] = nullptr;
            return false;
        }
        if (wrapper.avformat_find_stream_info (inputs[i]) < 0)
            return false;
        wrapper.av_dump_format (inputs[i], i, path, 0);

        const bool isVideo = i == 0;
        const auto index = firstStreamOfType (*inputs[i], isVideo ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO);
        if (index < 0)
            return false; // a movie without its picture, or a sound file without sound, is not joined
        auto* out = wrapper.avformat_new_stream (outputContext, i, nullptr);
        if (out == nullptr)
            return false;
        const auto* in = inputs[i]->streams[index];
        if (wrapper.avcodec_parameters_copy (out->codecpar, in->codecpar) < 0)
            return false;
        out->codecpar->codec_tag = 0; // the output container picks its own
        // A request only, as writing the header may change it. Later steps therefore read the time
        // base from the output stream again.
        out->time_base = in->time_base;
        av_dict_copy (&out->metadata, in->metadata, 0);

        if (isVideo)
        {
            videoOutStream = out;
            videoInput = i;
            videoStreamIndex = index;
        }
        else
        {
            audioOutStream = out;
            audioInput = i;
            audioStreamIndex = index;
            // The container's duration counts microseconds and is cut to whole seconds: 2900000
            // becomes 2. It serves the progress alone, and below one second it is 0.
            const auto duration = inputs[i]->duration;
            audioDurationSeconds = duration == AV_NOPTS_VALUE ? 0 : duration / AV_TIME_BASE;
        }
    }
    if (count < 2)
        audioReadResult = AVERROR_EOF; // no audio input: only the video is copied

    // Formats with this flag do their own input and output and must not be given an opened file.
    if ((outputFormat->flags & AVFMT_NOFILE) == 0)
    {
        if (wrapper.avio_open (&outputContext->pb, outputPath.toRawUTF8(), AVIO_FLAG_WRITE) < 0)
            return false;
        outputOpen = true;
    }
    // FFmpeg names itself the container's encoder while it sets the output up; the movie's own name for
    // what made it is put back before the header is written.
    if (avformat_init_output (outputContext, nullptr) < 0)
        return false;
    // When the video names no encoder, the entry stays as the set-up left it.
    if (const auto* made = av_dict_get (inputs[0]->metadata, "encoder", nullptr, 0))
        av_dict_set (&outputContext->metadata, "encoder", made->value, 0);
    return wrapper.avformat_write_header (outputContext, nullptr) >= 0;
}

// Decides whether copying ends and, if not, which input is read next. With both continue flags, a
// finished video leads to reading audio, a finished audio to reading video, and two finished
// inputs to a stop. While both run, audio at 22050 in 1/44100 (0.5 s) is ahead of video at 9000 in
// 1/90000 (0.1 s), so video is read; a tie also goes to video.
bool MuxerHvVideo::shouldStop (bool& readAudio) const
{
    const bool videoEnded = videoReadResult < 0;
    const bool audioEnded = audioReadResult < 0;
    if (videoEnded || audioEnded)
    {
        if (completionMode == 0)
            return true;
        if (audioEnded && (completionMode & continueVideo) == 0)
            return true;
        if (videoEnded && (audioEnded || (completionMode & continueAudio) == 0))
            return true;
        readAudio = videoEnded;
        return false;
    }
    // Both running: the one that lags behind is read next, compared in one time base.
    readAudio = videoOutStream == nullptr ||
                (audioOutStream != nullptr && av_compare_ts (audioPosition, audioOutStream->time_base,
                                                             videoPosition, videoOutStream->time_base) < 0);
    return false;
}

// Reads one packet from the chosen input and writes it if it belongs to the chosen stream. False
// means a failed write only; the end of an input is left in its read result for shouldStop().
bool MuxerHvVideo::copyOnePacket (bool audio, double& progress)
{
    auto* in = inputs[audio ? audioInput : videoInput];
    auto& result = audio ? audioReadResult : videoReadResult;
    result = wrapper.av_read_frame (in, packet); // a read error ends that input like its end
    if (result < 0)
        return true;

    bool written = true;
    // The input may hold further streams, whose packets are read here as well and dropped.
    if (packet->stream_index == (audio ? audioStreamIndex : videoStreamIndex))
    {
        auto* out = audio ? audioOutStream : videoOutStream;
        (audio ? audioBytes : videoBytes) += packet->size;
        if (packet->pts != AV_NOPTS_VALUE)
        {
            const auto from = in->streams[packet->stream_index]->time_base;
            // For example, 3003 ticks of 1/30000 become 9009 ticks of 1/90000, the same moment.
            packet->pts = av_rescale_q (packet->pts, from, out->time_base);
            // Decoding order can differ from display order, so dts is converted by itself, and a
            // missing one must keep its special value.
            if (packet->dts != AV_NOPTS_VALUE)
                packet->dts = av_rescale_q (packet->dts, from, out->time_base);
            if (packet->duration > 0)
                packet->duration = av_rescale_q (packet->duration, from, out->time_base);
            packet->stream_index = out->index;
            // The byte position in the source file means nothing in the output.
            packet->pos = -1;
            (audio ? audioPosition : videoPosition) = packet->pts;
            // The write takes over the packet's data and blanks the packet, so the position is
            // stored before it.
            written = wrapper.av_interleaved_write_frame (outputContext, packet) >= 0;
            // Progress follows the sound alone: 441000 ticks of 1/44100 are 10 s, which is 0.25 of
            // a 40 s sound. The limit of 1 is needed because the duration was cut to whole
            // seconds.
            if (audio)
                progress = audioDurationSeconds > 0
                               ? juce::jmin (1.0, (double)audioPosition * av_q2d (out->time_base) /
                                                      (double)audioDurationSeconds)
                               : 1.0;
            else
                ++videoPacketsWritten;
        }
    }
    // Frees the data of a packet that was not handed to the muxer; after a write there is nothing
    // left to free.
    wrapper.av_packet_unref (packet);
    return written;
}

bool MuxerHvVideo::copyPackets()
{
    reportProgress (0.0);
    juce::Thread::sleep (30);
    // Starting at -1 lets the first pass report even a progress of 0.
    double reported = -1.0, progress = 0.0;

    bool readAudio = false;
    while (!shouldStop (readAudio))
    {
        if (!copyOnePacket (readAudio, progress))
        {
            writeFailed = true;
            break;
        }
        // The threshold limits the reports, and the pause after each, to about a thousand for a
        // whole copy.
        if (progress - reported > 0.001)
        {
            reportProgress (progress);
            juce::Thread::sleep (1);
            reported = progress;
        }
    }
    if (reported < 1.0)
        reportProgress (1.0);
    // A movie that lost its picture would replace the recording: nothing written is no mux.
    return !writeFailed && videoPacketsWritten > 0;
}

// Closes the first inputs up to the count, then the output file and its context. The pointers are
// null afterwards, so a second call does nothing and answers true.
bool MuxerHvVideo::closeOutput (int count)
{
    for (int i = 0; i < juce::jmin (count, 2); ++i)
        if (inputs[i] != nullptr)
            wrapper.avformat_close_input (&inputs[i]);
    bool closed = true;
    if (outputContext != nullptr)
    {
        // The file is closed before its context is freed, because pb is reached through the
        // context.
        if (outputOpen)
            closed = wrapper.avio_closep (&outputContext->pb) >= 0;
        wrapper.avformat_free_context (outputContext);
        outputContext = nullptr;
    }
    outputOpen = false;
    return closed;
}

// Opens the stored audio file in a context of its own, so the inputs of a remux are not disturbed.
// A file that cannot be opened gives 0.
juce::int64 MuxerHvVideo::getAudioDurationMs()
{
    AVFormatContext* context = nullptr;
    if (openLocalInput (wrapper, &context, audioFile.toRawUTF8()) < 0)
        return 0;
    juce::int64 duration = 0;
    if (wrapper.avformat_find_stream_info (context) >= 0 && context->nb_streams > 0 &&
        context->streams[0]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO &&
        context->duration != AV_NOPTS_VALUE)
        duration = context->duration / 1000;
    wrapper.avformat_close_input (&context);
    return duration;
}

} // namespace transcode
