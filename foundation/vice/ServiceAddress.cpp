#include "foundation/vice/ServiceAddress.h"

namespace vice
{

bool isTrustedServiceAddress (const juce::String& url)
{
    const juce::URL parsed (url);
    const auto scheme = parsed.getScheme();

    if (scheme == "https")
        return true;

    // Plain http could be read or forged on the way: only the machine itself (test servers) is accepted.
    const auto host = parsed.getDomain();
    return scheme == "http" && (host == "127.0.0.1" || host == "localhost" || host == "[::1]");
}

} // namespace vice
