#pragma once

#include <juce_core/juce_core.h>

namespace vice
{

/** Reads one UTF-8 encoded character from the stream and returns its code point. Reads the lead byte
    and at most the continuation bytes it announces, never past the end of the stream. A continuation
    byte where a lead byte is expected comes back with its top bit cleared; a byte that interrupts a
    sequence is consumed and dropped, and the bits gathered so far are returned; an exhausted stream
    gives 0. Overlong forms, surrogates and values above U+10FFFF are returned as decoded.
    Any thread (the stream belongs to the caller). */
juce::juce_wchar readUTF8Character (juce::InputStream& stream);

} // namespace vice
