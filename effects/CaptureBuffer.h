#pragma once

#include "effects/ChannelsBuffer.h"

#include <cstdint>
#include <memory>

namespace audio
{

template <typename Sample> class CaptureBuffer;

/** The recording of a roll: channels written from their start and never wrapped, with a write cursor
    (frames recorded) and a read cursor (the play position). Allocated and released off the audio thread
    (or while it is stopped); written, read and sought on the audio thread, allocating nothing. */
template <> class CaptureBuffer<float> : public ChannelsBuffer<float>
{
public:
    /** A position in the recording: its length and an index below it. */
    struct Cursor
    {
        int32_t size = 0;
        int32_t index = 0;
    };

    /** Empty. Any thread. */
    CaptureBuffer() noexcept = default;

    /** Frees everything. Never on the audio thread. */
    ~CaptureBuffer();

    /** Makes room for `frames` frames of `channels` channels, cursors and counters 0; false, leaving it
        empty, when the memory cannot be had. Allocates; never on the audio thread. */
    bool allocate (int32_t channelCount, int32_t frames);

    /** Frees the storage and the scratch array. Never on the audio thread. */
    void release() noexcept;

    /** Forgets the recording: both indexes and the available count 0. Audio thread. */
    void clear() noexcept;

    /** The capacity in frames. Any thread. */
    int32_t getFrames() const noexcept { return numFrames; }

    /** Recorded frames not yet played. Audio thread. */
    int32_t getAvailable() const noexcept { return available; }

    /** Moves the play position to frame p. Audio thread. */
    void seek (int32_t p) noexcept;

    /** Copies `frames` frames of the first `count` source channels, from `offset` on, to the write
        position (at most the room left), and moves the write position on. Answers the frames copied.
        Audio thread. */
    int32_t append (const float* const* source, int32_t count, int32_t offset, int32_t frames) noexcept;

    /** Moves the play position m frames on (capped at the end) and takes them off the available count.
        Audio thread. */
    void consume (int32_t m) noexcept;

    /** The write cursor. Audio thread. */
    const Cursor& getWriteCursor() const noexcept { return writeCursor; }

    /** The read cursor. Audio thread. */
    const Cursor& getReadCursor() const noexcept { return readCursor; }

    /** A spare array of one pointer per channel, for callers that build views into the recording. */
    float** getScratch() const noexcept { return scratch.get(); }

private:
    Cursor writeCursor;
    Cursor readCursor;
    int32_t available = 0;
    std::unique_ptr<float*[]> scratch;
};

} // namespace audio
