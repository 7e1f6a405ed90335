#pragma once

#include <juce_core/juce_core.h>

namespace vice
{

/** True for an address whose answers can be trusted to come from the service: https (with certificate
    checks), or plain http only to this machine (127.0.0.1, localhost, [::1]). Any thread. */
bool isTrustedServiceAddress (const juce::String& url);

} // namespace vice
