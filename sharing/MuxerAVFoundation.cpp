/*
 * Encodes a recording's sound as AAC and has it copied beside the video's picture track into a
 * movie that replaces the video. mux() drives the steps in order: check for sound, pre-mix to AIFF
 * unless the name is already an AIFF one, encode, join, swap the files. An empty juce::File stands
 * for a sound that could not be made, and the video's path is touched only by the final rename, so
 * an earlier failure leaves the recording as it was. The FFmpeg objects of one encoding belong to
 * a local object whose destructor releases them on success and failure alike.
 */
#include "sharing/MuxerAVFoundation.h"

#include "sharing/Manager.h"
#include "sharing/MuxerHvVideo.h"

#include "engine/graph/FfmpegAudioFormat.h"

#include <cstdio>
#include <memory>

namespace transcode
{

namespace
{
    // In bits per second for all channels together: a minute of sound takes about 192000 * 60 / 8
    // = 1440000 bytes.
    constexpr int kAacBitRate = 192000;

    /** One AAC encoding into an ".m4a" file: every FFmpeg object it made goes with it. */
    class AacFileEncoding
    {
    public:
        explicit AacFileEncoding (video::AvWrapper& wrapperToUse) : wrapper (wrapperToUse) {}

        // Runs after a finished encoding and also after an open() that gave up halfway, so a
        // pointer may still be null here.
        ~AacFileEncoding()
        {
            wrapper.av_frame_free (&frame);
            wrapper.av_packet_free (&packet);
            wrapper.avcodec_free_context (&encoder);
            if (output != nullptr)
            {
                // Freeing the format context does not close its file, so the file is closed first,
                // while pb can still be reached.
                if (fileOpen)
                    wrapper.avio_closep (&output->pb);
                wrapper.avformat_free_context (output);
            }
        }

        // Builds container, stream, encoder, file, header and frame in that order, and answers
        // false at the first failure, leaving what was made to the destructor. The header is
        // written from the stream, which in turn is described by the opened encoder.
        bool open (const juce::File& file, double sampleRate, int channels)
        {
            if (avformat_alloc_output_context2 (&output, nullptr, "ipod",
                                                file.getFullPathName().toRawUTF8()) < 0)
                return false;
            const auto* codec = wrapper.avcodec_find_encoder (AV_CODEC_ID_AAC);
            if (codec == nullptr || (stream = wrapper.avformat_new_stream (output, 0, nullptr)) == nullptr)
                return false;
            if ((encoder = wrapper.avcodec_alloc_context3 (codec)) == nullptr)
                return false;
            encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
            encoder->sample_rate = juce::roundToInt (sampleRate);
            encoder->bit_rate = kAacBitRate;
            encoder->time_base = AVRational{1, encoder->sample_rate};
            av_channel_layout_default (&encoder->ch_layout, channels);
            // Such containers keep the codec's set-up data in their header instead of in the
            // packets, and the encoder must know this before it is opened.
            if ((output->oformat->flags & AVFMT_GLOBALHEADER) != 0)
                encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
            if (wrapper.avcodec_open2 (encoder, codec, nullptr) < 0 ||
                wrapper.avcodec_parameters_from_context (stream->codecpar, encoder) < 0)
                return false;
            // Only a request: writing the header may settle on another time base, which is why
            // writePackets() rescales.
            stream->time_base = encoder->time_base;

            if (wrapper.avio_open (&output->pb, file.getFullPathName().toRawUTF8(), AVIO_FLAG_WRITE) < 0)
                return false;
            fileOpen = true;
            if (wrapper.avformat_write_header (output, nullptr) < 0)
                return false;

            frame = wrapper.av_frame_alloc();
            packet = wrapper.av_packet_alloc();
            if (frame == nullptr || packet == nullptr)
                return false;
            frame->format = encoder->sample_fmt;
            frame->sample_rate = encoder->sample_rate;
            // The buffer is allocated for a whole frame, so encode() may fill it with fewer
            // samples but must not be given more.
            frame->nb_samples = getFrameSamples();
            return av_channel_layout_copy (&frame->ch_layout, &encoder->ch_layout) >= 0 &&
                   av_frame_get_buffer (frame, 0) >= 0;
        }

