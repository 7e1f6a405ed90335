#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

namespace remote_media
{

/** Milliseconds allowed for a connection of any request. */
constexpr int kRequestTimeoutMs = 5000;
/** Redirects a request follows at most. */
constexpr int kRequestRedirects = 5;

/** Told all through a request (context, bytes sent, bytes in total), about once a second while nothing
    moves: while a body is sent and its reply comes, the body's bytes sent of its length; before that and for
    a request without a body (0, 0), asking only whether to go on. False stops the request. */
using RequestProgressCallback = bool (*) (void* context, juce::int64 done, juce::int64 total);

/** The bounds every request keeps to. */
struct RequestLimits
{
    /** A request that moves less than a byte a second for this long ends. */
    int lowSpeedSeconds = 30;
    /** A request that sends no file ends after this long in all; an upload may take as long as it moves. */
    int totalSeconds = 60;
    /** The longest reply kept: a longer one ends the request with nothing. */
    juce::int64 maxReplyBytes = 16 << 20;
};

/** The limits of the requests that start now. Any thread. */
RequestLimits getRequestLimits();
/** Sets the limits of the requests that start from now on (tests make them shorter). Any thread. */
void setRequestLimits (const RequestLimits& limits);

/** While it lives, every request made on the thread that made it (requestText and what goes through it)
    also ends once the flag is set, heard like a stop callback's false: an owner that must end a thread's
    network work (a quit) sets the flag instead of waiting out the request limits. The flag must outlive
    the object; scopes nest. The thread that makes it. */
class ScopedRequestStop
{
public:
    explicit ScopedRequestStop (const std::atomic<bool>& stopFlag);
    ~ScopedRequestStop();

    /** Whether the thread's innermost stop flag is set; false without one. Any thread (its own). */
    static bool isStopAsked() noexcept;

private:
    const std::atomic<bool>* previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedRequestStop)
};

/** How often a web stream is asked for again: 0 (and any unknown value) once; 1 at most twice, 1 ms after
    each; 2 with pauses doubling from 200 ms, 3 with pauses growing by 400 ms, both until the pauses add up
    to 5000 ms. */
using RetryPolicy = int;

/** The pause after each attempt of the policy, one per attempt. Any thread. */
std::vector<int> getRetryPauses (RetryPolicy policy);

/** The whole reply to a GET (a POST when asked) of an "http" or "https" address, under the limits and
    redirects of requestText; empty when nothing came back. Blocks; any thread but the message and audio
    threads. */
juce::String readURLAsText (const juce::URL& url, bool usePost);

/** A stream on an "http" or "https" address (the caller owns it; none for another scheme), its first request
   asked for under the retry policy until one comes back: seekable 1 one that seeks by asking again from the
   new position, each of those requests under the policy too; seekable 0 a GET stream; any other value
   nothing, with no request. With a stream, the status code and the response headers are filled when asked
   for. Blocks; any thread but the message and audio threads. */
juce::InputStream* openWebStream (const juce::URL& url, int seekable, RetryPolicy policy,
                                  const juce::String& extraHeaders, int* statusCode,
                                  juce::StringPairArray* responseHeaders);

/** A file sent with a request, under a form parameter's name. */
struct FileToUpload
{
    juce::String parameterName;
    juce::File file;
    juce::String mimeType;
};

/** What a request sends beyond its address: the form of its body and the files it carries. */
struct RequestOptions
{
    /** For a body-carrying request the address's parameters go into the body, not the query; with one
        file this also asks for a multipart form. */
    bool parametersInBody = true;
    /** The type of a body that is not a multipart form; empty: "application/x-www-form-urlencoded". */
    juce::String contentType;
    /** One file goes as a multipart form even without parametersInBody. */
    bool forceMultipart = false;
    std::vector<FileToUpload> files;
    /** The origins ("https://host", with ":port" when not the scheme's own) a credential may go to: when
        given, a request elsewhere loses its "Authorization" header and its token and secret parameters
        ("access_token", "oauth_token", "refresh_token", "client_secret"). */
    juce::StringArray credentialOrigins;
};

/** The address's origin: scheme, "://", host, and ":" + port when one is given. Any thread. */
juce::String originOf (const juce::URL& url);

/** The reply body of a request with the method ("POST", "PUT", ...; GET when empty or "GET"): every method
    but GET carries the body the options form (the encoded parameters and post data, one file on its own,
    or a multipart form), the file read from disk as it is sent. The callback hears of the body's progress
    all through the request and stops it by answering false. Follows 5 redirects between "http" and "https"
    addresses only, with certificates checked. Runs under the request limits. A request made on a JUCE
    thread ends (or never starts) once that thread is told to exit, so that stopping the thread waits for
    no server. Empty when no reply came, the request was stopped or ran out of its limits, the reply was
   longer than their cap, or a header holds a line break. A request that carries a credential (an
   "Authorization" header, or a token or secret parameter, in its parameters or in its address's own query)
   follows no redirect to another origin, so that the credential and the request's body reach no address
   they were not meant for: such a redirect is its failure (empty, and no response headers). Only a GET
   follows one on its own origin (scheme, host and port), within the 5 redirects and the total limit.
   Blocks; any thread but the message and audio threads. */
juce::String requestText (const juce::URL& url, const RequestOptions& options,
                          RequestProgressCallback callback, void* callbackContext,
                          const juce::String& extraHeaders, const juce::String& method,
                          juce::StringPairArray* responseHeaders);

/** A form request without files or progress: POST or GET, its parameters in the body when asked. */
juce::String requestFormText (const juce::URL& url, const juce::String& extraHeaders,
                              const juce::String& contentType, bool usePost, bool parametersInBody);

/** The reply of requestFormText parsed as JSON; a void value for an empty or broken reply. */
juce::var requestJSON (const juce::URL& url, const juce::String& extraHeaders,
                       const juce::String& contentType, bool usePost, bool parametersInBody);

} // namespace remote_media
