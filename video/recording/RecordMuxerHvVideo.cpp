/*
 * Runs one join from start to end. mux has openRemux prepare both inputs and the output header,
 * lets copyPackets interleave packets until one input ends, then writes the trailer, closes
 * everything and renames the result over the video file. The FFmpeg handles live in members, so a
 * failing step just returns false and closeAll frees whatever was opened by then. The last
 * reported progress is shared too: copyPackets measures its steps from it, and mux checks it
 * before a final report.
 */
#include "video/recording/RecordMuxerHvVideo.h"

#include <cstdio>

namespace video
{

RecordMuxerHvVideo::RecordMuxerHvVideo (Host& hostToUse)
    : host (hostToUse), wrapper (*AvWrapper::getInstance())
{
}

RecordMuxerHvVideo::~RecordMuxerHvVideo()
{
    closeAll();
}

void RecordMuxerHvVideo::notify (double progress)
{
    notified = progress;
    host.videoRecorderMuxProgress (progress);
}

// Works from any half-open state, and again after mux has already called it, because each handle
// is null once freed.
void RecordMuxerHvVideo::closeAll()
{
    for (auto*& input : inputs)
        if (input != nullptr)
            wrapper.avformat_close_input (&input);
    if (output != nullptr)
    {
        // Freeing the context does not close its file, so the file goes first, while the context
        // still holds the handle.
        if (fileOpen)
            wrapper.avio_closep (&output->pb);
        wrapper.avformat_free_context (output);
        output = nullptr;
    }
    fileOpen = false;
    wrapper.av_packet_free (&packet);
}

bool RecordMuxerHvVideo::openRemux (const juce::File& audioFile, const juce::File& videoFile,
                                    const juce::File& joined)
{
    const auto* format = wrapper.av_guess_format (nullptr, joined.getFileName().toRawUTF8(), nullptr);
    if (format == nullptr || (output = wrapper.avformat_alloc_context()) == nullptr)
        return false;
    output->oformat = format;
    packet = wrapper.av_packet_alloc();
    if (packet == nullptr)
        return false;

    // This order makes the video the output's first stream; which input is sound and which is
    // picture is decided below by codec type, not by position.
    const juce::File files[2] = {videoFile, audioFile};
    for (int i = 0; i < 2; ++i)
    {
        if (wrapper.avformat_open_input (&inputs[i], files[i].getFullPathName().toRawUTF8(), nullptr,
                                         nullptr) < 0)
        {
            inputs[i] = nullptr;
            return false;
        }
        if (wrapper.avformat_find_stream_info (inputs[i]) < 0 || inputs[i]->nb_streams == 0)
            return false;

        const auto* in = inputs[i]->streams[0];
        const auto type = in->codecpar->codec_type;
        if (type != AVMEDIA_TYPE_AUDIO && type != AVMEDIA_TYPE_VIDEO)
            continue;
        auto* out = wrapper.avformat_new_stream (output, nullptr, 0);
        if (out == nullptr || wrapper.avcodec_parameters_copy (out->codecpar, in->codecpar) < 0)
            return false;
        out->codecpar->codec_tag = 0; // the new container picks its own
        out->time_base = in->time_base;
        if (type == AVMEDIA_TYPE_AUDIO)
        {
            audioInput = i;
            audioStream = out;
            // Whole seconds, rounded down: a duration of 2,500,000 microseconds gives 2, so
            // progress reaches 1.0 early and is capped there. Zero means unknown or under a
            // second.
            audioSeconds =
                inputs[i]->duration != AV_NOPTS_VALUE ? (int)(inputs[i]->duration / AV_TIME_BASE) : 0;
        }
        else
        {
            videoInput = i;
            videoStream = out;
        }
    }
    // Both a picture and a sound are needed: a take without one is not joined.
    if (audioStream == nullptr || videoStream == nullptr)
        return false;
    // Streams are numbered in the output as they were added: video first.
    videoStream->index = 0;
    audioStream->index = 1;

    if ((format->flags & AVFMT_NOFILE) == 0)
    {
        if (wrapper.avio_open (&output->pb, joined.getFullPathName().toRawUTF8(), AVIO_FLAG_WRITE) < 0)
            return false;
        fileOpen = true;
    }
    return wrapper.avformat_write_header (output, nullptr) >= 0;
}

bool RecordMuxerHvVideo::copyPackets()
{
    for (;;)
    {
        // The stream that lags behind is read next, compared in one time base.
        const bool readAudio =
            videoStream == nullptr ||
            (audioStream != nullptr &&
             av_compare_ts (lastVideoPts, videoStream->time_base, lastAudioPts, audioStream->time_base) > 0);
        // On a tie the video goes first, as at the start when both times are 0. With video at 40
        // ms and audio at 30 ms, audio is read.
        const int input = readAudio ? audioInput : videoInput;
        auto* in = inputs[input];
        const auto read = wrapper.av_read_frame (in, packet);
        if (read < 0)
            return read == AVERROR_EOF; // the shorter input ended the join
        if (packet->stream_index != 0)
        {
            wrapper.av_packet_unref (packet);
            continue;
        }

        auto* out = readAudio ? audioStream : videoStream;
        // Packets from both inputs arrive numbered 0; without this the sound would land in the
        // video stream.
        packet->stream_index = out->index;
        bool written = true;
        if (packet->pts != AV_NOPTS_VALUE)
        {
            // Writing the header may change a stream's time base, so times are converted per
            // packet: 960 at 1/48000 becomes 20 at 1/1000.
            av_packet_rescale_ts (packet, in->streams[0]->time_base, out->time_base);
            (readAudio ? lastAudioPts : lastVideoPts) = packet->pts;
            double progress = notified;
            if (readAudio)
                progress = audioSeconds > 0
                               ? std::min (1.0, (double)packet->pts * av_q2d (out->time_base) / audioSeconds)
                               : 1.0;
            written = wrapper.av_interleaved_write_frame (output, packet) >= 0;
            // Video packets leave progress unchanged, so only audio packets trigger a report.
            if (progress - notified > 0.001 || (readAudio && audioSeconds == 0))
            {
                notify (progress);
                juce::Thread::sleep (1);
            }
        }
        wrapper.av_packet_unref (packet);
        if (!written)
            return false;
    }
}

void RecordMuxerHvVideo::mux (const juce::File& audioFile, const juce::File& videoFile)
{
    succeeded = false;
    const auto joined = getJoinedFile (videoFile);

    bool ok = openRemux (audioFile, videoFile, joined);
    if (ok)
    {
        notify (0.0);
        juce::Thread::sleep (30);
        ok = copyPackets();
        // Sent after a failed copy as well, so 1.0 does not mean success; succeeded does.
        if (notified < 1.0)
            notify (1.0);
        // The call stands left of the && so that it runs even when copying failed; the close below
        // does the same.
        ok = wrapper.av_write_trailer (output) >= 0 && ok;
        if (fileOpen)
        {
            ok = wrapper.avio_closep (&output->pb) >= 0 && ok;
            fileOpen = false;
        }
    }
    closeAll();

    if (!ok)
    {
        // Nothing the take needs is deleted: only our own half-written file goes.
        joined.deleteFile();
        return;
    }

    // The joined file takes the video's name first (one rename over it); only then may the audio take go.
    if (std::rename (joined.getFullPathName().toRawUTF8(), videoFile.getFullPathName().toRawUTF8()) != 0)
        return;
    if (!host.shouldKeepAudio())
        audioFile.deleteFile();
    // Set last, so each earlier return leaves it false, which Recorder reports as not joined.
    succeeded = true;
}

} // namespace video