        // Needs a successful open(), since the encoder sets its frame size while opening. A size
        // of 0 means it asks for no fixed size, and 1024 is used then.
        int getFrameSamples() const noexcept { return encoder->frame_size > 0 ? encoder->frame_size : 1024; }

        /** Encodes the block's first samples (at most one frame), from the sound's sample position. */
        bool encode (const juce::AudioBuffer<float>& block, int samples, juce::int64 position)
        {
            // The encoder may still hold a reference to the previous frame's data, so the frame
            // needs a buffer of its own before it is overwritten.
            if (av_frame_make_writable (frame) < 0)
                return false;
            frame->nb_samples = samples;
            for (int channel = 0; channel < block.getNumChannels(); ++channel)
                std::memcpy (frame->data[channel], block.getReadPointer (channel),
                             sizeof (float) * (size_t)samples);
            // One tick of the encoder's time base is one sample, so the sample position serves as
            // the timestamp unchanged.
            frame->pts = position;
            return wrapper.avcodec_send_frame (encoder, frame) >= 0 && writePackets();
        }

        /** Drains the encoder and completes the file. */
        bool finish()
        {
            // A null frame says that no more input follows, and the encoder then hands out the
            // packets it held back. They must be written before the trailer.
            if (wrapper.avcodec_send_frame (encoder, nullptr) < 0 || !writePackets())
                return false;
            if (wrapper.av_write_trailer (output) < 0)
                return false;
            // Cleared before the close, so the destructor does not close the file a second time,
            // even when this close reports an error.
            fileOpen = false;
            return wrapper.avio_closep (&output->pb) >= 0;
        }

    private:
        bool writePackets()
        {
            for (;;)
            {
                const auto received = wrapper.avcodec_receive_packet (encoder, packet);
                // EAGAIN means the encoder wants another frame first, EOF that it is drained after
                // finish(). Both are a normal end of the loop.
                if (received == AVERROR (EAGAIN) || received == AVERROR_EOF)
                    return true;
                if (received < 0)
                    return false;
                av_packet_rescale_ts (packet, encoder->time_base, stream->time_base);
                packet->stream_index = stream->index;
                if (wrapper.av_interleaved_write_frame (output, packet) < 0)
                    return false;
            }
        }

        video::AvWrapper& wrapper;
        AVFormatContext* output = nullptr;
        AVStream* stream = nullptr;
        AVCodecContext* encoder = nullptr;
        AVFrame* frame = nullptr;
        AVPacket* packet = nullptr;
        bool fileOpen = false;
    };

    bool isAiffName (const juce::File& file)
    {
        const auto extension = file.getFileExtension();
        return extension == ".aiff" || extension == ".aif";
    }

