#pragma once

#include <cstdint>

namespace machine
{

/** Storage with a size and free space. */
class PhysicalStorage
{
public:
    virtual ~PhysicalStorage() = default;

    /** Bytes still free for ordinary users. Any thread. */
    virtual uint64_t availableBytes() const = 0;

    /** Bytes in all. Any thread. */
    virtual uint64_t totalBytes() const = 0;
};

} // namespace machine
