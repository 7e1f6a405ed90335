#pragma once

namespace vice
{

/** A stop token that long operations poll between their steps to give up early. A null token never
    stops. shouldStop runs on the worker, requestStop on any thread; neither blocks. */
class StoppableObject
{
public:
    /** True when the work should be abandoned. Any thread; a plain read of a flag. */
    virtual bool shouldStop() = 0;

    /** Asks the owner of the work to stop, without waiting for it. Any thread. */
    virtual void requestStop() = 0;

protected:
    ~StoppableObject() = default;
};

/** True when the token is there and answers stop; a null token never stops. Any thread. */
inline bool shouldStop (StoppableObject* token)
{
    return token != nullptr && token->shouldStop();
}

} // namespace vice