    /** True when a format reads sound from the file. A video without a sound track of its own reads as
        silence through FFmpeg, so that it plays for its length; as the sound of a take it holds none. */
    bool holdsSound (const juce::File& audioFile)
    {
        auto* format = Manager::getInstance().findInputFormat (audioFile);
        auto input = audioFile.createInputStream();
        if (format == nullptr || input == nullptr)
            return false;
        // With true the format deletes the stream when it makes no reader, so the released stream
        // is not leaked.
        const std::unique_ptr<juce::AudioFormatReader> reader (
            format->createReaderFor (input.release(), true));
        if (reader == nullptr)
            return false;
        const auto* ffmpegReader = dynamic_cast<const ffmpegutils::FfmpegAudioFormatReader*> (reader.get());
        return ffmpegReader == nullptr || !ffmpegReader->isSilent();
    }
} // namespace

MuxerAVFoundation::MuxerAVFoundation (MuxerOwner* ownerToUse) : Muxer (ownerToUse), wrapper (getFfmpeg()) {}

MuxerAVFoundation::~MuxerAVFoundation() = default;

void MuxerAVFoundation::mux (const juce::File& audioFile, const juce::File& videoFile)
{
    const auto muxed = getMuxedFile (videoFile);
    reportProgress (0.0);

    juce::File aac, aiffSource;
    if (!holdsSound (audioFile))
    {
        std::fputs ("The sound file holds no sound to join to the video\n", stderr);
    }
    else if (!isAiffName (audioFile))
    {
        // The pre-mix takes the sound's name but the video's folder, under a name not yet in use,
        // so no existing file is overwritten.
        const auto premux =
            videoFile.getSiblingFile (audioFile.getFileNameWithoutExtension() + "_premux.aiff")
                .getNonexistentSibling (false);
        auto job = Manager::getInstance().createTranscoder (audioFile, premux, 10, {});
        if (job == nullptr)
            return; // a sound no format reads: nothing is touched
        const bool converted = job->run (nullptr, nullptr);
        job.reset();
        if (converted)
            aac = exportM4a (premux);
        premux.deleteFile();
    }
    else
    {
        aac = exportM4a (audioFile);
        aiffSource = audioFile;
    }
    reportProgress (0.5);

    if (aac != juce::File())
    {
        // On success replaceOriginals() has already deleted the AAC file, so this covers a failed
        // join or swap only.
        if (!combine (aac, videoFile, muxed) || !replaceOriginals (videoFile, aac, muxed, aiffSource))
            aac.deleteFile();
    }
    reportProgress (1.0);
}

juce::File MuxerAVFoundation::exportM4a (const juce::File& audioFile)
{
    auto* format = Manager::getInstance().findInputFormat (audioFile);
    auto input = audioFile.createInputStream();
    if (format == nullptr || input == nullptr)
        return {};
    std::unique_ptr<juce::AudioFormatReader> reader (format->createReaderFor (input.release(), true));
    if (reader == nullptr || reader->numChannels == 0 || reader->sampleRate <= 0)
        return {};

    const auto aac = audioFile.getSiblingFile (audioFile.getFileNameWithoutExtension() + ".m4a")
                         .getNonexistentSibling (false);
    // A mono sound stays mono, and a sound of six channels is encoded with two.
    const int channels = (int)juce::jmin (reader->numChannels, 2u);
    bool encoded = false;
    {
        // The inner scope ends the encoding, and so closes its file, before a failed file is
        // deleted below.
        AacFileEncoding encoding (wrapper);
        if (encoding.open (aac, reader->sampleRate, channels))
        {
            const int frameSamples = encoding.getFrameSamples();
            juce::AudioBuffer<float> block (channels, frameSamples);
            encoded = true;
            // Steps by whole frames with a shorter last one: 2500 samples in frames of 1024 start
            // at 0, 1024 and 2048, and the last holds 452.
            for (juce::int64 position = 0; encoded && position < reader->lengthInSamples;
                 position += frameSamples)
            {
                const auto samples =
                    (int)juce::jmin ((juce::int64)frameSamples, reader->lengthInSamples - position);
                encoded = reader->read (&block, 0, samples, position, true, true) &&
                          encoding.encode (block, samples, position);
            }
            encoded = encoded && encoding.finish();
        }
    }
    if (!encoded)
    {
        aac.deleteFile();
        return {};
    }
    return aac;
}

bool MuxerAVFoundation::combine (const juce::File& aacFile, const juce::File& videoFile,
                                 const juce::File& outputFile)
{
    // The joiner has no owner, so its own progress does not mix with the 0, 0.5 and 1 that mux()
    // reports.
    MuxerHvVideo joiner (aacFile, videoFile);
    joiner.setCompletionMode (continueAudio | continueVideo); // both tracks whole
    // remux() takes its picture from the first path and its sound from the second, so this order
    // matters.
    const juce::String paths[2] = {videoFile.getFullPathName(), aacFile.getFullPathName()};
    return joiner.remux (paths, 2, outputFile.getFullPathName(), "mov");
}

bool MuxerAVFoundation::replaceOriginals (const juce::File& videoFile, const juce::File& aacFile,
                                          const juce::File& outputFile, const juce::File& aiffSource)
{
    if (!replaceVideo (outputFile, videoFile))
    {
        outputFile.deleteFile();
        return false;
    }
    aacFile.deleteFile();
    // Reached only after the rename succeeded, so the source sound is not lost with a failed swap.
    // Without an owner to ask, it is kept.
    if (aiffSource != juce::File() && owner != nullptr && !owner->keepAudioFile())
        aiffSource.deleteFile();
    return true;
}

} // namespace transcode
