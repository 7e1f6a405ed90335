#include "program/UpdateRequest.h"

#include "foundation/vice/ServiceAddress.h"

namespace program
{

UpdateReply UpdateRequest::perform (const std::function<bool()>& shouldStop) const
{
    UpdateReply failed;
    failed.failed = true;

    // An offer that came over a path anyone can read or forge must not be believed.
    if (!vice::isTrustedServiceAddress (endpoint))
        return failed;

    const auto url = juce::URL (endpoint)
                         .withParameter ("action", "version")
                         .withParameter ("applicationId", applicationId)
                         .withParameter ("version", version)
                         .withParameter ("plateform", "Linux");
    int statusCode = 0;
    auto stream =
        url.createInputStream (juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inPostData)
                                   .withConnectionTimeoutMs (4000)
                                   .withNumRedirectsToFollow (5)
                                   .withStatusCode (&statusCode));

    if (stream == nullptr)
        return failed;

    // Read in pieces, so that a stop at shut-down ends the request at once; a body over the limit is refused.
    juce::MemoryOutputStream body;
    char buffer[4096];

    while (body.getDataSize() <= 256 * 1024)
    {
        if (shouldStop && shouldStop())
            return failed;

        const auto n = stream->read (buffer, static_cast<int> (sizeof (buffer)));

        if (n <= 0)
            break;

        body.write (buffer, static_cast<size_t> (n));
    }

    return UpdateReply::fromBody (
        juce::String::createStringFromData (body.getData(), static_cast<int> (body.getDataSize())));
}

} // namespace program
