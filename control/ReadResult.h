#pragma once

namespace control
{

/** How a reader of control texts met the tokens before it: its form read; not its form, with nothing
    consumed, so the caller may try another form; or its form begun and broken off, with tokens consumed
    and the record left as it was. */
enum class ReadResult
{
    matched,
    noMatch,
    broken
};

} // namespace control
