#pragma once

namespace video
{

/** Hears that the render core's output views are placed and shown. */
class CoreListener
{
public:
    /** Nothing to free here. */
    virtual ~CoreListener() = default;

    /** The output is ready. Message thread. */
    virtual void coreOutputReady() = 0;
};

} // namespace video
