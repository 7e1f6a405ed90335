#pragma once

#include <cstdint>

namespace testing_support
{

/** True when p sits on a 32-byte boundary. */
inline bool isAligned32 (const void* p)
{
    return reinterpret_cast<std::uintptr_t> (p) % 32 == 0;
}

} // namespace testing_support
