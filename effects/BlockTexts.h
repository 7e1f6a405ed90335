#pragma once

#include <cstdio>

namespace xfx
{

/** Prints one value with a format of one conversion into a bounded text. Caller's thread. */
template <typename Value> void printValue (char* text, int size, const char* format, Value value) noexcept
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf (text, static_cast<size_t> (size), format, value);
#pragma GCC diagnostic pop
}

/** A float truncated to an int within the int range (not a number gives 0). */
inline int truncatedValue (float v) noexcept
{
    if (!(v == v))
        return 0;
    if (v >= 2147483520.0f)
        return 2147483647;
    if (v <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<int> (v);
}

} // namespace xfx
