#pragma once

namespace video
{

/** Work that can be told to stop: long decoding loops ask it between steps. */
class StoppableObject
{
public:
    virtual ~StoppableObject() = default;

    /** Whether the current work should stop now. Any thread. */
    virtual bool shouldStop() const = 0;
};

} // namespace video
