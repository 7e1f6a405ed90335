#pragma once

#include "effects/ChannelsBuffer.h"

#include <cstdint>
#include <memory>

namespace audio
{

template <typename Sample> class RingBuffer;

/** A multi-channel ring with one writer and two read cursors, each counting the frames written and not
    yet read. Allocated and released off the audio thread; written and read by one thread at a time
    (the audio thread), allocating nothing. */
template <> class RingBuffer<float> : public ChannelsBuffer<float>
{
public:
    /** A position in the ring: its length and an index below it. */
    struct Cursor
    {
        int32_t size = 0;
        int32_t index = 0;

        /** Moves the index n frames on (n may be negative), wrapping once. */
        void advance (int32_t n) noexcept;
    };

    /** Empty: no storage, cursors and counters 0. Any thread. */
    RingBuffer() noexcept = default;

    /** Frees the scratch array and the storage. Never on the audio thread. */
    ~RingBuffer();

    /** Empties the ring and makes room for `frames` frames of `channels` channels; false, leaving it
        empty, when the memory cannot be had. Allocates; never on the audio thread. */
    bool allocate (int32_t channels, int32_t frames);

    /** Frees the scratch array and the storage; cursors and counters 0. Never on the audio thread. */
    void release() noexcept;

    /** Forgets what was written: cursor indexes and counters 0, sizes kept. Owner's thread. */
    void clear() noexcept;

    /** The ring's capacity in frames. Any thread. */
    int32_t getFrames() const noexcept { return numFrames; }

    /** Chooses the reader getAvailable reports: 0 the first, 1 the second. Owner's thread. */
    void setReader (uint8_t selector) noexcept { readerSelector = selector; }

    /** Frames written and not read by the selected reader. Owner's thread. */
    int32_t getAvailable() const noexcept { return readerSelector == 0 ? firstAvailable : secondAvailable; }

    /** Counts the whole ring as unread history ending at the write position. Owner's thread. */
    void fill() noexcept;

    /** Appends n frames from one pointer per ring channel; of more than the ring holds only the newest
        fit. Audio thread. */
    void write (const float* const* source, int32_t n) noexcept;

    /** Copies n frames (at most the ring's length) for the first reader into one pointer per ring
        channel, and moves that reader on when consume is true. Audio thread. */
    void read (float* const* destination, int32_t n, bool consume) noexcept;

    /** The write cursor. Owner's thread. */
    const Cursor& getWriteCursor() const noexcept { return writeCursor; }

    /** The first reader. Owner's thread. */
    const Cursor& getFirstReader() const noexcept { return firstReader; }

    /** The second reader. Owner's thread. */
    const Cursor& getSecondReader() const noexcept { return secondReader; }

    /** Moves the second reader n frames on and takes them off its counter. Owner's thread. */
    void consumeSecond (int32_t n) noexcept;

    /** A spare array of one pointer per channel, for callers that build views into the ring. */
    float** getScratch() const noexcept { return scratch.get(); }

private:
    Cursor writeCursor;
    Cursor firstReader;
    Cursor secondReader;
    int32_t firstAvailable = 0;
    int32_t secondAvailable = 0;
    std::unique_ptr<float*[]> scratch;
    uint8_t readerSelector = 0;

    void resetPositions() noexcept;
};

} // namespace audio
