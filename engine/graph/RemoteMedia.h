#pragma once

#include <juce_core/juce_core.h>

namespace remote_media
{

/** Kinds of stream `openUrlStream` opens. */
enum UrlStreamKind
{
    /** A seekable web input stream. */
    seekableWebStream = 1
};

/** Opens a stream of the kind on the address: kind 1 a connected seekable web input stream (the caller
    owns it); null for another kind, an address that is not "http" or "https", or a failed connection. Any
    thread but the audio and message threads (it waits for the server). */
juce::InputStream* openUrlStream (const juce::URL& url, int kind);

} // namespace remote_media
