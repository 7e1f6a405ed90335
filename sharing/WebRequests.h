#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace remote_media
{

/** Milliseconds allowed for a connection of any request. */
constexpr int kRequestTimeoutMs = 5000;
/** Redirects a request follows at most. */
constexpr int kRequestRedirects = 5;

/** Told while a request's body is sent (context, bytes sent, bytes in total); false stops the request. */
using RequestProgressCallback = bool (*) (void* context, int sent, int total);

/** How often a web stream is asked for again: 0 (and any unknown value) once; 1 at most twice, 1 ms after
    each; 2 with pauses doubling from 200 ms, 3 with pauses growing by 400 ms, both until the pauses add up
    to 5000 ms. */
using RetryPolicy = int;

/** The pause after each attempt of the policy, one per attempt. Any thread. */
std::vector<int> getRetryPauses (RetryPolicy policy);

/** The whole reply to a GET (a POST when asked) of the address; empty when nothing came back. Blocks; any
    thread but the message and audio threads. */
juce::String readURLAsText (const juce::URL& url, bool usePost);

/** A stream on the address (the caller owns it): seekable 1 one that seeks by asking again from the new
    position; seekable 0 a GET stream, asked for under the retry policy until one comes back; any other
    value nothing, with no request. With a stream, the status code and the response headers are filled
    when asked for. Blocks; any thread but the message and audio threads. */
juce::InputStream* openWebStream (const juce::URL& url, int seekable, RetryPolicy policy,
                                  const juce::String& extraHeaders, int* statusCode,
                                  juce::StringPairArray* responseHeaders);

} // namespace remote_media
