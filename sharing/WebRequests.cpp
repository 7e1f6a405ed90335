#include "sharing/WebRequests.h"

#include "engine/graph/SeekableWebInputStream.h"

#include <memory>

namespace remote_media
{

std::vector<int> getRetryPauses (RetryPolicy policy)
{
    switch (policy)
    {
    case 1:
        return {1, 1};
    case 2:
    case 3:
    {
        std::vector<int> pauses;
        int pause = policy == 2 ? 200 : 400;
        for (int total = 0; total < 5000; total += pause, pause = policy == 2 ? pause * 2 : pause + 400)
            pauses.push_back (pause);
        return pauses;
    }
    default:
        return {0};
    }
}

juce::String readURLAsText (const juce::URL& url, bool usePost)
{
    // Through the requests' own path: its limits, its reply cap and its "http"/"https" rule hold here too.
    return requestText (url, {}, nullptr, nullptr, {}, usePost ? "POST" : "GET", nullptr);
}

namespace
{
    bool isWebAddress (const juce::URL& url)
    {
        const auto scheme = url.getScheme().toLowerCase();
        return scheme == "http" || scheme == "https";
    }

    /** Runs the attempt under the policy until it yields a stream, pausing after every attempt. */
    template <typename Attempt>
    std::unique_ptr<juce::InputStream> underPolicy (RetryPolicy policy, Attempt attempt)
    {
        std::unique_ptr<juce::InputStream> stream;
        for (const int pause : getRetryPauses (policy))
        {
            stream = attempt();
            // The pause follows every attempt, the one that succeeded too.
            if (pause > 0)
                juce::Thread::sleep (pause);
            if (stream != nullptr)
                break;
        }
        return stream;
    }
} // namespace

juce::InputStream* openWebStream (const juce::URL& url, int seekable, RetryPolicy policy,
                                  const juce::String& extraHeaders, int* statusCode,
                                  juce::StringPairArray* responseHeaders)
{
    // A local file is never read for an address that came from a reply.
    if (!isWebAddress (url))
        return nullptr;
    if (seekable == 1)
    {
        // The stream asks for each of its requests under the policy, the first one here.
        auto stream = std::make_unique<SeekableWebInputStream> (url, extraHeaders, getRetryPauses (policy));
        return stream->open() ? stream.release() : nullptr;
    }
    if (seekable != 0)
        return nullptr;

    juce::StringPairArray headers (true);
    int status = 0;
    // The stream's time-out also ends its reads when they slow to a trickle for as long; its redirects go to
    // "http" and "https" only (curl's own rule for followed addresses).
    const auto options = juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                             .withExtraHeaders (extraHeaders)
                             .withConnectionTimeoutMs (
                                 juce::jmin (kRequestTimeoutMs, getRequestLimits().lowSpeedSeconds * 1000))
                             .withResponseHeaders (&headers)
                             .withStatusCode (&status)
                             .withNumRedirectsToFollow (kRequestRedirects);
    auto stream = underPolicy (policy,
                               [&]
                               {
                                   headers.clear();
                                   return url.createInputStream (options);
                               });
    if (stream == nullptr)
        return nullptr;
    if (statusCode != nullptr)
        *statusCode = status;
    if (responseHeaders != nullptr)
    {
        responseHeaders->clear();
        responseHeaders->addArray (headers);
    }
    return stream.release();
}

} // namespace remote_media
