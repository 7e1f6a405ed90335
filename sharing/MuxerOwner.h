#pragma once

namespace transcode
{

/** Whoever runs a muxer: hears its progress and answers its two questions. The muxer's thread. */
class MuxerOwner
{
public:
    /** The mux advanced to the fraction, from 0 to 1. */
    virtual void setMuxProgress (double progress) = 0;
    /** False lets the muxer delete the audio source after a successful mux. */
    virtual bool keepAudioFile() = 0;
    /** True asks for the platform's movie muxer, false for the stream-copy muxer. */
    virtual bool useAVFoundation() = 0;

protected:
    ~MuxerOwner() = default;
};

} // namespace transcode
