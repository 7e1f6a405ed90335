#pragma once

namespace audio
{

/** A small operation applied to a whole buffer (copy into it, clear it). Audio thread: allocates
    nothing. */
template <typename Buffer, typename Sample> class BufferProcessor
{
public:
    /** Any thread. */
    virtual ~BufferProcessor() = default;

    /** Applies the operation to the target; true when done. Audio thread. */
    virtual bool process (Buffer& target) = 0;
};

} // namespace audio
