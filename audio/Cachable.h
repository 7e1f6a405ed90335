#pragma once

namespace brio
{

/** Anything loaded step by step by a shared loading thread. The owner destroys it through its own class. */
class Cachable
{
public:
    /** Performs one loading step; true while more remains. The loading thread. */
    virtual bool loadNextChunk() = 0;

protected:
    ~Cachable() = default;
};

} // namespace brio
