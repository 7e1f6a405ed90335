#pragma once

#include <juce_core/juce_core.h>

namespace program
{

/** What the update service answered: an error text, an information text and perhaps an offer. */
struct UpdateReply
{
    bool failed = false;
    bool updateAvailable = false;
    juce::String version, description, link, message, error;

    /** The reply an answer body gives; failed for no XML document, an empty body or one over 256 KiB.
        Any thread. */
    static UpdateReply fromBody (const juce::String& body);

    /** A reply text with "+" as a blank and "%xx" escapes as bytes, read as UTF-8 up to a zero byte; a "%"
        without two hexadecimal digits after it stays. Any thread. */
    static juce::String decode (const juce::String& text);

    /** Bytes read as UTF-8; invalid sequences are read byte by byte as Latin-1, never asserted on. Any
        thread. */
    static juce::String readUtf8Leniently (const void* data, size_t size);
};

} // namespace program
