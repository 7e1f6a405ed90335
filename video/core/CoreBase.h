#pragma once

#include "video/core/ControlMessage.h"

namespace video
{

/** The render core's door for every other thread: an owner pointer of the caller's and the message
    queue. */
class CoreBase
{
public:
    /** Nothing to free here. */
    virtual ~CoreBase() = default;

    /** Stores an opaque owner pointer that the core does not use. Engine thread. */
    virtual void setOwner (void* owner) = 0;

    /** The stored owner pointer. Any thread. */
    virtual void* getOwner() const = 0;

    /** Queues a copy of the message for the render thread and wakes it. Any thread; never waits for
        more than a drain. */
    virtual void postMessage (const ControlMessage& message) = 0;
};

} // namespace video
